#pragma once
// The sheet of one land army: where it stands or heads, its strength,
// organisation, morale, supply and experience, its provisions abroad and its
// guard duty for allies, its composition and combined-arms balance, its
// stance, and every order that concerns this army alone.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "model/enums.h"

class QScrollArea;
class QVBoxLayout;

namespace dravik {

class GameController;
class GameState;
struct Army;

/// What an order button does besides sending a command.
enum class ArmyButtonKind { command, move, reinforce, disband };

struct ArmyButtonView {
  QString key;  // the button's object name
  QString label;
  ArmyButtonKind kind = ArmyButtonKind::command;
  bool filled = false;
  unsigned int color = 0;
  bool enabled = true;
  std::optional<GameCommand> command;
  std::optional<QString> success;
};

struct ArmyClassChip {
  CombatClass combatClass{};
  QString label;  // the class name and its total
};

struct ArmyUnitRow {
  UnitType type{};
  QString name;
  QString count;
};

struct ArmyStanceSegment {
  ArmyStance stance{};
  QString key;
  QString label;
  bool selected = false;
  GameCommand command;
};

struct ArmyBalanceView {
  double balance = 0;
  unsigned int color = 0;
  QString effect;  // "+10% قوة"
  QString line;
};

struct ArmySheetView {
  bool gone = false;  // the army no longer exists: only the title and the hint
  QString title;
  QString position;
  QString power;
  QString soldiers;
  double organization = 0;
  double morale = 0;
  double supply = 0;
  double experience = 0;
  QString organizationText;
  QString moraleText;
  QString supplyText;
  QString experienceText;
  QString supplyWarning;    // empty at 0.5 and above
  bool provisions = false;  // the player's army
  bool allyGuard = false;   // the player's army in an online round
  std::vector<ArmyClassChip> classes;
  std::vector<ArmyUnitRow> units;
  ArmyBalanceView balance;
  std::vector<ArmyStanceSegment> stances;
  std::vector<ArmyButtonView> buttons;
  UnitCounts offer;            // the depot's reinforcements, in the era's order
  bool reinforceable = false;  // on land the player controls and not at sea
};

ArmySheetView armySheetView(const GameController& controller, std::int64_t army);

/// "نخبة" from 0.75, "محترف" from 0.45, "مدرب" from 0.2, else "مجند".
QString experienceGrade(double experience);
/// The combat effect of a balance: "+10% قوة" at 1, "0% قوة" at 0.5, "-10% قوة" at 0.
QString balanceEffect(double balance);
/// The unit types a depot may reinforce an army with, in the era's order.
const std::vector<UnitType>& reinforcementTypes(bool medieval);
/// The types of that list the player's depot holds, with their counts.
UnitCounts depotOffer(const GameState& state);

/// The sheet's subscription to the controller; `u` rebuilds the sheet while it is still shown.
class ArmySheetState : public QObject {
  Q_OBJECT

 public:
  ArmySheetState(GameController& controller, QWidget* sheet, std::function<void()> rebuild);
  ~ArmySheetState() override;

  void u();
  /// The reinforcement flow from a button of the sheet: the refusal, the empty depot, or the choice.
  static void reinforceArmy(QWidget* sheet, GameController& controller, std::int64_t army,
                            const UnitCounts& offer);

 private:
  QPointer<GameController> controller_;
  QPointer<QWidget> sheet_;
  std::function<void()> rebuild_;
  QMetaObject::Connection subscription_;
};

/// The sheet's content: the frame and the body, drawn again from the engine on every notification.
class ArmySheet : public QWidget {
  Q_OBJECT

 public:
  ArmySheet(GameController& controller, std::int64_t army, QWidget* parent = nullptr);

  void rebuild();
  const ArmySheetView& view() const { return view_; }
  std::int64_t army() const { return army_; }

 private:
  QWidget* body_(QWidget* parent);
  void addMeters_(QVBoxLayout* column, QWidget* page);
  void addComposition_(QVBoxLayout* column, QWidget* page);
  void addBalance_(QVBoxLayout* column, QWidget* page);
  void addStances_(QVBoxLayout* column, QWidget* page);
  void addOrders_(QVBoxLayout* column, QWidget* page);
  void press_(const ArmyButtonView& button);
  void rename_();
  void disband_();

  QPointer<GameController> controller_;
  std::int64_t army_;
  ArmySheetView view_;
  QWidget* frame_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  int scrollAt_ = 0;
  ArmySheetState state_;
};

/// The reinforcement dialog over `context`: every offered type starts fully chosen; `done` gets the
/// counts above 0 on "عزّز", none on "إلغاء", a tap outside or Escape.
void pickReinforcements(QWidget* context, const QString& armyName, const UnitCounts& offer,
                        std::function<void(std::optional<UnitCounts>)> done);
/// The rename dialog: the field's text as typed on "احفظ", none otherwise.
void askArmyName(QWidget* context, const QString& current, std::function<void(std::optional<QString>)> done);

/// Records the visit "army" and opens the sheet at 0.85 of the window; `done` when it closes.
void showArmySheet(QWidget* context, GameController& controller, std::int64_t army,
                   std::function<void()> done = {});

void registerArmySheet(Navigator& navigator);

}  // namespace dravik
