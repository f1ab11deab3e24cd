// Who sells arms to whom, at what markup, and the checks every deal between
// two countries must pass.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr double kLowestDealRelation = 10;

// The dealers by their keys, the lowest first; a key ties on the index.
void inKeyOrder(std::vector<std::pair<double, int>>& keyed, std::vector<int>& dealers) {
  std::sort(keyed.begin(), keyed.end());
  dealers.reserve(keyed.size());
  for (const auto& [key, dealer] : keyed) dealers.push_back(dealer);
}

}  // namespace

std::vector<int> MilitarySystem::armsDealers(int country, bool computersOnly) const {
  const GameState& s = sim_.state;
  // Partners in a military bloc, read once rather than walking every bloc for every country.
  std::vector<char> blocMate(s.countries.size(), 0);
  for (const Bloc& bloc : s.blocs) {
    if (!bloc.military() ||
        std::find(bloc.members.begin(), bloc.members.end(), country) == bloc.members.end())
      continue;
    for (const std::int64_t m : bloc.members)
      if (m >= 0 && static_cast<std::size_t>(m) < blocMate.size()) blocMate[static_cast<std::size_t>(m)] = 1;
  }
  // And its defence pacts, marked from its own treaties rather than searched pair by pair.
  const std::vector<char> pactMate = s.treatyPartners(country, TreatyType::defensePact);
  const auto allied = [&](int other) {  // GameState::allied, with the pact and bloc parts from above
    const auto o = static_cast<std::size_t>(other);
    return (o < pactMate.size() && pactMate[o]) || blocMate[o];
  };
  // Its own wars out of a ceasefire, picked once: GameState::atWar for each country
  // walked every war of the world for every country.
  std::vector<const War*> fighting;
  for (const War& w : s.wars)
    if (w.active && w.ceasefireUntil < s.day && w.involves(country)) fighting.push_back(&w);
  const auto atWar = [&](int other) {
    return std::any_of(fighting.begin(), fighting.end(),
                       [&](const War* w) { return w->areEnemies(country, other); });
  };
  // Who plays, marked once: GameState::isPlayer searches the round's lists for every country.
  std::vector<char> played;
  if (computersOnly) {
    played.assign(s.countries.size(), 0);
    const auto mark = [&played](int c) {
      if (c >= 0 && static_cast<std::size_t>(c) < played.size()) played[static_cast<std::size_t>(c)] = 1;
    };
    if (s.settings.online) {
      for (const int c : s.players) mark(c);
      for (const int c : s.humans) mark(c);
    } else {
      mark(s.player);
    }
  }
  // The country's row of relations, read in place (GameState::relation for another country).
  const float* relations = s.relations.data() + static_cast<std::size_t>(country) * s.countries.size();
  std::vector<std::pair<double, int>> keyed;
  keyed.reserve(s.countries.size());
  for (const CountryState& c : s.countries) {
    const auto i = static_cast<std::size_t>(c.index);
    if (!c.alive || c.index == country || (computersOnly && i < played.size() && played[i])) continue;
    const double relation = relations[i];
    if (relation < kLowestDealRelation && !allied(c.index)) continue;
    if (atWar(c.index)) continue;
    keyed.emplace_back(-relation, c.index);
  }
  std::vector<int> dealers;
  inKeyOrder(keyed, dealers);
  return dealers;
}

void MilitarySystem::sortDealers(int country, std::vector<int>& dealers) const {
  const GameState& s = sim_.state;
  // Each relation read once; equal relations keep the atlas order.
  std::vector<std::pair<double, int>> keyed;
  keyed.reserve(dealers.size());
  for (int d : dealers) keyed.emplace_back(-s.relation(country, d), d);
  dealers.clear();
  inKeyOrder(keyed, dealers);
}

void MilitarySystem::resortDealer(int country, std::vector<int>& dealers, int dealer) const {
  const GameState& s = sim_.state;
  const auto at = std::find(dealers.begin(), dealers.end(), dealer);
  if (at == dealers.end()) return;
  dealers.erase(at);
  // sortDealers' order: the better relation first, an equal one by index.
  const double own = s.relation(country, dealer);
  const auto place = std::partition_point(dealers.begin(), dealers.end(), [&](int d) {
    const double other = s.relation(country, d);
    return other > own || (other == own && d < dealer);
  });
  dealers.insert(place, dealer);
}

bool MilitarySystem::canSellArms(int dealer, UnitType type) const {
  const CountryState& c = sim_.state.countries[static_cast<std::size_t>(dealer)];
  // The factory sum walks every province of the seller: the cheap refusal first.
  return canProduce(c, type) && factoryCapacity(dealer, unitDef(type).factory) > 0;
}

std::vector<int> MilitarySystem::armsSellers(int country, UnitType type, bool computersOnly) const {
  // Units that need their own buildings are made at home only.
  if (!unitDef(type).needsBuildings.empty()) return {};
  std::vector<int> sellers = armsDealers(country, computersOnly);
  std::erase_if(sellers, [&](int dealer) { return !canSellArms(dealer, type); });
  return sellers;
}

double MilitarySystem::armsMarkup(int buyer, int seller) const {
  const GameState& s = sim_.state;
  // Online, a human buying from a country nobody plays pays the steep price.
  if (s.settings.online && buyer >= 0 && seller >= 0 && s.isHuman(buyer) && !s.isPlayer(seller)) return 3;
  return 1.25;
}

double MilitarySystem::armsPrice(UnitType type, std::int64_t count, int buyer, int seller) const {
  return unitDef(type).cost * armsMarkup(buyer, seller) * static_cast<double>(count);
}

std::string MilitarySystem::_millions(double amount) {
  // Clamped so that any price, however absurd the count, has a text.
  return _fmt(static_cast<std::int64_t>(roundHalfAway(std::clamp(amount, -9e18, 9e18))));
}

std::optional<std::string> MilitarySystem::armsDealBlocker(int buyer, int seller, UnitType type,
                                                           std::int64_t count) const {
  const GameState& s = sim_.state;
  // A count below one would run the payment backwards.
  if (count < 1) return "كمية غير صالحة";
  // A country is no supplier of its own: it would get nine tenths of the price back.
  if (seller < 0 || seller >= s.n() || seller == buyer ||
      !s.countries[static_cast<std::size_t>(seller)].alive)
    return "المورد غير متاح";
  if (retiredUnits().contains(type)) return std::string(retiredReason());
  const UnitDef& def = unitDef(type);
  if (!def.needsBuildings.empty()) return "هذا السلاح لا يُباع: تصنعه كل دولة بنفسها";
  if (sim_.council().underArmsEmbargo(buyer)) return "أنت تحت حظر سلاح دولي";
  if (s.atWar(buyer, seller)) return "لا يمكن الشراء من عدو";
  if (std::optional<std::string> refusal = sim_.geo().unitBlocker(buyer, type)) return refusal;
  const std::string name = s.nameOf(seller);
  if (s.relation(buyer, seller) < kLowestDealRelation && !s.allied(buyer, seller))
    return "العلاقات مع " + name + " لا تسمح بصفقة سلاح";
  const CountryState& supplier = s.countries[static_cast<std::size_t>(seller)];
  if (!canProduce(supplier, type)) return name + " لا تملك تقنية هذا السلاح";
  if (factoryCapacity(seller, def.factory) <= 0) return name + " لا تنتج هذا السلاح";
  const double price = armsPrice(type, count, buyer, seller);
  if (s.countries.at(static_cast<std::size_t>(buyer)).treasury < price)
    return "الخزينة لا تكفي (" + _millions(price) + " مليون)";
  return std::nullopt;
}

}  // namespace dravik
