/*
 * Builds the settings in layers: the struct's defaults, then the server configuration, then the
 * keys of a JSON map. apply is where the ranges are enforced; load feeds it the settings file, and
 * clamped feeds it the settings' own toJson output. save writes that same JSON, so a new setting
 * has to be added to both apply and toJson, or it is lost on reload and escapes clamped.
 */
#include "round_settings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data_files.h"
#include "model/json_util.h"
#include "server_config.h"

namespace dravik {

namespace {

// Names match exactly, case included. A mode missing from this list is ignored by apply, even if
// preset has a branch for it.
constexpr std::array<std::string_view, 6> kModes = {"sim",   "challenge", "rapid",
                                                    "blocs", "newbie",    "medieval"};

// Numbers come as any JSON number; the fraction of an integer setting is dropped. Only a key the map
// holds is clamped: a value the command line gave (the friends match's short days) stays as it is.
void _integer(const json::object& map, std::string_view key, int& field, int low, int high) {
  // An explicit null counts as an absent key and leaves the field alone.
  if (const json::value* v = map.if_contains(key); v && !v->is_null()) {
    if (!isJsonNumber(*v)) throw JsonFormatError(std::string(key), "not a number");
    // Through a real: every value of the range is exact there, and larger ones clamp anyway.
    const double d = jsonReal(*v);
    // NaN passes through clamp unchanged and has no defined conversion to int, so the field keeps
    // its earlier value.
    if (std::isnan(d)) return;
    // The clamp comes before the cast, so the value always fits an int. For roundDays, 7.9 gives
    // 7, 500 gives 120, and 0.9 is cut to 0 and then raised to 1.
    field = static_cast<int>(std::clamp(std::trunc(d), static_cast<double>(low), static_cast<double>(high)));
  }
}

void _real(const json::object& map, std::string_view key, double& field, double low, double high) {
  if (const json::value* v = map.if_contains(key); v && !v->is_null()) {
    if (!isJsonNumber(*v)) throw JsonFormatError(std::string(key), "not a number");
    const double d = jsonReal(*v);
    if (!std::isnan(d)) field = std::clamp(d, low, high);
  }
}

// Unlike the number readers this one does not throw on a wrong type, so a malformed flag does not
// stop the keys after it.
void _flag(const json::object& map, std::string_view key, bool& field) {
  if (const json::value* v = map.if_contains(key); v && v->is_bool()) field = v->get_bool();
}

}  // namespace

bool RoundSettings::knownMode(std::string_view mode) {
  return std::find(kModes.begin(), kModes.end(), mode) != kModes.end();
}

// Copies the values without clamping, so they may lie outside the ranges in apply until clamped is
// called. Fields not named here keep the struct's defaults.
RoundSettings RoundSettings::from(const ServerConfig& config) {
  RoundSettings s;
  s.roundDays = config.roundDays;
  s.maxPlayers = config.maxPlayers;
  s.minutesPerDay = config.minutesPerDay;
  s.registrationHours = config.registrationHours;
  s.lateRegistrationHours = config.lateRegistrationHours;
  s.joinWindowHours = config.joinWindowHours;
  s.protectHours = config.protectHours;
  s.autopilotHours = config.autopilotHours;
  return s;
}

RoundSettings RoundSettings::load(const std::filesystem::path& file, const ServerConfig& config) {
  // Declared outside the try so that the keys applied before a throw survive to the return.
  RoundSettings s = from(config);
  try {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return s;
    const json::value v = parseJson(readFileBytes(file));
    // Valid JSON whose root is not an object changes nothing.
    if (v.is_object()) s.apply(v.get_object());
  } catch (const std::exception&) {
    // What was applied before the fault stays.
  }
  return s;
}

// Writes straight into this object with no rollback, so a caller that wants all or nothing should
// apply to a copy first.
void RoundSettings::apply(const json::object& map) {
  _integer(map, "roundDays", roundDays, 1, 120);
  _integer(map, "maxPlayers", maxPlayers, 2, 194);
  _real(map, "minutesPerDay", minutesPerDay, 1.0, 1440.0);
  _integer(map, "registrationHours", registrationHours, 1, 336);
  _integer(map, "lateRegistrationHours", lateRegistrationHours, 0, 2880);
  _integer(map, "joinWindowHours", joinWindowHours, 0, 720);
  _integer(map, "protectHours", protectHours, 0, 336);
  _integer(map, "autopilotHours", autopilotHours, 1, 720);
  _real(map, "buildSpeed", buildSpeed, 0.25, 10.0);
  _real(map, "researchSpeed", researchSpeed, 0.25, 10.0);
  _real(map, "productionSpeed", productionSpeed, 0.25, 10.0);
  _integer(map, "supplyHours", supplyHours, 1, 168);
  if (const json::value* v = map.if_contains("mode"); v && v->is_string() && knownMode(v->get_string()))
    mode = std::string(v->get_string());
  _real(map, "pace", pace, 1.0, 10.0);
  _flag(map, "autoRounds", autoRounds);
  _flag(map, "noTopups", noTopups);
}

json::object RoundSettings::toJson() const {
  json::object o;
  o["roundDays"] = roundDays;
  o["maxPlayers"] = maxPlayers;
  o["minutesPerDay"] = minutesPerDay;
  o["registrationHours"] = registrationHours;
  o["lateRegistrationHours"] = lateRegistrationHours;
  o["joinWindowHours"] = joinWindowHours;
  o["protectHours"] = protectHours;
  o["autopilotHours"] = autopilotHours;
  o["buildSpeed"] = buildSpeed;
  o["researchSpeed"] = researchSpeed;
  o["productionSpeed"] = productionSpeed;
  o["supplyHours"] = supplyHours;
  o["mode"] = mode;
  // pace is left out at 1 and noTopups when false, which reads back correctly over the defaults.
  // Laid over other settings, a missing key resets nothing: a pace of 10 there stays 10.
  if (pace != 1) o["pace"] = pace;
  o["autoRounds"] = autoRounds;
  if (noTopups) o["noTopups"] = true;
  return o;
}

RoundSettings RoundSettings::clamped() const {
  // toJson holds every number, so laying it over a copy puts each one through its range.
  RoundSettings kept = *this;
  // A pace that toJson left out is exactly 1, which is in range and already in the copy.
  kept.apply(toJson());
  return kept;
}

std::string RoundSettings::fileText() const {
  return writeIndentedJson(toJson());
}

void RoundSettings::save(const std::filesystem::path& file) const {
  writeAtomic(file, fileText());
}

// Returns a partial map: keys a mode does not name keep their value in the settings it is laid
// over. "challenge", for example, changes the mode and protectHours but not the round's length.
json::object RoundSettings::preset(std::string_view mode) {
  json::object o;
  if (mode == "rapid") {
    o["mode"] = "rapid";
    o["pace"] = 10;
    o["roundDays"] = 3;
    o["protectHours"] = 0;
    o["registrationHours"] = 6;
    o["lateRegistrationHours"] = 12;
    o["joinWindowHours"] = 12;
  } else if (mode == "challenge") {
    o["mode"] = "challenge";
    o["protectHours"] = 48;
  } else if (mode == "blocs" || mode == "medieval") {
    o["mode"] = std::string(mode);
    o["protectHours"] = 168;
  } else if (mode == "newbie") {
    o["mode"] = "newbie";
    o["protectHours"] = 168;
    o["roundDays"] = 14;
  } else {
    // Any name without a branch above, unknown ones included, ends up as "sim".
    o["mode"] = "sim";
    o["protectHours"] = 168;
  }
  return o;
}

}  // namespace dravik
