// Answering an event: the effects of the chosen option and the follow-up it schedules.
#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/event_fields.h"
#include "engine/core/event_system.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/research_system.h"
#include "engine/politics/dynasty_system.h"
#include "rules/events.h"

namespace dravik {

namespace {

// Days a war claim lasts, added to the current day when an effect grants it.
constexpr std::int64_t kClaimDays = 365;

// The sum is clamped, not the amount, so 95 plus 10 on a scale to 100 ends at 100 and the excess
// is lost.
void addClamped(double& figure, double amount, double lo, double hi) {
  figure = std::clamp(figure + amount, lo, hi);
}

// The effects that move one of the country's own figures by the value; false for any other type.
bool applyFigureEffect(std::string_view type, double value, CountryState& c) {
  if (type == "treasury") {
    c.treasury += value;
  } else if (type == "treasuryGdpPct") {
    // The value is a percentage of current GDP: 2 on a GDP of 40000 adds 800, and a negative value
    // takes money away.
    c.treasury += c.gdp * value / 100;
  } else if (type == "gdpPct") {
    // Works by factor, so 5 multiplies GDP by 1.05.
    c.gdp *= 1 + value / 100;
  } else if (type == "approval") {
    addClamped(c.approval, value, 0, 100);
  } else if (type == "stability") {
    addClamped(c.stability, value, 0, 100);
  } else if (type == "legitimacy") {
    addClamped(c.legitimacy, value, 0, 100);
  } else if (type == "corruption") {
    addClamped(c.corruption, value, 0, 100);
  } else if (type == "reputation") {
    addClamped(c.reputation, value, 0, 100);
  } else if (type == "unemployment") {
    // The catalogue gives percentage points and the figure is a fraction, so a value of 2 adds
    // 0.02. The result stays between 1 and 50 percent.
    addClamped(c.unemployment, value / 100, 0.01, 0.5);
  } else if (type == "inflation") {
    // Deflation is allowed down to -5 percent, and the top is 80 percent.
    addClamped(c.inflation, value / 100, -0.05, 0.8);
  } else if (type == "influence") {
    // Influence has a floor of 0 but no ceiling here, unlike the figures on a 0 to 100 scale.
    c.influence = std::max(0.0, c.influence + value);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void EventSystem::choose(const PendingEvent& answered, int choice) {
  GameState& s = sim_.state;
  const PendingEvent pending = answered;  // the caller's reference may point into the list
  // Removes the entries equal to the answered one, which is why the copy had to be made first.
  std::erase(s.pendingEvents, pending);
  s.tally(static_cast<int>(pending.country), "eventsAnswered");
  const EventDef* event = sim_.catalog->find(pending.eventId);
  // An event the catalogue does not know is still removed and counted, but has no effects.
  if (!event) return;
  _apply(*event, choice, static_cast<int>(pending.country), contextFor(pending));
}

// Shared by a player's answer through choose and a computer country's instant choice in _fire.
// Effects run in catalogue order and later ones see what earlier ones changed: with a GDP of 1000,
// a "gdpPct" of 10 followed by a "treasuryGdpPct" of 5 pays 55, while the reverse order pays 50.
void EventSystem::_apply(const EventDef& event, int choice, int country, const EventContext& context) {
  GameState& s = sim_.state;
  if (choice < 0 || choice >= static_cast<int>(event.choices.size())) return;
  for (const json::object& effect : event.choices[static_cast<std::size_t>(choice)].effects) {
    applyEffect(effect, country, context);
  }
  // A chain without onChoice follows whichever option was taken. The chance is drawn last, so an
  // option that does not lead to the chain uses no random number.
  if (event.chain && (!event.chain->onChoice || *event.chain->onChoice == choice) &&
      s.rng.nextDouble() < event.chain->chance) {
    ScheduledEvent next{
        .eventId = event.chain->eventId, .country = country, .day = s.day + event.chain->delayDays};
    // The follow-up stays with the same province and neighbour. The city is not carried over;
    // _fire looks it up again.
    if (context.province) next.province = *context.province;
    if (context.neighbor) next.neighbor = *context.neighbor;
    s.scheduledEvents.push_back(std::move(next));
  }
  // Runs once after the whole list, since effects may have added temporary modifiers. applyEffect
  // does not do this itself, so a direct caller has to.
  sim_.recomputeModifiers(s.countries[static_cast<std::size_t>(country)]);
}

// The country's own figures are tried first; the chain below handles effects on provinces,
// relations, goods and royal houses. A type matching neither does nothing.
void EventSystem::applyEffect(const json::object& effect, int country, const EventContext& context) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  const std::string_view type = fieldText(effect, "type");
  const double value = fieldNumber(effect, "value");
  // An event without a province acts on the capital.
  const int province = context.province ? *context.province
                                        : atlas.countries[static_cast<std::size_t>(country)].capitalProvince;
  // Looked up before the type is known, so the index must be valid even for effects that touch no
  // province.
  ProvinceState& p = s.provinces[static_cast<std::size_t>(province)];

  if (applyFigureEffect(type, value, c)) return;
  if (type == "relationsNeighbor") {
    // Without a neighbour in the context the effect is skipped, as it is for the other neighbour
    // effects below.
    if (context.neighbor) s.addRelation(country, *context.neighbor, value);
  } else if (type == "relationsAll") {
    for (int o = 0; o < s.n(); ++o) {
      if (o != country && s.countries[static_cast<std::size_t>(o)].alive) {
        s.setRelation(country, o, s.relation(country, o) + value);
      }
    }
  } else if (type == "relationsBloc") {
    // The change is applied once per shared bloc, so a partner in two common blocs is moved twice.
    for (const Bloc* bloc : s.blocsOf(country)) {
      for (std::int64_t m : bloc->members) {
        if (m != country)
          s.setRelation(country, static_cast<int>(m), s.relation(country, static_cast<int>(m)) + value);
      }
    }
  } else if (type == "researchPoints") {
    // Points go to the branch of the first project in the list, or to society when nothing is
    // being researched.
    const TechBranch branch = c.research.empty() ? TechBranch::society : c.research.front().branch;
    sim_.research().addPoints(country, branch, value);
  } else if (type == "population") {
    p.population *= 1 + value / 100;
  } else if (type == "buildingDamage") {
    sim_.economy().damageProvince(province, value);
  } else if (type == "discoverDeposit") {
    const std::string resource(fieldText(effect, "resource"));
    if (resource.empty()) return;  // names no deposit: refused by the asset check
    const std::int64_t* had = p.deposits.get(resource);
    // A discovery does not lower a richer deposit: an existing level 3 with a named level 1 stays
    // 3. The clamp below then holds the result within 1 to 4, so a named level of 6 becomes 4.
    const double level = std::max(had ? static_cast<double>(*had) : 0.0, fieldNumber(effect, "level", 1));
    p.deposits.insertOrAssign(resource, static_cast<std::int64_t>(std::clamp(level, 1.0, 4.0)));
  } else if (type == "unrest") {
    addClamped(p.unrest, value, 0, 100);
  } else if (type == "militaryReadiness") {
    addClamped(c.readiness, value, 0, 100);
  } else if (type == "manpower") {
    c.addDepot(UnitType::infantry, std::llround(value));
  } else if (type == "priceShock") {
    const std::optional<Good> good = fromName<Good>(fieldText(effect, "good"));
    const std::optional<double> pct = fieldNumberIf(effect, "pct");
    // A shock without "pct" is a malformed catalogue (the asset check refuses it): it moves nothing.
    if (good && pct) {
      s.market.shocks.push_back(
          PriceShock{.good = *good,
                     .percent = *pct,
                     .until = s.day + static_cast<std::int64_t>(fieldNumber(effect, "days", 90))});
    }
  } else if (type == "borderIncident") {
    if (context.neighbor) {
      const int n = *context.neighbor;
      s.addRelation(country, n, -20);
      // Both sides receive a claim against the other, whereas "casusBelli" below gives one to this
      // country alone.
      c.casusBelli.insertOrAssign(n, s.day + kClaimDays);
      s.countries[static_cast<std::size_t>(n)].casusBelli.insertOrAssign(country, s.day + kClaimDays);
    }
  } else if (type == "casusBelli") {
    if (context.neighbor) c.casusBelli.insertOrAssign(*context.neighbor, s.day + kClaimDays);
  } else if (type == "modifier") {
    const json::value* name = effect.if_contains("nameAr");
    // A label that is missing or not text falls back to a general one, so the modifier has
    // something to show.
    c.tempModifiers.push_back(TempModifier{
        .key = std::string(fieldText(effect, "key")),
        .value = value,
        .until = s.day + static_cast<std::int64_t>(fieldNumber(effect, "days", 180)),
        .label = name && name->is_string() ? std::string(name->get_string()) : std::string("أثر حدث")});
  } else if (type == "stock") {
    if (const std::optional<Good> good = fromName<Good>(fieldText(effect, "good"))) {
      double& held = c.stock[enumIndex(*good)];
      // A shortage effect can empty the store but not take it below 0.
      held = std::max(0.0, held + value);
    }
  } else if (type == "refugees") {
    // Refugees arrive in the capital, even when the context names another province.
    ProvinceState& capital = s.provinces[static_cast<std::size_t>(
        atlas.countries[static_cast<std::size_t>(country)].capitalProvince)];
    // A capital with a nuclear scar takes nobody in, and leaving here also spares the neighbour
    // the loss below.
    if (capital.nuclearScar) return;
    capital.population += value;
    // The country's total is moved together with the capital's so that the two figures agree.
    c.population += value;
    if (context.neighbor) {
      ProvinceState& theirs = s.provinces[static_cast<std::size_t>(
          atlas.countries[static_cast<std::size_t>(*context.neighbor)].capitalProvince)];
      theirs.population = std::max(0.0, theirs.population - value);
    }
  } else if (type == "news") {
    s.addNews(NewsItem(s.day, NewsKind::world, std::string(fieldText(effect, "titleAr")),
                       {.countries = {country}, .importance = 2}));
  } else if (type == "throne") {
    sim_.dynasty().resolveCrisis(country, fieldText(effect, "how"));
  } else if (type == "marry") {
    // The blocker is asked first, and a reason against the marriage cancels the effect silently.
    if (context.neighbor && !sim_.dynasty().marriageBlocker(country, *context.neighbor)) {
      sim_.dynasty().marry(country, *context.neighbor);
    }
  } else if (type == "heir") {
    RoyalHouse* house = s.medievalState.houses.get(country);
    // Countries without a royal house are passed over, and an heir already named is not replaced.
    // The new one is born in the current year.
    if (house && !house->heir) {
      const std::string_view name = fieldText(effect, "name");
      house->heir = name.empty() ? std::string("وليّ العهد") : std::string(name);
      house->heirBorn = s.year();
    }
  }
}

}  // namespace dravik
