/*
 * Shows one conversation and sends the player's posts into it. The same widgets serve a leader, a
 * bloc, the world forum and the council hall, told apart by conversation_ and bloc_. Every
 * controller change runs rebuild_, which asks threadView for a fresh view, moves the read marker
 * and replaces just the head, bubbles or chip that differ from those last shown; the input row is
 * kept, so a half-written text survives. The reply preview stands outside that cycle and follows
 * state_.replyTo through setReplyTo and clearReply.
 */
#include "features/country/letters_thread.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/country/letters_sheet.h"
#include "features/country/letters_views.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/letters_markers.h"
#include "ui/game_sheet.h"
#include "ui/haptics.h"
#include "ui/kit_text.h"
#include "ui/navigator.h"
#include "ui/still_shown.h"
#include "ui/tinted_icon_button.h"
#include "ui/title_badge.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "model/game_state.h"

namespace dravik {
namespace {

/// The list under the information line; it holds each bubble to its share of the width.
class BubbleList : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The cap depends on the list's width, so it is worked out again at each resize. Bubbles are
  // looked up among direct children only, which is why rebuildList_ gives them the list as parent.
  // An unchanged cap is not set again, which avoids needless layout passes.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    const int most = static_cast<int>(width() * Bubble::kWidthShare);
    for (Bubble* b : findChildren<Bubble*>(Qt::FindDirectChildrenOnly))
      if (b->maximumWidth() != most) b->setMaximumWidth(most);
  }
};

/// The post being answered, above the input row: a light blue bar on its start side.
class ReplyBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    p.setBrush(QColor::fromRgba(kThreadLightBlue));
    // The bar is described for a left-to-right layout and mirrored by visualRect, so in a
    // right-to-left one it lands on the right edge.
    p.drawRect(QStyle::visualRect(layoutDirection(), rect(), QRect(0, 0, 3, height())));
  }
};

/// A tappable line of the leader's title and name with the violet "· خيارات" at its end.
class LeaderLine : public QAbstractButton {
 public:
  LeaderLine(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(plainLabel(text, 12.5, 500, QColor::fromRgba(Kit::grey), this));
    line->addWidget(plainLabel(QStringLiteral("· خيارات"), 12.5, 800, QColor::fromRgba(Kit::violet), this));
  }

 protected:
  // QAbstractButton leaves painting to its subclasses; the two labels draw everything, so there is
  // nothing to add.
  void paintEvent(QPaintEvent*) override {}
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
};

}  // namespace

// ---- The view ------------------------------------------------------------------------------------

Thread::Thread(GameController& controller, std::int64_t conversation, std::optional<std::string> bloc,
               QWidget* parent)
    : QWidget(parent), controller_(&controller), conversation_(conversation), bloc_(std::move(bloc)) {
  setObjectName(QStringLiteral("letters-thread"));
  auto* column = new QVBoxLayout(this);
  // The input row keeps 10 px off the sheet's bottom edge.
  column->setContentsMargins(14, 4, 14, 10);
  column->setSpacing(8);

  // Created here but shown in the sheet's header through clearButton. It starts hidden, and
  // rebuild_ reveals it when the view allows clearing.
  auto* clear =
      tintedIconButton("cleaning_services", QStringLiteral("حذف المحادثة"), QColor::fromRgba(Kit::red), this);
  clear->setObjectName(QStringLiteral("thread-clear"));
  clear->hide();
  connect(clear, &QAbstractButton::clicked, this, &Thread::clearAsked_);
  clear_ = clear;

  // This layout, like chipBox_ and previewBox_ below, starts empty and only reserves its place in
  // the column. The rebuild functions fill and empty them later without disturbing the order.
  headBox_ = new QVBoxLayout;
  headBox_->setSpacing(6);
  column->addLayout(headBox_);
  auto* divider = new QWidget(this);
  divider->setFixedHeight(1);
  // A plain QWidget paints no background unless told to; with this set it fills itself with the
  // palette's Window colour, which makes the 1 px line.
  divider->setAutoFillBackground(true);
  QPalette line = divider->palette();
  line.setColor(QPalette::Window, QColor(255, 255, 255, 28));
  divider->setPalette(line);
  column->addWidget(divider);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("thread-scroll"));
  makeClearScroll(scroll_);
  column->addWidget(scroll_, 1);
  chipBox_ = new QVBoxLayout;
  column->addLayout(chipBox_);
  previewBox_ = new QVBoxLayout;
  column->addLayout(previewBox_);

  const bool group = isGroup();
  // The callbacks hold a bare this, which works because the row is created with this thread as its
  // parent and goes when it goes.
  const MessageRow message = messageRow(
      this, kLetterLimit, [this](const QString& text) { state_.input = text; }, [this] { sendPost(); },
      QColor::fromRgba(group ? kThreadLightBlue : Kit::violet));
  inputRow_ = message.row;
  field_ = message.field;
  field_->setObjectName(QStringLiteral("letter-text"));
  field_->setPlaceholderText(group ? QStringLiteral("اكتب للعالم…") : QStringLiteral("اكتب رسالتك…"));
  field_->installEventFilter(this);
  send_ = message.send;
  send_->setObjectName(QStringLiteral("letter-send"));
  column->addWidget(inputRow_);

  // Connected and run last, as rebuild_ uses the clear button, the boxes, the scroll area and the
  // input row without testing them for null.
  connect(&controller, &GameController::changed, this, &Thread::rebuild_);
  rebuild_();
}

// Blocs are keyed by their id because showLetters opens all of them under one conversation number;
// with that number as key they would share a single marker.
std::string Thread::seenStoreKey() const {
  return bloc_ ? blocSeenKey(*bloc_) : seenKey(conversation_);
}

// Called from each rebuild_, so letters that arrive while the thread is open count as read at
// once. The inbox reads the same key for its unread counts.
void Thread::markRead(const std::vector<LeaderMessage>& shown) {
  if (!controller_) return;
  const int player = controller_->state().player;
  const bool group = isGroup();
  // In a group anything from others counts; in a leader's conversation, whatever is addressed to
  // the player. With the marker at 12 and incoming letters 11 and 14 plus the player's own 15,
  // newest becomes 14 and so does the marker.
  std::int64_t newest = 0;
  for (const LeaderMessage& m : shown)
    if (group ? m.from != player : m.to == player) newest = std::max(newest, m.id);
  const std::string key = seenStoreKey();
  // The marker only moves forward. When nothing newer was shown, or newest stayed 0, nothing is
  // written, so repeated rebuilds leave the stats alone.
  if (static_cast<double>(newest) > controller_->state().stat(key))
    controller_->ownStats().set(key, static_cast<double>(newest));
}

bool Thread::eventFilter(QObject* watched, QEvent* event) {
  // Enter sends, as a phone keyboard's send key does; Shift+Enter breaks the line.
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key_Return is the main key and Key_Enter the one on the number pad; both send.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & Qt::ShiftModifier)) {
      sendPost();
      // Returning true swallows the key, so the field does not add a line break as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Thread::rebuild_() {
  if (!controller_) return;
  GameController& c = *controller_;
  const ThreadView view = threadView(c, conversation_, bloc_);
  markRead(view.messages);

  // During the constructor's own call the thread usually has no sheet around it yet, so this is
  // skipped and the title from threadHead stands. Later calls keep it current, for example when a
  // bloc is renamed.
  if (auto* sheet = qobject_cast<GameSheet*>(parentWidget()))
    if (auto* title = sheet->findChild<QLabel*>(QStringLiteral("game-sheet-title"));
        title && title->text() != view.title)
      title->setText(view.title);
  clear_->setVisible(view.clear);

  // Built on every change even if nothing will be redrawn, since these are what the new state is
  // compared by.
  std::vector<BubbleView> bubbles;
  bubbles.reserve(view.messages.size());
  for (const LeaderMessage& m : view.messages) bubbles.push_back(bubbleView(c, m, view.group, isWorld()));

  // built_ forces the first pass: an empty leader and information line would equal the initial
  // members and leave the head unbuilt. The chip below needs it for the same reason.
  if (view.leader != shownLeader_ || view.info != shownInfo_ || !built_) rebuildHead_(view);
  // shownBubbles_ is empty until the first list is built, which differs from a list of no bubbles;
  // so an empty conversation still gets its hint.
  if (!shownBubbles_ || *shownBubbles_ != bubbles) rebuildList_(view, std::move(bubbles));
  if (view.chip != shownChip_ || !built_) rebuildChips_(view);
  built_ = true;
  inputRow_->setVisible(view.input);
}

void Thread::rebuildHead_(const ThreadView& view) {
  // A layout item does not own its widget, so both are disposed of: the item now, the widget once
  // control is back in the event loop, as one of its signals may still be running.
  while (QLayoutItem* item = headBox_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // Recorded before the early return below, so both forms of the head are compared correctly next
  // time.
  shownLeader_ = view.leader;
  shownInfo_ = view.info;
  if (!view.leader) {
    headBox_->addWidget(wrappedLabel(view.info, 12.5, 500, Kit::grey, QStringLiteral("thread-info"), this));
    return;
  }
  const LeaderLineView& l = *view.leader;
  auto* box = new QWidget(this);
  box->setObjectName(QStringLiteral("thread-info"));
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  auto* options = new LeaderLine(l.text, box);
  options->setObjectName(QStringLiteral("thread-options"));
  const QPointer<QWidget> self(this);
  const QPointer<GameController> target(controller_);
  connect(options, &QAbstractButton::clicked, this, [self, target, country = conversation_] {
    if (self && target) navigate(self, target, ShowCountryActions{.country = country, .inThread = true});
  });
  line->addWidget(options);
  if (l.title) {
    auto* badge = new TitleBadge(*l.title, 10.5, box);
    badge->setObjectName(QStringLiteral("thread-title"));
    line->addWidget(badge);
  }
  line->addStretch(1);
  QLabel* relation = plainLabel(l.relation, 12.5, 800, QColor::fromRgba(l.relationColor), box);
  relation->setObjectName(QStringLiteral("thread-relation"));
  line->addWidget(relation);
  headBox_->addWidget(box);
}

// Replaces the whole list and scrolls to its end. As rebuild_ calls this only when a bubble has
// changed, other game changes leave the reader's scroll position alone.
void Thread::rebuildList_(const ThreadView& view, std::vector<BubbleView> bubbles) {
  shownBubbles_ = std::move(bubbles);
  if (QWidget* old = scroll_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  if (view.messages.empty()) {
    auto* hint = new EmptyHint(view.emptyHint, iconNamed("mark_email_unread"));
    hint->setObjectName(QStringLiteral("thread-empty"));
    scroll_->setWidget(hint);
    return;
  }
  auto* list = new BubbleList;
  list->setObjectName(QStringLiteral("thread-list"));
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(10);
  // Takes the free height above the bubbles, so a short conversation sits at the bottom, next to
  // the input row.
  column->addStretch(1);
  const QPointer<Thread> self(this);
  std::function<void(const LeaderMessage&)> reply;
  // Outside the world forum reply stays an empty function, so bubbles get no way to answer a
  // single post.
  if (isWorld())
    reply = [self](const LeaderMessage& m) {
      if (self) self->setReplyTo(m);
    };
  for (const LeaderMessage& m : view.messages) {
    auto* bubble = new Bubble(*controller_, m, view.group, reply, list);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    // The player's own on the start side, the rest on the end side.
    const bool start = bubble->view().mine && !bubble->view().owner;
    // A stretch before the bubble pushes it to the end side, one after it holds it at the start. A
    // post marked as the owner's goes to the end side even when it is the player's own.
    if (!start) line->addStretch(1);
    line->addWidget(bubble);
    if (start) line->addStretch(1);
    column->addLayout(line);
  }
  scroll_->setWidget(list);
  // The newest message in view.
  scrollToEndSoon(scroll_);
}

void Thread::rebuildChips_(const ThreadView& view) {
  while (QLayoutItem* item = chipBox_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  shownChip_ = view.chip;
  // The box has been emptied by now, so a view without a chip simply leaves the place blank.
  if (!view.chip) return;
  const QPointer<QWidget> self(this);
  const QPointer<GameController> target(controller_);
  // Copied out for the handler, which outlives view and must not read from it.
  const bool war = view.chip->war;
  const std::int64_t country = conversation_;
  auto* chip = new GhostButton({.label = view.chip->label,
                                .action =
                                    [self, target, war, country] {
                                      if (!self || !target) return;
                                      if (war)
                                        navigate(self, target, ShowWarRoom{});
                                      else
                                        navigate(self, target, ShowTreatyBuilder{.country = country});
                                    },
                                .icon = iconNamed(view.chip->icon),
                                .color = QColor::fromRgba(war ? Kit::red : Kit::violet),
                                .compact = true},
                               this);
  chip->setObjectName(QStringLiteral("thread-chip"));
  // The chip sits in a widget of its own rather than in a bare nested layout, because the loop
  // above deletes only what item->widget() returns; a chip inside a nested layout would be left
  // behind on the thread.
  auto* holder = new QWidget(this);
  auto* line = new QHBoxLayout(holder);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(chip);
  line->addStretch(1);
  chipBox_->addWidget(holder);
}

void Thread::rebuildPreview_() {
  while (QLayoutItem* item = previewBox_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // Also serves to remove the preview: with no reply set, the work ends after the box has been
  // emptied.
  if (!state_.replyTo || !controller_) return;
  auto* box = new ReplyBox(this);
  box->setObjectName(QStringLiteral("thread-reply"));
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(12, 6, 6, 6);
  line->setSpacing(6);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* who = new LineText(
      QStringLiteral("الرد على ") + qtext(controller_->sim().messages().senderName(state_.replyTo->from)),
      kitFont(12, 800), QColor::fromRgba(kThreadLightBlue), box);
  who->setObjectName(QStringLiteral("reply-sender"));
  texts->addWidget(who);
  auto* text =
      new LineText(ownWords(qtext(state_.replyTo->text)), kitFont(12, 500), QColor::fromRgba(Kit::grey), box);
  text->setObjectName(QStringLiteral("reply-text"));
  texts->addWidget(text);
  line->addLayout(texts, 1);
  auto* close = tintedIconButton("close", QStringLiteral("إلغاء الرد"), QColor::fromRgba(Kit::grey), box);
  close->setObjectName(QStringLiteral("reply-close"));
  connect(close, &QAbstractButton::clicked, this, &Thread::clearReply);
  line->addWidget(close, 0, Qt::AlignVCenter);
  previewBox_->addWidget(box);
}

// Keeps a copy of the post, so the preview and the id sent later do not depend on the bubble,
// which the next list replaces. Choosing another post overwrites the first.
void Thread::setReplyTo(const LeaderMessage& message) {
  state_.replyTo = message;
  rebuildPreview_();
  if (field_) field_->setFocus();
}

void Thread::clearReply() {
  state_.replyTo.reset();
  rebuildPreview_();
}

void Thread::setSending_(bool sending) {
  state_.sending = sending;
  if (send_) send_->setEnabled(!sending);
}

void Thread::sendPost() {
  if (!controller_ || !field_) return;
  // Emptiness is judged after cleaning, so a text that clean reduces to nothing is not sent.
  const std::string text = MessageSystem::clean(field_->toPlainText().toStdString());
  // The sending test is needed besides the disabled button, because Enter reaches this method
  // through eventFilter and would otherwise post the same text twice.
  if (text.empty() || state_.sending) return;
  setSending_(true);
  haptic(Haptic::selection);
  GameCommand command;
  // The bloc is tested first, as its conversation number says nothing about whom to write to. The
  // last case treats conversation_ as a country index: 7 writes to country 7. Only a world post
  // carries the id of the post it answers.
  if (bloc_)
    command = GameCommand::blocMessage(*bloc_, text);
  else if (isCouncil())
    command = GameCommand::councilMessage(text);
  else if (isWorld())
    command = GameCommand::worldPost(
        text, state_.replyTo ? std::optional<std::int64_t>(state_.replyTo->id) : std::nullopt);
  else
    command = GameCommand::message(static_cast<int>(conversation_), text);
  // Passing this as context ties the continuation to the thread, so it does not run if the sheet
  // was closed before the answer came.
  runAct(this, *controller_, command, {.quiet = true}).then(this, [this](bool ok) {
    setSending_(false);
    // Sending is allowed again either way, but after a failure the text and the chosen reply stay,
    // so the player can try once more.
    if (!ok) return;
    field_->clear();
    clearReply();
  });
}

void Thread::clearAsked_() {
  if (!controller_) return;
  const QPointer<Thread> self(this);
  const QPointer<GameController> target(controller_);
  const int country = static_cast<int>(conversation_);
  // The answer itself is ignored; what decides is whether any letters remain. The sheet may also
  // have been closed while the dialog was open, hence the test before using it.
  clearConversation(this, *controller_, country, [self, target, country](bool) {
    if (!stillShown(QPointer<QWidget>(self.data())) || !target) return;
    // Closes the sheet only when the conversation is now empty. After a refusal the letters are
    // still there and the thread stays open.
    if (keptThread(*target, country).empty())
      if (SheetRoute* route = SheetRoute::of(self)) route->close();
  });
}

}  // namespace dravik
