/*
 * Gathers what the player's intelligence service knows into plain display values, then draws them
 * as a scrolling sheet. intelView reads the game state and the simulation once, taking its country
 * list from watchedCountries, and the IntelSheet constructor builds its widgets from that result
 * alone. No change signal is connected here, so showing newer figures takes a new sheet.
 * showIntelSheet supplies the panel with a builder for the sheet, and registerIntelSheet makes
 * that the answer to a ShowIntelSheet navigation.
 */
#include "features/diplomacy/intel_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "rules/intel_ops.h"

namespace dravik {
namespace {

constexpr int kWatchedRanks = 12;
// Used only as the number after the slash on the operations tile; nothing in this file holds the
// running operations to it.
constexpr int kMaxOps = 4;

QString _oneDecimal(double x) {
  return QString::number(x, 'f', 1);
}

/// One watched country: flag, name and the knowledge bar with its share.
class IntelRow : public EraCardButton {
 public:
  IntelRow(const IntelCountryRowView& row, std::function<void()> open, QWidget* parent)
      : EraCardButton(std::move(open), parent) {
    // The name must be set before the bar and the percent are made, because theirs are built from
    // objectName(): country 7 gives "intel-country-7", "intel-country-7-bar" and
    // "intel-country-7-percent".
    setObjectName(QStringLiteral("intel-country-") + QString::number(row.country));
    setText(row.name);
    setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(10);
    auto* flag = new CountryFlag(row.flag, 20, argb(Kit::grey), std::nullopt, this);
    flag->setObjectName(QStringLiteral("intel-flag-") + QString::number(row.country));  // one per row
    line->addWidget(flag);
    line->addWidget(new LineText(row.name, 13.5, 700, Qt::white, this), 1);
    auto* block = new QWidget(this);
    // The fixed width lines the knowledge blocks up from row to row, however long the country's
    // name is. Inside it the bar stretches over what the percent text leaves.
    block->setFixedWidth(110);
    auto* inside = new QHBoxLayout(block);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(6);
    auto* bar = new MeterBar(row.fill, argb(Kit::teal), 5, block);
    bar->setObjectName(objectName() + QStringLiteral("-bar"));
    inside->addWidget(bar, 1);
    QLabel* percent = plainLabel(row.percent, 12, 700, Qt::white, block);
    percent->setObjectName(objectName() + QStringLiteral("-percent"));
    inside->addWidget(percent);
    line->addWidget(block);
  }
};

}  // namespace

// Works with one flag per country instead of a list, so a neighbour that is also an enemy and
// highly ranked is still returned once. The result holds indices from 0 to n - 1, which intelView
// relies on when it indexes the atlas.
std::vector<int> watchedCountries(const GameController& controller) {
  const GameState& state = controller.state();
  const int player = state.player;
  const int n = state.n();
  std::vector<bool> marked(static_cast<std::size_t>(n), false);
  auto mark = [&](std::int64_t c) {
    // Ids outside the state's countries are dropped here, so the sources below need no range check
    // of their own.
    if (c >= 0 && c < n) marked[static_cast<std::size_t>(c)] = true;
  };
  for (int c : controller.sim().index.landNeighbors(player)) mark(c);
  for (const War* war : state.warsOf(player))
    for (std::int64_t c : war->enemiesOf(player)) mark(c);
  // The lower bound matters: a rank of 0 or less would otherwise pass as one of the best.
  for (const CountryState& c : state.countries)
    if (c.alive && c.rank >= 1 && c.rank <= kWatchedRanks) mark(c.index);
  // Has to follow every mark, since the player may hold one of the top ranks too. The range check
  // covers a player index that names no country.
  if (player >= 0 && player < n) marked[static_cast<std::size_t>(player)] = false;

  std::vector<int> watched;
  for (int c = 0; c < n; ++c)
    if (marked[static_cast<std::size_t>(c)]) watched.push_back(c);
  // The list enters in ascending index order and the stable sort keeps that order among equals. If
  // 3 and 9 are both known at 40 and 5 at 70, the result is 5, 3, 9.
  std::stable_sort(watched.begin(), watched.end(),
                   [&](int a, int b) { return state.knows(player, a) > state.knows(player, b); });
  return watched;
}

// Turns the state into finished texts and fractions, so the widgets do no calculation or rounding
// of their own.
IntelView intelView(const GameController& controller) {
  const GameState& state = controller.state();
  const int player = state.player;
  const IntelSystem& intel = controller.sim().intel();
  IntelView view;

  for (const IntelOp& op : state.intelOps) {
    if (op.owner != player) continue;
    // An operation type without a definition still gets a row, titled with its enum name.
    const IntelOpDef* def = intelOpDef(op.type);
    const QString type = def ? qtext(def->name) : qtext(toName(op.type));
    // The chance is a fraction: 0.374 is shown as 37%. It is worked out for the present state, not
    // read from the operation.
    const double chance = intel.successChance(player, op.target, op.type);
    view.ops.push_back({.title = type + QStringLiteral(" ضد ") + qtext(state.nameOf(op.target)),
                        .line = QStringLiteral("متبقٍ ") + Fmt::days(op.daysLeft) +
                                QStringLiteral(" · فرصة ") + QString::number(std::lround(chance * 100)) +
                                QStringLiteral("%")});
  }
  // Stands after the loop above because the last tile counts view.ops, which holds the player's
  // operations only.
  view.tiles = {
      {QStringLiteral("intel-tile-power"), QStringLiteral("قدرة التجسس"),
       _oneDecimal(intel.intelPower(player)), "travel_explore", Kit::teal},
      {QStringLiteral("intel-tile-counter"), QStringLiteral("مكافحة التجسس"),
       _oneDecimal(intel.counterPower(player)), "shield", Kit::sky},
      {QStringLiteral("intel-tile-cyber"), QStringLiteral("القدرة السيبرانية"),
       _oneDecimal(intel.cyberPower(player)), "hub", Kit::violet},
      {QStringLiteral("intel-tile-ops"), QStringLiteral("العمليات النشطة"),
       QString::number(view.ops.size()) + QStringLiteral(" / ") + QString::number(kMaxOps), "pending_actions",
       Kit::amber},
  };

  const WorldAtlas& atlas = state.atlasRef();
  for (int c : watchedCountries(controller)) {
    const double knows = state.knows(player, c);
    // The country index is used directly on atlas.countries, so the atlas and the state must list
    // countries in the same order. A knowledge of 42.6 gives a fill of 0.426 and the text "43%";
    // the clamp bounds the bar, not the text.
    view.watched.push_back({.country = c,
                            .flag = qtext(atlas.countries[static_cast<std::size_t>(c)].id),
                            .name = qtext(state.nameOf(c)),
                            .fill = std::clamp(knows / 100, 0.0, 1.0),
                            .percent = QString::number(std::lround(knows)) + QStringLiteral("%")});
  }
  return view;
}

IntelSheet::IntelSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), view_(intelView(controller)) {
  setObjectName(QStringLiteral("intel"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* column = nullptr;
  // scrollingColumn sets the column pointer, which is null until this call, so everything that
  // uses column must come after it.
  QScrollArea* scroll = scrollingColumn(column, 14, this);
  scroll->setObjectName(QStringLiteral("intel-scroll"));
  column->setSpacing(8);
  // Rows and labels take the column's own widget as parent, not the sheet, so that they belong to
  // the scrolled content.
  QWidget* body = column->parentWidget();

  std::vector<QWidget*> tiles;
  for (const IntelTileView& t : view_.tiles) {
    auto* tile =
        new StatTile({.label = t.label, .value = t.value, .icon = iconNamed(t.icon), .color = argb(t.color)});
    tile->setObjectName(t.key);
    tile->setAccessibleName(t.value);
    tiles.push_back(tile);
  }
  column->addWidget(new StatGrid(tiles, 150, body));
  column->addWidget(wrappedLabel(
      QStringLiteral("ارفع ميزانية الاستخبارات وابنِ مقر استخبارات وقيادة سيبرانية لزيادة فرص النجاح. لتنفيذ "
                     "عملية افتح ملف الدولة المستهدفة."),
      12.5, 500, Kit::grey, QStringLiteral("intel-hint"), body));

  // With no running operation the whole section is left out, title included.
  if (!view_.ops.empty()) {
    auto* title = new SectionTitle(QStringLiteral("عملياتنا الجارية"), iconNamed("visibility"), nullptr,
                                   argb(Kit::teal), body);
    title->setObjectName(QStringLiteral("intel-ops-title"));
    column->addWidget(title);
    for (std::size_t i = 0; i < view_.ops.size(); ++i) {
      const IntelOpRowView& op = view_.ops[i];
      auto* row = new QWidget(body);
      // Numbered by position in the list, not by an operation id: the first row is "intel-op-0",
      // and its two texts add "-title" and "-line".
      row->setObjectName(QStringLiteral("intel-op-") + QString::number(i));
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(12, 4, 12, 4);
      line->setSpacing(10);
      line->addWidget(new IconView(iconNamed("visibility"), 20, argb(Kit::teal), row));
      auto* texts = new QVBoxLayout;
      texts->setSpacing(1);
      auto* name = new LineText(op.title, 13.5, 700, Qt::white, row);
      name->setObjectName(row->objectName() + QStringLiteral("-title"));
      texts->addWidget(name);
      auto* sub = new LineText(op.line, kitFont(11, 500), argb(Kit::grey), row);
      sub->setObjectName(row->objectName() + QStringLiteral("-line"));
      texts->addWidget(sub);
      line->addLayout(texts, 1);
      column->addWidget(row);
    }
  }

  column->addWidget(new SectionTitle(QStringLiteral("ما نعرفه عن العالم"), iconNamed("travel_explore"),
                                     nullptr, argb(Kit::teal), body));
  // The row actions keep guarded pointers because they run later, on a click; each turns null once
  // its object is destroyed, where a raw pointer would dangle.
  const QPointer<QWidget> self(this);
  const QPointer<GameController> target(&controller);
  for (const IntelCountryRowView& row : view_.watched) {
    const std::int64_t country = row.country;
    column->addWidget(new IntelRow(
        row, [self, target, country] { navigate(self, target.data(), ShowCountrySheet{.country = country}); },
        body));
  }
  // Takes up the spare height, so a short list stays packed at the top.
  column->addStretch(1);
  frame->addWidget(scroll);
}

// The builder captures nothing and uses the controller the panel passes to it, so it holds no
// reference to this call's arguments.
void showIntelSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  controller.guide().visit(QStringLiteral("intel"));
  showPanelSheet(
      context, controller, 0.9,
      [](GameController& controller) -> QWidget* {
        auto* help = new HelpButton(QStringLiteral("intel"));
        help->setObjectName(QStringLiteral("intel-help"));
        return namedGameSheet(QStringLiteral("intel-sheet"), {.title = QStringLiteral("الاستخبارات"),
                                                              .icon = iconNamed("visibility"),
                                                              .iconColor = argb(Kit::teal),
                                                              .child = new IntelSheet(controller),
                                                              .actions = {help}});
      },
      std::move(done));
}

void registerIntelSheet(Navigator& navigator) {
  addGameEntry<ShowIntelSheet>(navigator, showIntelSheet);
}

}  // namespace dravik
