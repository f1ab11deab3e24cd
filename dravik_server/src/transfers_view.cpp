// Money that players move between their countries, as the owner polices it:
// the transfer list with both sides and the recipients that many players'
// countries pay, the reversal of one transfer, and the payments the transfer
// guard holds with the recent transfers between linked accounts.

#include "transfers_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "engine/core/sim.h"
#include "engine/season/transfer_guard.h"
#include "player_registry.h"
#include "rules/era.h"
#include "seating.h"

namespace dravik {

namespace {

// Reads the world's transfer log for the owner's screens and undoes single entries in it. list()
// sends the newest transfers with their position in the log, and reverse() takes that position
// back together with the day, to make sure it still means the same entry. held() shows what the
// guard is keeping back, beside recent payments between linked countries. The methods work on the
// current round's world, and reverse() is the one that changes it.
constexpr std::size_t kTransfersShown = 1500;
constexpr std::int64_t kFlagDays = 30;
constexpr std::size_t kFlagSenders = 3;
// Two separate bounds: how many log entries held() examines, counting those it skips, and how many
// it shows.
constexpr std::size_t kLinkedLooked = 400;
constexpr std::size_t kLinkedShown = 30;

// Rounds halves away from zero, so 2.5 gives 3, and turns NaN or infinity into 0, which llround
// could not convert meaningfully. held() also uses it for minutes.
std::int64_t _wholeMillions(double x) {
  return std::isfinite(x) ? static_cast<std::int64_t>(std::llround(x)) : 0;
}

}  // namespace

MoneyTransfers::MoneyTransfers(Wiring wiring) : w_(std::move(wiring)) {}

json::object MoneyTransfers::list() const {
  const GameState& world = _round().state();
  ScopedEra era(world.era);
  // The account of the current round leading each country; a later one wins.
  std::map<std::int64_t, const PlayerRecord*> leaders;
  for (const auto& a : w_.players->all())
    if (a->round == _round().id && a->country) leaders[*a->country] = a.get();
  // A country nobody leads in this round still gets its name, with a null player name and token
  // and banned as false.
  const auto side = [&](std::int64_t c) {
    const auto it = leaders.find(c);
    const PlayerRecord* a = it == leaders.end() ? nullptr : it->second;
    return json::object{{"c", c},
                        {"ar", world.nameOf(static_cast<int>(c))},
                        {"name", a ? json::value(a->name) : json::value(nullptr)},
                        {"token", a ? json::value(a->token) : json::value(nullptr)},
                        {"banned", a && a->ban}};
  };
  const std::chrono::sys_days epoch = eraEpoch();

  const std::vector<MoneyTransfer>& all = world.moneyTransfers;
  json::array list;
  // Walks from the newest entry back. Testing i before lowering it lets the unsigned counter end
  // at 0 without wrapping, and an empty log gives no pass. The i sent with each row is its true
  // position in the log, which reverse() expects.
  for (std::size_t i = all.size(); i-- > 0 && list.size() < kTransfersShown;) {
    const MoneyTransfer& t = all[i];
    // Game day 0 is the epoch itself, and the first ten characters of the written time are the
    // date without the hour.
    const std::string date = writeUtcTime(epoch + std::chrono::days(t.day)).substr(0, 10);
    list.push_back(json::object{{"i", i},
                                {"day", t.day},
                                {"date", date},
                                {"from", side(t.from)},
                                {"to", side(t.to)},
                                {"amount", _wholeMillions(t.amount)},
                                {"kind", t.kind},
                                {"reason", t.reason},
                                {"reversed", t.reversed}});
  }

  // Recipients in the order first counted, each with its distinct senders in the order first seen.
  struct Recipient {
    std::int64_t to;
    std::vector<std::int64_t> senders;
    // Sums every counted transfer to the recipient, including repeated ones from the same sender.
    double total = 0;
  };
  std::vector<Recipient> counted;
  for (const MoneyTransfer& t : all) {
    // Covers the whole log, not just the rows listed above. With today as day 100, a transfer of
    // day 70 still counts and one of day 69 does not. Repayments, reversed transfers and senders
    // without a leader in this round are left out.
    if (t.reversed || world.day - t.day > kFlagDays || t.kind == "repay" || !leaders.contains(t.from))
      continue;
    auto r = std::find_if(counted.begin(), counted.end(), [&](const Recipient& x) { return x.to == t.to; });
    if (r == counted.end()) r = counted.insert(counted.end(), Recipient{t.to, {}, 0});
    if (std::find(r->senders.begin(), r->senders.end(), t.from) == r->senders.end())
      r->senders.push_back(t.from);
    r->total += t.amount;
  }
  json::array flags;
  for (const Recipient& r : counted) {
    // Distinct senders decide, not the number of payments: ten transfers from two countries raise
    // no flag, while one each from three countries does.
    if (r.senders.size() < kFlagSenders) continue;
    json::array senders;
    for (const std::int64_t c : r.senders) senders.push_back(side(c));
    flags.push_back(json::object{
        {"to", side(r.to)}, {"senders", std::move(senders)}, {"total", _wholeMillions(r.total)}});
  }
  return json::object{{"list", std::move(list)}, {"flags", std::move(flags)}, {"day", world.day}};
}

std::optional<std::string> MoneyTransfers::reverse(std::int64_t index, std::int64_t day) {
  GameState& world = _round().state();
  ScopedEra era(world.era);
  if (index < 0 || index >= static_cast<std::int64_t>(world.moneyTransfers.size()))
    return "التحويل غير موجود";
  MoneyTransfer& t = world.moneyTransfers[static_cast<std::size_t>(index)];
  // The log may have changed since the page was loaded, so the position alone could point to
  // another transfer; a different day reveals that and asks for a refresh.
  if (t.day != day) return "تغيّر السجل: حدّث الصفحة";
  if (t.reversed) return "أُلغي هذا التحويل سابقاً";
  const auto inWorld = [&](std::int64_t c) { return c >= 0 && c < world.n(); };
  // A country the world no longer holds keeps nothing to give back.
  const double held = inWorld(t.to) ? world.countries[static_cast<std::size_t>(t.to)].treasury : 0.0;
  // Takes back no more than the recipient still has, and nothing from a treasury at or below zero.
  // For a transfer of 500 with 300 left, 300 moves; with -50 left, 0 moves.
  const double taken = std::max(0.0, std::min(t.amount, held));
  if (inWorld(t.to)) world.countries[static_cast<std::size_t>(t.to)].treasury -= taken;
  // The sender gets what was actually taken rather than the original amount, so the reversal
  // creates no money.
  if (inWorld(t.from)) world.countries[static_cast<std::size_t>(t.from)].treasury += taken;
  // Set even if nothing could be taken, so the entry cannot be reversed a second time once the
  // recipient has money again.
  t.reversed = true;
  const std::string from = world.nameOf(static_cast<int>(t.from));
  const std::string to = world.nameOf(static_cast<int>(t.to));
  const std::string back = std::to_string(_wholeMillions(taken));
  Sim& sim = *_round().sim;
  if (inWorld(t.to))
    sim.notify(static_cast<int>(t.to),
               SimNotice(NoticeKind::danger,
                         "ألغت إدارة اللعبة تحويلاً مالياً مشبوهاً من " + from + ": سُحب " + back + " مليون"));
  if (inWorld(t.from))
    sim.notify(static_cast<int>(t.from), SimNotice(NoticeKind::warning, "ألغت إدارة اللعبة تحويلك إلى " + to +
                                                                            " وأعادت " + back + " مليون"));
  // Logs the original amount, while the notices to the players quote the sum that really moved
  // back.
  w_.log("owner reversed transfer " + from + " -> " + to + " (" + std::to_string(_wholeMillions(t.amount)) +
         ")");
  return std::nullopt;
}

json::object MoneyTransfers::held() const {
  const GameState& world = _round().state();
  ScopedEra era(world.era);
  const auto label = [&](std::int64_t c) {
    std::string text = world.nameOf(static_cast<int>(c));
    // The range is tested before ownerOf() is asked, so a number outside the world is labelled
    // without a player.
    if (const PlayerRecord* a = c >= 0 && c < world.n() ? w_.seating.ownerOf(static_cast<int>(c)) : nullptr)
      text += " · " + a->name;
    return text;
  };
  const double minutes = world.settings.realMinutesPerDay();
  json::array held;
  // The time left is game days times real minutes per day: release on day 12, today day 10 and 5
  // minutes a day give 10 minutes.
  for (const HeldTransfer& h : world.heldTransfers)
    held.push_back(
        json::object{{"id", h.id},
                     {"from", label(h.from)},
                     {"to", label(h.to)},
                     {"amount", h.amount},
                     {"kind", h.kind},
                     {"reason", h.reason},
                     {"linked", h.linked},
                     {"minutes", _wholeMillions(static_cast<double>(h.releaseDay - world.day) * minutes)}});
  const std::set<std::string>& pairs = _round().sim->guard().linked;
  const std::vector<MoneyTransfer>& all = world.moneyTransfers;
  json::array linked;
  // looked rises on skipped entries too, because continue still runs the loop's last expression.
  // The search therefore stops after 400 entries even when few of them match.
  for (std::size_t i = all.size(), looked = 0;
       i-- > 0 && looked < kLinkedLooked && linked.size() < kLinkedShown; ++looked) {
    const MoneyTransfer& t = all[i];
    // pair() builds the key under which the guard keeps linked countries. Both sides must be human
    // as well, so a linked pair is passed over once either country is no longer played.
    if (t.reversed || !world.isHuman(static_cast<int>(t.from)) || !world.isHuman(static_cast<int>(t.to)) ||
        !pairs.contains(TransferGuard::pair(static_cast<int>(t.from), static_cast<int>(t.to))))
      continue;
    linked.push_back(json::object{{"day", t.day},
                                  {"from", label(t.from)},
                                  {"to", label(t.to)},
                                  {"amount", t.amount},
                                  {"reason", t.reason}});
  }
  return json::object{{"held", std::move(held)}, {"linked", std::move(linked)}};
}

}  // namespace dravik
