// The round owner's side of the messages: mail between players and the owner,
// the owner's forum posts and forum mutes, and the names the forum shows.
#include <algorithm>
#include <cmath>

#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/message_system.h"

namespace dravik {

namespace {

// Carries mail between a player's country and the owner, posts the owner's words on the world
// forum, and sets, lifts and measures forum mutes. Mail in both directions goes through one helper
// into one list, where the country is stored as the addressee whichever side wrote. Mutes live in
// the stats table as an end day plus a mark for the owner's own, under the same keys that the
// screening of insults writes. The remaining functions turn a stored sender or post into what the
// forum shows.
constexpr std::int64_t kOwner = -2;  // the sender of the owner's posts
constexpr std::size_t kOwnerLetterUnits = 1000;
constexpr std::size_t kMailPerCountry = 60;
constexpr int kMailToOwnerPerDay = 10;
constexpr std::size_t kLongestAdminName = 40;

// Rounds up, ignoring the noise a division leaves behind (60 / 7 × 7 is 60).
long long ceilWhole(double x) {
  // A product such as 60.00000000001 would show as 61 without the small subtraction.
  return static_cast<long long>(std::ceil(x - 1e-9));
}

}  // namespace

std::optional<std::string> MessageSystem::toOwner(int country, std::string_view text) {
  GameState& s = sim_.state;
  if (!s.settings.online) return std::string("مراسلة الإدارة في اللعب أونلاين فقط");
  std::string body = clean(text);
  if (body.empty()) return std::string("اكتب نص الرسالة");
  const double day = _realDay();
  // The limit runs over a real day measured in game days, so at 10 minutes per day it looks back
  // 144 days. The comparison is strict: a letter exactly that old no longer counts.
  const auto recent = std::count_if(s.adminLetters.begin(), s.adminLetters.end(), [&](const AdminLetter& a) {
    return a.fromPlayer && a.to == country && static_cast<double>(s.day - a.day) < day;
  });
  if (recent >= kMailToOwnerPerDay) return std::string("أرسلت للإدارة 10 رسائل اليوم، انتظر ردها");
  _addAdminMail({.id = s.newId(), .day = s.day, .to = country, .text = std::move(body), .fromPlayer = true});
  return std::nullopt;
}

void MessageSystem::_addAdminMail(AdminLetter letter) {
  std::vector<AdminLetter>& mail = sim_.state.adminLetters;
  // Copied out first, because the letter is moved into the list before its country is needed
  // again.
  const std::int64_t to = letter.to;
  mail.push_back(std::move(letter));
  const auto ours = [&](const AdminLetter& a) { return a.to == to; };
  // Letters arrive one at a time, so a single erase holds the country at 60. The list is in order
  // of arrival, which makes the first match the oldest.
  if (static_cast<std::size_t>(std::count_if(mail.begin(), mail.end(), ours)) > kMailPerCountry) {
    mail.erase(std::find_if(mail.begin(), mail.end(), ours));
  }
}

void MessageSystem::adminLetter(int to, std::string_view text) {
  GameState& s = sim_.state;
  const std::string_view body = actions::trimmed(text);
  // A blank text or a country out of range is dropped silently.
  if (body.empty() || to < 0 || to >= s.n()) return;
  _addAdminMail(
      {.id = s.newId(), .day = s.day, .to = to, .text = std::string(firstUnits(body, kOwnerLetterUnits))});
}

std::optional<std::string> MessageSystem::adminPost(std::string_view text) {
  std::string body = clean(text);
  if (body.empty()) return std::string("اكتب نص الرسالة");
  _add(kOwner, kWorldChannel, std::move(body));
  return std::nullopt;
}

// Both keys are written and erased together. Zero or fewer days lifts whatever mute is in force,
// an automatic one included.
void MessageSystem::ownerMute(int country, double days) {
  GameState& s = sim_.state;
  const std::string id = std::to_string(country);
  if (days > 0) {
    s.stats.insertOrAssign("bw_mute_" + id, static_cast<double>(s.day) + days);
    s.stats.insertOrAssign("om_" + id, 1);
  } else {
    s.stats.erase("bw_mute_" + id);
    s.stats.erase("om_" + id);
  }
}

double MessageSystem::mutedFor(int country) const {
  const GameState& s = sim_.state;
  // With an end day of 112 on day 100 this gives 12. A missing entry or a past end day gives 0.
  return std::max(0.0,
                  s.stats.valueOr("bw_mute_" + std::to_string(country), -1) - static_cast<double>(s.day));
}

bool MessageSystem::mutedByOwner(int country) const {
  // The owner's mark outlives a mute that simply runs out, so it counts only while days are left.
  return mutedFor(country) > 0 && sim_.state.stats.valueOr("om_" + std::to_string(country), 0) == 1;
}

std::string MessageSystem::_wait(double days) const {
  const double m = sim_.state.settings.realMinutesPerDay();
  if (m > 0) return "لمدة " + countedText(ceilWhole(days * m), nouns::minute, CountCase::after);
  return countedText(ceilWhole(days), nouns::day, CountCase::after);
}

std::string MessageSystem::senderName(std::int64_t sender) const {
  if (sender == kOwner) return "Owner";
  return sim_.state.nameOf(static_cast<int>(sender));
}

std::optional<PostParts> MessageSystem::adminPostParts(const LeaderMessage& post) {
  if (post.from != kOwner) return std::nullopt;
  constexpr std::string_view kHead = "Admin ";
  const std::string_view text = post.text;
  if (text.starts_with(kHead)) {
    // The shortest name that fits: the first ": " after at least one character.
    const std::size_t colon = text.find(": ", kHead.size() + 1);
    if (colon != std::string_view::npos) {
      const std::string_view name = text.substr(kHead.size(), colon - kHead.size());
      if (actions::textLength(name) <= kLongestAdminName) {
        return PostParts{std::string(name), false, std::string(text.substr(colon + 2))};
      }
    }
  }
  return PostParts{"Owner", true, post.text};
}

}  // namespace dravik
