// The council sheet's body: its three tabs, the cards on them, the target picker and
// the sheet's opening, drawn from the view model and sending the council's commands.
#include "features/diplomacy/council_sheet.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/council/council_names.h"
#include "engine/council/council_system.h"
#include "model/council.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/wars.h"

namespace dravik {

// ---- The target picker --------------------------------------------------------------------------

namespace {

// Measured with QString::size, which counts UTF-16 units, so a character such as an emoji can use
// up two of the 400.
constexpr int kCouncilStatementLength = 400;

/// One candidate: flag, name and, at war, the red subtitle.
QWidget* _councilTargetRow(const CouncilTargetRow& r, std::function<void()> choose, QWidget* parent) {
  auto* row = new EraCardButton(std::move(choose), parent);
  // The country index makes the name unique within the picker, so one row can be found by it.
  row->setObjectName(QStringLiteral("council-target-") + QString::number(r.country));
  row->setCursor(Qt::PointingHandCursor);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(12, 8, 12, 8);
  line->setSpacing(10);
  line->addWidget(new CountryFlag(r.flag, 20, argb(Kit::grey), std::nullopt, row));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(r.name, kitFont(14, 800), Qt::white, row));
  if (r.atWar) texts->addWidget(new LineText(QStringLiteral("في حرب الآن"), 11.5, 600, argb(Kit::red), row));
  line->addLayout(texts, 1);
  return row;
}

/// A row of the proposal section: the type's name and a forward chevron.
class CouncilTypeRow : public EraCardButton {
 public:
  CouncilTypeRow(const QString& name, std::function<void()> tap, QWidget* parent)
      : EraCardButton(std::move(tap), parent) {
    setText(name);
    setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(14, 10, 14, 10);
    line->addWidget(new LineText(name, kitFont(14, 700), Qt::white, this), 1);
    // The interface text is Arabic and reads right to left, so the left-pointing chevron is the
    // one that points forward.
    line->addWidget(new IconView(iconNamed("chevron_left"), 20, argb(Kit::grey), this));
  }
};

/// A tab's page named `name`: `column` is set to the column that scrolls inside it.
QWidget* _councilTabPage(const QString& name, QVBoxLayout*& column) {
  // The page starts without a parent; the stacked widget in rebuild takes ownership when the page
  // is added. The column comes back through the reference, and callers use its parent widget as
  // the parent for what they put in it.
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* holder = new QVBoxLayout(page);
  holder->setContentsMargins(0, 0, 0, 0);
  holder->addWidget(scrollingColumn(column, 14, page));
  column->setSpacing(10);
  return page;
}

/// A card's box in a tint over the era's card colour.
GlassPanel* _councilCard(QWidget* inner, unsigned int tint, double share, const QString& name,
                         QWidget* parent) {
  auto* panel = new GlassPanel(inner, {.color = mixColor(eraCardColor(), argb(tint), share)}, parent);
  panel->setObjectName(name);
  return panel;
}

}  // namespace

// ---- The sheet ----------------------------------------------------------------------------------

CouncilSheet::CouncilSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("council"));
  // This layout has to exist, and be a QVBoxLayout, before rebuild runs, because rebuild gets it
  // back from layout() with a static_cast.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  rebuild();
}

void CouncilSheet::switchTo(int tab) {
  // Tabs are numbered 0 to 2 and other numbers are ignored. All three pages already exist, so
  // switching only changes the visible page and the chips; it does not read the game state again.
  // The number is kept in tab_, which lets rebuild reopen the same tab.
  if (tab < 0 || tab > 2) return;
  tab_ = tab;
  if (stack_) stack_->setCurrentIndex(tab);
  for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setSelected(static_cast<int>(i) == tab);
}

void CouncilSheet::rebuild() {
  if (!controller_) return;
  // The view is read once and all three pages are drawn from it, so labels and cards agree with
  // each other. It is a local value that is gone when this method returns, so button handlers must
  // copy what they need from it.
  const CouncilView view = councilView(*controller_);
  auto* frame = static_cast<QVBoxLayout*>(layout());
  // The list keeps its place across a rebuild.
  int at = 0;
  // Only the visible page's position is saved; the other two tabs start from the top after a
  // rebuild. On the first build stack_ is still null and the position stays 0.
  if (stack_)
    if (auto* scroll = stack_->currentWidget()->findChild<QScrollArea*>())
      at = scroll->verticalScrollBar()->value();
  // takeAt gives up the layout item but not its widget, so each is disposed of separately.
  // deleteLater leaves a widget alive until control is back in the event loop, which matters if a
  // handler of one of these widgets is still running; hide takes it off the screen until then.
  while (QLayoutItem* item = frame->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // The pointers in tabs_ belong to the chips just scheduled for deletion. They are dropped here
  // so that switchTo works only on the new ones.
  tabs_.clear();

  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(14, 0, 14, 0);
  row->setSpacing(6);
  // Labels, object names and the pages added to the stack below share one order: index 0 is
  // decisions, 1 violations, 2 the third tab. Moving an entry in one place means moving it in the
  // others, since switchTo uses the same number for the chip and the page.
  const QString labels[] = {view.decisionsLabel, view.violationsLabel, view.thirdLabel};
  const char* names[] = {"council-tab-decisions", "council-tab-violations", "council-tab-third"};
  for (int i = 0; i < 3; ++i) {
    auto* chip = new ChoiceChip({.label = labels[i],
                                 .selected = i == tab_,
                                 .onTap = [this, i] { switchTo(i); },
                                 .color = argb(Kit::violet)},
                                bar);
    chip->setObjectName(QString::fromLatin1(names[i]));
    tabs_.push_back(chip);
    row->addWidget(chip);
  }
  row->addStretch(1);
  frame->addWidget(bar);

  stack_ = new QStackedWidget(this);
  stack_->setObjectName(QStringLiteral("council-pages"));
  stack_->addWidget(decisions_(view));
  stack_->addWidget(violations_(view));
  stack_->addWidget(third_(view));
  stack_->setCurrentIndex(tab_);
  frame->addWidget(stack_, 1);
  // The scroll bar clamps a value to its current range, so the content is given its size first;
  // otherwise the range could still be 0 and the place would be lost. If the new list is shorter,
  // the clamp moves the view to its end: a saved 350 becomes 200 when the maximum is now 200.
  if (auto* scroll = stack_->currentWidget()->findChild<QScrollArea*>()) {
    scroll->widget()->adjustSize();
    scroll->verticalScrollBar()->setValue(at);
  }
}

QWidget* CouncilSheet::decisions_(const CouncilView& view) {
  QVBoxLayout* column = nullptr;
  // The call fills column, so it has to come before anything that reads it, including the parent
  // lookup that follows. The sections below appear only when the view carries something for them,
  // and the order of the blocks is the order on screen.
  QWidget* page = _councilTabPage(QStringLiteral("council-decisions"), column);
  QWidget* body = column->parentWidget();

  if (view.truceBanner) {
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed("pan_tool"), 24, argb(Kit::green), inner), 0, Qt::AlignTop);
    line->addWidget(
        wrappedLabel(*view.truceBanner, 13, 700, Kit::green, QStringLiteral("council-truce-text"), inner), 1);
    column->addWidget(_councilCard(inner, Kit::green, 0.22, QStringLiteral("council-truce"), body));
  }
  if (view.nothingLine)
    column->addWidget(wrappedLabel(QStringLiteral("لا مشاريع قرارات ولا قرارات سارية الآن."), 13, 500,
                                   Kit::grey, QStringLiteral("council-nothing"), body));
  if (!view.pending.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("مشاريع قرارات تنتظر الموافقة"),
                                       iconNamed("how_to_vote"), nullptr, argb(Kit::violet), body));
    for (const PendingCardView& card : view.pending) column->addWidget(_pendingCard(card, body));
  }
  if (!view.inForce.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("قرارات سارية"), iconNamed("gavel"), nullptr,
                                       argb(Kit::violet), body));
    for (const InForceRowView& r : view.inForce) {
      auto* line = new QHBoxLayout;
      line->setSpacing(8);
      line->addWidget(wrappedLabel(r.text, 13, 600, 0xFFFFFFFF,
                                   QStringLiteral("council-force-") + QString::number(r.id), body),
                      1);
      // An empty label is the view's way of saying that no lift can be asked for on this row.
      if (!r.liftLabel.isEmpty()) {
        // The command is built now and copied into the handler, because r is part of a view that
        // no longer exists when the button is pressed.
        const GameCommand lift = councilLiftProposal(r.id);
        auto* button = new GhostButton({.label = r.liftLabel,
                                        .action = [this, lift] { send_(lift, true); },
                                        .color = argb(Kit::violet),
                                        .compact = true},
                                       body);
        button->setObjectName(QStringLiteral("council-lift-") + QString::number(r.id));
        line->addWidget(button, 0, Qt::AlignVCenter);
      }
      column->addLayout(line);
    }
  }
  column->addSpacing(6);
  if (view.presidentCard) column->addWidget(presidentCard_(*view.presidentCard, body));
  if (view.proposal) _propose(*view.proposal, body, column);
  if (!view.past.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("قرارات سابقة"), iconNamed("history"), nullptr,
                                       argb(Kit::violet), body));
    // Past entries reach this page as plain strings without an id, so their position names them:
    // council-past-0 is the first one shown.
    for (std::size_t i = 0; i < view.past.size(); ++i)
      column->addWidget(wrappedLabel(view.past[i], 12.5, 500, Kit::grey,
                                     QStringLiteral("council-past-") + QString::number(i), body));
  }
  // The stretch takes up the spare height, so a short list stays at the top instead of spreading
  // over the page.
  column->addStretch(1);
  return page;
}

QWidget* CouncilSheet::_pendingCard(const PendingCardView& card, QWidget* parent) {
  const QString name = QStringLiteral("council-pending-") + QString::number(card.id);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(
      wrappedLabel(card.description, 14, 800, 0xFFFFFFFF, name + QStringLiteral("-title"), inner));
  column->addWidget(wrappedLabel(card.line, 12, 500, Kit::grey, name + QStringLiteral("-line"), inner));
  if (!card.marks.empty()) {
    auto* marks = new ChipWrap(6, inner);
    marks->setObjectName(name + QStringLiteral("-marks"));
    // The label is not added to a layout here: being created with the wrap as its parent is what
    // places it there, and it also gives the wrap ownership.
    for (const QString& mark : card.marks) plainLabel(mark, 12, 600, Qt::white, marks);
    column->addWidget(marks);
  }
  if (!card.note.isEmpty())
    column->addWidget(wrappedLabel(card.note, 11.5, 500, Kit::grey, name + QStringLiteral("-note"), inner));
  if (!card.choices.empty()) {
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    // Each handler has to reach all the chips of its card, including those made after it. They
    // therefore share one vector that is still being filled while the handlers are created. It
    // holds plain pointers, so sharing it does not keep any chip alive.
    auto chips = std::make_shared<std::vector<ChoiceChip*>>();
    const std::int64_t id = card.id;
    const bool lift = card.lift;
    const QString success = card.success;
    for (const CouncilVoteChoice& choice : card.choices) {
      const int value = choice.value;
      // Taken before the chip is pushed, so it equals the place the chip will get: the first chip
      // sees size 0 and later finds itself at index 0.
      const std::size_t index = chips->size();
      auto* chip = new ChoiceChip({.label = choice.label,
                                   .selected = choice.selected,
                                   .onTap =
                                       [this, chips, index, id, value, lift, success] {
                                         ChoiceChip* tapped = (*chips)[index];
                                         // Tapping the selected choice sends no command, so a vote
                                         // is not sent twice by a repeated tap.
                                         if (tapped->selected()) {
                                           // A lift's choice may be emptied again; nothing is sent either
                                           // way.
                                           if (lift) tapped->setSelected(false);
                                           return;
                                         }
                                         // The tapped chip is marked at once, before the answer.
                                         // The rebuild that follows draws the card from the state
                                         // again, so a refused vote does not leave its mark
                                         // behind.
                                         for (ChoiceChip* c : *chips) c->setSelected(c == tapped);
                                         send_(GameCommand::councilVote(id, value), true, success);
                                       },
                                   .color = argb(value > 0   ? Kit::green
                                                 : value < 0 ? Kit::red
                                                             : Kit::grey)},
                                  inner);
      // A lift has two outcomes, an ordinary draft three. A value of 1 names the chip "lift" or
      // "yes"; -1 gives "keep" or "no"; 0 gives "keep" or "abstain".
      const char* key = lift ? (value > 0 ? "lift" : "keep")
                             : (value > 0   ? "yes"
                                : value < 0 ? "no"
                                            : "abstain");
      chip->setObjectName(name + QStringLiteral("-") + QString::fromLatin1(key));
      chips->push_back(chip);
      line->addWidget(chip);
    }
    line->addStretch(1);
    column->addLayout(line);
  }
  return _councilCard(inner, Kit::violet, card.lift ? 0.12 : 0.0, name, parent);
}

QWidget* CouncilSheet::presidentCard_(const PresidentCardView& card, QWidget* parent) {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("gavel"), 20, argb(Kit::amber), inner));
  QLabel* headline = plainLabel(card.headline, 14.5, 800, argb(Kit::amber), inner);
  headline->setObjectName(QStringLiteral("council-president-headline"));
  headline->setWordWrap(true);
  head->addWidget(headline, 1);
  QLabel* left = plainLabel(card.daysLeft, 12, 600, argb(Kit::grey), inner);
  left->setObjectName(QStringLiteral("council-president-left"));
  head->addWidget(left);
  column->addLayout(head);
  column->addWidget(
      wrappedLabel(card.explanation, 12.5, 500, Kit::grey, QStringLiteral("council-president-text"), inner));
  // Only the player's own presidency gets the statement editor and its send button; otherwise the
  // card ends with the explanation.
  if (card.own) {
    auto* field = new QPlainTextEdit(inner);
    field->setObjectName(QStringLiteral("council-statement"));
    field->setPlaceholderText(QStringLiteral("نص البيان"));
    // The text typed so far lives in statement_, not in the field, so it survives a rebuild that
    // replaces the field. It is put back before textChanged is connected, and so does not run the
    // handler below.
    field->setPlainText(statement_);
    const int lineHeight = field->fontMetrics().lineSpacing();
    // The field is between two and five text lines high, plus 16 pixels. With a line spacing of 18
    // that is 52 to 106 pixels.
    field->setMinimumHeight(2 * lineHeight + 16);
    field->setMaximumHeight(5 * lineHeight + 16);
    QLabel* counter =
        plainLabel(QString::number(statement_.size()) + u'/' + QString::number(kCouncilStatementLength), 11,
                   500, argb(Kit::grey), inner);
    counter->setObjectName(QStringLiteral("council-statement-count"));
    counter->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // Every edit passes through here: the text is cut to the limit if needed, then stored and
    // counted. Pasting 450 units into an empty field leaves the first 400 and a counter of
    // 400/400.
    connect(field, &QPlainTextEdit::textChanged, this, [this, field, counter] {
      QString text = field->toPlainText();
      if (text.size() > kCouncilStatementLength) {
        text.truncate(kCouncilStatementLength);
        // Without the blocker, setPlainText would emit textChanged and enter this handler again
        // from inside itself. setPlainText also puts the cursor back at the start, so it is moved
        // to the end to let typing go on from there.
        const QSignalBlocker quiet(field);
        field->setPlainText(text);
        field->moveCursor(QTextCursor::End);
      }
      statement_ = text;
      counter->setText(QString::number(text.size()) + u'/' + QString::number(kCouncilStatementLength));
    });
    column->addWidget(field);
    column->addWidget(counter);
    auto* send = new PrimaryButton(
        {.label = QStringLiteral("أرسل البيان لكل القادة"),
         .action =
             [this] {
               if (!controller_) return;
               // The answer can arrive after the sheet has closed, so the continuation holds a
               // guarded pointer and checks it before touching the sheet.
               const QPointer<CouncilSheet> self(this);
               runAct(this, *controller_, GameCommand::councilAnnounce(statement_.toStdString()))
                   .then(QCoreApplication::instance(), [self](bool ok) {
                     // A refused or failed announcement leaves the text in place, so that the
                     // player can try again without retyping it.
                     if (!self || !ok) return;
                     self->statement_.clear();
                     // The field is looked up by name because a rebuild may have replaced the one
                     // that was there when the button was pressed. Clearing it fires textChanged,
                     // which also brings the counter back to 0.
                     if (auto* f = self->findChild<QPlainTextEdit*>(QStringLiteral("council-statement")))
                       f->clear();
                   });
             },
         .icon = iconNamed("campaign"),
         .color = argb(Kit::amber),
         .expand = true},
        inner);
    send->setObjectName(QStringLiteral("council-statement-send"));
    column->addWidget(send);
  }
  return _councilCard(inner, Kit::amber, card.own ? 0.3 : 0.14, QStringLiteral("council-president"), parent);
}

// Adds its rows straight to the caller's column instead of returning one widget, so they take the
// page's own spacing. With no types in the section, only the title and any hint appear.
void CouncilSheet::_propose(const ProposalSectionView& section, QWidget* parent, QVBoxLayout* column) {
  auto* title = new SectionTitle(section.title, iconNamed("edit_note"), nullptr, argb(Kit::violet), parent);
  title->setObjectName(QStringLiteral("council-propose-title"));
  column->addWidget(title);
  if (!section.hint.isEmpty())
    column->addWidget(wrappedLabel(section.hint, 12.5, section.hintAmber ? 700 : 500,
                                   section.hintAmber ? Kit::amber : Kit::grey,
                                   QStringLiteral("council-propose-hint"), parent));
  for (ResolutionType type : section.types) {
    // The type is copied into the handler, which starts the whole path of a new draft: pickTarget
    // asks for the country, submitDraft for any further details, and send_ delivers the command.
    auto* row = new CouncilTypeRow(
        qtext(resolutionTypeName(type)), [this, type] { pickTarget(type); }, parent);
    row->setObjectName(QStringLiteral("council-propose-") + councilTypeKey(type));
    column->addWidget(row);
  }
}

QWidget* CouncilSheet::violations_(const CouncilView& view) {
  QVBoxLayout* column = nullptr;
  QWidget* page = _councilTabPage(QStringLiteral("council-violations"), column);
  QWidget* body = column->parentWidget();
  column->addWidget(new SectionTitle(QStringLiteral("لوحة مخالفات العقوبات"), iconNamed("report"), nullptr,
                                     argb(Kit::red), body));
  // The line is drawn only when the view supplies one; the cards are added independently of it.
  if (!view.violationsLine.isEmpty())
    column->addWidget(wrappedLabel(view.violationsLine, 13, 500, Kit::grey,
                                   QStringLiteral("council-violations-line"), body));
  for (const ViolationCardView& card : view.violations) column->addWidget(_violationCard(card, body));
  column->addStretch(1);
  return page;
}

QWidget* CouncilSheet::_violationCard(const ViolationCardView& card, QWidget* parent) {
  const QString name = QStringLiteral("council-violation-") + QString::number(card.id);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(wrappedLabel(card.headline, 14, 800, 0xFFFFFFFF, name + QStringLiteral("-title"), inner));
  column->addWidget(wrappedLabel(card.text, 12.5, 500, 0xFFFFFFFF, name + QStringLiteral("-text"), inner));
  column->addWidget(wrappedLabel(card.age, 11.5, 500, Kit::grey, name + QStringLiteral("-age"), inner));
  // The view decides separately whether the player may hold the violator to account and whether
  // the violation may be closed. With neither, the button row is left out altogether.
  if (card.hold || card.dismiss) {
    auto* buttons = new ChipWrap(6, inner);
    const std::int64_t id = card.id;
    if (card.hold) {
      // The three ways to hold a violator to account. The type also ends the button's object name,
      // so the buttons of one card stay distinct.
      const std::pair<const char*, ResolutionType> holds[] = {{"إدانة", ResolutionType::condemnation},
                                                              {"غرامة", ResolutionType::fine},
                                                              {"عقوبات", ResolutionType::sanctions}};
      for (const auto& [label, type] : holds) {
        auto* button =
            new GhostButton({.label = qtext(label),
                             .action =
                                 [this, id, type] {
                                   if (!controller_) return;
                                   // The violation is searched for again by id at the moment of
                                   // the click, because the stored list may have changed since the
                                   // card was drawn. If it is gone the click does nothing.
                                   for (const CouncilViolation& v : controller_->state().council.violations)
                                     if (v.id == id) return holdToAccount(v, type);
                                 },
                             .color = argb(Kit::red),
                             .compact = true},
                            buttons);
        button->setObjectName(name + QStringLiteral("-") + councilTypeKey(type));
      }
    }
    if (card.dismiss) {
      auto* button =
          new GhostButton({.label = QStringLiteral("إغلاق دون محاسبة"),
                           .action = [this, id] { send_(GameCommand::dismissViolation(id), true); },
                           .color = argb(Kit::grey),
                           .compact = true},
                          buttons);
      button->setObjectName(name + QStringLiteral("-dismiss"));
    }
    column->addWidget(buttons);
  }
  return _councilCard(inner, Kit::red, 0.14, name, parent);
}

QWidget* CouncilSheet::third_(const CouncilView& view) {
  QVBoxLayout* column = nullptr;
  QWidget* page = _councilTabPage(QStringLiteral("council-third"), column);
  QWidget* body = column->parentWidget();
  // The view carries members when there are seats to show; without them the tab explains in words
  // how the council decides.
  if (view.members) {
    column->addWidget(_members(*view.members, body));
  } else {
    auto* text = wrappedLabel(
        QStringLiteral(
            "مجلس الأمن ذكاء اصطناعي محايد: أي لاعب يقدّم اقتراحاً واحداً كل يوم حقيقي، والمجلس يقرر فوراً ويذكر "
            "سببه. "
            "يعاقب من يشن حرباً بلا مبرر أو يخالف العقوبات أو يبني النووي دون إذن، ويرفض العقوبات بلا مبرر. "
            "يمنح إذن "
            "النووي للدولة التي يهاجمها عدة لاعبين، ويرفضه لمن علاقاته سيئة أو حروبه عدوانية. ولا يوقف "
            "المجلس أي حرب: لا "
            "هدنة عالمية ولا وقف نار ولا حفظ سلام (قرار إدارة اللعبة)، فالحروب يحسمها الميدان أو اتفاق "
            "الطرفين. رفع أي "
            "عقوبة بتصويت اللاعبين. كل عقوبة تنتهي تلقائياً بعد يوم حقيقي، ومن يتعامل مع دولة معاقبة يُعاقب "
            "فوراً "
            "بالعقوبة نفسها يوماً حقيقياً (ويظهر له تحذير قبل التعامل). لا يملك أي لاعب مقعداً أو رئاسة: الذكاء "
            "الاصطناعي وحده يقرر."),
        13.5, 500, 0xFFFFFFFF, QStringLiteral("council-how-text"), nullptr);
    column->addWidget(_councilCard(text, Kit::violet, 0.18, QStringLiteral("council-how"), body));
  }
  column->addStretch(1);
  return page;
}

QWidget* CouncilSheet::_members(const CouncilMembersView& members, QWidget* parent) {
  auto* block = new QWidget(parent);
  block->setObjectName(QStringLiteral("council-members"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // Builds one wrapped row of country chips, used for both kinds of seat. As with the vote marks,
  // a chip joins the row through its parent, so the pointer from new is not kept here.
  const auto chips = [block](const std::vector<CouncilChipView>& list, const QString& name) {
    auto* wrap = new ChipWrap(6, block);
    wrap->setObjectName(name);
    for (const CouncilChipView& chip : list) new EffectChip(chip.label, chip.own, !chip.own, wrap);
    return wrap;
  };
  column->addWidget(new SectionTitle(QStringLiteral("الأعضاء الدائمون (حق النقض)"), iconNamed("gavel"),
                                     nullptr, argb(Kit::violet), block));
  // The empty message covers the permanent seats only. Both chip rows are added even when they
  // have nothing in them.
  if (members.permanent.empty())
    column->addWidget(wrappedLabel(QStringLiteral("لا أعضاء بعد."), 13, 500, Kit::grey,
                                   QStringLiteral("council-no-members"), block));
  column->addWidget(chips(members.permanent, QStringLiteral("council-permanent")));
  column->addWidget(new SectionTitle(QStringLiteral("الأعضاء المنتخبون"), iconNamed("groups"), nullptr,
                                     argb(Kit::violet), block));
  column->addWidget(chips(members.elected, QStringLiteral("council-elected")));
  column->addWidget(wrappedLabel(members.nextElection, 12.5, 500, Kit::grey,
                                 QStringLiteral("council-next-election"), block));
  if (members.campaign) {
    auto* campaign =
        new PrimaryButton({.label = QStringLiteral("حملة دبلوماسية للفوز بمقعد (20 نفوذ)"),
                           .action =
                               [this] {
                                 // This goes to runAct directly instead of through send_, so the
                                 // sheet is not rebuilt after the answer; the success text is what
                                 // the player sees.
                                 if (controller_)
                                   runAct(this, *controller_, GameCommand::campaign,
                                          {.success = QStringLiteral("تعززت حظوظنا في الانتخابات")});
                               },
                           .icon = iconNamed("campaign"),
                           .color = argb(Kit::violet),
                           .expand = true},
                          block);
    campaign->setObjectName(QStringLiteral("council-campaign"));
    column->addWidget(campaign);
  }
  return block;
}

// The common way out for votes, lifts, drafts and dismissals. The command is handed over with its
// optional success text, and the call returns without waiting for the answer.
void CouncilSheet::send_(const GameCommand& command, bool rebuild, std::optional<QString> success) {
  if (!controller_) return;
  const QPointer<CouncilSheet> self(this);
  // The answer may come after the sheet is gone: the continuation runs on the application.
  runAct(this, *controller_, command, {.success = std::move(success)})
      .then(QCoreApplication::instance(), [self, rebuild](bool) {
        // The result of the act is ignored on purpose of showing the current state: after a
        // refusal the page is redrawn too, which undoes anything a tap had already changed on
        // screen.
        if (self && rebuild) self->rebuild();
      });
}

// Opens a second panel over the sheet and returns at once. The choice comes back through the last
// callback, possibly after the council sheet has closed, which is why that callback works on a
// guarded pointer.
void CouncilSheet::pickTarget(ResolutionType type) {
  if (!controller_) return;
  const QPointer<CouncilSheet> self(this);
  const QString title = qtext(resolutionTypeName(type)) + QStringLiteral(": الدولة المستهدفة");
  showPanelChoice(
      this, *controller_, 0.7,
      [title](GameController& game, SheetRoute& sheet) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        scroll->setObjectName(QStringLiteral("council-targets"));
        column->setSpacing(6);
        const QPointer<SheetRoute> route(&sheet);
        // The candidates are read when the panel is built, so the list reflects the state at that
        // moment and does not follow later changes while the panel is open.
        for (const CouncilTargetRow& row : councilTargets(game.state())) {
          // Copied out because the row belongs to a temporary list that is gone before anyone can
          // tap.
          const int country = row.country;
          column->addWidget(_councilTargetRow(
              row,
              [route, country] {
                // Closing the route with the country is how the choice is returned: the same int
                // arrives in the callback below wrapped in a QVariant.
                if (route) route->close(QVariant(country));
              },
              column->parentWidget()));
        }
        column->addStretch(1);
        return new GameSheet(
            {.title = title, .icon = iconNamed("flag"), .iconColor = argb(Kit::violet), .child = scroll});
      },
      [self, type](std::optional<QVariant> value) {
        // Dismissing the panel gives no value, and then no draft is made. A draft started here
        // carries no violation, unlike one that comes from holdToAccount.
        if (!self || !value || !value->canConvert<int>()) return;
        self->submitDraft(type, value->toInt());
      });
}

// Takes one of three paths: sanctions online ask for measures, a fine asks for an amount, and
// everything else is sent straight away. The first two return while their dialog is open and
// finish in its callback.
void CouncilSheet::submitDraft(ResolutionType type, int target, std::optional<std::int64_t> violation) {
  if (!controller_) return;
  const QPointer<CouncilSheet> self(this);
  // Holds copies of the type, target and violation, so it can run long after this method has
  // returned. Both dialogs and the direct path end here, which keeps the check for a closed sheet
  // in one place.
  const auto sendWith = [self, type, target, violation](std::vector<std::string> measures, double amount) {
    // The sheet may have closed while a dialog was open.
    if (!stillShown(QPointer<QWidget>(self.data())) || !self->controller_) return;
    // The state is read at the time of sending, not when the dialog opened, so the draft names the
    // war the target is in by then.
    self->send_(
        councilProposal(self->controller_->state(), type, target, std::move(measures), amount, violation),
        true);
  };
  const QString name = councilMemberName(controller_->state(), target);
  // In single player sanctions ask for no measures: they fall through to the last line and go out
  // with an empty list.
  if (type == ResolutionType::sanctions && councilPlaysOnline(*controller_)) {
    pickCouncilMeasures(this, name, [sendWith](std::optional<std::vector<std::string>> measures) {
      // A dismissed dialog gives no list at all; that and an empty list both end without a
      // command.
      if (measures && !measures->empty()) sendWith(std::move(*measures), 0);
    });
    return;
  }
  if (type == ResolutionType::fine) {
    QStringList options;
    // The labels are made in the order of councilFineAmounts, so the chosen position leads back to
    // the amount: position 1 shows 50 billion and sends 50000 millions.
    for (double amount : councilFineAmounts()) options << councilFineLabel(amount);
    DialogService::current().choose(this, QStringLiteral("غرامة على ") + name, options,
                                    [sendWith](std::optional<int> at) {
                                      const auto& amounts = councilFineAmounts();
                                      // A dismissed dialog gives no position. The bounds are
                                      // checked before the position is used as an index, and
                                      // outside them no fine is sent.
                                      if (at && *at >= 0 && static_cast<std::size_t>(*at) < amounts.size())
                                        sendWith({}, amounts[static_cast<std::size_t>(*at)]);
                                    });
    return;
  }
  sendWith({}, 0);
}

void CouncilSheet::holdToAccount(const CouncilViolation& violation, ResolutionType type) {
  // Only the violator and the id are taken from the violation, and both are copied before any
  // dialog opens. The reference into the game state therefore need not outlast this call. The id
  // ties the draft to the violation it answers.
  submitDraft(type, static_cast<int>(violation.violator), violation.id);
}

void showCouncilSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  // The visit is recorded before the sheet opens, on each call, whether or not the player then
  // does anything in it.
  controller.guide().visit(QStringLiteral("council"));
  showPanelSheet(
      context, controller, 0.9,
      [](GameController& controller) -> QWidget* {
        const QPointer<GameController> target(&controller);
        auto* council = new CouncilSheet(*target);
        // Read once as the sheet is built; it settles the button's icon, name and tooltip together
        // with where it leads. Online it opens a complaint, in single player the members' chat.
        const bool online = councilPlaysOnline(*target);
        auto* talk = new IconButton(iconNamed(online ? "report_problem" : "forum"), 22);
        talk->setObjectName(online ? QStringLiteral("council-complaint") : QStringLiteral("council-hall"));
        talk->setToolTip(online ? QStringLiteral("شكوى على مجلس الأمن")
                                : QStringLiteral("قاعة المجلس: محادثة الأعضاء"));
        talk->setCursor(Qt::PointingHandCursor);
        const QPointer<QWidget> from(council);
        // The council widget is the connection's context object, so Qt drops the connection when
        // that widget is destroyed. The handler gets guarded pointers to the widget and the
        // controller.
        QObject::connect(talk, &QAbstractButton::clicked, council, [from, target, online] {
          if (online)
            navigate(from, target.data(), ShowCouncilComplaint{});
          else
            navigate(from, target.data(), ShowCouncilChat{});
        });
        auto* help = new HelpButton(QStringLiteral("council"));
        help->setObjectName(QStringLiteral("council-help"));
        // The council widget and both header buttons are created without a parent and passed on
        // here, the council as the sheet's content and the buttons as its actions.
        return namedGameSheet(QStringLiteral("council-sheet"), {.title = QStringLiteral("مجلس الأمن العالمي"),
                                                                .icon = iconNamed("gavel"),
                                                                .iconColor = argb(Kit::violet),
                                                                .child = council,
                                                                .actions = {talk, help}});
      },
      std::move(done));
}

void registerCouncilSheet(Navigator& navigator) {
  // Ties the ShowCouncilSheet destination to the function above, so other screens can open the
  // council through the navigator without calling it directly.
  addGameEntry<ShowCouncilSheet>(navigator, showCouncilSheet);
}

}  // namespace dravik
