/*
 * Advances medieval royal houses one day at a time. daily() does nothing outside a medieval game;
 * otherwise it closes expired crises, and on the first of the month it takes the house of each
 * living country through _month. There a ruler may come of age, die or gain an heir, and _death
 * either passes the throne to the heir or opens a succession crisis. Houses live in the shared
 * MedievalState, while legitimacy, stability and the leader's name live on the country. Chances
 * come from the game's one random generator, so the order of draws affects the result.
 */
#include "engine/politics/dynasty_system.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <span>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/medieval_state.h"
#include "rules/medieval_faiths.h"

namespace dravik {

namespace {

constexpr std::array<std::string_view, 6> kChineseCodes = {"JIN", "SNG", "XIA", "DAL", "GOR", "DVT"};

// The declared size has to match the list: a larger one would pad the array with empty names that
// _name could then draw.
constexpr std::array<std::string_view, 15> kIslamicNames = {
    "محمد",       "أحمد", "علي",     "عمر",     "يوسف",   "صلاح الدين", "نور الدين", "قلج أرسلان",
    "ألب أرسلان", "طغرل", "إسماعيل", "إبراهيم", "سليمان", "عثمان",      "بيبرس"};
constexpr std::array<std::string_view, 15> kLatinNames = {
    "لويس", "فيليب", "هنري", "ريتشارد", "إدوارد", "فريدريك", "ألفونسو", "فرديناند",
    "شارل", "روبرت", "وليم", "جون",     "أوتو",   "بلدوين",  "سانشو"};
constexpr std::array<std::string_view, 12> kEasternNames = {"ألكسيوس", "يوحنا", "قسطنطين",    "ميخائيل",
                                                            "ثيودور",  "إسحاق", "أندرونيكوس", "إيفان",
                                                            "ستيفان",  "داود",  "فاسيلي",     "ياروسلاف"};
constexpr std::array<std::string_view, 8> kSteppeNames = {"باتو",   "أوغتاي", "قوبلاي", "مونكه",
                                                          "هولاكو", "بركة",   "تولوي",  "قيدو"};
constexpr std::array<std::string_view, 8> kChineseNames = {"لي",  "تشاو", "وانغ", "تشانغ",
                                                           "ليو", "تشين", "يانغ", "وو"};
constexpr std::array<std::string_view, 8> kSouthAsianNames = {"راجا",   "فيكرام", "بريثفي", "راجندرا",
                                                              "كومارا", "جايا",   "سوريا",  "شيفا"};
constexpr std::array<std::string_view, 8> kAfricanNames = {"سوندياتا", "منسا",  "لاليبلا", "تكلا",
                                                           "دونامه",   "كانكو", "أبرهة",   "موسى"};
// The fallback pool, used when no realm list, government or continent in _name matches.
constexpr std::array<std::string_view, 6> kEpithetNames = {"الأسد", "الشمس", "النسر",
                                                           "الذئب", "الصقر", "البدر"};

}  // namespace

DynastySystem::DynastySystem(Sim& sim) : sim_(sim) {}

MedievalState& DynastySystem::m() {
  return sim_.state.medievalState;
}

const RoyalHouse* DynastySystem::houseOf(int c) const {
  return sim_.state.medievalState.houses.get(c);
}

// Counts calendar years only, so every ruler turns a year older on 1 January. A country without a
// house gives 0, which is not a real age.
int DynastySystem::ageOf(int c) const {
  const RoyalHouse* house = houseOf(c);
  return house ? sim_.state.year() - static_cast<int>(house->rulerBorn) : 0;
}

// heirBorn means something only while heir is set, so both a missing house and a missing heir give
// nothing.
std::optional<int> DynastySystem::heirAge(int c) const {
  const RoyalHouse* house = houseOf(c);
  if (!house || !house->heir) return std::nullopt;
  return sim_.state.year() - static_cast<int>(house->heirBorn);
}

// The house is asked first; a country without one falls back to its own leader, and an index out
// of range gives an empty string.
std::string DynastySystem::rulerOf(int c) const {
  if (const RoyalHouse* house = houseOf(c)) return house->title + " " + house->ruler;
  if (c < 0 || c >= sim_.state.n()) return {};
  return sim_.state.countries[static_cast<std::size_t>(c)].leader;
}

std::string DynastySystem::atlas(int c) const {
  return sim_.atlas().countries.at(static_cast<std::size_t>(c)).capitalName;
}

std::string DynastySystem::nameOf(int c) const {
  return sim_.state.nameOf(c);
}

double DynastySystem::deathChance(int age, bool atWar) {
  double chance = age < 35   ? 0.0008
                  : age < 50 ? 0.002
                  : age < 60 ? 0.005
                  : age < 70 ? 0.012
                  : age < 80 ? 0.025
                             : 0.05;
  return atWar ? chance * 1.3 : chance;
}

void DynastySystem::daily() {
  GameState& s = sim_.state;
  if (!s.medieval()) return;
  _calendar();
  for (auto& [c, house] : s.medievalState.houses) {
    const int country = static_cast<int>(c);
    // A negative crisisUntil means no crisis. The end day still belongs to the crisis, so it
    // closes on the day after, whatever the day of the month.
    if (house.crisisUntil >= 0 && house.crisisUntil < s.day && country < s.n() &&
        s.countries[static_cast<std::size_t>(country)].alive) {
      _endCrisis(country, house);
    }
  }
  const std::chrono::year_month_day date = s.date();
  if (static_cast<unsigned>(date.day()) != 1) return;
  for (int c = 0; c < s.n(); ++c) {
    if (!s.countries[static_cast<std::size_t>(c)].alive) continue;
    if (RoyalHouse* house = s.medievalState.houses.get(c)) _month(c, *house);
  }
  const unsigned month = static_cast<unsigned>(date.month());
  if (month == 1) _aiFealty();
  // Marriages are tried in months 3, 6, 9 and 12, after the month's deaths and births have been
  // settled.
  if (month % 3 == 0) _aiMarriages();
}

void DynastySystem::_month(int c, RoyalHouse& house) {
  GameState& s = sim_.state;
  CountryState& country = s.countries[static_cast<std::size_t>(c)];
  // While a crisis runs, the month goes to it alone: no regency end, death or birth is considered.
  if (house.crisisUntil >= s.day) {
    crisisMonth(c);
    return;
  }
  // Resetting to -1 makes the coming of age fire once; otherwise the news and the legitimacy gain
  // would repeat each month.
  if (house.regencyUntil >= 0 && house.regencyUntil < s.day) {
    house.regencyUntil = -1;
    _say(c, house.title + " " + house.ruler + " يبلغ الرشد ويحكم بنفسه",
         "انتهت الوصاية في " + nameOf(c) + ": الحكم كله بيد " + house.ruler + " الآن.");
    _bump(country.legitimacy, 6);
  }
  const int age = s.year() - static_cast<int>(house.rulerBorn);
  if (s.rng.nextDouble() < deathChance(age, s.atWarAny(c))) {
    _death(c, house);
    return;
  }
  // One heir at a time, and only for rulers aged 16 to 58. A child ruler therefore gets no heir,
  // and his death leads to a crisis.
  if (house.heir || age < 16 || age > 58) return;
  // With a spouse, 0.05 a month gives about a 46% chance of an heir within a year; without one,
  // 0.025 gives about 26%.
  const double birth = s.medievalState.spousesOf(c).empty() ? 0.025 : 0.05;
  if (s.rng.nextDouble() < birth) {
    house.heir = _name(c);
    house.heirBorn = s.year();
    _say(c, "وُلد وريث لعرش " + nameOf(c) + ": " + *house.heir,
         "فرح في القصر: " + house.title + " " + house.ruler + " رُزق بوليّ عهد. العرش في أمان.");
    _bump(country.stability, 4);
    _bump(country.legitimacy, 4);
  }
}

void DynastySystem::_death(int c, RoyalHouse& house) {
  GameState& s = sim_.state;
  CountryState& country = s.countries[static_cast<std::size_t>(c)];
  // Kept before the ruler is overwritten, since the news and the crisis both name the dead one.
  const std::string old = house.title + " " + house.ruler;
  if (!house.heir) {
    startCrisis(c, house, old);
    return;
  }
  const int year = s.year();
  const int heirAge = year - static_cast<int>(house.heirBorn);
  // Name and birth year are copied before the heir is cleared. The new ruler starts without an
  // heir, so births become possible again.
  house.ruler = *house.heir;
  house.rulerBorn = house.heirBorn;
  house.heir.reset();
  house.reignSince = year;
  country.leader = house.title + " " + house.ruler;
  _bump(country.stability, -4);
  _bump(country.legitimacy, -4);
  if (heirAge >= 16) {
    _say(c, "مات " + old + "، واعتلى " + house.ruler + " العرش",
         "انتقل العرش بسلام إلى ولي العهد. بيعة جديدة في " + atlas(c) + ".", true);
    return;
  }
  // An heir of 10 gives a regency of 6 * 365 = 2190 days, and stability falls by 10 in all, 4
  // above and 6 here.
  house.regencyUntil = s.day + (16 - heirAge) * 365;
  _bump(country.stability, -6);
  _say(c,
       "مات " + old + "، وابنه " + house.ruler + " طفل في " + std::to_string(heirAge) +
           " من عمره: وصيّ يحكم باسمه",
       "العرش لطفل والأمراء يتربصون. الاستقرار يهتز حتى يبلغ الملك الرشد.", true);
}

std::string DynastySystem::_name(int c) {
  GameState& s = sim_.state;
  const CountryDef& def = sim_.atlas().countries.at(static_cast<std::size_t>(c));
  const std::string& gov = s.countries[static_cast<std::size_t>(c)].government;
  // The first match wins, so the order matters: a khanate is tested before the Chinese codes, and
  // the continents come last, for realms on none of the lists.
  std::span<const std::string_view> pool = kEpithetNames;
  if (realmListed(kMuslimRealms, def.id)) {
    pool = kIslamicNames;
  } else if (realmListed(kLatinRealms, def.id)) {
    pool = kLatinNames;
  } else if (realmListed(kEasternRealms, def.id)) {
    pool = kEasternNames;
  } else if (gov == "khanate") {
    pool = kSteppeNames;
  } else if (realmListed(kChineseCodes, def.id)) {
    pool = kChineseNames;
  } else if (def.continent == "Asia") {
    pool = kSouthAsianNames;
  } else if (def.continent == "Africa") {
    pool = kAfricanNames;
  }
  return std::string(pool[static_cast<std::size_t>(s.rng.nextInt(static_cast<std::int64_t>(pool.size())))]);
}

void DynastySystem::_say(int c, const std::string& title, const std::string& body, bool danger) {
  GameState& s = sim_.state;
  // Danger raises the news importance from 1 to 2 and makes the notice pause and alert.
  s.addNews(NewsItem(s.day, NewsKind::politics, title,
                     {.bodyAr = body, .countries = {c}, .importance = danger ? 2 : 1}));
  sim_.notify(c, SimNotice(danger ? NoticeKind::danger : NoticeKind::info, title,
                           {.pause = danger, .alert = danger}));
}

}  // namespace dravik
