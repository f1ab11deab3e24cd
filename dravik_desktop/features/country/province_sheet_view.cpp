// The widgets of the province sheet: the tab bar, the information tab with its
// tiles, deposit chips, facility rows and armies, the upgrade dialog and the
// sheet's frame, drawn from the states' views and sending their commands
// through runAct.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>

#include <algorithm>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/country/province_sheet.h"
#include "features/economy/land_sheet.h"
#include "features/navy_air/nuclear_memorial.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/services/audio_service.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/era_card.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/tinted_icon_button.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/era.h"

namespace dravik {
// Asked at each use rather than stored, so the colour follows the era in force when a widget is
// built or painted.
unsigned int provinceAccent() {
  return isMedieval() ? Kit::gold : Kit::teal;
}

namespace {

// Finds where a command's answer is shown: the sheet around the widget, or its window when it
// stands in no sheet.
QWidget* _pvAnswers(QWidget* from) {
  if (SheetRoute* sheet = SheetRoute::of(from)) return sheet;
  return from->window();
}

/// A deposit: the good's icon and "name (size)".
class DepositChip : public QWidget {
 public:
  // Icon and text are copied out of the view, so the chip can repaint after that view is gone.
  DepositChip(const DepositChipView& chip, QWidget* parent)
      : QWidget(parent), icon_(iconFor(chip.icon)), text_(chip.label) {
    setObjectName(QStringLiteral("deposit-") + chip.key);
    setToolTip(chip.label);
  }
  QSize sizeHint() const override {
    // The font must be the one paintEvent uses, or the text would not fit. A text 60.7 wide gives
    // 60 + 44 = 104. Painting starts it at 30 and leaves 6 at the far end, so it gets 68.
    return {static_cast<int>(KitText(12.5, 600).advance(text_)) + 10 + 16 + 6 + 12, 28};
  }
  // The least size is the full size because the label is drawn on one line and needs its whole
  // width.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const unsigned int accent = provinceAccent();
    // The half-pixel inset puts the 1-wide outline on whole pixels and keeps it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withAlpha(accent, 0.35), 1));
    p.setBrush(withAlpha(accent, 0.1));
    p.drawRoundedRect(box, 9, 9);
    const Qt::LayoutDirection dir = layoutDirection();
    const QRect whole = rect();
    // Places are written for left to right and mirrored here for right to left: the 16-wide icon
    // at 8 in a chip of 104 lands at 104 - 8 - 16 = 80.
    auto visual = [&](QRectF r) { return QRectF(QStyle::visualRect(dir, whole, r.toRect())); };
    paintIcon(p, visual(QRectF(8, (whole.height() - 16) / 2.0, 16, 16)), icon_, 15, argb(accent));
    QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
    // Leading alignment is resolved against this direction, so the text starts on the icon's side
    // in both layouts.
    option.setTextDirection(dir);
    option.setWrapMode(QTextOption::NoWrap);
    p.setPen(Qt::white);
    KitText(12.5, 600).draw(p, visual(QRectF(30, 0, whole.width() - 36, whole.height())), text_, option);
  }

 private:
  Icon icon_;
  QString text_;
};

/// The upgrade button of a facility row: "ترقية" over its cost.
class UpgradeButton : public QAbstractButton {
 public:
  // The label goes into the button's text, which sizeHint and paintEvent read back, while the cost
  // is kept apart for the second line.
  UpgradeButton(QString cost, QWidget* parent) : QAbstractButton(parent), cost_(std::move(cost)) {
    setText(QStringLiteral("ترقية"));
    // Reads the member because the parameter has already been moved from. The cost is part of the
    // name since it is otherwise only painted.
    setAccessibleName(QStringLiteral("ترقية ") + cost_);
    setCursor(Qt::PointingHandCursor);
  }
  QSize sizeHint() const override {
    // The wider line decides: 48 and 61 give 61 + 22 = 83. Sizes and weights must match those in
    // paintEvent.
    const double wide = std::max(KitText(12.5, 800).advance(text()), KitText(11.5, 600).advance(cost_));
    return {static_cast<int>(wide) + 22, 42};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const unsigned int accent = provinceAccent();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withAlpha(accent, 0.7), 1));
    p.setBrush(withAlpha(accent, isDown() ? 0.25 : 0.12));
    p.drawRoundedRect(box, 9, 9);
    // At the hinted height of 42 the label's band runs from 3 to 23 and the cost's from 21 to 38.
    // Centring each text in its band keeps the two lines apart.
    const QRectF top(0, 3, width(), height() / 2.0 - 1);
    const QRectF bottom(0, height() / 2.0, width(), height() / 2.0 - 4);
    p.setPen(argb(accent));
    KitText(12.5, 800).draw(p, top, Qt::AlignCenter, text());
    p.setPen(Qt::white);
    KitText(11.5, 600).draw(p, bottom, Qt::AlignCenter, cost_);
  }

 private:
  QString cost_;
};

// Ties the tile keys set by the sheet's model to icon names; a key renamed there must be renamed
// here too.
Icon _pvTileIcon(const QString& key) {
  static const std::pair<const char*, const char*> kIcons[] = {{"owner", "flag"},
                                                               {"people", "groups"},
                                                               {"terrain", "terrain"},
                                                               {"area", "straighten"},
                                                               {"infrastructure", "add_road"},
                                                               {"buildings", "apartment"},
                                                               {"unrest", "warning"},
                                                               {"place", "place"}};
  for (const auto& [k, icon] : kIcons)
    if (key == QLatin1String(k)) return iconNamed(icon);
  // A key outside the table gets a default Icon rather than an error.
  return {};
}

/// A facility's row: its icon, the lines that open the building's page, and at the end its upgrade
/// (or the upgrade's progress) and demolition.
QWidget* _pvFacilityCard(const FacilityRowView& row, const QPointer<GameController>& target,
                         const QPointer<ProvinceSheet>& owner, QWidget* parent) {
  // A row without a building has a negative index and is named after its project, so names stay
  // distinct: index 2 gives "facility-2", index -1 with project 7 gives "facility-new-7".
  const QString key = row.index >= 0 ? QStringLiteral("facility-") + QString::number(row.index)
                                     : QStringLiteral("facility-new-") + QString::number(row.project);
  auto* card = new EraCard(parent);
  card->setObjectName(key);
  auto* across = new QHBoxLayout(card);
  across->setContentsMargins(10, 8, 10, 8);
  across->setSpacing(8);
  across->addWidget(
      new IconView(buildingIcon(row.type), 26, argb(row.sound ? provinceAccent() : Kit::red), card), 0,
      Qt::AlignTop);
  // Type and level are copied for the click handler, which must not hold the row: it is a
  // reference into a view that may be gone by then.
  const BuildingType type = row.type;
  const int level = static_cast<int>(row.level);
  auto* lines = new EraCardButton(
      [card, target, type, level] {
        // The card can outlive the controller, so the guarded pointer is tested at the click.
        if (!target) return;
        // The price function keeps this pointer and asks the economy at each call, so it may be
        // called only while the controller lives. The tax share is read once, at the click.
        const Sim* sim = &target->sim();
        navigate(card, target.data(),
                 ShowBuildingInfo{.type = type,
                                  .price = [sim](Good good) { return sim->economy().price(good); },
                                  .taxShare = sim->economy().taxShare(target->state().player),
                                  .level = level});
      },
      card);
  lines->setObjectName(key + QStringLiteral("-info"));
  // A button's own policy makes its widest line its least width: the row must shrink with the sheet.
  lines->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  lines->setText(row.title);
  auto* texts = new QVBoxLayout(lines);
  texts->setContentsMargins(6, 4, 6, 4);
  texts->setSpacing(2);
  texts->addWidget(new LineText(row.title, 13.5, 800, Qt::white, lines));
  if (row.damage)
    texts->addWidget(wrappedLabel(*row.damage, 12, 700, Kit::red, key + QStringLiteral("-damage"), lines));
  texts->addWidget(wrappedLabel(row.output, 12, 500, Kit::grey, key + QStringLiteral("-output"), lines));
  texts->addWidget(
      plainLabel(QStringLiteral("اضغط لمعرفة ما ينتجه وفوائده"), 11, 500, withAlpha(Kit::sky, 0.85), lines));
  across->addWidget(lines, 1);

  // A plain copy for the two handlers below. It is the place at drawing time, which the sheet
  // checks again before acting on it.
  const int index = row.index;
  // The end of the row holds the progress or the upgrade button, never both; for other values of
  // end it stays empty.
  if (row.end == FacilityEnd::upgrading) {
    auto* progress = new QWidget(card);
    progress->setObjectName(key + QStringLiteral("-progress"));
    auto* two = new QVBoxLayout(progress);
    two->setContentsMargins(0, 0, 0, 0);
    two->setSpacing(1);
    two->addWidget(plainLabel(row.progress, 12.5, 800, argb(Kit::amber), progress));
    two->addWidget(plainLabel(row.progressDays, 11.5, 600, argb(Kit::amber), progress));
    across->addWidget(progress, 0, Qt::AlignVCenter);
  } else if (row.end == FacilityEnd::upgrade) {
    auto* up = new UpgradeButton(row.upgradeCost, card);
    up->setObjectName(key + QStringLiteral("-upgrade"));
    // The card is the connection's context, so the handler goes with it, and the sheet is tested
    // because it is held by a guarded pointer.
    QObject::connect(up, &QAbstractButton::clicked, card, [owner, index] {
      if (owner) owner->upgradeBuilding(index);
    });
    across->addWidget(up, 0, Qt::AlignVCenter);
  }
  // Decided apart from the upgrade state, so a row may show its progress and still offer
  // demolition.
  if (row.demolish) {
    IconButton* down = tintedIconButton("delete", QStringLiteral("هدم"), argb(Kit::red), card);
    down->setObjectName(key + QStringLiteral("-demolish"));
    QObject::connect(down, &QAbstractButton::clicked, card, [owner, index] {
      if (owner) owner->demolishBuilding(index);
    });
    across->addWidget(down, 0, Qt::AlignVCenter);
  }
  return card;
}

/// An army in the province: ours opens its sheet, another country's is a card that does nothing.
QWidget* _pvArmyCard(const ProvinceArmyView& army, const QPointer<GameController>& target, QWidget* from) {
  // Copied for the click handler, which runs long after the view's entry was read.
  const std::int64_t id = army.army;
  QWidget* card = nullptr;
  if (army.own) {
    // The parent is captured bare because the button is its child and cannot outlive it. The
    // controller has no such tie and is tested.
    auto* button = new EraCardButton(
        [from, target, id] {
          if (target) navigate(from, target.data(), ShowArmySheet{.army = id});
        },
        from);
    button->setText(army.title);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    card = button;
  } else {
    // The same look without a click handler; everything below is laid out alike for both kinds.
    card = new EraCard(from);
  }
  card->setObjectName(QStringLiteral("province-army-") + QString::number(id));
  auto* across = new QHBoxLayout(card);
  across->setContentsMargins(12, 8, 12, 8);
  across->setSpacing(10);
  across->addWidget(new CountryFlag(army.flag, 18, argb(Kit::grey), std::nullopt, card), 0, Qt::AlignVCenter);
  // Made without a parent: addLayout further down hands it to the row.
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(army.title, 13.5, 800, Qt::white, card));
  QLabel* sub = plainLabel(army.sub, 12, 500, argb(Kit::grey), card);
  sub->setObjectName(QStringLiteral("province-army-") + QString::number(id) + QStringLiteral("-sub"));
  texts->addWidget(sub);
  across->addLayout(texts, 1);
  // The arrow marks a card that opens something, so only our own armies get it.
  if (army.own) across->addWidget(new IconView(iconNamed("chevron_left"), 20, argb(Kit::grey), card));
  return card;
}

}  // namespace

// ---- The information tab ---------------------------------------------------------------------------

Info::Info(GameController& controller, const ProvinceInfoView& view, ProvinceSheet* sheet, int province,
           QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("province-info"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 8, 14, 18);
  column->setSpacing(10);

  // at() throws for a province outside the list, so the number must have been checked before the
  // page is built; showProvinceSheet does that.
  const ProvinceState& site = controller.state().provinces.at(static_cast<std::size_t>(province));
  // Both tests are needed: the view decides whether to show the memorial, and the scar itself is
  // dereferenced in the next step.
  if (view.memorial && site.nuclearScar) {
    auto* memorial = new NuclearMemorial(controller.state(), *site.nuclearScar, false, this);
    memorial->setObjectName(QStringLiteral("province-memorial"));
    column->addWidget(memorial);
  }
  if (view.bankNote)
    column->addWidget(
        wrappedLabel(*view.bankNote, 13.5, 800, Kit::amber, QStringLiteral("province-bank"), this));

  // The tiles are gathered first because the grid takes them all at once.
  std::vector<QWidget*> tiles;
  for (const ProvinceTileView& t : view.tiles) {
    // A colour of 0 in the view means none and is passed on as an invalid QColor.
    auto* tile = new StatTile({.label = t.label,
                               .value = t.value,
                               .icon = _pvTileIcon(t.key),
                               .color = t.color ? argb(t.color) : QColor(),
                               .sub = t.sub},
                              this);
    tile->setObjectName(QStringLiteral("province-tile-") + t.key);
    tiles.push_back(tile);
  }
  column->addWidget(new StatGrid(tiles, 150, this));

  // The heading and the chips come together, so a province without deposits shows no empty
  // section.
  if (!view.deposits.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("الثروات الطبيعية"), iconNamed("diamond"), nullptr,
                                       argb(provinceAccent()), this));
    auto* chips = new ChipWrap(6, this);
    chips->setObjectName(QStringLiteral("province-deposits"));
    // The chip is handed over through its parent alone, which also owns it, so the pointer need
    // not be kept.
    for (const DepositChipView& chip : view.deposits) new DepositChip(chip, chips);
    column->addWidget(chips);
  }

  // Unlike deposits and armies, this heading is shown even when the list under it is empty.
  auto* title =
      new SectionTitle(view.facilitiesTitle, iconNamed("factory"), nullptr, argb(provinceAccent()), this);
  title->setObjectName(QStringLiteral("province-facilities-title"));
  column->addWidget(title);
  if (view.limited)
    column->addWidget(
        wrappedLabel(*view.limited, 12.5, 600, Kit::grey, QStringLiteral("province-limited"), this));

  // The rows' handlers run later, when the controller or the sheet may be gone, so they get
  // guarded pointers.
  const QPointer<GameController> target(&controller);
  const QPointer<ProvinceSheet> owner(sheet);
  for (const FacilityRowView& row : view.facilities)
    column->addWidget(_pvFacilityCard(row, target, owner, this));

  if (!view.armies.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("القوات في الإقليم"), iconNamed("shield"), nullptr,
                                       argb(Kit::sky), this));
    for (const ProvinceArmyView& army : view.armies) column->addWidget(_pvArmyCard(army, target, this));
  }

  column->addWidget(new LandBox(controller, province, this));
  // Takes up the spare height, which keeps the sections packed at the top of a tall page.
  column->addStretch(1);
}

// ---- The upgrade dialog -----------------------------------------------------------------------------

void showUpgradePreview(QWidget* context, const UpgradePreviewView& preview, std::function<void(bool)> done) {
  // A dialog closed without a value counts as a no. The handler keeps its own copy of done, which
  // leaves the parameter usable at the end of this function.
  auto* route = new DialogRoute(true, [done](const QVariant& value) {
    if (done) done(value.isValid() && value.toBool());
  });
  route->setObjectName(QStringLiteral("upgrade-preview"));
  QWidget* box = route->box();
  box->setFixedWidth(440);
  QBoxLayout* content = route->content();
  content->addWidget(wrappedLabel(preview.title, 17, 800, 0xFFFFFFFF, QStringLiteral("upgrade-title"), box));
  content->addSpacing(8);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  // Matches the fixed width of the labels below, so the figures of all rows start at the same
  // place.
  grid->setColumnMinimumWidth(0, 120);
  for (int i = 0; i < static_cast<int>(preview.lines.size()); ++i) {
    const UpgradeLineView& line = preview.lines[static_cast<std::size_t>(i)];
    // Numbered by row, so the widgets of the first line are "upgrade-line-0-now" and
    // "upgrade-line-0-next".
    const QString name = QStringLiteral("upgrade-line-") + QString::number(i);
    QLabel* label = plainLabel(line.label, 12.5, 600, argb(Kit::grey), box);
    label->setFixedWidth(120);
    grid->addWidget(label, i, 0);
    // A figure with its good's name ("190 ألف برميل وقود ومشتقات") is wider than its share of the box:
    // it wraps rather than being cut at the box's edge.
    QLabel* now = plainLabel(line.now, 13, 600, Qt::white, box);
    now->setObjectName(name + QStringLiteral("-now"));
    now->setWordWrap(true);
    grid->addWidget(now, i, 1);
    // In a right-to-left layout the columns run from right to left, so this left-pointing arrow
    // leads from the present figure to the next one.
    grid->addWidget(new IconView(iconNamed("arrow_back"), 16, argb(Kit::grey), box), i, 2);
    QLabel* next = plainLabel(line.next, 13, 800, argb(Kit::green), box);
    next->setObjectName(name + QStringLiteral("-next"));
    next->setWordWrap(true);
    grid->addWidget(next, i, 3);
  }
  // The two figure columns share the spare width equally, while the label and the arrow keep
  // theirs.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  content->addLayout(grid);
  if (preview.effectsNote) {
    content->addSpacing(6);
    content->addWidget(
        wrappedLabel(*preview.effectsNote, 12, 500, Kit::grey, QStringLiteral("upgrade-effects"), box));
  }
  content->addSpacing(8);
  content->addWidget(wrappedLabel(preview.cost, 14, 800, Kit::amber, QStringLiteral("upgrade-cost"), box));
  if (preview.damage)
    content->addWidget(
        wrappedLabel(*preview.damage, 12.5, 700, Kit::red, QStringLiteral("upgrade-damage"), box));
  content->addSpacing(12);
  addDialogChoice(route, QStringLiteral("تراجع"), QStringLiteral("upgrade-no"), QStringLiteral("رقِّ المنشأة"),
                  QStringLiteral("upgrade-yes"), argb(Kit::teal));
  // If the dialog could not be shown there is no choice to wait for, so the caller gets its no
  // here.
  if (!showDialogRoute(context, route) && done) done(false);
}

// ---- The frame ------------------------------------------------------------------------------------

ProvinceSheet::ProvinceSheet(GameController& controller, int province, bool openBuild,
                             std::optional<BuildingCategory> category, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      state_(controller, province),
      onBuild_(openBuild),
      category_(category) {
  setObjectName(QStringLiteral("province-sheet"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("province-tabs"));
  auto* across = new QHBoxLayout(bar_);
  across->setContentsMargins(10, 0, 10, 0);
  across->setSpacing(2);
  auto* info = new UnderlinedTab("info_outline", provinceAccent(), bar_);
  info->setObjectName(QStringLiteral("province-tab-info"));
  info->setLabel(QStringLiteral("معلومات الإقليم"));
  auto* build = new UnderlinedTab("construction", provinceAccent(), bar_);
  build->setObjectName(QStringLiteral("province-tab-build"));
  build->setLabel(QStringLiteral("البناء"));
  infoTab_ = info;
  buildTab_ = build;
  // A click goes through the same showTab as a change of the world, so page, tab marks and drawing
  // stay in step.
  connect(info, &QAbstractButton::clicked, this, [this] {
    sfx(Sfx::tap);
    showTab(false);
  });
  connect(build, &QAbstractButton::clicked, this, [this] {
    sfx(Sfx::tap);
    showTab(true);
  });
  across->addWidget(info);
  across->addWidget(build);
  across->addStretch(1);
  column->addWidget(bar_);

  stack_ = new QStackedWidget(this);
  // Created without a parent; adding it to the stack gives it one. The build menu is not made here
  // but in update, once the province allows building.
  info_ = new LivePage;
  info_->setObjectName(QStringLiteral("province-info-scroll"));
  stack_->addWidget(info_);
  column->addWidget(stack_, 1);

  // The class's own update hides QWidget's: inside this class the name means reading the world
  // again, not asking for a repaint.
  connect(&controller, &GameController::changed, this, &ProvinceSheet::update);
  // Must stay last: it uses the bar, both tabs, the stack and the information page, and it draws
  // the first tab.
  update();
}

// Asking for the build tab without a menu falls back to the information tab and forgets the
// request, as onBuild_ is overwritten. A sheet opened on building in a province that does not
// allow it therefore starts on information.
void ProvinceSheet::showTab(bool build) {
  onBuild_ = build && menu_ != nullptr;
  // The page is brought up to date before the stack turns to it, so old figures do not appear
  // first.
  if (onBuild_)
    menu_->refresh();
  else
    drawInfo_();
  // The cast gives both branches a common type, which two different widget pointers do not have by
  // themselves.
  stack_->setCurrentWidget(onBuild_ ? static_cast<QWidget*>(menu_) : info_);
  // Set from the outcome and not from the request, so the marks are right after a fallback too.
  infoTab_->setChecked(!onBuild_);
  buildTab_->setChecked(onBuild_);
}

// Works in two steps: nothing is read unless the world changed since the last reading, and nothing
// is rebuilt unless the new view differs from the one on show.
void ProvinceSheet::drawInfo_() {
  if (!infoStale_ || !controller_ || controller_->disposed()) return;
  infoStale_ = false;
  ProvinceInfoView view = state_.info();
  // An equal view leaves the present widgets in place. The first call always passes, because
  // nothing has been shown yet.
  if (infoShown_ && *infoShown_ == view) return;
  info_->setPage(new Info(*controller_, view, this, state_.province(), info_->place()));
  // Only now may the view be moved away, since Info was built from it just above.
  infoShown_ = std::move(view);
}

// Runs once from the constructor and then on each change of the world. It makes or removes the
// build menu, marks both pages stale and redraws the one on show.
void ProvinceSheet::update() {
  if (!controller_ || controller_->disposed()) return;
  GameController& controller = *controller_;
  const bool buildable = state_.buildable();
  // The menu is made only once and kept while building stays allowed. One made after a loss of
  // that right starts from the category the sheet was opened with.
  if (buildable && !menu_) {
    menu_ = new BuildMenu(controller, state_.province(), category_);
    stack_->addWidget(menu_);
  } else if (!buildable && menu_) {
    // The tab goes with the right to build; its category is forgotten with it.
    stack_->removeWidget(menu_);
    // Hidden at once but deleted later from the event loop, since a change of the world can arrive
    // while one of the menu's own handlers is still running.
    menu_->hide();
    menu_->deleteLater();
    // Cleared at once, so that showTab below sees no menu and turns to the information tab, and a
    // later update can make a new one.
    menu_ = nullptr;
  }
  // With only the information page left there is nothing to choose between, so the whole bar goes.
  bar_->setVisible(buildable);
  // Only the tab on show is drawn now; the other one when it is shown.
  infoStale_ = true;
  if (menu_) menu_->markStale();
  // Passing the current tab keeps the player where they were, unless the menu has just been
  // removed.
  showTab(onBuild_);
}

// Shows the preview first and sends the command only after a yes. The world may move on in
// between, so the building is remembered by value and looked up again.
void ProvinceSheet::upgradeBuilding(int index) {
  if (!controller_ || controller_->disposed()) return;
  const auto& list = controller_->state().provinces.at(static_cast<std::size_t>(state_.province())).buildings;
  // The index dates from when the row was drawn: with 3 buildings left, 3 and above are dropped,
  // and so is the negative index of a row without a building.
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  // A copy and not a reference, because the list may change or move in memory while the dialog is
  // open. It also tells the later lookup which building was meant.
  const BuildingInstance shown = list[static_cast<std::size_t>(index)];
  const QString success = QStringLiteral("بدأت ترقية ") + qtext(buildingDef(shown.type).name);
  showUpgradePreview(
      this, state_.preview(shown), whenShown(this, [this, index, shown, success](bool yes) {
        // Tested again because the answer comes later than the checks at the top.
        if (!yes || !controller_ || controller_->disposed()) return;
        // Places shift when an earlier building goes: with the first one demolished, the building
        // once at 3 stands at 2. The command must use the place found now, not the one clicked.
        const int now = facilityIndex(
            controller_->state().provinces.at(static_cast<std::size_t>(state_.province())), index, shown);
        runAct(_pvAnswers(this), *controller_, state_.upgrade(now).first, {.success = success});
      }));
}

// Follows the same pattern as the upgrade: check the place, keep a copy, ask, then look the
// building up again before sending the command.
void ProvinceSheet::demolishBuilding(int index) {
  if (!controller_ || controller_->disposed()) return;
  const auto& list = controller_->state().provinces.at(static_cast<std::size_t>(state_.province())).buildings;
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  const BuildingInstance shown = list[static_cast<std::size_t>(index)];
  // Read from the definition now, as the question's title needs it before any answer comes.
  const QString name = qtext(buildingDef(shown.type).name);
  DialogService::current().confirm(
      this,
      {.title = QStringLiteral("هدم ") + name + QStringLiteral("؟"),
       .text = QStringLiteral("سيُفقد المبنى ويقل الناتج المحلي. لا يمكن التراجع."),
       .accept = QStringLiteral("هدم"),
       .cancel = QStringLiteral("إلغاء"),
       .acceptColor = argb(Kit::red)},
      whenShown(this, [this, index, shown](bool yes) {
        if (!yes || !controller_ || controller_->disposed()) return;
        // The old place and the copy go in together, so the lookup can tell the building shown
        // from another that has taken its place.
        const int now = facilityIndex(
            controller_->state().provinces.at(static_cast<std::size_t>(state_.province())), index, shown);
        runAct(_pvAnswers(this), *controller_, state_.demolish(now));
      }));
}

// ---- Opening ------------------------------------------------------------------------------------

void showProvinceSheet(QWidget* context, GameController& controller, int province,
                       std::optional<BuildingCategory> category, bool openBuild, std::function<void()> done) {
  // For 3 provinces only 0 to 2 pass. Any other number opens nothing, yet done still runs, so a
  // caller waiting for the sheet to close is not left hanging.
  if (province < 0 || province >= static_cast<int>(controller.state().provinces.size())) {
    if (done) done();
    return;
  }
  showPanelSheet(
      context, controller, 0.9,
      [province, category, openBuild](GameController& controller) -> QWidget* {
        // The builder captures its values by copy, as it may run after this function has returned.
        // It works with the controller it is given, not with the one outside.
        auto* body = new ProvinceSheet(controller, province, openBuild, category);
        auto* help = new HelpButton(QStringLiteral("build"));
        help->setObjectName(QStringLiteral("province-help"));
        // The title is read from the sheet's own state, so the body has to exist before its frame
        // is described.
        return namedGameSheet(QStringLiteral("province-frame"), {.title = body->state().title(),
                                                                 .icon = iconNamed("place"),
                                                                 .iconColor = argb(provinceAccent()),
                                                                 .child = body,
                                                                 .actions = {help}});
      },
      std::move(done));
}

// Lets other screens open the sheet by navigating with a ShowProvinceSheet value, without calling
// this code directly.
void registerProvinceSheet(Navigator& navigator) {
  addGameEntry<ShowProvinceSheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowProvinceSheet& entry, auto done) {
        // The entry's province becomes an int here, the type whose range showProvinceSheet checks,
        // and done is passed on so that the navigator hears of the end.
        showProvinceSheet(window, controller, static_cast<int>(entry.province), entry.category,
                          entry.openBuild, done);
      });
}

}  // namespace dravik
