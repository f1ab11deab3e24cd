/*
 * Lets the player choose a country on a world map that fills the page, under a bar at the top and
 * a hint or dossier at the bottom. A map tap and a search pick both end in select(), which stores
 * the country and has rebuild_() replace the map's layer and the bottom panel, then place_() lay
 * them out. Starting sends the choice to startCampaign(), whose callback opens the game page if
 * this one is still shown. The atlas is shared with the map layer and the search sheet, whose
 * callbacks hold their own reference to it.
 */
#include "features/menu/country_select_screen.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/menu/campaign_start.h"
#include "features/menu/country_select_model.h"
#include "game/services/audio_service.h"
#include "game/services/save_service.h"
#include "ui/chip_wrap.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view.h"
#include "ui/page_stack.h"
#include "ui/palette.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "engine/core/sim.h"

namespace dravik {
namespace {

constexpr unsigned int kAmberLine = 0xFFFBBF24;
// The gap kept at the window's sides, above the bar and below the bottom panel.
constexpr int kSelectMargin = 12;
constexpr int kSelectMaxWidth = 720;
constexpr int kDossierTileWidth = 120;  // the least; a longer value widens the tiles

// A row of the search list; a tap anywhere picks its country.
class SearchRow : public QAbstractButton {
 public:
  SearchRow(const CountryDef& country, std::function<void()> onTap, QWidget* parent)
      : QAbstractButton(parent) {
    setObjectName(QStringLiteral("search-row-") + QString::fromStdString(country.id));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    row->addWidget(
        new CountryFlag(QString::fromStdString(country.id), 22, argb(kFlagFallbackGrey), std::nullopt, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(plainLabel(QString::fromStdString(country.nameAr), 14, 700, Qt::white, this));
    texts->addWidget(plainLabel(searchRowSub(country.gdp), 11, 500, argb(Kit::grey), this));
    row->addLayout(texts, 1);
    // Lets presses on the flag and the texts reach the button itself. It must come after the
    // children are added, as it touches just those that exist by now.
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
      sfx(Sfx::tap);
      onTap();
    });
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  // QAbstractButton leaves painting to its subclasses. The white fill is faint at rest and three
  // times as strong while pressed, alpha 24 against 8.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, isDown() ? 24 : 8));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
  }
};

// Builds the dossier panel from a finished model; `start` runs when its button is pressed. The
// body sits in a scroll area, which place_() looks for to tell the dossier from the plain hint, so
// that area must stay inside the panel.
QWidget* _dossier(const DossierModel& m, std::function<void()> start, QWidget* parent) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("dossier-body"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new CountryFlag(m.flagId, 24, argb(kFlagFallbackGrey), std::nullopt, body));
  auto* name = plainLabel(m.name, 20, 900, Qt::white, body);
  name->setObjectName(QStringLiteral("dossier-name"));
  head->addWidget(name, 1);
  auto* rating = new EffectChip(m.rating.text, m.rating.tone == ChipTone::good,
                                m.rating.tone == ChipTone::neutral, body);
  rating->setObjectName(QStringLiteral("dossier-rating"));
  head->addWidget(rating);
  column->addLayout(head);

  auto* line = plainLabel(m.line, 12, 500, argb(Kit::grey), body);
  line->setObjectName(QStringLiteral("dossier-line"));
  line->setWordWrap(true);
  column->addWidget(line);
  if (!m.kingdomLine.isEmpty()) {
    auto* kingdom = plainLabel(m.kingdomLine, 13, 700, argb(kAmberLine), body);
    kingdom->setObjectName(QStringLiteral("dossier-kingdom"));
    kingdom->setWordWrap(true);
    column->addWidget(kingdom);
  }
  std::vector<QWidget*> tiles;
  // The tiles widen until the longest value stands uncut: in 1200 money ends in the word "دينار".
  int tileWidth = kDossierTileWidth;
  // One width serves the whole grid: values that need 95, 150 and 110 make each tile 150 wide, and
  // if none needs more than 120 it stays 120.
  for (const DossierTile& t : m.tiles) tileWidth = std::max(tileWidth, StatTile::widthFor(t.value));
  for (const DossierTile& t : m.tiles) {
    // Colour 0 is passed on as an invalid QColor, which leaves the tile its default.
    tiles.push_back(new StatTile({.label = t.label,
                                  .value = t.value,
                                  .icon = iconNamed(t.icon),
                                  .color = t.colour ? argb(t.colour) : QColor(),
                                  .sub = t.sub},
                                 body));
  }
  auto* grid = new StatGrid(tiles, tileWidth, body);
  grid->setObjectName(QStringLiteral("dossier-tiles"));
  column->addWidget(grid);
  auto* chips = new ChipWrap(6, body);
  chips->setObjectName(QStringLiteral("dossier-chips"));
  // The chips are handed to the wrap by parentage alone, in the model's order: traits, then
  // resources.
  for (const DossierChip& c : m.chips)
    new EffectChip(c.text, c.tone == ChipTone::good, c.tone == ChipTone::neutral, chips);
  column->addWidget(chips);
  auto* go = new PrimaryButton(
      {.label = m.startLabel, .action = std::move(start), .icon = iconNamed("flag"), .expand = true}, body);
  go->setObjectName(QStringLiteral("dossier-start"));
  column->addWidget(go);

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("dossier-scroll"));
  makeClearScroll(scroll);
  // The scroll area takes ownership of the body, which was made without a parent.
  scroll->setWidget(body);
  auto* panel = new GlassPanel(scroll, {.radius = 14}, parent);
  panel->setObjectName(QStringLiteral("dossier"));
  return panel;
}

}  // namespace

// The real clock and the default saves folder. Passing other services fixes the seed or sends
// saves elsewhere.
CountrySelectScreen::Services CountrySelectScreen::Services::standard() {
  return {.now = [] { return static_cast<std::int64_t>(QDateTime::currentMSecsSinceEpoch()); },
          .savesFolder = SaveService::defaultFolder()};
}

CountrySelectScreen::CountrySelectScreen(GameAssetsPtr assets, ProfileService& profile, std::string scenario,
                                         Difficulty difficulty, Services services, QWidget* parent)
    : QWidget(parent),
      assets_(std::move(assets)),
      profile_(profile),
      scenario_(std::move(scenario)),
      difficulty_(difficulty),
      services_(std::move(services)) {
  setObjectName(QStringLiteral("country-select"));
  // The assets and their atlas must be present: both are used here without a check.
  const WorldAtlas& atlas = *assets_->atlas;
  // The camera and the geometry must exist before the map, which is constructed on them.
  camera_ = std::make_unique<MapCamera>(atlas.width, atlas.height);
  geometry_ = MapGeometry::of(assets_->atlas, assets_->geometry);
  // Starts with an empty layer; the rebuild_() that ends this constructor supplies the real one.
  map_ = new WorldMapView(*geometry_, *camera_, MapLayerData{}, this);
  map_->setObjectName(QStringLiteral("country-select-map"));
  map_->setAnimate(true);
  map_->setDrift(false);
  // Capturing the bare page is enough, since the destructor deletes the map before the page is
  // gone.
  map_->setOnTap([this](int province) { tapProvince(province); });
  map_->setPressMark(WorldMapView::PressMark::country);

  // Created after the map, so it stacks above it; Qt draws later siblings on top.
  column_ = new QWidget(this);
  column_->setObjectName(QStringLiteral("country-select-bar"));
  auto* barBody = new QWidget;
  auto* bar = new QHBoxLayout(barBody);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(8);
  auto* back = new IconButton(iconNamed("arrow_forward"), 24, barBody);
  back->setObjectName(QStringLiteral("country-select-back"));
  connect(back, &QAbstractButton::clicked, this, [this] {
    if (PageStack* stack = PageStack::of(this)) stack->pop();
  });
  bar->addWidget(back);
  // The atlas having kingdom records, not the current era, selects the medieval heading.
  auto* heading = plainLabel(countrySelectHeading(kingdomsOf(atlas) != nullptr), 16, 900, Qt::white, barBody);
  heading->setObjectName(QStringLiteral("country-select-heading"));
  heading->setWordWrap(true);
  bar->addWidget(heading, 1);
  auto* search = new IconButton(iconNamed("search"), 24, barBody);
  search->setObjectName(QStringLiteral("country-select-search"));
  connect(search, &QAbstractButton::clicked, this, [this] { openSearch(); });
  bar->addWidget(search);
  auto* box = new QVBoxLayout(column_);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(new GlassPanel(barBody, {.padding = 8, .radius = 14}, column_));
  // Last, because it lays out the map and the bar and so needs both to exist.
  rebuild_();
}

// Qt would delete the map as a child in the QWidget destructor, which runs after this class's
// members are destroyed. Deleting it here also takes it off the child list, so it is not deleted
// twice.
CountrySelectScreen::~CountrySelectScreen() {
  // The map goes before the camera and the geometry it draws with.
  delete map_;
}

// Sorted on first use and then kept, as both the rank and the search need it.
const std::vector<int>& CountrySelectScreen::byGdp() {
  if (byGdp_.empty()) byGdp_ = countriesByGdp(*assets_->atlas);
  return byGdp_;
}

// Gives -1 for a province outside the atlas, one without a country, or one whose country id the
// atlas does not index. The negative check comes first because the cast would turn -1 into a huge
// index.
int CountrySelectScreen::countryOfProvince_(int province) const {
  const WorldAtlas& atlas = *assets_->atlas;
  if (province < 0 || static_cast<std::size_t>(province) >= atlas.provinces.size()) return -1;
  const ProvinceDef& p = atlas.provinces[static_cast<std::size_t>(province)];
  if (!p.country) return -1;
  const auto found = atlas.indexById.find(*p.country);
  return found == atlas.indexById.end() ? -1 : found->second;
}

void CountrySelectScreen::tapProvince(int province) {
  const int country = countryOfProvince_(province);
  // A tap that resolves to no country leaves the selection and its dossier as they are.
  if (country >= 0) select(country);
}

// `country` must be a valid atlas index, since the dossier looks it up with a throwing at().
// Choosing the same country again simply builds its dossier anew.
void CountrySelectScreen::select(int country) {
  selected_ = country;
  ++version_;
  rebuild_();
}

void CountrySelectScreen::rebuild_() {
  // The layer's functions copy this pointer, so the atlas lives as long as the layer that reads
  // it.
  std::shared_ptr<const WorldAtlas> atlas = assets_->atlas;
  MapLayerData layer;
  // The fills change with the selection alone, which the layer names: the map mends its images where
  // the two countries lie instead of painting the whole world again on every tap.
  layer.version = 0;
  auto countryOf = [atlas](int province) -> int {
    const ProvinceDef& p = atlas->provinces.at(static_cast<std::size_t>(province));
    if (!p.country) return -1;
    const auto found = atlas->indexById.find(*p.country);
    return found == atlas->indexById.end() ? -1 : found->second;
  };
  // With nothing selected, -2 equals neither an atlas index nor the -1 of a province without a
  // country, so nothing is painted gold.
  const int chosen = selected_.value_or(-2);
  layer.fill = [atlas, countryOf, chosen](int province) {
    const int c = countryOf(province);
    // Must precede the lookup below, which would index the countries with -1.
    if (c < 0) return GamePalette::disputed();
    if (c == chosen) return argb(kSelectionGold);
    return GamePalette::country(atlas->countries[static_cast<std::size_t>(c)]);
  };
  layer.controller = countryOf;
  // Hatches provinces that name no country. One that names an id the atlas lacks gets the disputed
  // colour without the hatch.
  layer.hatch = [atlas](int province) {
    return !atlas->provinces.at(static_cast<std::size_t>(province)).country;
  };
  layer.selectedCountry = selected_;
  map_->setLayer(std::move(layer));

  // deleteLater waits for the event loop, so the old panel is hidden at once; otherwise it could
  // show beside its successor.
  if (bottom_) {
    bottom_->hide();
    bottom_->deleteLater();
  }
  if (!selected_) {
    auto* hint = plainLabel(qtext(kSelectHint), 13, 600, Qt::white);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    bottom_ = new GlassPanel(hint, {.radius = 14}, this);
    bottom_->setObjectName(QStringLiteral("country-select-hint"));
  } else {
    const auto& order = byGdp();
    // The rank is the place in the GDP order counted from 1: with the order 7, 2, 9, country 2 has
    // rank 2. The order holds every atlas index, so a valid selection is found.
    const int rank = 1 + static_cast<int>(std::find(order.begin(), order.end(), *selected_) - order.begin());
    // The button that runs this callback is inside a child of the page, so it goes when the page
    // does.
    bottom_ = _dossier(
        dossierModel(*atlas, *selected_, rank), [this] { startGame(); }, this);
  }
  // A child added to a parent that is already visible stays hidden until it is shown explicitly.
  bottom_->show();
  place_();
}

void CountrySelectScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), GamePalette::oceanDeep());
}

void CountrySelectScreen::resizeEvent(QResizeEvent*) {
  place_();
}

// Fits the map to the window and centres the two panels over it. It runs after each rebuild as
// well as on a resize, because a new bottom panel has no geometry yet.
void CountrySelectScreen::place_() {
  map_->setGeometry(rect());
  // A window 1000 wide gives panels of 720 at x 140; one 400 wide gives 376 at x 12.
  const int w = std::min(width() - 2 * kSelectMargin, kSelectMaxWidth);
  const int x = (width() - w) / 2;
  // heightForWidth is not positive when the widget's height does not depend on its width; the size
  // hint then stands in.
  column_->setGeometry(
      x, kSelectMargin, w,
      column_->heightForWidth(w) > 0 ? column_->heightForWidth(w) : column_->sizeHint().height());
  // The bar and the map can be placed without a bottom panel.
  if (!bottom_) return;
  int h = bottom_->heightForWidth(w);
  if (auto* scroll = bottom_->findChild<QScrollArea*>()) {
    // The dossier at its full height, at most half the window; it scrolls beyond.
    const int inner = w - 28;
    // Measured from the body's layout, because a scroll area's own hint does not follow the full
    // height of its content. The 28 taken off the width is added back to the height: content of
    // 500 wants 528, and a window 800 high caps it at 400.
    h = scroll->widget()->layout()->totalHeightForWidth(inner) + 28;
    h = std::min(h, height() / 2);
  } else if (h <= 0) {
    h = bottom_->sizeHint().height();
  }
  // Anchored by its lower edge, so a taller dossier grows upwards over the map.
  bottom_->setGeometry(x, height() - kSelectMargin - h, w, h);
}

void CountrySelectScreen::openSearch() {
  // The sheet's callbacks may run after this page is gone, so they hold it through a guarded
  // pointer and take copies of the atlas pointer and the order.
  QPointer<CountrySelectScreen> self(this);
  std::shared_ptr<const WorldAtlas> atlas = assets_->atlas;
  const std::vector<int> order = byGdp();
  showGameSheet(
      this,
      [self, atlas, order](SheetRoute& route) -> QWidget* {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("search-sheet"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(12, 8, 12, 12);
        column->setSpacing(8);
        auto* fieldRow = new QHBoxLayout;
        fieldRow->addWidget(new IconView(iconNamed("search"), 20, argb(Kit::grey), body));
        auto* field = new QLineEdit(body);
        field->setObjectName(QStringLiteral("search-field"));
        field->setPlaceholderText(qtext("اسم الدولة"));
        field->setFont(kitFont(14, 600));
        fieldRow->addWidget(field, 1);
        column->addLayout(fieldRow);
        auto* scroll = new QScrollArea(body);
        makeClearScroll(scroll);
        column->addWidget(scroll, 1);
        QPointer<SheetRoute> sheet(&route);
        // Replaces the whole result list for a query; it runs once at opening and again on each
        // change of the text.
        auto fill = [self, atlas, order, scroll, sheet](const QString& query) {
          // takeWidget hands the old list back to the caller, so it has to be deleted here. On the
          // first run there is none.
          if (QWidget* old = scroll->takeWidget()) {
            old->hide();
            old->deleteLater();
          }
          auto* list = new QWidget;
          list->setObjectName(QStringLiteral("search-list"));
          auto* rows = new QVBoxLayout(list);
          rows->setContentsMargins(0, 0, 0, 0);
          rows->setSpacing(4);
          // The results keep the GDP order, so the largest matching economy comes first.
          for (int index : searchCountries(*atlas, order, query)) {
            rows->addWidget(new SearchRow(
                atlas->countries[static_cast<std::size_t>(index)],
                [self, sheet, index] {
                  // The sheet closes before the pick rebuilds the page behind it. Each pointer is
                  // checked by itself, since either object may already be gone.
                  if (sheet) sheet->close();
                  if (self) self->pickFromSearch(index);
                },
                list));
          }
          // Takes up the spare height, so a few results stay at the top instead of spreading out.
          rows->addStretch(1);
          scroll->setWidget(list);
        };
        // An empty query matches every country, so the sheet opens with the full list.
        fill(QString());
        // With the body as context, the connection ends when the sheet's content is destroyed.
        QObject::connect(field, &QLineEdit::textChanged, body, fill);
        field->setFocus();
        return new GameSheet({.title = qtext("البحث عن دولة"), .icon = iconNamed("search"), .child = body});
      },
      0.85);
}

// Unlike a tap on the map, a pick also moves the camera, as the country may be out of view. It
// centres on the capital's province, not on the middle of the territory.
void CountrySelectScreen::pickFromSearch(int country) {
  const WorldAtlas& atlas = *assets_->atlas;
  const CountryDef& c = atlas.countries.at(static_cast<std::size_t>(country));
  const ProvinceDef& capital = atlas.provinces.at(static_cast<std::size_t>(c.capitalProvince));
  // The zoom is relative to the scale that fits the map: a fitting scale of 0.5 gives 1.2.
  camera_->setTo(QPointF(capital.mapX, capital.mapY), kSearchZoom * camera_->fitScale());
  select(country);
}

// Does nothing without a selection. Otherwise it fixes the seed now, before the delayed build, and
// passes the choice on by value.
void CountrySelectScreen::startGame() {
  if (!selected_) return;
  const CountryDef& country = assets_->atlas->countries.at(static_cast<std::size_t>(*selected_));
  // Keeps the low 31 bits of the clock, so 2147483653 ms gives seed 5.
  const std::int64_t seed = seedFromClock(services_.now());
  lastSeed_ = seed;
  // The build ends after this function has returned, so the callback relies on the guarded pointer
  // and its own copies, not on `this`. The profile is passed as a plain pointer and must outlive
  // the build.
  QPointer<QWidget> self(this);
  GameAssetsPtr assets = assets_;
  ProfileService* profile = &profile_;
  const QString folder = services_.savesFolder;
  startCampaign(this,
                {.assets = assets,
                 .scenario = scenario_,
                 .country = country.id,
                 .difficulty = difficulty_,
                 .seed = seed,
                 .talents = true,
                 .profile = profile},
                [self, assets, profile, folder](std::unique_ptr<Sim> sim) {
                  // A page closed during the build drops the world.
                  if (!sim || !stillShown(self)) return;
                  // This page is among those removed when the game page opens, so nothing may use
                  // it after this call.
                  openGamePage(self, assets, *profile, std::move(sim), SaveService(folder));
                });
}

void pushCountrySelect(QWidget* caller, GameAssetsPtr assets, ProfileService& profile, std::string scenario,
                       Difficulty difficulty) {
  // From a window (a navigation step) the stack is its child; from a page, its parent.
  PageStack* stack = PageStack::of(caller);
  // The parent search comes first; the child search is for a caller that contains the stack. If
  // neither finds one, no page is created.
  if (!stack && caller) stack = caller->findChild<PageStack*>();
  if (stack)
    stack->push(new CountrySelectScreen(std::move(assets), profile, std::move(scenario), difficulty));
}

}  // namespace dravik
