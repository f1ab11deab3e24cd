/*
 * Drives events from the daily draw to their outcome. Each day first fires the follow-ups that
 * have fallen due, then may draw a random event for human countries and for one computer country.
 * A random draw gathers the events whose conditions hold, with what they refer to, and hands one
 * picked by weight to the firing step. Firing either queues a decision for a player or lets a
 * computer country choose at once. The random steps share the generator of the game state, so
 * adding, dropping or reordering a draw changes the course of a seeded game.
 */
#include "engine/core/event_system.h"

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "model/json_util.h"
#include "rules/events.h"

namespace dravik {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the key itself
// cannot loop.
void replaceAll(std::string& text, std::string_view key, std::string_view by) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + by.size())) {
    text.replace(at, key.size(), by);
  }
}

// Holds back just the random draw; follow-ups for human countries may fire earlier.
constexpr std::int64_t kFirstHumanEventDay = 6;
// Chance per day that a single country is drawn for a computer event, however many countries there
// are.
constexpr double kComputerDraw = 0.2;

}  // namespace

EventSystem::EventSystem(Sim& sim) : sim_(sim) {}

void EventSystem::daily() {
  GameState& s = sim_.state;
  const EventCatalog& catalog = *sim_.catalog;

  if (!s.scheduledEvents.empty()) {
    // Taken out first: a follow-up scheduled today by one of these waits for tomorrow.
    std::vector<ScheduledEvent> due;
    for (const ScheduledEvent& e : s.scheduledEvents) {
      if (e.day <= s.day) due.push_back(e);
    }
    // Uses the same test as the copy above, so an entry is either fired today or kept. Firing from
    // the copy also leaves _apply free to append to the list during the loop.
    std::erase_if(s.scheduledEvents, [&](const ScheduledEvent& e) { return e.day <= s.day; });
    for (const ScheduledEvent& e : due) {
      const EventDef* event = catalog.find(e.eventId);
      // A follow-up that names an unknown event has already left the list and is dropped.
      if (!event) continue;
      const int country = static_cast<int>(e.country);
      EventContext context;
      if (e.province) context.province = static_cast<int>(*e.province);
      if (e.neighbor) context.neighbor = static_cast<int>(*e.neighbor);
      // A follow-up always fires; its conditions only fill in what it refers to.
      for (const json::object& condition : event->conditions) _check(condition, country, context);
      _fire(*event, country, std::move(context));
    }
  }
  if (catalog.events.empty()) return;

  const double chance = _humanChance(s.settings);
  for (int h : s.humanCountries()) {
    if (h < 0 || h >= s.n() || !s.countries[static_cast<std::size_t>(h)].alive) continue;
    // One open decision blocks a new random event, including a decision queued by a follow-up a
    // moment ago.
    if (std::any_of(s.pendingEvents.begin(), s.pendingEvents.end(),
                    [&](const PendingEvent& p) { return p.country == h; })) {
      continue;
    }
    // The day is tested first, so no random number is used before the first allowed day.
    if (s.day >= kFirstHumanEventDay && s.rng.nextDouble() < chance) _tryRandom(h);
  }
  if (s.rng.nextDouble() < kComputerDraw) {
    const int c = static_cast<int>(s.rng.nextInt(s.n()));
    // A draw that lands on a player or a fallen country is lost and not repeated, so computer
    // events come somewhat less often than one day in five.
    if (!s.isPlayer(c) && s.countries[static_cast<std::size_t>(c)].alive) _tryRandom(c);
  }
}

// With 2 minutes per day an online round gets 2/90, about 0.022; with 10 minutes 0.111 is cut to
// 1/24, about 0.042. The two meet at 3.75 minutes per day.
double EventSystem::_humanChance(const GameSettings& settings) {
  constexpr double kDaily = 1.0 / 24;
  return settings.online && settings.minutesPerDay > 0 ? std::min(settings.minutesPerDay / 90, kDaily)
                                                       : kDaily;
}

// Collects the events that can happen now, then draws one by weight. The candidates and weights
// lists are filled side by side, so an index into one is an index into the other.
void EventSystem::_tryRandom(int country) {
  GameState& s = sim_.state;
  const CountryState& c = s.countries[static_cast<std::size_t>(country)];
  const int year = s.year();
  std::vector<std::pair<const EventDef*, EventContext>> candidates;
  std::vector<double> weights;
  for (const EventDef& event : sim_.catalog->events) {
    if (event.weight <= 0 || year < event.minYear) continue;
    // A one-time event is barred by an earlier firing in this country. Otherwise the wait counts
    // from the last firing: after day 100 with a cooldown of 60, the event is open again on day
    // 160.
    if (const std::int64_t* last = c.cooldown.get(event.id);
        last && (event.once || s.day - *last < event.cooldownDays)) {
      continue;
    }
    // A fresh context per event keeps the picks of one event out of the next. Checking stops at
    // the first failed condition, but picks made before it have already used random numbers.
    EventContext context;
    const bool met =
        std::all_of(event.conditions.begin(), event.conditions.end(),
                    [&](const json::object& condition) { return _check(condition, country, context); });
    if (!met) continue;
    candidates.emplace_back(&event, std::move(context));
    weights.push_back(event.weight);
  }
  if (candidates.empty()) return;
  const int picked = s.rng.weighted(weights);
  // A negative index means that nothing was drawn.
  if (picked < 0) return;
  auto& [event, context] = candidates[static_cast<std::size_t>(picked)];
  _fire(*event, country, std::move(context));
}

void EventSystem::_fire(const EventDef& event, int country, EventContext context) {
  GameState& s = sim_.state;
  // The cooldown starts at firing, not at the answer, and follow-ups set it as well.
  s.countries[static_cast<std::size_t>(country)].cooldown.insertOrAssign(event.id, s.day);
  if (!context.city) context.city = _cityFor(country, context.province);

  // A player's effects wait until choose is called with this entry; contextFor then restores the
  // references saved here.
  if (s.isPlayer(country)) {
    s.pendingEvents.push_back(PendingEvent{.eventId = event.id,
                                           .country = country,
                                           .day = s.day,
                                           .province = context.province,
                                           .neighbor = context.neighbor,
                                           .city = context.city});
    sim_.notify(country, SimNotice(NoticeKind::event, fillText(event.titleAr, country, context),
                                   {.pause = s.settings.pauseEvents}));
    return;
  }

  std::vector<double> weights;
  weights.reserve(event.choices.size());
  for (const EventChoiceDef& choice : event.choices) weights.push_back(choice.aiWeight);
  const int choice = s.rng.weighted(weights);
  // With no option drawn the event ends without effects, though its cooldown is already set.
  if (choice < 0) return;
  _apply(event, choice, country, context);

  // The category is tested before the coin toss, so other categories use no random number.
  if ((event.category == "natural" || event.category == "security" || event.category == "health") &&
      s.rng.nextDouble() < 0.5) {
    std::optional<std::int64_t> province;
    if (context.province) province = *context.province;
    s.addNews(NewsItem(s.day, NewsKind::world,
                       s.nameOf(country) + ": " + fillText(event.titleAr, country, context),
                       {.countries = {country}, .importance = 1, .province = province}));
  }
}

// Prefers the first city listed in the event's province, then the first one in a province the
// country owns now. With neither, fillText puts the capital in its place.
std::optional<std::string> EventSystem::_cityFor(int country, std::optional<int> province) const {
  const GameState& s = sim_.state;
  const std::vector<CityDef>& cities = sim_.atlas().cities;
  if (province) {
    for (const CityDef& city : cities) {
      if (city.province == *province) return city.nameAr;
    }
  }
  for (const CityDef& city : cities) {
    // The bounds are tested before the index is used, since a city may name a province outside the
    // list.
    if (city.province >= 0 && city.province < static_cast<int>(s.provinces.size()) &&
        s.provinces[static_cast<std::size_t>(city.province)].owner == country) {
      return city.nameAr;
    }
  }
  return std::nullopt;
}

// Known references are filled in first. The later replacements of the same keys find something
// only when the context had no province or neighbour, and then use the capital or a general
// phrase.
std::string EventSystem::fillText(std::string text, int country, const EventContext& context) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const std::string& capital = atlas.countries[static_cast<std::size_t>(country)].capitalName;
  replaceAll(text, "{country}", s.nameOf(country));
  replaceAll(text, "{capital}", capital);
  if (context.province) {
    replaceAll(text, "{province}", atlas.provinces[static_cast<std::size_t>(*context.province)].nameAr);
  }
  if (context.neighbor) replaceAll(text, "{neighbor}", s.nameOf(*context.neighbor));
  replaceAll(text, "{city}", context.city ? *context.city : capital);
  replaceAll(text, "{province}", capital);
  replaceAll(text, "{neighbor}", "دولة مجاورة");
  return text;
}

// The counterpart of the fields _fire stores in a pending event, narrowed back to the index type
// used here.
EventContext EventSystem::contextFor(const PendingEvent& pending) {
  EventContext context;
  if (pending.province) context.province = static_cast<int>(*pending.province);
  if (pending.neighbor) context.neighbor = static_cast<int>(*pending.neighbor);
  context.city = pending.city;
  return context;
}

}  // namespace dravik
