#pragma once
// The card of one of the player's air wings in the formations tab: its
// airfield, aircraft, readiness and mission, the host country whose airfield
// it uses, the foreign airspace a raid crosses, picking a raid target within
// range, and moving the wing to another airfield.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "model/enums.h"

namespace dravik {

class GameController;
struct AirCrossing;
struct AirWing;
struct GameState;

struct FormationWingChip {
  AirMission mission{};
  QString key;
  QString label;
  bool selected = false;
};

/// The route line of a raid: the foreign countries crossed with their permission.
struct RouteNote {
  QString text;
  bool amber = false;  // some crossing lacks permission
};
/// Nothing when the route crosses no foreign airspace.
std::optional<RouteNote> wingRouteNote(const GameController& controller, int fromProvince, int toProvince);
/// The line for crossings already worked out; nothing for none.
std::optional<RouteNote> routeNoteOf(const GameState& state, const std::vector<AirCrossing>& crossings);

struct FormationWingView {
  std::int64_t wing = 0;
  int base = -1;
  QString title;  // "قاعدة " + the airfield's province
  QString total;  // "N طائرة · جاهزية R%"
  QString aircraft;
  std::vector<FormationWingChip> missions;  // support, superiority, defend, idle
  QString raid;
  bool raidSelected = false;
  QString hosted;  // "في مطارات X (استضافة)"; empty on our own ground
  std::optional<RouteNote> route;
};
FormationWingView formationWingView(const GameController& controller, const AirWing& wing);

/// The card's reach for raids: the longest range of any aircraft in the wing, times 1.5.
double wingRaidRange(const AirWing& wing);
/// "X أبعد من مدى طائرات هذه القاعدة" for a target beyond that reach; nothing within it.
std::optional<QString> raidRangeRefusal(const AirWing& wing, double distanceKm, const QString& place);

struct AirfieldRowView {
  int province = -1;
  bool own = false;  // we control the province
  QString name;
  QString line;  // "مطار لنا" or "مطار X (استضافة)"
};
/// The airfields the whole wing can move to, in the engine's order.
std::vector<AirfieldRowView> airfieldRows(const GameController& controller, const AirWing& wing);

class WingCard : public QWidget {
  Q_OBJECT

 public:
  WingCard(GameController& controller, const AirWing& wing, QWidget* parent = nullptr);

  const FormationWingView& view() const { return view_; }
  void pickTarget(QWidget* context);
  void pickNewBase(QWidget* context);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<GameController> controller_;
  FormationWingView view_;
};

}  // namespace dravik
