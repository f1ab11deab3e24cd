#pragma once
// The world institutions of an online round: the world press, where each
// player's country publishes one statement per real day; the world court,
// where a wronged player sues with the grievance the engine recorded and the
// other players vote; and the bonds market, where players lend to each other.
// The sheets follow the game live and act only through "pressPost",
// "courtFile", "courtVote", "bondIssue", "bondBuy" and "bondCancel".

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace dravik {

class GameController;
class LivePage;
struct Bond;
struct CourtCase;

inline constexpr int kPressLimit = 500;
inline constexpr std::size_t kPastCasesShown = 15;
inline constexpr double kBondRateLowest = 0.01;
inline constexpr double kBondRateHighest = 0.2;
inline constexpr double kBondRateStart = 0.08;
inline constexpr int kBondTermStart = 7;
inline constexpr int kBondTerms[] = {3, 7, 14};
inline constexpr double kBondGdpShare = 0.2;

// ---- What the three sheets share ---------------------------------------------------------------------

/// A grey explanatory paragraph with a gap below it.
QWidget* affairsNote(const QString& text, QWidget* parent = nullptr);
/// The lines in a column on the era's card colour, framed in `border` when it is valid, with a gap below.
QWidget* affairsCard(const std::vector<QWidget*>& lines, QColor border = {}, QWidget* parent = nullptr);
/// The name of a country of the world; "أرض محايدة" for none.
QString worldAffairsName(const GameController& controller, std::int64_t country);
/// A bold line: `before`, the country's flag and name at size 13, then `after`; named `objectName`.
QWidget* worldAffairsFlaggedLine(const QString& before, const QString& flag, const QString& name, const QString& after,
                                 const QString& objectName, QWidget* parent = nullptr);
/// The three-letter id of a country; empty for none.
QString worldAffairsFlag(const GameController& controller, std::int64_t country);

// ---- The world press ----------------------------------------------------------------------------

struct PressPostView {
  std::int64_t id = 0;
  std::int64_t country = -1;
  QString flag;
  QString name;
  QString text;
  QString age;  // "قبل …"
};

struct PressView {
  int hours = 0;  // before the player may publish again
  QString hint;   // the field's placeholder
  QString buttonLabel;
  bool canPost = false;
  std::vector<PressPostView> posts;  // newest first
};
PressView pressView(const GameController& controller);

class WorldAffairsPress : public QWidget {
  Q_OBJECT

 public:
  explicit WorldAffairsPress(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const PressView& view() const { return view_; }
  /// Sends the statement as typed; a success clears the field.
  void publishStatement();

 private:
  QWidget* dynamic_();

  QPointer<GameController> controller_;
  PressView view_;
  QPlainTextEdit* field_ = nullptr;
  QLabel* counter_ = nullptr;
  QWidget* holder_ = nullptr;   // the button and the statements, rebuilt
  QWidget* current_ = nullptr;  // the holder's present content
};

/// Opens the press at 0.92 of the window; `done` when it closes.
void showPressSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

// ---- The world court ----------------------------------------------------------------------------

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
  QString filingTitle;  // "ارفع قضية (N)"
  std::vector<WorldCourtFilingView> filings;  // by defendant, then grievance
  QString openTitle;    // "القضايا المنظورة (N)"
  std::vector<WorldCourtCaseView> open;  // world order
  std::vector<WorldCourtCaseView> past;  // newest first, at most kPastCasesShown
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

// ---- Government bonds ---------------------------------------------------------------------------

struct BondCardView {
  std::int64_t id = 0;
  std::int64_t issuer = -1;
  QString flag;
  QString name;
  QString head;  // after the flagged name: " · total بفائدة N%"
  QString line;  // "بيع منها … · تُسدد بعد …", with the player's holding
  bool buy = false;
  QString buyRefused;  // why the engine would refuse any purchase now; the button shows disabled above it
  bool withdraw = false;
  QString buyTitle;
  QString buyHint;
};

struct BondsView {
  std::vector<BondCardView> market;  // others' issues on sale
  QString ownTitle;                  // "سنداتنا المطروحة (N)"
  std::vector<BondCardView> own;
  std::vector<BondCardView> held;  // empty: no holdings section
  QString issueHint;               // "حتى خمس ناتجك: …"
};
BondsView bondsView(const GameController& controller);

/// The note at the top of the bonds sheet, with the highest rate and the terms.
QString bondsNote();
/// Millions from the amount typed and its unit; none unless it reads as a number above 0.
std::optional<double> bondMoney(const QString& typed, double unit);

class WorldAffairsBonds : public QWidget {
  Q_OBJECT

 public:
  explicit WorldAffairsBonds(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const BondsView& view() const { return view_; }
  double rate() const { return rate_; }
  int term() const { return term_; }
  void setRate(double rate);
  void setTerm(int days);
  /// Asks the amount, then issues at the present rate and term while the sheet is open.
  void issueBonds();
  void buyBond(const BondCardView& bond);

  /// The amount dialog: millions above 0, or none when dismissed, cancelled or unreadable.
  static void askMoney(QWidget* context, const QString& title, const QString& hint,
                        std::function<void(std::optional<double>)> done);

 private:
  QWidget* build_();
  /// `held`: the card of the holdings section, named apart from the same issue's card on the market.
  QWidget* _bond(const BondCardView& bond, QWidget* parent, bool held = false);
  /// The form of a new issue: the rate slider that updates its line in place, the terms and the issue button.
  QWidget* issueForm_(QWidget* page);

  QPointer<GameController> controller_;
  BondsView view_;
  LivePage* scroll_ = nullptr;
  double rate_ = kBondRateStart;
  int term_ = kBondTermStart;
};

/// Opens the bonds at 0.92 of the window; `done` when it closes.
void showBondsSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerWorldAffairs(Navigator& navigator);

}  // namespace dravik
