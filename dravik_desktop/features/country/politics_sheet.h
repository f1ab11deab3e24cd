#pragma once
// The internal politics of the player's country: head of state and form of
// government, the five meters, the coming election, the danger of a coup, what
// drives approval, the seven factions, every law with its options and the
// change of the form of government. The sheet follows the game live and acts
// only through the commands "law" and "reform".

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "model/ordered_map.h"

namespace dravik {

class GameController;
class LivePage;
struct LawDef;

struct PoliticsMeterView {
  QString label;
  double fill = 0;  // 0 … 1
  QString value;
};

struct ApprovalDriverView {
  QString label;
  QString value;  // one decimal, "+" before 0 and above
  bool good = true;
};

struct FactionView {
  QString label;
  double fill = 0;
  QString value;
  unsigned int color = 0;  // green, amber or red by mood
};

struct LawOptionView {
  int index = 0;
  QString name;
  QString effect;
  bool current = false;
  std::optional<QString> cost;  // every option but the one in force
  bool warOnly = false;
  std::optional<GameCommand> command;  // none for the option in force
  QString success;
};

struct LawCardView {
  QString law;  // the law's id
  QString name;
  std::vector<LawOptionView> options;
};

struct ReformChipView {
  QString government;
  QString name;
  GameCommand command;
};

struct PoliticsView {
  QString header;       // title, leader and form of government
  QString description;  // empty for a form outside the catalogue
  std::vector<PoliticsMeterView> meters;
  std::optional<QString> election;
  std::optional<QString> coup;
  std::vector<ApprovalDriverView> drivers;
  std::vector<FactionView> factions;
  QString lawsTitle;
  std::vector<LawCardView> laws;
  std::vector<ReformChipView> reforms;
};

/// The rows of an approval breakdown that move approval by half a point or more, in its order.
std::vector<ApprovalDriverView> approvalDrivers(const OrderedMap<std::string, double>& breakdown);
/// The red warning of a monthly coup chance; none at 0.
std::optional<QString> coupWarning(double risk);

/// The law's card for the player's country as it stands now.
LawCardView lawCardView(const GameController& controller, const LawDef& law);
PoliticsView politicsView(const GameController& controller);

inline constexpr const char* kReformNote = "تغيير نظام الحكم يكلف 120 نفوذاً ويخفض الاستقرار مؤقتاً.";

/// One law's card: a row per option, "law-<law>-<option>"; the option in force does nothing.
class LawCard : public QWidget {
  Q_OBJECT

 public:
  /// `answers` is where a command's answer is shown: the sheet's body, which outlives the card.
  LawCard(GameController& controller, const LawDef& law, QWidget* answers, QWidget* parent = nullptr);
};

/// The sheet's body, rebuilt on every change of the controller. The first page shows without the
/// law cards and the reforms, which lie below the fold: they follow once it has been drawn, so the
/// click that opens the sheet is answered by a frame first. A rebuild makes its page whole before
/// it takes the old one's place.
class PoliticsSheet : public QWidget {
  Q_OBJECT

 public:
  explicit PoliticsSheet(GameController& controller, QWidget* parent = nullptr);

  void u();

 private:
  /// The law cards and the reforms, added to `page` above its closing stretch.
  void fillBelow_(QWidget* page, const PoliticsView& view);

  QPointer<GameController> controller_;
  LivePage* scroll_ = nullptr;
};

/// Records the visit "politics" and opens the sheet at 0.92 of the window; `done` when it closes.
void showPoliticsSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerPoliticsSheet(Navigator& navigator);

}  // namespace dravik
