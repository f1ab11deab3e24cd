/*
 * Saves and loads a world's settings and its outcome as JSON objects with short keys, and works
 * out the real length of a game day. Settings that rest at a neutral value, such as a speed of 1
 * or an unset day of -1, are left out on writing and filled in by the fallbacks on reading. A
 * changed default therefore needs the same change in the writer's condition and the reader's
 * fallback.
 */
#include "model/settings.h"

#include "model/json_util.h"

namespace dravik {

json::object GameSettings::toJson() const {
  json::object o(jsonStorage());
  o.reserve(22);
  o["w"] = pauseMilitary;
  o["e"] = pauseEvents;
  o["p"] = pauseOffers;
  o["n"] = nuclearAllowed;
  o["a"] = a;
  o["d"] = autoDefend;
  o["o"] = online;
  o["et"] = et;
  o["pd"] = protectDays;
  if (minutesPerDay > 0) o["mpd"] = finiteOr0(minutesPerDay);
  if (pace != 1) o["pace"] = finiteOr0(pace);
  if (buildSpeed != 1) o["bs"] = finiteOr0(buildSpeed);
  if (researchSpeed != 1) o["rs"] = finiteOr0(researchSpeed);
  if (productionSpeed != 1) o["ps"] = finiteOr0(productionSpeed);
  // An empty list is left out, so it and a missing key mean the same: seats chosen automatically.
  if (!councilSeats.empty()) o["cs"] = intsToJson(councilSeats);
  if (councilPresident >= 0) o["cp"] = councilPresident;
  if (supplyDays > 0) o["sy"] = supplyDays;
  if (protectionOff) o["pof"] = true;
  if (protectAllUntil >= 0) o["pau"] = protectAllUntil;
  // Written even when false, because fromJson takes the key's presence to mean that a missing "rf"
  // stands for 0 and not 70.
  o["tu"] = treasuryUpkeep;
  if (readinessFloor > 0) o["rf"] = finiteOr0(readinessFloor);
  o["ea"] = evenArms;
  return o;
}

GameSettings GameSettings::fromJson(const json::value& v) {
  JsonIn in(v);
  GameSettings s;
  s.pauseMilitary = in.boolean("w");
  s.pauseEvents = in.boolean("e");
  s.pauseOffers = in.boolean("p");
  s.nuclearAllowed = in.boolean("n");
  s.a = in.boolean("a");
  s.autoDefend = in.boolean("d", true);
  s.online = in.boolean("o", false);
  s.et = in.integer("et", 5);
  s.protectDays = in.integer("pd", 0);
  s.protectionOff = in.flag("pof");
  s.protectAllUntil = in.integer("pau", -1);
  s.minutesPerDay = in.real("mpd", 0);
  s.pace = in.real("pace", 1);
  s.buildSpeed = in.real("bs", 1);
  s.researchSpeed = in.real("rs", 1);
  s.productionSpeed = in.real("ps", 1);
  const json::array& seats = in.listOrEmpty("cs");
  s.councilSeats = withPath(
      "cs", [&] { return readList<std::int64_t>(seats, [](const json::value& x) { return jsonInt(x); }); });
  s.councilPresident = in.integer("cp", -1);
  s.supplyDays = in.integer("sy", 0);
  s.treasuryUpkeep = in.flag("tu");
  // toJson always writes "tu", so only an object from elsewhere gets the floor of 70.
  s.readinessFloor = in.real("rf", in.has("tu") ? 0.0 : 70.0);
  s.evenArms = in.flag("ea");
  return s;
}

double GameSettings::realMinutesPerDay() const {
  // 30 minutes at pace 2 give 15; a pace of 0 or less leaves the minutes undivided, which also
  // avoids dividing by zero.
  return pace > 0 ? minutesPerDay / pace : minutesPerDay;
}

json::object Outcome::toJson() const {
  json::object o(jsonStorage());
  o.reserve(5);
  o["s"] = status;
  // Unset title, body and day are written as null, so the object has the same five keys in every
  // state.
  o["t"] = title ? json::value(*title) : json::value(nullptr);
  o["b"] = body ? json::value(*body) : json::value(nullptr);
  o["d"] = day ? json::value(*day) : json::value(nullptr);
  o["c"] = topYears;
  return o;
}

Outcome Outcome::fromJson(const json::value& v) {
  JsonIn in(v);
  Outcome out;
  out.status = in.text("s");
  out.title = in.optText("t");
  out.body = in.optText("b");
  if (in.has("d")) out.day = in.integer("d");
  out.topYears = in.integer("c");
  return out;
}

}  // namespace dravik
