// The objects the server is made of, each built with what it uses of the server.

#include "server.h"

#include "fleet/node_manager.h"
#include "net/http_client.h"
#include "net/worker_pool.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "push_sender.h"
#include "security/credentials.h"

namespace dravik {

// The accounts' objects, each given what it uses of the server.
void DravikServer::_wireAccounts() {
  missions_ = std::make_unique<RoundMissions>(RoundMissions::Wiring{
      round_, players_, [this](const PlayerRecord& account) { return _leads(account); },
      [this] { return commands_->noGold(); },
      [this](PlayerRecord& account, const std::string& wallet, const std::string& line) {
        markChanged();
        _pushWallet(account, wallet);
        _log(line);
        _save();
      }});
  alerts_ = std::make_unique<PlayerAlerts>(PlayerAlerts::Wiring{
      round_, players_, clock_, log_, *http_,
      PushEndpoints{.tokenUrl = config_.pushTokenUrl, .sendHost = config_.pushSendHost},
      [this](const std::string& token) { return online(token); },
      [this](std::function<void()> work) { post(std::move(work)); }});
  seating_ = std::make_unique<RoundSeating>(RoundSeating::Wiring{
      round_, players_, atlas_, modernAtlas_, settings_, bans, random_, clock_, log_,
      [this](const PlayerRecord& account) { return _leads(account); },
      [this](const PlayerRecord& account) { return _assists(account); }, [this] { return _registered(); },
      [this] { return _humans(); }, [this](const PlayerRecord& account) { _crown(account); },
      [this] { return _registrationOpen(); },
      [this](const PlayerRecord& account) { roundEnd_->completeWinners(account); },
      [this] {
        markChanged();
        _save();
      }});
  commands_ = std::make_unique<CommandDesk>(CommandDesk::Wiring{
      round_, players_, settings_, storeSettings, clock_, log_, [this] { return onStrand(); },
      [this](const PlayerRecord& account) { return _leads(account); },
      [this](const PlayerRecord& account) { return _assists(account); },
      [this](const PlayerRecord& account) { return _countryOf(account); }, [this] { return _routeNotices(); },
      [this](std::optional<std::set<std::string>> only) { _broadcast(std::move(only)); },
      [this] { markChanged(); }, [this] { return _canKeep(); },
      [this](int country, const json::object& cmd) { _journalCommand(country, cmd); },
      [this](std::function<void(bool)> then) { _whenKept(std::move(then)); },
      [this](std::function<void(bool)> then) { _commitThen(std::move(then)); },
      [this](PlayerRecord& account, int country, const std::string& text, CommandDesk::Answer answer) {
        announcements_->announce(account, country, text, std::move(answer));
      },
      [this](PlayerRecord& account, int country, const std::string& text, CommandDesk::Answer answer) {
        announcements_->complain(account, country, text, std::move(answer));
      }});
  teams_ = std::make_unique<RoundTeams>(RoundTeams::Wiring{
      round_, players_, atlas_, settings_, *seating_, *alerts_, sessions, noticeQueues, clock_, log_,
      [this](const PlayerRecord& account) { return _leads(account); },
      [this](const PlayerRecord& account) { return _assists(account); },
      [this](const std::string& token) { return online(token); },
      [this] { return inMaintenance() ? std::optional<std::string>(maintenanceText()) : std::nullopt; },
      [this](std::size_t length) { return _newCode(length); },
      [this](PlayerRecord& account, std::string text) { _tell(account, std::move(text)); },
      [this](const PlayerRecord& account) { _crown(account); }, [this] { markChanged(); },
      [this] { _save(); }});
}

// The player's routes and the recovery, on the accounts' objects made before them.
void DravikServer::_wirePlayerRoutes() {
  playerRoutes_ = std::make_unique<PlayerRoutes>(PlayerRoutes::Wiring{
      round_, players_, atlas_, *seating_, *teams_, *missions_, *credentials_, storeSettings,
      dataFile("store.json"), minBuild, pcMinBuild, clock_, log_, answers_,
      [this](const PlayerRecord& account) { return _leads(account); },
      [this](const PlayerRecord& account) { return _assists(account); },
      [this](const PlayerRecord& account) { return _countryOf(account); },
      [this] { return commands_->noGold(); },
      [this] { return commands_->noGoldAr(); },
      [this](std::string_view item) { return commands_->storeLimit(item); },
      [this](PlayerRecord& account) { return _refCodeOf(account); }, [this] { return _info().toJson(); },
      [this](const json::object& body, std::function<void(std::optional<std::string>)> done) {
        records_->registeredElsewhere(body, std::move(done));
      },
      [this](const json::object& body, const std::string& address,
             std::function<void(KeyCheck, std::optional<std::string>)> done) {
        records_->adminChatWho(body, address, std::move(done));
      },
      [this] { return records_->adminChat(); }, [this] { markChanged(); }, [this] { _broadcast(); },
      [this](const std::string& posted, std::function<void()> kept) {
        _journalPost(posted);
        _whenKept([kept = std::move(kept)](bool) { kept(); });
      }});
  recovery_ = std::make_unique<AccountRecovery>(AccountRecovery::Wiring{
      players_, *seating_, dataFile("recoveries.json"), clock_, log_, answers_,
      [this](std::size_t length) { return _newCode(length); }, [this] { return _info().toJson(); },
      [this](const json::object& body, std::function<void(std::optional<std::string>)> done) {
        records_->registeredElsewhere(body, std::move(done));
      },
      [this] { markChanged(); },
      [this](PlayerRecord& account, const std::string& message) { _renewToken(account, message); }});
}

// The owner app's objects and the administration's views and actions on the round's affairs.
void DravikServer::_wireOwnerConsole() {
  ownerActions_ = std::make_unique<OwnerActions>(OwnerActions::Wiring{
      round_, players_, atlas_, clock_, log_, saves_, dataFile("owner-actions.json"), *seating_, *alerts_, noticeQueues,
      [this](const PlayerRecord& account) { return _leads(account); },
      [this](const PlayerRecord& account) { return _countryOf(account); },
      [this](int country) { return teams_->assistantsOf(country); },
      [this](const std::string& token, const std::string& message, const std::string& reason) {
        teams_->sendAway(token, message, reason);
      },
      [this](PlayerRecord& account, const std::string& message) { teams_->dropFromTeam(account, message); },
      [this](const PlayerRecord& account) { _crown(account); },
      [this](const PlayerRecord& leader) { return teams_->handoverBlocker(leader); },
      [this](const PlayerRecord* account, std::string_view phone) {
        return teams_->newLeaderBlocker(account, phone);
      },
      [this](PlayerRecord& old, PlayerRecord& now) { teams_->handover(old, now); },
      [this](std::size_t length) { return _newCode(length); }, [this] { return commands_->noGold(); },
      [this](PlayerRecord& account, const std::string& message) { _pushWallet(account, message); },
      [this] { _routeNotices(); },
      [this](std::optional<std::set<std::string>> only) { _broadcast(std::move(only)); }, [this] { markChanged(); },
      [this] { _save(); }});
  ownerMessages_ = std::make_unique<OwnerMessages>(OwnerMessages::Wiring{
      round_, players_, atlas_, clock_, log_, saves_, dataFile("notices.json"), dataFile("owner-read.json"), ownerRead,
      *seating_, *alerts_, *ownerActions_, *http_, noticeQueues, [this] { _broadcast(); },
      [this] {
        markChanged();
        _save();
      },
      [this](std::function<void()> work) { post(std::move(work)); }});
  ownerConsole_ = std::make_unique<OwnerConsole>(OwnerConsole::Wiring{
      round_, atlas_, *seating_, *ownerActions_, *ownerMessages_, saves_, dataFile("owner-actions.json"),
      answers_});
  guardianCountries_ = std::make_unique<GuardianCountries>(GuardianCountries::Wiring{round_, guardians, log_});
  affairsViews_ = std::make_unique<AffairsViews>(AffairsViews::Wiring{
      round_, atlas_, [this] { return _humans(); },
      [this](std::int64_t day) { return ownerMessages_->atOfDay(day); }});
  moneyTransfers_ = std::make_unique<MoneyTransfers>(MoneyTransfers::Wiring{round_, players_, *seating_, log_});
  ownerOverview_ = std::make_unique<OwnerOverview>(OwnerOverview::Wiring{
      round_, players_, atlas_, settings_, *alerts_, *affairsViews_, clock_, startedAt_, dataFile("app.json"),
      dataFile("download/dravik-pc.exe"), dataFile("download/dravik.apk"), minBuild, pcMinBuild, maintenance,
      guardians, [this] { return inMaintenance(); }, [this] { return closed(); },
      [this] { return maintenanceText(); },
      [this] {
        int linked = 0;
        for (const auto& [token, open] : sessions) linked += open.empty() ? 0 : 1;
        return linked;
      },
      [this](const std::string& token) { return online(token); }, [this] { return _humans(); },
      [this] { return _registered(); }, [this] { return _standings(); }, [this] { return _capacity(); },
      [this](std::int64_t id) { return roundEnd_->historyOf(id); }, config_.roundMinutes});
  const AdminDesk desk{round_, atlas_, settings_, *seating_, clock_, log_, *ownerActions_, *ownerOverview_,
                       *affairsViews_, *moneyTransfers_, guardians, dataFile("guardians.json"),
                       answers_,
                       [this] { markChanged(); }, [this] { _save(); }, [this] { _routeNotices(); },
                       [this] { _broadcast(); }, [this] { return _humans(); }, [this] { return _registered(); },
                       [this] { return teams_->assistants(); },
                       [this](const PlayerRecord& account) { return _countryOf(account); },
                       [this](PlayerRecord& account, std::string text) { _tell(account, std::move(text)); }};
  affairsRoutes_ = std::make_unique<AffairsRoutes>(desk);
  interventionRoutes_ = std::make_unique<InterventionRoutes>(desk);
}

// The shared records, the announcements and the administration's player list.
void DravikServer::_wireAdministration() {
  records_ = std::make_unique<SharedRecords>(SharedRecords::Wiring{
      round_, players_, atlas_, config_, settings_, *seating_, nodes, *http_, *hashers_, random_, clock_, log_,
      chatFilter, bans, adminChatKey, adminChatTail, adminCodes, registry,
      [this](std::function<void()> work) { post(std::move(work)); },
      [this](const std::string& address, const std::string& presented, std::vector<StoredKey> stored,
             std::function<void(KeyCheck, std::size_t)> done) {
        _sameKey(address, presented, std::move(stored), std::move(done));
      },
      answers_,
      [this] { return _isHub(); }, [this] { return closed(); }, [this] { return _capacity(); },
      [this] { return _registered(); }, [this](std::size_t length) { return _newCode(length); },
      [this](const std::string& token) { return online(token); },
      [this](const PlayerRecord& account) { return _assists(account); },
      [this](PlayerRecord& account) { ownerActions_->removeFromRound(account); },
      [this] {
        markChanged();
        players_->save();
        _save();
        _broadcast();
      }});
  announcements_ = std::make_unique<PlayerAnnouncements>(PlayerAnnouncements::Wiring{
      round_, players_, chatFilter, noticeQueues, saves_, dataFile("complaints.json"), clock_, log_,
      [this](std::function<void()> work) { post(std::move(work)); }, [this] { markChanged(); },
      [this] { return _failedWrites(); },
      [this](std::uint64_t since, std::function<void(bool)> then) { _whenWritten(since, std::move(then)); },
      [this](const std::string& text, const std::string& to, int sent) {
        ownerMessages_->recordNotice(text, to, sent);
      },
      [this](PlayerRecord& account, const std::string& message) { _pushWallet(account, message); },
      [this] { _broadcast(); }});
  adminPlayers_ = std::make_unique<AdminPlayers>(AdminPlayers::Wiring{
      round_, players_, atlas_, settings_, *seating_, clock_, log_,
      [this](const PlayerRecord& account) { return _leads(account); },
      [this](const std::string& token) { return online(token); },
      [this](const PlayerRecord& account) { return teams_->handoverBlocker(account); },
      [this] { return teams_->spareLeaders(); },
      [this] { return _registrationOpen(); }, [this] { return _registrationEnds(); }, [this] { return _capacity(); },
      [this] { markChanged(); }, [this](std::set<std::string> only) { _broadcast(std::move(only)); }});
}

void DravikServer::_wireRoundEnd() {
  hallOfFame_ = std::make_unique<HallOfFame>(HallOfFame::Wiring{
      nodes, *http_, clock_, log_, [this](std::function<void()> work) { post(std::move(work)); },
      [this] { return roundEnd_->history(); }});
  roundEnd_ = std::make_unique<RoundEnd>(RoundEnd::Wiring{
      round_, players_, atlas_, settings_, clock_, log_, saves_, failedSaves_, dataFile("winners.json"),
      dataFile("history.json"), sessions, noticeQueues, [this] { return _standings(); },
      [this](int country) { return teams_->assistantsOf(country); },
      [this](int country) -> const PlayerRecord* { return seating_->ownerOf(country); },
      [this](std::int64_t id) { return nodes->mainNamed() ? nodes->mainName() : "جولة " + std::to_string(id); },
      [this] { hallOfFame_->forget(); },
      [this] {
        markChanged();
        _save();
      }});
}

// The node list stays here: the registry, the shared records and the relay read it too.
void DravikServer::_wireFleet() {
  settingsCopy_ = std::make_unique<SettingsCopy>(SettingsCopy::Wiring{
      nodes, clock_, log_, [this](std::function<void()> work) { post(std::move(work)); }, _firebaseFile(),
      config_.publicUrl, bans, adminChatKey, [this] { return records_->registryKey(); },
      [this](const std::optional<std::string>& node, std::function<void()> done) {
        records_->shareBans(node, std::move(done));
      },
      [this](const std::optional<std::string>& node, std::function<void()> done) {
        records_->shareBadWords(node, std::move(done));
      },
      [this](const std::optional<std::string>& node, std::function<void()> done) {
        records_->shareAdminChat(node, std::move(done));
      }});
  autoRounds_ = std::make_unique<AutoRounds>(AutoRounds::Wiring{
      nodes, settings_, log_, [this](std::function<void()> work) { post(std::move(work)); },
      [this] { return onStrand(); }, [this] { return _isHub(); },
      [this] { return records_->registryState("", ""); }});
  fleetRoutes_ = std::make_unique<FleetRoutes>(FleetRoutes::Wiring{
      nodes, *http_, config_.publicUrl, log_, [this](std::function<void()> work) { post(std::move(work)); }, answers_,
      [this](const std::string& id, std::function<void(std::optional<std::string>)> done) {
        settingsCopy_->to(id, std::move(done));
      }});
}

// The round's administration routes, on the records and the owner's views made before them.
void DravikServer::_wireRoundAdmin() {
  roundAdmin_ = std::make_unique<RoundAdminRoutes>(RoundAdminRoutes::Wiring{
      round_, players_, atlas_, config_, settings_, saves_, clock_, log_, sessions, maintenance, minBuild, pcMinBuild,
      nodes, *http_, *alerts_, *adminPlayers_,
      // the strand, replies and writes
      [this](std::function<void()> work) { post(std::move(work)); },
      answers_,
      [this](std::filesystem::path file, std::string text, std::string what) {
        _writeQueued(std::move(file), std::move(text), std::move(what));
      },
      [this] { _save(); }, [this] { markChanged(); }, [this] { _broadcast(); },
      // round steps
      [this] { _startRound(); }, [this](const json::object& changes) { return _updateRound(changes); },
      // The owner's creation opens the new round's sign-up at once and logs it in one line.
      [this](std::int64_t id) { _newRound(id, false); }, [this](UtcTime start) { _openRegistration(start, false); },
      [this] { roundEnd_->finish(); },
      [this](std::optional<UtcTime> start, bool announce) { _resetRound(start, announce); },
      [this] { _syncProtection(); }, [this] { return _humans(); }, [this] { return _registered(); },
      [this](const PlayerRecord& account) { return _countryOf(account); },
      [this] { return roundEnd_->history(); },
      // owner actions and notices
      [this](const json::object& body) { return ownerActions_->playerAction(body); },
      [this](const json::object& body) { return ownerActions_->actionAr(body); },
      [this](const std::string& line) { ownerActions_->ownerAct(line); },
      [this](PlayerRecord& account, const std::string& message) { _pushWallet(account, message); },
      [this](const std::string& text, bool phone) { return ownerMessages_->broadcastMessage(text, phone); },
      [this](const std::string& text, std::function<void(int, int)> done) {
        ownerMessages_->pushEveryone(text, std::move(done));
      },
      [this](const std::string& text, const std::string& to, int sent, std::optional<int> phones) {
        ownerMessages_->recordNotice(text, to, sent, phones);
      },
      [this](const std::function<bool(json::array&)>& change) { recovery_->changeRecoveries(change); },
      // views
      [this] {
        json::object view = ownerOverview_->view();
        // The page's status shows a failing disk, whichever route answered with the overview.
        view["saving"] = _savingState();
        return view;
      },
      [this] { return ownerOverview_->maintenanceJson(); },
      [this] { return affairsViews_->market(); },
      [this] { return _status(); }, [this] { return inMaintenance(); }, [this] { return maintenanceText(); },
      [this](const HttpRequest& request, HttpReply reply, ReplyTo done) {
        _adminPage(request, std::move(reply), std::move(done));
      }});
}

// The broadcast, given the sessions, their notices and the accounts it sends to.
void DravikServer::_wireBroadcast() {
  broadcast_ = std::make_unique<RoundBroadcast>(RoundBroadcast::Wiring{
      round_, players_, sessions, noticeQueues, clock_, log_,
      [this](const PlayerRecord& account) { return _countryOf(account); }, [this] { return _info(); },
      [this](std::function<void()> work) { post(std::move(work)); },
      [this](std::chrono::milliseconds delay, std::function<void()> work) { _after(delay, std::move(work)); },
      [this](std::function<void()> work) { _whenKept([work = std::move(work)](bool) { work(); }); }});
}

void DravikServer::_wireSessions() {
  sessionDesk_ = std::make_unique<SessionDesk>(SessionDesk{
      round_, players_, seating_, roundEnd_, commands_, broadcast_, atlas_, clock_, log_, minBuild, pcMinBuild,
      maintenance, [this] { return inMaintenance(); }, [this] { return maintenanceText(); },
      [this](const PlayerRecord& account) { return _countryOf(account); },
      [this](const PlayerRecord& account) { return _assists(account); }, [this] { return _info(); },
      [this](Session& session, PlayerRecord& account) { _attach(session, account); },
      [this](Session& session) { _detach(session); },
      [this](const PlayerRecord& account, const std::string& address) { _sawIp(account, address); },
      [this] { return onStrand(); },
      [this](const PlayerRecord& account) -> std::deque<UtcTime>& { return commandTimes_[account.token]; },
      [this](std::function<void()> work) { _whenKept([work = std::move(work)](bool) { work(); }); }});
}

}  // namespace dravik
