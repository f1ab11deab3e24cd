#pragma once
// Points that online players earn from the strategic sites they hold.

#include <optional>
#include <string>
#include <vector>

#include "model/enum_table.h"

namespace dravik {

class Sim;

#define DRAVIK_STRATEGIC_KIND_VALUES(X) X(strait) X(capital) X(mine)
DRAVIK_ENUM(StrategicKind, DRAVIK_STRATEGIC_KIND_VALUES)

struct StrategicPoint {
  StrategicKind kind;
  std::string name;  // Arabic
  int province;
  std::optional<std::string> strait;
  double points;  // per real day

  bool operator==(const StrategicPoint&) const = default;
};

class StrategicPoints {
 public:
  explicit StrategicPoints(Sim& sim);

  /// The straits, the historic capitals, then the richest rare-earth and uranium provinces.
  const std::vector<StrategicPoint>& points();
  /// The same list for a view: the kept one, or drawn now without keeping it, since deposits
  /// found later must not count for sites a view happened to ask about first.
  std::vector<StrategicPoint> points() const;
  std::vector<StrategicPoint> heldBy(int country);
  std::vector<StrategicPoint> heldBy(int country) const;
  /// The country holding a site: a strait's from the strait map, a province's controller; -1 for none.
  int holder(const StrategicPoint& site) const;
  void daily();

 private:
  std::vector<StrategicPoint> _drawn() const;
  std::vector<StrategicPoint> _heldAmong(const std::vector<StrategicPoint>& sites, int country) const;

  Sim& sim_;
  std::optional<std::vector<StrategicPoint>> sites_;  // kept from the engine's first use
};

}  // namespace dravik
