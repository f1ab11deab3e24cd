// Whether a country accepts a treaty draft, signing it, the fee and price
// limits that keep treaties from draining a party, how long a treaty runs, and
// ending one by consent.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/diplomacy/treaty_terms.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "rules/era.h"
#include "rules/goods.h"

namespace dravik {

namespace {

// Minimum length, in years, of a dated treaty that hosts bases.
constexpr int kBaseTreatyYears = 30;
constexpr double kSupplyPriceCap = 3;
// Yearly ceiling on a treaty's fee, as a share of the payer's GDP; maxFee turns it into a daily
// sum.
constexpr double kFeeShareOfGdp = 0.015;

// Adds up the levels of all branches, so one branch at level 6 weighs as much as two at level 3.
double techSum(const CountryState& c) {
  double sum = 0;
  for (const auto& [branch, level] : c.tech) sum += static_cast<double>(level);
  return sum;
}

}  // namespace

namespace terms {

double paymentShare(Good good) {
  return categoryShare(goodDef(good).category);
}

std::string treatyName(TreatyType type) {
  // Each era's table is made once: a signing, an ending and an expiry each ask for one
  // name, and making the whole table for it cost more than the rest of a signing's texts.
  static const std::array<OrderedMap<TreatyType, std::string>, 2> names = [] {
    // treatyNames takes no era, so the era in force when it is called decides the names. The
    // modern table must be taken before the medieval guard is created; the second call, in the
    // return, runs under that guard.
    ScopedEra modern(Era::modern);
    OrderedMap<TreatyType, std::string> modernNames = treatyNames();
    ScopedEra medieval(Era::medieval);
    return std::array<OrderedMap<TreatyType, std::string>, 2>{std::move(modernNames), treatyNames()};
  }();
  // Index 0 is modern and 1 medieval, matching the order in which the array is filled.
  return names[isMedieval() ? 1 : 0].at(type);
}

}  // namespace terms

// Highest fee per day: a GDP of 730,000 allows 10,950 a year, which is 30 a day.
double DiplomacySystem::maxFee(int country) const {
  return sim_.state.countries.at(static_cast<std::size_t>(country)).gdp * kFeeShareOfGdp / 365;
}

// One day's output of the smaller economy. Fees are weighed against it, so the same sum impresses
// a small partner more than a large one.
double DiplomacySystem::feeBase(int proposer, int target) const {
  const GameState& s = sim_.state;
  return std::min(s.countries.at(static_cast<std::size_t>(proposer)).gdp,
                  s.countries.at(static_cast<std::size_t>(target)).gdp) /
         365;
}

double DiplomacySystem::supplyMaxPrice(Good good) const {
  return kSupplyPriceCap * sim_.economy().price(good);
}

std::optional<std::string> DiplomacySystem::supplyPriceError(Good good, double unitPrice) const {
  const double max = supplyMaxPrice(good);
  // The 0.1% margin lets a price at the limit through despite rounding: at a market price of 100
  // the limit is 300, and offers up to 300.3 pass.
  if (!(unitPrice > 1.001 * max)) return std::nullopt;
  return "سعر الوحدة أعلى من المسموح: الحد 3 أضعاف سعر السوق (" + goodUnitPrice(good, max) + ")";
}

// Raises a short base treaty to 30 years: 5 becomes 30, while 40 stays 40. Zero or less means no
// end date and is returned unchanged, as are the years of treaties without bases.
int DiplomacySystem::baseYears(TreatyType type, int years) const {
  // A base is worth building only when it stays for a generation.
  if (hostsBases(type) && years >= 1 && years < kBaseTreatyYears) return kBaseTreatyYears;
  return years;
}

std::string DiplomacySystem::durationText(TreatyType type, int years) const {
  // The text shows the length sign will really use, so a base treaty drafted for 5 years reads as
  // 30.
  const int b = baseYears(type, years);
  if (b < 1) return "دائمة حتى يلغيها أحد الطرفين";
  // Arabic needs four forms: one year, the dual for two, the plural from 3 to 10, and the singular
  // again from 11.
  std::string text = b == 1    ? std::string("سنة")
                     : b == 2  ? std::string("سنتان")
                     : b <= 10 ? std::to_string(b) + " سنوات"
                               : std::to_string(b) + " سنة";
  const GameSettings& settings = sim_.state.settings;
  const double minutes = settings.realMinutesPerDay();
  if (settings.online && minutes > 0) {
    // Two years at 10 real minutes per game day are 730 days, or 7,300 minutes, which is about
    // five real days.
    text += " في اللعبة (حوالي " + realSpanAr(b * 365.0 * minutes) + " بالوقت الحقيقي)";
  }
  return text;
}

// Scores the draft from the addressee's side and returns a value from 0 to 1. Terms shared by all
// treaty types come first, then those of the draft's type, then personality, war and difficulty;
// 0.5 is added at the end, so a score of zero means an even chance. It changes nothing in the
// state.
double DiplomacySystem::acceptance(int proposer, int addressee, const TreatyDraft& draft) const {
  const GameState& s = sim_.state;
  const CountryState& p = s.countries.at(static_cast<std::size_t>(proposer));
  const CountryState& t = s.countries.at(static_cast<std::size_t>(addressee));
  const double rel = s.relation(proposer, addressee);
  // Above 1 the proposer is the stronger. The 1 added on both sides avoids division by zero and
  // makes two powerless countries equal.
  const double ratio =
      (sim_.military().nationalPower(proposer) + 1) / (sim_.military().nationalPower(addressee) + 1);
  const bool isolationist = t.personality == AiPersonality::isolationist;

  // Relations of 40 and a reputation of 70 give 0.20 + 0.08 = 0.28, or 0.78 once the final 0.5 is
  // added, before the type has its say.
  double score = rel / 200 + (p.reputation - 50) / 250 + p.mod("treatyAcceptance");
  const auto feeTerm = [&] {
    // A fee above the proposer's ceiling earns no more than the ceiling itself. For two equal
    // economies of 365,000 the base is 1,000 and the ceiling 15, so the fee term tops out at 0.6.
    const double fee = std::min(terms::real(draft.terms, "feePerDay"), maxFee(proposer));
    return fee / std::max(feeBase(proposer, addressee), 1.0) * 40;
  };
  switch (draft.type) {
    case TreatyType::freeTrade: {
      const std::int64_t law = t.laws.valueOr("trade", 1);
      score += law == 0 ? -0.10 : law == 2 ? 0.25 : 0.15;
      break;
    }
    case TreatyType::supplyContract: {
      const std::optional<Good> good = terms::good(draft.terms);
      const double world = good ? sim_.economy().price(*good) : 0;
      // Without a good or a world price the offer reads as one at the market price.
      const double price = terms::real(draft.terms, "price");
      // The price as a multiple of the market price; 1 is neutral for both sides.
      const double share = world > 0 ? price / world : 1;
      // A seller likes a high price and a buyer a low one: at 1.5 times the market the selling
      // addressee gains 1.1, while a buying one loses 0.9.
      if (terms::country(draft.terms, "seller") == addressee) {
        score += (share - 1) * 2 + 0.1;
        const double made = good ? t.produced[static_cast<std::size_t>(*good)] : 0;
        // A seller that makes less than 80% of the promised quantity is reluctant, whatever the
        // price.
        if (made < 0.8 * terms::real(draft.terms, "qty")) score -= 0.4;
      } else {
        score += (1 - share) * 2 + 0.1;
      }
      break;
    }
    case TreatyType::nonAggression:
      score += 0.15;
      // A clearly stronger proposer makes the promise of peace more welcome, but an addressee
      // whose AI already has that proposer as its target holds back.
      if (ratio > 1.3) score += 0.15;
      if (t.aiTarget == proposer) score -= 0.5;
      break;
    case TreatyType::defensePact:
      if (rel < 25) score -= 0.4;
      if (s.atWarAny(proposer)) score -= 0.35;
      // Zero at half the addressee's strength, negative below that, and capped at 0.25 from a
      // ratio of about 2.17.
      score += std::min((ratio - 0.5) * 0.15, 0.25);
      if (isolationist) score -= 0.3;
      if (t.personality == AiPersonality::loyal) score += 0.1;
      break;
    case TreatyType::militaryAccess:
      score -= 0.2;
      if (s.allied(proposer, addressee)) score += 0.3;
      // An addressee at peace is wary of opening its land to a country that is fighting.
      if (s.atWarAny(proposer) && !s.atWarAny(addressee)) score -= 0.25;
      break;
    case TreatyType::baseRights:
      score += feeTerm() - 0.25;
      break;
    case TreatyType::navalPort:
      score += feeTerm() - 0.25;
      // A landlocked addressee loses twice the whole width of the 0 to 1 result.
      if (!sim_.geo().hasCoast(addressee)) score -= 2;
      break;
    case TreatyType::intelSharing:
      score += rel > 40 ? 0.15 : -0.15;
      break;
    case TreatyType::techCooperation:
      // Ten levels ahead add 0.30 to the flat 0.05; a proposer that lags behind lowers the score
      // at the same rate.
      score += (techSum(p) - techSum(t)) * 0.03 + 0.05;
      break;
    case TreatyType::borderSettlement:
      score += t.casusBelli.contains(proposer) ? -0.10 : 0.15;
      break;
    case TreatyType::transitRights:
      score += feeTerm();
      break;
    case TreatyType::waterSharing:
      score += 0.1;
      break;
    case TreatyType::armsLimitation:
      score += ratio > 1 ? 0.15 : -0.1;
      break;
    case TreatyType::vassal:
      // Outside the medieval era the strength and neighbour terms are skipped for a flat penalty.
      if (!s.medieval()) {
        score -= 0.8;
        break;
      }
      // Three times the strength gives 0.15, five times 0.35, and the gain stops at 0.65 from a
      // ratio of 8. Between 2 and 3 it costs 0.25, below that 0.9.
      score += ratio >= 3 ? std::min((ratio - 3) * 0.1, 0.5) + 0.15 : ratio >= 2 ? -0.25 : -0.9;
      if (!sim_.index.landNeighbors(proposer).contains(addressee)) score -= 0.3;
      break;
    // These types add no term of their own; the shared terms decide alone.
    case TreatyType::ceasefire:
    case TreatyType::demilitarizedZone:
    case TreatyType::reparations:
      break;
  }
  if (t.personality == AiPersonality::mediator) score += 0.05;
  if (isolationist) score -= 0.1;
  if (s.atWar(proposer, addressee)) score -= 1;
  // Difficulty tilts proposals made by humans; those between computer countries are scored alike
  // at all levels.
  if (s.isHuman(proposer)) {
    switch (s.difficulty) {
      case Difficulty::easy:
        score += 0.1;
        break;
      case Difficulty::normal:
        break;
      case Difficulty::hard:
        score -= 0.07;
        break;
      case Difficulty::nightmare:
        score -= 0.15;
        break;
    }
  }
  return std::clamp(score + 0.5, 0.0, 1.0);
}

// Puts the draft in force without consulting acceptance or supplyPriceError, so those belong
// before the call. The returned reference is to the entry stored in the state's list, not to a
// copy.
Treaty& DiplomacySystem::sign(int a, int b, const TreatyDraft& draft) {
  GameState& s = sim_.state;
  const std::string name = terms::treatyName(draft.type);
  sim_.council().violate(a, b, "diplomacy", "وقّعت " + name + " مع " + s.nameOf(b));
  sim_.council().violate(b, a, "diplomacy", "وقّعت " + name + " مع " + s.nameOf(a));

  Treaty treaty;
  treaty.id = s.newId();
  treaty.type = draft.type;
  treaty.a = a;
  treaty.b = b;
  treaty.startDay = s.day;
  // A draft without years keeps the default endDay of Treaty. A 5-year base treaty signed on day
  // 100 ends on day 100 + 30 * 365 = 11,050; the cast widens the product before it is multiplied.
  if (draft.years > 0)
    treaty.endDay = s.day + static_cast<std::int64_t>(baseYears(draft.type, draft.years)) * 365;
  treaty.terms = draft.terms;
  // The local treaty is moved from here on, so later lines work from draft, a and b.
  s.treaties.push_back(std::move(treaty));
  s.noteTreatyAdded();
  sim_.season().treatySigned(a);
  sim_.season().treatySigned(b);

  s.addRelation(a, b, draft.type == TreatyType::defensePact ? 15 : 6);
  if (!s.settings.online) {
    const bool major = draft.type == TreatyType::defensePact || draft.type == TreatyType::freeTrade;
    s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                       s.nameOf(a) + " و" + s.nameOf(b) + " توقعان معاهدة " + name,
                       {.countries = {a, b}, .importance = major ? 2 : 1}));
  }
  s.tally(a, "treaties");
  s.tally(b, "treaties");
  // Runs once the treaty is in the list, so the recalculation can take it into account.
  sim_.economy().updateTradeEfficiency();
  return s.treaties.back();
}

// Ends the treaty today by clearing its active flag and replacing its end day. The entry stays in
// the list, and relations between the two are left as they are.
void DiplomacySystem::endTogether(Treaty& treaty) {
  GameState& s = sim_.state;
  treaty.active = false;
  treaty.endDay = s.day;
  const std::string name = terms::treatyName(treaty.type);
  const int a = static_cast<int>(treaty.a), b = static_cast<int>(treaty.b);
  if (!s.settings.online) {
    s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                       s.nameOf(a) + " و" + s.nameOf(b) + " تنهيان معاهدة " + name + " بالتراضي",
                       {.countries = {a, b}}));
  }
  // Visits the pair in both orders, so that each party's notice names the other one.
  for (auto [party, other] : {std::pair{a, b}, std::pair{b, a}}) {
    sim_.notify(party, SimNotice(NoticeKind::diplomacy,
                                 "انتهت معاهدة " + name + " مع " + s.nameOf(other) + " بموافقة الطرفين"));
  }
  sim_.economy().updateTradeEfficiency();
}

}  // namespace dravik
