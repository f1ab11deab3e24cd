#pragma once
// The small records a country keeps in its lists and slots: monthly snapshots,
// running research, arms on their way, soldiers in training, the production
// line, construction projects, temporary modifiers, bank loans, capacity works
// and the ministers' log. Each saves as a compact object nested in the
// country's saved form.
//
// Integers that name a country or a province are `int`; every other integer
// (days, counts, ids, levels) is 64-bit.

#include <cstdint>
#include <string>

#include "model/enums.h"
#include "model/json_fwd.h"

namespace dravik {

/// A human country's figures at the end of a month.
struct CountrySnapshot {
  std::int64_t day = 0;
  double gdp = 0;
  double treasury = 0;
  double approval = 0;
  double militaryPower = 0;
  double score = 0;
  std::int64_t rank = 0;

  json::object toJson() const;
  static CountrySnapshot fromJson(const json::value& v);
  bool operator==(const CountrySnapshot&) const = default;
};

/// Research running in one branch; a country holds at most one per branch.
struct ResearchSlot {
  TechBranch branch = TechBranch::economy;
  double points = 0;  // toward the branch's next level

  json::object toJson() const;
  static ResearchSlot fromJson(const json::value& v);
  bool operator==(const ResearchSlot&) const = default;
};

/// Units bought from another country, on their way to the buyer's depot.
struct ArmsDelivery {
  UnitType unit = UnitType::infantry;
  std::int64_t count = 0;
  std::int64_t arrivalDay = 0;
  int seller = -1;

  json::object toJson() const;
  static ArmsDelivery fromJson(const json::value& v);
  bool operator==(const ArmsDelivery&) const = default;
};

/// Soldiers in training; released once `days` reaches 0 or less.
struct TrainingBatch {
  std::int64_t soldiers = 0;
  double days = 0;

  json::object toJson() const;
  static TrainingBatch fromJson(const json::value& v);
  bool operator==(const TrainingBatch&) const = default;
};

/// One unit type on the production line (a repeated order adds to it).
struct ProductionOrder {
  UnitType unit = UnitType::infantry;
  std::int64_t remaining = 0;
  std::int64_t total = 0;  // ordered in all, shown when the order completes
  double progress = 0;     // points already put into the next unit

  json::object toJson() const;
  static ProductionOrder fromJson(const json::value& v);
  bool operator==(const ProductionOrder&) const = default;
};

/// A building or building level under construction.
struct ConstructionProject {
  int province = -1;
  BuildingType type = BuildingType::oilField;
  std::int64_t level = 1;  // the building's level once complete
  double days = 0;         // work left
  double totalDays = 0;    // work when the project started
  double cost = 0;

  /// Share of the work done, 0..1 (1 when the project had no work to do).
  double progress() const;

  json::object toJson() const;
  static ConstructionProject fromJson(const json::value& v);
  bool operator==(const ConstructionProject&) const = default;
};

/// A modifier that counts up to and including day `until`.
struct TempModifier {
  std::string key;  // the modifier it adds to (CountryState::mod)
  double value = 0;
  std::int64_t until = 0;
  std::string label;  // shown to the player

  json::object toJson() const;
  static TempModifier fromJson(const json::value& v);
  bool operator==(const TempModifier&) const = default;
};

/// A bank loan; instalments fall due every 30 days from `startDay`.
struct Loan {
  std::int64_t id = 0;
  double principal = 0;
  double rate = 0;  // yearly
  std::int64_t startDay = 0;
  std::int64_t months = 0;
  double instalment = 0;
  double balance = 0;
  std::int64_t paid = 0;
  std::int64_t overdue = 0;    // missed and not yet made up
  std::int64_t missed = 0;     // missed in all
  std::int64_t paidAhead = 0;  // coming due dates already paid
  int pledge = -1;             // province pledged, -1 none

  json::object toJson() const;
  static Loan fromJson(const json::value& v);
  bool operator==(const Loan&) const = default;
};

/// A capacity expansion under way for one building category.
struct CapWork {
  BuildingCategory category = BuildingCategory::energy;
  double progress = 0;  // in the units of the expansion's cost

  json::object toJson() const;
  static CapWork fromJson(const json::value& v);
  bool operator==(const CapWork&) const = default;
};

/// One line of the ministers' and vice president's log.
struct MinisterLogEntry {
  std::int64_t day = 0;
  std::string text;

  json::object toJson() const;
  static MinisterLogEntry fromJson(const json::value& v);
  bool operator==(const MinisterLogEntry&) const = default;
};

}  // namespace dravik
