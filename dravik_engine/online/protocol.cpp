/*
 * Turns leader board rows and round summaries into JSON and back, and hands out prizes down a
 * final standing. Writing and reading are a matched pair: fields at their default are mostly left
 * out, and the reader supplies the same default, so a key or default changed on one side must
 * change on the other. A round summary nests its board rows through their own conversion. The
 * prize functions touch no JSON and share only the row's eligibility flag.
 */
#include "online/protocol.h"

#include <cmath>

#include "model/json_util.h"

namespace dravik {

namespace {

json::value roundTimeJson(UtcTime t) {
  return json::value(writeUtcTime(t), jsonStorage());
}

// A text that does not parse throws, naming the key, so a bad clock never turns into a default
// time.
UtcTime roundTimeFrom(const JsonIn& in, std::string_view key) {
  const std::string text = in.text(key);
  const std::optional<UtcTime> t = parseUtcTime(text);
  if (!t) throw JsonFormatError(std::string(key), "\"" + text + "\" is not an ISO-8601 time");
  return *t;
}

// Season points as the board shows them: the nearest whole number, halves
// away from zero. A figure past the 64-bit range stays a (whole) real.
json::value roundPointsJson(double points) {
  const double whole = roundHalfAway(points);
  // The limit lies just under 2^63 (about 9.223e18), so the cast cannot overflow; NaN fails the
  // comparison too and never reaches it.
  if (std::fabs(whole) < 9.2e18) return static_cast<std::int64_t>(whole);
  return whole;
}

}  // namespace

// ---- LeaderEntry -------------------------------------------------------------------------

json::object LeaderEntry::toJson() const {
  json::object o(jsonStorage());
  o.reserve(8);
  o["n"] = name;
  o["c"] = country;
  o["ca"] = countryAr;
  // Rounding loses the fraction: 12.5 points are written as 13 and read back as 13.0, so such an
  // entry does not equal its original after a round trip.
  o["s"] = roundPointsJson(points);
  o["r"] = rank;
  o["o"] = online;
  if (supporter) o["g"] = true;
  // Written inverted, so that a row without the key reads as eligible.
  if (!eligible) o["ne"] = true;
  return o;
}

LeaderEntry LeaderEntry::fromJson(const json::value& v) {
  JsonIn in(v);
  LeaderEntry e;
  e.name = in.text("n");
  e.country = in.text("c");
  e.countryAr = in.text("ca");
  e.points = in.real("s");
  e.rank = in.int32("r");
  e.online = in.boolean("o", false);
  e.supporter = in.boolean("g", false);
  e.eligible = !in.boolean("ne", false);
  return e;
}

// ---- RoundInfo ---------------------------------------------------------------------------

json::object RoundInfo::toJson() const {
  json::object o(jsonStorage());
  o.reserve(18);
  o["id"] = id;
  o["start"] = roundTimeJson(start);
  o["end"] = roundTimeJson(end);
  o["day"] = day;
  o["players"] = players;
  o["max"] = max;
  o["mpd"] = finiteOr0(mpd);
  o["next"] = roundTimeJson(next);
  o["board"] = recordsToJson(board);
  // From here on a key is written only when it differs from what fromJson assumes in its absence.
  if (friends) o["friends"] = true;
  if (reg) o["reg"] = true;
  if (regd > 0) o["regd"] = regd;
  if (!taken.empty()) o["taken"] = textsToJson(taken);
  if (regEnd) o["regEnd"] = roundTimeJson(*regEnd);
  if (mode != "sim") o["mode"] = mode;
  if (ng) o["ng"] = true;
  if (fin) o["fin"] = true;
  if (!nm.empty()) {
    json::object names(jsonStorage());
    names.reserve(nm.size());
    for (const auto& [country, player] : nm) names[country] = player;
    o["nm"] = std::move(names);
  }
  // Tests presence, not value: a protection of 0 hours is still written, which keeps "none" apart
  // from "not told".
  if (prot) o["prot"] = finiteOr0(*prot);
  return o;
}

RoundInfo RoundInfo::fromJson(const json::value& v) {
  JsonIn in(v);
  RoundInfo r;
  r.id = in.integer("id");
  r.start = roundTimeFrom(in, "start");
  r.end = roundTimeFrom(in, "end");
  r.day = in.int32("day");
  r.players = in.int32("players");
  r.max = in.int32("max");
  r.mpd = in.real("mpd");
  r.next = roundTimeFrom(in, "next");
  r.board = in.optRecords<LeaderEntry>("board");
  r.friends = in.boolean("friends", false);
  r.reg = in.boolean("reg", false);
  r.regd = in.int32("regd", 0);
  if (in.has("taken")) r.taken = withPath("taken", [&] { return readTexts(in.list("taken")); });
  if (in.has("regEnd")) r.regEnd = roundTimeFrom(in, "regEnd");
  r.mode = in.text("mode", "sim");
  r.ng = in.boolean("ng", false);
  r.fin = in.boolean("fin", false);
  if (in.has("prot")) r.prot = in.real("prot");
  if (in.has("nm")) {
    // Names the server did not write as texts are kept as their JSON text.
    for (const auto& kv : in.obj("nm")) {
      const json::value& name = kv.value();
      r.nm.insertOrAssign(std::string(kv.key()),
                          name.is_string() ? std::string(name.get_string()) : writeJson(name));
    }
  }
  return r;
}

std::chrono::microseconds RoundInfo::remaining(UtcTime now) const {
  return end > now ? end - now : std::chrono::microseconds(0);
}

// The reg flag alone is enough, even past regEnd; without it the comparison is strict, so at
// regEnd itself registration is closed.
bool RoundInfo::canRegister(UtcTime now) const {
  return reg || (regEnd && now < *regEnd);
}

// ---- RoundReward -------------------------------------------------------------------------

const RoundReward RoundReward::first{1, "سيد العالم", "gold"};
const RoundReward RoundReward::second{2, "القوة العظمى الثانية", "silver"};
const RoundReward RoundReward::third{3, "القوة العظمى الثالثة", "bronze"};

// Does not check the place; ofPlace keeps it to 4 through 10.
RoundReward RoundReward::elite(int place) {
  return {place, "من نخبة العشرة", "laurel"};
}

std::optional<RoundReward> RoundReward::ofPlace(int place) {
  switch (place) {
    case 1:
      return first;
    case 2:
      return second;
    case 3:
      return third;
    default:
      break;
  }
  if (place >= 4 && place <= 10) return elite(place);
  return std::nullopt;
}

std::vector<std::optional<RoundReward>> roundRewards(std::span<const LeaderEntry> standing) {
  std::vector<std::optional<RoundReward>> out;
  out.reserve(standing.size());
  int place = 0;
  // The place advances only on eligible rows: eligible, ineligible, eligible gives first, none,
  // second. Past ten eligible rows ofPlace returns none, yet each row still gets its entry, so
  // indexes match the standing.
  for (const LeaderEntry& row : standing)
    out.push_back(row.eligible ? RoundReward::ofPlace(++place) : std::nullopt);
  return out;
}

}  // namespace dravik
