#pragma once
// The reports sheet: the player's alert log filtered by group of notice kinds,
// and the world's headlines (nuclear programmes, wars in progress, important
// news). While it is open every alert counts as read.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/sim_notice.h"
#include "model/enums.h"
#include "ui/icons.h"

class QVBoxLayout;

namespace dravik {

class GameController;
class GameState;
struct AlertEntry;

/// The icon and colour of a news row (an alert row wears `noticeLook`'s).
struct RowLook {
  Icon icon;
  unsigned int color = 0;
};
RowLook newsLook(NewsKind kind);

/// One filter of the alert list, after "الكل".
struct ReportGroup {
  QString key;
  QString label;
  Icon icon;
  std::vector<NoticeKind> kinds;
};
/// war, diplomacy, economy, other.
const std::vector<ReportGroup>& reportGroups();

/// One line of the sheet; a row naming a province takes the player there.
struct ReportRow {
  Icon icon;
  unsigned int color = 0;
  QString text;
  QString secondary;
  std::optional<int> province;
};

/// The alerts of `log` in the group (none: every alert), in the log's order.
std::vector<ReportRow> ourReports(const GameState& state, const std::vector<AlertEntry>& log,
                                  const std::optional<QString>& group);

struct ReportSection {
  QString title;  // with its count where it has one
  Icon icon;
  std::vector<ReportRow> rows;
  QString empty;
};
/// The nuclear programmes, the wars in progress and the 30 newest news of importance 2 or more.
std::vector<ReportSection> topNews(const GameState& state);

inline constexpr const char* kNoReportsText = "لا تقارير بعد. كل ما يحدث لدولتك يظهر هنا.";

/// One line: icon, text (with copy buttons for the links of a letter of the game's
/// administration), secondary text, and a place icon when it has an action.
class ReportsSheetRow : public QWidget {
  Q_OBJECT

 public:
  ReportsSheetRow(const ReportRow& row, std::function<void()> action, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  unsigned int color_;
  std::function<void()> action_;
};

/// The sheet's body: the two tabs, the chips of the first and the lists, rebuilt on every change.
class ReportsSheet : public QWidget {
  Q_OBJECT

 public:
  explicit ReportsSheet(GameController& controller, QWidget* parent = nullptr);

  const std::optional<QString>& group() const { return group_; }
  bool worldTab() const { return worldTab_; }

 private:
  void rebuild_();
  /// The list alone: the tabs and chips above it hang on no game state, and a day that rebuilt them
  /// took a click whose press and release fell on either side of it.
  void rebuildList_();
  void fillOurs_(QVBoxLayout* column, QWidget* list);
  void fillWorld_(QVBoxLayout* column, QWidget* list);
  void goTo_(int province);

  QPointer<GameController> controller_;
  std::optional<QString> group_;
  bool worldTab_ = false;
  QVBoxLayout* column_ = nullptr;
  QWidget* head_ = nullptr;
  class QScrollArea* scroll_ = nullptr;
};

/// Marks every alert read and opens "التقارير" at 0.9 of the window; `done` when it closes.
void showReports(QWidget* context, GameController& controller, std::function<void()> done = {});

}  // namespace dravik
