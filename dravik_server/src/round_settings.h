#pragma once
// How the rounds of one server play: the owner's settings in "settings.json".

#include <filesystem>
#include <string>
#include <string_view>

#include "model/json_fwd.h"

namespace dravik {

struct ServerConfig;

struct RoundSettings {
  int roundDays = 30;
  int maxPlayers = 8;
  double minutesPerDay = 15;
  int registrationHours = 48;
  int lateRegistrationHours = 24;
  int joinWindowHours = 72;
  int protectHours = 10;
  int autopilotHours = 1;
  double buildSpeed = 2.0;
  double researchSpeed = 1.5;
  double productionSpeed = 1.5;
  int supplyHours = 6;
  std::string mode = "sim";
  double pace = 1.0;
  bool autoRounds = false;
  bool noTopups = false;

  /// The defaults, the spans and minutes per day taken from the configuration.
  static RoundSettings from(const ServerConfig& config);
  /// from(config) with the file laid over it; never throws (a bad file leaves
  /// what was applied before the fault).
  static RoundSettings load(const std::filesystem::path& file, const ServerConfig& config);
  /// Lays the map's known keys over the settings, in the order of the fields:
  /// numbers clamped into their ranges, unknown modes and non-boolean flags
  /// ignored. A key holding a non-number where a number belongs throws
  /// JsonFormatError; the keys before it stay applied.
  void apply(const json::object& map);
  json::object toJson() const;
  /// The settings with every value inside its range, as a settings file would give them back.
  RoundSettings clamped() const;
  /// The text of the settings file: toJson indented with two spaces.
  std::string fileText() const;
  /// Writes fileText, atomically.
  void save(const std::filesystem::path& file) const;

  /// The settings a round of that mode starts with, to be laid over others.
  static json::object preset(std::string_view mode);
  /// True for the six modes a round can be played in.
  static bool knownMode(std::string_view mode);

  bool operator==(const RoundSettings&) const = default;
};

}  // namespace dravik
