#pragma once
// Military bases: ours abroad with their reinforcement and strikes, foreign
// ones on our soil with the ban on attacks and the closing, and the base
// buildings at home. Founding a base abroad asks the host for the treaty
// first, then for the kind and the place. Every change is a command.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ui/navigator.h"

#include "model/battles.h"
#include "model/enums.h"

namespace dravik {

class GameController;
class LivePage;

// ---- The sheet's view model -----------------------------------------------------------------------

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
  QString title;     // kind · place
  QString subtitle;  // host · جاهزة | تجهز خلال N يوماً
  std::vector<BaseChip> chips;     // only when ready
  QString rushKey;                 // only while building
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
std::optional<QString> baseTargetRefusal(const GameController& controller, const ForeignBase& base, double reachKm,
                                         bool aircraft, std::int64_t province);
/// The missiles that reach `km`, each with what the base holds of it, in the base's order.
UnitMap baseUsableMissiles(const ForeignBase& base, double km);
/// The salvo a strike dialog starts from: up to 4 of each usable type.
UnitMap baseStrikeStart(const UnitMap& usable);

// ---- Founding a base abroad --------------------------------------------------------------------

/// A button of the treaty question.
struct BaseTreatyOption {
  TreatyType type{};
  QString title;
  QString line;
};
/// The two treaties in the order asked: the naval port first for a country without a coast.
std::vector<BaseTreatyOption> baseTreatyOptions(const GameController& controller, int host);

struct BaseFeePreset {
  double fee = 0;
  QString label;   // name: money يومياً [(N% من صافي دخلنا)]
  QString chance;  // empty when hidden
};
struct BaseFeeAsk {
  QString title;
  QString text;
  std::vector<BaseFeePreset> presets;
  bool chanceHidden = false;
};
BaseFeeAsk baseFeeAsk(const GameController& controller, int host, TreatyType type);

struct NewBaseState {
  std::vector<BaseKind> kinds;
  BaseKind chosenKind = BaseKind::air;
};
/// The kinds the player may build in the host, starting on air where it is one of them.
NewBaseState newBaseStart(const GameController& controller, int host);

struct NewBaseKindChip {
  BaseKind kind{};
  QString label;  // name (cost م)
  bool selected = false;
};
struct NewBasePlace {
  int province = -1;
  bool capital = false;
  QString title;
  QString subtitle;
};
struct NewBaseView {
  QString title;
  std::vector<NewBaseKindChip> kinds;
  QString kindLine;
  QString portLabel;  // empty: no request button
  std::vector<NewBasePlace> places;
};
NewBaseView newBaseView(const GameController& controller, int host, const std::vector<StrikeAim>& places,
                        const NewBaseState& state);

// ---- The widgets -----------------------------------------------------------------------------------

class BasesSheet : public QWidget {
  Q_OBJECT

 public:
  explicit BasesSheet(GameController& controller, QWidget* parent = nullptr);

  const BasesView& view() const { return view_; }
  void rebuild();
  /// Chooses one of our armies and plans its move to the province.
  void sendArmyTo(QWidget* context, int province);
  void newBase();

 private:
  QWidget* build_();
  QWidget* homeRow_(const BaseRowView& r, const QString& key, QWidget* page);

  QPointer<GameController> controller_;
  BasesView view_;
  LivePage* scroll_ = nullptr;
};

/// The card of one of our bases abroad.
class AbroadBase : public QWidget {
  Q_OBJECT

 public:
  /// `opener`: the sheet that outlives its rebuilt cards; every flow runs and waits from it.
  AbroadBase(GameController& controller, QWidget* opener, const AbroadBaseView& view, std::function<void()> sendArmy,
              QWidget* parent = nullptr);

  void offerReinforcement(QWidget* context);
  void missileStrike(QWidget* context);
  void airStrike(QWidget* context, std::int64_t wing);

 private:
  void pick_(double zoom, MapPick pick, std::function<void(std::int64_t)> done);

  QPointer<GameController> controller_;
  QPointer<QWidget> opener_;
  AbroadBaseView view_;
};

/// The card of a foreign base on our soil.
class HostedBase : public QWidget {
  Q_OBJECT

 public:
  HostedBase(GameController& controller, QWidget* opener, const HostedBaseView& view, QWidget* parent = nullptr);

 private:
  void close_();

  QPointer<GameController> controller_;
  QPointer<QWidget> opener_;
  HostedBaseView view_;
};

/// The new-base sheet's body: the kind, the naval-port request and the place.
class NewBase : public QWidget {
  Q_OBJECT

 public:
  NewBase(GameController& controller, int host, std::vector<StrikeAim> places, QWidget* parent = nullptr);

  const NewBaseState& state() const { return state_; }
  const NewBaseView& view() const { return view_; }
  void choose(BaseKind kind);

 private:
  void rebuild_();

  QPointer<GameController> controller_;
  int host_;
  std::vector<StrikeAim> places_;
  NewBaseState state_;
  NewBaseView view_;
  LivePage* scroll_ = nullptr;
};

/// Opens the sheet at 0.92 of the window; `done` runs when it closes.
void showBasesSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

/// The treaty question for the host; none when cancelled. A host without coast needs no question.
void pickBaseTreaty(QWidget* context, GameController& controller, int host,
                  std::function<void(std::optional<TreatyType>)> done);
/// The fee dialog and the treaty request; once the treaty stands it goes on with startBaseAbroad.
void askBaseRights(QWidget* context, GameController& controller, int host, TreatyType type,
                std::function<void()> done = {});

/// Without a base treaty with the country, asks for one for a daily fee; with one, opens the
/// new-base sheet and sends the building command. `done` runs once when the flow is over.
void startBaseAbroad(QWidget* context, GameController& controller, int country, std::function<void()> done = {});

void registerBasesSheet(Navigator& navigator);

}  // namespace dravik
