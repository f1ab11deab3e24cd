#pragma once
// Forward declarations of the JSON types, for headers that name them in
// signatures only. Implementation files include "model/json_util.h".

#include <boost/json/fwd.hpp>

namespace dravik {
namespace json = boost::json;
}  // namespace dravik
