// The buildings sheet's frame: its tab bar and chips, the pages built as the reader
// scrolls, the commands its tabs send through runAct, the city cards of the second
// tab and the sheet's opening.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVariant>

#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/buildings_sheet.h"
#include "features/economy/buildings_sheet_parts.h"
#include "features/economy/capacity_panel.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/rush.h"
#include "game/services/audio_service.h"
#include "ui/chip_wrap.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "model/enum_table.h"
#include "rules/buildings.h"

namespace dravik {
namespace {

/// Cards and groups built with a page, and then each time the reader nears the end of what is built: a
/// large country's page comes up with what fills the screen, not all of its hundreds of widgets.
constexpr int kBuiltFirst = 8;
constexpr int kBuiltMore = 8;

}  // namespace

// ---- The frame ----------------------------------------------------------------------------------

BuildingsSheet::BuildingsSheet(GameController& controller, int firstTab,
                               std::optional<BuildingCategory> category, BuildCheckFn check, QWidget* parent)
    : QWidget(parent), controller_(&controller), state_(controller, category, std::move(check)) {
  setObjectName(QStringLiteral("buildings"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("buildings-tabs"));
  auto* across = new QHBoxLayout(bar);
  across->setContentsMargins(10, 0, 10, 0);
  across->setSpacing(2);
  // The order follows the tab indices, 0 ours, 1 cities, 2 new, and both arrays need an entry for
  // each of the kBuildingsTabCount tabs. The keys also name the pages made below.
  static constexpr const char* kKeys[] = {"ours", "cities", "new"};
  static constexpr const char* kIcons[] = {"apartment", "location_city", "add_business"};
  for (int i = 0; i < kBuildingsTabCount; ++i) {
    auto* button = new UnderlinedTab(kIcons[i], Kit::teal, bar);
    button->setObjectName(QStringLiteral("buildings-tab-") + QString::fromLatin1(kKeys[i]));
    connect(button, &QAbstractButton::clicked, this, [this, i] {
      sfx(Sfx::tap);
      switchTo(i);
    });
    tabs_[static_cast<std::size_t>(i)] = button;
    across->addWidget(button);
  }
  across->addStretch(1);
  column->addWidget(bar);

  // The chips wrap rather than scroll sideways: a row wider than the sheet was cut at its left edge,
  // with nothing to say that more chips stood beyond it.
  chipScroll_ = new QWidget(this);
  chipScroll_->setObjectName(QStringLiteral("buildings-chips"));
  auto* chipHolder = new QVBoxLayout(chipScroll_);
  chipHolder->setContentsMargins(12, 4, 12, 6);
  column->addWidget(chipScroll_);

  stack_ = new QStackedWidget(this);
  for (int i = 0; i < kBuildingsTabCount; ++i) {
    auto* page = new LivePage;
    page->setObjectName(QStringLiteral("buildings-page-") + QString::fromLatin1(kKeys[i]));
    pages_[static_cast<std::size_t>(i)] = page;
    stack_->addWidget(page);
    whenNearScrollEnd(page, this, [this, i] { nearEnd_(i); });
  }
  column->addWidget(stack_, 1);

  drawBar_();
  drawChips_();
  connect(&controller, &GameController::changed, this, [this] {
    if (controller_ && !controller_->disposed()) redraw_();
  });
  // Clamped because switchTo ignores an index out of range and would then neither show a page nor
  // check a tab: 7 opens tab 2 and -1 opens tab 0. It comes last since it needs the tabs and pages
  // made above.
  switchTo(std::clamp(firstTab, 0, kBuildingsTabCount - 1));
}

void BuildingsSheet::switchTo(int index) {
  if (index < 0 || index >= kBuildingsTabCount) return;
  lazy_.show(index);
  stack_->setCurrentIndex(index);
  for (int i = 0; i < kBuildingsTabCount; ++i) tabs_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

void BuildingsSheet::setFilter(std::optional<BuildingCategory> filter) {
  state_.setFilter(filter);
  redraw_();
}

void BuildingsSheet::redraw_() {
  drawBar_();
  drawChips_();
  lazy_.changed();
}

void BuildingsSheet::drawBar_() {
  const auto labels = state_.tabLabels();
  for (int i = 0; i < kBuildingsTabCount; ++i)
    tabs_[static_cast<std::size_t>(i)]->setLabel(labels[static_cast<std::size_t>(i)]);
}

void BuildingsSheet::drawChips_() {
  // A chip paints from the selected flag it was built with, so a new selection shows only through
  // a new row. The row has no parent until addWidget below places it in chipScroll_.
  auto* row = new ChipWrap(6);
  row->setObjectName(QStringLiteral("buildings-chip-row"));
  for (const BuildingsChipView& chip : state_.chips()) {
    auto* button = new BuildingsChip(chip, row);
    const std::optional<BuildingCategory> category = chip.category;
    // Queued: the chip that was tapped goes with the row it stands in.
    connect(button, &QAbstractButton::clicked, this, [this, category] {
      sfx(Sfx::tap);
      QMetaObject::invokeMethod(
          this, [this, category] { setFilter(category); }, Qt::QueuedConnection);
    });
  }
  if (chipRow_) {
    // The old row leaves the holder before the new one goes in, so the layout doesn't hold both.
    // deleteLater keeps the object alive until control is back in the event loop, past any handler
    // of it still running.
    chipRow_->hide();
    chipRow_->setParent(nullptr);
    chipRow_->deleteLater();
  }
  chipScroll_->layout()->addWidget(row);
  chipRow_ = row;
}

void BuildingsSheet::build_(int index) {
  // Without a controller the page stays as it is; oursPage_ dereferences controller_ at once and
  // relies on this test.
  if (!controller_) return;
  const auto at = static_cast<std::size_t>(index);
  lazy_.drawn(index);
  QWidget* place = pages_[at]->place();
  pages_[at]->setPage(index == kBuildingsTabOurs     ? oursPage_(place)
                      : index == kBuildingsTabCities ? citiesPage_(place)
                                                     : newPage_(place));
}

void BuildingsSheet::lay_(int index, QWidget* page, std::vector<Piece> pieces) {
  const auto at = static_cast<std::size_t>(index);
  Later& later = later_[at];
  // Replacing the whole record starts the count over and drops the pieces of the previous page.
  // That matters because those pieces hold raw pointers to the old page's column and body.
  later = {.page = page, .pieces = std::move(pieces)};
  // A redraw builds at least what the page it replaces had built, so the reader's place holds.
  int weight = 0;
  // On a first build with groups of weight 1 and headers of weight 0, this adds eight groups and
  // stops at the ninth; a header right after the eighth still fits, as 8 + 0 is not above
  // kBuiltFirst. If scrolling had brought built_ to 20, a redraw adds 20 pieces whatever they
  // weigh, or all of them when fewer are left.
  while (later.next < later.pieces.size() &&
         (later.next < built_[at] || weight + later.pieces[later.next].weight <= kBuiltFirst)) {
    weight += later.pieces[later.next].weight;
    // The counter moves on before add() runs, so a call that comes back in here while the piece is
    // being built can't run the same piece twice. A group's piece would find its rows already
    // moved out.
    later.pieces[later.next++].add();
  }
  built_[at] = later.next;
}

void BuildingsSheet::more_(int index) {
  const auto at = static_cast<std::size_t>(index);
  Later& later = later_[at];
  if (!later.page || !controller_ || controller_->disposed()) return;
  int weight = 0;
  // The weight is tested before a piece is added, not with it as in lay_. A heavy piece may
  // therefore pass the limit, which also means that each call gets further, and a header that
  // follows the piece reaching kBuiltMore waits for the next call.
  while (later.next < later.pieces.size() && weight < kBuiltMore) {
    weight += later.pieces[later.next].weight;
    later.pieces[later.next++].add();
  }
  built_[at] = later.next;
}

void BuildingsSheet::nearEnd_(int index) {
  const auto at = static_cast<std::size_t>(index);
  const Later& later = later_[at];
  if (later.page && later.next < later.pieces.size()) more_(index);
}

// Weighs nothing, so headers don't use up the budget meant for cards. The piece may run on a later
// scroll, hence its own test of controller_, and it needs the column's closing stretch in place,
// as addBuildingsRow inserts above it.
BuildingsSheet::Piece BuildingsSheet::header_(BuildingCategory category, QVBoxLayout* column, QWidget* body) {
  return {.add =
              [this, category, column, body] {
                if (controller_) addBuildingsRow(column, new CapacityHeader(*controller_, category, body));
              },
          .weight = 0};
}

QWidget* BuildingsSheet::answerPlace_() {
  if (SheetRoute* sheet = SheetRoute::of(this)) return sheet;
  return window();
}

void BuildingsSheet::upgradeRow(const BuildingRowView& row) {
  if (controller_) runAct(answerPlace_(), *controller_, row.upgrade, {.success = row.upgradeSuccess});
}

void BuildingsSheet::startBuilding(int province, BuildingType type) {
  if (!controller_) return;
  // The command and its success text are worked out at this moment, not taken from the card that
  // was tapped.
  const auto [command, success] = state_.start(province, type);
  runAct(answerPlace_(), *controller_, command, {.success = success});
}

void BuildingsSheet::cancelProject(const ProjectRowView& row) {
  // Copied out because the answer comes after this call has returned, and a redraw in the meantime
  // may have deleted the card whose callback owns the row.
  const int province = row.province;
  const BuildingType type = row.type;
  const GameCommand command = row.cancel;
  DialogService::current().confirm(this, row.cancelAsk,
                                   whenShown(this, [this, province, type, command](bool yes) {
                                     // The game may have moved on while the question stood open.
                                     // If the project is finished, or no longer listed for another
                                     // reason, a yes sends nothing.
                                     if (!yes || !controller_ || !state_.showsProject(province, type)) return;
                                     runAct(answerPlace_(), *controller_, command);
                                   }));
}

void BuildingsSheet::pickProvinceFor(BuildingType type, const std::vector<int>& candidates) {
  // The costs are those of this moment. The list is captured by value below, so the sheet shows a
  // snapshot and doesn't follow later changes.
  const std::vector<BuildPlaceView> places = state_.places(candidates, type);
  const QString title = QStringLiteral("أين تبني ") + qtext(buildingDef(type).name) + QStringLiteral("؟");
  showGameSheet(
      this,
      [places, title](SheetRoute& route) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        QWidget* inside = column->parentWidget();
        column->setSpacing(8);
        QPointer<SheetRoute> sheet(&route);
        for (const BuildPlaceView& place : places) {
          const int province = place.province;
          auto* row = new EraCardButton(
              [sheet, province] {
                // Only the province number is handed back as the sheet's result; the build itself
                // starts in the callback at the end, once the sheet has answered.
                if (sheet) sheet->close(QVariant(province));
              },
              inside);
          row->setObjectName(QStringLiteral("build-place-") + QString::number(province));
          row->setText(place.name);
          auto* across = new QHBoxLayout(row);
          across->setContentsMargins(14, 10, 14, 10);
          across->setSpacing(10);
          across->addWidget(new IconView(iconNamed("place"), 22, argb(Kit::teal), row));
          auto* texts = new QVBoxLayout;
          texts->setSpacing(2);
          texts->addWidget(new LineText(place.name, kitFont(14, 800), Qt::white, row));
          texts->addWidget(new LineText(place.line, kitFont(12, 500), argb(Kit::grey), row));
          across->addLayout(texts, 1);
          across->addWidget(plainLabel(place.cost, 13, 800, argb(Kit::amber), row));
          column->addWidget(row);
        }
        column->addStretch(1);
        return namedGameSheet(
            QStringLiteral("build-places"),
            {.title = title, .icon = iconNamed("place"), .iconColor = argb(Kit::teal), .child = scroll});
      },
      0.7, whenShown(this, [this, type](std::optional<QVariant> chosen) {
        // Closing the sheet without a choice gives no value or an invalid one, and nothing is
        // built. The test is on the variant and not on the number, so province 0 counts as a
        // choice.
        if (chosen && chosen->isValid()) startBuilding(chosen->toInt(), type);
      }));
}

// ---- The second tab -----------------------------------------------------------------------------

QWidget* BuildingsSheet::citiesPage_(QWidget* place) {
  // This page doesn't go through lay_: its cards are all built here in one go, which is why the
  // stretch can be added last instead of before the rows.
  const CitiesTabView view = state_.citiesTab();
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("buildings-cities"), column, place);
  column->addWidget(buildingsLabel(view.hint, 12.5, 500, argb(Kit::grey), body));
  if (view.empty) column->addWidget(new EmptyHint(*view.empty, iconNamed("location_city"), body));
  for (const CityCardView& city : view.cards) {
    const int province = city.province;
    auto* card = new EraCardButton(
        [this, province] { openBuildingsProvince(this, controller_.data(), province); }, body);
    card->setObjectName(QStringLiteral("city-") + QString::number(province));
    card->setText(city.name);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(14, 12, 14, 12);
    inside->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconView(iconNamed("location_city"), 22, argb(Kit::teal), card));
    head->addWidget(new LineText(city.name, kitFont(15, 800), Qt::white, card), 1);
    QLabel* count = plainLabel(city.count, 12.5, 700, argb(Kit::grey), card);
    count->setObjectName(QStringLiteral("city-count-") + QString::number(province));
    head->addWidget(count);
    inside->addLayout(head);
    auto* chips = new ChipWrap(6, card);
    // Being a child of the ChipWrap is all a chip needs: the parent owns it, and it is not added
    // to a layout by hand.
    for (const CityChipView& chip : city.chips) new CityChip(province, chip, chips);
    inside->addWidget(chips);
    column->addWidget(card);
  }
  column->addStretch(1);
  return body;
}

// ---- Opening ------------------------------------------------------------------------------------

void showBuildings(QWidget* context, GameController& controller, int tab,
                   std::optional<BuildingCategory> category, std::function<void()> done) {
  controller.guide().visit(QStringLiteral("buildings"));
  // Callers number the tabs differently from the bar: a request for 1 means build anew, which
  // stands at position 2, and 2 means by city, at position 1.
  const int first = buildingsFirstTab(tab);
  showPanelSheet(
      context, controller, 0.94,
      [first, category](GameController& controller) -> QWidget* {
        // The builder captures just the tab and the category and takes the controller it is
        // handed, so it holds no reference to this function's arguments.
        return namedGameSheet(QStringLiteral("buildings-sheet"),
                              {.title = QStringLiteral("المنشآت"),
                               .icon = iconNamed("apartment"),
                               .iconColor = argb(Kit::teal),
                               .child = new BuildingsSheet(controller, first, category)});
      },
      std::move(done));
}

void registerBuildingsSheet(Navigator& navigator) {
  addGameEntry<ShowBuildings>(
      navigator, [](QWidget* window, GameController& controller, const ShowBuildings& entry, auto done) {
        showBuildings(window, controller, entry.tab, entry.category, done);
      });
}

}  // namespace dravik
