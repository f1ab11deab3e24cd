#include "engine/ai/ai_diplomacy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/core/unit_counts.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/economy/economy_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"
#include "rules/goods.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr double kMinInfluence = 15;
constexpr int kRandomCandidates = 4;
constexpr std::size_t kNeighbourCandidates = 3;
constexpr std::size_t kMaxBlocMembers = 40;
constexpr int kThreatDays = 20;

// What a computer country may offer a human in an arms sale.
constexpr std::array kSaleUnits = {UnitType::fighterGen45, UnitType::tankGen4, UnitType::longRangeAirDefense,
                                   UnitType::combatDrone, UnitType::frigate};

TreatyDraft draft(TreatyType type, int years, json::object terms = {}) {
  TreatyDraft d;
  d.type = type;
  d.years = years;
  d.terms = std::move(terms);
  return d;
}

bool isMember(const Bloc& bloc, int country) {
  return std::find(bloc.members.begin(), bloc.members.end(), country) != bloc.members.end();
}

bool alive(const GameState& s, int country) {
  return country >= 0 && country < s.n() && s.countries[static_cast<std::size_t>(country)].alive;
}

}  // namespace

void AiDiplomacy::plan(int country, double threat) {
  GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (c.influence < kMinInfluence) return;
  DiplomacySystem& diplomacy = sim_.diplomacy();
  MilitarySystem& military = sim_.military();

  std::vector<int> candidates;
  const auto addOnce = [&candidates](int n) {
    if (std::find(candidates.begin(), candidates.end(), n) == candidates.end()) candidates.push_back(n);
  };
  for (int i = 0; i < kRandomCandidates; ++i) {
    const int n = static_cast<int>(s.rng.nextInt(s.n()));
    if (n != country && alive(s, n)) addOnce(n);
  }
  {
    const std::set<int>& neighbours = sim_.index.landNeighbors(country);
    std::size_t taken = 0;
    for (auto it = neighbours.begin(); it != neighbours.end() && taken < kNeighbourCandidates; ++it, ++taken)
      addOnce(*it);
  }

  for (const int n : candidates) {
    if (s.isPlayer(n)) {
      _towardHuman(country, n);
      continue;
    }
    const double r = s.relation(country, n);
    if (s.atWar(country, n)) continue;
    if (r > 25 && !s.hasTreaty(country, n, TreatyType::freeTrade) && s.rng.nextDouble() < 0.08) {
      diplomacy.propose(country, n, draft(TreatyType::freeTrade, 10));
      continue;
    }
    if (r > 55 && threat > 0.5 && !s.hasTreaty(country, n, TreatyType::defensePact) &&
        !s.sameMilitaryBloc(country, n) && s.rng.nextDouble() < 0.15) {
      diplomacy.propose(country, n, draft(TreatyType::defensePact, 10));
      continue;
    }
    if (r < -10 && threat > 0.6 &&
        (military.nationalPower(n) + 1) / (military.nationalPower(country) + 1) > 1.4 &&
        !s.hasTreaty(country, n, TreatyType::nonAggression) && s.rng.nextDouble() < 0.2) {
      diplomacy.propose(country, n, draft(TreatyType::nonAggression, 5));
      continue;
    }
    if (r > 10 && r < 60) {
      if (s.rng.nextDouble() < 0.15) diplomacy.stateVisit(country, n);
    } else if (r < -65 && c.personality != AiPersonality::trader && s.rng.nextDouble() < 0.08) {
      diplomacy.sanction(country, n);
    }
  }

  // One application per pass, to the first bloc that would likely take the country.
  if (s.rng.nextDouble() < 0.08) {
    for (std::size_t i = 0; i < s.blocs.size(); ++i) {
      Bloc& bloc = s.blocs[i];
      if (isMember(bloc, country) || bloc.members.size() > kMaxBlocMembers) continue;
      if (diplomacy.blocJoinChance(bloc, country) <= 0.6) continue;
      if (s.rng.nextDouble() < 0.3) {
        diplomacy.requestJoin(bloc, country);
        break;
      }
    }
  }

  if (!s.settings.online && s.rng.nextDouble() < 0.0008 && c.influence > 150 && c.rank >= 1 && c.rank <= 30 &&
      (c.personality == AiPersonality::superpower || c.personality == AiPersonality::mediator)) {
    const bool economic = s.rng.nextDouble() < 0.5;
    const std::string name = s.nameOf(country);
    const std::size_t before = s.blocs.size();
    const std::optional<std::string> refused =
        economic ? diplomacy.createBloc(country, "منتدى " + name + " للتعاون", "economic")
                 : diplomacy.createBloc(country, "تحالف " + name + " الدفاعي", "military");
    if (!refused && s.blocs.size() > before) {
      const std::size_t founded = s.blocs.size() - 1;
      const std::set<int> neighbours = sim_.index.landNeighbors(country);
      for (const int n : neighbours)
        if (s.relation(country, n) > 30) diplomacy.invite(s.blocs[founded], n);
    }
  }

  for (std::size_t i = 0; i < s.blocs.size(); ++i) {
    if (s.blocs[i].leader != country) continue;
    if (s.rng.nextDouble() >= 0.05) continue;
    const int e = static_cast<int>(s.rng.nextInt(s.n()));
    if (e != country && !isMember(s.blocs[i], e) && alive(s, e) && s.relation(country, e) > 35)
      diplomacy.invite(s.blocs[i], e);
  }
}

void AiDiplomacy::_towardHuman(int country, int human) {
  GameState& s = sim_.state;
  if (s.atWar(country, human)) return;
  if (s.rng.nextDouble() >= 0.25) return;
  DiplomacySystem& diplomacy = sim_.diplomacy();
  MilitarySystem& military = sim_.military();
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const CountryState& h = s.countries.at(static_cast<std::size_t>(human));
  const double r = s.relation(country, human);
  const std::string name = s.nameOf(country);

  if (r > 30 && !s.hasTreaty(country, human, TreatyType::freeTrade)) {
    diplomacy.proposeTo("إلغاء الجمارك بين البلدين: +كفاءة التجارة وعلاقات أفضل.", country,
                        name + " تقترح اتفاقية تجارة حرة", human, ProposalType::treaty,
                        draft(TreatyType::freeTrade, 10).toJson());
    return;
  }
  if (r > 55 && !s.allied(country, human)) {
    diplomacy.proposeTo("الهجوم على أحدنا هجوم على الآخر. تقوّي ردعنا معاً.", country,
                        name + " تعرض معاهدة دفاع مشترك", human, ProposalType::treaty,
                        draft(TreatyType::defensePact, 10).toJson());
    return;
  }

  // A supply contract for the first good the computer lacks and the human sells abroad.
  for (const auto& [good, def] : goodDefs()) {
    const std::size_t g = enumIndex(good);
    const bool lacks = c.shortage[g] >= 0.1 || c.traded[g] > 0;
    if (!lacks || h.traded[g] >= 0) continue;
    const double qty = std::round(std::min(0.6 * -h.traded[g], 0.5 * c.civilDemand[g]));
    if (!(qty > 0)) continue;
    const double price = sim_.economy().price(good) * (1.02 + 0.08 * s.rng.nextDouble());
    json::object terms{{"seller", human}, {"good", toName(good)}, {"qty", qty}, {"price", price}};
    diplomacy.proposeTo(goodAmount(good, qty) + " يومياً لمدة 3 سنوات بسعر " + goodUnitPrice(good, price) +
                            " (أعلى من السوق).",
                        country, name + " تطلب عقد توريد " + def.name, human, ProposalType::treaty,
                        draft(TreatyType::supplyContract, 3, std::move(terms)).toJson());
    return;
  }

  if (r > 20 && s.atlasRef().countries.at(static_cast<std::size_t>(country)).armsIndustry >= 2 &&
      s.rng.nextDouble() < 0.3) {
    const UnitType unit = s.rng.pick(std::span<const UnitType>(kSaleUnits));
    // The medieval catalogue has none of these types.
    if (!unitDefs().contains(unit) || !military.canProduce(c, unit)) return;
    const UnitDef& def = unitDef(unit);
    if (military.factoryCapacity(country, def.factory) <= 0) return;
    const std::int64_t count = def.domain == UnitDomain::sea ? 2 : def.cost > 100 ? 4 : 24;
    diplomacy.proposeTo(unitCountText(count, unit) + " بقيمة " +
                            wholeNumber(military.armsPrice(unit, count)) +
                            " مليون دولار مع التدريب والصيانة.",
                        country, name + " تعرض صفقة سلاح", human, ProposalType::armsSale,
                        json::object{{"unit", toName(unit)}, {"count", count}});
    return;
  }

  if (r < -40 && c.personality == AiPersonality::expansionist &&
      sim_.war().militaryRatio(country, human) > 1.6) {
    const bool claim = sim_.war().hasCasusBelli(country, human);
    const double amount = h.gdp * (claim ? 0.01 : 0.005);
    const std::string text =
        claim ? "تطالب " + name + " بتعويض قدره " + wholeNumber(amount) + " مليون دولار وإلا ستلجأ للقوة."
              : "تطالب " + name + " بوقف \"الاستفزازات\" ودفع " + wholeNumber(amount) +
                    " مليون دولار، وتلوّح بالتصعيد.";
    diplomacy.proposeTo(text, country, "إنذار من " + name, human, ProposalType::threat,
                        json::object{{"amount", amount}}, kThreatDays);
  }
}

}  // namespace dravik
