/*
 * Shows the straits as live sheets: a list of cards, one strait's passage rules, and the dialog
 * that asks for a single rule. Both sheet bodies work alike: they redraw a whole page from view
 * models whenever GameController::changed fires, so no label is updated in place. A tap on a rule
 * row goes through ask_ to askStraitRule, and the answer becomes a GameCommand given to runAct.
 * Because pages are replaced while dialogs may be open, the tap handlers hold guarded pointers and
 * copied ids instead of references into the view.
 */
#include "features/navy_air/strait_rules_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_sheet_panel.h"
#include "ui/answer_context.h"
#include "ui/dialog_route.h"
#include "ui/flags.h"
#include "ui/forces_card.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/navigator.h"
#include "ui/navigator_game_entry.h"
#include "ui/number_field.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "model/game_state.h"

namespace dravik {
namespace {

/// A card of the list, framed by who holds the strait.
class StraitCard : public QWidget {
 public:
  StraitCard(StraitHold hold, QWidget* parent) : QWidget(parent), hold_(hold) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // Grey is the frame for StraitHold::nobody. The two tests below exclude each other, so at most
    // one of them replaces it.
    QColor frame = withOpacity(argb(Kit::grey), 0.18);
    if (hold_ == StraitHold::us) frame = argb(Kit::amber);
    if (hold_ == StraitHold::other) frame = withOpacity(argb(Kit::red), 0.5);
    paintForcesCard(this, frame, 1.2);
  }

 private:
  StraitHold hold_;
};

// Makes an empty tappable card. The caller lays its own labels inside and sets the object name, so
// the plain QWidget type is enough for it.
QWidget* _straitTapRow(std::function<void()> tap, QWidget* parent) {
  auto* row = new EraCardButton(std::move(tap), parent);
  row->setCursor(Qt::PointingHandCursor);
  return row;
}

}  // namespace

// ---- The rule dialog ----------------------------------------------------------------------------

void askStraitRule(QWidget* context, const QString& title, double current,
                   std::function<void(std::optional<double>)> done) {
  // Turns the value the route closed with into the caller's answer. A rule of 0.0 is still a valid
  // QVariant, so free passage stays distinct from leaving the dialog without a choice, which
  // arrives as an invalid one.
  auto* route = new DialogRoute(true, [done](const QVariant& value) {
    if (!done) return;
    if (value.isValid())
      done(value.toDouble());
    else
      done(std::nullopt);
  });
  route->setObjectName(QStringLiteral("strait-rule-dialog"));
  QBoxLayout* content = route->content();
  QWidget* box = route->box();
  QLabel* heading = centredLabel(plainLabel(title, 16, 900, Qt::white, box));
  heading->setObjectName(QStringLiteral("dialog-title"));
  content->addWidget(heading);
  content->addSpacing(6);
  content->addWidget(
      dialogText(QStringLiteral("الرسوم نسبة من تجارة الدولة التي تمر بالمضيق، تدفعها كل يوم لخزينتنا."),
                 QStringLiteral("strait-rule-line"), box));
  content->addSpacing(8);
  content->addWidget(plainLabel(QStringLiteral("الرسوم %"), 12.5, 700, argb(Kit::grey), box));
  auto* fieldRow = new QHBoxLayout;
  // The field starts with the present fee only: 12.5 gives "12.5", while a closed (-1) or free (0)
  // strait gives an empty field, so the placeholder with the allowed range is visible.
  QLineEdit* field =
      numberField({.text = straitFeeField(current), .objectName = QStringLiteral("strait-rule-field")}, box);
  field->setPlaceholderText(QStringLiteral("من 1 إلى ") + QString::number(static_cast<int>(kStraitMostFee)));
  fieldRow->addWidget(field, 1);
  fieldRow->addWidget(plainLabel(QStringLiteral("%"), 15, 700, argb(Kit::grey), box));
  content->addLayout(fieldRow);
  content->addSpacing(10);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  auto* cancel = new GhostButton(
      {.label = QStringLiteral("إلغاء"), .action = [route] { route->close(); }, .compact = true}, box);
  cancel->setObjectName(QStringLiteral("strait-rule-cancel"));
  // Answers without looking at the field: whatever was typed there is ignored, and the caller
  // receives -1, the value that straitRuleColor and the rule texts treat as closed.
  auto* closed = new GhostButton({.label = QStringLiteral("منع المرور"),
                                  .action = [route] { route->close(-1.0); },
                                  .color = argb(kStraitClosedColor),
                                  .compact = true},
                                 box);
  closed->setObjectName(QStringLiteral("strait-rule-closed"));
  // Free passage has its own button because the field cannot express it: readStraitFee turns down
  // 0.
  auto* free = new GhostButton({.label = QStringLiteral("مجاني"),
                                .action = [route] { route->close(0.0); },
                                .color = argb(kStraitFreeColor),
                                .compact = true},
                               box);
  free->setObjectName(QStringLiteral("strait-rule-free"));
  // The fee button reads the field at the moment of the tap, so both the field and the route are
  // held by guarded pointers and tested first.
  QPointer<QLineEdit> typed(field);
  QPointer<DialogRoute> self(route);
  auto* fee = new PrimaryButton({.label = QStringLiteral("فرض الرسوم"),
                                 .action =
                                     [self, typed] {
                                       if (!self || !typed) return;
                                       // Only a readable fee closes the dialog. Typing 7.26 closes
                                       // it with 7.3; typing 60 or 0.04 gives no value, so the
                                       // dialog stays open with the text as typed and a toast
                                       // names the range.
                                       if (const std::optional<double> value = readStraitFee(typed->text()))
                                         return self->close(*value);
                                       showToast(self,
                                                 QStringLiteral("اكتب نسبة من 1 إلى ") +
                                                     QString::number(static_cast<int>(kStraitMostFee)),
                                                 true);
                                     },
                                 .color = argb(kStraitFeeColor),
                                 .compact = true},
                                box);
  fee->setObjectName(QStringLiteral("strait-rule-fee"));
  buttons->addWidget(cancel);
  buttons->addWidget(closed);
  buttons->addWidget(free);
  buttons->addWidget(fee, 1);
  content->addLayout(buttons);
  // Focus makes sense only once the dialog is on screen. If it could not be shown, no button will
  // ever answer, so the caller is told "no rule" here and is not left waiting.
  if (showDialogRoute(context, route))
    field->setFocus();
  else if (done)
    done(std::nullopt);
}

// ---- The straits list ---------------------------------------------------------------------------

StraitRulesSheetStraits::StraitRulesSheetStraits(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("straits"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("straits-scroll"));
  frame->addWidget(scroll_);
  // Using this object as the receiver ends the connection when either side is destroyed, so no
  // rebuild can reach a deleted widget.
  connect(&controller, &GameController::changed, this, &StraitRulesSheetStraits::rebuild);
  // The signal only reports later changes, so the first page is built by hand. It has to come
  // after scroll_ is created, because rebuild writes into it.
  rebuild();
}

// Replaces the whole page. With the controller gone or disposed, the last page simply stays, since
// its world can no longer be read.
void StraitRulesSheetStraits::rebuild() {
  if (!controller_ || controller_->disposed()) return;
  scroll_->setPage(build_());
}

// Builds one complete page from the current world. It dereferences controller_ unchecked and
// relies on rebuild having tested it. The page is created inside scroll_->place() and only becomes
// the shown one when rebuild passes it to setPage.
QWidget* StraitRulesSheetStraits::build_() {
  GameController& controller = *controller_;
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("straits-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  column->addWidget(wrappedLabel(
      QStringLiteral(
          "من يسيطر أسطوله على مضيق يقرر قواعد المرور فيه: مرور مجاني، أو رسوم على تجارة كل دولة تُدفع "
          "لخزينته كل "
          "يوم، أو منع، ويستطيع إعفاء أعضاء تكتله. للسيطرة على مضيق: من «الجيش» ← الأساطيل ← مهمة «السيطرة "
          "على مضيق»، وكن الأقوى فيه."),
      12.5, 500, Kit::grey, QStringLiteral("straits-intro"), page));
  QPointer<StraitRulesSheetStraits> self(this);
  for (const StraitCardView& card : straitsView(controller)) {
    // Every object name on the card derives from the strait's id, so it stays the same across
    // rebuilds: id "x" gives "strait-x", "strait-x-share" and "strait-x-rules".
    const QString key = QStringLiteral("strait-") + qtext(card.strait);
    auto* box = new StraitCard(card.hold, page);
    box->setObjectName(key);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(12, 10, 12, 12);
    col->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(wrappedLabel(card.name, 14.5, 800, 0xFFFFFFFF, key + QStringLiteral("-name"), box), 1);
    QLabel* share = plainLabel(card.share, 12.5, 700, argb(Kit::sky), box);
    share->setObjectName(key + QStringLiteral("-share"));
    head->addWidget(share);
    col->addLayout(head);
    auto* holderLine = new QHBoxLayout;
    holderLine->setSpacing(6);
    // The flag is filled in only when another country holds the strait, so an open strait and one
    // of ours start directly with the holder text.
    if (!card.holderFlag.isEmpty())
      holderLine->addWidget(new CountryFlag(card.holderFlag, 16, argb(Kit::grey), std::nullopt, box));
    holderLine->addWidget(
        wrappedLabel(card.holder, 12.5, 700, card.holderColor, key + QStringLiteral("-holder"), box), 1);
    col->addLayout(holderLine);
    // Empty unless another country holds the strait; only then is there a foreign rule that
    // applies to us.
    if (!card.ours.isEmpty())
      col->addWidget(wrappedLabel(card.ours, 12.5, 600, card.oursColor, key + QStringLiteral("-ours"), box));
    // Set only for a strait the player holds, so the button never appears on a card whose rules
    // cannot be changed.
    if (card.rules) {
      // The card belongs to a temporary list that ends with this loop, while the tap comes later.
      // The id is therefore copied and the strait looked up again at that time.
      const std::string id = card.strait;
      auto* rules =
          new GhostButton({.label = QStringLiteral("قواعد المرور والأسعار"),
                           .action =
                               [self, id] {
                                 if (!self || !self->controller_) return;
                                 // An id the atlas does not know opens nothing.
                                 if (const StraitDef* def = straitById(self->controller_->state(), id))
                                   showStraitRules(self, *self->controller_, *def);
                               },
                           .icon = iconNamed("gavel"),
                           .color = argb(Kit::amber),
                           .compact = true},
                          box);
      rules->setObjectName(key + QStringLiteral("-rules"));
      col->addWidget(rules, 0, Qt::AlignLeading);
    }
    column->addWidget(box);
  }
  // Takes up the spare height, so a short list stays at the top instead of spreading its cards
  // apart.
  column->addStretch(1);
  return page;
}

// The builder captures nothing: it uses the controller that showPanelSheet passes in, which is why
// its parameter shadows the outer one.
void showStraits(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.85,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("straits-sheet"),
                              {.title = QStringLiteral("المضائق"),
                               .icon = iconNamed("sailing"),
                               .iconColor = argb(Kit::sky),
                               .child = new StraitRulesSheetStraits(controller)});
      },
      std::move(done));
}

// ---- The rules sheet ----------------------------------------------------------------------------

StraitRules::StraitRules(GameController& controller, std::string strait, QWidget* parent)
    : QWidget(parent), controller_(&controller), strait_(std::move(strait)) {
  // The strait is kept as an id, not as a StraitDef, and is resolved anew for each page. As in the
  // straits list, scroll_ must exist before the first rebuild.
  setObjectName(QStringLiteral("strait-rules"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("strait-rules-scroll"));
  frame->addWidget(scroll_);
  connect(&controller, &GameController::changed, this, &StraitRules::rebuild);
  rebuild();
}

// Also runs after a rule was given from this very sheet, if the command changes the game; that is
// how a new rule reaches the rows.
void StraitRules::rebuild() {
  if (!controller_ || controller_->disposed()) return;
  scroll_->setPage(build_());
}

// Yields one of three pages: blank when the atlas has no such strait, a single sentence when the
// player does not hold it, and otherwise the full set of bloc switch, general rule and country
// rows. Like the list's builder, it needs a live controller_.
QWidget* StraitRules::build_() {
  GameController& controller = *controller_;
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("strait-rules-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  const StraitDef* def = straitById(controller.state(), strait_);
  if (!def) {
    column->addStretch(1);
    return page;
  }
  const StraitRulesView view = straitRulesView(controller, *def);
  // Grey when the text introduces the rules below it, white when it is the only thing on the page.
  column->addWidget(wrappedLabel(view.text, 13, 500, view.held ? Kit::grey : 0xFFFFFFFF,
                                 QStringLiteral("strait-rules-text"), page));
  // The strait can be lost while the sheet is open. The next rebuild then ends here, which removes
  // the rule rows along with their tap handlers.
  if (!view.held) {
    column->addStretch(1);
    return page;
  }
  QPointer<StraitRules> self(this);
  // Copied for the switch handler, which runs after this function has returned.
  const std::string id = strait_;
  // Offered only when the player belongs to a bloc; without one there are no members to exempt.
  if (view.blocSwitch) {
    auto* bloc = new SwitchRow(
        {.title = view.blocTitle,
         .subtitle = QStringLiteral("أعضاء تكتلنا لا يدفعون رسوماً ولا يُمنعون، مهما كانت القاعدة العامة"),
         .on = view.blocOn,
         .onChanged =
             [self, id](bool on) {
               if (!self || !self->controller_) return;
               // Sends the wanted state itself, not a request to flip it, so repeating the same
               // command asks for the same result.
               runAct(answerContext(self), *self->controller_, GameCommand::straitBlocFree(id, on));
             }},
        page);
    bloc->setObjectName(QStringLiteral("strait-bloc"));
    column->addWidget(bloc);
  }
  // The view is local to this function, so the number that the dialog starts from is copied out
  // for the handler.
  const double all = view.all;
  auto* allRow = _straitTapRow(
      [self, all] {
        // No country means the rule for all countries; ask_ passes that on to the command
        // unchanged.
        if (self) self->ask_(std::nullopt, QStringLiteral("القاعدة لكل الدول"), all);
      },
      page);
  allRow->setObjectName(QStringLiteral("strait-rule-all"));
  auto* allLine = new QVBoxLayout(allRow);
  allLine->setContentsMargins(12, 10, 12, 10);
  allLine->addWidget(new LineText(QStringLiteral("القاعدة لكل الدول"), 14, 800, Qt::white, allRow));
  allLine->addWidget(
      wrappedLabel(view.allRule, 12.5, 700, view.allColor, QStringLiteral("strait-rule-all-line"), allRow));
  column->addWidget(allRow);

  column->addWidget(new SectionTitle(QStringLiteral("الدول التي تمر تجارتها من هنا"), iconNamed("public"),
                                     nullptr, argb(Kit::sky), page));
  for (const StraitCountryRow& r : view.rows) {
    // Country, rule and name are copied because the row they come from is destroyed with the view,
    // long before a tap.
    const int country = r.country;
    const double rule = r.rule;
    const QString name = r.name;
    auto* row = _straitTapRow(
        [self, country, rule, name] {
          // The dialog starts from the rule in force for this country, even if that is the general
          // one. With a general fee of 10 and no rule of its own, the field opens with "10", and
          // confirming it sends a rule for this country alone.
          if (self) self->ask_(country, QStringLiteral("قاعدة ") + name, rule);
        },
        page);
    row->setObjectName(QStringLiteral("strait-country-") + r.flag);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(8);
    line->addWidget(new CountryFlag(r.flag, 18, argb(Kit::grey), std::nullopt, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new LineText(r.name, 13.5, 800, Qt::white, row));
    texts->addWidget(
        wrappedLabel(r.line, 12, 600, r.color, row->objectName() + QStringLiteral("-line"), row));
    line->addLayout(texts, 1);
    column->addWidget(row);
  }
  column->addStretch(1);
  return page;
}

// Carries a tap through to the command: asks for the rule, then sends it for one country, or for
// all when country is empty. The strait's id is captured by value because the answer comes back
// after this call has ended.
void StraitRules::ask_(std::optional<int> country, const QString& title, double current) {
  if (!controller_) return;
  QPointer<StraitRules> self(this);
  const std::string id = strait_;
  askStraitRule(
      this, title, current, whenShown(this, [self, id, country](std::optional<double> rule) {
        // A dialog closed without a choice ends here, so cancelling sends no command. This test
        // also has to precede the use of *rule below.
        if (!rule || !self || !self->controller_) return;
        // The confirmation names the rule in the engine's own words, the same source that the rows
        // take their text from.
        runAct(answerContext(self), *self->controller_, GameCommand::straitRule(id, country, *rule),
               {.success = QStringLiteral("صدرت القاعدة: ") + qtext(NavalSystem::straitRuleText(*rule))});
      }));
}

void showStraitRules(QWidget* context, GameController& controller, const StraitDef& strait,
                     std::function<void()> done) {
  // The id and title are copied so the builder holds no reference to the caller's StraitDef. The
  // title is thus fixed on opening, while the body is read from the world again on each change.
  const std::string id = strait.id;
  const QString title = QStringLiteral("قواعد المرور: ") + qtext(strait.nameAr);
  showPanelSheet(
      context, controller, 0.85,
      [id, title](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("strait-rules-sheet"),
                              {.title = title,
                               .icon = iconNamed("gavel"),
                               .iconColor = argb(Kit::amber),
                               .child = new StraitRules(controller, id)});
      },
      std::move(done));
}

// Connects the navigator's entries to the two sheets, so other features can open them without
// calling the functions here.
void registerStraitSheets(Navigator& navigator) {
  addGameEntry<ShowStraits>(navigator, showStraits);
  addGameEntry<ShowStraitRules>(
      navigator, [](QWidget* window, GameController& controller, const ShowStraitRules& entry, auto done) {
        const StraitDef* def = straitById(controller.state(), entry.strait);
        // An unknown id opens no sheet, so done is called at once; otherwise whoever waits for the
        // sheet to close would never hear back.
        if (!def) return done();
        showStraitRules(window, controller, *def, done);
      });
}

}  // namespace dravik
