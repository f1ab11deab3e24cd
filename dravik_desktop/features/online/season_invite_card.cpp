/*
 * Reads the player's record once, on construction, and turns its invite object into a card with a
 * code, a text and a share button. The widget stays hidden until that answer yields a view, and
 * build_ is called only from that one answer, so the panel is not added twice.
 */
#include "features/online/season_invite_card.h"

#include <QBoxLayout>
#include <QLabel>

#include <boost/json.hpp>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/menu/when_done.h"
#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "ui/icons.h"
#include "ui/share_card.h"
#include "ui/widgets.h"

namespace dravik {

InviteCard::InviteCard(GameController& controller, std::optional<OnlineApi> api, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("season-invite"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  OnlineSession* session = controller.online().session();
  // Without a session or routes there is nothing to read: the card counts as answered at once and
  // stays empty.
  if (!session || !api) {
    answered_ = true;
    hide();
    return;
  }
  hide();
  const QPointer<InviteCard> self(this);
  // The answer may come after the card is gone, hence the guard first. A failed read throws from
  // result(); that, or a reply whose invite is absent or not an object, leaves view_ empty, and
  // build_ then adds nothing.
  whenDone(api->me(session->token()), this, [self](QFuture<json::object> answer) {
    if (!self) return;
    try {
      const json::object reply = answer.result();
      const json::value* invite = reply.if_contains("invite");
      if (invite && invite->is_object()) self->view_ = inviteView(invite->get_object());
    } catch (const OnlineException&) {
      // No card: the invitation only adds to the sheet.
    }
    self->answered_ = true;
    self->build_();
  });
}

void InviteCard::build_() {
  if (!view_) return;
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->addWidget(new IconView(iconNamed("card_giftcard"), 20, argb(Kit::teal), body));
  head->addWidget(plainLabel(QStringLiteral("ادعُ أصدقاءك"), 14.5, 800, Qt::white, body), 1);
  column->addLayout(head);
  QLabel* code = plainLabel(view_->code, 20, 800, argb(Kit::teal), body);
  code->setObjectName(QStringLiteral("season-invite-code"));
  QFont font = code->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
  code->setFont(font);
  code->setTextInteractionFlags(Qt::TextSelectableByMouse);
  code->setAlignment(Qt::AlignCenter);
  column->addWidget(code);
  column->addWidget(
      wrappedLabel(view_->text, 12, 500, Kit::grey, QStringLiteral("season-invite-text"), body));
  // Copied so the button's action holds its own text and does not reach back into the card.
  const QString text = view_->shareText;
  auto* send = new GhostButton({.label = QStringLiteral("أرسل الدعوة"),
                                .action = [text] { shareText(text); },
                                .icon = iconNamed("share"),
                                .color = argb(Kit::teal)},
                               body);
  send->setObjectName(QStringLiteral("season-invite-send"));
  column->addWidget(send);
  auto* panel = new GlassPanel(body, {.padding = 14, .border = withAlpha(Kit::teal, 0.4)}, this);
  layout()->addWidget(panel);
  // Undoes the constructor's hide() only once the panel is in place.
  show();
}

}  // namespace dravik
