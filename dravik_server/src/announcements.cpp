// A player's paid announcement to everyone in the round, and his complaint
// about the security council to the owner.

#include "announcements.h"

#include <chrono>

#include "data_files.h"
#include "engine/commands/actions.h"
#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/message_system.h"
#include "model/json_util.h"
#include "owner_messages.h"
#include "player_registry.h"
#include "round_broadcast.h"
#include "save_queue.h"
#include "session_ledger.h"

namespace dravik {

namespace {

using std::chrono::hours;
using std::chrono::minutes;

constexpr std::int64_t kAnnouncePrice = 100;
// The text limits of both features are compared with actions::textLength of the cleaned text, so
// what the cleaning removes does not help to reach the minimum.
constexpr std::size_t kAnnounceShortest = 5;
constexpr std::size_t kAnnounceLongest = 200;
constexpr std::size_t kComplaintShortest = 15;
constexpr std::size_t kComplaintLongest = 1000;
constexpr std::size_t kComplaintsKept = 300;
constexpr std::size_t kRecentResolutions = 6;
constexpr std::size_t kAnnounceNoticesKept = 40;

// Runs of white space become one space and the ends go; nothing is cut.
std::string _complaintCollapsed(std::string_view text) {
  // A space is noted when white space is met and written just before the next other character.
  // Leading white space sets no flag because out is still empty, and trailing white space has no
  // character after it: "  a \t b " becomes "a b". Working byte by byte is sound for UTF-8, as the
  // bytes of a multibyte character never equal these ASCII ones.
  std::string out;
  out.reserve(text.size());
  bool space = false;
  for (char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += ch;
  }
  return out;
}

}  // namespace

PlayerAnnouncements::PlayerAnnouncements(Wiring wiring) : w_(std::move(wiring)) {}

// The checks run before anything changes, so a refusal costs no gold and starts no wait. After
// them the wait, the price and the notices are applied in one go, and the answer waits for the
// writes.
void PlayerAnnouncements::announce(PlayerRecord& account, int country, const std::string& text,
                                   Answer answer) {
  const std::string cleaned = w_.chatFilter->clean(MessageSystem::clean(text)).first;
  const std::size_t length = actions::textLength(cleaned);
  if (length < kAnnounceShortest) return answer("اكتب نص الإعلان (5 أحرف على الأقل)");
  if (length > kAnnounceLongest) return answer("الإعلان طويل: 200 حرف كحد أقصى");
  if (account.gold < kAnnouncePrice)
    return answer("رصيد الذهب لا يكفي (" + std::to_string(kAnnouncePrice) + " ذهب مطلوب، لديك " +
                  std::to_string(account.gold) + ")");
  const UtcTime now = w_.clock();
  if (auto it = lastAnnounce_.find(account.token); it != lastAnnounce_.end() && now - it->second < hours(1)) {
    // Whole minutes passed are rounded down, so the wait shown is rounded up: after 59 minutes 30
    // seconds it says 1 minute, never 0. At exactly one hour the announcement is allowed.
    const auto passed = std::chrono::duration_cast<minutes>(now - it->second).count();
    return answer("أرسلت إعلاناً قريباً: يمكنك إرسال إعلان جديد بعد " + std::to_string(60 - passed) + " دقيقة");
  }
  lastAnnounce_[account.token] = now;
  account.gold -= kAnnouncePrice;
  const std::string countryAr = w_.round->state().nameOf(country);
  const json::object notice{{"k", "info"},
                            {"t", "📢 إعلان من " + countryAr + " (" + account.name + "): " + cleaned}};
  int count = 0;
  for (const auto& a : w_.players->all()) {
    // Reached are accounts of the current round that are registered or hold a country, and are not
    // banned. The sender is not left out, so he gets his own notice and is in the count if he
    // fits.
    if (a->round != w_.round->id || !(a->reg || a->country) || a->ban) continue;
    auto& queue = w_.ledger.noticeQueues[a->token];
    // The queue is created if the account has none. Beyond 40 notices the oldest are dropped, so
    // the new one stays.
    queue.push_back(notice);
    while (queue.size() > kAnnounceNoticesKept) queue.pop_front();
    ++count;
  }
  w_.keeping.markChanged();
  // Read before save(), so a failure of this very save is not already part of the number that
  // whenWritten is given.
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.players->save();
  // The record goes behind the accounts on the one write queue; the sender hears once both are on
  // disk. A failed record is logged by it and takes nothing back.
  w_.ownerMessages.recordNotice("[" + countryAr + "] " + cleaned, "player", count);
  // The notice is out to everyone already: a failed write leaves the account due for the next save.
  w_.keeping.whenWritten(since, [this, token = account.token, name = account.name, countryAr, cleaned, count,
                                 answer = std::move(answer)](bool) {
    // The account may have been erased meanwhile.
    if (PlayerRecord* sender = w_.players->byToken(token))
      w_.ledger.pushWallet(*sender, "أُرسل إعلانك لـ" + std::to_string(count) + " لاعب");
    w_.broadcast.request();
    w_.log(name + " (" + countryAr + ") paid " + std::to_string(kAnnouncePrice) +
           " gold for an announcement to " + std::to_string(count) + " players: " + cleaned);
    answer(std::nullopt);
  });
}

json::array PlayerAnnouncements::_councilRecent() const {
  Sim& sim = *w_.round->sim;
  const auto& resolutions = sim.state.council.resolutions;
  json::array recent;
  // Walks from the end of the list back. Pending resolutions are skipped without using up one of
  // the six places, so the walk may pass more than six entries; with fewer decided ones the array
  // is shorter.
  for (auto it = resolutions.rbegin(); it != resolutions.rend() && recent.size() < kRecentResolutions; ++it) {
    if (it->state == "pending") continue;
    // A passed resolution gets the Arabic word; any other state is added as its raw text.
    recent.emplace_back(sim.council().describe(*it) + " — " +
                        (it->state == "passed" ? std::string("أُقر") : it->state));
  }
  return recent;
}

// Works in three steps: the checks and the record on the strand, the file on the write queue, then
// the log and the answer on the strand again.
void PlayerAnnouncements::complain(PlayerRecord& account, int country, const std::string& text,
                                   Answer answer) {
  const std::string cleaned = _complaintCollapsed(text);
  const std::size_t length = actions::textLength(cleaned);
  if (length < kComplaintShortest) return answer("اشرح ما حصل (15 حرفاً على الأقل)");
  if (length > kComplaintLongest) return answer("الشكوى طويلة: 1000 حرف كحد أقصى");
  const UtcTime now = w_.clock();
  const auto last = lastComplaint_.find(account.token);
  if (last != lastComplaint_.end() && now - last->second < hours(2))
    return answer("أرسلت شكوى قريباً: يمكنك إرسال أخرى بعد ساعتين");
  // The earlier time is copied out before the next line overwrites it, because a failed write has
  // to put it back. None means this is the first complaint under the token.
  const std::optional<UtcTime> before =
      last == lastComplaint_.end() ? std::nullopt : std::optional<UtcTime>(last->second);
  lastComplaint_[account.token] = now;
  GameState& world = w_.round->state();
  const std::optional<int> president = w_.round->sim->council().president();
  json::array permanent;
  for (std::int64_t member : world.council.permanent)
    permanent.emplace_back(world.nameOf(static_cast<int>(member)));
  const std::string countryAr = world.nameOf(country);
  // The record is complete before it is queued, so it shows the round, day and council as they
  // were when the player complained, and the write job has no need to read the world.
  json::object record{{"at", writeUtcTime(now)},
                      {"round", w_.round->id},
                      {"day", world.day},
                      {"name", account.name},
                      {"countryAr", countryAr},
                      {"text", cleaned},
                      {"president", president ? json::value(world.nameOf(*president)) : json::value(nullptr)},
                      {"permanent", std::move(permanent)},
                      {"recent", _councilRecent()}};
  // Every complaint goes through the one write queue, so two close ones
  // each see the other's record; the player hears once it is on disk.
  w_.keeping.queue().push([this, record = std::move(record), token = account.token, before, now,
                           name = account.name, countryAr, answer = std::move(answer)]() mutable {
    // Carries an error out of the job as text. Reading, building or writing may throw, and the
    // player must get an answer in that case too.
    std::optional<std::string> failure;
    try {
      const std::filesystem::path file = w_.complaintsFile;
      json::array list = readJsonList(file);
      // The newest goes in front, so the resize cuts the oldest from the end: a 301st complaint
      // pushes out the first.
      list.insert(list.begin(), json::value(std::move(record)));
      if (list.size() > kComplaintsKept) list.resize(kComplaintsKept);
      writeAtomic(file, writeJson(list));
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // The map of waits and the answer belong to the strand, so the job hands over its result
    // instead of touching them itself.
    w_.strand.post([this, failure, token, before, now, name, countryAr, answer = std::move(answer)] {
      if (failure) {
        w_.log("complaint of " + name + " not saved: " + *failure);
        // The wait starts again from the previous complaint, not this lost one.
        if (auto it = lastComplaint_.find(token); it != lastComplaint_.end() && it->second == now) {
          // Reached only if the stored time is still the one this complaint set, so a later
          // complaint keeps its own. With an earlier complaint at 10:00 and a lost one at 12:30,
          // the entry returns to 10:00; without an earlier one it is removed and the player may
          // try again at once.
          if (before)
            it->second = *before;
          else
            lastComplaint_.erase(it);
        }
        answer("تعذر حفظ شكواك، حاول بعد قليل");
        return;
      }
      w_.log(name + " (" + countryAr + ") complained about the council");
      answer(std::nullopt);
    });
  });
}

void PlayerAnnouncements::renewed(const std::string& old, const std::string& now) {
  // Both maps get the same treatment, so a new token does not shorten either wait. A token with no
  // entry in a map is skipped there.
  for (auto* limits : {&lastAnnounce_, &lastComplaint_}) {
    auto node = limits->extract(old);
    if (node.empty()) continue;
    // The extracted node is put back under its new key with its time unchanged. If the new token
    // already has an entry, insert keeps that one.
    node.key() = now;
    limits->insert(std::move(node));
  }
}

}  // namespace dravik
