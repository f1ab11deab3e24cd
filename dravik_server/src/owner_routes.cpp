// The owner's routes: the round's summary, the mailbox and its read marks,
// money and letters to a leader, forum mutes, the pardon, the owner log and
// the bloc chats. The router has passed the administration or owner check.

#include <algorithm>
#include <cctype>

#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/sim.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "player_registry.h"
#include "server.h"

namespace dravik {

namespace {

const char* const kNoCountry = "الدولة غير موجودة";
const char* const kNobodyLeads = "لا يقود هذه الدولة لاعب الآن";

}  // namespace

// Finds the country a request body names and returns its index, or nullopt, which callers answer
// with 404. The id is upper-cased first, so "abc" is looked up as "ABC". Whether the country is
// still alive is not checked here; a caller that cares tests it.
std::optional<int> DravikServer::_bodyCountry(const json::object& body) const {
  std::string id = bodyText(body, "country");
  // std::toupper is undefined for a negative value other than EOF, and the bytes of Arabic text
  // are negative where char is signed, hence the unsigned char parameter.
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::optional<int> found = atlas_->indexOf(std::string_view(id));
  // Callers index the round's countries with the result, so an atlas index at or above n() counts
  // as not found.
  if (!found || *found >= round_->state().n()) return std::nullopt;
  return found;
}

void DravikServer::_addOwnerRoutes() {
  // The table holds paths and member pointers but no server, so one static copy serves any
  // instance; *this is tied to the handlers in addMemberRoutes.
  static const MemberRoute<DravikServer> kRoutes[] = {
      {"GET", "/admin/owner-summary", Access::OwnerPath, &DravikServer::_ownerSummary},
      {"GET", "/admin/owner-inbox", Access::OwnerPath, &DravikServer::_ownerInboxView},
      {"POST", "/admin/owner-read", Access::OwnerPath, &DravikServer::_ownerReadMark},
      {"POST", "/admin/country-money", Access::OwnerPath, &DravikServer::_countryMoney},
      {"POST", "/admin/country-message", Access::OwnerPath, &DravikServer::_countryMessage},
      {"GET", "/admin/forum-mute", Access::OwnerPath, &DravikServer::_forumMutesView},
      {"POST", "/admin/forum-mute", Access::OwnerPath, &DravikServer::_setForumMute},
      {"POST", "/admin/sanctions/pardon", Access::OwnerPath, &DravikServer::_pardonAll},
      {"GET", "/admin/owner-log", Access::OwnerPath, &DravikServer::_ownerLogView},
      {"GET", "/admin/bloc-chats", Access::OwnerPath, &DravikServer::_blocChatsView},
  };
  addMemberRoutes(routes_, *this, kRoutes);
}

void DravikServer::_ownerSummary(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const GameState& world = round_->state();
  std::int64_t unread = 0;
  // Sums the unread counts over the threads. at() and as_int64() throw if a thread lacks "unread"
  // or holds it as another kind, so inbox() must write it as a signed integer.
  for (const json::value& t : ownerMessages_->inbox()) unread += t.at("unread").as_int64();
  json::array led;
  json::array others;
  // Fallen countries are skipped. The living ones go into two lists by whether a player leads
  // them, each in index order.
  for (int c = 0; c < world.n(); ++c) {
    if (!world.countries[static_cast<std::size_t>(c)].alive) continue;
    const PlayerRecord* leader = seating_->ownerOf(c);
    (leader ? led : others)
        .push_back(json::object{{"id", atlas_->countries[static_cast<std::size_t>(c)].id},
                                {"ar", world.nameOf(c)},
                                {"player", leader ? json::value(leader->name) : json::value(nullptr)}});
  }
  // Appends the leaderless countries after the led ones: with leaders in 1 and 3 of countries 0 to
  // 3, the order is 1, 3, 0, 2.
  for (json::value& c : others) led.push_back(std::move(c));
  // Registration is tested first, so a round with both flags set reads "registration".
  const char* phase = round_->registration ? "registration" : round_->finished ? "finished" : "running";
  _reply(reply, done,
         json::object{{"round", round_->id},
                      {"phase", phase},
                      {"unread", unread},
                      {"mutes", ownerMessages_->mutesJson()},
                      {"countries", std::move(led)}});
}

void DravikServer::_ownerInboxView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, json::object{{"threads", ownerMessages_->inbox()}});
}

void DravikServer::_ownerReadMark(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::optional<int> country = _bodyCountry(_body(request));
  if (!country) return _replyError(reply, done, kNoCountry, 404);
  // Waits for the mark's future before answering, and get() rethrows an exception stored in it, so
  // "ok" goes out after that work has ended without one.
  ownerMessages_->markRead(*country).get();
  _reply(reply, done, json::object{{"ok", true}});
}

void DravikServer::_countryMoney(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  _actOnLeader(request, std::move(reply), std::move(done), true);
}

void DravikServer::_countryMessage(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  _actOnLeader(request, std::move(reply), std::move(done), false);
}

// Money and letters run as the owner's action on the country's leader.
void DravikServer::_actOnLeader(const HttpRequest& request, HttpReply reply, ReplyTo done, bool money) {
  const json::object body = _body(request);
  const std::optional<int> country = _bodyCountry(body);
  if (!country) return _replyError(reply, done, kNoCountry, 404);
  // An action needs a leader to receive it: an unknown country gives 404, while a known one that
  // nobody leads gives 409.
  const PlayerRecord* leader = seating_->ownerOf(*country);
  if (!leader) return _replyError(reply, done, kNobodyLeads, 409);
  // The action names the leader by token, the form _playerAction takes, and differs between money
  // and letters in its name and in the one field it carries.
  json::object action{{"token", leader->token}, {"action", money ? "money" : "message"}};
  const char* key = money ? "amount" : "text";
  // The field is copied as sent, whatever its JSON kind. When it is absent the action goes on
  // without it, and _playerAction decides whether to refuse.
  if (const json::value* v = body.if_contains(key)) action[key] = *v;
  // Name and log line are both taken before the action runs, so they describe the leader as he was
  // when the owner acted.
  const std::string to = leader->name;
  const std::optional<std::string> line = _actionAr(action);
  // The count of failed writes is read before the action, so a failure of the action's own write
  // shows as a rise above it.
  const std::uint64_t since = _failedWrites();
  if (auto refused = _playerAction(action)) return _replyError(reply, done, *refused, 400);
  // The log line is written after the refusal check, so a refused action leaves no entry.
  if (line) _ownerAct(*line);
  _answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"to", to}},
                     "an owner's action on " + to);
}

void DravikServer::_forumMutesView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, json::object{{"mutes", ownerMessages_->mutesJson()}});
}

void DravikServer::_setForumMute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = _body(request);
  const std::optional<int> country = _bodyCountry(body);
  const double hours = bodyReal(body, "hours");
  const std::string reason = bodyText(body, "reason");
  // The empty optional is tested first, as the index is read from it. A fallen country gets the
  // same 404 as an unknown one.
  if (!country || !round_->state().countries[static_cast<std::size_t>(*country)].alive)
    return _replyError(reply, done, kNoCountry, 404);
  // Taken before the mute is made, for the same reason as in _actOnLeader.
  const std::uint64_t since = _failedWrites();
  json::object out{{"ok", true}, {"mutes", ownerMessages_->forumMute(*country, hours, reason)}};
  _answerWhenWritten(since, std::move(reply), done, std::move(out), "the owner's forum mute");
}

void DravikServer::_pardonAll(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const std::uint64_t since = _failedWrites();
  json::object out{{"ok", true}, {"freed", ownerActions_->pardon()}};
  _answerWhenWritten(since, std::move(reply), done, std::move(out), "the owner's pardon");
}

void DravikServer::_ownerLogView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // Behind every append queued so far, so the list holds them.
  saves_.drain();
  _reply(reply, done, json::object{{"list", readJsonList(dataFile("owner-actions.json"))}});
}

void DravikServer::_blocChatsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  _reply(reply, done, json::object{{"blocs", ownerMessages_->blocChats()}});
}

}  // namespace dravik
