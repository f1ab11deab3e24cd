#pragma once
// The world court of an online round: a wronged player sues with the grievance the engine recorded,
// and the other players vote. The sheet follows the game live.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace dravik {

class GameController;
class LivePage;
struct CourtCase;

inline constexpr std::size_t kPastCasesShown = 15;

struct WorldCourtFilingView {
  std::int64_t defendant = -1;
  QString flag;
  QString name;
  QString kind;          // "breach" or "attack"
  QString evidenceLine;  // "الدليل: … · التعويض المطلوب …"
};

struct WorldCourtCaseView {
  std::int64_t id = 0;
  bool open = false;
  QString parties;  // "plaintiff ضد defendant"
  QString line;
  QString status;
  bool vote = false;  // the two vote buttons
  QString guiltyLabel;
  QString innocentLabel;
  bool guiltyEnabled = true;
  bool innocentEnabled = true;
};

struct WorldCourtView {
  QString filingTitle;                        // "ارفع قضية (N)"
  std::vector<WorldCourtFilingView> filings;  // by defendant, then grievance
  QString openTitle;                          // "القضايا المنظورة (N)"
  std::vector<WorldCourtCaseView> open;       // world order
  std::vector<WorldCourtCaseView> past;       // newest first, at most kPastCasesShown
};
WorldCourtView worldCourtView(const GameController& controller);
/// The status word of a case: its verdict, or the time left to vote.
QString worldCourtStatus(const GameController& controller, const CourtCase& c);

class WorldAffairsCourt : public QWidget {
  Q_OBJECT

 public:
  explicit WorldAffairsCourt(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const WorldCourtView& view() const { return view_; }

 private:
  QWidget* build_();
  QWidget* _case(const WorldCourtCaseView& c, QWidget* parent);

  QPointer<GameController> controller_;
  WorldCourtView view_;
  LivePage* scroll_ = nullptr;
};

/// Opens the court at 0.92 of the window; `done` when it closes.
void showWorldCourt(QWidget* context, GameController& controller, std::function<void()> done = {});

}  // namespace dravik
