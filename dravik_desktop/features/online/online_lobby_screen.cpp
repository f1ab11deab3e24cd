/*
 * Shows one server's round and redraws the whole page from its fields whenever they change.
 * check() is the full read: the round first, then history, announcement, version and the player's
 * own record, one after another, stored together at the end before rebuild_() draws them. A timer
 * drives pollRound_(), a lighter ask that falls back to check() when the round has moved. Signing
 * up, joining and recovering save a token in OnlinePrefs under the server address and round id,
 * and enterRound() takes that token into the game. Answers can arrive after the page is gone, so
 * their handlers hold a QPointer and test it first.
 */
#include "features/online/online_lobby_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <boost/json.hpp>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/online_answer.h"
#include "features/online/online_hub_screen.h"
#include "features/online/online_mode.h"
#include "features/online/online_prefs.h"
#include "features/online/online_road.h"
#include "features/online/recovery_dialog.h"
#include "features/online/registration_screen.h"
#include "features/online/server_cards.h"
#include "ui/dialog_route.h"
#include "ui/flags.h"
#include "ui/page_stack.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// Gives a null QString both when the key is absent and when its value is not a string, so a caller
// testing isEmpty() cannot tell these from an empty text and treats all three alike.
QString _lobbyString(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? qtext(std::string_view(v->get_string())) : QString();
}

// A card on the era's colour with a border in `color`.
class LobbyCard : public QWidget {
 public:
  // A border of 0 is not a colour but the choice of the neutral card: the era's fill with a faint
  // grey edge. Another value tints the card with itself, at 10% for the fill and 60% for the edge.
  LobbyCard(unsigned int border, QWidget* parent) : QWidget(parent), border_(border) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(border_ ? withAlpha(border_, 0.10) : eraCardColor());
    painter.setPen(QPen(border_ ? withAlpha(border_, 0.6) : withAlpha(0xFF94A3B8, 0.25), 1.2));
    // The pen is 1.2 wide and centred on the outline, so the rectangle is drawn in by half of that
    // on each side. On a card 200 wide the outline runs from 0.6 to 199.4 and the stroke covers 0
    // to 200, with nothing clipped at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
  }

 private:
  unsigned int border_;
};

// Texts, fill and bar colour come ready from roundCardModel(), so this function decides layout
// alone. The time is passed in rather than read here, which keeps the card in step with the
// lobbyView() computed from the same moment in rebuild_().
QWidget* _roundCard(const RoundInfo& round, UtcTime now, QWidget* parent) {
  const RoundCardModel m = roundCardModel(round, now);
  auto* card = new LobbyCard(0, parent);
  card->setObjectName(QStringLiteral("round-card"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->addWidget(new IconView(iconNamed("public"), 20, argb(0xFF7DD3FC), card));
  head->addWidget(plainLabel(m.header, 15, 800, Qt::white, card), 1);
  QLabel* count = plainLabel(m.count, 13, 700, argb(0xFFCBD5E1), card);
  count->setObjectName(QStringLiteral("round-count"));
  head->addWidget(count);
  column->addLayout(head);
  auto* bar = new MeterBar(m.fill, argb(m.color), 7, card);
  bar->setObjectName(QStringLiteral("round-bar"));
  column->addWidget(bar);
  column->addWidget(wrappedLabel(m.timeLine, 12.5, 600, 0xFFE2E8F0, QStringLiteral("round-time"), card));
  column->addWidget(wrappedLabel(m.dayLine, 11, 500, Kit::grey, QStringLiteral("round-day"), card));
  return card;
}

// Lays out what leaderRowModel() worked out: the place, then the name above the country taking the
// spare width, then the points. The online dot is added just for a player who is online, between
// the texts and the points, so the points keep the outer edge either way.
QWidget* _leaderRow(int position, const LeaderEntry& entry, QWidget* parent) {
  const LeaderRowModel m = leaderRowModel(position, entry);
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("leader-row"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(4, 4, 4, 4);
  line->setSpacing(10);
  QLabel* place = plainLabel(m.position, 16, 900, argb(m.positionColor), row);
  // A floor, not a fixed width: narrow places such as 1 and 7 take the same 24 pixels and their
  // names line up, while a wider number can still grow.
  place->setMinimumWidth(24);
  line->addWidget(place);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(4);
  if (m.supporter)
    nameRow->addWidget(new IconView(iconNamed("workspace_premium"), 16, argb(Kit::amber), row));
  QLabel* name = plainLabel(m.name, 14, 800, m.supporter ? argb(Kit::amber) : QColor(Qt::white), row);
  name->setObjectName(QStringLiteral("leader-name"));
  nameRow->addWidget(name);
  nameRow->addStretch(1);
  texts->addLayout(nameRow);
  auto* countryRow = new QHBoxLayout;
  countryRow->setSpacing(0);
  FlaggedText* country = flagged(m.countryId, m.countryAr, 11.5, row);
  country->label()->setStyleSheet(QStringLiteral("color: #94a3b8;"));
  countryRow->addWidget(country);
  countryRow->addWidget(plainLabel(m.rankText, 11.5, 500, argb(Kit::grey), row));
  countryRow->addStretch(1);
  texts->addLayout(countryRow);
  line->addLayout(texts, 1);
  if (m.online) line->addWidget(new CountryDot(argb(Kit::green), 8, row));
  line->addWidget(plainLabel(m.points, 14, 800, argb(Kit::amber), row));
  return row;
}

}  // namespace

// The base class is initialised before the members, so server.name is read while the parameter is
// still whole; the move into server_ comes after it.
OnlineLobbyScreen::OnlineLobbyScreen(GameAssetsPtr assets, ProfileService& profile, ServerEntry server,
                                     bool enter, QWidget* parent)
    : OnlinePage(QStringLiteral("online-lobby"), server.name, parent),
      assets_(std::move(assets)),
      profile_(profile),
      server_(std::move(server)),
      enter_(enter) {
  auto* others = new TextButton({.label = qtext("كل الجولات"),
                                 .action =
                                     [this] {
                                       // Read at the click, not at construction, when no round is
                                       // known yet. Until a check succeeds, or after one fails,
                                       // the hub opens on "sim". The true passed below marks the
                                       // hub as opened from a lobby.
                                       const QString mode =
                                           round_ ? qtext(round_->mode) : QStringLiteral("sim");
                                       replacePage(this, new OnlineHubScreen(assets_, profile_, mode, true));
                                     },
                                 .icon = iconNamed("public"),
                                 .compact = true});
  others->setObjectName(QStringLiteral("other-rounds"));
  setBarAction(others);
  // The desktop's pull-down: a check again.
  auto* refresh = new IconButton(iconNamed("refresh"), 22);
  refresh->setObjectName(QStringLiteral("lobby-refresh"));
  connect(refresh, &QAbstractButton::clicked, this, [this] {
    // A click during a running check or join is dropped, so it starts no second chain of answers
    // over the first.
    if (!busy_) check();
  });
  setBarAction(refresh);
  prefs_ = OnlinePrefs::load();
  // Seeds the name field from the saved name. From here on leaderName_ is the working copy, and it
  // goes back into the preferences when the player joins.
  leaderName_ = prefs_->name();
  // The owner starts, ends and replaces rounds while the lobby is open: it follows without a refresh.
  pollTimer_ = UiClock::current().createTimer();
  // The timer is first armed at the end of a check, and from then on each way through pollRound_()
  // either arms it again or goes to check(), which does so when it ends. A new early return there
  // must keep this up, or the lobby stops following the round.
  pollTimer_->onTimeout = [this] { pollRound_(); };
  rebuild_();
  QPointer<OnlineLobbyScreen> self = this;
  // Queued so that the first check starts from the event loop, after the constructor has returned
  // and its caller can place the page and connect to checked(). The rebuild_() above gives the
  // page its content until then.
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (!self) return;
        self->check([self] {
          // Entering by itself needs a round that was read, is past registration and has a saved
          // token. It hangs on this first check alone: later checks pass their own step or none,
          // so a player coming back from the game stays in the lobby.
          if (!self || !self->enter_ || !self->round_ || self->round_->reg) return;
          if (const std::optional<QString> token = self->token_()) self->enterRound(*token);
        });
      },
      Qt::QueuedConnection);
}

// The key is the server address together with the round id, so when a server moves to a new round,
// the old round's token is no longer found and the player counts as not yet in.
std::optional<QString> OnlineLobbyScreen::token_() const {
  if (!prefs_ || !round_) return std::nullopt;
  return prefs_->tokenFor(server_.address, round_->id);
}

// Snapshot of the state that lobbyView() decides from. The token and country are looked up afresh
// on each call, so a value just saved shows at the next rebuild_() with no copy to keep in step.
LobbyInputs OnlineLobbyScreen::inputs() const {
  LobbyInputs in;
  in.round = round_;
  in.busy = busy_;
  in.failed = error_.has_value();
  in.version = version_;
  in.token = token_();
  if (prefs_ && round_) in.country = prefs_->countryFor(server_.address, round_->id);
  in.recovery = recovery_;
  return in;
}

// The round already on show stays there while the new one is read; busy_ tells the view that an
// ask is under way. The fields change at the end, in one go, whether the round was read or not.
void OnlineLobbyScreen::check(std::function<void()> after) {
  busy_ = true;
  error_.reset();
  rebuild_();
  QPointer<OnlineLobbyScreen> self = this;
  // The shared ending of success and failure. busy_ must drop before rebuild_(), or the page would
  // be drawn as still waiting. `after` comes last, so it sees the new fields, and it is skipped
  // when the page has been covered or closed meanwhile.
  auto end = [self, after] {
    if (!self) return;
    self->busy_ = false;
    self->rebuild_();
    self->pollTimer_->start(kLobbyPollMs);
    Q_EMIT self->checked();
    if (after && stillShown(self.data())) after();
  };
  // Clearing round_ takes the round card and its action off the page, so nobody acts on a state
  // that could not be confirmed. Both fields are set before end(), since end() draws from them.
  // The next poll finds no round and runs a full check, which retries without a click.
  auto failed = [self, end](const QString& message) {
    if (!self) return;
    self->error_ = message;
    self->round_.reset();
    end();
  };
  OnlineApi api = OnlineApi(QUrl());
  try {
    api = OnlineApi::at(server_.address);
  } catch (const OnlineException& e) {
    // Later, as every answer comes: the caller's own step is not re-entered.
    QMetaObject::invokeMethod(
        this, [failed, message = e.message] { failed(message); }, Qt::QueuedConnection);
    return;
  }
  // Each of the round's neighbours fails alone into an empty value.
  onAnswer(
      api.round(),
      [self, api, end](RoundInfo round) {
        // Shared by the handlers below because each one is copied into its request. The slots are,
        // in order, history, announcement, version and the player's record; a slot whose ask
        // failed stays empty.
        auto state = std::make_shared<std::tuple<json::array, json::object, json::object, json::object>>();
        // Runs last and moves everything to the page together, so a redraw halfway never pairs a
        // new round with old history. An empty slot overwrites too: an announcement shown before
        // disappears when its ask fails this time.
        auto store = [self, api, round, state, end] {
          if (!self) return;
          auto& [history, announcement, version, me] = *state;
          self->announcement_ = announcement;
          self->version_ = version;
          const QString recovery = _lobbyString(me, "recovery");
          self->recovery_ = recovery.isEmpty() ? std::nullopt : std::optional<QString>(recovery);
          self->api_ = api;
          self->round_ = round;
          self->history_ = history;
          end();
        };
        // The steps are defined last to first, as each captures the one after it; they run
        // history, announcement, version, record, store. The token is looked up with the id just
        // read, since round_ still holds the previous round. Without a token there is no record to
        // ask for and the chain goes straight to store().
        auto me = [self, api, round, state, store] {
          const std::optional<QString> token =
              self && self->prefs_ ? self->prefs_->tokenFor(self->server_.address, round.id) : std::nullopt;
          if (!token) return store();
          onAnswer(
              api.me(*token), [state, store](json::object v) { std::get<3>(*state) = std::move(v), store(); },
              [store](const QString&) { store(); });
        };
        auto version = [api, state, me] {
          onAnswer(
              api.version(), [state, me](json::object v) { std::get<2>(*state) = std::move(v), me(); },
              [me](const QString&) { me(); });
        };
        auto announce = [api, state, version] {
          onAnswer(
              api.announce(),
              [state, version](json::object v) { std::get<1>(*state) = std::move(v), version(); },
              [version](const QString&) { version(); });
        };
        onAnswer(
            api.history(),
            [state, announce](json::array v) { std::get<0>(*state) = std::move(v), announce(); },
            [announce](const QString&) { announce(); });
      },
      failed);
}

void OnlineLobbyScreen::pollRound_() {
  // Hidden under the game or a sign-up, or busy: the next ask comes later.
  if (busy_ || !stillShown(this)) return pollTimer_->start(kLobbyPollMs);
  // api_ is set once a check has succeeded, while round_ is emptied again by a failed one. With
  // either missing there is nothing to compare against, so the full check runs instead.
  if (!api_ || !round_) return check();
  QPointer<OnlineLobbyScreen> self = this;
  onAnswer(
      api_->round(),
      [self](RoundInfo fresh) {
        if (!self) return;
        // busy_ is tested a second time because a join or a check may have begun while this ask
        // was on its way; its result must not be disturbed. When the round has not moved, `fresh`
        // is dropped and the page is left as it is, which also spares a half-typed name a redraw.
        if (!self->busy_ && self->round_ && lobbyRoundMoved(*self->round_, fresh)) return self->check();
        self->pollTimer_->start(kLobbyPollMs);
      },
      [self](const QString&) {
        // A failed ask changes nothing shown; the player's refresh or the next ask tells.
        if (self) self->pollTimer_->start(kLobbyPollMs);
      });
}

// Clears the column and builds it again from the fields, so widgets hold no state that must
// survive; what should last belongs in a field. The order of the blocks is the order on screen,
// and the two early returns below cut off the rest.
void OnlineLobbyScreen::rebuild_() {
  QVBoxLayout* column = clearColumn();
  QWidget* body = this->body();
  const UtcTime now = onlineNow();
  const LobbyInputs in = inputs();
  const LobbyView view = lobbyView(in, now);
  if (view.spinner) {
    auto* wait = centredLabel(plainLabel(qtext("نبحث عن الجولات…"), 14, 600, argb(Kit::grey), body));
    wait->setObjectName(QStringLiteral("lobby-loading"));
    column->addWidget(wait);
  }
  if (showsUpdate(version_)) column->addWidget(new UpdateBanner(version_, body));
  if (round_) {
    const OnlineMode& mode = modeById(round_->mode);
    if (mode.hasNotice() && mode.id != "sim") column->addWidget(new ModeNotice(mode, body));
  }
  if (showsAnnouncement(announcement_)) column->addWidget(new AnnouncementCard(announcement_, body));
  if (error_) {
    column->addWidget(wrappedLabel(*error_, 14, 700, Kit::red, QStringLiteral("lobby-error"), body));
    auto* retry = new GhostButton({.label = qtext("إعادة المحاولة"),
                                   .action = busy_ ? std::function<void()>() : [this] { check(); },
                                   .icon = iconNamed("refresh")},
                                  body);
    retry->setObjectName(QStringLiteral("lobby-retry"));
    column->addWidget(retry, 0, Qt::AlignHCenter);
  }
  if (view.nameField) nameField_(body, column);
  if (view.recoverLink) {
    auto* recover = new TextButton({.label = qtext("حذفت اللعبة أو غيّرت جوالك؟ استرجع حسابك"),
                                    .action = [this] { recoverAccount(); },
                                    .icon = iconNamed("restore")},
                                   body);
    recover->setObjectName(QStringLiteral("lobby-recover"));
    column->addWidget(recover, 0, Qt::AlignHCenter);
  }
  // A gate built from the version replaces the round card, the action and the boards. What was
  // added above it stays, so messages and the recovery link can still be reached.
  if (QWidget* gate = gateOf(version_, body)) {
    column->addWidget(gate);
    column->addStretch(1);
    return;
  }
  // Past this point round_ and view.action both hold a value, and actionRows_() and boardRows_()
  // rely on it: boardRows_() reads round_->board without a test of its own.
  if (!round_ || !view.action) {
    column->addStretch(1);
    return;
  }
  column->addWidget(_roundCard(*round_, now, body));
  const LobbyAction& a = *view.action;
  if (a.recoveryBox && recovery_) column->addWidget(new RecoveryCodeBox(*recovery_, body));
  actionRows_(body, column, a);
  boardRows_(body, column);
  column->addWidget(new HowRoundsWork(round_ ? roundRoads({&*round_}, onlineNow()) : RoundRoads{}, body,
                                      round_ ? roundFigures({&*round_}) : RoundFigures{}));
  column->addStretch(1);
}
// The leader's name, typed before the first registration.
void OnlineLobbyScreen::nameField_(QWidget* body, QVBoxLayout* column) {
  column->addWidget(plainLabel(qtext("اسمك كقائد"), 12.5, 700, argb(0xFFCBD5E1), body));
  auto* box = new QFrame(body);
  box->setObjectName(QStringLiteral("lobby-name-box"));
  box->setStyleSheet(
      QStringLiteral("#lobby-name-box { background: rgba(148,163,184,0.14); border-radius: 12px; }"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 4, 12, 4);
  row->addWidget(new IconView(iconNamed("person"), 20, argb(Kit::grey), box));
  auto* name = new QLineEdit(box);
  name->setObjectName(QStringLiteral("lobby-name"));
  name->setMaxLength(24);
  name->setFont(kitFont(15, 700));
  name->setFrame(false);
  name->setText(leaderName_);
  name->setStyleSheet(QStringLiteral("background: transparent; border: none; color: white; padding: 6px 0;"));
  // Each rebuild_() makes a new line edit, so the typed text is kept in leaderName_ and put back
  // by setText() above. textEdited fires for the player's typing and not for setText(), so filling
  // the field does not write back.
  connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { leaderName_ = text; });
  row->addWidget(name, 1);
  column->addWidget(box);
  column->addWidget(wrappedLabel(qtext("يظهر للاعبين في الترتيب، ولا يتغير بعدها إلا عن طريق الإدارة"), 11,
                                 500, Kit::grey, QStringLiteral("lobby-name-hint"), body));
}

// The round's action: the registered line, then the closed notice or the button that registers, plays or
// joins.
void OnlineLobbyScreen::actionRows_(QWidget* body, QVBoxLayout* column, const LobbyAction& a) {
  // Independent of the kind below: a registered player sees this line above the closed notice or
  // above the button, whichever follows.
  if (!a.registeredLine.isEmpty()) {
    auto* box = new LobbyCard(Kit::green, body);
    box->setObjectName(QStringLiteral("lobby-registered"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(new IconView(iconNamed("check_circle"), 22, argb(Kit::green), box), 0, Qt::AlignTop);
    row->addWidget(
        wrappedLabel(a.registeredLine, 13, 600, 0xFFBBF7D0, QStringLiteral("lobby-registered-text"), box), 1);
    column->addWidget(box);
  }
  if (a.kind == LobbyAction::Kind::closed) {
    auto* box = new LobbyCard(Kit::grey, body);
    box->setObjectName(QStringLiteral("lobby-closed"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(new IconView(iconNamed("lock_clock"), 22, argb(Kit::grey), box), 0, Qt::AlignTop);
    row->addWidget(wrappedLabel(a.closedText, 13, 600, 0xFFE2E8F0, QStringLiteral("lobby-closed-text"), box),
                   1);
    column->addWidget(box);
  } else {
    // Stays empty when the action is not enabled, and the button is still added with its label, so
    // the player sees what the step is without being able to start it.
    std::function<void()> action;
    if (a.enabled) {
      switch (a.kind) {
        case LobbyAction::Kind::registration:
          action = [this] { registerHere(); };
          break;
        case LobbyAction::Kind::play:
          action = [this] {
            // The token is fetched at the click, so the button uses what the preferences hold then
            // and does nothing if there is none.
            if (const std::optional<QString> token = token_()) enterRound(*token);
          };
          break;
        case LobbyAction::Kind::join:
          action = [this] { joinRound(); };
          break;
        // Handled by the branch above and not reached here; listed so that the switch names each
        // kind.
        case LobbyAction::Kind::closed:
          break;
      }
    }
    auto* button = new PrimaryButton(
        {.label = a.label, .action = std::move(action), .icon = iconNamed(a.icon), .expand = true}, body);
    button->setObjectName(a.key);
    column->addWidget(button);
  }
}

// The players' ranking and the champions of the past rounds.
void OnlineLobbyScreen::boardRows_(QWidget* body, QVBoxLayout* column) {
  column->addWidget(
      new SectionTitle(qtext("ترتيب اللاعبين"), iconNamed("leaderboard"), nullptr, argb(Kit::amber), body));
  if (round_->board.empty()) {
    column->addWidget(
        wrappedLabel(qtext(kEmptyBoardText), 13, 500, Kit::grey, QStringLiteral("lobby-board-empty"), body));
  } else {
    int position = 1;
    // Places follow the order of the board as received: three entries get 1, 2 and 3, and equal
    // points do not share a place.
    for (const LeaderEntry& entry : round_->board) column->addWidget(_leaderRow(position++, entry, body));
  }
  const QStringList past = historyLines(history_);
  if (!past.isEmpty()) {
    column->addWidget(new SectionTitle(qtext("أبطال الجولات السابقة"), iconNamed("emoji_events"), nullptr,
                                       argb(Kit::violet), body));
    for (const QString& line : past)
      column->addWidget(wrappedLabel(line, 13, 600, 0xFFE2E8F0, QStringLiteral("history-row"), body));
  }
}

void OnlineLobbyScreen::registerHere() {
  PageStack* stack = PageStack::of(this);
  if (!api_ || !prefs_ || !round_ || !stack) return;
  QPointer<OnlineLobbyScreen> self = this;
  // Taken before the sign-up opens, as polling or a check may change round_ before the token comes
  // back. The token belongs to the round that was signed up for and must be saved under that id.
  const std::int64_t round = round_->id;
  stack->push(new RegistrationScreen(*api_, prefs_, assets_ ? assets_->atlas : nullptr, *round_, false,
                                     [self, round](std::optional<QString> token) {
                                       if (!token || !stillShown(self.data())) return;
                                       self->prefs_->saveToken(self->server_.address, round, *token);
                                       // The round may have started while the form was open. The
                                       // check reads its present state, and the player goes
                                       // straight in if registration is over; otherwise the lobby
                                       // stays and shows the sign-up.
                                       self->check([self, token] {
                                         if (self && self->round_ && !self->round_->reg)
                                           self->enterRound(*token);
                                       });
                                     }));
}

// Asks the server for a place and a country under the typed name. A name of spaces alone is
// trimmed to nothing and stops here with a toast, before anything is saved or sent. busy_ then
// holds back the refresh button and the poll until the answer comes.
void OnlineLobbyScreen::joinRound() {
  if (!api_ || !prefs_ || !round_) return;
  const QString name = leaderName_.trimmed();
  if (name.isEmpty()) return showToast(this, qtext(kNoNameText), true);
  prefs_->setName(name);
  busy_ = true;
  rebuild_();
  QPointer<OnlineLobbyScreen> self = this;
  // Held by value so that the answer can be stored even if the page is closed before it arrives.
  // The handler therefore saves the token and country first and tests `self` after; the other way
  // round, a player who left early would lose the place just won.
  const std::shared_ptr<OnlinePrefs> prefs = prefs_;
  const QString address = server_.address;
  onAnswer(
      api_->join(prefs_->device(), name),
      [self, prefs, address](JoinResult joined) {
        prefs->saveToken(address, joined.round.id, joined.token);
        prefs->saveCountry(address, joined.round.id, joined.countryAr);
        if (!self) return;
        // The round in the answer replaces the shown one, and the saves above use its id too, so
        // token_() finds the new token at once without another check. The game opens after the
        // country has been revealed, if the lobby is still on show.
        self->round_ = joined.round;
        self->busy_ = false;
        self->rebuild_();
        revealCountry(self, joined.countryAr, [self, token = joined.token] {
          if (stillShown(self.data())) self->enterRound(token);
        });
      },
      [self](const QString& message) {
        if (!self) return;
        self->busy_ = false;
        self->rebuild_();
        showToast(self, message, true);
      });
}

// Hands over to OnlineRoad with a step for the way back: a lobby that is on show again runs a
// check, because the round went on while the player was inside.
void OnlineLobbyScreen::enterRound(const QString& token) {
  if (!api_) return;
  QPointer<OnlineLobbyScreen> self = this;
  OnlineRoad::current().enter(this, *api_, assets_, profile_, token, server_.name, [self] {
    if (stillShown(self.data())) self->check();
  });
}

void OnlineLobbyScreen::recoverAccount() {
  if (!api_ || !prefs_ || !round_) return;
  QPointer<OnlineLobbyScreen> self = this;
  askRecovery(this, _lobbyString(prefs_->registration(), "phone"), [self](std::optional<RecoveryAsk> asked) {
    // Tested again because the dialog may have been open for a while, and a poll in that time can
    // end in a failed check that empties round_. The id is then fixed for the request, so the
    // token is saved under the round it was asked for.
    if (!self || !asked || !self->api_ || !self->round_) return;
    const std::int64_t round = self->round_->id;
    onAnswer(
        self->api_->recover(self->prefs_->device(), asked->phone, asked->code),
        [self, round](RecoverResult r) {
          if (!self) return;
          self->prefs_->saveToken(self->server_.address, round, r.token);
          self->prefs_->setName(r.name);
          // The saved name and the working copy change together; otherwise the name field and a
          // later join would still use the old one. The check that follows finds the recovered
          // token and brings in the player's record.
          self->leaderName_ = r.name;
          showToast(self, recoveredText(r.name));
          self->check();
        },
        [self](const QString& message) {
          if (self) showToast(self, message, true);
        });
  });
}

}  // namespace dravik
