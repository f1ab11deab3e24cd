// Who holds whose land: occupied and annexed provinces, homelands and their
// occupiers, giving land back, and annexing the land of a country that has
// lost all of it.

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/war/war_shared.h"
#include "engine/war/war_system.h"

namespace dravik {

namespace {

// Added by _annex on top of the unrest a province already has, with 100 as the ceiling.
constexpr double kFallenLandUnrest = 15;
constexpr int kComebackGraceDays = 30;

// The range check comes first, so the -1 that stands for no occupier or no home gives false
// instead of being used as an index.
bool alive(const GameState& s, int country) {
  return country >= 0 && country < s.n() && s.countries[static_cast<std::size_t>(country)].alive;
}

}  // namespace

// Home is read from the atlas and not from the game state, so it stays the same whoever conquers
// the province. The result is -1 for a province out of range, one without a country, or a country
// id the atlas cannot resolve.
int WarSystem::homeOf(int province) const {
  const WorldAtlas& atlas = sim_.atlas();
  if (province < 0 || static_cast<std::size_t>(province) >= atlas.provinces.size()) return -1;
  const std::optional<std::string>& id = atlas.provinces[static_cast<std::size_t>(province)].country;
  return id ? atlas.indexOf(*id).value_or(-1) : -1;
}

// Tests every province by its home alone, whoever owns or occupies it now, and returns them in
// ascending order.
std::vector<int> WarSystem::homeland(int country) const {
  std::vector<int> out;
  for (int p = 0; p < static_cast<int>(sim_.state.provinces.size()); ++p)
    if (homeOf(p) == country) out.push_back(p);
  return out;
}

// Land counts as another's in two ways: occupied while someone else owns it, or owned outright
// while its home country still lives. Scarred provinces are left out of both, so returnProvince
// refuses them too.
std::vector<int> WarSystem::heldFromOthers(int country) const {
  const GameState& s = sim_.state;
  std::vector<int> out;
  for (const ProvinceState& p : s.provinces) {
    if (p.nuclearScar) continue;
    const bool occupied = p.occupier == country && p.owner != country;
    bool annexed = false;
    // An owner whose province is occupied does not hold it, so only unoccupied land can count as
    // annexed. With owner 3, no occupier and home 7, the province is listed for 3 while 7 is alive
    // and drops out once 7 is gone.
    if (!occupied && p.owner == country && p.occupier < 0) {
      const int home = homeOf(p.index);
      annexed = home >= 0 && home != country && alive(s, home);
    }
    if (occupied || annexed) out.push_back(p.index);
  }
  return out;
}

// The enemies are looked up for the first country only, so the countries passed in must all be on
// one side of the war. Land they occupy from owners outside this war's enemies is left out.
std::vector<int> WarSystem::occupiedBy(const War& war, const std::vector<int>& countries) const {
  std::vector<int> out;
  if (countries.empty()) return out;
  const std::vector<std::int64_t>& enemies = war.enemiesOf(countries.front());
  if (enemies.empty()) return out;
  for (const ProvinceState& p : sim_.state.provinces) {
    if (std::find(countries.begin(), countries.end(), p.occupier) == countries.end()) continue;
    if (std::find(enemies.begin(), enemies.end(), p.owner) != enemies.end()) out.push_back(p.index);
  }
  return out;
}

// Looks at the occupier alone, so homeland that the liberator has already annexed, where the
// occupier is back to -1, is not in the list.
std::vector<int> WarSystem::freedBy(int country, int liberator) const {
  std::vector<int> out;
  for (const int p : homeland(country))
    if (sim_.state.provinces[static_cast<std::size_t>(p)].occupier == liberator) out.push_back(p);
  return out;
}

// Counts homeland provinces per living occupier. Unoccupied ones carry -1 and fail the alive test.
// If 4 occupies two provinces and 9 occupies one, the result is 4 with 2 and 9 with 1.
OrderedMap<int, std::int64_t> WarSystem::liberators(int country) const {
  const GameState& s = sim_.state;
  OrderedMap<int, std::int64_t> out;
  for (const int p : homeland(country)) {
    const int occupier = s.provinces[static_cast<std::size_t>(p)].occupier;
    if (alive(s, occupier)) out[occupier] += 1;
  }
  return out;
}

// An empty result means the province was handed over; a text is the reason for refusing. The
// search in heldFromOthers also guards the index below, since that list holds only existing
// provinces.
std::optional<std::string> WarSystem::returnProvince(int country, int province) {
  GameState& s = sim_.state;
  const std::vector<int> held = heldFromOthers(country);
  if (std::find(held.begin(), held.end(), province) == held.end())
    return "هذا الإقليم ليس محتلاً أو مضموماً من دولة أخرى عندك";

  ProvinceState& site = s.provinces[static_cast<std::size_t>(province)];
  // Kept in a variable because site.owner is overwritten two lines on, while the border step
  // further down still needs to know which case this was.
  const bool owned = site.owner == country;
  // Annexed land goes to its home country, but occupied land goes to its present owner, who may be
  // someone else. If home is 7, owner 4 and occupier 3, a return by 3 gives the province to 4.
  const int receiver = owned ? homeOf(province) : site.owner;
  if (owned) site.owner = receiver;
  site.occupier = -1;
  // Any siege under way ends with the handover, so the receiver does not inherit its progress.
  site.siegeDays = 0;
  site.besieger = -1;
  // Ending an occupation leaves the owner as it was, so the borders are recomputed only when
  // ownership moved.
  if (owned) sim_.index.invalidateBorders();
  sim_.index.rebuild();
  sim_.economy().invalidateEffects();

  const std::string& name = sim_.atlas().provinces[static_cast<std::size_t>(province)].nameAr;
  s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                     s.nameOf(country) + " تعيد " + name + " إلى " + s.nameOf(receiver),
                     {.countries = {country, receiver}, .importance = 2, .province = province}));
  sim_.notify(receiver, SimNotice(NoticeKind::success, s.nameOf(country) + " أعادت إلينا " + name,
                                  {.province = province, .alert = true}));
  s.addRelation(country, receiver, 10);
  return std::nullopt;
}

// True for land that is neither occupied nor scarred. The province must be a valid index, as it is
// not checked here.
bool WarSystem::_standing(int province) const {
  const ProvinceState& p = sim_.state.provinces[static_cast<std::size_t>(province)];
  return p.occupier < 0 && !p.nuclearScar;
}

// Turns occupation into ownership for the given provinces and skips those without an occupier.
// Unrest of 90 would become 105 and is held at 100.
void WarSystem::_annex(const std::vector<int>& provinces) {
  GameState& s = sim_.state;
  for (const int i : provinces) {
    ProvinceState& p = s.provinces[static_cast<std::size_t>(i)];
    if (p.occupier < 0) continue;
    p.owner = p.occupier;
    p.occupier = -1;
    p.unrest = std::min(p.unrest + kFallenLandUnrest, 100.0);
  }
  // The index must be rebuilt before anyone asks who owns what: _fall goes straight on to
  // _eliminateIfEmpty, which reads the owned list.
  sim_.index.invalidateBorders();
  sim_.index.rebuild();
  sim_.economy().invalidateEffects();
}

// Hands a country's unoccupied scarred provinces to whoever occupies most of its land, so that
// they do not keep it in existence. Only the occupier is set; ownership moves later in _annex.
// Without an occupiers list, every occupier is eligible.
void WarSystem::_takeWasteland(int country, const std::optional<std::vector<int>>& occupiers) {
  GameState& s = sim_.state;
  const std::vector<int>& owned = sim_.index.owned(country);
  std::vector<int> wasteland;
  for (const int i : owned) {
    const ProvinceState& p = s.provinces[static_cast<std::size_t>(i)];
    if (p.nuclearScar && p.occupier < 0) wasteland.push_back(i);
  }
  if (wasteland.empty()) return;

  OrderedMap<int, std::int64_t> counts;
  for (const int i : owned) {
    const int occupier = s.provinces[static_cast<std::size_t>(i)].occupier;
    if (occupier < 0) continue;
    if (occupiers && std::find(occupiers->begin(), occupiers->end(), occupier) == occupiers->end()) continue;
    counts[occupier] += 1;
  }
  // With no eligible occupier the wasteland stays as it is, and the country goes on owning it.
  if (counts.empty()) return;
  int chosen = -1;
  std::int64_t most = 0;
  for (const auto& [occupier, n] : counts) {
    // The strict comparison lets the first entry win a tie: with 5 and 8 holding three provinces
    // each, the one the map lists first is chosen.
    if (n > most) {
      chosen = occupier;
      most = n;
    }
  }
  for (const int i : wasteland) s.provinces[static_cast<std::size_t>(i)].occupier = chosen;
}

// The wasteland goes first so that it already has an occupier when the taken list is gathered.
// Provinces without an occupier are not annexed, and a country that keeps one survives the last
// step.
void WarSystem::_fall(int country) {
  _takeWasteland(country);
  // Collected into a separate list because _annex rebuilds the index that owned() reads from.
  std::vector<int> taken;
  for (const int i : sim_.index.owned(country))
    if (sim_.state.provinces[static_cast<std::size_t>(i)].occupier >= 0) taken.push_back(i);
  _annex(taken);
  _eliminateIfEmpty(country);
}

// Does nothing while the index still lists a province for the country, so the index must be
// current before the call.
void WarSystem::_eliminateIfEmpty(int country, const std::vector<int>& allies) {
  GameState& s = sim_.state;
  if (!sim_.index.owned(country).empty()) return;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  c.exileHost = -1;

  std::vector<int> friends;
  // Drops the country itself, dead countries and repeats, since the passed allies and the wars
  // below can name the same one.
  const auto befriend = [&](std::int64_t f) {
    const int ally = static_cast<int>(f);
    if (ally == country || !alive(s, ally)) return;
    if (std::find(friends.begin(), friends.end(), ally) == friends.end()) friends.push_back(ally);
  };
  for (const int f : allies) befriend(f);
  for (const War* w : s.warsOf(country))
    for (const std::int64_t f : w->alliesOf(country)) befriend(f);

  const std::string name = s.nameOf(country);
  const NoticeOptions fallen{.pause = true, .alert = true};
  // Online, a fallen player becomes a refugee whether or not any friend is left; offline, the
  // friends decide between a comeback and the end.
  if (s.settings.online && s.isPlayer(country)) {
    c.refugee = true;
    c.fallDay = s.day;
    c.fallAllies = friends;
    sim_.notify(country, SimNotice(NoticeKind::danger,
                                   "سقطت " + name + " بالكامل، فانتقلنا إلى " + kRefugeLand +
                                       " لاجئين سياسيين: لا يهاجمنا أحد هناك، ونكتب في المنبر ونراسل القادة. "
                                       "ومن يحرر أي إقليم من أرضنا يقرر إعادتها لنا أو ضمها لنفسه",
                                   fallen));
    for (const int f : friends)
      if (s.isHuman(f))
        sim_.notify(f, SimNotice(NoticeKind::war,
                                 "سقطت " + name + " ولجأ قائدها إلى " + kRefugeLand +
                                     ": حرروا أي إقليم من أرضها لتعيدوها إليه",
                                 {.alert = true}));
  } else if (!s.isPlayer(country) || friends.empty()) {
    if (s.isHuman(country))
      sim_.notify(country, SimNotice(NoticeKind::danger,
                                     "سقطت " + name +
                                         " بالكامل ولم يبقَ لنا حليف يحررها. خسرنا دولتنا وأُقصينا من الجولة",
                                     fallen));
  } else {
    // Offline the allies of the moment of the fall may still bring the country back.
    c.fallDay = s.day;
    // The list is fixed at the fall, before the treaties and bloc memberships behind the alliances
    // are removed below.
    c.fallAllies = friends;
    sim_.notify(country,
                SimNotice(NoticeKind::danger,
                          "سقطت " + name + " بالكامل. أمام حلفائنا " + std::to_string(kComebackGraceDays) +
                              " يوماً لتحرير أي إقليم من أرضنا، ولو ضمّته دولة أخرى، فتعود حكومتنا إلى "
                              "الحكم؛ وإلا خسرنا دولتنا",
                          fallen));
  }

  c.alive = false;
  std::erase_if(s.armies, [country](const Army& a) { return a.owner == country; });
  std::erase_if(s.airWings, [country](const AirWing& w) { return w.owner == country; });
  std::erase_if(s.fleets, [country](const Fleet& f) { return f.owner == country; });
  // Treaties are switched off but stay in the list, so the cached treaty lookups have to be
  // dropped afterwards.
  for (Treaty& t : s.treaties)
    if (t.a == country || t.b == country) t.active = false;
  s.invalidateTreaties();
  for (Bloc& b : s.blocs) std::erase(b.members, static_cast<std::int64_t>(country));
  s.addNews(NewsItem(s.day, NewsKind::war, "نهاية دولة: " + name + " لم تعد قائمة",
                     {.countries = {country}, .importance = 3}));
  // The index points into the force lists just shortened.
  sim_.index.rebuild();
}

}  // namespace dravik
