// A player's game commands and gold item uses over his WebSocket link: who
// may do what, the gold charged only after the engine accepted, and who
// receives the changed world at once.

#include <algorithm>
#include <cmath>

#include "announcements.h"
#include "command_desk.h"
#include "engine/commands/command_table.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/season/store_items.h"
#include "engine/season/store_system.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "round_broadcast.h"
#include "route_answers.h"
#include "rules/team_roles.h"
#include "session.h"
#include "strand_check.h"

namespace dravik {

namespace {

// Runs what a player sends over the link: game commands, and store items paid with gold. Both
// paths go through their refusals first, including whether the disk can keep the result, because
// the engine's change is not taken back here afterwards. An accepted command is journaled,
// answered and broadcast to the accounts it concerns. An accepted item is charged to the account,
// committed, and answered once the commit reports its outcome. Assistants of a country pass an
// extra role check on both paths.
constexpr std::int64_t kDefaultFreeGold = 10;

std::int64_t _storeInt(const json::value& v, std::int64_t fallback) {
  if (!isJsonNumber(v)) return fallback;
  const double real = jsonReal(v);
  // Infinity and NaN take the fallback. Other numbers lose their fraction and are clamped before
  // the cast, since casting a double beyond the 64-bit range is undefined: 12.9 gives 12, 1e20
  // gives 1e15.
  if (!std::isfinite(real)) return fallback;
  return static_cast<std::int64_t>(std::clamp(std::trunc(real), -1e15, 1e15));
}

}  // namespace

CommandDesk::CommandDesk(Wiring wiring) : w_(std::move(wiring)) {}

// ---- the no-gold rule and the store settings ---------------------------------------------------

bool CommandDesk::noGold() const {
  return w_.settings.mode == "challenge" || w_.settings.noTopups;
}

std::string CommandDesk::noGoldAr() const {
  // When both causes hold, the challenge wording wins.
  const std::string head =
      w_.settings.mode == "challenge" ? "جولات التحدي بلا جوائز وبلا ذهب" : "هذه الجولة بلا ذهب";
  return head + ": لا متجر ولا تسريع ولا إعلانات مدفوعة ولا مهمات تُدفع بالذهب، والكل يلعب بنفس الإمكانات";
}

std::int64_t CommandDesk::freeDailyGold() const {
  const json::value* v = w_.storeSettings.if_contains("freeDailyGold");
  // A missing or non-numeric setting gives 10, while an explicit 0 stays 0.
  return v ? _storeInt(*v, kDefaultFreeGold) : kDefaultFreeGold;
}

// nullopt means that the settings say nothing usable about the item, and use falls back to the
// item's own perDay. A stored 0 is a real answer, which lifts the limit there.
std::optional<std::int64_t> CommandDesk::storeLimit(std::string_view item) const {
  const json::value* limits = w_.storeSettings.if_contains("limits");
  if (!limits || !limits->is_object()) return std::nullopt;
  const json::value* v = limits->get_object().if_contains(item);
  if (!v || !isJsonNumber(*v)) return std::nullopt;
  return _storeInt(*v, 0);
}

// Scans all accounts and may return several tokens, because more than one account can belong to a
// country.
std::vector<std::string> CommandDesk::tokensOf(int country) const {
  std::vector<std::string> out;
  for (const auto& a : w_.players->all())
    if (w_.members.countryOf(*a) == country) out.push_back(a->token);
  return out;
}

// ---- commands ----------------------------------------------------------------------------------

void CommandDesk::command(Session& session, std::int64_t id, const json::object& cmd) {
  DRAVIK_ON_STRAND(*this);
  PlayerRecord& account = *session.account;
  const std::optional<int> country = w_.members.countryOf(account);
  if (!country) return;
  // Read whole before anything runs: a malformed command is a bad message.
  const GameCommand command = GameCommand::fromJson(cmd);
  // Every result goes behind the journal's flush, so the link hears its results
  // in order and an accepted one only once it is kept.
  auto reply = [&](bool ok, const std::optional<std::string>& msg) {
    // The text is built now and the socket captured by value, so the callback does not depend on
    // the session or on this call's locals.
    w_.keeping.whenKept(
        [socket = session.socket,
         text = writeJson(json::object{{"op", "result"},
                                       {"id", id},
                                       {"ok", ok},
                                       {"msg", msg ? json::value(*msg) : json::value(nullptr)}})](
            bool) mutable { socket->sendText(std::move(text)); });
  };
  // Only an account that assists without leading is held to its roles.
  if (!w_.members.leads(account) && w_.members.assists(account)) {
    if (auto refusal = teamBlocker(parseRoles(account.tRoles), command.t)) {
      reply(false, refusal);
      return;
    }
  }
  // Has to come before apply: once the engine has changed the world, a command that could not be
  // journaled would already be in effect.
  if (!w_.keeping.canKeep()) {
    reply(false, std::string(kNotKeptAr));
    return;
  }
  std::set<std::int64_t> before;
  // Remembers the proposals that existed before the command. If ids 4 and 5 stood and 6 appears,
  // only the country addressed by 6 is added to the receivers below.
  for (const Proposal& p : w_.round->state().proposals) before.insert(p.id);
  const CommandResult result = w_.round->sim->commands().apply(*country, command);
  // The journal has room reserved for it (canKeep), so an accepted command is
  // on the disk before its result and its broadcast go out.
  if (result.ok) w_.keeping.journalCommand(*country, cmd);
  reply(result.ok, result.msg);
  if (!result.ok) return;
  w_.keeping.markChanged();
  // Starts with the accounts that got notices, then adds the sender, the rest of his country and
  // the receivers of new proposals; the set removes duplicates.
  std::set<std::string> targets = w_.notices.routeNotices();
  targets.insert(account.token);
  for (auto& t : tokensOf(*country)) targets.insert(std::move(t));
  for (const Proposal& p : w_.round->state().proposals)
    if (!before.contains(p.id))
      for (auto& t : tokensOf(static_cast<int>(p.to))) targets.insert(std::move(t));
  const CommandRow* row = findCommandRow(command.t);
  if (row && row->reach == CommandReach::everyone) {
    // No set means everyone, and the collected targets go unused. A command without a row in the
    // table takes the narrower branch.
    w_.broadcast.request(std::nullopt);
  } else {
    w_.broadcast.request(std::move(targets));
  }
}

// ---- item uses ---------------------------------------------------------------------------------

// A paid item is told done only once its commit is on the disk, else that it failed.
std::function<void(bool)> CommandDesk::_paidWhenWritten(std::string name, Answer paid) {
  // Turns the commit's outcome into the form an Answer expects: nullopt for success, a text for
  // refusal. The name is held by value because the callback runs after the caller has returned;
  // the desk itself must still exist then.
  return [this, name = std::move(name), paid = std::move(paid)](bool written) {
    if (!written) w_.log("the item of " + name + " was answered as failed: its save failed");
    paid(written ? std::nullopt : std::optional<std::string>(kNotWrittenAr));
  };
}

void CommandDesk::use(Session& session, std::int64_t id, const std::string& item,
                      const std::optional<std::string>& text) {
  DRAVIK_ON_STRAND(*this);
  PlayerRecord& account = *session.account;
  auto reply = [&](bool ok, const std::string& msg) {
    session.send(
        json::object{{"op", "result"}, {"id", id}, {"ok", ok}, {"msg", msg}, {"gold", account.gold}});
  };
  // May be null, as the branches for complaints, announcements and rushes do not need it; it must
  // not be dereferenced before the check further down.
  const StoreItem* row = storeItem(item);
  const std::optional<int> country = w_.members.countryOf(account);
  if (!country) return reply(false, "انضم إلى الجولة أولاً");
  // Gold the disk cannot keep is not spent: refused before anything is taken.
  if (!w_.keeping.canKeep()) return reply(false, kNotKeptAr);
  // Answered once the record is on disk; the link may have closed by then.
  auto later = [socket = session.socket, id, token = account.token, this](std::string done) {
    // Keeps the token instead of the account and looks the record up when the answer goes out, so
    // the gold shown is the balance at that moment, or 0 if the account is gone. A refusal
    // replaces the success text and sets ok to false.
    return [socket, id, token, this, done = std::move(done)](const std::optional<std::string>& refusal) {
      const PlayerRecord* who = w_.players->byToken(token);
      socket->sendText(writeJson(json::object{{"op", "result"},
                                              {"id", id},
                                              {"ok", !refusal},
                                              {"msg", refusal.value_or(done)},
                                              {"gold", who ? who->gold : 0}}));
    };
  };
  // Stands before the no-gold rule, so complaints also work in rounds without gold.
  if (item == "complaint")
    return w_.announcements->complain(account, *country, text.value_or(""),
                                      later("وصلت شكواك إلى إدارة اللعبة، وستراجعها"));
  if (noGold()) return reply(false, noGoldAr());
  if (item == "announce")
    return w_.announcements->announce(account, *country, text.value_or(""),
                                      later("ظهر إعلانك لكل اللاعبين مقابل 100 ذهب"));
  if (!w_.members.leads(account) && w_.members.assists(account)) {
    // An item that is not a rush gets no role and is refused at once, and so is a rush that maps
    // to none. Otherwise the role must be among those given to the assistant.
    const std::optional<TeamRole> role = item.starts_with("rush:") ? roleForRush(item) : std::nullopt;
    if (!role) return reply(false, "عناصر المتجر لصاحب الدولة، والمساعد يستطيع التسريع فقط");
    const TeamRoleSet roles = parseRoles(account.tRoles);
    if (std::find(roles.begin(), roles.end(), *role) == roles.end())
      return reply(false, "ليس من صلاحياتك: يحتاج \"" + teamRoleNames()[enumIndex(*role)] + "\"");
  }
  StoreSystem& store = w_.round->sim->store();
  if (item.starts_with("rush:")) {
    const auto [days, refusal] = store.rushDays(*country, item);
    if (refusal) return reply(false, *refusal);
    // The price depends on the days this rush would save now, so it is worked out at each use and
    // checked before the engine changes anything.
    const std::int64_t price = rushPrice(days);
    if (account.gold < price)
      return reply(false, "رصيد الذهب لا يكفي (" + std::to_string(price) + " ذهب مطلوب، لديك " +
                              std::to_string(account.gold) + ")");
    // The engine may still refuse at this point. The gold is taken on the next line, so a refused
    // rush costs nothing.
    if (auto refused = store.rush(*country, item, GoldHeld{account.gold})) return reply(false, *refused);
    account.gold -= price;
    w_.keeping.markChanged();
    w_.log(account.name + " rushed " + item + " for " + std::to_string(price) + " gold");
    // The gold and what it bought are committed together, and the player hears once they are.
    w_.keeping.commitThen(
        _paidWhenWritten(account.name, later("تم التسريع مقابل " + std::to_string(price) + " ذهب")));
    w_.broadcast.request(std::set<std::string>{account.token});
    return;
  }
  if (!row) return reply(false, "عنصر غير معروف");
  if (account.gold < row->price)
    return reply(false, "رصيد الذهب لا يكفي (" + std::to_string(account.gold) + "/" +
                            std::to_string(row->price) + ")");
  // The store settings override the item's own limit. With perDay 3, a setting of 5 allows five
  // uses a day, and 0 removes the limit because the test needs a limit above 0.
  const std::int64_t limit = storeLimit(item).value_or(row->perDay);
  if (limit > 0 && account.usedToday(item, w_.clock()) >= limit)
    return reply(false, "استخدمت هذا العنصر " + std::to_string(limit) + " مرة اليوم، عُد غداً");
  if (row->cosmetic && account.sup && item == "badge") return reply(false, "لديك الشارة بالفعل");
  // Everything that records the purchase follows this call, so a refusal uses up neither gold nor
  // one of the day's uses.
  if (auto refused = store.apply(*country, item, GoldHeld{account.gold})) return reply(false, *refused);
  account.gold -= row->price;
  account.markUse(item, w_.clock());
  // This flag is what the check above reads to refuse a second badge.
  if (item == "badge") account.sup = true;
  w_.keeping.markChanged();
  w_.log(account.name + " used " + item);
  // Queued after the gold, the use count and the flag are set, so that the commit covers them
  // together with the engine's change.
  w_.keeping.commitThen(_paidWhenWritten(account.name, later("تم: " + row->name)));
  w_.broadcast.request(std::set<std::string>{account.token});
}

}  // namespace dravik
