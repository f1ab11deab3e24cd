#pragma once
// The war room's navy: a card per fleet of ours with where it lies or sails,
// its ships, mission and carrier decks, and the fleet orders. Every order ends
// in one command sent through runAct; the engine checks it again on arrival.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "game/game_controller.h"
#include "ui/dialog_service.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "engine/navy_air/strike_system.h"
#include "model/enums.h"

namespace dravik {

class DialogRoute;
class LivePage;
class FleetCommand;
class GameState;
struct Fleet;

/// What carriers take, in the order the loading offer lists them.
inline constexpr UnitType kNavyCarrierAircraft[] = {UnitType::fighterGen5, UnitType::fighterGen45,
                                                    UnitType::fighterGen4, UnitType::groundAttack,
                                                    UnitType::combatDrone, UnitType::loiteringMunition};
/// Two fleets at most this far apart lie in the same place for a transfer or a merge.
inline constexpr double kNavySameSpotKm = 150;
/// The reach of an attack on an enemy fleet, as the refusal names it.
inline constexpr double kNavyAttackKm = 900;
/// The first count of each weapon in the strike dialog.
inline constexpr std::int64_t kNavyFirstSalvo = 10;

inline constexpr unsigned int kNavyRestColor = 0xFF38BDF8;
inline constexpr unsigned int kNavySailColor = 0xFFF59E0B;

/// Room one aircraft takes on a deck: a twentieth of a place for a loitering munition, else one.
double navyDeckWeight(UnitType type);

/// One fleet order of the card.
struct FleetOrderView {
  QString key;  // the row's object name suffix: sail, split, transfer, embark, land, strike, attack
  QString title;
  QString line;
  unsigned int color = 0;
  bool available = false;
};

struct FleetCardView {
  std::int64_t fleet = 0;
  bool sailing = false;
  QString title;               // "أسطول " + the province
  QString power;               // "قوة " + the rounded power
  QString place;               // in port, off a coast, or the voyage
  double progress = 0;         // of the voyage; 0 at rest
  std::vector<QString> ships;  // one chip per type
  QString mission;
  QString carriers;  // empty without a carrier
  unsigned int accent = kNavyRestColor;
  std::vector<FleetOrderView> orders;
};
FleetCardView fleetCardView(const GameController& controller, const Fleet& fleet);

struct NavyView {
  QString title;
  QString hint;  // the blocker, else the no-fleet text, else empty
  std::vector<FleetCardView> cards;
};
NavyView navyView(const GameController& controller);

// ---- What the flows show and send -----------------------------------------------------------------

/// The sail confirmation of the fleet for `province`.
ConfirmAsk sailConfirmAsk(const GameController& controller, const Fleet& fleet, int province);

/// Our other fleets at rest within the same place as `fleet`, in list order; none while it sails.
std::vector<const Fleet*> transferPartners(const GameState& state, const Fleet& fleet);

struct EmbarkOffer {
  UnitCounts offers;  // type -> most that fit and may fly out
  double freeRoom = 0;
  double km = 0;
  QString refusal;  // set when nothing is offered
  QString hint;     // the picker's explanation
};
EmbarkOffer embarkOffer(const GameController& controller, const Fleet& fleet);

struct FleetWeapon {
  UnitType type{};
  std::int64_t count = 0;  // available
};
struct FleetArsenal {
  std::vector<FleetWeapon> weapons;  // aircraft aboard that strike, then cruise missiles
  double reach = 0;
  QString refusal;  // set when nothing strikes from the fleet
};
FleetArsenal fleetArsenal(const GameController& controller, const Fleet& fleet);
/// The map's refusal of a strike target, none for one the fleet may hit.
std::optional<QString> fleetStrikeBlocker(const GameController& controller, const Fleet& fleet,
                                          const FleetArsenal& arsenal, int province);

struct FleetSalvoRow {
  UnitType type{};
  QString name;
  std::int64_t count = 0;  // available
  std::int64_t first = 0;  // the choice it starts at
};
struct FleetStrikeView {
  QString title;
  QString line;
  StrikeTarget kind = StrikeTarget::military;
  std::vector<FleetSalvoRow> rows;  // the weapons in range
};
FleetStrikeView fleetStrikeView(const GameController& controller, const Fleet& fleet,
                                const FleetArsenal& arsenal, int province);
/// The "strike" of the chosen counts (those above 0) on `province` from the fleet.
GameCommand fleetStrikeCommand(const GameController& controller, const Fleet& fleet, int province,
                               const UnitMap& chosen, StrikeTarget kind);

struct AttackRowView {
  std::int64_t enemy = 0;
  QString title;
  QString line;
};
struct AttackView {
  QString intro;
  std::vector<AttackRowView> rows;  // empty: the refusal toast
};
AttackView attackView(const GameController& controller, const Fleet& fleet);

/// The strike dialog of the fleet on `province`, whose "أطلق" sends the strike while `context` is shown;
/// nullptr when the fleet is gone, has no weapon or `context` has no overlay.
DialogRoute* showFleetStrike(QWidget* context, GameController& controller, std::int64_t fleet, int province);

// ---- The widgets --------------------------------------------------------------------------------

/// The card of one fleet; its orders start flows that go on only while the card, or the navy tab
/// that holds it, is still shown.
class FleetCommandCard : public QWidget {
  Q_OBJECT

 public:
  FleetCommandCard(GameController& controller, const Fleet& fleet, QWidget* parent = nullptr);

  const FleetCardView& view() const { return view_; }

  const FleetCommand& navy() const;
  QString placeName(int province) const;
  static QString shipsLine(const Fleet& fleet);
  /// Asks through the DialogService; `done` gets true only for "أبحر".
  static void confirmSail(QWidget* context, const QString& title, const QString& body,
                          std::function<void(bool)> done);

  void sail();
  void split();
  void transfer();
  void embark();
  void land();
  void strikeFromFleet();
  void attackFleet();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  /// The fleet as the world holds it now; nullptr once it is gone.
  const Fleet* fleet_() const;
  /// What a flow's later steps check: the navy tab around the card, else the card.
  QWidget* guard_();
  void send_(const GameCommand& command, std::optional<QString> success = std::nullopt);
  void strikeDialog_(int province, const FleetArsenal& arsenal);

  QPointer<GameController> controller_;
  std::int64_t id_;
  FleetCardView view_;
};

/// The navy tab. It keeps nothing of the world: `rebuild` reads it again.
class NavyCommand : public QWidget {
  Q_OBJECT

 public:
  explicit NavyCommand(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const NavyView& view() const { return view_; }

 private:
  QWidget* build_();

  QPointer<GameController> controller_;
  NavyView view_;
  LivePage* scroll_ = nullptr;
};

}  // namespace dravik
