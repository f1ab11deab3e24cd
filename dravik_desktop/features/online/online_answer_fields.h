#pragma once
// A field of a server's answer as the screens show it.

#include <QString>

#include <boost/json.hpp>

#include <string_view>

#include "core/qt_text.h"
#include "model/json_fwd.h"

namespace dravik {

/// The field as the server wrote it: a text as it is, a number or a truth value spelled out, anything else
/// as JSON; `fallback` when the field is missing or null.
inline QString answerShown(const json::object& o, std::string_view key, const QString& fallback = {}) {
  const json::value* v = o.if_contains(key);
  if (!v || v->is_null()) return fallback;
  if (v->is_string()) return qtext(std::string_view(v->get_string()));
  if (v->is_int64()) return QString::number(v->get_int64());
  if (v->is_uint64()) return QString::number(v->get_uint64());
  if (v->is_double()) return QString::number(v->get_double());
  if (v->is_bool()) return v->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString::fromStdString(json::serialize(*v));
}

}  // namespace dravik
