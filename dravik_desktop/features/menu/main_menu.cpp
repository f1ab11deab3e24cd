/*
 * Carries the main menu from start-up to running games. The constructor shows the splash and
 * starts the load; its completion step either puts up a failure page or fills the data members and
 * calls ready_, which builds the page. From then on a change of mode or layout goes through
 * rebuild_, which derives a new model and replaces the whole column, and a press on an entry comes
 * back as a command to run_. Callbacks of dialogs and games hold a guarded pointer, since the menu
 * may be gone by then.
 */
#include "features/menu/main_menu.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "core/qt_text.h"
#include "core/startup_trace.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/menu/campaign_start.h"
#include "features/menu/daily_challenge.h"
#include "features/menu/daily_gift_card.h"
#include "features/menu/menu_views.h"
#include "features/menu/new_game_screen.h"
#include "features/menu/when_done.h"
#include "game/services/audio_service.h"
#include "game/services/background.h"
#include "game/services/profile_service.h"
#include "ui/dialog_service.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view.h"
#include "ui/navigator.h"
#include "ui/page_stack.h"
#include "ui/palette.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
namespace {

constexpr int kMenuColumnWidth = 480;
// Below this height the emblem goes, so that a desktop window of 800 shows both modes without scrolling.
constexpr int kEmblemPageHeight = 960;

// The footer: the game's notice, then the attributions the atlas's sources ask to ship.
const char* const kFooter[] = {
    "لعبة محاكاة خيالية. البيانات تقريبية لأغراض اللعب ولا تمثل مواقف سياسية. القادة شخصيات خيالية.",
    "بيانات الخرائط: Natural Earth (ملكية عامة)",
    "Made with Natural Earth. Free vector and raster map data @ naturalearthdata.com.",
    "Contains data from GeoNames (geonames.org), licensed under CC BY 4.0.",
    "NASA Blue Marble and SRTM30 relief (public domain), via the Marble virtual globe data.",
    "Arabic and English country names from i18n-iso-countries (MIT, © Michael Wittig) and Unicode CLDR "
    "(Unicode License v3, © Unicode, Inc.).",
};

// Every province in its country's colour, no names, nothing selected.
MapLayerData _backdropLayer(const std::shared_ptr<const WorldAtlas>& atlas) {
  MapLayerData layer;
  layer.version = 1;
  // The lambdas share ownership of the atlas, so the layer does not depend on the caller keeping
  // it. A province without a country, or with an id the atlas does not know, gives -1 and is
  // filled in the disputed colour.
  auto countryOf = [atlas](int province) -> int {
    const ProvinceDef& p = atlas->provinces.at(static_cast<std::size_t>(province));
    if (!p.country) return -1;
    const auto found = atlas->indexById.find(*p.country);
    return found == atlas->indexById.end() ? -1 : found->second;
  };
  layer.fill = [atlas, countryOf](int province) {
    const int country = countryOf(province);
    return country < 0 ? GamePalette::disputed()
                       : GamePalette::country(atlas->countries[static_cast<std::size_t>(country)]);
  };
  layer.controller = countryOf;
  layer.labelFilter = [](int) { return false; };
  return layer;
}

// The map, the veil over it and the scrolling entries, all the page's size.
class MenuPage : public QWidget {
 public:
  explicit MenuPage(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("menu-page")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), GamePalette::oceanDeep());
  }
  void resizeEvent(QResizeEvent*) override {
    // The children overlap at full size, so their creation order decides which is on top. Geometry
    // is set only on a resize, so ready_ creates the layers before it adds the page to the stacked
    // layout.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setGeometry(rect());
  }
};

template <class T, class Step>
void _whenDone(QFuture<T> future, MainMenu* menu, Step step) {
  whenDone(std::move(future), menu, std::move(step));
}

// The brand, the title and the tagline.
void _brandRows(QVBoxLayout* column, QWidget* columnHolder) {
  auto* brand = plainLabel(QStringLiteral("KELVORA"), 13, 700, argb(MenuColors::amber), columnHolder);
  QFont spaced = brand->font();
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 6);
  brand->setFont(spaced);
  brand->setObjectName(QStringLiteral("menu-brand"));
  column->addWidget(brand, 0, Qt::AlignHCenter);
  auto* title = new GradientTitle(QStringLiteral("زنتار"), 56, columnHolder);
  title->setObjectName(QStringLiteral("menu-title"));
  column->addWidget(title, 0, Qt::AlignHCenter);
  auto* tagline = centredLabel(plainLabel(qtext("قُد دولتك. ابنِ اقتصادك. اصنع تحالفاتك. غيّر خريطة العالم."),
                                          14, 500, argb(Kit::grey), columnHolder));
  tagline->setObjectName(QStringLiteral("menu-tagline"));
  column->addWidget(tagline);
}

void _footerRows(QVBoxLayout* column, QWidget* columnHolder) {
  for (const char* line : kFooter) {
    // An English line is laid out left to right inside the right-to-left column: its full stop stays last.
    QString text = qtext(line);
    // Direction follows the first strong character, so an Arabic line with Latin words in it is
    // left alone. The added characters are the left-to-right isolate and its closing mark.
    if (!text.isRightToLeft()) text = QChar(0x2066) + text + QChar(0x2069);
    auto* footer = centredLabel(plainLabel(text, 10, 400, argb(Kit::grey), columnHolder));
    column->addWidget(footer);
    column->addSpacing(3);
  }
}

}  // namespace

MenuServices MenuServices::standard() {
  return {.modernAssets = [] { return GameAssets::load(); },
          .assetsFor = [](std::string_view scenario) { return GameAssets::forScenario(scenario); },
          .profile = []() -> ProfileService& { return ProfileService::load(); },
          .savesFolder = SaveService::defaultFolder(),
          .today = [] { return QDate::currentDate(); },
          .startAudio = [] { AudioService::instance().start(); }};
}

MainMenu::MainMenu(MenuServices services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      forms_(new QStackedLayout(this)),
      splash_(new Splash(this)) {
  setObjectName(QStringLiteral("main-menu"));
  forms_->setContentsMargins(0, 0, 0, 0);
  forms_->addWidget(splash_);
  loadAssets();
}

// Without the explicit delete, the page would go with the other children in QWidget's destructor,
// which runs after the camera and geometry members are destroyed. If no page was built, page_ is
// null and the delete does nothing.
MainMenu::~MainMenu() {
  // The map goes before the camera and the geometry it draws with.
  delete page_;
}

// The form is derived, not stored: an error text means failed, a page means menu, and neither
// means the load is still open.
MainMenu::Form MainMenu::form() const {
  if (!loadError_.isEmpty()) return Form::failed;
  return page_ ? Form::menu : Form::splash;
}

SaveService MainMenu::saveService_() const {
  return SaveService(services_.savesFolder);
}

void MainMenu::loadAssets() {
  _whenDone(services_.modernAssets(), this, [this](QFuture<GameAssetsPtr> loaded) {
    try {
      // Rethrows what the load threw, so the catch below handles it along with failures of the
      // profile and the save list. The three results go into locals first: if one of them throws,
      // assets_, profile_ and saves_ stay as they were.
      GameAssetsPtr assets = loaded.result();
      markStartup(QStringLiteral("assets parsed"));
      ProfileService& profile = services_.profile();
      std::vector<SaveInfo> saves = saveService_().list();
      assets_ = std::move(assets);
      profile_ = &profile;
      saves_ = std::move(saves);
      camera_ = std::make_unique<MapCamera>(assets_->atlas->width, assets_->atlas->height);
    } catch (...) {
      loadError_ = errorText(std::current_exception());
      // form() recognises a failure by a non-empty text, so an exception without one still needs a
      // mark.
      if (loadError_.isEmpty()) loadError_ = QStringLiteral("?");
      qWarning().noquote() << "menu: the start-up load failed:" << loadError_;
      auto* page = new QWidget(this);
      page->setObjectName(QStringLiteral("menu-failed"));
      auto* column = new QVBoxLayout(page);
      auto* text = centredLabel(plainLabel(qtext(kLoadFailedText) + loadError_, 15, 600, Qt::white, page));
      text->setObjectName(QStringLiteral("menu-failed-text"));
      column->addWidget(text);
      failed_ = page;
      forms_->addWidget(page);
      forms_->setCurrentWidget(page);
      return;
    }
    ready_();
    if (services_.startAudio) services_.startAudio();
  });
}

// Relies on assets_, profile_, saves_ and camera_ being set. The order matters: the map, the veil
// and the scroll area are created from bottom to top, the page is made current, and only then does
// rebuild_ fill the scroll area, which it would skip without page_.
void MainMenu::ready_() {
  page_ = new MenuPage(this);
  geometry_ = MapGeometry::of(assets_->atlas, assets_->geometry);
  auto* map = new WorldMapView(*geometry_, *camera_, _backdropLayer(assets_->atlas), page_);
  map->setObjectName(QStringLiteral("menu-map"));
  map->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Only the drift moves: the backdrop has no overlay and no selection for a clock to animate.
  map->setDrift(true);
  new Veil(page_);
  scroll_ = new QScrollArea(page_);
  scroll_->setObjectName(QStringLiteral("menu-scroll"));
  makeClearScroll(scroll_);
  scroll_->viewport()->setAutoFillBackground(false);
  forms_->addWidget(page_);
  forms_->setCurrentWidget(page_);
  splash_->hide();
  rebuild_();
  markFirstPaint(scroll_->viewport(), QStringLiteral("menu shown"));
}

void MainMenu::setOffline(bool offline) {
  if (offline_ == offline) return;
  offline_ = offline;
  rebuild_();
}

void MainMenu::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only crossing the limit rebuilds: from 1000 to 900 the emblem goes, from 900 to 850 the column
  // stays. buildColumn_ stores the flag compared here, and a resize before the page exists ends at
  // the first check of rebuild_.
  if ((height() < kEmblemPageHeight) != shortPage_) rebuild_();
}

// Everything save- and profile-dependent is read afresh on each rebuild.
void MainMenu::rebuild_() {
  if (!page_) return;
  // The saves come from the list in memory, so a change on disk shows only after saves_ is
  // refreshed. The model has to be replaced before buildColumn_ reads it.
  model_ = mainMenuModel(saves_, MenuProfile::of(*profile_), offline_);
  // The old column may hold the control that asked for this rebuild: it goes after the event.
  if (QWidget* old = scroll_->takeWidget()) {
    // takeWidget passes ownership to this code, so the deferred delete is needed; setWidget alone
    // would delete the old column at once.
    old->hide();
    old->deleteLater();
  }
  scroll_->setWidget(buildColumn_());
}

QWidget* MainMenu::buildColumn_() {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("menu-content"));
  auto* row = new QHBoxLayout(content);
  shortPage_ = height() < kEmblemPageHeight;
  row->setContentsMargins(20, shortPage_ ? 12 : 28, 20, 24);
  auto* columnHolder = new QWidget(content);
  columnHolder->setMaximumWidth(kMenuColumnWidth);
  row->addStretch(1);
  // With stretches of 1, 100 and 1 the holder takes nearly all the width of a narrow window; once
  // it reaches its maximum of 480, the rest is split evenly and centres it.
  row->addWidget(columnHolder, 100);
  row->addStretch(1);
  auto* column = new QVBoxLayout(columnHolder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  if (!shortPage_) {
    column->addWidget(menuEmblem(columnHolder), 0, Qt::AlignHCenter);
    column->addSpacing(8);
  }
  _brandRows(column, columnHolder);
  column->addSpacing(20);
  column->addWidget(new RankCard(
      model_.rank, [this] { run_(MenuCommand::talents); }, columnHolder));
  column->addSpacing(12);
  column->addWidget(new DailyGiftCard(*profile_, columnHolder));
  column->addSpacing(16);

  std::vector<QWidget*> grid;
  bool first = true;
  for (const MenuEntry& entry : model_.entries) {
    QWidget* w = entryControl_(entry, columnHolder);
    if (entry.inGrid) {
      grid.push_back(w);
      // The tiles are collected across the loop and placed together at the fourth. The model has
      // to supply exactly four or none: fewer would not reach the column's layout, and a fifth
      // would only be collected.
      if (grid.size() == 4) {
        column->addSpacing(12);
        column->addWidget(new TileGrid(grid, columnHolder));
      }
      continue;
    }
    // The spacing after the gift card already sets off the first entry; the gap of 12 is for those
    // after it.
    if (!first) column->addSpacing(12);
    first = false;
    if (entry.kind == MenuEntry::Kind::backButton)
      column->addWidget(w, 0, Qt::AlignLeading);
    else
      column->addWidget(w);
  }
  column->addSpacing(26);
  _footerRows(column, columnHolder);
  column->addStretch(1);
  return content;
}
// The control of one menu entry, which runs its command on a tap or a long press.
QWidget* MainMenu::entryControl_(const MenuEntry& entry, QWidget* columnHolder) {
  // The command is copied into the lambda because entry belongs to model_, which a rebuild
  // replaces while the old control may still be handling its press. An entry without a command
  // gets an empty function.
  auto tap = entry.tap ? std::function<void()>([this, c = *entry.tap] { run_(c); }) : std::function<void()>();
  auto hold = entry.longPress ? std::function<void()>([this, c = *entry.longPress] { run_(c); })
                              : std::function<void()>();
  switch (entry.kind) {
    case MenuEntry::Kind::modeButton:
    case MenuEntry::Kind::menuTile:
      return new MenuControl(entry, std::move(tap), std::move(hold), columnHolder);
    case MenuEntry::Kind::primaryButton: {
      ButtonOptions options{
          .label = entry.title, .action = std::move(tap), .icon = iconNamed(entry.icon), .expand = true};
      if (entry.accent) options.color = argb(entry.accent);
      auto* button = new PrimaryButton(options, columnHolder);
      button->setObjectName(entry.key);
      return button;
    }
    case MenuEntry::Kind::backButton: {
      auto* button = new GhostButton(
          {.label = entry.title, .action = std::move(tap), .icon = iconNamed(entry.icon), .compact = true},
          columnHolder);
      button->setObjectName(entry.key);
      return button;
    }
  }
  return nullptr;
}

void MainMenu::run_(MenuCommand command) {
  switch (command) {
    case MenuCommand::openOnline:
      navigate(this, nullptr, ShowOnlineModes{.assets = assets_, .profile = profile_});
      return;
    case MenuCommand::openAdminChat:
      navigate(this, nullptr, ShowAdminChat{.forumOnly = false});
      return;
    case MenuCommand::goOffline:
      setOffline(true);
      return;
    case MenuCommand::goBack:
      setOffline(false);
      return;
    case MenuCommand::help:
      navigate(this, nullptr, ShowHelpSheet{.topic = QStringLiteral("goal")});
      return;
    case MenuCommand::continueSave:
      if (!model_.continueSlot.isEmpty()) loadSave(model_.continueSlot);
      return;
    case MenuCommand::newCampaign:
      if (PageStack* stack = PageStack::of(this)) stack->push(new NewGameScreen(assets_, *profile_));
      return;
    case MenuCommand::friends:
      navigate(this, nullptr, ShowFriendsMatch{.assets = assets_, .profile = profile_});
      return;
    case MenuCommand::daily:
      daily();
      return;
    case MenuCommand::showSaves:
      showSaves();
      return;
    case MenuCommand::achievements:
      navigate(this, nullptr, ShowAchievements{.profile = profile_, .assets = assets_});
      return;
    case MenuCommand::medieval:
      // The request carries its own copy of the loader, so loading the medieval set later does not
      // reach back into this menu.
      navigate(this, nullptr, ShowMedievalStart{.profile = profile_, .load = [load = services_.assetsFor] {
                                                  return load(kMedievalScenario);
                                                }});
      return;
    case MenuCommand::talents:
      navigate(this, nullptr, ShowTalents{.profile = profile_});
      return;
  }
}

// Takes the sim over for good: before the load has set profile_ nothing opens, and the sim ends
// with the call. The callback checks self because it may run after the menu is gone.
void MainMenu::openGame(std::unique_ptr<Sim> sim, GameAssetsPtr assets) {
  if (!profile_) return;
  QPointer<MainMenu> self(this);
  openGamePage(this, assets ? std::move(assets) : assets_, *profile_, std::move(sim), saveService_(), [self] {
    if (self) self->refreshSaves();
  });
}

void MainMenu::daily() {
  // Only in this form are assets_ and profile_ sure to be set, and the code below uses them
  // unchecked.
  if (form() != Form::menu) return;
  const std::int64_t seed = ProfileService::dailySeed(services_.today());
  const DailyPick pick = dailyPick(*assets_->atlas, seed);
  const ConfirmAsk ask{.title = qtext("تحدي اليوم"),
                       .text = dailyText(*assets_->atlas, pick, profile_->dailyStreak()),
                       .accept = qtext("ابدأ التحدي"),
                       .cancel = qtext("لاحقاً")};
  QPointer<MainMenu> self(this);
  DialogService::current().confirm(this, ask, [self, pick](bool yes) {
    if (!yes || !self) return;
    // The atlas index becomes the country's id and the scenario view an owned string. Seed and
    // difficulty are fixed and talents are off, which keeps the player's own talents out of a
    // world the dialog calls the same for everyone.
    CampaignStart start{
        .assets = self->assets_,
        .scenario = std::string(pick.scenario),
        .country = self->assets_->atlas->countries.at(static_cast<std::size_t>(pick.country)).id,
        .difficulty = Difficulty::hard,
        .seed = pick.seed,
        .talents = false,
        .profile = self->profile_};
    startCampaign(self, std::move(start), [self, seed = pick.seed](std::unique_ptr<Sim> sim) {
      // A start that gave no world, or a menu closed meanwhile, opens nothing. The stat below has
      // to be written before openGame takes the sim.
      if (!sim || !self) return;
      // Marks the world as a daily challenge; the end of the game records its score for that day.
      sim->state.stats.insertOrAssign("daily", static_cast<double>(seed));
      self->openGame(std::move(sim));
    });
  });
}

void MainMenu::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  watchStack_();
}

void MainMenu::watchStack_() {
  PageStack* stack = PageStack::of(this);
  // Runs on each show, since the menu may enter its stack only after construction. A stack already
  // watched is skipped: a second connection would refresh the save list twice per return.
  if (!stack || stack == stack_) return;
  stack_ = stack;
  // On top again after any page above it closed: a game left from the country selection is listed too.
  connect(stack, &PageStack::topChanged, this, [this](QWidget* top) {
    if (top == this) refreshSaves();
  });
  // While the offline entries show, the system back returns to the mode choice instead of leaving.
  connect(stack, &PageStack::backRefused, this, [this] {
    // A refusal while another page is on top is not the menu's to answer, and at the mode choice
    // offline_ is false, so nothing happens here.
    if (stack_ && stack_->top() == this && offline_) setOffline(false);
  });
}

}  // namespace dravik
