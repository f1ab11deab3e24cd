#pragma once
// A treaty before signing: what one country proposes to another, and what a
// signature turns into a `Treaty`.

#include <boost/json/object.hpp>  // the terms are free-form JSON held by value

#include "model/enums.h"
#include "model/json_fwd.h"

namespace dravik {

struct TreatyDraft {
  TreatyType type = TreatyType::freeTrade;
  int years = 0;       // whole years; 0 or less is permanent
  json::object terms;  // text keys, e.g. a supply contract's "good" and "price"

  /// {"type", "years", "terms"}, the keys the "treaty" command carries too.
  json::object toJson() const;
  /// "terms" may be missing or null (no terms); "type" and "years" are required.
  static TreatyDraft fromJson(const json::value& v);
  bool operator==(const TreatyDraft&) const = default;
};

}  // namespace dravik
