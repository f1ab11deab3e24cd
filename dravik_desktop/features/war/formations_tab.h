#pragma once
// The formations tab of the armed forces sheet: the land armies, the weapons
// kept in the depot, the land units waiting in reserve and the dialog that
// forms them into a new army, then the air wings and the fleets with their
// cards.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/map_types.h"

class QLineEdit;
class QVBoxLayout;

namespace dravik {

class GameController;
class LivePage;
class PrimaryButton;
struct GameCommand;

/// The land unit types of the era, in the order the forces tab lists them.
const std::vector<UnitType>& formationLandTypes(bool medieval);

struct FormationArmyView {
  std::int64_t army = 0;
  QString name;
  QString line;  // province, whether it moves, soldiers, organisation and supply
};

struct FormationsView {
  std::vector<FormationArmyView> armies;  // the player's armies that are not air-defence sites
  int sites = 0;
  QString armiesTitle;
  QString sitesLabel;   // empty without a site
  QString munitions;    // the depot's expendable weapons; empty without one
  UnitMap reserves;     // the era's land units in the depot, in list order
  QString reserveLine;  // empty without reserves
  std::vector<std::int64_t> wings;
  QString wingsTitle;
  std::vector<std::int64_t> fleets;
  QString fleetsTitle;
  QString navyLine;           // the stranded fleets' or the navy blocker's sentence; empty otherwise
  bool navyStranded = false;  // the line is the stranded fleets' (amber)
};
FormationsView formationsView(const GameController& controller);

/// The province a new army forms in: the capital while the player controls it, else the first
/// province the player controls; none when the player controls nothing.
std::optional<int> formingProvince(const GameController& controller);

/// The forming dialog's state, made when the dialog opens.
struct FormArmyDialogState {
  std::int64_t maxN = 0;  // the infantry in reserve
  std::int64_t n = 0;
  QString fieldText;
  bool heavy = true;
  UnitMap heavyUnits;  // every other reserve entry, in reserve order

  static FormArmyDialogState of(const UnitMap& reserves);
  /// The count clamped to 0 … maxN, its digits in the field.
  void set(std::int64_t value);
  /// A typed text: the count follows it clamped (0 when empty), the text stays as typed.
  void edit(const QString& text);
  /// The units the dialog would form: the soldiers first when above 0, then the heavy entries
  /// while the switch is on.
  UnitMap result() const;
};

/// The dialog's body; `done` gets the result, or none for "إلغاء".
class FormArmyDialog : public QWidget {
  Q_OBJECT

 public:
  FormArmyDialog(const UnitMap& reserves, std::function<void(std::optional<UnitMap>)> done,
                 QWidget* parent = nullptr);

  const FormArmyDialogState& state() const { return state_; }
  void set(std::int64_t value);

 private:
  void show_();

  FormArmyDialogState state_;
  QLineEdit* field_ = nullptr;
  PrimaryButton* form_ = nullptr;
};

/// Opens the forming dialog over `context`; `done` gets the chosen units, or none.
void showFormArmyDialog(QWidget* context, const UnitMap& reserves,
                        std::function<void(std::optional<UnitMap>)> done);

/// Forms an army of `units` where `formingProvince` says, or toasts why it cannot.
void formArmy(QWidget* context, GameController& controller, const UnitMap& units);

/// The third tab of the armed forces sheet. One widget for the tab's life; `rebuild` reads the
/// world again into a new page at the same scroll position.
class Formations : public QWidget {
  Q_OBJECT

 public:
  explicit Formations(GameController& controller, QWidget* parent = nullptr);
  const FormationsView& view() const { return view_; }
  void rebuild();

 private:
  QWidget* build_();
  template <typename Entry>
  std::function<void()> go_(Entry entry);
  QWidget* armyCard_(const FormationArmyView& army, QWidget* page);
  void addReserves_(QVBoxLayout* column, QWidget* page);
  void addWings_(QVBoxLayout* column, QWidget* page);
  void addFleets_(QVBoxLayout* column, QWidget* page);

  QPointer<GameController> controller_;
  FormationsView view_;
  LivePage* scroll_ = nullptr;
};

}  // namespace dravik
