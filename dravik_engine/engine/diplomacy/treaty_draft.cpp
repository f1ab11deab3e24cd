/*
 * Turns a draft into JSON and back under the same three keys, so whatever toJson writes is in the
 * form fromJson reads.
 */
#include "engine/diplomacy/treaty_draft.h"

#include "model/json_util.h"

namespace dravik {

json::object TreatyDraft::toJson() const {
  json::object o;
  o["type"] = toName(type);
  o["years"] = years;
  o["terms"] = terms;
  return o;
}

TreatyDraft TreatyDraft::fromJson(const json::value& v) {
  JsonIn in(v);
  TreatyDraft d;
  d.type = in.enumeration<TreatyType>("type");
  d.years = in.int32("years");
  if (in.has("terms")) d.terms = in.obj("terms");
  return d;
}

}  // namespace dravik
