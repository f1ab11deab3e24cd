#pragma once
// What the bases sheet shows, read from the world: our bases abroad, the foreign ones on our soil and
// the base buildings at home; what may reinforce a base and what it may strike; the treaty, fee and
// kind-and-place questions of founding one abroad.

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "ui/navigator.h"

#include "model/battles.h"
#include "model/enums.h"

namespace dravik {

class GameController;

/// A chip on a base card: grey, or red for the ban and its breaches.
struct BaseChip {
  QString text;
  bool red = false;
  friend bool operator==(const BaseChip&, const BaseChip&) = default;
};

/// One base building in a province we control.
struct BaseRowView {
  int province = -1;
  BuildingType type{};
  QString title;     // building · place
  QString subtitle;  // إقليم <province>
};

/// One foreign base on our soil.
struct HostedBaseView {
  std::int64_t id = 0;
  int province = -1;
  bool banned = false;
  QString title;  // owner · kind · place
  std::vector<BaseChip> chips;
  QString banLabel;
  bool closeEnabled = false;
  QString closeLabel;
};

/// What the missile button of a ready base abroad does while we are at war.
enum class BaseMissileButton { none, fromBase, homeStrikes };

/// One of our bases abroad.
struct AbroadBaseView {
  std::int64_t id = 0;
  int province = -1;
  BaseKind kind{};
  bool ready = false;
  QString title;                     // kind · place
  QString subtitle;                  // host · جاهزة | تجهز خلال N يوماً
  std::vector<BaseChip> chips;       // only when ready
  QString rushKey;                   // only while building
  std::vector<std::int64_t> armies;  // ours standing here, not at sea: one attack button each
  std::vector<QString> armyNames;
  std::optional<std::int64_t> airWing;  // the first of our wings here, when an air strike can go
  BaseMissileButton missiles = BaseMissileButton::none;
  QString missileLabel;
};

struct BasesView {
  QString abroadTitle;
  QString abroadEmpty;  // empty when there is a base abroad
  std::vector<AbroadBaseView> abroad;
  QString hostedTitle;  // empty: the section is left out
  std::vector<HostedBaseView> hosted;
  QString homeTitle;
  QString homeEmpty;
  std::vector<BaseRowView> home;
};

BasesView basesView(const GameController& controller);

/// The kind's name, " · " and the place label of the base's province.
QString baseLabelOf(const GameController& controller, const ForeignBase& base);

/// An army that "أرسل جيشاً" may send to a province.
struct BaseArmyChoice {
  std::int64_t army = 0;
  QString title;  // its name
  QString line;   // province · N جندي
};
/// Our armies neither at sea nor already in `province`, in the world's order.
std::vector<BaseArmyChoice> baseArmyChoices(const GameController& controller, int province);

// ---- Reinforcing a base ----------------------------------------------------------------------------

/// Whether units of the type may be sent to a base of the kind.
bool baseUnitFits(BaseKind kind, UnitType type);

struct ReinforceRow {
  UnitType type{};
  QString name;
  std::int64_t maximum = 0;
  int steps = 0;  // slider divisions; 0: continuous
  QString countTitle;
};
/// The types on offer for the base, in catalogue order; empty when nothing at home fits.
std::vector<ReinforceRow> reinforceOffer(const GameController& controller, const ForeignBase& base);

struct ReinforceTotals {
  UnitMap units;  // the counts above 0, in the offer's order
  QString costText;
  bool sendEnabled = false;
};
ReinforceTotals reinforceTotals(const GameController& controller, const ForeignBase& base,
                                const std::vector<ReinforceRow>& offer, const UnitMap& choice);

// ---- Striking from a base ---------------------------------------------------------------------------

/// Aircraft at a base reach this far, in km.
inline constexpr double kBaseAircraftReachKm = 1500;

/// The longest range among the base's missiles that can strike; none without one.
std::optional<double> baseMissileReach(const ForeignBase& base);
/// Why the province is no target from the base within `reachKm`; none when it is one.
std::optional<QString> baseTargetRefusal(const GameController& controller, const ForeignBase& base,
                                         double reachKm, bool aircraft, std::int64_t province);
/// The missiles that reach `km`, each with what the base holds of it, in the base's order.
UnitMap baseUsableMissiles(const ForeignBase& base, double km);
/// The salvo a strike dialog starts from: up to 4 of each usable type.
UnitMap baseStrikeStart(const UnitMap& usable);

}  // namespace dravik
