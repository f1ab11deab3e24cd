/*
 * Turns a player's round record into a compact JSON object and back. The writer always stores the
 * start figures and main counters but leaves the rarer fields out while they hold their resting
 * value, and the reader supplies that value again. The two functions therefore have to agree on
 * every short key and every fallback.
 */
#include "model/season_record.h"

#include "model/json_util.h"

namespace dravik {

json::object SeasonRecord::toJson() const {
  json::object o(jsonStorage());
  o.reserve(20);
  o["c"] = country;
  o["j"] = joinDay;
  o["e"] = eligible;
  o["g"] = finiteOr0(startGdp);
  o["p"] = startProvinces;
  o["t"] = startTech;
  o["b"] = battlesWon;
  o["o"] = operationsWon;
  o["tr"] = treatiesSigned;
  o["r"] = resolutionsPassed;
  o["gd"] = goodDays;
  o["cl"] = capitalLostDays;
  if (waived) o["pw"] = true;
  if (droppedForGood) o["pdr"] = true;
  if (levelled) o["st"] = true;
  if (extraProtectDays > 0) o["xp"] = extraProtectDays;
  // Day 0 is a real value and has to be written; only a negative day is left out, and it reads
  // back as -1.
  if (boostUntil >= 0) o["bu"] = boostUntil;
  if (welcomeUntil >= 0) o["wu"] = welcomeUntil;
  if (treasures > 0) o["ts"] = treasures;
  // Whole: the sites add fractions of a point every day, and a rounded save would rank a restarted round
  // differently.
  if (sitePoints > 0) o["sg"] = finiteOr0(sitePoints);
  return o;
}

SeasonRecord SeasonRecord::fromJson(const json::value& v) {
  JsonIn in(v);
  SeasonRecord r;
  r.country = in.int32("c");
  r.joinDay = in.int32("j");
  r.eligible = in.boolean("e", true);
  r.startGdp = in.real("g");
  r.startProvinces = in.int32("p");
  r.startTech = in.int32("t");
  r.levelled = in.flag("st");
  r.battlesWon = in.int32("b", 0);
  r.operationsWon = in.int32("o", 0);
  r.treatiesSigned = in.int32("tr", 0);
  r.resolutionsPassed = in.int32("r", 0);
  r.goodDays = in.int32("gd", 0);
  r.capitalLostDays = in.int32("cl", 0);
  r.treasures = in.int32("ts", 0);
  r.sitePoints = in.real("sg", 0);
  r.waived = in.flag("pw");
  r.droppedForGood = in.flag("pdr");
  // These fallbacks have to equal the values toJson leaves out, or a record would change on a save
  // and load.
  r.extraProtectDays = in.int32("xp", 0);
  r.boostUntil = in.int32("bu", -1);
  r.welcomeUntil = in.int32("wu", -1);
  return r;
}

}  // namespace dravik
