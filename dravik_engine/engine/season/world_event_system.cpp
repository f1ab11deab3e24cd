#include "engine/season/world_event_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "engine/economy/economy_system.h"
#include "model/game_state.h"

namespace dravik {

namespace {

constexpr const char* kNext = "worldEventNext";
constexpr const char* kLast = "worldEventLast";
constexpr const char* kTreasureProvince = "treasureProv";
constexpr const char* kTreasureUntil = "treasureUntil";
constexpr int kEventCount = 7;
constexpr double kTreasurePrize = 100000;  // millions: 100 billion

// The deposits a discovery may find, in draw order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kDiscoveries{{
    {"rare_earths", "معادن نادرة"},
    {"lithium", "الليثيوم"},
    {"gold", "الذهب"},
    {"oil", "النفط"},
    {"uranium", "اليورانيوم"},
}};

std::string provinceName(const Sim& sim, int province) {
  return sim.atlas().provinces[static_cast<std::size_t>(province)].nameAr;
}

bool livingCountry(const GameState& state, int country) {
  return country >= 0 && country < state.n() && state.countries[static_cast<std::size_t>(country)].alive;
}

}  // namespace

WorldEventSystem::WorldEventSystem(Sim& sim) : sim_(sim) {}

int WorldEventSystem::_days(double hours) const {
  const double minutes = sim_.state.settings.minutesPerDay;
  if (minutes > 0) return std::max(1, static_cast<int>(std::ceil(hours * 60 / minutes)));
  return std::max(1, static_cast<int>(hours / 24));
}

void WorldEventSystem::daily() {
  GameState& state = sim_.state;
  if (!state.settings.online || state.medieval() || state.humans.empty()) return;
  const double today = static_cast<double>(state.day);

  if (state.stats.contains(kTreasureUntil) && state.stat(kTreasureUntil) < today) {
    const int p =
        state.stats.contains(kTreasureProvince) ? static_cast<int>(state.stat(kTreasureProvince)) : -1;
    state.stats.erase(kTreasureProvince);
    state.stats.erase(kTreasureUntil);
    if (p >= 0 && p < static_cast<int>(state.provinces.size())) {
      state.addNews(NewsItem(state.day, NewsKind::world,
                             "🌍 انتهت مهلة كنز " + provinceName(sim_, p) + ": لم يأخذه أحد",
                             {.importance = 2, .province = p}));
    }
  }

  if (!state.stats.contains(kNext)) {
    state.stats.insertOrAssign(kNext, today + _days(24));
    return;
  }
  if (state.stat(kNext) > today) return;
  state.stats.insertOrAssign(kNext, today + _days(48));

  const int last = state.stats.contains(kLast) ? static_cast<int>(state.stat(kLast)) : -1;
  int event = static_cast<int>(state.rng.nextInt(kEventCount));
  if (event == last) event = (event + 1) % kEventCount;
  state.stats.insertOrAssign(kLast, static_cast<double>(event));
  _run(event);
}

void WorldEventSystem::_run(int event) {
  switch (event) {
    case 0:
      oilShock();
      break;
    case 1:
      pandemic();
      break;
    case 2:
      discovery();
      break;
    case 3:
      marketCrash();
      break;
    case 4:
      drought();
      break;
    case 5:
      peaceSummit();
      break;
    case 6:
      treasureHunt();
      break;
    default:
      break;
  }
}

void WorldEventSystem::_announce(const std::string& title, const std::string& body) {
  GameState& state = sim_.state;
  state.addNews(
      NewsItem(state.day, NewsKind::world, "🌍 حدث عالمي: " + title, {.bodyAr = body, .importance = 3}));
  for (int c : state.humanCountries()) {
    sim_.notify(c, SimNotice(NoticeKind::warning, "🌍 حدث عالمي: " + title + ". " + body,
                             {.alert = true, .topic = "world"}));
  }
}

void WorldEventSystem::_shock(Good good, double percent) {
  sim_.state.market.shocks.push_back(PriceShock{good, percent, sim_.state.day + _days(24)});
}

void WorldEventSystem::oilShock() {
  _shock(Good::oil, 70);
  _shock(Good::gas, 50);
  _shock(Good::fuel, 60);
  _announce(
      "أزمة نفط",
      "أسعار النفط والغاز والوقود ترتفع بقوة ل24 ساعة. من يملك حقولاً ومصافي يربح، ومن يستورد يدفع أكثر");
}

void WorldEventSystem::pandemic() {
  GameState& state = sim_.state;
  for (int i = 0; i < state.n(); ++i) {
    CountryState& c = state.countries[static_cast<std::size_t>(i)];
    if (!c.alive) continue;
    const double health = std::min(sim_.economy().countryEffect(i, "health"), 5.0);
    c.approval = std::max(0.0, c.approval - (7 - health));
    c.stability = std::max(0.0, c.stability - std::clamp(4 - 0.6 * health, 0.0, 4.0));
  }
  _shock(Good::medicine, 80);
  _announce("وباء عالمي",
            "الرضا الشعبي ينخفض في كل الدول، وأقل في الدول التي بنت مستشفيات. أسعار الأدوية ترتفع، ومن "
            "يصنعها يربح");
}

void WorldEventSystem::discovery() {
  GameState& state = sim_.state;
  std::vector<int> candidates;
  for (const ProvinceState& p : state.provinces)
    if (livingCountry(state, p.owner)) candidates.push_back(p.index);
  if (candidates.empty()) return;
  const int p =
      candidates[static_cast<std::size_t>(state.rng.nextInt(static_cast<std::int64_t>(candidates.size())))];
  const auto& [key, resource] =
      kDiscoveries[static_cast<std::size_t>(state.rng.nextInt(kDiscoveries.size()))];
  ProvinceState& province = state.provinces[static_cast<std::size_t>(p)];
  province.deposits.insertOrAssign(std::string(key), 4);
  const int owner = province.owner;
  const std::string place = provinceName(sim_, p);
  const std::string ownerName = state.nameOf(owner);
  state.addNews(NewsItem(state.day, NewsKind::world,
                         "🌍 حدث عالمي: اكتشاف ضخم لـ" + std::string(resource) + " في " + place,
                         {.bodyAr = "مخزون غني جديد في " + place + " (" + ownerName +
                                    "). ابنِ عليه منجماً، أو اشترِ الأرض، أو انتزعها",
                          .countries = {owner},
                          .importance = 3,
                          .province = p}));
  const std::string notice =
      "🌍 اكتشاف ضخم لـ" + std::string(resource) + " في " + place + " (" + ownerName + ")";
  for (int c : state.humanCountries()) {
    sim_.notify(c, SimNotice(NoticeKind::warning,
                             c == owner ? notice + ": إنه على أرضنا! ابنِ منجماً قبل أن يطمع فيه أحد" : notice,
                             {.province = p, .alert = true, .topic = "world"}));
  }
}

void WorldEventSystem::marketCrash() {
  for (Good good : {Good::steel, Good::aluminum, Good::electronics, Good::chips, Good::cement})
    _shock(good, -35);
  for (CountryState& c : sim_.state.countries)
    if (c.alive) c.approval = std::max(0.0, c.approval - 2);
  _announce("انهيار الأسواق", "أسعار السلع الصناعية تهبط ل24 ساعة: وقت الشراء الرخيص للبناء، ووقت سيئ للبيع");
}

void WorldEventSystem::drought() {
  _shock(Good::food, 60);
  _shock(Good::fertilizer, 40);
  _announce("جفاف عالمي",
            "أسعار الغذاء ترتفع بقوة ل24 ساعة. من يملك مزارع يبيع بربح، ومن يستورد غذاءه يدفع أكثر");
}

void WorldEventSystem::peaceSummit() {
  for (CountryState& c : sim_.state.countries)
    if (c.alive) c.influence += 25;
  _announce("قمة عالمية للسلام", "كل الدول تكسب 25 نفوذاً: فرصة للمعاهدات والتحالفات وقرارات مجلس الأمن");
}

void WorldEventSystem::treasureHunt() {
  GameState& state = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  std::vector<char> near(state.provinces.size(), 0);  // by province: held by a human country
  bool anyHeld = false;
  for (int c : state.humanCountries()) {
    for (int p : sim_.index.controlled(c)) {
      near[static_cast<std::size_t>(p)] = 1;
      anyHeld = true;
    }
  }
  if (!anyHeld) {
    discovery();
    return;
  }
  std::vector<char> capital(state.provinces.size(), 0);
  for (const CountryDef& def : atlas.countries) {
    if (def.capitalProvince >= 0 && static_cast<std::size_t>(def.capitalProvince) < capital.size())
      capital[static_cast<std::size_t>(def.capitalProvince)] = 1;
  }
  std::vector<int> candidates;
  for (const ProvinceState& p : state.provinces) {
    const int controller = p.controller();
    if (!livingCountry(state, controller) || state.isPlayer(controller)) continue;
    if (p.nuclearScar || capital[static_cast<std::size_t>(p.index)]) continue;
    const auto& neighbours = atlas.provinces[static_cast<std::size_t>(p.index)].neighbors;
    if (std::any_of(neighbours.begin(), neighbours.end(),
                    [&](int n) { return near[static_cast<std::size_t>(n)]; }))
      candidates.push_back(p.index);
  }
  if (candidates.empty()) {
    discovery();
    return;
  }
  const int p =
      candidates[static_cast<std::size_t>(state.rng.nextInt(static_cast<std::int64_t>(candidates.size())))];
  state.stats.insertOrAssign(kTreasureProvince, static_cast<double>(p));
  state.stats.insertOrAssign(kTreasureUntil, static_cast<double>(state.day + _days(24)));
  const std::string place = provinceName(sim_, p);
  const std::string holder = state.nameOf(state.provinces[static_cast<std::size_t>(p)].controller());
  state.addNews(NewsItem(
      state.day, NewsKind::world, "🌍 حدث عالمي: كنز مدفون في " + place + " (" + holder + ")",
      {.bodyAr = "أول لاعب يسيطر على " + place + " خلال 24 ساعة يربح 100 مليار و150 نقطة في ترتيب الجولة",
       .importance = 3,
       .province = p}));
  for (int c : state.humanCountries()) {
    sim_.notify(c, SimNotice(NoticeKind::warning,
                             "🌍 كنز مدفون في " + place + " (" + holder +
                                 "): أول من يسيطر عليها خلال 24 ساعة يربح 100 مليار و150 نقطة",
                             {.province = p, .alert = true, .topic = "world"}));
  }
}

int WorldEventSystem::treasureProvince() const {
  const GameState& state = sim_.state;
  const int p =
      state.stats.contains(kTreasureProvince) ? static_cast<int>(state.stat(kTreasureProvince)) : -1;
  if (p < 0 || !state.stats.contains(kTreasureUntil)) return -1;
  return static_cast<double>(state.day) <= state.stat(kTreasureUntil) ? p : -1;
}

void WorldEventSystem::onCapture(int province, int country) {
  GameState& state = sim_.state;
  if (province < 0 || province != treasureProvince() || !state.isPlayer(country)) return;
  state.stats.erase(kTreasureProvince);
  state.stats.erase(kTreasureUntil);
  state.countries[static_cast<std::size_t>(country)].treasury += kTreasurePrize;
  if (SeasonRecord* record = state.seasonRecords.get(country)) record->treasures += 1;
  const std::string text =
      "🏆 " + state.nameOf(country) + " وجدت كنز " + provinceName(sim_, province) + ": +100 مليار و150 نقطة";
  state.addNews(NewsItem(state.day, NewsKind::world, text,
                         {.countries = {country}, .importance = 3, .province = province}));
  for (int c : state.humanCountries()) {
    sim_.notify(c, SimNotice(c == country ? NoticeKind::success : NoticeKind::info, text,
                             {.province = province, .topic = "world"}));
  }
}

}  // namespace dravik
