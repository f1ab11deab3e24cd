/*
 * Turns the score system's order and the country states into a plain view of ready-made texts,
 * then draws that view as a player panel above a list of world rows. The view is read once in the
 * constructor and kept in the widget, because the rows beyond the first batch are built from it
 * after the first paint. A tap on a row opens that country's sheet. The entry function first
 * decides between the online season sheet and this one.
 */
#include "features/economy/ranking_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/later.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "model/country_state.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Rounds to the nearest whole number, halves away from zero: 612.5 is shown as 613.
QString _rankWhole(double x) {
  return QString::number(std::lround(x));
}

/// A row of the world ranking, tinted when it is the player's.
class RankingRow : public EraCardButton {
 public:
  // The caller's action goes to the base button, and only the ownership flag is kept; the other
  // fields are used up by the child widgets made here.
  RankingRow(const RankingRowView& row, std::function<void()> open, QWidget* parent)
      : EraCardButton(std::move(open), parent), own_(row.own) {
    setObjectName(QStringLiteral("ranking-row-") + QString::number(row.country));
    setText(row.name);
    setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(10);
    QLabel* rank = plainLabel(row.rank, 13, 800, argb(row.podium ? Kit::amber : Kit::grey), this);
    rank->setMinimumWidth(34);
    line->addWidget(rank);
    auto* flag = new CountryFlag(row.flag, 18, argb(Kit::grey), std::nullopt, this);
    flag->setObjectName(objectName() + QStringLiteral("-flag"));
    line->addWidget(flag);
    line->addWidget(new LineText(row.name, 13.5, own_ ? 800 : 600, Qt::white, this), 1);
    line->addWidget(plainLabel(row.score, 13, 800, argb(Kit::sky), this));
  }

  bool own() const { return own_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The base draws the card first and the tint goes over it; child labels are painted after
    // their parent, so the texts stay above the tint.
    EraCardButton::paintEvent(event);
    if (!own_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withAlpha(Kit::amber, 0.6), 1.2));
    p.setBrush(withAlpha(Kit::amber, 0.12));
    // The inset of 0.6 is half of the 1.2 pen, which keeps the whole stroke inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
  }

 private:
  bool own_;
};

}  // namespace

RankingView rankingView(const GameController& controller) {
  const GameState& state = controller.state();
  const WorldAtlas& atlas = state.atlasRef();
  const ScoreSystem& score = controller.sim().score();
  RankingView view;
  const CountryState& own = state.countries.at(static_cast<std::size_t>(state.player));
  // Without a breakdown for the player the view holds no player part, and the sheet then shows the
  // world list alone.
  if (const auto found = score.breakdowns.find(state.player); found != score.breakdowns.end()) {
    const ScoreBreakdown& b = found->second;
    RankingPlayerView player{.title = QStringLiteral("ترتيبك: #") + QString::number(own.rank) +
                                      QStringLiteral(" — ") + _rankWhole(own.score) +
                                      QStringLiteral(" نقطة")};
    // The percentages are label text only; the index itself comes finished from the country's
    // score and is not computed from these values.
    const std::pair<const char*, double> components[] = {
        {"الاقتصاد 25%", b.economy},  {"العسكري 20%", b.military}, {"الدبلوماسية 20%", b.diplomacy},
        {"العلوم 15%", b.technology}, {"الرفاه 10%", b.stability}, {"الهيبة 10%", b.prestige},
    };
    // Components are drawn on a scale of 1000: a value of 640 fills 0.64 of its meter and reads
    // "640".
    for (const auto& [label, value] : components)
      player.meters.push_back({.label = qtext(label), .fill = value / 1000, .value = _rankWhole(value)});
    // A single snapshot gives no line to draw, so the history stays empty and the constructor
    // leaves out both the caption and the sparkline.
    if (own.history.size() >= 2)
      for (const CountrySnapshot& snapshot : own.history) player.history.push_back(snapshot.score);
    view.player = std::move(player);
  }
  const std::vector<int> order = score.ranking();
  // A world with fewer countries than the limit lists them all: 45 countries give 45 rows, 200
  // give 60.
  const std::size_t shown = std::min(order.size(), kRankingRowsShown);
  for (std::size_t i = 0; i < shown; ++i) {
    const int c = order[i];
    const CountryState& country = state.countries.at(static_cast<std::size_t>(c));
    const CountryDef& def = atlas.countries.at(static_cast<std::size_t>(c));
    // The number shown is the country's stored rank, not its position in this loop. The lower
    // bound on the podium test keeps a rank of 0 from being drawn in amber.
    view.rows.push_back({.country = c,
                         .rank = QStringLiteral("#") + QString::number(country.rank),
                         .podium = country.rank >= 1 && country.rank <= 3,
                         .own = c == state.player,
                         .flag = qtext(def.id),
                         .name = qtext(def.nameAr),
                         .score = _rankWhole(country.score)});
  }
  return view;
}

Ranking::Ranking(GameController& controller, QWidget* parent)
    : QWidget(parent), view_(rankingView(controller)) {
  setObjectName(QStringLiteral("ranking"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 14, this);
  scroll->setObjectName(QStringLiteral("ranking-scroll"));
  column->setSpacing(8);
  // The widget that holds the column inside the scroll area; panel, title and rows take it as
  // their parent.
  QWidget* body = column->parentWidget();

  if (view_.player) {
    auto* panel = new QWidget(body);
    panel->setObjectName(QStringLiteral("ranking-player"));
    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(8);
    inside->addWidget(
        wrappedLabel(view_.player->title, 17, 900, Kit::amber, QStringLiteral("ranking-title"), panel));
    static constexpr unsigned int kColors[] = {Kit::green, Kit::red,  Kit::violet,
                                               Kit::sky,   Kit::teal, Kit::amber};
    // Colours follow the order in which the view lists its components, so reordering those also
    // changes which colour a component gets. The remainder keeps the index inside the table.
    for (std::size_t i = 0; i < view_.player->meters.size(); ++i) {
      const RankingMeterView& m = view_.player->meters[i];
      auto* meter = new MeterRow(m.label, m.fill, m.value, argb(kColors[i % 6]), {}, panel);
      meter->setObjectName(QStringLiteral("ranking-meter-") + QString::number(i));
      inside->addWidget(meter);
    }
    if (!view_.player->history.empty()) {
      inside->addWidget(plainLabel(QStringLiteral("تطور المؤشر"), 12, 700, argb(Kit::grey), panel));
      auto* spark = new Sparkline(view_.player->history, argb(Kit::amber), 56, true, panel);
      spark->setObjectName(QStringLiteral("ranking-sparkline"));
      inside->addWidget(spark);
    }
    column->addWidget(new GlassPanel(panel, body));
  }

  column->addWidget(new SectionTitle(QStringLiteral("الترتيب العالمي"), iconNamed("leaderboard"), nullptr,
                                     argb(Kit::amber), body));
  // The stretch has to be in the column before any row is added, since the rows are inserted above
  // it.
  column->addStretch(1);
  const std::size_t first = std::min(view_.rows.size(), kRankingRowsFirst);
  // The first batch is built at once and the rest after the first paint: with 60 rows, 0 to 11 now
  // and 12 to 59 later. A list of 12 or fewer schedules nothing.
  _addRows(controller, body, 0, first);
  if (first < view_.rows.size())
    afterFirstPaint(body, [this, body, target = QPointer<GameController>(&controller), first] {
      // The controller may be destroyed before that paint, so it is held by a guarded pointer and
      // the remaining rows are dropped when it is gone.
      if (target) _addRows(*target, body, first, view_.rows.size());
    });
  frame->addWidget(scroll);
}

void Ranking::_addRows(GameController& controller, QWidget* body, std::size_t from, std::size_t to) {
  AboveStretch below(body);
  const QPointer<QWidget> self(this);
  const QPointer<GameController> target(&controller);
  for (std::size_t i = from; i < to; ++i) {
    // The action outlives this iteration, so it takes a copy of the country's index and guarded
    // pointers to the sheet and the controller instead of plain references.
    const std::int64_t country = view_.rows[i].country;
    auto* line = new RankingRow(
        view_.rows[i],
        [self, target, country] { navigate(self, target.data(), ShowCountrySheet{.country = country}); },
        body);
    below.add(line);
  }
}

void showRankingSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  // This test comes first, so an online round records no "ranking" visit; the closing callback is
  // handed on to the season sheet.
  if (controller.online().session()) {
    navigate(context, &controller, ShowSeason{}, std::move(done));
    return;
  }
  controller.guide().visit(QStringLiteral("ranking"));
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        auto* help = new HelpButton(QStringLiteral("goal"));
        help->setObjectName(QStringLiteral("ranking-help"));
        return namedGameSheet(QStringLiteral("ranking-sheet"), {.title = QStringLiteral("مؤشر القوة الوطنية"),
                                                                .icon = iconNamed("leaderboard"),
                                                                .iconColor = argb(Kit::amber),
                                                                .child = new Ranking(controller),
                                                                .actions = {help}});
      },
      std::move(done));
}

void registerRankingSheet(Navigator& navigator) {
  addGameEntry<ShowRankingSheet>(navigator, showRankingSheet);
}

}  // namespace dravik
