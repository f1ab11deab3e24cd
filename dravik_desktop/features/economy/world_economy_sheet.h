#pragma once
// The world economy as the player sees it: world inflation against the
// country's own and the part it imports, the energy balance, six key
// commodities against their base prices with their weekly course, the running
// world crises as cards on which the player answers them, and the last finished
// crises with the answer given. Also the dashboard's short card of the same.
// The sheet and the card only read; answering a crisis goes through runAct.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/enums.h"
#include "rules/modifier_map.h"
#include "ui/era_card.h"
#include "ui/navigator.h"

namespace dravik {

class GameController;
class LivePage;
struct Crisis;
struct CrisisOption;

/// One effect chip: grey when neutral, else green when good and red when bad.
struct CrisisChip {
  QString text;
  bool good = false;
  bool neutral = false;

  bool operator==(const CrisisChip&) const = default;
};

/// The chips of an option's modifiers in map order, then its approval, stability and reputation changes.
std::vector<CrisisChip> crisisChips(const ModifierMap& modifiers, double approval, double reputation,
                                    double stability);

/// The name of the option the country chose; "لم تتخذ إجراءً" for no answer or "none"; an id the
/// catalogue lacks as itself.
QString crisisAnswerName(const Crisis& crisis, int country);

/// The colour of a price's distance from its base: red above +5 %, green below -5 %, grey between.
unsigned int priceShiftColor(double x);
/// "طبيعي" within 1 % of the base, else the whole percent with its sign: "+35%", "-12%".
QString priceShiftText(double x);

struct OptionTileView {
  QString id;
  QString name;
  QString description;
  std::vector<CrisisChip> chips;
  QString button;  // "اعتمد", or the engine's reason when the answer cannot be sent
  bool enabled = false;

  bool operator==(const OptionTileView&) const = default;
};

OptionTileView optionTileView(const GameController& controller, const Crisis& crisis,
                              const CrisisOption& option);

struct CrisisCardView {
  std::int64_t id = 0;
  CrisisKind kind{};
  QString name;
  QString days;  // "12 يوماً"
  QString description;
  std::vector<CrisisChip> shifts;       // full form only
  std::optional<QString> answer;        // "ردك: …" once the player answered
  bool choose = false;                  // compact and unanswered: the button that opens the sheet
  std::vector<OptionTileView> options;  // full and unanswered

  bool operator==(const CrisisCardView&) const = default;
};

CrisisCardView crisisCardView(const GameController& controller, const Crisis& crisis, bool compact);

struct PriceRowView {
  Good good{};
  QString name;
  std::vector<double> line;  // empty: no line drawn
  QString value;
  unsigned int color = 0;

  bool operator==(const PriceRowView&) const = default;
};

PriceRowView priceRowView(const GameController& controller, Good good);

/// The commodities of the sheet's list, in its order.
inline constexpr Good kWorldPriceGoods[] = {Good::oil,  Good::gas,  Good::food,
                                            Good::gold, Good::fuel, Good::copper};
/// The goods of kWorldPriceGoods the game's era trades: 1200 has no oil, gas or fuel.
std::vector<Good> worldPriceGoods();

struct WorldEconomyView {
  QString world;
  QString mine;
  unsigned int mineColor = 0;
  QString imported;
  std::vector<double> history;  // empty: no line drawn
  QString energy;
  std::vector<PriceRowView> prices;
  QString crisesTitle;
  bool calm = false;
  std::vector<std::int64_t> active;  // ids in the engine's order
  std::vector<QString> past;         // newest first, four at most

  bool operator==(const WorldEconomyView&) const = default;
};

WorldEconomyView worldEconomyView(const GameController& controller);

struct EconomyPill {
  QString label;
  QString value;
  unsigned int color = 0;

  bool operator==(const EconomyPill&) const = default;
};

struct WorldEconomyCardView {
  QString world;  // "تضخم العالم 3.0%"
  std::vector<EconomyPill> pills;
  std::vector<std::int64_t> crises;

  bool operator==(const WorldEconomyCardView&) const = default;
};

WorldEconomyCardView worldEconomyCardView(const GameController& controller);

/// One running crisis in a red frame; compact on the dashboard, with the answer tiles in the sheet.
class CrisisCard : public QWidget {
  Q_OBJECT

 public:
  CrisisCard(GameController& controller, const Crisis& crisis, bool compact, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

/// One answer to a crisis: its price, its effects and the button that sends it.
class OptionTile : public EraCard {
  Q_OBJECT

 public:
  OptionTile(GameController& controller, const Crisis& crisis, const CrisisOption& option,
             QWidget* parent = nullptr);
};

/// One commodity line: name, weekly course and the distance from its base price.
class PriceRow : public QWidget {
  Q_OBJECT

 public:
  PriceRow(GameController& controller, Good good, QWidget* parent = nullptr);
};

/// The sheet's body, rebuilt whenever the controller notifies.
class WorldEconomy : public QWidget {
  Q_OBJECT

 public:
  explicit WorldEconomy(GameController& controller, QWidget* parent = nullptr);

 private:
  void rebuild_();

  QPointer<GameController> controller_;
  LivePage* page_ = nullptr;
};

/// The dashboard's card: a tap anywhere opens the world economy sheet.
class WorldEconomyCard : public QWidget {
  Q_OBJECT

 public:
  explicit WorldEconomyCard(GameController& controller, QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPointer<GameController> controller_;
};

/// Opens "الاقتصاد العالمي" at 0.92 of the window; `done` when it closes.
void showWorldEconomy(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerWorldEconomy(Navigator& navigator);

}  // namespace dravik
