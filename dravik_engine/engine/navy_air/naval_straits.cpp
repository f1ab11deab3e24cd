// The world's straits: who holds each one by sea power, the passage rules its
// holder sets, the tolls it collects, the battles for it and the warnings of
// fleets that come for it.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/naval_system.h"
#include "engine/season/season_system.h"

namespace dravik {

namespace {

// The lists belong to a constant table at namespace scope, so the spans straitDependents returns
// into them stay valid for the whole run. A share is the part of a country's trade that
// _straitTolls charges for that strait.
struct DependenceRow {
  std::string_view strait;
  std::initializer_list<StraitDependent> countries;
};

// clang-format off
const DependenceRow kDependence[] = {
    {"hormuz", {{"KWT", 1.0}, {"IRQ", 0.9}, {"QAT", 1.0}, {"BHR", 1.0}, {"IRN", 0.85}, {"ARE", 0.6}, {"SAU", 0.5},
                {"OMN", 0.2}, {"IND", 0.1}, {"PAK", 0.1}, {"JPN", 0.1}, {"KOR", 0.1}, {"CHN", 0.08}}},
    {"bab_el_mandeb", {{"EGY", 0.4}, {"SAU", 0.2}, {"YEM", 0.5}, {"DJI", 0.8}, {"ERI", 0.6}, {"SDN", 0.3},
                       {"JOR", 0.5}, {"ISR", 0.2}, {"ITA", 0.1}, {"GRC", 0.1}, {"TUR", 0.08}, {"IND", 0.08},
                       {"PAK", 0.08}, {"SOM", 0.3}, {"ETH", 0.5}}},
    {"suez", {{"EGY", 0.3}, {"JOR", 0.2}, {"ISR", 0.2}, {"ITA", 0.15}, {"GRC", 0.2}, {"TUR", 0.12}, {"CYP", 0.2},
              {"LBN", 0.2}, {"SYR", 0.15}, {"SAU", 0.15}, {"ARE", 0.1}, {"IND", 0.1}, {"PAK", 0.1}, {"ESP", 0.05},
              {"FRA", 0.05}}},
    {"turkish_straits", {{"RUS", 0.25}, {"UKR", 0.8}, {"ROU", 0.4}, {"BGR", 0.4}, {"GEO", 0.6}, {"MDA", 0.4},
                         {"AZE", 0.2}, {"KAZ", 0.1}}},
    {"gibraltar", {{"MAR", 0.2}, {"ESP", 0.1}, {"DZA", 0.2}, {"TUN", 0.2}, {"LBY", 0.2}, {"ITA", 0.2}, {"GRC", 0.2},
                   {"TUR", 0.1}, {"EGY", 0.15}, {"ISR", 0.2}, {"LBN", 0.2}, {"SYR", 0.15}, {"CYP", 0.3},
                   {"MLT", 0.5}, {"HRV", 0.25}, {"SVN", 0.3}, {"ALB", 0.25}, {"MNE", 0.25}, {"FRA", 0.08}}},
    {"malacca", {{"SGP", 0.8}, {"MYS", 0.5}, {"CHN", 0.25}, {"JPN", 0.2}, {"KOR", 0.2}, {"TWN", 0.2}, {"THA", 0.2},
                 {"VNM", 0.15}, {"IDN", 0.2}, {"PHL", 0.1}, {"IND", 0.1}, {"BGD", 0.15}, {"MMR", 0.2},
                 {"LKA", 0.1}}},
    {"panama", {{"PAN", 0.6}, {"ECU", 0.3}, {"PER", 0.2}, {"CHL", 0.15}, {"COL", 0.2}, {"CRI", 0.2}, {"SLV", 0.3},
                {"NIC", 0.2}, {"GTM", 0.2}, {"HND", 0.2}, {"USA", 0.04}, {"MEX", 0.04}}},
    {"danish", {{"RUS", 0.15}, {"EST", 0.6}, {"LVA", 0.6}, {"LTU", 0.5}, {"FIN", 0.6}, {"POL", 0.3}, {"SWE", 0.3},
                {"DEU", 0.08}}},
    {"taiwan", {{"TWN", 0.6}, {"JPN", 0.15}, {"KOR", 0.15}, {"PHL", 0.2}, {"CHN", 0.08}}},
    {"kerch", {{"UKR", 0.2}, {"RUS", 0.05}}},
    {"mozambique", {{"MOZ", 0.4}, {"MDG", 0.4}, {"COM", 0.6}, {"ZAF", 0.08}, {"TZA", 0.15}, {"MWI", 0.3},
                    {"ZWE", 0.2}}},
    {"dover", {{"GBR", 0.2}, {"BEL", 0.3}, {"NLD", 0.2}, {"FRA", 0.1}, {"DEU", 0.1}, {"IRL", 0.2}, {"DNK", 0.1},
               {"NOR", 0.1}}},
};
// clang-format on

constexpr double kMostToll = 50;
// Multiplies the strongest closer's strength when it controls at least one province on the strait.
constexpr double kShoreFactor = 2.5;
// The closer must beat the pooled escorts by more than a tenth: against escorts of 20 it needs
// more than 22.
constexpr double kHoldOverEscorts = 1.1;
// Strength must exceed this even with no escorts present; exactly 5 does not hold a strait.
constexpr double kLeastHold = 5;
// Relation points each living country takes off the holder when a strait is newly closed.
constexpr double kClosingAnger = 15;
constexpr std::int64_t kClosingClaimDays = 365;
// Strait shocks last far longer than any other price shock, which is how they are told apart.
constexpr std::int64_t kShockDays = 3650;
// Must stay below kShockDays, or straitShocks could not find its own entries again. A shock set on
// day 100 ends on day 3750 and is recognised through day 749, far longer than the daily rebuild
// needs while a strait is held.
constexpr std::int64_t kOtherShocksWithin = 3000;

bool aimsAtStrait(const Fleet& f, std::string_view id) {
  return (f.mission == FleetMission::closeStrait || f.mission == FleetMission::escort) &&
         f.targetStrait == id;
}

// "12.3" or "12": a toll shown with its one decimal only when it has one.
std::string percentText(double rule) {
  if (rule == std::round(rule)) return std::to_string(static_cast<std::int64_t>(rule));
  return oneDecimal(rule);
}

}  // namespace

// An unknown strait gives an empty span, so callers loop over nothing instead of checking.
std::span<const StraitDependent> NavalSystem::straitDependents(std::string_view strait) {
  for (const DependenceRow& row : kDependence)
    if (row.strait == strait) return {row.countries.begin(), row.countries.size()};
  return {};
}

double NavalSystem::straitDependence(std::string_view strait, std::string_view countryId) {
  for (const StraitDependent& d : straitDependents(strait))
    if (d.country == countryId) return d.share;
  return 0;
}

// Returns a pointer into the atlas's own list, not a copy; _updateStraits subtracts the start of
// that list from it to get an index.
const StraitDef* NavalSystem::_strait(std::string_view id) const {
  for (const StraitDef& s : sim_.atlas().straits)
    if (s.id == id) return &s;
  return nullptr;
}

// The rule in force for one country: nullopt when nobody holds the strait, -1 for a ban, 0 for
// free passage, otherwise a toll in percent. The tests run from strongest to weakest: the holder
// itself, rules left by someone else, bloc passage, the country's own entry, the general entry.
// Passing -1 as the country asks for the general rule.
std::optional<double> NavalSystem::straitRule(std::string_view strait, int country) const {
  const GameState& s = sim_.state;
  const std::string key(strait);
  const std::int64_t* holder = s.straits.get(key);
  if (!holder) return std::nullopt;
  if (country == *holder) return 0;
  const std::int64_t* setter = s.straitRuleOwners.get(key);
  // Rules of an earlier holder do not bind; a new holder's strait is closed until it speaks.
  if (!setter || *setter != *holder) return -1;
  // Tested before the country's own entry, so a fellow bloc member passes free even if it was
  // banned by name. Country -1 stands for the general rule and belongs to no bloc.
  if (country >= 0 &&
      std::find(s.straitBlocFree.begin(), s.straitBlocFree.end(), key) != s.straitBlocFree.end()) {
    for (const Bloc& bloc : s.blocs) {
      const auto member = [&bloc](std::int64_t c) {
        return std::find(bloc.members.begin(), bloc.members.end(), c) != bloc.members.end();
      };
      if (member(*holder) && member(country)) return 0;
    }
  }
  const OrderedMap<std::int64_t, double>* rules = s.straitRules.get(key);
  if (!rules) return -1;
  if (const double* own = rules->get(country)) return *own;
  // The first -1 is the key of the general rule, the second the ban used when that entry is
  // absent.
  return rules->valueOr(-1, -1);
}

std::string NavalSystem::straitRuleText(double rule) {
  if (rule < 0) return "منع المرور";
  if (rule == 0) return "مرور مجاني";
  return "مرور برسوم " + percentText(rule) + "% من التجارة العابرة";
}

// Sets the general rule, or one country's rule when forCountry is given. A fee of -1 bans passage
// and 0 to 50 is a percentage. Every check comes before the first change, so a refused call leaves
// the rules untouched.
std::optional<std::string> NavalSystem::setStraitRule(int country, std::string_view strait,
                                                      std::optional<int> forCountry, double fee) {
  GameState& s = sim_.state;
  const StraitDef* def = _strait(strait);
  if (!def) return "مضيق غير معروف";
  const std::string& id = def->id;
  const std::int64_t* holder = s.straits.get(id);
  if (!holder || *holder != country) {
    return "لا نسيطر على " + def->nameAr + ": أرسل أسطولاً بمهمة «السيطرة على مضيق» وكن الأقوى فيه";
  }
  // The finite test is needed for NaN, which would slip through the range comparisons because each
  // of them is false for it.
  if (!std::isfinite(fee) || (fee != -1 && (fee < 0 || fee > kMostToll))) {
    return "الرسوم من 0% إلى " + std::to_string(static_cast<int>(kMostToll)) + "%، أو المنع";
  }
  // The bounds are tested before the index is used; a dead country or the holder itself is refused
  // too.
  if (forCountry && (*forCountry < 0 || static_cast<std::size_t>(*forCountry) >= s.countries.size() ||
                     *forCountry == country || !s.countries[static_cast<std::size_t>(*forCountry)].alive)) {
    return "دولة غير صالحة";
  }

  // The holder's first order discards the previous holder's rules and bloc passage and starts from
  // a general ban. A first order for a single country therefore leaves the strait closed to the
  // others.
  if (s.straitRuleOwners.valueOr(id, -1) != country) {
    s.straitRuleOwners.insertOrAssign(id, country);
    s.straitRules.insertOrAssign(id, OrderedMap<std::int64_t, double>{{-1, -1.0}});
    std::erase(s.straitBlocFree, id);
  }
  // Kept to one decimal: 12.34 becomes 12.3, and 0.04 becomes 0, which is free passage. The ban
  // bypasses the rounding and stays exactly -1.
  const double rule = fee == -1 ? -1 : std::round(fee * 10) / 10;
  const std::string text = straitRuleText(rule);
  OrderedMap<std::int64_t, double>& rules = s.straitRules[id];
  const std::string holderName = s.nameOf(country);
  const NoticeKind kind = rule >= 0 ? NoticeKind::warning : NoticeKind::danger;
  const bool alert = rule != 0;

  if (!forCountry) {
    // Entries for single countries are left alone and still win over this one in straitRule.
    rules.insertOrAssign(-1, rule);
    NewsOptions news;
    news.importance = 2;
    news.countries = {country};
    s.addNews(NewsItem(s.day, NewsKind::world,
                       holderName + " تعلن قواعد " + def->nameAr + ": " + text + " لكل الدول",
                       std::move(news)));
    const WorldAtlas& atlas = sim_.atlas();
    for (const StraitDependent& d : straitDependents(id)) {
      const std::optional<int> c = atlas.indexOf(d.country);
      // Countries with an entry of their own are not told, since the general rule does not change
      // theirs.
      if (!c || *c == country || !s.countries[static_cast<std::size_t>(*c)].alive || rules.contains(*c))
        continue;
      sim_.notify(*c, SimNotice(kind, holderName + " تسيطر على " + def->nameAr + ": " + text + " لتجارتنا",
                                {.alert = alert}));
    }
  } else {
    rules.insertOrAssign(*forCountry, rule);
    sim_.notify(*forCountry, SimNotice(kind, holderName + " تسيطر على " + def->nameAr + " وقررت لنا: " + text,
                                       {.alert = alert}));
  }
  // Has to follow the change, because the shocks take their size from the stored rules through
  // straitSeverity.
  straitShocks();
  sim_.economy().updateTradeEfficiency();
  return std::nullopt;
}

// Turns free passage for the holder's bloc on or off. Turning it off needs no bloc, so a holder
// that has left its bloc can still clear the flag.
std::optional<std::string> NavalSystem::setStraitBlocFree(int country, std::string_view strait, bool on) {
  GameState& s = sim_.state;
  const StraitDef* def = _strait(strait);
  if (!def) return "مضيق غير معروف";
  const std::string& id = def->id;
  const std::int64_t* holder = s.straits.get(id);
  if (!holder || *holder != country) return "لا نسيطر على " + def->nameAr;
  // Serves the refusal and the notices below. Free passage itself is not tied to this bloc:
  // straitRule looks up shared membership afresh at each call.
  const Bloc* bloc = nullptr;
  for (const Bloc& b : s.blocs) {
    if (std::find(b.members.begin(), b.members.end(), country) != b.members.end()) {
      bloc = &b;
      break;
    }
  }
  if (on && !bloc) return "لسنا في تكتل: انضم إلى تكتل أولاً";

  // A holder that has not spoken yet starts from a general ban here as well, so opening to the
  // bloc leaves everyone else shut out.
  if (s.straitRuleOwners.valueOr(id, -1) != country) {
    s.straitRuleOwners.insertOrAssign(id, country);
    s.straitRules.insertOrAssign(id, OrderedMap<std::int64_t, double>{{-1, -1.0}});
  }
  // Removed in both cases and then added back, so switching on twice still lists the strait once.
  std::erase(s.straitBlocFree, id);
  if (on) {
    s.straitBlocFree.push_back(id);
    for (std::int64_t member : bloc->members) {
      if (member == country) continue;
      sim_.notify(static_cast<int>(member),
                  SimNotice(NoticeKind::success,
                            s.nameOf(country) + " تفتح " + def->nameAr + " مجاناً لأعضاء " + bloc->name));
    }
  }
  straitShocks();
  sim_.economy().updateTradeEfficiency();
  return std::nullopt;
}

// How hard the holder's rules weigh on energy prices, from 0 (unheld or free) to 1 (closed). Rules
// set by an earlier holder count as closed, in step with straitRule.
double NavalSystem::straitSeverity(std::string_view strait) const {
  const GameState& s = sim_.state;
  const std::string key(strait);
  const std::int64_t* holder = s.straits.get(key);
  if (!holder) return 0;
  const std::int64_t* setter = s.straitRuleOwners.get(key);
  if (!setter || *setter != *holder) return 1;
  const OrderedMap<std::int64_t, double>* rules = s.straitRules.get(key);
  const double general = rules ? rules->valueOr(-1, -1) : -1;
  // A general toll reaches at most 0.6: a toll of 25 gives 25 / 50 * 0.6 = 0.3, and the top toll
  // of 50 gives 0.6.
  double severity = general < 0 ? 1 : general / kMostToll * 0.6;
  if (rules) {
    const WorldAtlas& atlas = sim_.atlas();
    for (const auto& [c, rule] : *rules) {
      // Skips the general entry at key -1, already counted above, and single entries that are not
      // bans.
      if (c < 0 || rule >= 0 || static_cast<std::size_t>(c) >= atlas.countries.size()) continue;
      // With a general toll of 25 on hormuz, a ban on KWT (share 1.0) adds 0.3 and brings the
      // severity to 0.6.
      severity += 0.3 * straitDependence(key, atlas.countries[static_cast<std::size_t>(c)].id);
    }
  }
  return std::clamp(severity, 0.0, 1.0);
}

// Rebuilds the price shocks of all held straits from the current rules. It can run several times a
// day, since it clears its earlier shocks first and does not stack them.
void NavalSystem::straitShocks() {
  GameState& s = sim_.state;
  std::erase_if(s.market.shocks, [&s](const PriceShock& k) { return k.until > s.day + kOtherShocksWithin; });
  for (const auto& [id, holder] : s.straits) {
    const StraitDef* def = _strait(id);
    if (!def) continue;
    // With a tradeShare of 0.2 and full severity x is (40 + 20) * 1 = 60, giving 60 on oil, 48 on
    // gas and 42 on fuel. A strait open to all has severity 0 and is skipped by the next test.
    const double x = (def->tradeShare * 200 + 20) * straitSeverity(id);
    if (x <= 0.5) continue;
    const std::int64_t until = s.day + kShockDays;
    s.market.shocks.push_back({Good::oil, x, until});
    s.market.shocks.push_back({Good::gas, 0.8 * x, until});
    s.market.shocks.push_back({Good::fuel, 0.7 * x, until});
  }
}

// Decides each strait's holder anew from today's fleets, then reports what changed and applies
// prices, tolls and warnings. Holding is not kept from day to day: once the closing fleets leave,
// the strait is open again.
void NavalSystem::_updateStraits() {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const bool anyMission = std::any_of(s.fleets.begin(), s.fleets.end(), [](const Fleet& f) {
    return f.targetStrait && (f.mission == FleetMission::closeStrait || f.mission == FleetMission::escort);
  });
  // A quiet sea: nothing held, nothing contested, nothing to warn of.
  if (!anyMission && s.straits.empty() && !watchKeysMaybe_) return;

  // Fought before strengths are measured, so today's losses already count in who holds the strait.
  if (anyMission) _straitBattles();
  // A copy, because the list is cleared and refilled below while ties and news still need the old
  // holders.
  const OrderedMap<std::string, std::int64_t> yesterday = s.straits;

  struct Closing {
    std::int64_t owner;
    double strength;
  };
  std::vector<std::vector<Closing>> closing(atlas.straits.size());
  std::vector<double> escort(atlas.straits.size(), 0.0);
  if (anyMission) {
    for (const Fleet& f : s.fleets) {
      if (!f.targetStrait) continue;
      const StraitDef* def = _strait(*f.targetStrait);
      if (!def) continue;
      // Works because the pointer comes from this same list; the index lines up closing and escort
      // with the atlas.
      const auto i = static_cast<std::size_t>(def - atlas.straits.data());
      if (f.mission == FleetMission::closeStrait) {
        auto it = std::find_if(closing[i].begin(), closing[i].end(),
                               [&f](const Closing& c) { return c.owner == f.owner; });
        // An owner's fleets are added together, so two closing fleets of 6 compete as 12. Insert
        // returns the new element, which keeps the iterator valid for the next line.
        if (it == closing[i].end()) it = closing[i].insert(closing[i].end(), {f.owner, 0.0});
        it->strength += fleetPower(f);
      } else if (f.mission == FleetMission::escort) {
        // Escorts are pooled whoever owns them, also those not at war with the closer.
        escort[i] += fleetPower(f);
      }
    }
  }
  s.straits.clear();
  const bool startProtection = s.settings.online && sim_.season().lastProtected();
  // With the closers emptied the loop below finds no candidate, so no strait is held while the
  // protection lasts.
  if (startProtection) closing.assign(atlas.straits.size(), {});

  for (std::size_t i = 0; i < atlas.straits.size(); ++i) {
    if (closing[i].empty()) continue;
    const StraitDef& def = atlas.straits[i];
    // An unheld strait gives -1, which matches no owner in the tie rule.
    const std::int64_t held = yesterday.valueOr(def.id, -1);
    Closing best = closing[i].front();
    for (const Closing& c : closing[i]) {
      // Yesterday's holder keeps a tie; otherwise the later of the tied owners.
      if (c.strength > best.strength || (c.strength == best.strength && best.owner != held)) best = c;
    }
    // One controlled province is enough. The shore bonus comes after the strongest closer is
    // picked, so it helps against escorts but does not decide between rival closers.
    const bool onShore = std::any_of(def.provinces.begin(), def.provinces.end(), [&](int p) {
      return p >= 0 && static_cast<std::size_t>(p) < s.provinces.size() &&
             s.provinces[static_cast<std::size_t>(p)].controller() == best.owner;
    });
    const double strength = best.strength * (onShore ? kShoreFactor : 1);
    // A strength of 10 becomes 25 from the shore and beats escorts of 22, which ask for more than
    // 24.2; without the shore it would fail.
    if (strength > kHoldOverEscorts * escort[i] && strength > kLeastHold)
      s.straits.insertOrAssign(def.id, best.owner);
  }

  // Compares by strait, not by holder: one that passes directly from one holder to another is in
  // both lists, so neither this loop nor the reopening loop reports it.
  for (const auto& [id, holder] : s.straits) {
    if (yesterday.contains(id)) continue;
    const std::string name = _strait(id)->nameAr;
    NewsOptions news;
    news.bodyAr = "أسعار الطاقة والشحن ترتفع حول العالم.";
    news.importance = 3;
    news.countries = {holder};
    s.addNews(NewsItem(s.day, NewsKind::world,
                       "عاجل: " + s.nameOf(static_cast<int>(holder)) + " تغلق " + name, std::move(news)));
    for (CountryState& c : s.countries) {
      if (c.index == holder || !c.alive) continue;
      s.setRelation(c.index, static_cast<int>(holder),
                    s.relation(c.index, static_cast<int>(holder)) - kClosingAnger);
      // Gives each offended country a claim against the holder for a year; a claim it already had
      // is replaced by the new end day.
      c.casusBelli.insertOrAssign(holder, s.day + kClosingClaimDays);
    }
  }
  for (const auto& [id, holder] : yesterday) {
    if (s.straits.contains(id)) continue;
    const StraitDef* def = _strait(id);
    NewsOptions news;
    news.importance = 2;
    s.addNews(NewsItem(s.day, NewsKind::world, "إعادة فتح " + (def ? def->nameAr : id) + " أمام الملاحة",
                       std::move(news)));
  }
  // Also runs on the day the last strait opens, when the list is empty but yesterday's is not.
  // Otherwise its shocks would stay in the market.
  if (!s.straits.empty() || !yesterday.empty()) {
    straitShocks();
    sim_.economy().updateTradeEfficiency();
    _straitTolls();
  }
  // Runs even when nothing is held, so that warnings kept for a lost strait are cleared.
  _straitWatch();
}

// One exchange of losses per strait between the closing side and the fleets at war with it, on
// even days like the blockade clashes. The fleet pointers are collected anew for each strait
// because emptied fleets are removed at the end of each battle.
void NavalSystem::_straitBattles() {
  GameState& s = sim_.state;
  if (s.day % 2 != 0) return;
  for (const StraitDef& def : sim_.atlas().straits) {
    std::vector<Fleet*> here;
    for (Fleet& f : s.fleets)
      if (!f.units.empty() && aimsAtStrait(f, def.id)) here.push_back(&f);
    std::int64_t holder = s.straits.valueOr(def.id, -1);
    // With no holder yet, the first closing fleet in list order names the side that is contested.
    if (holder < 0) {
      auto first = std::find_if(here.begin(), here.end(),
                                [](const Fleet* f) { return f->mission == FleetMission::closeStrait; });
      if (first == here.end()) continue;
      holder = (*first)->owner;
    }
    std::vector<Fleet*> closers;
    for (Fleet* f : here)
      if (f->owner == holder && f->mission == FleetMission::closeStrait) closers.push_back(f);
    // A holder whose closing fleets are gone has nothing here to fight with; _updateStraits then
    // reopens the strait or gives it to another.
    if (closers.empty()) continue;
    std::vector<Fleet*> hostiles;
    for (Fleet* f : here) {
      // War with a single closer is enough. Rival closers and escorts both qualify, while escorts
      // at peace with the holder stay out of the battle.
      if (std::any_of(closers.begin(), closers.end(), [&](const Fleet* c) { return _hostile(*f, *c); }))
        hostiles.push_back(f);
    }
    if (hostiles.empty()) continue;
    // Both totals are taken before the exchange, so each side's losses follow from the strengths
    // at the start.
    double closing = 0;
    for (const Fleet* f : closers) closing += fleetPower(*f);
    double contesting = 0;
    for (const Fleet* f : hostiles) contesting += fleetPower(*f);
    exchange(closers, hostiles, closing, contesting);
    reportClash(closers, hostiles, def.nameAr);
    // Goes last, since the report still reads the fleets through these pointers.
    _dropEmptyFleets();
  }
}

// Warns a holder once about each fleet that comes for its strait. The stats table remembers warned
// pairs under a key of strait and fleet id.
void NavalSystem::_straitWatch() {
  GameState& s = sim_.state;
  std::vector<std::string> seen;
  for (const auto& [id, holder] : s.straits) {
    const StraitDef* def = _strait(id);
    if (!def) continue;
    for (const Fleet& f : s.fleets) {
      if (f.owner == holder || f.units.empty()) continue;
      const bool contests = aimsAtStrait(f, id);
      // Catches a fleet without a strait mission: it must be at war with the holder and bound for
      // one of the strait's provinces.
      const bool approaches =
          !contests && f.sailTo >= 0 && s.atWar(f.owner, static_cast<int>(holder)) &&
          std::find(def->provinces.begin(), def->provinces.end(), f.sailTo) != def->provinces.end();
      if (!contests && !approaches) continue;
      std::string key = "sw_" + id + "_" + std::to_string(f.id);
      // Recorded before the test for an earlier warning. The other way round, a fleet already
      // announced would lose its key in the sweep below and be announced again every other day.
      seen.push_back(key);
      if (s.stats.contains(key)) continue;
      s.stats.insertOrAssign(key, static_cast<double>(s.day));
      watchKeysMaybe_ = true;
      const std::string owner = s.nameOf(f.owner);
      std::string text =
          contests ? "أسطول " + owner + " يتجه إلى " + def->nameAr + " " +
                         (f.mission == FleetMission::closeStrait ? "لينتزع السيطرة عليه" : "ليفتحه بالقوة") +
                         ": استعد"
                   : "أسطول معادٍ من " + owner + " يبحر نحو سواحل " + def->nameAr + " الذي نسيطر عليه: استعد";
      sim_.notify(static_cast<int>(holder),
                  SimNotice(NoticeKind::danger, std::move(text), {.alert = true, .topic = "war"}));
    }
  }
  if (!watchKeysMaybe_) return;
  // A fleet that leaves and comes back is announced again.
  s.stats.eraseIf([&seen](const auto& row) {
    // The prefix limits the sweep to this method's keys; the same table also holds the report days
    // of reportClash.
    return row.first.starts_with("sw_") && std::find(seen.begin(), seen.end(), row.first) == seen.end();
  });
  watchKeysMaybe_ = !seen.empty();
}

// Moves each day's tolls from dependent countries to the holder. Whatever leaves one treasury
// enters the other, and both ledgers record it under the same entry with opposite signs.
void NavalSystem::_straitTolls() {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  for (const auto& [id, holderId] : s.straits) {
    const auto holder = static_cast<std::size_t>(holderId);
    // A negative holder turns into a huge number in the cast and fails the bounds test too.
    if (holder >= s.countries.size() || !s.countries[holder].alive) continue;
    for (const StraitDependent& d : straitDependents(id)) {
      const std::optional<int> c = atlas.indexOf(d.country);
      if (!c || *c == holderId) continue;
      CountryState& payer = s.countries[static_cast<std::size_t>(*c)];
      if (!payer.alive) continue;
      const double rule = straitRule(id, *c).value_or(0);
      // Free passage pays nothing, and banned trade does not pass.
      if (rule <= 0) continue;
      // Absolute values, so the sign with which the ledger books imports or exports does not
      // matter. Entries of 300 and 100 with a share of 0.5 give 200 of passing trade, and a 10%
      // rule takes 20.
      const double trade =
          (std::abs(payer.ledger.valueOr("exports", 0)) + std::abs(payer.ledger.valueOr("imports", 0))) *
          d.share;
      // Capped by what the payer has: a treasury of 12 pays 12 of those 20, and one in debt pays
      // nothing. Tolls alone therefore cannot push a country below zero.
      const double toll = std::min(trade * rule / 100, std::max(payer.treasury, 0.0));
      if (toll <= 0) continue;
      payer.treasury -= toll;
      payer.ledger["straitTolls"] -= toll;
      CountryState& collector = s.countries[holder];
      collector.treasury += toll;
      collector.ledger["straitTolls"] += toll;
    }
  }
}

}  // namespace dravik
