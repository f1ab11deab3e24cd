// The government bonds sheet: the market of the other players' issues, the
// player's own open issues, the form of a new issue and the bonds the player
// holds, with the amount dialog that buying and issuing ask through.
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/diplomacy/world_affairs.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/answer_context.h"
#include "ui/dialog_route.h"
#include "ui/durations.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/money_unit_chips.h"
#include "ui/number_field.h"
#include "ui/number_input.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/economy/bonds_court.h"
#include "engine/season/transfer_guard.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "model/money.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Shows the bond market, the player's own issues and holdings, and turns clicks into the
// bondIssue, bondBuy and bondCancel commands. bondsView() sorts the state's bonds into lists of
// BondCardView, and build_() draws a whole new page from them after each GameController::changed.
// The half-filled issue form survives because rate_ and term_ live in the widget and not in the
// page. Buying and issuing both pass through askMoney(), which hands back an optional amount; an
// empty one ends the action without a command. Amounts are carried in millions throughout.
constexpr int kBondRateSteps = 100;  // the slider counts whole percents

// Each unit is stated in millions, so a billion is 1'000 and a trillion 1'000'000. The order
// matters: askMoney() starts on the first entry. The list is built on the first call and then
// kept.
const std::vector<MoneyUnit>& _bondUnits() {
  static const std::vector<MoneyUnit> units = {{QStringLiteral("مليار"), 1'000},
                                               {QStringLiteral("تريليون"), 1'000'000}};
  return units;
}

// Rounds instead of cutting off, since a fraction times 100 can land just below the whole number:
// 0.29 gives 28.999…, which a plain cast would show as 28%.
QString _bondPercent(double fraction) {
  return QString::number(std::lround(fraction * 100)) + QStringLiteral("%");
}

BondCardView _bondView(const GameController& controller, const Bond& b, bool buy, bool own) {
  const GameState& s = controller.state();
  // get() returns a pointer that is null when the player has no entry among the holders; that
  // counts as holding 0.
  const double* mine = b.holders.get(s.player);
  const double held = mine ? *mine : 0;
  BondCardView v;
  v.id = b.id;
  v.issuer = b.issuer;
  v.flag = worldAffairsFlag(controller, b.issuer);
  v.name = worldAffairsName(controller, b.issuer);
  // Begins with its own separator because the flagged line puts no space between the name and what
  // follows.
  v.head = QStringLiteral(" · ") + Fmt::money(b.total) + QStringLiteral(" بفائدة ") + _bondPercent(b.rate);
  v.line = QStringLiteral("بيع منها ") + Fmt::money(b.sold()) + QStringLiteral(" · تُسدد بعد ") +
           durations::durationLeft(s.settings, static_cast<double>(b.maturity - s.day));
  // The interest is for the whole term, not per day or per year, so it is added once: 2'000 held
  // at a rate of 0.1 comes back as 2'200.
  if (held > 0)
    v.line += QStringLiteral(" · لنا فيها ") + Fmt::money(held) + QStringLiteral(" تعود ") +
              Fmt::money(held * (1 + b.rate));
  v.buy = buy;
  // An issue can be withdrawn while nobody holds a part of it; the first buyer takes the button
  // away at the next rebuild.
  v.withdraw = own && b.holders.empty();
  // Filled in for market cards alone. A reason stored in buyRefused makes _bond() disable the
  // button and print the reason under the line. The hint gives what is left: a total of 5'000 with
  // 2'000 sold leaves 3'000.
  if (buy) {
    // A new account's first days refuse every amount: said before the amount is asked, not after.
    if (const std::optional<std::string> why =
            controller.sim().guard().blocker(s.player, static_cast<int>(b.issuer), 0))
      v.buyRefused = qtext(*why);
    v.buyTitle = QStringLiteral("شراء سندات ") + v.name;
    v.buyHint = QStringLiteral("بقي منها ") + Fmt::money(b.total - b.sold());
  }
  return v;
}

}  // namespace

QString bondsNote() {
  QString terms;
  // The separator goes in before each term but the first. The terms and the highest rate follow
  // the constants, whereas the weekly share and the waiting hour are written into the text and
  // must be changed there by hand.
  for (int t : kBondTerms)
    terms += (terms.isEmpty() ? QString() : QStringLiteral(" أو ")) + counted(t, nouns::day);
  return QStringLiteral("تقترض دولة من اللاعبين بطرح سندات بفائدة ومدة تحددهما (حتى ") +
         QString::number(std::lround(kBondRateHighest * 100)) + QStringLiteral("% للمدة كلها، و") + terms +
         QStringLiteral(
             " من الزمن الحقيقي)، ويشتري منها اللاعبون بأي مبلغ. في الموعد تُسدد تلقائياً مع الفائدة، ومن "
             "يتخلف يدفع ما "
             "يستطيع وتسقط سمعته وتفرض عليه عقوبات مالية. شراء السندات دفعٌ للاعب آخر: يخضع لقواعد مكافحة "
             "الغش (لا "
             "حسابات جديدة، وحد أسبوعي 10% من الناتج، والمبالغ الكبيرة تنتظر ساعة).");
}

std::optional<double> bondMoney(const QString& typed, double unit) {
  // The shared reader takes Arabic-Indic digits and tells "1,000" (a thousand) from "1,5" (one and a half).
  const std::optional<double> number = readNumber(typed.trimmed());
  // !(x > 0) turns away zero, negatives and also NaN, which a test for x <= 0 would let through;
  // isfinite() stops infinity. A readable "1,5" with the trillion unit becomes 1'500'000.
  if (!number || !(*number > 0) || !std::isfinite(*number)) return std::nullopt;
  return *number * unit;
}

BondsView bondsView(const GameController& controller) {
  const GameState& s = controller.state();
  const int player = s.player;
  BondsView v;
  // The market leaves out the player's own issues but not those already partly held, so one bond
  // can stand both here and in the held list.
  for (const Bond* b : controller.sim().bonds().market())
    if (b->issuer != player) v.market.push_back(_bondView(controller, *b, true, false));
  for (const Bond& b : s.bonds)
    if (b.issuer == player && b.status == "open") v.own.push_back(_bondView(controller, b, false, true));
  v.ownTitle = QStringLiteral("سنداتنا المطروحة (") + QString::number(v.own.size()) + QStringLiteral(")");
  // An entry among the holders is enough here, whatever its amount. Neither flag is set, so a held
  // card gets no button.
  for (const Bond& b : s.bonds)
    if (b.status == "open" && b.holders.get(player)) v.held.push_back(_bondView(controller, b, false, false));
  // The player must be a valid index into the countries, or at() throws.
  const double gdp = s.countries.at(static_cast<std::size_t>(player)).gdp;
  v.issueHint = QStringLiteral("حتى خمس ناتجك: ") + Fmt::money(kBondGdpShare * gdp);
  return v;
}

// ---- The sheet ----------------------------------------------------------------------------------

WorldAffairsBonds::WorldAffairsBonds(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("bonds"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // Created before the first rebuild(), which needs its place() as the parent of the page.
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("bonds-scroll"));
  frame->addWidget(scroll_);
  connect(&controller, &GameController::changed, this, &WorldAffairsBonds::rebuild);
  rebuild();
}

void WorldAffairsBonds::setRate(double rate) {
  // Rounded to a whole percent first and then held within the limits: 0.127 becomes 0.13 and 0.124
  // becomes 0.12, provided the limits allow them. The rebuild brings the slider and the line to
  // the new value.
  rate_ = std::clamp(std::round(rate * kBondRateSteps) / kBondRateSteps, kBondRateLowest, kBondRateHighest);
  rebuild();
}

void WorldAffairsBonds::setTerm(int days) {
  // A term that is not among kBondTerms is ignored and the previous choice stands, so term_ cannot
  // be set here to a length the form does not offer.
  if (std::find(std::begin(kBondTerms), std::end(kBondTerms), days) == std::end(kBondTerms)) return;
  term_ = days;
  rebuild();
}

void WorldAffairsBonds::rebuild() {
  if (!controller_) return;
  view_ = bondsView(*controller_);
  // The whole page is replaced, including the slider and the chips; their state is read back from
  // rate_ and term_.
  scroll_->setPage(build_());
}

QWidget* WorldAffairsBonds::build_() {
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("bonds-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(8);
  column->addWidget(affairsNote(bondsNote(), page));

  auto* market = new SectionTitle(QStringLiteral("سوق السندات"), iconNamed("storefront"), nullptr,
                                  argb(Kit::green), page);
  market->setObjectName(QStringLiteral("bonds-market-title"));
  column->addWidget(market);
  // Just the market has a notice for an empty list. The player's own section shows its count in
  // the title, 0 included, and the held section is left out altogether.
  if (view_.market.empty())
    column->addWidget(wrappedLabel(QStringLiteral("لا سندات معروضة الآن."), 12.5, 500, Kit::grey,
                                   QStringLiteral("bonds-market-empty"), page));
  for (const BondCardView& b : view_.market) column->addWidget(_bond(b, page));

  auto* own = new SectionTitle(view_.ownTitle, iconNamed("account_balance"), nullptr, argb(Kit::amber), page);
  own->setObjectName(QStringLiteral("bonds-own-title"));
  column->addWidget(own);
  for (const BondCardView& b : view_.own) column->addWidget(_bond(b, page));

  column->addWidget(issueForm_(page));

  if (!view_.held.empty()) {
    auto* held = new SectionTitle(QStringLiteral("سندات اشتريناها"), iconNamed("savings"), nullptr,
                                  argb(Kit::sky), page);
    held->setObjectName(QStringLiteral("bonds-held-title"));
    column->addWidget(held);
    // `true` marks a held card, which changes its object names and nothing else.
    for (const BondCardView& b : view_.held) column->addWidget(_bond(b, page, true));
  }
  column->addStretch(1);
  return page;
}

// The widgets of the form are made without a parent and are adopted when affairsCard() puts them
// into its column.
QWidget* WorldAffairsBonds::issueForm_(QWidget* page) {
  QPointer<WorldAffairsBonds> self(this);
  QLabel* heading = plainLabel(QStringLiteral("اطرح سندات جديدة"), 14, 800, Qt::white);
  QLabel* rateLine =
      plainLabel(QStringLiteral("الفائدة: ") + _bondPercent(rate_) + QStringLiteral(" للمدة كلها"), 13, 600,
                 argb(0xFFE2E8F0));
  rateLine->setObjectName(QStringLiteral("bonds-rate-line"));
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(QStringLiteral("bonds-rate"));
  // The range is set before the value, because a slider pulls a value outside its current range
  // back to the nearest end.
  slider->setRange(static_cast<int>(std::lround(kBondRateLowest * kBondRateSteps)),
                   static_cast<int>(std::lround(kBondRateHighest * kBondRateSteps)));
  slider->setValue(static_cast<int>(std::lround(rate_ * kBondRateSteps)));
  // The line follows the slider in place: a rebuild would take the handle from under the pointer.
  connect(slider, &QSlider::valueChanged, rateLine, [self, rateLine](int at) {
    if (!self) return;
    // Stored straight into rate_, where position 12 becomes 0.12, so the next rebuild and
    // issueBonds() both see the latest position.
    self->rate_ = std::clamp(static_cast<double>(at) / kBondRateSteps, kBondRateLowest, kBondRateHighest);
    rateLine->setText(QStringLiteral("الفائدة: ") + _bondPercent(self->rate_) +
                      QStringLiteral(" للمدة كلها"));
  });
  auto* terms = new QWidget;
  auto* chips = new QHBoxLayout(terms);
  chips->setContentsMargins(0, 0, 0, 0);
  chips->setSpacing(6);
  for (int t : kBondTerms) {
    auto* chip = new ChoiceChip({.label = counted(t, nouns::day),
                                 .selected = t == term_,
                                 .onTap =
                                     [self, t] {
                                       if (self) self->setTerm(t);
                                     },
                                 .color = argb(Kit::green)},
                                terms);
    chip->setObjectName(QStringLiteral("bonds-term-") + QString::number(t));
    chips->addWidget(chip);
  }
  chips->addStretch(1);
  auto* issue = new PrimaryButton({.label = QStringLiteral("اطرح السندات"),
                                   .action =
                                       [self] {
                                         if (self) self->issueBonds();
                                       },
                                   .icon = iconNamed("add"),
                                   .color = argb(Kit::green),
                                   .compact = true});
  issue->setObjectName(QStringLiteral("bonds-issue"));
  auto* action = new QWidget;
  auto* actionRow = new QHBoxLayout(action);
  actionRow->setContentsMargins(0, 0, 0, 0);
  actionRow->addStretch(1);
  actionRow->addWidget(issue);
  QWidget* form = affairsCard({heading, rateLine, slider, terms, action}, {}, page);
  form->setObjectName(QStringLiteral("bonds-form"));
  return form;
}

QWidget* WorldAffairsBonds::_bond(const BondCardView& bond, QWidget* parent, bool held) {
  // The prefix keeps the names apart when the same bond is drawn in the market and among the
  // holdings.
  const QString name =
      (held ? QStringLiteral("bond-held-") : QStringLiteral("bond-")) + QString::number(bond.id);
  QWidget* head =
      worldAffairsFlaggedLine({}, bond.flag, bond.name, bond.head, name + QStringLiteral("-head"));
  QLabel* line = wrappedLabel(bond.line, 12.5, 500, Kit::grey, name + QStringLiteral("-line"), nullptr);
  std::vector<QWidget*> lines{head, line};
  QPointer<WorldAffairsBonds> self(this);
  QWidget* button = nullptr;
  // Buying comes first and withdrawing second, so a card carries at most one button; a card with
  // neither flag gets no button row at all.
  if (bond.buy) {
    // The action holds its own copy of the card. A reference would point into view_, which
    // rebuild() replaces while buttons of the old page may still exist.
    auto* buy = new PrimaryButton({.label = QStringLiteral("اشترِ"),
                                   .action =
                                       [self, bond] {
                                         if (self) self->buyBond(bond);
                                       },
                                   .icon = iconNamed("shopping_cart"),
                                   .color = argb(Kit::green),
                                   .compact = true});
    buy->setObjectName(name + QStringLiteral("-buy"));
    buy->setEnabled(bond.buyRefused.isEmpty());
    button = buy;
    if (!bond.buyRefused.isEmpty())
      lines.push_back(
          wrappedLabel(bond.buyRefused, 12, 600, Kit::red, name + QStringLiteral("-refused"), nullptr));
  } else if (bond.withdraw) {
    const std::int64_t id = bond.id;
    // The id alone is enough for this command. Nothing waits for the answer here: the card changes
    // when the controller next signals a change.
    auto* withdraw =
        new GhostButton({.label = QStringLiteral("اسحب الإصدار"),
                         .action =
                             [self, id] {
                               if (self && self->controller_)
                                 runAct(answerContext(self), *self->controller_, GameCommand::bondCancel(id));
                             },
                         .icon = iconNamed("close"),
                         .color = argb(Kit::red),
                         .compact = true});
    withdraw->setObjectName(name + QStringLiteral("-withdraw"));
    button = withdraw;
  }
  if (button) {
    auto* row = new QWidget;
    auto* actions = new QHBoxLayout(row);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addStretch(1);
    actions->addWidget(button);
    lines.push_back(row);
  }
  QWidget* card = affairsCard(lines, {}, parent);
  card->setObjectName(name);
  return card;
}

// The amount is asked last. term_ and rate_ are read when the dialog is answered, not when it
// opens, so the command carries the values the form holds at that moment.
void WorldAffairsBonds::issueBonds() {
  QPointer<WorldAffairsBonds> self(this);
  askMoney(answerContext(this), QStringLiteral("كم تقترض؟"), view_.issueHint,
           whenShown(this, [self](std::optional<double> amount) {
             if (!amount || !self || !self->controller_) return;
             runAct(answerContext(self), *self->controller_,
                    GameCommand::bondIssue(self->term_, *amount, self->rate_));
           }));
}

void WorldAffairsBonds::buyBond(const BondCardView& bond) {
  QPointer<WorldAffairsBonds> self(this);
  // Copied out because the callback runs after this call has returned, when the referenced card
  // may no longer exist.
  const std::int64_t id = bond.id;
  askMoney(answerContext(this), bond.buyTitle, bond.buyHint,
           whenShown(this, [self, id](std::optional<double> amount) {
             if (!amount || !self || !self->controller_) return;
             runAct(answerContext(self), *self->controller_, GameCommand::bondBuy(id, *amount));
           }));
}

void WorldAffairsBonds::askMoney(QWidget* context, const QString& title, const QString& hint,
                                 std::function<void(std::optional<double>)> done) {
  // The unit and the typed text are shared between the widgets and the closing callback, so the
  // result can be worked out without touching the field. The unit starts at a billion: typing 3
  // and confirming gives 3'000.
  auto unit = std::make_shared<double>(_bondUnits()[0].millions);
  auto typed = std::make_shared<QString>();
  auto* route = new DialogRoute(true, [done, unit, typed](const QVariant& value) {
    if (!done) return;
    // Anything but a valid, true result counts as backing out. A confirmed but unreadable amount
    // also reaches `done` as an empty optional, so callers treat both alike and stop.
    if (value.isValid() && value.toBool())
      done(bondMoney(*typed, *unit));
    else
      done(std::nullopt);
  });
  route->setObjectName(QStringLiteral("bonds-money-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(400);
  QBoxLayout* content = route->content();
  QLabel* heading = plainLabel(title, 17, 900, Qt::white, box);
  heading->setObjectName(QStringLiteral("bonds-money-title"));
  content->addWidget(heading);
  content->addSpacing(8);
  content->addWidget(wrappedLabel(hint, 13, 500, Kit::grey, QStringLiteral("bonds-money-hint"), box));
  content->addSpacing(10);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(plainLabel(QStringLiteral("المبلغ"), 13, 700, argb(Kit::grey), box));
  QLineEdit* field = numberField({.objectName = QStringLiteral("bonds-money-field")}, box);
  QObject::connect(field, &QLineEdit::textChanged, box, [typed](const QString& text) { *typed = text; });
  row->addWidget(field, 1);
  addMoneyUnitChips(row, _bondUnits(), unit, QStringLiteral("bonds-money-unit-"), argb(Kit::green), box);
  content->addLayout(row);
  content->addSpacing(14);
  addDialogChoice(route, QStringLiteral("تراجع"), QStringLiteral("bonds-money-cancel"), QStringLiteral("تم"),
                  QStringLiteral("bonds-money-ok"), argb(Kit::green));
  // Focus is given once the dialog is up. When it could not be shown, `done` is told at once with
  // an empty amount, so the caller is not left waiting for an answer.
  if (showDialogRoute(context, route))
    field->setFocus();
  else if (done)
    done(std::nullopt);
}

void showBondsSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        // The factory makes a new widget at each opening, so a rate or term chosen earlier does
        // not carry over from a closed sheet.
        return namedGameSheet(QStringLiteral("bonds-sheet"), {.title = QStringLiteral("السندات الحكومية"),
                                                              .icon = iconNamed("receipt_long"),
                                                              .iconColor = argb(Kit::green),
                                                              .child = new WorldAffairsBonds(controller)});
      },
      std::move(done));
}

}  // namespace dravik
