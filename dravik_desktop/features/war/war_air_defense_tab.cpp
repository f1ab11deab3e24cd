/*
 * Builds a scrolling page of our air defences from one view snapshot and turns its buttons into
 * game commands. The constructor sets up the scroll area once, and a rebuild reads the snapshot
 * again and hands over a whole new page, so widgets are replaced rather than updated. Presses
 * reach the engine through runAct, either straight from a button or after a confirmation, a unit
 * picker or a map pick. Those steps can finish after the tab or the controller is gone, so
 * callbacks hold guarded pointers and copied ids instead of references into the snapshot.
 */
#include "features/war/war_air_defense_tab.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/war_air_defense_tab_parts.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/era_card.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/defense_command.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

// Turns the type's name into the suffix shared by the object names of its row, total, make,
// research and deploy widgets, so one type's widgets can be found by the same key.
QString _adKey(UnitType type) {
  return qtext(toName(type));
}

/// A small label: a tick and the colour when on, a cross in grey when off.
QWidget* _tag(const QString& text, bool on, unsigned int color, const QString& name, QWidget* parent) {
  const QColor tint = on ? argb(color) : argb(Kit::grey);
  QLabel* label =
      plainLabel((on ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + text, 11.5, 700, tint, parent);
  label->setObjectName(name);
  label->setAccessibleName(on ? QStringLiteral("on") : QStringLiteral("off"));
  label->setContentsMargins(8, 3, 8, 3);
  // The fill uses the same tint as the text, at 16% opacity when on and 8% when off. HexArgb below
  // keeps that alpha in the style sheet; the default colour name drops it and would paint a solid
  // box.
  const QColor fill = withOpacity(tint, on ? 0.16 : 0.08);
  label->setStyleSheet(
      QStringLiteral("QLabel { background: %1; border-radius: 8px; }").arg(fill.name(QColor::HexArgb)));
  return label;
}

/// A row with a tap: the era's card, the map on a press.
class AdTapRow : public EraCard {
 public:
  AdTapRow(std::function<void()> tap, QWidget* parent) : EraCard(parent), tap_(std::move(tap)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acts on release, and only for the left button with the pointer still inside the row, so
    // dragging off before letting go cancels the tap. An empty tap_ is skipped, because calling an
    // empty std::function throws.
    if (event->button() == Qt::LeftButton && tap_ && rect().contains(event->position().toPoint())) tap_();
    QWidget::mouseReleaseEvent(event);
  }

 private:
  std::function<void()> tap_;
};

/// A rounded box tinted with a colour around its layout.
class AdBox : public QWidget {
 public:
  AdBox(unsigned int color, QWidget* parent) : QWidget(parent), color_(argb(color)) {}

 protected:
  // Painted by hand so the tint follows the widget's size, with one colour giving both a 35%
  // border and an 8% fill.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withOpacity(color_, 0.35), 1));
    p.setBrush(withOpacity(color_, 0.08));
    // The half-pixel inset centres the 1-pixel pen inside the widget: at a width of 100 the
    // outline runs from 0.5 to 99.5 and covers 0 to 100. Without it, half of the line would be
    // clipped at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
  }

 private:
  QColor color_;
};

}  // namespace

// ---- The tab ------------------------------------------------------------------------------------

AirDefense::AirDefense(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("war-airdefense"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("war-airdefense-scroll"));
  frame->addWidget(scroll_);
  // Has to come last: rebuild() hands its page to scroll_, which must exist by then.
  rebuild();
}

// Replaces the whole page with one made from the current state. With the controller gone it
// returns early and the page already on show stays.
void AirDefense::rebuild() {
  if (!controller_) return;
  scroll_->setPage(build_());
}

QWidget* AirDefense::build_() {
  // Must run before any box is made, since the arm label, layers, sites, cities and strikes below
  // are all read from view_. Replacing it also invalidates references into the former snapshot,
  // which is why the button callbacks copy the values they need.
  view_ = airDefenseView(*controller_);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("war-airdefense-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(12);
  column->addWidget(pressBox_(page));
  for (const DefenseLayerView& l : view_.layers) column->addWidget(layerBox_(l, page));
  column->addWidget(wrappedLabel(
      QStringLiteral(
          "البطاريات في المستودع تحمي منطقة العاصمة. انشرها في المدن المهمة والجبهات لتوسيع المظلة."),
      12.5, 700, Kit::amber, QStringLiteral("ad-depot-note"), page));
  addSites_(column, page);
  addCities_(column, page);
  addStrikes_(column, page);
  // The stretch takes the spare height, so a short page keeps its boxes together at the top
  // instead of spreading them out.
  column->addStretch(1);
  return page;
}

/// One press: spread every battery, or arm them all.
QWidget* AirDefense::pressBox_(QWidget* page) {
  QPointer<AirDefense> self(this);
  // Makes a button action from a command. The command is moved into the action and stays unchanged
  // when it runs, so the same button can send it again. The tab and controller are checked at the
  // press, not when the button is built.
  auto send = [self](GameCommand command) {
    return [self, command = std::move(command)] {
      if (self && self->controller_) runAct(answerContext(self), *self->controller_, command);
    };
  };

  auto* press = new AdBox(Kit::amber, page);
  press->setObjectName(QStringLiteral("ad-one-press"));
  auto* pressColumn = new QVBoxLayout(press);
  pressColumn->setContentsMargins(14, 12, 14, 12);
  pressColumn->setSpacing(8);
  pressColumn->addWidget(plainLabel(QStringLiteral("بضغطة واحدة"), 15, 800, Qt::white, press));
  auto* spread = new PrimaryButton({.label = QStringLiteral("انشر الدفاعات على كل أراضينا بالتساوي"),
                                    .action = send(GameCommand::defSpread),
                                    .icon = iconNamed("grid_view"),
                                    .color = argb(Kit::amber),
                                    .expand = true},
                                   press);
  spread->setObjectName(QStringLiteral("ad-spread"));
  pressColumn->addWidget(spread);
  pressColumn->addWidget(wrappedLabel(
      QStringLiteral("تجمع كل البطاريات (المستودع والمواقع) وتنشرها: المدن الأكبر أولاً، ومواقع متباعدة "
                     "تغطي كل منها أرضاً جديدة، ثم الباقي بالتساوي."),
      12, 500, Kit::grey, QStringLiteral("ad-spread-note"), press));
  auto* arm = new GhostButton({.label = view_.armLabel,
                               .action = send(GameCommand::defArm),
                               .icon = iconNamed("inventory_2"),
                               .color = argb(Kit::amber),
                               .expand = true},
                              press);
  arm->setObjectName(QStringLiteral("ad-arm"));
  pressColumn->addWidget(arm);
  pressColumn->addWidget(wrappedLabel(
      QStringLiteral("لكل بطارية بعيدة المدى 8 صواريخ اعتراضية، ولكل قصيرة المدى 4، ولكل درع صاروخي 6 "
                     "صواريخ درع. يطلب ما ينقص من مصانعنا، أو يشتريه من دولة صديقة إن لم نستطع صنعه."),
      12, 500, Kit::grey, QStringLiteral("ad-arm-note"), press));
  return press;
}

/// One defence layer: its head, then a row for each weapon type in it.
QWidget* AirDefense::layerBox_(const DefenseLayerView& l, QWidget* page) {
  auto* box = new AdBox(l.color, page);
  box->setObjectName(l.key);
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(14, 12, 14, 12);
  boxColumn->setSpacing(10);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(l.icon, 22, argb(l.color), box));
  head->addWidget(plainLabel(l.title, 15, 800, Qt::white, box), 1);
  boxColumn->addLayout(head);
  boxColumn->addWidget(wrappedLabel(l.desc, 12, 500, Kit::grey, QString(), box));
  for (const DefenseRowView& row : l.rows) boxColumn->addWidget(defenseRow_(row, l.color, box));
  return box;
}

/// A weapon type's row: its total, the orders to make more and the deployment from the depot.
QWidget* AirDefense::defenseRow_(const DefenseRowView& row, unsigned int color, QWidget* box) {
  QPointer<AirDefense> self(this);
  const QString key = _adKey(row.type);
  auto* item = new QWidget(box);
  item->setObjectName(QStringLiteral("ad-row-") + key);
  auto* itemColumn = new QVBoxLayout(item);
  itemColumn->setContentsMargins(0, 4, 0, 0);
  itemColumn->setSpacing(6);
  auto* first = new QHBoxLayout;
  first->setSpacing(10);
  first->addWidget(new IconView(unitIcon(row.type), 24, argb(color), item));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(row.name, kitFont(14, 800), Qt::white, item));
  texts->addWidget(wrappedLabel(row.line, 11.5, 500, Kit::grey, QString(), item));
  first->addLayout(texts, 1);
  // A total of zero is drawn in red, so a weapon we lack stands out from the white totals.
  QLabel* total = plainLabel(Fmt::count(static_cast<double>(row.total)), 20, 900,
                             row.total == 0 ? argb(Kit::red) : QColor(Qt::white), item);
  total->setObjectName(QStringLiteral("ad-total-") + key);
  first->addWidget(total);
  itemColumn->addLayout(first);
  auto* buttons = new ChipWrap(6, item);
  // Holds the make buttons, the research note and the deploy button together. The three parts are
  // decided separately by the view: makeCounts gives the buttons, canMake the note and deploy the
  // last button, so a row may show any mix of them or an empty wrap.
  for (int n : row.makeCounts) {
    // Copied because row refers into view_, which the next build replaces while this callback may
    // still exist.
    const UnitType type = row.type;
    auto* make = new GhostButton({.label = QStringLiteral("اصنع ") + Fmt::count(n),
                                  .action =
                                      [self, type, n] {
                                        if (self) self->orderUnits(type, n);
                                      },
                                  .icon = iconNamed("add"),
                                  .color = argb(color),
                                  .compact = true},
                                 buttons);
    // The count is part of the name because one type can have several of these buttons: counts of
    // 1 and 5 give names ending in "-1" and "-5".
    make->setObjectName(QStringLiteral("ad-make-") + key + QStringLiteral("-") + QString::number(n));
  }
  if (!row.canMake) {
    QLabel* note =
        plainLabel(QStringLiteral("تحتاج بحثاً أعلى أو اشترِها من حليف"), 12, 700, argb(Kit::amber), buttons);
    note->setObjectName(QStringLiteral("ad-research-") + key);
  }
  if (row.deploy) {
    // The press carries just the type. The place is chosen later on the map, and deployUnits sends
    // one unit per pick.
    const UnitType type = row.type;
    auto* deploy = new GhostButton({.label = row.deployLabel,
                                    .action =
                                        [self, type] {
                                          if (self) self->deployUnits(type);
                                        },
                                    .icon = iconNamed("place"),
                                    .color = argb(Kit::green),
                                    .compact = true},
                                   buttons);
    deploy->setObjectName(QStringLiteral("ad-deploy-") + key);
  }
  itemColumn->addWidget(buttons);
  return item;
}

void AirDefense::addSites_(QVBoxLayout* column, QWidget* page) {
  QPointer<AirDefense> self(this);
  QPointer<GameController> target(controller_);
  auto* sitesTitle = new SectionTitle(view_.sitesTitle, iconNamed("radar"), nullptr, argb(Kit::sky), page);
  sitesTitle->setObjectName(QStringLiteral("ad-sites-title"));
  sitesTitle->setAccessibleName(view_.sitesTitle);
  column->addWidget(sitesTitle);
  // With no sites the note takes the place of the list, and the loop below adds nothing.
  if (view_.sites.empty())
    column->addWidget(wrappedLabel(QStringLiteral("لا مواقع دفاع بعد: انشر البطاريات بالزر في الأعلى."), 12.5,
                                   500, Kit::grey, QStringLiteral("ad-no-sites"), page));
  for (const DefenseSiteView& site : view_.sites) {
    // The tap needs only the province number, so it is copied and the callback doesn't depend on
    // the site entry outliving this build.
    const int province = site.province;
    auto* row = new AdTapRow(
        [self, target, province] {
          if (self && target) navigate(self, target.data(), OpenMap{.province = province});
        },
        page);
    row->setObjectName(QStringLiteral("ad-site-") + QString::number(site.army));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed("radar"), 22, argb(Kit::sky), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new LineText(site.name, kitFont(14, 800), Qt::white, row));
    texts->addWidget(
        wrappedLabel(site.units, 12, 500, Kit::grey, row->objectName() + QStringLiteral("-units"), row));
    line->addLayout(texts, 1);
    // The army id names the row and its button and is what reinforceSite looks up again at the
    // press, so a site that has disappeared since the build is noticed there.
    const std::int64_t id = site.army;
    auto* reinforce = new GhostButton({.label = QStringLiteral("تعزيز"),
                                       .action =
                                           [self, id] {
                                             if (self) self->reinforceSite(id);
                                           },
                                       .color = argb(Kit::sky),
                                       .compact = true},
                                      row);
    reinforce->setObjectName(QStringLiteral("ad-reinforce-") + QString::number(id));
    line->addWidget(reinforce);
    column->addWidget(row);
  }
}

void AirDefense::addCities_(QVBoxLayout* column, QWidget* page) {
  QPointer<AirDefense> self(this);
  QPointer<GameController> target(controller_);
  auto* citiesTitle = new SectionTitle(QStringLiteral("حماية مدننا الكبرى"), iconNamed("location_city"),
                                       nullptr, argb(Kit::sky), page);
  citiesTitle->setObjectName(QStringLiteral("ad-cities-title"));
  column->addWidget(citiesTitle);
  for (const DefenseCityView& city : view_.cities) {
    const int province = city.province;
    auto* row = new AdTapRow(
        [self, target, province] {
          if (self && target) navigate(self, target.data(), OpenMap{.province = province});
        },
        page);
    // The province number is the base of the row's names: province 12 gives "ad-city-12", with
    // "-icon", "-air" and "-missile" added for its parts.
    const QString key = QStringLiteral("ad-city-") + QString::number(province);
    row->setObjectName(key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    // The icon's colour comes from the view's own covered flag, while the two tags show air and
    // missile separately. A change to what counts as covered belongs in the view, not here.
    auto* icon =
        new IconView(iconNamed("location_city"), 22, argb(city.covered ? Kit::green : Kit::red), row);
    icon->setObjectName(key + QStringLiteral("-icon"));
    line->addWidget(icon);
    line->addWidget(new LineText(city.name, kitFont(14, 800), Qt::white, row), 1);
    line->addWidget(_tag(QStringLiteral("جوي"), city.air, Kit::sky, key + QStringLiteral("-air"), row));
    line->addWidget(
        _tag(QStringLiteral("صاروخي"), city.missile, Kit::violet, key + QStringLiteral("-missile"), row));
    column->addWidget(row);
  }
}

/// The latest strikes on us, when there were any.
void AirDefense::addStrikes_(QVBoxLayout* column, QWidget* page) {
  // Returns before the title is made, so a country that hasn't been struck gets no empty section.
  if (view_.strikes.empty()) return;
  auto* strikesTitle = new SectionTitle(QStringLiteral("آخر الضربات علينا"), iconNamed("crisis_alert"),
                                        nullptr, argb(Kit::red), page);
  strikesTitle->setObjectName(QStringLiteral("ad-strikes-title"));
  column->addWidget(strikesTitle);
  for (std::size_t i = 0; i < view_.strikes.size(); ++i) {
    auto* row = new AdBox(Kit::red, page);
    // Named by position in the view's list, not by the strike itself, so "ad-strike-0" may be a
    // different strike after a rebuild.
    row->setObjectName(QStringLiteral("ad-strike-") + QString::number(i));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed("crisis_alert"), 20, argb(Kit::red), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new LineText(view_.strikes[i].title, 13.5, 800, Qt::white, row));
    texts->addWidget(wrappedLabel(view_.strikes[i].sub, 12, 500, Kit::grey,
                                  row->objectName() + QStringLiteral("-sub"), row));
    line->addLayout(texts, 1);
    column->addWidget(row);
  }
}

// ---- The flows ----------------------------------------------------------------------------------

void AirDefense::orderUnits(UnitType type, int count) {
  if (!controller_) return;
  // What the engine would refuse at once is said at once, without asking first.
  if (const std::optional<std::string> refusal =
          controller_->sim().military().orderBlocker(controller_->state().player, type, count)) {
    showToast(answerContext(this), QString::fromStdString(*refusal), true);
    return;
  }
  QPointer<AirDefense> self(this);
  DialogService::current().confirm(
      this, defenseOrderAsk(type, count), whenShown(this, [self, type, count](bool yes) {
        // The answer comes later, so the tab and the controller are checked again before either is
        // used.
        if (!yes || !self || !self->controller_) return;
        runAct(answerContext(self), *self->controller_, GameCommand::order(type, count),
               {.success = QStringLiteral("أُضيف إلى خط الإنتاج")});
      }));
}

// Moves batteries from the depot to an existing site, in numbers the player picks. A site id that
// no longer matches an army ends the flow without a message.
void AirDefense::reinforceSite(std::int64_t site) {
  if (!controller_) return;
  const GameState& state = controller_->state();
  const Army* army = controller_->sim().index.armyById(site);
  if (!army) return;
  const CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
  // Gathers only types with stock. With 5 long-range, 0 missile-defence and 2 short-range
  // batteries, the picker is offered two types; an empty result therefore means that the depot
  // holds none of the three.
  UnitCounts available;
  for (UnitType type :
       {UnitType::longRangeAirDefense, UnitType::missileDefense, UnitType::shortRangeAirDefense})
    if (const std::int64_t n = own.depotCount(type); n > 0) available.insertOrAssign(type, n);
  if (available.empty()) {
    showToast(answerContext(this), QStringLiteral("لا بطاريات في المستودع: اصنعها أو اشترِها أولاً"), true);
    return;
  }
  QPointer<AirDefense> self(this);
  // The army pointer is used only up to here, for the province in the title. The callback carries
  // the id instead, because the game may have changed by the time the player answers.
  navigate(
      this, controller_.data(),
      PickUnits{.available = available,
                .confirmLabel = QStringLiteral("عزّز"),
                .explanation = QStringLiteral("اختر عدد البطاريات التي تنضم إلى هذا الموقع من المستودع."),
                .title = QStringLiteral("تعزيز موقع ") + adPlace(state, army->province)},
      whenShown(this, [self, site](std::optional<UnitCounts> chosen) {
        // No value means that nothing was chosen.
        if (!chosen || !self || !self->controller_) return;
        // Types left at zero are dropped, so a choice of 3 long-range and 0 short-range sends just
        // the 3 long-range. If everything was zero, no command is sent.
        UnitCounts units;
        for (const auto& [type, n] : *chosen)
          if (n > 0) units.insertOrAssign(type, n);
        if (units.empty()) return;
        runAct(answerContext(self), *self->controller_, GameCommand::defenseReinforce(site, units));
      }));
}

// Puts one unit of the type into a new army in a province picked on the map, which opens centred
// on our capital.
void AirDefense::deployUnits(UnitType type) {
  if (!controller_) return;
  const GameState& state = controller_->state();
  const int capital = state.atlasRef().countries.at(static_cast<std::size_t>(state.player)).capitalProvince;
  QPointer<GameController> target(controller_);
  MapPick pick{.prompt = QStringLiteral("أين تنشر ") + adName(type) + QStringLiteral("؟"),
               .validator = [target](std::int64_t p) -> std::optional<QString> {
                 if (!target) return QStringLiteral("اختر محافظة نسيطر عليها");
                 return deployRefusal(target->state(), p);
               },
               .confirmLabel = QStringLiteral("انشر هنا")};
  // The map is a page below the overlay: the sheet steps aside while it is open and comes back as it was.
  QPointer<SheetRoute> route(SheetRoute::of(this));
  QPointer<AirDefense> self(this);
  // The route is null when the tab isn't inside a sheet; then there is nothing to hide here or to
  // bring back later.
  if (route) route->hide();
  navigate(this, controller_.data(), OpenMap{.province = capital, .zoom = 2.5, .pick = std::move(pick)},
           [route, self, type](std::optional<std::int64_t> picked) {
             // Comes before the check of the pick, because a cancelled pick ends up here too and
             // would otherwise leave the sheet hidden. For the same reason stillShown is tested by
             // hand below: bringing the sheet back must not depend on its result.
             if (route) {
               route->show();
               route->raise();
             }
             if (!picked || !self || !self->controller_ || !stillShown(QPointer<QWidget>(self.data())))
               return;
             const int p = static_cast<int>(*picked);
             // Sends a single unit whatever the depot holds, so placing three batteries this way
             // takes three picks.
             runAct(
                 answerContext(self), *self->controller_, GameCommand::createArmy(p, UnitMap{{type, 1}}),
                 {.success = QStringLiteral("نُشرت المنظومة في ") + adPlace(self->controller_->state(), p)});
           });
}

}  // namespace dravik
