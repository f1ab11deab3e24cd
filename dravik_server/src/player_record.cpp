/*
 * Turns an account into its saved JSON object and back, builds the smaller views sent to clients,
 * and counts store item uses by UTC day. toJson and fromJson must stay in step: a key that toJson
 * leaves out has to read back as the field's default, or a save and load would change the account.
 * Reading is strict about identity and times and lenient about the rest, so files without the
 * newer keys still load. The daily counts are tied to usesDay and are cleared by the first use on
 * another date, with no timer.
 */
#include "player_record.h"

#include "model/json_util.h"

namespace dravik {

namespace {

UtcTime _time(const JsonIn& in, std::string_view key) {
  const std::string text = in.text(key);
  auto t = parseUtcTime(text);
  if (!t) throw JsonFormatError(std::string(key), "not an ISO-8601 time: " + text);
  return *t;
}

// Absence is accepted here but bad text is not: a key that is present and does not parse throws
// through _time.
std::optional<UtcTime> _optTime(const JsonIn& in, std::string_view key) {
  if (!in.has(key)) return std::nullopt;
  return _time(in, key);
}

json::value _timeOrNull(const std::optional<UtcTime>& t) {
  if (!t) return nullptr;
  return json::value(writeUtcTime(*t));
}

json::value _intOrNull(const std::optional<std::int64_t>& v) {
  if (!v) return nullptr;
  return json::value(*v);
}

// "ie", "susp" and "rp" hold only when the file says the literal true.
bool _literalTrue(const JsonIn& in, std::string_view key) {
  const json::value* v = in.find(key);
  return v && v->is_bool() && v->get_bool();
}

}  // namespace

// The parameters share the members' names; inside the initializers the names mean the parameters.
// Joined and seen start at the same moment, and the other fields keep their defaults.
PlayerRecord::PlayerRecord(std::string token, std::string device, std::string name, UtcTime now)
    : token(std::move(token)), device(std::move(device)), name(std::move(name)), joined(now), seen(now) {}

json::object PlayerRecord::toJson() const {
  json::object o;
  o["token"] = token;
  o["device"] = device;
  o["name"] = name;
  o["joined"] = writeUtcTime(joined);
  o["seen"] = writeUtcTime(seen);
  // Written as null when the player leads no country, so the key is present in every saved
  // account.
  o["country"] = _intOrNull(country);
  o["round"] = round;
  json::array medalList;
  for (const auto& m : medals) medalList.push_back(m);
  o["medals"] = std::move(medalList);
  o["gold"] = gold;
  o["sup"] = sup;
  // From here on a flag is written when set and left out otherwise, and as a literal true, the one
  // form _literalTrue accepts.
  if (ie) o["ie"] = true;
  json::object useMap;
  for (const auto& [item, count] : uses) useMap[item] = count;
  o["uses"] = std::move(useMap);
  o["usesDay"] = usesDay;
  o["freeDay"] = freeDay;
  o["rec"] = rec;
  o["reg"] = reg;
  o["rn"] = rn;
  o["ph"] = ph;
  o["age"] = age;
  o["sex"] = sex;
  o["res"] = res;
  o["rat"] = _timeOrNull(rat);
  if (!ip.empty()) o["ip"] = ip;
  if (ban) o["ban"] = true;
  if (susp) o["susp"] = true;
  if (!banR.empty()) o["banR"] = banR;
  // Tests whether a value is present, not whether it is nonzero: country index 0 is a real country
  // and is still written.
  if (aOf) o["aOf"] = *aOf;
  if (aPen) o["aPen"] = *aPen;
  if (aRnd != 0) o["aRnd"] = aRnd;
  if (!tRoles.empty()) o["tRoles"] = textsToJson(tRoles);
  if (!tId.empty()) o["tId"] = tId;
  if (!tCode.empty()) o["tCode"] = tCode;
  if (tCodeR != 0) o["tCodeR"] = tCodeR;
  if (!rc.empty()) o["rc"] = rc;
  if (!rb.empty()) o["rb"] = rb;
  if (rp) o["rp"] = true;
  if (!tvC.empty()) o["tvC"] = tvC;
  if (tvU) o["tvU"] = writeUtcTime(*tvU);
  return o;
}

PlayerRecord PlayerRecord::fromJson(const json::value& v) {
  const JsonIn in(v);
  PlayerRecord r;
  // These five keys are given no default, so an account without one of them fails to load instead
  // of coming up half empty.
  r.token = in.text("token");
  r.device = in.text("device");
  r.name = in.text("name");
  r.joined = _time(in, "joined");
  r.seen = _time(in, "seen");
  r.country = in.optInteger("country");
  r.round = in.integer("round", 0);
  withPath("medals", [&] {
    const json::array& list = in.listOrEmpty("medals");
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The index is part of the error's path, so a bad third medal is reported at "[2]" under
      // "medals".
      if (!list[i].is_object()) throw JsonFormatError("[" + std::to_string(i) + "]", "not an object");
      r.medals.push_back(list[i].get_object());
    }
  });
  r.gold = in.integer("gold", 0);
  r.sup = in.boolean("sup", false);
  r.ie = _literalTrue(in, "ie");
  r.ban = in.boolean("ban", false);
  r.susp = _literalTrue(in, "susp");
  r.banR = in.text("banR", "");
  if (in.has("uses")) {
    withPath("uses", [&] {
      for (const auto& [item, count] : in.obj("uses")) {
        // Each count is read under its item's name, so a count that is not an integer is reported
        // with the item it belongs to.
        withPath(item, [&] { r.uses[std::string(item)] = jsonInt(count); });
      }
    });
  }
  r.usesDay = in.text("usesDay", "");
  r.freeDay = in.text("freeDay", "");
  r.rec = in.text("rec", "");
  r.aOf = in.optInteger("aOf");
  r.aPen = in.optInteger("aPen");
  r.aRnd = in.integer("aRnd", 0);
  r.tRoles = withPath("tRoles", [&] { return readTexts(in.listOrEmpty("tRoles")); });
  r.tId = in.text("tId", "");
  r.tCode = in.text("tCode", "");
  r.tCodeR = in.integer("tCodeR", 0);
  r.rc = in.text("rc", "");
  r.rb = in.text("rb", "");
  r.rp = _literalTrue(in, "rp");
  r.tvC = in.text("tvC", "");
  r.tvU = _optTime(in, "tvU");
  r.reg = in.boolean("reg", false);
  r.rn = in.text("rn", "");
  r.ph = in.text("ph", "");
  r.age = in.integer("age", 0);
  r.sex = in.text("sex", "");
  r.res = in.text("res", "");
  r.rat = _optTime(in, "rat");
  r.ip = in.text("ip", "");
  return r;
}

// The view for the player's own client: it carries no token and no personal details, and names sup
// "supporter".
json::object PlayerRecord::profileJson() const {
  json::object o;
  o["name"] = name;
  json::array medalList;
  for (const auto& m : medals) medalList.push_back(m);
  o["medals"] = std::move(medalList);
  o["gold"] = gold;
  o["supporter"] = sup;
  return o;
}

json::object PlayerRecord::contactJson() const {
  json::object o;
  o["name"] = name;
  o["realName"] = rn;
  o["phone"] = ph;
  o["age"] = age;
  o["gender"] = sex;
  o["residence"] = res;
  o["registeredAt"] = _timeOrNull(rat);
  return o;
}

std::string PlayerRecord::today(UtcTime now) {
  // ISO-8601 text begins with the date, so the first ten characters of "2026-03-01T09:30:00Z" give
  // "2026-03-01".
  return writeUtcTime(now).substr(0, 10);
}

std::int64_t PlayerRecord::usedToday(std::string_view item, UtcTime now) const {
  // Counts left from another day are ignored rather than cleared, as this method is const; markUse
  // does the clearing.
  if (usesDay != today(now)) return 0;
  return uses.valueOr(std::string(item), 0);
}

void PlayerRecord::markUse(std::string_view item, UtcTime now) {
  const std::string day = today(now);
  if (usesDay != day) {
    // All items are cleared, not just this one, since they share usesDay. With 3 uses stored for
    // yesterday, the first use today leaves 1.
    uses = {};
    usesDay = day;
  }
  uses[std::string(item)] = uses.valueOr(std::string(item), 0) + 1;
}

}  // namespace dravik
