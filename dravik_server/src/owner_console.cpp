// The owner app's routes. The router has passed the administration or owner check.

#include "owner_console.h"

#include "body_country.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/json_reply.h"
#include "owner_actions.h"
#include "owner_messages.h"
#include "player_registry.h"
#include "seating.h"

namespace dravik {

namespace {

const char* const kNoCountry = "الدولة غير موجودة";
const char* const kNobodyLeads = "لا يقود هذه الدولة لاعب الآن";

}  // namespace

OwnerConsole::OwnerConsole(Wiring wiring) : w_(std::move(wiring)) {}

void OwnerConsole::addRoutes(RouteTable& routes) {
  // Each row pairs a method and a path with a member function, so one path can serve both GET and
  // POST, as /admin/forum-mute does. The handlers are called on this object, which must therefore
  // live as long as the routes.
  static const MemberRoute<OwnerConsole> kRoutes[] = {
      {"GET", "/admin/owner-summary", Access::OwnerPath, &OwnerConsole::_summary},
      {"GET", "/admin/owner-inbox", Access::OwnerPath, &OwnerConsole::_inboxView},
      {"POST", "/admin/owner-read", Access::OwnerPath, &OwnerConsole::_readMark},
      {"POST", "/admin/country-money", Access::OwnerPath, &OwnerConsole::_countryMoney},
      {"POST", "/admin/country-message", Access::OwnerPath, &OwnerConsole::_countryMessage},
      {"GET", "/admin/forum-mute", Access::OwnerPath, &OwnerConsole::_forumMutesView},
      {"POST", "/admin/forum-mute", Access::OwnerPath, &OwnerConsole::_setForumMute},
      {"POST", "/admin/sanctions/pardon", Access::OwnerPath, &OwnerConsole::_pardonAll},
      {"GET", "/admin/owner-log", Access::OwnerPath, &OwnerConsole::_logView},
      {"GET", "/admin/bloc-chats", Access::OwnerPath, &OwnerConsole::_blocChatsView},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

std::optional<int> OwnerConsole::_country(const json::object& body) const {
  return bodyCountry(body, *w_.atlas, _round().state());
}

void OwnerConsole::_summary(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const GameState& world = _round().state();
  std::int64_t unread = 0;
  // Each thread from inbox() must hold "unread" as a signed integer: at() throws if the key is
  // missing and as_int64() throws for another kind.
  for (const json::value& t : w_.messages.inbox()) unread += t.at("unread").as_int64();
  json::array led;
  json::array others;
  for (int c = 0; c < world.n(); ++c) {
    // Countries that are no longer alive are left out. The rest fall into two lists that are
    // joined below, led ones first and each in index order: if only 1 and 3 of 0 to 3 have
    // leaders, the answer lists 1, 3, 0, 2.
    if (!world.countries[static_cast<std::size_t>(c)].alive) continue;
    const PlayerRecord* leader = w_.seating.ownerOf(c);
    (leader ? led : others)
        .push_back(json::object{{"id", w_.atlas->countries[static_cast<std::size_t>(c)].id},
                                {"ar", world.nameOf(c)},
                                {"player", leader ? json::value(leader->name) : json::value(nullptr)}});
  }
  for (json::value& c : others) led.push_back(std::move(c));
  // Registration is asked first, so a round with both flags set is reported as in registration.
  const char* phase = _round().registration ? "registration" : _round().finished ? "finished" : "running";
  replyJson(reply, done,
            json::object{{"round", _round().id},
                         {"phase", phase},
                         {"unread", unread},
                         {"mutes", w_.messages.mutesJson()},
                         {"countries", std::move(led)}});
}

void OwnerConsole::_inboxView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, json::object{{"threads", w_.messages.inbox()}});
}

void OwnerConsole::_readMark(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const std::optional<int> country = _country(readBodyMap(request.body));
  if (!country) return replyError(reply, done, kNoCountry, 404);
  // Waits for the returned future, so the ok goes out only after that work has ended, and this
  // thread is held until then.
  w_.messages.markRead(*country).get();
  replyJson(reply, done, json::object{{"ok", true}});
}

void OwnerConsole::_countryMoney(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  _actOnLeader(request, std::move(reply), std::move(done), true);
}

void OwnerConsole::_countryMessage(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  _actOnLeader(request, std::move(reply), std::move(done), false);
}

// Money and letters run as the owner's action on the country's leader.
void OwnerConsole::_actOnLeader(const HttpRequest& request, HttpReply reply, ReplyTo done, bool money) {
  // The app names a country while playerAction wants an account, so the country is resolved to its
  // current leader first: 404 if the country is unknown, 409 if no player leads it.
  const json::object body = readBodyMap(request.body);
  const std::optional<int> country = _country(body);
  if (!country) return replyError(reply, done, kNoCountry, 404);
  const PlayerRecord* leader = w_.seating.ownerOf(*country);
  if (!leader) return replyError(reply, done, kNobodyLeads, 409);
  // A new body is built instead of passing on the one received, so the action sees only the
  // leader's token, the action's name and the one value copied below.
  json::object action{{"token", leader->token}, {"action", money ? "money" : "message"}};
  const char* key = money ? "amount" : "text";
  // Copied as it came, without a check; judging the amount or the text is left to the action,
  // whose refusal becomes the 400 below.
  if (const json::value* v = body.if_contains(key)) action[key] = *v;
  // Copied, as the record behind `leader` belongs to the registry and the action may change it.
  const std::string to = leader->name;
  // The line is worded before the action and written only after it succeeds, so it shows the names
  // from before and a refused action leaves no trace in the owner log.
  const std::optional<std::string> line = w_.actions.actionAr(action);
  // Read before the action queues its save. Taken afterwards, the count could already include a
  // failure of that very save, and the answer could not tell it from an older one.
  const std::uint64_t since = w_.keeping.failedWrites();
  if (auto refused = w_.actions.playerAction(action)) return replyError(reply, done, *refused, 400);
  if (line) w_.actions.ownerAct(*line);
  w_.answers.answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"to", to}},
                               "an owner's action on " + to);
}

void OwnerConsole::_forumMutesView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, json::object{{"mutes", w_.messages.mutesJson()}});
}

void OwnerConsole::_setForumMute(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  const json::object body = readBodyMap(request.body);
  const std::optional<int> country = _country(body);
  const double hours = bodyReal(body, "hours");
  const std::string reason = bodyText(body, "reason");
  // The order of the test matters: the index is used only once a country was found. A country no
  // longer alive gets the same 404 as an unknown one.
  if (!country || !_round().state().countries[static_cast<std::size_t>(*country)].alive)
    return replyError(reply, done, kNoCountry, 404);
  // As in _actOnLeader, the count is taken before the mute is made, so a write that fails because
  // of it still shows.
  const std::uint64_t since = w_.keeping.failedWrites();
  json::object out{{"ok", true}, {"mutes", w_.messages.forumMute(*country, hours, reason)}};
  w_.answers.answerWhenWritten(since, std::move(reply), done, std::move(out), "the owner's forum mute");
}

void OwnerConsole::_pardonAll(const HttpRequest&, HttpReply reply, ReplyTo done) {
  const std::uint64_t since = w_.keeping.failedWrites();
  // pardon() saves and writes its owner-log line itself, so nothing is logged here. The answer
  // carries the names of the freed countries, an empty list if there were none.
  json::object out{{"ok", true}, {"freed", w_.actions.pardon()}};
  w_.answers.answerWhenWritten(since, std::move(reply), done, std::move(out), "the owner's pardon");
}

void OwnerConsole::_logView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  // Behind every append queued so far, so the list holds them.
  w_.keeping.queue().drain();
  // Read from the file at each request, with no copy kept in memory. The newest line comes first,
  // as ownerAct inserts at the head.
  replyJson(reply, done, json::object{{"list", readJsonList(w_.logFile)}});
}

void OwnerConsole::_blocChatsView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  replyJson(reply, done, json::object{{"blocs", w_.messages.blocChats()}});
}

}  // namespace dravik
