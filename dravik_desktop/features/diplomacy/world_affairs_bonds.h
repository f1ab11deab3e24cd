#pragma once
// Government bonds in an online round: a player's country borrows from the others at the rate and
// term it sets, and buys the bonds they issue. The sheet follows the game live.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace dravik {

class GameController;
class LivePage;
struct Bond;

inline constexpr double kBondRateLowest = 0.01;
inline constexpr double kBondRateHighest = 0.2;
inline constexpr double kBondRateStart = 0.08;
inline constexpr int kBondTermStart = 7;
inline constexpr int kBondTerms[] = {3, 7, 14};
inline constexpr double kBondGdpShare = 0.2;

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

}  // namespace dravik
