/*
 * Turns a store request into a change of the game state once the held gold covers the price worked
 * out here. An id starting with "rush:" goes from apply to rush, where locate resolves the text to
 * a list position and the days left; other ids are looked up in the catalogue and handled by the
 * chain in apply. rushDays quotes through the same locate, so a quote and a rush made on the same
 * state agree. An empty result means success, a text is the refusal, and the gold itself is not
 * deducted here.
 */
#include "engine/season/store_system.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/research_system.h"
#include "engine/season/store_items.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr char kNotEnoughGold[] = "الذهب لا يكفي";

enum class RushKind { build, train, prod, research, base, delivery };

/// The piece of work a rush request names: where it sits and the days it would save.
struct RushTarget {
  RushKind kind = RushKind::build;
  // Holds until that list changes, so it has to be used straight after locate.
  std::size_t at = 0;  // position in the list the kind names
  double days = 0;
  // When set, the other fields carry no meaning; test it first.
  std::optional<std::string> refusal;
};

RushTarget refused(std::string text) {
  RushTarget t;
  t.refusal = std::move(text);
  return t;
}

// Empty pieces are kept: "a::b" gives "a", "" and "b". The result has at least one piece even for
// empty text, so front() and back() are valid on it. The pieces are views into the caller's text
// and must not outlive it.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

/// The text as a whole number, or -1.
std::int64_t wholeOr(std::string_view text) {
  std::int64_t value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be consumed: "3" gives 3, while "3x" and "" give -1. A text such as "-5"
  // parses to -5, which is why callers test for below zero.
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

std::optional<RushKind> rushKindOf(std::string_view name) {
  static constexpr std::pair<std::string_view, RushKind> kinds[] = {
      {"build", RushKind::build},       {"train", RushKind::train}, {"prod", RushKind::prod},
      {"research", RushKind::research}, {"base", RushKind::base},   {"delivery", RushKind::delivery}};
  for (const auto& [text, kind] : kinds)
    if (text == name) return kind;
  return std::nullopt;
}

// Reads "rush:kind:id" and finds the work in the current state without changing it. The form of
// the id depends on the kind: province/type for a building, a list position for training and
// deliveries, a name for production and research, a number for a base.
RushTarget locate(const Sim& sim, int country, std::string_view request) {
  const std::vector<std::string_view> parts = splitAt(request, ':');
  // The size test comes first because parts[0] and parts[1] are read right after it and again when
  // the id is cut out. For "rush:build:7/x" that cut skips 4 + 5 + 2 = 11 characters and leaves
  // "7/x".
  const std::optional<RushKind> kind =
      parts.size() >= 3 && parts[0] == "rush" ? rushKindOf(parts[1]) : std::nullopt;
  if (!kind) return refused("طلب تسريع غير صالح");
  // Everything after the second colon, colons and all.
  const std::string_view id = request.substr(parts[0].size() + parts[1].size() + 2);

  const GameState& s = sim.state;
  // at() throws for an index outside the list, negative ones included, so rush can index the same
  // country unchecked afterwards.
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  RushTarget t;
  t.kind = *kind;
  switch (*kind) {
    case RushKind::build: {
      const std::vector<std::string_view> pieces = splitAt(id, '/');
      for (std::size_t i = 0; i < c.construction.size(); ++i) {
        const ConstructionProject& p = c.construction[i];
        // With two projects of the same type in one province, the first in the list is taken.
        if (std::to_string(p.province) == pieces.front() && toName(p.type) == pieces.back()) {
          t.at = i;
          t.days = p.days;
          return t;
        }
      }
      return refused("المشروع لم يعد قائماً");
    }
    case RushKind::train: {
      const std::int64_t at = wholeOr(id);
      if (at < 0 || at >= static_cast<std::int64_t>(c.training.size())) return refused("لا يوجد هذا التدريب");
      t.at = static_cast<std::size_t>(at);
      t.days = c.training[t.at].days;
      return t;
    }
    case RushKind::prod: {
      auto it = std::find_if(c.production.begin(), c.production.end(),
                             [&](const ProductionOrder& o) { return toName(o.unit) == id; });
      if (it == c.production.end()) return refused("لا يوجد هذا الإنتاج");
      const UnitDef& def = unitDef(it->unit);
      const double capacity = sim.military().factoryCapacity(country, def.factory);
      // Keeps a zero capacity out of the division below; the negated form also catches NaN.
      if (!(capacity > 0)) return refused("لا يوجد مصنع لهذه الوحدة");
      t.at = static_cast<std::size_t>(it - c.production.begin());
      // Work left over daily output. Ten units of 6 days with progress 12 leave 48; at capacity 4
      // and speed 1 that is 12 days.
      t.days = (static_cast<double>(it->remaining) * def.buildDays - it->progress) /
               (capacity * s.settings.productionSpeed);
      return t;
    }
    case RushKind::research: {
      auto it = std::find_if(c.research.begin(), c.research.end(),
                             [&](const ResearchSlot& slot) { return toName(slot.branch) == id; });
      if (it == c.research.end()) return refused("لا يوجد هذا البحث");
      t.at = static_cast<std::size_t>(it - c.research.begin());
      t.days = sim.research().etaDays(c, it->branch);
      return t;
    }
    case RushKind::base: {
      for (std::size_t i = 0; i < s.bases.size(); ++i) {
        const ForeignBase& b = s.bases[i];
        if (std::to_string(b.id) != id || b.owner != country) continue;
        // Leaves the loop, not the switch, and so reaches the refusal below, which an unknown id
        // or another country's base also gets.
        if (s.day >= b.readyDay) break;
        t.at = i;
        t.days = static_cast<double>(b.readyDay - s.day);
        return t;
      }
      return refused("القاعدة جاهزة بالفعل");
    }
    case RushKind::delivery: {
      const std::int64_t at = wholeOr(id);
      if (at < 0 || at >= static_cast<std::int64_t>(c.deliveries.size()))
        return refused("لا توجد هذه الشحنة");
      t.at = static_cast<std::size_t>(at);
      // Zero or negative once the arrival day has come; rush then refuses.
      t.days = static_cast<double>(c.deliveries[t.at].arrivalDay - s.day);
      return t;
    }
  }
  return refused("طلب تسريع غير صالح");
}

}  // namespace

std::int64_t rushPrice(double days) {
  // Tested before the cast, since converting infinity or NaN to an integer is undefined. For
  // finite days, 12.2 costs 13 and 3 costs the minimum of 5.
  if (!std::isfinite(days)) return 5;
  return std::max<std::int64_t>(5, static_cast<std::int64_t>(std::ceil(days)));
}

StoreSystem::StoreSystem(Sim& sim) : sim_(sim) {}

std::pair<double, std::optional<std::string>> StoreSystem::rushDays(int country,
                                                                    std::string_view request) const {
  RushTarget t = locate(sim_, country, request);
  if (t.refusal) return {0, std::move(t.refusal)};
  return {t.days, std::nullopt};
}

std::optional<std::string> StoreSystem::rush(int country, std::string_view request, GoldHeld held) {
  const RushTarget t = locate(sim_, country, request);
  if (t.refusal) return t.refusal;
  // Refuses zero, negative and NaN days alike, before any gold check or change.
  if (!(t.days > 0)) return "انتهى بالفعل";
  if (held.gold < rushPrice(t.days)) return kNotEnoughGold;

  GameState& s = sim_.state;
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  switch (t.kind) {
    case RushKind::build:
      // The project stays in the list with no days left; completing it is not done here.
      c.construction[t.at].days = 0;
      break;
    case RushKind::train:
      c.training[t.at].days = 0;
      break;
    case RushKind::prod: {
      // A copy, because the erase below destroys the element while its unit and count are still
      // needed for the delivery.
      const ProductionOrder order = c.production[t.at];
      const double cost =
          sim_.military().unitCost(country, order.unit) * static_cast<double>(order.remaining);
      // Gold pays for the time; the treasury still pays for the units left, so 10 units at 3 cost
      // 30. The test stands before the first change so that a refusal leaves the order and the
      // treasury untouched.
      if (c.treasury < cost)
        return "الخزينة لا تكفي لثمن الوحدات (" + std::to_string(std::llround(cost)) + " مليون)";
      c.treasury -= cost;
      c.production.erase(c.production.begin() + static_cast<std::ptrdiff_t>(t.at));
      sim_.military()._receive(country, order.unit, order.remaining);
      sim_.military().invalidatePower();
      break;
    }
    case RushKind::research:
      // A research slot holds points rather than days left, so the rush raises the total instead
      // of zeroing a counter.
      c.research[t.at].points = 1e12;
      break;
    case RushKind::base:
      // locate counts a base as ready from this day on, so a second rush on it is refused.
      s.bases[t.at].readyDay = static_cast<int>(s.day);
      sim_.index.rebuild();
      break;
    case RushKind::delivery:
      c.deliveries[t.at].arrivalDay = s.day;
      break;
  }
  return std::nullopt;
}

std::optional<std::string> StoreSystem::apply(int country, std::string_view id, GoldHeld held) {
  // Has to come before the catalogue lookup, because rushes have no row there and would be refused
  // as unknown.
  if (id.starts_with("rush:")) return rush(country, id, held);
  const StoreItem* item = storeItem(id);
  if (!item) return "عنصر غير معروف";
  if (held.gold < item->price) return kNotEnoughGold;

  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (id == "cash") {
    // 2% of GDP with a floor of 50: a GDP of 10000 brings 200, one of 1000 brings 50 rather than
    // 20.
    c.treasury += std::max(c.gdp * 0.02, 50.0);
  } else if (id == "build") {
    if (c.construction.empty()) return "لا توجد مشاريع جارية لتسريعها";
    // The cut is 30% of the project's full length, not of what remains: with 100 total days, 50
    // left become 20, and 20 left become 0.
    for (ConstructionProject& p : c.construction) p.days = std::max(0.0, p.days - 0.3 * p.totalDays);
  } else if (id == "train") {
    if (c.training.empty()) return "لا يوجد جنود قيد التدريب";
    for (TrainingBatch& b : c.training) b.days = 0;
  } else if (id == "vp") {
    if (c.vicePresident) return "لديك نائب رئيس بالفعل في هذه الجولة";
    c.vicePresident = true;
  } else if (id == "influence") {
    c.influence += 60;
  } else if (id == "calm") {
    // Capped at 100, so an approval of 95 gains 5.
    c.approval = std::min(100.0, c.approval + 8);
    c.stability = std::min(100.0, c.stability + 8);
  } else if (id == "repair") {
    bool repaired = false;
    for (ProvinceState& p : s.provinces) {
      // Goes by ownership, not by who controls the province.
      if (p.owner != country) continue;
      for (BuildingInstance& b : p.buildings.edit()) {
        if (b.condition >= 1) continue;
        // Adds 0.4 of full condition: 0.5 becomes 0.9, and 0.7 stops at 1.
        b.condition = std::min(1.0, b.condition + 0.4);
        repaired = true;
      }
    }
    if (!repaired) return "لا توجد منشآت متضررة";
    // Called once after the loop, when the conditions that changed are final.
    sim_.economy().invalidateEffects();
  }
  // "badge": the round server marks the player; the world does not change.
  return std::nullopt;
}

}  // namespace dravik
