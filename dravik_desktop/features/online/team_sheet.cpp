/*
 * Shows a round's team to its owner, an assistant or a player still waiting to be accepted, and
 * sends their changes to the server. Answers land in state_, teamSheetView turns that into shown_,
 * and rebuild_ makes the widgets anew from shown_, so a change on screen begins in state_ and ends
 * with rebuild_. Loads and actions both end by emitting answered(), which leave_ waits for before
 * it closes the sheet. Callbacks from the server, the dialogs and the role picker hold the sheet
 * through a QPointer, because they can run after it is gone.
 */
#include "features/online/team_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <boost/json.hpp>

#include <algorithm>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/menu/when_done.h"
#include "features/online/round_gold.h"
#include "features/online/sheet_column.h"
#include "features/online/team_sheet_view.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/online/online_session.h"
#include "ui/dialog_service.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/page_stack.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/tinted_icon_button.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "model/json_util.h"

namespace dravik {
namespace {

constexpr double kTeamHeight = 0.9;

}  // namespace

// ---- The sheet ----------------------------------------------------------------------------------

TeamSheet::TeamSheet(OnlineSession& session, OnlineApi api, RolePicker picker, LeaveToFirst leave,
                     QWidget* parent)
    : QWidget(parent),
      session_(&session),
      api_(std::move(api)),
      picker_(std::move(picker)),
      leaveToFirst_(std::move(leave)) {
  setObjectName(QStringLiteral("team"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // The sheet's frame moves the button into its header.
  refresh_ = tintedIconButton("refresh", QStringLiteral("تحديث"), argb(Kit::sky), this);
  refresh_->setObjectName(QStringLiteral("team-refresh"));
  // The busy check repeats the disabled state that rebuild_ gives the button, so a reload is not
  // started from here while an action is on its way.
  connect(refresh_, &QAbstractButton::clicked, this, [this] {
    if (!state_.busy) loadTeam();
  });
  // A caller can pass its own way back to the first screen; this fallback is set only when that
  // function is empty.
  if (!leaveToFirst_) {
    leaveToFirst_ = [](QWidget* context) {
      QWidget* window = context ? context->window() : nullptr;
      PageStack* stack = window ? window->findChild<PageStack*>() : nullptr;
      // Without a context, a window or a page stack there is nothing to go back through, so the
      // call does nothing. Otherwise pages are popped until one is left: a depth of 3 gives two
      // pops, a depth of 1 none.
      if (!stack) return;
      while (stack->depth() > 1) stack->pop();
    };
  }
  // Comes last because loadTeam calls rebuild_ at once, and that uses refresh_.
  loadTeam();
}

// Draws the present state first, then asks for the team and draws again when the answer comes. It
// doesn't set busy, so the actions stay open while a load is running.
void TeamSheet::loadTeam() {
  rebuild_();
  // The session is held weakly and may have ended; the sheet then keeps what it shows and nothing
  // is sent.
  if (!session_) return;
  const QPointer<TeamSheet> self(this);
  whenDone(api_.team(session_->token()), this, [self](QFuture<json::object> answer) {
    if (!self) return;
    try {
      // result() throws again whatever the request failed with, so on a failure neither this
      // assignment nor the clearing of the error takes place.
      self->state_.team = answer.result();
      self->state_.error.reset();
    } catch (const OnlineException& e) {
      // Only the message is stored. A team read earlier stays in state_, and teamSheetView gets
      // both and decides which to show.
      self->state_.error = e.message;
    } catch (...) {
    }
    self->rebuild_();
    Q_EMIT self->answered();
  });
}

// Sends one change to the server, with the member or request id and the roles where the action
// needs them. `done` is the toast for success; with none, success is silent. The reply to an
// action is itself the new team, so no separate load follows.
void TeamSheet::act(const QString& action, const std::optional<QString>& done,
                    const std::optional<QString>& id, const std::optional<std::vector<QString>>& roles) {
  // One action at a time: a call made while another is on its way is dropped, not queued. This
  // also covers a dialog or picker that was opened before the other action began.
  if (!session_ || state_.busy) return;
  // Set before rebuild_ so that the buttons are drawn disabled while the answer is awaited.
  state_.busy = true;
  rebuild_();
  const QPointer<TeamSheet> self(this);
  whenDone(api_.teamAct(session_->token(), action, id, roles), this,
           [self, done](QFuture<json::object> answer) {
             if (!self) return;
             try {
               json::object reply = answer.result();
               // Only a `left` that is the boolean true means the player is out of the team, and
               // the stored team is dropped. With `left` missing, false or a number such as 1, the
               // reply is taken as the new team.
               const json::value* left = reply.if_contains("left");
               if (left && left->is_bool() && left->get_bool())
                 self->state_.team.reset();
               else
                 self->state_.team = std::move(reply);
               self->state_.error.reset();
               if (done) showToast(self, *done);
             } catch (const OnlineException& e) {
               // A refused action is reported by toast alone; state_.team and state_.error stay as
               // they were, so the sheet goes on showing the team.
               showToast(self, e.message, true);
             } catch (...) {
             }
             // Placed after the try block so that success, a server error and any other exception
             // all release the buttons again; if it stayed true, act would refuse every later
             // call.
             self->state_.busy = false;
             self->rebuild_();
             // Emitted last, when state and widgets are already up to date, because a listener may
             // close the sheet in response.
             Q_EMIT self->answered();
           });
}

void TeamSheet::confirmAction(const QString& title, const QString& text, const QString& accept,
                              std::function<void(bool)> then) {
  DialogService::current().confirm(
      this, {.title = title, .text = text, .accept = accept, .cancel = QStringLiteral("تراجع")},
      std::move(then));
}

// Hands the choice of roles to the picker given at construction. The callers treat an empty
// optional as no choice made; without a picker `then` is never called and nothing is sent.
void TeamSheet::pickRoles(const QString& name, const std::vector<QString>& current,
                          std::function<void(std::optional<std::vector<QString>>)> then) {
  if (picker_) picker_(this, name, current, std::move(then));
}

// Asks first, then sends the leave action and goes back once the answer is in. The listener is
// connected before act is called, so the answer cannot slip past it. The connection is kept in a
// shared pointer because the lambda has to hold it before connect has returned it.
void TeamSheet::leave_() {
  const QPointer<TeamSheet> self(this);
  confirmAction(QStringLiteral("مغادرة الفريق"), shown_.leaveText, QStringLiteral("غادر"),
                [self](bool confirmed) {
                  // The dialog's answer can arrive after the sheet has been destroyed, hence the
                  // check on self as well as on the choice.
                  if (!confirmed || !self) return;
                  // Whatever the answer, the player goes back to the first screen.
                  auto once = std::make_shared<QMetaObject::Connection>();
                  *once = connect(self, &TeamSheet::answered, self, [self, once] {
                    // Taken off at the first signal, so a later load or action on the same sheet
                    // does not trigger the way back again.
                    QObject::disconnect(*once);
                    // If the sheet is no longer shown by the time the answer comes, the player's
                    // present screen is left alone.
                    if (!stillShown(self.data())) return;
                    // Copied out before the sheet is closed, since closing may destroy the sheet
                    // and its members with it.
                    LeaveToFirst leave = self->leaveToFirst_;
                    if (SheetRoute* sheet = SheetRoute::of(self)) sheet->close();
                    if (leave) leave(self);
                  });
                  // No success text is passed, so leaving shows no toast; a server error still
                  // does.
                  self->act(QStringLiteral("leave"), std::nullopt);
                });
}

// The owner's view from top to bottom: the explanation, the invitation code, the requests and the
// members. It reads shown_, so it may only run after rebuild_ has refreshed it.
void TeamSheet::ownerView_(QWidget* body, QVBoxLayout* column) {
  const TeamSheetView& v = shown_;
  column->addWidget(wrappedLabel(
      QStringLiteral(
          "أضف حتى 4 أصدقاء ليس لديهم دولة في هذه الجولة، يساعدونك في إدارة دولتك بالصلاحيات التي تحددها، "
          "ويشاركونك الجائزة إن فزتم. وجود أي عضو متصل يبقي دولتك تحت إدارتكم بدل الذكاء الاصطناعي."),
      12, 500, Kit::grey, QStringLiteral("team-owner-intro"), body));

  inviteCode_(body, column);

  // The title is optional and carries the whole section: without it the request cards are left out
  // too.
  if (v.requestsTitle) {
    column->addWidget(
        new SectionTitle(*v.requestsTitle, iconNamed("mark_email_unread"), nullptr, argb(Kit::sky), body));
    for (const TeamRequestView& r : v.requests) requestCard_(body, column, r);
  }

  auto* membersTitle = new SectionTitle(v.membersTitle, iconNamed("groups"), nullptr, argb(Kit::teal), body);
  membersTitle->setObjectName(QStringLiteral("team-members-title"));
  column->addWidget(membersTitle);
  // An empty team gets a line saying so, which keeps the members' title from standing over
  // nothing.
  if (v.members.empty())
    column->addWidget(wrappedLabel(QStringLiteral("لا مساعدين بعد."), 12.5, 500, Kit::grey,
                                   QStringLiteral("team-no-members"), body));
  for (const TeamMemberView& m : v.members) memberCard_(body, column, m);
}

// The invitation code with its copy and renew buttons.
void TeamSheet::inviteCode_(QWidget* body, QVBoxLayout* column) {
  const TeamSheetView& v = shown_;
  const QPointer<TeamSheet> self(this);
  column->addWidget(
      new SectionTitle(QStringLiteral("رمز الدعوة"), iconNamed("key"), nullptr, argb(Kit::amber), body));
  auto* codeBox = new QWidget(body);
  auto* codeColumn = new QVBoxLayout(codeBox);
  codeColumn->setContentsMargins(0, 0, 0, 0);
  QLabel* code = plainLabel(v.code, 24, 900, argb(Kit::amber), codeBox);
  code->setObjectName(QStringLiteral("team-code"));
  QFont font = code->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 5);
  code->setFont(font);
  // Lets the code be marked by mouse as well as copied with the button.
  code->setTextInteractionFlags(Qt::TextSelectableByMouse);
  code->setAlignment(Qt::AlignCenter);
  codeColumn->addWidget(code);
  codeColumn->addWidget(centredLabel(wrappedLabel(
      QStringLiteral(
          "أرسله لصديقك: يفتح «لعب أونلاين» ← «المحاكاة» ← «انضم كمساعد» ويكتبه مع بياناته، ثم تقبله هنا."),
      11.5, 500, Kit::grey, QStringLiteral("team-code-how"), codeBox)));
  auto* codeButtons = new QHBoxLayout;
  // A copy for the button's action, as shown_ is replaced on each rebuild. The button thus copies
  // the very code it was built beside.
  const QString codeText = v.code;
  auto* copy = new GhostButton({.label = QStringLiteral("نسخ الرمز"),
                                .action =
                                    [self, codeText] {
                                      // The clipboard needs nothing from the sheet, so it is
                                      // filled first; only the toast depends on the sheet still
                                      // being there.
                                      QApplication::clipboard()->setText(codeText);
                                      if (self) showToast(self, QStringLiteral("نُسخ رمز الدعوة"));
                                    },
                                .icon = iconNamed("content_copy"),
                                .compact = true},
                               codeBox);
  copy->setObjectName(QStringLiteral("team-copy"));
  auto* renew = new GhostButton(
      {.label = QStringLiteral("رمز جديد"),
       .action =
           [self] {
             if (self)
               self->act(QStringLiteral("renew"), QStringLiteral("صار للدعوة رمز جديد، والقديم لم يعد يعمل"));
           },
       .icon = iconNamed("autorenew"),
       .color = argb(Kit::grey),
       .compact = true},
      codeBox);
  renew->setObjectName(QStringLiteral("team-renew"));
  // Renewing goes through the server and is closed while busy; copying is local and stays open.
  renew->setEnabled(!v.busy);
  codeButtons->addWidget(copy);
  codeButtons->addWidget(renew);
  codeColumn->addLayout(codeButtons);
  column->addWidget(new GlassPanel(codeBox, {.padding = 12, .border = withAlpha(Kit::amber, 0.4)}, body));
}

// One request to join, accepted with the roles picked for it or refused.
void TeamSheet::requestCard_(QWidget* body, QVBoxLayout* column, const TeamRequestView& r) {
  const QPointer<TeamSheet> self(this);
  auto* card = new QWidget(body);
  // The request's id goes into the object names, so the widgets of several cards can be told
  // apart.
  card->setObjectName(QStringLiteral("team-request-") + r.id);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new IconView(iconNamed("person_add"), 20, argb(Kit::sky), card));
  auto* texts = new QVBoxLayout;
  QLabel* name = plainLabel(r.name, 13.5, 800, Qt::white, card);
  name->setObjectName(QStringLiteral("team-request-name-") + r.id);
  texts->addWidget(name);
  texts->addWidget(plainLabel(r.age, 11.5, 500, argb(Kit::grey), card));
  row->addLayout(texts, 1);
  auto* accept = tintedIconButton("check_circle", QStringLiteral("قبول"), argb(Kit::green), card);
  accept->setObjectName(QStringLiteral("team-accept-") + r.id);
  // Accepting and refusing have separate flags, both worked out in teamSheetView, so one can be
  // open while the other is closed.
  accept->setEnabled(r.acceptEnabled);
  // Copied because `r` refers into shown_, which the next rebuild_ replaces, while the picker's
  // callback may still be waiting for the player.
  const QString id = r.id;
  const QString who = r.name;
  connect(accept, &QAbstractButton::clicked, this, [self, id, who] {
    if (!self) return;
    // The picker starts with no roles chosen. An empty optional sends nothing, but an empty list
    // of roles is still a choice and is sent with the acceptance.
    self->pickRoles(who, {}, [self, id, who](std::optional<std::vector<QString>> roles) {
      if (self && roles)
        self->act(QStringLiteral("accept"), QStringLiteral("انضم ") + who + QStringLiteral(" إلى فريقك"), id,
                  roles);
    });
  });
  row->addWidget(accept);
  auto* refuse = tintedIconButton("cancel", QStringLiteral("رفض"), argb(Kit::red), card);
  refuse->setObjectName(QStringLiteral("team-reject-") + r.id);
  refuse->setEnabled(r.refuseEnabled);
  // Refusing is sent at once, without a dialog or a picker.
  connect(refuse, &QAbstractButton::clicked, this, [self, id] {
    if (self) self->act(QStringLiteral("reject"), QStringLiteral("رُفض الطلب"), id);
  });
  row->addWidget(refuse);
  column->addWidget(new GlassPanel(card, {.padding = 10}, body));
}

// One member with its roles, and the buttons that change them or put the member out.
void TeamSheet::memberCard_(QWidget* body, QVBoxLayout* column, const TeamMemberView& m) {
  const TeamSheetView& v = shown_;
  const QPointer<TeamSheet> self(this);
  auto* card = new QWidget(body);
  card->setObjectName(QStringLiteral("team-member-") + m.id);
  auto* lines = new QVBoxLayout(card);
  lines->setContentsMargins(0, 0, 0, 0);
  auto* head = new QHBoxLayout;
  auto* dot = new CountryDot(argb(m.online ? Kit::green : Kit::grey), 9, card);
  dot->setObjectName(QStringLiteral("team-member-dot-") + m.id);
  head->addWidget(dot);
  QLabel* name = plainLabel(m.name, 13.5, 800, Qt::white, card);
  name->setObjectName(QStringLiteral("team-member-name-") + m.id);
  head->addWidget(name, 1);
  lines->addLayout(head);
  lines->addWidget(
      wrappedLabel(m.rolesLine, 12, 500, 0xFFE2E8F0, QStringLiteral("team-member-roles-") + m.id, card));
  auto* buttons = new QHBoxLayout;
  // Id, name and roles are copied for the button actions, which can outlast `m` in the same way as
  // on the request cards.
  const QString id = m.id;
  const QString who = m.name;
  const std::vector<QString> roles = m.roles;
  auto* edit = new GhostButton(
      {.label = QStringLiteral("تعديل الصلاحيات"),
       .action =
           [self, id, who, roles] {
             if (!self) return;
             // The picker opens with the member's present roles, and the full chosen list is sent,
             // not the difference. With roles A and B now and only B chosen, the request carries
             // just B.
             self->pickRoles(who, roles, [self, id](std::optional<std::vector<QString>> chosen) {
               if (self && chosen)
                 self->act(QStringLiteral("roles"), QStringLiteral("حُفظت الصلاحيات"), id, chosen);
             });
           },
       .icon = iconNamed("tune"),
       .compact = true},
      card);
  edit->setObjectName(QStringLiteral("team-edit-") + m.id);
  edit->setEnabled(!v.busy);
  auto* remove = new GhostButton(
      {.label = QStringLiteral("إخراج من الفريق"),
       .action =
           [self, id, who] {
             if (!self) return;
             // Putting a member out is confirmed first. The id was fixed when the card was built,
             // so the action is for the member named in the dialog even if the list has changed
             // since.
             self->confirmAction(QStringLiteral("إخراج ") + who,
                                 QStringLiteral("يخرج من فريق الحكم ولا يستطيع إدارة دولتك بعد الآن."),
                                 QStringLiteral("أخرجه"), [self, id, who](bool confirmed) {
                                   if (self && confirmed)
                                     self->act(QStringLiteral("remove"),
                                               QStringLiteral("خرج ") + who + QStringLiteral(" من الفريق"),
                                               id);
                                 });
           },
       .icon = iconNamed("person_remove"),
       .color = argb(Kit::red),
       .compact = true},
      card);
  remove->setObjectName(QStringLiteral("team-remove-") + m.id);
  remove->setEnabled(!v.busy);
  buttons->addWidget(edit);
  buttons->addWidget(remove);
  buttons->addStretch(1);
  lines->addLayout(buttons);
  column->addWidget(new GlassPanel(card, {.padding = 10}, body));
}

// The assistant's view: whose team it is, the roles held with their descriptions, the other
// members and the button to leave. Nothing here edits the team; leaving is the only action.
void TeamSheet::assistantView_(QWidget* body, QVBoxLayout* column) {
  const TeamSheetView& v = shown_;
  column->addWidget(
      wrappedLabel(v.headline, 15, 800, 0xFFFFFFFF, QStringLiteral("team-assistant-headline"), body));
  column->addWidget(
      wrappedLabel(v.ownerLine, 12.5, 500, Kit::grey, QStringLiteral("team-assistant-owner"), body));
  column->addWidget(
      new SectionTitle(QStringLiteral("صلاحياتك"), iconNamed("shield"), nullptr, argb(Kit::teal), body));
  for (std::size_t i = 0; i < v.roles.size(); ++i) {
    auto* row = new QHBoxLayout;
    // Aligned to the top so the tick stays beside the role's name when the description wraps over
    // several lines.
    row->addWidget(new IconView(iconNamed("check_circle"), 18, argb(Kit::green), body), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel* label = plainLabel(v.roles[i].label, 13.5, 800, Qt::white, body);
    // Roles are named by their position, from 0: the first is team-my-role-0 and its description
    // team-my-role-about-0.
    label->setObjectName(QStringLiteral("team-my-role-") + QString::number(i));
    texts->addWidget(label);
    texts->addWidget(wrappedLabel(v.roles[i].description, 11.5, 500, Kit::grey,
                                  QStringLiteral("team-my-role-about-") + QString::number(i), body));
    row->addLayout(texts, 1);
    column->addLayout(row);
  }
  column->addWidget(wrappedLabel(v.note, 12, 500, Kit::grey, QStringLiteral("team-assistant-note"), body));
  // With no other members the title is left out along with the list.
  if (!v.others.empty()) {
    column->addWidget(
        new SectionTitle(QStringLiteral("بقية الفريق"), iconNamed("groups"), nullptr, {}, body));
    for (std::size_t i = 0; i < v.others.size(); ++i)
      column->addWidget(wrappedLabel(v.others[i], 12.5, 500, 0xFFE2E8F0,
                                     QStringLiteral("team-other-") + QString::number(i), body));
  }
  const QPointer<TeamSheet> self(this);
  auto* leave = new GhostButton({.label = QStringLiteral("مغادرة الفريق"),
                                 .action =
                                     [self] {
                                       if (self) self->leave_();
                                     },
                                 .icon = iconNamed("logout"),
                                 .color = argb(Kit::red)},
                                body);
  leave->setObjectName(QStringLiteral("team-leave"));
  leave->setEnabled(!v.busy);
  column->addWidget(leave);
}

// The one place where state_ becomes widgets; it runs before and after each request. shown_ has to
// be computed first, because the view methods called below read it and not state_.
void TeamSheet::rebuild_() {
  shown_ = teamSheetView(state_.team, state_.error, state_.busy);
  // The refresh button sits outside the column that is built anew, so its state has to be set by
  // hand on each pass.
  refresh_->setEnabled(!state_.busy);
  QVBoxLayout* column = freshSheetColumn(content_, this, QStringLiteral("team-list"));
  QWidget* body = column->parentWidget();
  switch (shown_.kind) {
    case TeamSheetView::Kind::waiting: {
      auto* spinner = new QProgressBar(body);
      spinner->setObjectName(QStringLiteral("team-spinner"));
      // A range of 0 to 0 makes a QProgressBar show endless motion instead of a share done.
      spinner->setRange(0, 0);
      spinner->setTextVisible(false);
      spinner->setFixedSize(120, 4);
      // Together with the stretch added after the switch this centres the spinner vertically; the
      // error text is placed the same way. The other kinds have only the last stretch, which holds
      // them at the top.
      column->addStretch(1);
      column->addWidget(spinner, 0, Qt::AlignHCenter);
      break;
    }
    case TeamSheetView::Kind::error:
      column->addStretch(1);
      column->addWidget(
          centredLabel(wrappedLabel(shown_.error, 13.5, 600, Kit::grey, QStringLiteral("team-error"), body)));
      break;
    case TeamSheetView::Kind::owner:
      ownerView_(body, column);
      break;
    case TeamSheetView::Kind::assistant:
      assistantView_(body, column);
      break;
    case TeamSheetView::Kind::pending:
      column->addWidget(
          wrappedLabel(shown_.pendingLine, 14, 700, 0xFFFFFFFF, QStringLiteral("team-pending"), body));
      break;
  }
  column->addStretch(1);
}

// Opens the sheet for the controller's present session. `api` replaces the session's own server
// calls when given, and `picker` is the role choice the sheet will use.
void showTeamSheet(QWidget* context, GameController& controller, std::function<void()> done,
                   std::optional<OnlineApi> api, RolePicker picker) {
  OnlineSession* session = controller.online().session();
  if (!session) {
    showToast(context, qtext(kTeamOfflineText), true);
    // No sheet opens here, so `done` is called at once; a caller waiting for it would otherwise
    // never go on.
    if (done) done();
    return;
  }
  controller.guide().visit(QStringLiteral("team"));
  if (!api) api = sessionApi(*session);
  // The builder below gets a weak pointer, so a session that ends before the sheet is built is
  // noticed and not dereferenced.
  const QPointer<OnlineSession> link(session);
  showGameSheetThen(
      context,
      [link, api, picker](SheetRoute&) -> QWidget* {
        // The builder must return a widget, so an ended session gives an empty one.
        if (!link) return new QWidget;
        // The sheet is made without a parent and handed to the frame as its child. It must exist
        // before the frame is described, since its refresh button goes into the header's actions.
        auto* team = new TeamSheet(*link, *api, picker);
        return namedGameSheet(QStringLiteral("team-sheet"), {.title = QStringLiteral("فريق الحكم"),
                                                             .icon = iconNamed("groups"),
                                                             .iconColor = argb(Kit::sky),
                                                             .child = team,
                                                             .actions = {team->refreshButton()}});
      },
      kTeamHeight,
      [done = std::move(done)] {
        // `done` may be an empty function, and calling one would throw.
        if (done) done();
      });
}

// Ties the ShowTeamSheet entry to showTeamSheet, so other code can open the sheet through the
// navigator. No api or picker is passed here, so their defaults apply.
void registerTeamSheet(Navigator& navigator) {
  addGameEntry<ShowTeamSheet>(navigator, [](QWidget* window, GameController& controller, auto done) {
    showTeamSheet(window, controller, done);
  });
}

}  // namespace dravik
