/*
 * Shows the rounds of one game mode and leads the player on to a lobby, a registration, assisting,
 * account recovery or the server settings. loadRounds gathers the listings, version and
 * announcement into fields, and rebuild_ redraws the whole column from those fields, so handlers
 * change state first and redraw afterwards. Answers arrive later through onAnswer, and their
 * callbacks hold a QPointer because the page may be gone by then. loadRounds also fills prefs_,
 * without which the player's actions return early. Pages pushed on top report back through a token
 * callback or their destruction, which usually ends in a new load.
 */
#include "features/online/online_hub_screen.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/json.hpp>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/admin_chat_screen.h"
#include "features/online/hub_model.h"
#include "features/online/online_answer.h"
#include "features/online/online_lobby_screen.h"
#include "features/online/online_mode.h"
#include "features/online/online_prefs.h"
#include "features/online/online_road.h"
#include "features/online/recovery_dialog.h"
#include "features/online/registration_screen.h"
#include "features/online/round_tile.h"
#include "features/online/server_cards.h"
#include "features/online/server_settings_model.h"
#include "features/online/server_settings_screen.h"
#include "ui/dialog_service.h"
#include "ui/page_stack.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// Gives an empty string both when the key is missing and when its value is not text, so a damaged
// saved form cannot throw here.
QString _hubText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? qtext(std::string_view(v->get_string())) : QString();
}

}  // namespace

OnlineHubScreen::OnlineHubScreen(GameAssetsPtr assets, ProfileService& profile, QString mode, bool fromLobby,
                                 QWidget* parent)
    : OnlinePage(QStringLiteral("online-hub"), hubTitle(modeById(mode.toStdString())), parent),
      assets_(std::move(assets)),
      profile_(profile),
      mode_(std::move(mode)),
      fromLobby_(fromLobby) {
  // The desktop's pull-down: a load again.
  auto* refresh = new IconButton(iconNamed("refresh"), 22);
  refresh->setObjectName(QStringLiteral("hub-refresh"));
  connect(refresh, &QAbstractButton::clicked, this, [this] { loadRounds(); });
  setBarAction(refresh);
  holdTitleForAdminChat(this);
  requestWatch_ = UiClock::current().createTimer();
  requestWatch_->onTimeout = [this] { askWaiting_(); };
  // Draws once from the initial state, so the page has content before the queued load begins.
  rebuild_();
  // After the constructor, so that an automatic opening finds the hub on its stack.
  QMetaObject::invokeMethod(
      this, [this] { loadRounds(true); }, Qt::QueuedConnection);
}

OnlineHubScreen::~OnlineHubScreen() = default;

// Called whenever the listings or their accounts may have changed. A timer already running is left
// alone, so repeated calls do not push the next turn further away.
void OnlineHubScreen::watchRequests_() {
  if (waitingRequests(modeListings_).empty())
    requestWatch_->stop();
  else if (!requestWatch_->isActive())
    requestWatch_->start(kRequestWatchMs);
}

// One turn of the timer: asks for the account behind each waiting listing and folds the answers
// into the lists. asking_ stays set until the last answer is in, so two turns never overlap.
void OnlineHubScreen::askWaiting_() {
  // Hidden under a lobby, or a load on its way: the next turn asks; a load gives the answer anyway.
  if (!stillShown(this) || loading_ || asking_) return requestWatch_->start(kRequestWatchMs);
  const std::vector<std::size_t> waiting = waitingRequests(modeListings_);
  // Nothing is restarted here; the next finished load calls watchRequests_, which starts the timer
  // again if a request is waiting.
  if (waiting.empty()) return;
  if (!prefs_) prefs_ = OnlinePrefs::load();
  asking_ = true;
  // Shared by all callbacks of this turn and set to the full number before the first request goes
  // out. With three waiting listings it falls 3, 2, 1, 0, and the answer that brings it to 0 ends
  // the turn. Failures count too, otherwise one lost answer would leave asking_ set and stop the
  // watching.
  auto left = std::make_shared<std::size_t>(waiting.size());
  QPointer<OnlineHubScreen> self = this;
  for (std::size_t i : waiting) {
    const RoundListing& listing = modeListings_[i];
    const ServerEntry server = listing.server;
    const std::int64_t round = listing.round.id;
    // The answer finds its listing again by server and round: a load may have come between.
    auto take = [self, left, server, round](std::optional<json::object> me) {
      if (!self) return;
      bool redraw = false;
      // An answer that arrives during a load is dropped, since the load is about to replace both
      // lists.
      if (me && !self->loading_) {
        // The two lists hold separate copies of a listing, so both are updated. The |= evaluates
        // followAccount for every match even once redraw is true; a short-circuiting || would skip
        // the second copy.
        for (std::vector<RoundListing>* list : {&self->modeListings_, &self->allListings_})
          for (RoundListing& l : *list)
            if (l.server == server && l.round.id == round && l.token) redraw |= followAccount(l, *me);
      }
      if (redraw) self->rebuild_();
      if (--*left > 0) return;
      self->asking_ = false;
      self->watchRequests_();
    };
    // The token is dereferenced unchecked, so waitingRequests must pick only listings that have
    // one.
    onAnswer(
        RoundDirectory(prefs_).accountFor(listing.api, server.address, round, *listing.token),
        [take](json::object me) { take(std::move(me)); }, [take](const QString&) { take(std::nullopt); });
  }
}

// Loads in three steps, each started by the answer to the one before: the listings, the version,
// the announcement. Rounds already shown stay on the page meanwhile, with several actions switched
// off by loading_. `first` is passed on to autoOpening, which decides whether to go straight to a
// lobby.
void OnlineHubScreen::loadRounds(bool first) {
  loading_ = true;
  error_.reset();
  rebuild_();
  if (!prefs_) prefs_ = OnlinePrefs::load();
  // Without an address there is nobody to ask: the hub asks the player instead.
  needsServer_ = prefs_->officialAddress().isEmpty();
  if (needsServer_) {
    loading_ = false;
    rebuild_();
    // Queued, so that loaded() is emitted after this call has returned, as it is for a load that
    // waits for the network.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<OnlineHubScreen>(this)] {
          if (self) Q_EMIT self->loaded();
        },
        Qt::QueuedConnection);
    return;
  }
  QPointer<OnlineHubScreen> self = this;
  // Used for a failure of the listings alone. The old lists are kept, so the error appears above
  // whatever rounds were already known.
  auto fail = [self](const QString& message) {
    if (!self) return;
    self->error_ = message;
    self->loading_ = false;
    self->rebuild_();
    Q_EMIT self->loaded();
  };
  onAnswer(
      RoundDirectory(prefs_).load(),
      [self, first](std::vector<RoundListing> all) {
        if (!self) return;
        // Relies on a successful load giving at least one listing; front() on an empty vector is
        // undefined. The first listing's server is the one asked for the version and the
        // announcement.
        const OnlineApi api = all.front().api;
        auto finish = [self, first, all](json::object version, json::object announcement) {
          // The player may have moved on while the answers were under way. Nothing is drawn or
          // opened then, but loaded() is still emitted for whoever waits on it.
          if (!stillShown(self.data())) {
            if (self) Q_EMIT self->loaded();
            return;
          }
          std::vector<RoundListing> mode = modeListingsOf(all, self->mode_.toStdString());
          // The index counts within `mode`, the local list for this mode, not within `all`. The
          // state is settled and loaded() emitted before openLobby, because that call replaces
          // this page and nothing of it should be touched afterwards.
          if (const auto only = autoOpening(mode, first, self->fromLobby_, version)) {
            self->loading_ = false;
            Q_EMIT self->loaded();
            self->openLobby(mode[*only].server, false, true);
            return;
          }
          // Both lists are set before rebuild_ and watchRequests_, which read them.
          self->allListings_ = all;
          self->modeListings_ = std::move(mode);
          self->version_ = std::move(version);
          self->announcement_ = std::move(announcement);
          self->loading_ = false;
          self->rebuild_();
          self->watchRequests_();
          Q_EMIT self->loaded();
        };
        // Neither answer is essential: a failure becomes an empty object and the chain goes on. If
        // the version fails and the announcement arrives, finish gets {} and the announcement, and
        // the rounds are still shown.
        onAnswer(
            api.version(),
            [api, finish](json::object version) {
              onAnswer(
                  api.announce(), [finish, version](json::object a) { finish(version, std::move(a)); },
                  [finish, version](const QString&) { finish(version, {}); });
            },
            [api, finish](const QString&) {
              onAnswer(
                  api.announce(), [finish](json::object a) { finish({}, std::move(a)); },
                  [finish](const QString&) { finish({}, {}); });
            });
      },
      fail);
}

// Clears the column and draws it anew, ending early where the rest would make no sense: no server
// address, a gate demanded by the version, or no listings at all. The notices come first, so an
// error or an update stays visible in each of these cases.
void OnlineHubScreen::rebuild_() {
  QVBoxLayout* column = clearColumn();
  QWidget* body = this->body();
  const OnlineMode& mode = modeById(mode_.toStdString());
  const UtcTime now = onlineNow();
  noticeRows_(body, column, mode);
  if (needsServer_) {
    askServerRows_(body, column);
    column->addStretch(1);
    return;
  }
  if (QWidget* gate = gateOf(version_, body)) {
    column->addWidget(gate);
    column->addStretch(1);
    return;
  }
  // The groups hold indexes into modeListings_, not copies, so the list must not change until the
  // tiles below are built.
  const HubGroups groups = hubGroups(modeListings_, now);
  const RoundRoads roads = listingRoads(modeListings_, now);
  mineTiles_(body, column, groups, now);
  // Tests the rounds of all modes. When other modes have rounds but this one has none, drawing
  // goes on and roundTiles_ shows its empty line instead.
  if (allListings_.empty()) {
    column->addStretch(1);
    return;
  }
  roundTiles_(body, column, groups, roads, mode, now);
  assistRows_(body, column);
  std::vector<const RoundInfo*> listed;
  for (const RoundListing& listing : modeListings_) listed.push_back(&listing.round);
  column->addWidget(new HowRoundsWork(roads, body, roundFigures(listed)));
  // With an error set, noticeRows_ has already placed this link under the retry button; the test
  // keeps it from appearing twice.
  if (!error_) addServerLink_(column);
  column->addStretch(1);
}
// What stands above the rounds: the mode's notice, the search, the error with its retry, the update, the
// game's channel and the announcement.
void OnlineHubScreen::noticeRows_(QWidget* body, QVBoxLayout* column, const OnlineMode& mode) {
  if (mode.hasNotice()) column->addWidget(new ModeNotice(mode, body));
  // Shown only while there is nothing else to look at; a refresh keeps the known tiles on screen
  // instead.
  if (loading_ && allListings_.empty()) {
    auto* wait = centredLabel(plainLabel(qtext("نبحث عن الجولات…"), 14, 600, argb(Kit::grey), body));
    wait->setObjectName(QStringLiteral("hub-searching"));
    column->addWidget(wait);
  }
  if (error_) {
    column->addWidget(new IconView(iconNamed("wifi_off"), 40, argb(Kit::grey), body), 0, Qt::AlignHCenter);
    QLabel* text = centredLabel(plainLabel(*error_, 14, 600, Qt::white, body));
    text->setObjectName(QStringLiteral("hub-error"));
    column->addWidget(text);
    auto* retry = new PrimaryButton({.label = qtext("إعادة المحاولة"),
                                     .action = loading_ ? std::function<void()>() : [this] { loadRounds(); },
                                     .icon = iconNamed("refresh")},
                                    body);
    retry->setObjectName(QStringLiteral("hub-retry"));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    addServerLink_(column);
  }
  if (showsUpdate(version_)) column->addWidget(new UpdateBanner(version_, body));
  if (const std::optional<QUrl> telegram = channelLink(version_)) {
    auto* channel = new GhostButton({.label = qtext("قناة اللعبة على تلغرام: الأخبار والجولات الجديدة"),
                                     .action = [this, link = *telegram] { openChannel_(link); },
                                     .icon = iconNamed("send"),
                                     .color = argb(Kit::sky),
                                     .expand = true},
                                    body);
    channel->setObjectName(QStringLiteral("hub-channel"));
    column->addWidget(channel);
  }
  if (showsAnnouncement(announcement_)) column->addWidget(new AnnouncementCard(announcement_, body));
}

// The rounds the player is in.
void OnlineHubScreen::mineTiles_(QWidget* body, QVBoxLayout* column, const HubGroups& groups, UtcTime now) {
  if (!groups.mine.empty()) {
    column->addWidget(new SectionTitle(qtext("جولاتي"), iconNamed("star"), nullptr, argb(Kit::green), body));
    // Numbers the tiles in the order drawn, for their object names: the first is "hub-mine-0",
    // whatever its index in modeListings_.
    int n = 0;
    for (std::size_t i : groups.mine) {
      const RoundListing& listing = modeListings_[i];
      const MineTile tile = mineTile(listing.me);
      std::function<void()> action;
      // A tile that reloads loses its action during a load, so a click cannot start a second one.
      // Other tiles open their lobby even then.
      if (tile.reloads) {
        if (!loading_) action = [this] { loadRounds(); };
      } else {
        // The server is captured by value, because a later load replaces modeListings_ while the
        // tile may still exist.
        action = [this, server = listing.server] { openLobby(server); };
      }
      column->addWidget(new RoundTile(listing, now, tile.label, tile.icon, tile.color, std::move(action),
                                      QStringLiteral("hub-mine-") + QString::number(n++), body));
    }
  }
}

// The rounds open for registration, then those running.
void OnlineHubScreen::roundTiles_(QWidget* body, QVBoxLayout* column, const HubGroups& groups,
                                  const RoundRoads& roads, const OnlineMode& mode, UtcTime now) {
  column->addWidget(new SectionTitle(qtext("جولات مفتوحة للتسجيل"), iconNamed("how_to_reg"), nullptr,
                                     argb(Kit::amber), body));
  // hubEmptyLine is told whether the mode has no rounds at all or merely none open for
  // registration, since the two call for different words.
  if (groups.open.empty()) {
    QLabel* empty = wrappedLabel(hubEmptyLine(modeListings_.empty(), mode, roads), 13, 500, Kit::grey,
                                 QStringLiteral("hub-empty"), body);
    column->addWidget(empty);
  }
  int n = 0;
  for (std::size_t i : groups.open) {
    const RoundListing& listing = modeListings_[i];
    std::function<void()> action;
    // The listing is copied into the action for registerFor. During a load the action stays empty,
    // so registration cannot begin from a listing about to be replaced.
    if (!loading_) action = [this, listing] { registerFor(listing); };
    column->addWidget(new RoundTile(listing, now, qtext("سجّل في هذه الجولة"), "how_to_reg", Kit::amber,
                                    std::move(action), QStringLiteral("hub-register-") + QString::number(n++),
                                    body));
  }
  if (!groups.running.empty()) {
    column->addWidget(new SectionTitle(qtext("جولات جارية (التسجيل مغلق)"), iconNamed("lock_clock"), nullptr,
                                       argb(Kit::grey), body));
    // Counting starts again because running tiles have a name prefix of their own. They open the
    // lobby without registering and stay usable during a load.
    n = 0;
    for (std::size_t i : groups.running) {
      const RoundListing& listing = modeListings_[i];
      column->addWidget(new RoundTile(
          listing, now, {}, "", Kit::grey, [this, server = listing.server] { openLobby(server); },
          QStringLiteral("hub-standings-") + QString::number(n++), body));
    }
  }
}

// Joining as an assistant, and recovering the account.
void OnlineHubScreen::assistRows_(QWidget* body, QVBoxLayout* column) {
  // A long entry: its text wraps inside the outlined box instead of being cut.
  auto* assist = new QPushButton(body);
  // The style sheet below selects by this name; changing one without the other loses the outline
  // and the disabled colour.
  assist->setObjectName(QStringLiteral("hub-assist"));
  assist->setCursor(Qt::PointingHandCursor);
  assist->setStyleSheet(
      QStringLiteral("#hub-assist { background: transparent; border: 1.5px solid #60a5fa; "
                     "border-radius: 12px; } #hub-assist:disabled { border-color: #475569; }"));
  auto* assistRow = new QHBoxLayout(assist);
  assistRow->setContentsMargins(14, 8, 14, 8);
  assistRow->setSpacing(10);
  assistRow->addWidget(new IconView(iconNamed("group_add"), 20, argb(0xFF60A5FA), assist));
  QLabel* assistText =
      wrappedLabel(qtext("ليس لديك دولة؟ انضم كمساعد لدولة صديقك (برمز الدعوة أو رمز القيادة)"), 13.5, 800,
                   0xFF60A5FA, QStringLiteral("hub-assist-text"), assist);
  // The label covers most of the button. Letting mouse events through it makes a click on the text
  // count as a click on the button.
  assistText->setAttribute(Qt::WA_TransparentForMouseEvents);
  assistRow->addWidget(assistText, 1);
  assist->setMinimumHeight(62);
  assist->setEnabled(!loading_);
  connect(assist, &QPushButton::clicked, this, [this] { assistRound(); });
  column->addWidget(assist);
  auto* recover = new TextButton({.label = qtext("سجّلت من جوال آخر أو حذفت اللعبة؟ استرجع حسابك"),
                                  .action = [this] { recoverAccount(); },
                                  .icon = iconNamed("restore")},
                                 body);
  recover->setObjectName(QStringLiteral("hub-recover"));
  column->addWidget(recover, 0, Qt::AlignHCenter);
}

// Called from noticeRows_ when there is an error and from rebuild_ otherwise. ltrIsolate keeps the
// Latin address in its own order inside the right-to-left label.
void OnlineHubScreen::addServerLink_(QVBoxLayout* column) {
  if (!prefs_) prefs_ = OnlinePrefs::load();
  const QString label = qtext("الخادم: ") + ltrIsolate(prefs_->officialAddress()) + qtext(" · تغيير");
  auto* link = new TextButton({.label = label,
                               .action = [this] { openServerSettings(); },
                               .icon = iconNamed("dns"),
                               .color = argb(Kit::grey)},
                              body());
  link->setObjectName(QStringLiteral("hub-server"));
  column->addWidget(link, 0, Qt::AlignHCenter);
}

// The first use of a build without an official server: where the rounds would be, the way to the address
// field.
void OnlineHubScreen::askServerRows_(QWidget* body, QVBoxLayout* column) {
  column->addWidget(new IconView(iconNamed("dns"), 40, argb(Kit::sky), body), 0, Qt::AlignHCenter);
  QLabel* title = centredLabel(plainLabel(qtext(kAskServerTitle), 16, 800, Qt::white, body));
  title->setObjectName(QStringLiteral("hub-ask-server-title"));
  column->addWidget(title);
  QLabel* text =
      wrappedLabel(qtext(kAskServerText), 13, 500, Kit::grey, QStringLiteral("hub-ask-server"), body);
  text->setAlignment(Qt::AlignHCenter);
  column->addWidget(text);
  auto* set = new PrimaryButton({.label = qtext("اكتب عنوان الخادم"),
                                 .action = [this] { openServerSettings(); },
                                 .icon = iconNamed("dns")},
                                body);
  set->setObjectName(QStringLiteral("hub-set-server"));
  column->addWidget(set, 0, Qt::AlignHCenter);
}

// Waits until the settings page is gone before acting on a change: `changed` only sets a flag, and
// the page's destruction checks it. Several changes in one visit therefore cause one reload, and a
// visit without a change causes none.
void OnlineHubScreen::openServerSettings() {
  PageStack* stack = PageStack::of(this);
  if (!stack || !prefs_) return;
  auto* page = new ServerSettingsScreen(prefs_);
  QPointer<OnlineHubScreen> self = this;
  connect(page, &ServerSettingsScreen::changed, this, [self] {
    if (self) self->serverChanged_ = true;
  });
  connect(page, &QObject::destroyed, this, [self] {
    if (!stillShown(self.data()) || !self->serverChanged_) return;
    self->serverChanged_ = false;
    // Rounds of the previous server must not stay clickable while the new one is asked. With both
    // lists empty, the page shows the searching line instead of old tiles.
    self->allListings_.clear();
    self->modeListings_.clear();
    self->loadRounds();
  });
  stack->push(page);
}

// Opens the lobby either in place of the hub or on top of it. On top, the hub stays on the stack
// and loads again once the lobby is destroyed; in its place there is no hub left to refresh, so
// that branch returns before connecting.
void OnlineHubScreen::openLobby(const ServerEntry& server, bool enter, bool replace) {
  auto* lobby = new OnlineLobbyScreen(assets_, profile_, server, enter);
  if (replace) {
    replacePage(this, lobby);
    return;
  }
  PageStack* stack = PageStack::of(this);
  if (!stack) {
    // The lobby has no parent yet and no stack to take it, so it has to be deleted here.
    delete lobby;
    return;
  }
  QPointer<OnlineHubScreen> self = this;
  connect(lobby, &QObject::destroyed, this, [self] {
    if (stillShown(self.data())) self->loadRounds();
  });
  stack->push(lobby);
}

// Server and round are copied, because the callback runs after the form is finished and a load may
// have replaced the listing by then. A null atlas is passed when there are no assets.
void OnlineHubScreen::registerFor(const RoundListing& listing) {
  PageStack* stack = PageStack::of(this);
  if (!prefs_ || !stack) return;
  QPointer<OnlineHubScreen> self = this;
  const ServerEntry server = listing.server;
  const RoundInfo round = listing.round;
  stack->push(new RegistrationScreen(listing.api, prefs_, assets_ ? assets_->atlas : nullptr, round, false,
                                     [self, server, round](std::optional<QString> token) {
                                       // No token means the form ended without a registration;
                                       // nothing is saved and the hub stays as it is.
                                       if (!token || !stillShown(self.data())) return;
                                       // Saved before the lobby opens, under the server's address
                                       // and the round's id. With reg true the lobby then opens
                                       // with enter false; with reg false it opens with enter
                                       // true.
                                       self->prefs_->saveToken(server.address, round.id, *token);
                                       // A round that already runs is entered at once.
                                       self->openLobby(server, !round.reg, true);
                                     }));
}

// Chooses the round to assist in: a toast when there is no candidate, straight to the form when
// there is one, and a dialog when there are several.
void OnlineHubScreen::assistRound() {
  if (!prefs_) return;
  const std::vector<std::size_t> candidates = assistCandidates(modeListings_);
  if (candidates.empty()) return showToast(this, qtext(kNoRunningRoundText), true);
  if (candidates.size() == 1) return assistIn_(modeListings_[candidates.front()]);
  QStringList names;
  // Filled in step with names, so the picked position fits both: picking 1 gives the second name
  // and offered[1]. These are copies, since modeListings_ can change while the dialog is open.
  std::vector<RoundListing> offered;
  for (std::size_t i : candidates) {
    names << modeListings_[i].server.name;
    offered.push_back(modeListings_[i]);
  }
  QPointer<OnlineHubScreen> self = this;
  DialogService::current().choose(
      this, qtext(kPickRoundTitle), names, [self, offered](std::optional<int> picked) {
        if (!self || !picked || *picked < 0 || static_cast<std::size_t>(*picked) >= offered.size()) return;
        self->assistIn_(offered[static_cast<std::size_t>(*picked)]);
      });
}

// The same form as in registerFor, with the assistant flag set to true. A token brings the player
// back to a reloaded hub rather than into the lobby.
void OnlineHubScreen::assistIn_(const RoundListing& listing) {
  PageStack* stack = PageStack::of(this);
  if (!stack) return;
  QPointer<OnlineHubScreen> self = this;
  const ServerEntry server = listing.server;
  const std::int64_t round = listing.round.id;
  stack->push(new RegistrationScreen(listing.api, prefs_, assets_ ? assets_->atlas : nullptr, listing.round,
                                     true, [self, server, round](std::optional<QString> token) {
                                       if (!token || !stillShown(self.data())) return;
                                       self->prefs_->saveToken(server.address, round, *token);
                                       self->loadRounds();
                                     }));
}

// Needs known listings, because recovery is tried on their servers. The phone from the saved
// registration is handed to the dialog as a starting value.
void OnlineHubScreen::recoverAccount() {
  if (!prefs_ || allListings_.empty()) return;
  const json::object form = prefs_->registration();
  QPointer<OnlineHubScreen> self = this;
  askRecovery(this, _hubText(form, "phone"), [self](std::optional<RecoveryAsk> asked) {
    if (!self || !asked) return;
    self->recoverFrom_(0, asked->phone, asked->code, std::nullopt);
  });
}

// Tries the listings of all modes one after another, calling itself with next + 1 on failure and
// stopping at the first success. With three listings where the first fails and the second answers,
// the token is stored for the second and the third is never asked. If all three fail, the call
// with next 3 shows the third one's message.
void OnlineHubScreen::recoverFrom_(std::size_t next, const QString& phone, const QString& code,
                                   std::optional<QString> lastError) {
  if (next >= allListings_.size()) {
    if (lastError) showToast(this, *lastError, true);
    return;
  }
  // A copy, because the request outlives this call and the token must be saved under the listing
  // that was asked, even if a load has replaced the list.
  const RoundListing listing = allListings_[next];
  QPointer<OnlineHubScreen> self = this;
  onAnswer(
      listing.api.recover(prefs_->device(), phone, code),
      [self, listing](RecoverResult r) {
        if (!self) return;
        self->prefs_->saveToken(listing.server.address, listing.round.id, r.token);
        self->prefs_->setName(r.name);
        showToast(self, recoveredText(r.name));
        // Loads with `first` true, as on opening the hub, so autoOpening may take the player
        // straight into a lobby.
        self->loadRounds(true);
      },
      [self, next, phone, code](const QString& message) {
        if (self) self->recoverFrom_(next + 1, phone, code, message);
      });
}

void OnlineHubScreen::openChannel_(const QUrl& link) {
  // When the link cannot be opened, it goes to the clipboard and a toast says so, leaving the
  // player a way to reach the channel by hand.
  if (OnlineRoad::current().openLink(link)) return;
  if (!stillShown(this)) return;
  QGuiApplication::clipboard()->setText(link.toString());
  showToast(this, qtext(kChannelCopiedText));
}

}  // namespace dravik
