/*
 * Takes press statements from human-led countries, spaces them out and lets one be removed by its
 * id. Posts and the day of a country's last statement both live in the game state, the latter in
 * stats under a key built from the country number. Publishing asks hoursLeft first and writes that
 * day only once the post is stored, so a refused text starts no wait.
 */
#include "engine/diplomacy/press_system.h"

#include <algorithm>
#include <cmath>

#include "engine/commands/actions.h"
#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/season/real_time.h"

namespace dravik {

namespace {

constexpr std::size_t kShortest = 10;
constexpr std::size_t kLongest = 500;
constexpr std::size_t kKept = 150;

std::string lastKey(int country) {
  return "press_" + std::to_string(country);
}

}  // namespace

PressSystem::PressSystem(Sim& sim) : sim_(sim) {}

std::optional<std::string> PressSystem::publish(int country, std::string_view text) {
  GameState& s = sim_.state;
  if (!s.isHuman(country)) return std::string("الصحيفة للاعبين");
  const std::string_view statement = actions::trimmed(text);
  const std::size_t length = actions::textLength(statement);
  if (length < kShortest) return std::string("اكتب بياناً من 10 أحرف على الأقل");
  if (length > kLongest) return std::string("البيان حتى 500 حرف");
  if (const int left = hoursLeft(country); left > 0) {
    if (realtime::on(s.settings))
      return "بيان واحد كل يوم حقيقي: انتظر " + countedText(left, nouns::hour, CountCase::after);
    return "بيان واحد كل يومين من أيام اللعبة: انتظر " + countedText(left, nouns::day, CountCase::after);
  }
  // The length limits were checked on the trimmed text before masking, so the stored text is the
  // filter's result and not what was measured.
  s.pressPosts.push_back({.id = s.newId(),
                          .d = static_cast<int>(s.day),
                          .c = country,
                          .x = sim_.chatFilter->clean(statement).first});
  // New posts go to the back, so the front holds the oldest: at 151 posts one is dropped there.
  if (s.pressPosts.size() > kKept) {
    s.pressPosts.erase(s.pressPosts.begin(), s.pressPosts.end() - static_cast<std::ptrdiff_t>(kKept));
  }
  s.stats.insertOrAssign(lastKey(country), static_cast<double>(s.day));
  return std::nullopt;
}

int PressSystem::hoursLeft(int country) const {
  const GameState& s = sim_.state;
  const double* last = s.stats.get(lastKey(country));
  if (!last) return 0;
  const double end = *last + realtime::seasonDays(s.settings, 24);
  const double today = static_cast<double>(s.day);
  if (today >= end) return 0;
  const double m = s.settings.minutesPerDay;
  // Rounded up so that a part of an hour still counts: 3 days left at 10 minutes each is 0.5
  // hours, shown as 1. The small subtraction keeps an exact 2 hours from becoming 3 through
  // floating-point error.
  if (m > 0) return static_cast<int>(std::ceil((end - today) * m / 60 - 1e-9));
  return static_cast<int>(std::lround(end - today));
}

std::optional<std::string> PressSystem::remove(std::int64_t id) {
  std::vector<PressPost>& posts = sim_.state.pressPosts;
  const auto gone = std::erase_if(posts, [&](const PressPost& p) { return p.id == id; });
  if (gone == 0) return std::string("البيان غير موجود");
  return std::nullopt;
}

}  // namespace dravik
