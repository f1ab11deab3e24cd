#pragma once
// The war fund of online rounds: money without limit and equipment from the
// depots, sent at once to another member of the player's bloc.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ui/navigator.h"

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace dravik {

class GameController;

/// The money units of the amount field, in millions, in the order of its drop-down.
struct WarFundUnit {
  double millions;
  QString label;
};
const std::vector<WarFundUnit>& warFundUnits();

struct WarFundMember {
  int country = -1;
  QString name;
  bool selected = false;
};

struct WarFundStock {
  UnitType type{};
  QString key;    // the type's name, for the objectNames of its line
  QString label;  // the plural name and what the depot holds
  std::int64_t held = 0;
};

struct WarFundView {
  std::optional<QString> lock;  // the form is replaced by this reason
  std::vector<WarFundMember> members;
  QString treasuryLine;
  std::vector<WarFundStock> stocked;
  QString sendLabel;
  bool sendEnabled = false;
};
/// What the sheet shows for the chosen member (-1: none) while a send does or does not run.
WarFundView warFundView(const GameController& controller, int target, bool sending);

/// The amount the field sends: its text read as a number (0 when it is none) times the unit.
double warFundAmount(const QString& text, double unitMillions);
/// What a count field chooses of a depot holding `held`: none below 1 or not a whole number.
std::optional<std::int64_t> warFundCount(const QString& text, std::int64_t held);
/// The confirmation's text: the amount and the units that go.
QString warFundSummary(double amount, const UnitCounts& units);

/// What the sheet keeps while it is open.
struct WarFundState {
  int target = -1;
  QPointer<QLineEdit> amount;  // lives with the sheet, kept across rebuilds
  double unit = 1'000'000;
  UnitCounts chosen;  // only counts of at least 1
  bool sending = false;
  std::map<UnitType, QPointer<QLineEdit>> counts;  // one field per stocked type, kept across rebuilds
};

/// The sheet's body: follows every change of the game and of its own state.
class WarFund : public QWidget {
  Q_OBJECT

 public:
  explicit WarFund(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const WarFundView& view() const { return view_; }
  const WarFundState& state() const { return state_; }
  /// Confirms, then sends the war fund to the target; nothing without a target or while sending.
  void sendFund();

 private:
  void _choose(int member);
  void _count(UnitType type, const QString& text);
  void _clear();
  QLineEdit* _countField(const WarFundStock& stock);
  void keepFields_();
  void addMembers_(QVBoxLayout* column, QWidget* body);
  void addMoney_(QVBoxLayout* column, QWidget* body);
  void addStock_(QVBoxLayout* column, QWidget* body);

  QPointer<GameController> controller_;
  WarFundState state_;
  WarFundView view_;
  QWidget* content_ = nullptr;
};

void showWarFundSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerWarFundSheet(Navigator& navigator);

}  // namespace dravik
