/*
 * Presents a diplomatic proposal as a card and turns the player's click into a command.
 * proposalCardView decides the texts and which answers are offered, and ProposalCard lays them out
 * and wires the buttons. Plain answers go through handleProposal; the two counter-offers first
 * open a dialog, priceAndAccept for a lump sum and unitPriceAndAccept for a price per unit. A
 * dialog may outlive the card that opened it, so it keeps copies and guarded pointers, and
 * CardAnswer looks again for a visible card of the same proposal before anything is sent.
 */
#include "features/diplomacy/proposal_card.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/number_field.h"
#include "ui/number_input.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_terms.h"
#include "engine/economy/economy_system.h"
#include "model/game_state.h"
#include "rules/goods.h"

namespace dravik {
namespace {

// Gives null when the key is missing, so each caller tests the pointer before looking at the
// value's kind.
const json::value* _cardPayload(const Proposal& p, std::string_view key) {
  return terms::find(p.payload, key);
}

// The one test for a supply contract: a treaty whose payload has the type "supplyContract" and an
// object under "terms". Both the unit-price mode and the offer's figures depend on it. The pointer
// returned leads into p's payload, so it must not be kept longer than p.
const json::object* _cardSupplyTerms(const Proposal& p) {
  if (p.type != ProposalType::treaty) return nullptr;
  const json::value* type = _cardPayload(p, "type");
  const json::value* given = _cardPayload(p, "terms");
  if (!type || !type->is_string() || type->get_string() != "supplyContract") return nullptr;
  if (!given || !given->is_object()) return nullptr;
  return &given->get_object();
}

// A value of the wrong kind counts as absent, so a price sent as text gives none.
std::optional<double> _cardNumber(const Proposal& p, std::string_view key) {
  const json::value* v = _cardPayload(p, key);
  if (!v || !v->is_number()) return std::nullopt;
  return v->to_number<double>();
}

std::optional<QString> _cardText(const Proposal& p, std::string_view key) {
  const json::value* v = _cardPayload(p, key);
  if (!v || !v->is_string()) return std::nullopt;
  return qtext(std::string_view(v->get_string()));
}

QString _cardSender(const GameController& controller, const Proposal& p) {
  return qtext(controller.state().nameOf(static_cast<int>(p.from)));
}

/// The offered supply: the good, its daily quantity and price, and its catalogue unit.
struct CardOffer {
  // These defaults stand when the proposal has no supply terms: oil, with quantity and price 0.
  Good good = Good::oil;
  double qty = 0;
  double price = 0;
  // How many of the units the player types prices for make up one catalogue unit; it converts
  // between the two in unitPriceView.
  double factor = 1;
  QString unit;
};

CardOffer _cardOffer(const Proposal& p) {
  CardOffer o;
  if (const json::object* t = _cardSupplyTerms(p)) {
    o.good = terms::good(*t).value_or(Good::oil);
    o.qty = terms::real(*t, "qty");
    o.price = terms::real(*t, "price");
  }
  // Read after the terms, because the factor and the unit's word belong to the good found there.
  const auto [factor, word] = goodBaseUnit(o.good);
  o.factor = factor;
  o.unit = qtext(word);
  return o;
}

QLabel* _cardNamed(QLabel* label, const QString& name) {
  label->setObjectName(name);
  return label;
}

QLineEdit* _cardField(const QString& text, const QString& name, QWidget* box) {
  return numberField({.text = text, .objectName = name}, box);
}

/// Where an answer from a card goes: the sheet the card stands in, else the card. The inbox draws its
/// cards afresh on every day and every state from the round, so the card an answer started from may be
/// gone by the time it is answered or its toast comes back.
QWidget* _cardPlace(QWidget* card) {
  QWidget* sheet = SheetRoute::of(card);
  return sheet ? sheet : card;
}

/// A dialog's answer for one proposal, held to the sheet rather than to the card that opened it.
class CardAnswer {
 public:
  // Remembers whether there was a sheet at the start. A destroyed sheet leaves sheet_ null, which
  // alone would look the same as a card that never stood in one. inSheet_ is computed from sheet_,
  // so sheet_ must stay declared before it.
  CardAnswer(QWidget* card, std::int64_t id)
      : card_(card), sheet_(SheetRoute::of(card)), inSheet_(!sheet_.isNull()), id_(id) {}

  /// The card while it is shown; in a sheet, the sheet while it is shown and still has a card of the
  /// proposal. None otherwise: nothing is to be sent.
  QWidget* place() const {
    if (!inSheet_) return stillShown(card_) ? card_.data() : nullptr;
    if (!stillShown(sheet_)) return nullptr;
    // Searches by proposal id instead of comparing with card_, since a redrawn inbox holds a new
    // card for the same proposal. If the proposal has left the list, no visible card matches and
    // the answer is dropped.
    const QList<ProposalCard*> cards = sheet_->findChildren<ProposalCard*>();
    const bool listed = std::any_of(cards.begin(), cards.end(), [id = id_](const ProposalCard* c) {
      return c->proposal().id == id && c->isVisible();
    });
    return listed ? sheet_.data() : nullptr;
  }

 private:
  QPointer<QWidget> card_;
  QPointer<QWidget> sheet_;
  bool inSheet_;
  std::int64_t id_;
};

}  // namespace

// Supplies the fallback wording; proposalCardView may replace these labels with the payload's own
// or with a price.
ProposalLook proposalLook(ProposalType type) {
  const QString yes = QStringLiteral("قبول");
  const QString no = QStringLiteral("رفض");
  switch (type) {
    case ProposalType::treaty:
    case ProposalType::aid:
    case ProposalType::operation:
    case ProposalType::election:
      return {iconNamed("description"), Kit::violet, yes, no};
    case ProposalType::peace:
      return {iconNamed("flag"), Kit::green, yes, no};
    case ProposalType::joinBloc:
      return {iconNamed("hub"), Kit::violet, yes, no};
    case ProposalType::callToArms:
      return {iconNamed("local_fire_department"), Kit::red, yes, no};
    case ProposalType::armsSale:
      return {iconNamed("shopping_cart"), Kit::amber, yes, no};
    case ProposalType::threat:
      return {iconNamed("warning"), Kit::red, QStringLiteral("الرضوخ والدفع"),
              QStringLiteral("الرفض والتحدي")};
    case ProposalType::loan:
      return {iconNamed("account_balance"), Kit::amber, QStringLiteral("أقرضهم"), no};
    case ProposalType::airHost:
      return {iconNamed("flight_land"), Kit::sky, QStringLiteral("استضف طيرانهم"), no};
  }
  // Reached only by a value that matches none of the cases above; it gets the look of a treaty.
  return {iconNamed("description"), Kit::violet, yes, no};
}

ProposalCardView proposalCardView(const GameController& controller, const Proposal& p) {
  const GameState& s = controller.state();
  const ProposalLook look = proposalLook(p.type);
  // The days left are held at 0 or more: expiring on day 12 shows 2 on day 10 and 0 on day 15.
  ProposalCardView view{.icon = look.icon,
                        .color = look.color,
                        .title = qtext(p.title),
                        .body = qtext(p.body),
                        .expiresLine = QStringLiteral("ينتهي خلال ") +
                                       QString::number(std::max<std::int64_t>(p.expires - s.day, 0)) +
                                       QStringLiteral(" يوماً")};
  const json::object* supply = _cardSupplyTerms(p);
  view.unitPriceMode = supply != nullptr;
  // Looks only at whether the payload has a "price", whatever its kind. A treaty that already
  // names one offers no counter-price button.
  view.counterPrice = p.type == ProposalType::treaty && !_cardPayload(p, "price");
  if (supply)
    view.supplyTerms = qtext(controller.sim().diplomacy().supplyTermsAr(json::object(*supply), s.player));

  // Threats, loans and air hosting keep their own words whatever the payload says.
  const bool fixedAccept =
      p.type == ProposalType::threat || p.type == ProposalType::loan || p.type == ProposalType::airHost;
  // The order decides the accept label: fixed words first, then a price to pay, then the payload's
  // "yes", then the type's default. A proposal with both a numeric price and a "yes" text
  // therefore shows the price.
  if (fixedAccept)
    view.acceptLabel = look.accept;
  else if (const std::optional<double> price = _cardNumber(p, "price"))
    view.acceptLabel = QStringLiteral("ادفع ") + Fmt::money(*price) + QStringLiteral(" ووقّع");
  else
    view.acceptLabel = _cardText(p, "yes").value_or(look.accept);
  // Only a threat has a fixed refusal; a loan or air hosting may still take the payload's "no".
  view.refuseLabel = p.type == ProposalType::threat ? look.refuse : _cardText(p, "no").value_or(look.refuse);
  if (view.counterPrice)
    view.counterLabel = view.unitPriceMode ? QStringLiteral("موافقة بسعر أحدده للوحدة")
                                           : QStringLiteral("موافقة مقابل مبلغ أحدده");
  return view;
}

// Examples: 1234.6 gives "1235", 45.5 gives "45.5", 3.1 gives "3.1" and 2 gives "2". The size is
// tested before rounding, so 99.96 is formatted with one decimal as "100.0" and then trimmed to
// "100".
QString proposalNumber(double x) {
  if (x >= 100) return QString::number(std::llround(x));
  QString text = QString::number(x, 'f', x >= 10 ? 1 : 2);
  // Zeros are trimmed only behind a decimal point; without this test a whole number could lose its
  // own.
  if (text.contains(u'.')) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  return text;
}

// Serves the dialog's first layout, every edit and the final send, so the price the player sees
// described and the one sent come from the same calculation.
UnitPriceView unitPriceView(const GameController& controller, const Proposal& p, const QString& text) {
  const CardOffer o = _cardOffer(p);
  const double market = controller.sim().economy().price(o.good);
  const QString goodName = qtext(goodDef(o.good).name);
  UnitPriceView view;
  view.title = QStringLiteral("سعرك لكل ") + o.unit + QStringLiteral(" من ") + goodName;
  view.offerBlock = QStringLiteral("سعر العرض: ") + qtext(goodUnitPrice(o.good, o.price)) + u'\n' +
                    QStringLiteral("سعر السوق اليوم: ") + qtext(goodUnitPrice(o.good, market));
  view.fieldLabel = QStringLiteral("السعر بالدولار لكل ") + o.unit;
  // Offer prices are in millions per catalogue unit, while the field takes dollars per smaller
  // unit. With a factor of 1000, an offer of 0.08 becomes 0.08 × 1,000,000 / 1000, shown as "80".
  view.prefill = proposalNumber(o.price * 1'000'000 / o.factor);
  // The reverse of the prefill: "80" with a factor of 1000 gives 0.08 again. Text that can't be
  // read counts as 0, which leaves the value line empty and sending disabled.
  view.candidate = readNumber(text, {.commaIsPoint = true}).value_or(0) * o.factor / 1'000'000;
  if (view.candidate > 0) {
    // The share of the market price needs a market price above 0 to divide by; otherwise the line
    // starts with the contract's value. A candidate of 0.1 against a market of 0.08 reads 125%.
    if (market > 0)
      view.valueLine =
          QString::number(std::lround(100 * view.candidate / market)) + QStringLiteral("% من سعر السوق · ");
    // Quantity times price, scaled by the category's share: 50 units at 0.08 with a share of 0.5
    // show 2.0 million a day.
    view.valueLine +=
        QStringLiteral("قيمة العقد ") +
        QString::number(o.qty * view.candidate * categoryShare(goodDef(o.good).category), 'f', 1) +
        QStringLiteral(" مليون يومياً لـ") + qtext(goodAmount(o.good, o.qty));
  }
  view.footer = QStringLiteral("يصل سعرك إلى ") + _cardSender(controller, p) +
                QStringLiteral(": إن وافق يُوقّع العقد بهذا السعر.");
  view.sendEnabled = view.candidate > 0;
  return view;
}

QString counterPriceLine(const GameController& controller, const Proposal& p) {
  return QStringLiteral("يصل شرطك إلى ") + _cardSender(controller, p) +
         QStringLiteral(": إن دفع المبلغ تُوقّع الاتفاقية فوراً.");
}

// Written as not above 0, instead of as 0 or below, so that a NaN is turned away too.
std::optional<double> counterPriceOf(const QString& text) {
  const std::optional<double> sum = readNumber(text);
  if (!sum || !(*sum > 0)) return std::nullopt;
  return sum;
}

void handleProposal(QWidget* context, GameController& controller, const Proposal& proposal, bool accept) {
  // Returns before any command is sent, so the proposal stays unanswered while the join step is
  // open. The step gets its own copy, as the card holding this one may be redrawn. Refusing an
  // operation takes the ordinary path below.
  if (accept && proposal.type == ProposalType::operation) {
    navigate(context, &controller, ShowCoalitionJoin{.proposal = std::make_shared<const Proposal>(proposal)});
    return;
  }
  runAct(_cardPlace(context), controller, GameCommand::respond(proposal.id, accept));
}

// Nothing is sent from here directly: the dialog closes with a value, and the handler given to the
// route turns that into the command. The handler captures the id, not the proposal, because the
// reference may be gone by then.
void priceAndAccept(QWidget* context, GameController& controller, const Proposal& proposal) {
  const CardAnswer answer(context, proposal.id);
  const QPointer<GameController> target(&controller);
  const std::int64_t id = proposal.id;
  auto* route = new DialogRoute(true, [answer, target, id](const QVariant& value) {
    // Three things must hold before sending: the dialog closed with a value, the controller still
    // exists, and the proposal is still on show. Dismissing the dialog gives an invalid value and
    // ends here.
    QWidget* place = value.isValid() && target ? answer.place() : nullptr;
    if (place) runAct(place, *target, GameCommand::respond(id, true, value.toDouble()));
  });
  QWidget* box = route->box();
  QBoxLayout* content = route->content();
  content->addWidget(_cardNamed(plainLabel(QStringLiteral("حدد ثمن موافقتك"), 17, 900, Qt::white, box),
                                QStringLiteral("counter-title")));
  content->addSpacing(8);
  content->addWidget(wrappedLabel(counterPriceLine(controller, proposal), 13, 500, Kit::grey,
                                  QStringLiteral("counter-line"), box));
  content->addSpacing(10);
  content->addWidget(plainLabel(QStringLiteral("المبلغ (مليون دولار)"), 12.5, 600, argb(Kit::grey), box));
  // Starts at 100, which the label above gives in millions of dollars.
  QLineEdit* field = _cardField(QStringLiteral("100"), QStringLiteral("counter-field"), box);
  content->addWidget(field);
  content->addSpacing(16);
  addDialogActions(route, {.cancelName = QStringLiteral("counter-cancel"),
                           .confirm = {.label = QStringLiteral("أرسل الشرط"),
                                       .action =
                                           [route, field] {
                                             // Text that is no sum above 0 closes with nothing.
                                             const std::optional<double> sum = counterPriceOf(field->text());
                                             // An empty QVariant is invalid, so the handler above
                                             // treats unusable text just like a cancel.
                                             route->close(sum ? QVariant(*sum) : QVariant());
                                           },
                                       .color = argb(Kit::amber)},
                           .confirmName = QStringLiteral("counter-send")});
  // The field is touched only if the dialog was really shown.
  if (showDialogRoute(context, route)) field->setFocus();
}

// Differs from priceAndAccept in that the text is judged while it is typed: the button follows it,
// and an unusable price keeps the dialog open instead of closing it.
void unitPriceAndAccept(QWidget* context, GameController& controller, const Proposal& proposal) {
  const CardAnswer answer(context, proposal.id);
  const QPointer<GameController> target(&controller);
  const std::int64_t id = proposal.id;
  auto* route = new DialogRoute(true, [answer, target, id](const QVariant& value) {
    QWidget* place = value.isValid() && target ? answer.place() : nullptr;
    // The lump sum is passed as none, so that the figure lands in the argument for the unit price;
    // priceAndAccept fills the one before it.
    if (place) runAct(place, *target, GameCommand::respond(id, true, std::nullopt, value.toDouble()));
  });
  // Made with an empty text to get the parts that don't depend on typing, among them the prefill,
  // which has to be known before the field exists.
  const UnitPriceView start = unitPriceView(controller, proposal, {});
  QWidget* box = route->box();
  QBoxLayout* content = route->content();
  QLabel* title = _cardNamed(plainLabel(start.title, 17, 900, Qt::white, box), QStringLiteral("unit-title"));
  title->setWordWrap(true);
  content->addWidget(title);
  content->addSpacing(8);
  content->addWidget(wrappedLabel(start.offerBlock, 13, 500, Kit::grey, QStringLiteral("unit-offer"), box));
  content->addSpacing(10);
  content->addWidget(plainLabel(start.fieldLabel, 12.5, 600, argb(Kit::grey), box));
  auto* row = new QHBoxLayout;
  QLineEdit* field = _cardField(start.prefill, QStringLiteral("unit-field"), box);
  row->addWidget(field, 1);
  row->addWidget(plainLabel(QStringLiteral("$"), 15, 700, Qt::white, box));
  content->addLayout(row);
  // Left empty here; redraw below fills it, or hides it when there is nothing to say.
  QLabel* value = wrappedLabel({}, 12.5, 700, Kit::amber, QStringLiteral("unit-value"), box);
  content->addWidget(value);
  QLabel* footer = wrappedLabel(start.footer, 11.5, 500, Kit::grey, QStringLiteral("unit-footer"), box);
  content->addWidget(footer);
  content->addSpacing(16);
  // The dialog reads the world it opened on; the proposal is kept by value.
  const std::shared_ptr<const Proposal> kept = std::make_shared<const Proposal>(proposal);
  auto* send = addDialogActions(route, {.cancelName = QStringLiteral("unit-cancel"),
                                        .confirm = {.label = QStringLiteral("أرسل السعر"),
                                                    .action =
                                                        [route, field, target, kept] {
                                                          // Without the controller no price can be worked out,
                                                          // so the dialog closes without passing one on.
                                                          if (!target) return route->close();
                                                          const UnitPriceView now =
                                                              unitPriceView(*target, *kept, field->text());
                                                          // Reads the field anew and checks it once more,
                                                          // independently of the button's state. The value
                                                          // handed over is the candidate in millions per
                                                          // catalogue unit, not the dollars typed.
                                                          if (now.sendEnabled) route->close(now.candidate);
                                                        },
                                                    .color = argb(Kit::amber)},
                                        .confirmName = QStringLiteral("unit-send")});

  auto redraw = [field, value, send, target, kept] {
    if (!target) return;
    const UnitPriceView now = unitPriceView(*target, *kept, field->text());
    value->setText(now.valueLine);
    value->setVisible(!now.valueLine.isEmpty());
    send->setEnabled(now.sendEnabled);
  };
  // The route is the connection's context object, so the connection ends with it and redraw can't
  // run on widgets that went with the dialog.
  QObject::connect(field, &QLineEdit::textChanged, route, redraw);
  // The prefill was set before the connection was made and so gave no signal. Without this call
  // the value line would be blank and the button not matched to the text until the first edit.
  redraw();
  if (showDialogRoute(context, route)) field->setFocus();
}

// ---- the card ---------------------------------------------------------------------------------

ProposalCard::ProposalCard(GameController& controller, Proposal proposal, QWidget* parent)
    : QWidget(parent), controller_(&controller), proposal_(std::move(proposal)) {
  // Reads the member proposal_, since the constructor's parameter has already been moved from.
  const ProposalCardView view = proposalCardView(controller, proposal_);
  const QString key = QString::number(proposal_.id);
  setObjectName(QStringLiteral("proposal-") + key);
  // Kept for paintEvent, which draws the border long after the view is gone.
  edge_ = argb(view.color);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(new IconView(view.icon, 20, argb(view.color), this), 0, Qt::AlignTop);
  QLabel* title =
      _cardNamed(plainLabel(view.title, 14.5, 800, Qt::white, this), QStringLiteral("proposal-title"));
  title->setWordWrap(true);
  header->addWidget(title, 1);
  header->addWidget(_cardNamed(plainLabel(view.expiresLine, 11, 500, argb(Kit::grey), this),
                               QStringLiteral("proposal-expires")),
                    0, Qt::AlignTop);
  column->addLayout(header);
  column->addWidget(wrappedLabel(view.body, 13, 500, 0xFFE2E8F0, QStringLiteral("proposal-body"), this));

  if (view.supplyTerms) {
    // Created without a parent because the glass panel below receives it as its content.
    auto* terms =
        wrappedLabel(*view.supplyTerms, 12.5, 600, 0xFFFDE68A, QStringLiteral("proposal-terms"), nullptr);
    QColor tint = argb(Kit::amber);
    tint.setAlphaF(0.08);
    QColor border = argb(Kit::amber);
    border.setAlphaF(0.3);
    auto* box = new GlassPanel(terms, {.padding = 10, .radius = 10, .color = tint, .border = border}, this);
    box->setObjectName(QStringLiteral("proposal-terms-box"));
    column->addWidget(box);
  }

  column->addLayout(answers_(view));

  if (view.counterPrice) {
    const QPointer<GameController> target(controller_);
    const bool unit = view.unitPriceMode;
    // Capturing this is sound because the button is a child of the card and goes with it. The
    // controller isn't owned by the card, hence the guarded pointer tested on each click.
    auto* counter = new GhostButton({.label = view.counterLabel,
                                     .action =
                                         [this, target, unit] {
                                           if (!target) return;
                                           if (unit)
                                             unitPriceAndAccept(this, *target, proposal_);
                                           else
                                             priceAndAccept(this, *target, proposal_);
                                         },
                                     .icon = iconNamed("sell"),
                                     .color = argb(Kit::amber),
                                     .expand = true,
                                     .compact = true},
                                    this);
    counter->setObjectName(QStringLiteral("proposal-counter"));
    column->addWidget(counter);
  }
}

// The layout is returned without a parent, and the constructor's addLayout takes ownership of it.
// The buttons are children of the card from the start.
QHBoxLayout* ProposalCard::answers_(const ProposalCardView& view) {
  const QPointer<GameController> target(controller_);
  auto* answers = new QHBoxLayout;
  answers->setSpacing(8);
  auto* accept = new PrimaryButton({.label = view.acceptLabel,
                                    .action =
                                        [this, target] {
                                          if (target) handleProposal(this, *target, proposal_, true);
                                        },
                                    .icon = iconNamed("check"),
                                    .color = argb(Kit::green),
                                    .expand = true,
                                    .compact = true},
                                   this);
  accept->setObjectName(QStringLiteral("proposal-accept"));
  auto* refuse = new GhostButton({.label = view.refuseLabel,
                                  .action =
                                      [this, target] {
                                        if (target) handleProposal(this, *target, proposal_, false);
                                      },
                                  .icon = iconNamed("close"),
                                  .color = argb(Kit::red),
                                  .expand = true,
                                  .compact = true},
                                 this);
  refuse->setObjectName(QStringLiteral("proposal-refuse"));
  auto* info = new GhostButton(
      {.label = {},
       .action = [this,
                  target] { navigate(this, target.data(), ShowCountrySheet{.country = proposal_.from}); },
       .icon = iconNamed("info_outline"),
       .color = argb(Kit::grey),
       .compact = true},
      this);
  info->setObjectName(QStringLiteral("proposal-info"));
  // Accept and refuse share the width equally, whatever their labels' lengths; the dossier button
  // has no stretch and keeps to its own size.
  answers->addWidget(accept, 1);
  answers->addWidget(refuse, 1);
  answers->addWidget(info);
  return answers;
}

void ProposalCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor border = edge_;
  border.setAlphaF(0.4);
  p.setPen(QPen(border, 1.2));
  p.setBrush(eraCardColor());
  // The inset of 0.6 is half the pen's width of 1.2, so the stroke, centred on the outline, stays
  // within the widget and isn't cut off at its edges.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
}

}  // namespace dravik
