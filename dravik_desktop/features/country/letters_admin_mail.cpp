// The player's mail with the round's administration: the inbox row, the mail
// view and the sending of a letter.
#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/country/letters_sheet.h"
#include "features/country/letters_views.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/link_copy.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "model/game_state.h"

namespace dravik {
namespace {

constexpr unsigned int kMailLightBlue = 0xFF7DD3FC;

/// Marks the player's newest administration letter seen; true when that is news to the badges.
bool _mailSeen(GameController& controller) {
  const GameState& s = controller.state();
  std::optional<std::int64_t> last;
  // Both directions of the mail carry the player's country in `to`. The last match in list order
  // counts as the newest, which relies on the list running oldest first.
  for (const AdminLetter& a : s.adminLetters)
    if (a.to == s.player) last = a.id;
  if (!last) return false;
  // Compared before setAdminSeen replaces the old mark. With 7 seen and 9 the newest this is true;
  // with 9 already seen it is false.
  const bool rose = *last > controller.online().adminSeen();
  controller.online().setAdminSeen(*last);
  return rose;
}

}  // namespace

AdminThreadView adminThreadView(const GameController& controller) {
  const GameState& s = controller.state();
  // The writing row depends on there being an online session; the letters are listed either way.
  AdminThreadView view{.input = controller.online().session() != nullptr};
  for (const AdminLetter& a : s.adminLetters) {
    // `to` names the player's country for letters going either way, and fromPlayer tells the two
    // directions apart.
    if (a.to != s.player) continue;
    view.letters.push_back({.mine = a.fromPlayer,
                            .label = a.fromPlayer ? QStringLiteral("أنت") : QStringLiteral("إدارة اللعبة"),
                            .text = qtext(a.text),
                            .date = Fmt::date(letterDayDate(controller, a.day))});
  }
  // Taken from the filtered list, so letters belonging to other countries do not suppress the
  // hint.
  view.hint = view.letters.empty();
  return view;
}

// ---- The inbox row -------------------------------------------------------------------------------

AdminMailRow::AdminMailRow(GameController& controller, const AdminRowView& view, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("admin-row-box"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // Guarded pointers turn null when their object is destroyed, and the press then does nothing.
  const QPointer<GameController> target(&controller);
  const QPointer<QWidget> self(this);
  auto* card = new HoldCard(
      [self, target] {
        if (!self || !target) return;
        _mailSeen(*target);
        showAdminMail(self, *target);
      },
      {}, QColor::fromRgba(Kit::amber), this);
  card->setObjectName(QStringLiteral("admin-row"));
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(12, 10, 12, 10);
  line->setSpacing(10);
  line->addWidget(new IconView(iconNamed("verified"), 22, QColor::fromRgba(Kit::amber), card), 0,
                  Qt::AlignTop);
  auto* middle = new QVBoxLayout;
  middle->setSpacing(3);
  middle->addWidget(new LineText(qtext(kAdminTitle), 14.5, 800, Qt::white, card));
  auto* subtitle = new ClampedText(view.subtitle, 12.5, 500, QColor::fromRgba(Kit::grey), 2, card);
  subtitle->setObjectName(QStringLiteral("admin-row-text"));
  middle->addWidget(subtitle);
  line->addLayout(middle, 1);
  // A count of 0 leaves the badge out altogether rather than showing a zero.
  if (view.badge >= 1) {
    auto* badge = new LettersBadge(view.badge, QColor::fromRgba(Kit::amber), card);
    badge->setObjectName(QStringLiteral("admin-row-badge"));
    line->addWidget(badge, 0, Qt::AlignVCenter);
  }
  frame->addWidget(card);
}

// ---- The mail view -------------------------------------------------------------------------------

AdminThread::AdminThread(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("admin-thread"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 4, 14, 12);
  column->setSpacing(10);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("admin-scroll"));
  makeClearScroll(scroll_);
  column->addWidget(scroll_, 1);

  // Chosen once, at construction. Without a session field_ and send_ stay null, which is why
  // sendLetter and setSending_ check them before use.
  if (!controller.online().session()) {
    QLabel* offline = plainLabel(qtext(kAdminOffline), 13, 600, QColor::fromRgba(Kit::grey), this);
    offline->setObjectName(QStringLiteral("admin-offline"));
    offline->setAlignment(Qt::AlignCenter);
    offline->setWordWrap(true);
    column->addWidget(offline);
  } else {
    // One line at rest, growing to four as the player writes; Enter starts a new line.
    const MessageRow message = messageRow(
        this, kAdminTextLimit, [this](const QString& text) { state_.input = text; }, [this] { sendLetter(); },
        QColor::fromRgba(Kit::amber));
    inputRow_ = message.row;
    field_ = message.field;
    field_->setObjectName(QStringLiteral("admin-text"));
    field_->setPlaceholderText(QStringLiteral("اكتب لإدارة اللعبة"));
    send_ = message.send;
    send_->setObjectName(QStringLiteral("admin-send"));
    column->addWidget(inputRow_);
  }

  // Every change of the game rebuilds the letters. The writing row sits in the outer column,
  // outside the scrolled list, so a half-written letter and the cursor survive the rebuild.
  connect(&controller, &GameController::changed, this, &AdminThread::rebuild_);
  rebuild_();
}

void AdminThread::rebuild_() {
  if (!controller_) return;
  GameController& c = *controller_;
  // What the view shows is seen; the badges elsewhere hear of it after this notification.
  if (_mailSeen(c)) {
    // Queued, because rebuild_ may itself be running inside the controller's changed signal and a
    // direct refresh would nest one notification in another. If the refresh brings rebuild_ back
    // here, _mailSeen finds no newer letter and returns false, so the round ends there. The
    // guarded pointer covers a controller destroyed while the call waits.
    const QPointer<GameController> target(&c);
    QMetaObject::invokeMethod(
        &c,
        [target] {
          if (target) target->refresh();
        },
        Qt::QueuedConnection);
  }
  const AdminThreadView view = adminThreadView(c);

  // The old list now belongs to this method. Deletion is deferred to the event loop, so it is
  // hidden first to keep it from showing meanwhile.
  if (QWidget* old = scroll_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("admin-list"));
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  if (view.hint) {
    auto* hint = new EmptyHint(qtext(kAdminHint), iconNamed("verified"), list);
    hint->setObjectName(QStringLiteral("admin-hint"));
    column->addWidget(hint);
  }
  // Numbers the boxes of both sides in one sequence from 0, oldest first, for their object names.
  int index = 0;
  for (const AdminLetterView& l : view.letters) {
    auto* body = new QWidget;
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(4);
    inner->addWidget(
        plainLabel(l.label, 11.5, 800, QColor::fromRgba(l.mine ? kMailLightBlue : Kit::amber), body));
    QLabel* text = plainLabel(l.text, 14, 500, Qt::white, body);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(text);
    // Copy buttons for links go only under the administration's letters, not under the player's
    // own.
    if (!l.mine) {
      auto* links = new LinkCopyButtons(l.text, body);
      inner->addWidget(links);
    }
    inner->addWidget(plainLabel(l.date, 10.5, 500, QColor::fromRgba(Kit::grey), body));
    QColor tint = QColor::fromRgba(Kit::amber);
    tint.setAlphaF(0.14);
    QColor edge = QColor::fromRgba(Kit::amber);
    edge.setAlphaF(0.4);
    auto* box =
        l.mine ? new GlassPanel(body, {.padding = 12, .radius = 12}, list)
               : new GlassPanel(body, {.padding = 12, .radius = 12, .color = tint, .border = edge}, list);
    box->setObjectName(QStringLiteral("admin-letter-") + QString::number(index++));
    box->setMaximumWidth(kAdminBoxWidth);
    auto* line = new QHBoxLayout;
    // The player's letters on the start side, the administration's on the end side.
    if (!l.mine) line->addStretch(1);
    line->addWidget(box, 4);
    if (l.mine) line->addStretch(1);
    column->addLayout(line);
  }
  // Keeps a short thread at the top instead of spreading its letters over the height.
  column->addStretch(1);
  scroll_->setWidget(list);
  // The newest letter in view.
  scrollToEndSoon(scroll_);
}

// Keeps the flag and the button in step; the flag alone is what makes sendLetter refuse a second
// send.
void AdminThread::setSending_(bool sending) {
  state_.sending = sending;
  if (send_) send_->setEnabled(!sending);
}

void AdminThread::sendLetter() {
  if (!controller_ || !field_) return;
  const QString text = field_->toPlainText().trimmed();
  // Text of nothing but spaces or line breaks is empty after trimming and is not sent.
  if (text.isEmpty() || state_.sending) return;
  // Set before the command starts, so another press during the wait returns at the check above.
  setSending_(true);
  // The continuation is bound to this widget, so it does not run on a thread that was closed and
  // destroyed before the answer came.
  runAct(this, *controller_, GameCommand::toOwner(text.toStdString())).then(this, [this](bool ok) {
    setSending_(false);
    // A failed send keeps the text in the field, ready to be sent again.
    if (ok) field_->clear();
  });
}

void showAdminMail(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.85,
      [](GameController& controller) -> QWidget* {
        // The builder uses the controller it is handed and captures nothing, so it holds no
        // reference of its own.
        return new GameSheet({.title = qtext(kAdminTitle),
                              .icon = iconNamed("verified"),
                              .iconColor = QColor::fromRgba(Kit::amber),
                              .child = new AdminThread(controller)});
      },
      std::move(done));
}

}  // namespace dravik
