/*
 * Builds the card for ordering one unit type, with a count that can be halved, doubled or typed,
 * and offers local production or purchase abroad. unitOrderCardView and armsOffers read the game
 * and return plain display values, while UnitOrderCardState holds the count arithmetic. The card
 * takes its view once in the constructor; afterwards the count and its total change through
 * setCount. Making sends a command directly, whereas buying first opens a sheet of sellers whose
 * buttons send theirs. Callbacks may run after their widgets have gone, so they check guarded
 * pointers before acting.
 */
#include "features/war/unit_order_card.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <charconv>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/answer_context.h"
#include "ui/count_tap.h"
#include "ui/counted_units.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/era_card.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "rules/units.h"

namespace dravik {
namespace {

// Upper limit on the offers listed: of 30 sellers, the first 12 in the order given by armsSellers
// remain.
constexpr std::size_t kShownSellers = 12;

QString _countryId(const GameState& state, int country) {
  const WorldAtlas& atlas = state.atlasRef();
  // An index outside the atlas, including a negative one, gives an empty id instead of reading
  // beyond the array.
  return country >= 0 && static_cast<std::size_t>(country) < atlas.countries.size()
             ? qtext(atlas.countries[static_cast<std::size_t>(country)].id)
             : QString();
}

QString _countryName(const GameState& state, int country) {
  // A negative index gets the neutral-land label, so nameOf is not asked about a country that does
  // not exist.
  return country < 0 ? QStringLiteral("أرض محايدة") : qtext(state.nameOf(country));
}

}  // namespace

// ---- The view model -----------------------------------------------------------------------------

QString unitFigure(double value) {
  char buffer[64];
  // to_chars writes the shortest digits that read back as the same double, independent of the
  // locale. It adds no terminating zero, so the length has to come from end.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return QString::number(value);
  QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer));
  // Whole numbers come out bare, so 12 becomes 12.0 while 0.5 stays as it is. Exponent forms such
  // as 1e+30 are left alone, since a suffix would spoil them.
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
  return text;
}

UnitOrderCardView unitOrderCardView(const GameController& controller, UnitType type) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const MilitarySystem& military = sim.military();
  const int player = state.player;
  const CountryState& own = state.countries[static_cast<std::size_t>(player)];
  const UnitDef& def = unitDef(type);
  UnitOrderCardView view;
  view.type = type;
  view.key = qtext(toName(type));
  view.name = qtext(def.name);
  view.plural = qtext(def.plural);
  // Kept as a number beside the formatted price, because showCount_ multiplies it by the count
  // after each change.
  view.unitCost = military.unitCost(player, type);
  view.price = Fmt::moneyShort(view.unitCost) + QStringLiteral(" للوحدة");
  view.description = qtext(def.description);

  // Values at or below zero are left out, and joining the list afterwards puts separators only
  // between the figures that remain.
  QStringList figures;
  if (def.attack > 0) figures << QStringLiteral("هجوم ") + unitFigure(def.attack);
  if (def.airDefense > 0) figures << QStringLiteral("دفاع جوي ") + unitFigure(def.airDefense);
  if (def.naval > 0) figures << QStringLiteral("بحري ") + unitFigure(def.naval);
  if (def.strike > 0) figures << QStringLiteral("ضربة ") + unitFigure(def.strike);
  if (def.range > 0) figures << QStringLiteral("مدى ") + Fmt::count(def.range) + QStringLiteral(" كم");
  if (def.toughness > 0) figures << QStringLiteral("متانة ") + unitFigure(def.toughness);
  view.figures = figures.join(QStringLiteral(" · "));

  // Without materials the text stays empty, and the card then leaves out that label.
  if (!def.materials.empty()) {
    QStringList goods;
    for (const auto& [good, amount] : def.materials)
      goods << qtext(goodAmount(good, amount)) + QStringLiteral(" ") + qtext(goodDef(good).name);
    view.materials = QStringLiteral("المواد: ") + goods.join(QStringLiteral("، "));
  }

  // Local production needs three things at once: no facility obstacle, the technology, and
  // capacity in the factory type this unit uses. A factory type missing from the capacity map
  // counts as 0.
  const std::optional<std::string> facility = military.facilityBlocker(player, type);
  const bool researched = military.canProduce(own, type);
  const bool factory = military.factoryCapacity(player).valueOr(def.factory, 0) > 0;
  view.canMake = !facility && researched && factory;
  if (!view.canMake) {
    // Only the first reason that applies is shown. With no facility obstacle and the technology
    // present, the factory must be what is missing, so that branch needs no further test.
    if (facility) {
      view.blocker = qtext(*facility);
    } else if (researched) {
      view.blocker =
          QStringLiteral("تحتاج ") + qtext(buildingDef(def.factory).name) + QStringLiteral(" للتصنيع محلياً");
    } else if (const std::optional<std::string> industry = sim.geo().industryBlocker(player, type)) {
      // When the technology is lacking, a specific message from industryBlocker takes precedence
      // over the general text in the last branch.
      view.blocker = qtext(*industry);
    } else {
      view.blocker = QStringLiteral("تقنيتك لا تكفي للتصنيع المحلي — يمكنك الشراء");
    }
  }
  return view;
}

std::int64_t UnitOrderCardState::defaultCount(double cost) {
  // Each bound belongs to the next group: a cost of 0.1 gives 500, exactly 0.2 gives 50, 10 gives
  // 12, 100 gives 2 and 1000 gives 1.
  if (cost < 0.2) return 500;
  if (cost < 10) return 50;
  if (cost < 100) return 12;
  if (cost < 1000) return 2;
  return 1;
}

std::int64_t UnitOrderCardState::halved(std::int64_t count) {
  // Halves go away from zero: 3 gives 2, 1 stays 1.
  return std::max<std::int64_t>(1, count / 2 + count % 2);
}

std::int64_t UnitOrderCardState::doubled(std::int64_t count) {
  // Comparing with half the maximum before multiplying keeps the product from overflowing. If the
  // maximum were 1000, 499 would give 998 and 500 would give 1000.
  return count >= kMaxOrderCount / 2 ? kMaxOrderCount : count * 2;
}

std::optional<std::int64_t> UnitOrderCardState::typed(const QString& text) {
  const std::optional<qint64> count = readCount(text, kMaxOrderCount);
  // Zero is refused along with unreadable text, so the card keeps its present count instead of
  // ordering nothing.
  if (!count || *count <= 0) return std::nullopt;
  return *count;
}

std::vector<ArmsOfferView> armsOffers(const GameController& controller, UnitType type, std::int64_t count) {
  const GameState& state = controller.state();
  const MilitarySystem& military = controller.sim().military();
  const int player = state.player;
  std::vector<int> sellers = military.armsSellers(player, type);
  // The size check matters: resize on a shorter list would append zeros, and these would show up
  // as offers from country 0.
  if (sellers.size() > kShownSellers) sellers.resize(kShownSellers);
  std::vector<ArmsOfferView> offers;
  offers.reserve(sellers.size());
  for (int seller : sellers) {
    ArmsOfferView offer;
    offer.seller = seller;
    offer.flag = _countryId(state, seller);
    offer.name = _countryName(state, seller);
    offer.player = state.isPlayer(seller);
    // The price is asked for the count given, not for one unit. The relation is rounded to a whole
    // number, so 47.6 is shown as 48.
    offer.line = Fmt::money(military.armsPrice(type, count, player, seller)) + QStringLiteral(" · العلاقة ") +
                 QString::number(std::lround(state.relation(player, seller))) +
                 (offer.player ? QStringLiteral(" · لاعب: تتم الصفقة بموافقته") : QString());
    offer.button = offer.player ? QStringLiteral("اطلب الشراء") : QStringLiteral("شراء");
    // A sale by another player waits for that player's consent, so no message about a signed deal
    // is prepared for it.
    if (!offer.player) offer.success = QStringLiteral("تم توقيع الصفقة مع ") + offer.name;
    offers.push_back(std::move(offer));
  }
  return offers;
}

// ---- The card -----------------------------------------------------------------------------------

UnitOrderCard::UnitOrderCard(GameController& controller, UnitType type, std::optional<std::int64_t> count,
                             std::function<void(std::int64_t)> keep, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      view_(unitOrderCardView(controller, type)),
      keep_(std::move(keep)) {
  // A missing count, or one below 1, falls back to a default chosen by the cost in the unit
  // definition, not by the player's price shown on the card.
  count_ = count && *count >= 1 ? *count : UnitOrderCardState::defaultCount(unitDef(type).cost);
  // Set before the children are built, because most of their names start with objectName().
  setObjectName(QStringLiteral("order-card-") + view_.key);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* box = new EraCard(this);
  frame->addWidget(box);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(unitIcon(type), 22, argb(Kit::red), box));
  head->addWidget(new LineText(view_.name, kitFont(15, 800), Qt::white, box), 1);
  QLabel* price = plainLabel(view_.price, 13, 800, argb(Kit::amber), box);
  price->setObjectName(objectName() + QStringLiteral("-price"));
  head->addWidget(price);
  column->addLayout(head);
  if (!view_.description.isEmpty())
    column->addWidget(
        wrappedLabel(view_.description, 12, 500, Kit::grey, objectName() + QStringLiteral("-desc"), box));
  column->addWidget(
      wrappedLabel(view_.figures, 12, 600, 0xFFCBD5E1, objectName() + QStringLiteral("-figures"), box));
  if (!view_.materials.isEmpty())
    column->addWidget(
        wrappedLabel(view_.materials, 12, 500, Kit::grey, objectName() + QStringLiteral("-materials"), box));

  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  addStepper_(row, box);
  total_ = plainLabel(QString(), 13, 700, Qt::white, box);
  total_->setObjectName(objectName() + QStringLiteral("-total"));
  row->addWidget(total_, 1);
  addOrders_(row, box);
  column->addLayout(row);
  // The reason appears below the buttons. Buying stays available beside it, since addOrders_ adds
  // that button whatever canMake says.
  if (!view_.canMake)
    column->addWidget(
        wrappedLabel(view_.blocker, 12, 700, Kit::amber, objectName() + QStringLiteral("-blocker"), box));
  // Must come after addStepper_ and the creation of total_, whose pointers it uses without a
  // check. It does not call keep_, so a default count is not reported until the count is set.
  showCount_();
}

/// The count's stepper: halve, type a count, double.
void UnitOrderCard::addStepper_(QHBoxLayout* row, QWidget* box) {
  // The actions read count_ when clicked, not when built, so repeated clicks build on the current
  // value: halving goes from 12 to 6, 3, 2 and then 1.
  QPointer<UnitOrderCard> self(this);
  auto* minus = new TextButton({.label = QString(),
                                .action =
                                    [self] {
                                      if (self) self->setCount(UnitOrderCardState::halved(self->count_));
                                    },
                                .icon = iconNamed("remove"),
                                .color = argb(Kit::grey),
                                .compact = true},
                               box);
  minus->setObjectName(objectName() + QStringLiteral("-minus"));
  row->addWidget(minus);
  // Serves as the count display as well as the way to type one; showCount_ replaces its label
  // after each change.
  countButton_ = new TextButton({.label = Fmt::count(static_cast<double>(count_)),
                                 .action =
                                     [self] {
                                       if (self) self->typeCount();
                                     },
                                 .icon = iconNamed("edit"),
                                 .color = QColor(Qt::white),
                                 .compact = true},
                                box);
  countButton_->setObjectName(QStringLiteral("type-count-") + view_.key);
  row->addWidget(countButton_);
  auto* plus = new TextButton({.label = QString(),
                               .action =
                                   [self] {
                                     if (self) self->setCount(UnitOrderCardState::doubled(self->count_));
                                   },
                               .icon = iconNamed("add"),
                               .color = argb(Kit::grey),
                               .compact = true},
                              box);
  plus->setObjectName(objectName() + QStringLiteral("-plus"));
  row->addWidget(plus);
}

/// Make it in our factories when we can, or buy it.
void UnitOrderCard::addOrders_(QHBoxLayout* row, QWidget* box) {
  QPointer<UnitOrderCard> self(this);
  // Decided once from the stored view: when production is not possible the button is left out, not
  // shown disabled.
  if (view_.canMake) {
    auto* make = new PrimaryButton({.label = QStringLiteral("تصنيع"),
                                    .action =
                                        [self] {
                                          if (!self || !self->controller_) return;
                                          // The count is read at the click, so the order follows
                                          // the latest change made with the stepper or typed in.
                                          runAct(answerContext(self), *self->controller_,
                                                 GameCommand::order(self->view_.type, self->count_),
                                                 {.success = QStringLiteral("أُضيف ") + self->view_.plural +
                                                             QStringLiteral(" إلى طابور الإنتاج")});
                                        },
                                    .icon = iconNamed("factory"),
                                    .color = argb(Kit::red),
                                    .compact = true},
                                   box);
    make->setObjectName(objectName() + QStringLiteral("-make"));
    row->addWidget(make);
  }
  auto* buy = new GhostButton({.label = QStringLiteral("شراء"),
                               .action =
                                   [self] {
                                     if (self) self->openPurchase();
                                   },
                               .icon = iconNamed("shopping_cart"),
                               .color = argb(Kit::sky),
                               .compact = true},
                              box);
  buy->setObjectName(objectName() + QStringLiteral("-buy"));
  row->addWidget(buy);
}

void UnitOrderCard::setCount(std::int64_t count) {
  // The range is enforced here for the stepper and the typed count alike, so count_ stays at 1 or
  // more after a change and an order cannot be empty.
  count_ = std::clamp<std::int64_t>(count, 1, kMaxOrderCount);
  showCount_();
  // Called last, once the card shows the new value. The callback is optional and receives the
  // clamped count, not the requested one.
  if (keep_) keep_(count_);
}

void UnitOrderCard::showCount_() {
  countButton_->setText(Fmt::count(static_cast<double>(count_)));
  // The width of the label changes with its digits, so the layout is told to ask for the button's
  // size again; without this a longer number could keep the old width.
  countButton_->updateGeometry();
  total_->setText(QStringLiteral("= ") + Fmt::money(view_.unitCost * static_cast<double>(count_)));
}

void UnitOrderCard::typeCount() {
  QPointer<UnitOrderCard> self(this);
  auto* route =
      new DialogRoute(true, whenShown(this, [self](const QVariant& value) {
                        // Closing without a value leaves the count unchanged, and so does text
                        // that typed rejects, such as 0.
                        if (!self || !value.isValid()) return;
                        if (const std::optional<std::int64_t> n = UnitOrderCardState::typed(value.toString()))
                          self->setCount(*n);
                      }));
  QWidget* box = route->box();
  QBoxLayout* content = route->content();
  QLabel* title =
      plainLabel(QStringLiteral("كم ") + view_.plural + QStringLiteral("؟"), 17, 900, Qt::white, box);
  title->setObjectName(QStringLiteral("type-count-title"));
  content->addWidget(title);
  content->addSpacing(12);
  auto* field = new QLineEdit(QString::number(count_), box);
  field->setObjectName(QStringLiteral("type-count-field"));
  field->setFont(kitFont(15, 700));
  field->setInputMethodHints(Qt::ImhPreferNumbers);
  field->setPlaceholderText(QStringLiteral("اكتب العدد الذي تريده"));
  content->addWidget(field);
  content->addSpacing(16);
  // The done button and the Enter key share one closing action, which reads the text at that
  // moment. If the field is gone, an invalid value is sent and the count stays as it was.
  const QPointer<QLineEdit> typed(field);
  auto closeWithField = [route, typed] { route->close(typed ? QVariant(typed->text()) : QVariant()); };
  addDialogActions(route, {.cancelName = QStringLiteral("type-count-cancel"),
                           .confirm = {.label = QStringLiteral("تم"), .action = closeWithField},
                           .confirmName = QStringLiteral("type-count-done")});
  QObject::connect(field, &QLineEdit::returnPressed, route, closeWithField);
  // The field belongs to the route, so it may be touched only once the route has been shown.
  if (!showDialogRoute(this, route)) return;
  field->setFocus();
}

void UnitOrderCard::openPurchase() {
  if (!controller_) return;
  // Offers, prices and title are taken for the count at opening. The sheet's builder holds copies,
  // so a later change on the card does not reach an open sheet, and the command orders the same
  // number that was priced.
  const std::vector<ArmsOfferView> offers = armsOffers(*controller_, view_.type, count_);
  const QPointer<GameController> target(controller_);
  const UnitType type = view_.type;
  const std::int64_t count = count_;
  const QString title = QStringLiteral("شراء ") + countedUnits(count, type, CountCase::after);
  showGameSheet(
      this,
      [offers, target, type, count, title](SheetRoute& route) -> QWidget* {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("arms-offers"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(14, 6, 14, 16);
        column->setSpacing(8);
        // With no sellers, the hint replaces the price note and the loop below adds no rows.
        if (offers.empty()) {
          auto* hint = new EmptyHint(
              QStringLiteral("لا توجد دولة مستعدة لبيع هذا السلاح لك حالياً. حسّن علاقاتك مع الدول المصنعة."),
              iconNamed("block"), body);
          hint->setObjectName(QStringLiteral("arms-offers-none"));
          column->addWidget(hint);
        } else {
          column->addWidget(wrappedLabel(
              QStringLiteral("سعر الدول التي يقودها لاعبون: سعر المصنع +25%، ودول الكمبيوتر أغلى بكثير في "
                             "الأونلاين. تعتمد قطع الغيار على علاقتك بالمورد."),
              12, 500, Kit::grey, QStringLiteral("arms-offers-note"), body));
        }
        // The route arrives by reference, but a purchase is answered later, so the buttons keep a
        // guarded pointer that turns null if the sheet closes first.
        const QPointer<SheetRoute> sheet(&route);
        for (const ArmsOfferView& offer : offers) {
          auto* row = new EraCard(body);
          row->setObjectName(QStringLiteral("arms-offer-") + QString::number(offer.seller));
          auto* line = new QHBoxLayout(row);
          line->setContentsMargins(12, 8, 12, 8);
          line->setSpacing(10);
          line->addWidget(new CountryFlag(offer.flag, 20, argb(Kit::grey), std::nullopt, row));
          auto* texts = new QVBoxLayout;
          texts->setSpacing(2);
          texts->addWidget(new LineText(offer.name, kitFont(14, 800), Qt::white, row));
          texts->addWidget(
              wrappedLabel(offer.line, 12, 500, Kit::grey, row->objectName() + QStringLiteral("-line"), row));
          line->addLayout(texts, 1);
          // Copied out for the button's action, because offer refers into a list that the action
          // may outlive.
          const int seller = offer.seller;
          const std::optional<QString> success = offer.success;
          QPointer<QWidget> rowGuard(row);
          auto* buy =
              new PrimaryButton({.label = offer.button,
                                 .action =
                                     [target, sheet, rowGuard, seller, type, count, success] {
                                       // The row is needed as well as the game, because it is the
                                       // widget from which answerContext is taken.
                                       if (!target || !rowGuard) return;
                                       runAct(answerContext(rowGuard), *target,
                                              GameCommand::buyArms(seller, type, count), {.success = success})
                                           .then(QCoreApplication::instance(), [sheet](bool ok) {
                                             // Runs when the command has been answered. Its
                                             // context is the application object, so it does not
                                             // depend on the row still existing. A purchase that
                                             // did not succeed leaves the sheet open for another
                                             // choice.
                                             if (ok && sheet) sheet->close();
                                           });
                                     },
                                 .icon = iconNamed(offer.player ? "mail" : "handshake"),
                                 .color = argb(Kit::green),
                                 .compact = true},
                                row);
          buy->setObjectName(row->objectName() + QStringLiteral("-buy"));
          line->addWidget(buy);
          column->addWidget(row);
        }
        // Takes up the spare height, so that a few rows stay together at the top instead of
        // spreading out.
        column->addStretch(1);
        return namedGameSheet(QStringLiteral("arms-offers-sheet"), {.title = title,
                                                                    .icon = iconNamed("shopping_cart"),
                                                                    .iconColor = argb(Kit::sky),
                                                                    .child = body,
                                                                    .actions = {}});
      },
      0.7);
}

}  // namespace dravik
