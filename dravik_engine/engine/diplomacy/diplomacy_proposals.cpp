// Proposing treaties, the one channel of proposals to human leaders, the texts
// that present an offer, secret treaties coming to light and the log of money
// moved between countries.

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/diplomacy/treaty_terms.h"
#include "engine/economy/economy_system.h"
#include "engine/politics/politics_system.h"
#include "engine/war/geography_system.h"
#include "model/json_util.h"
#include "rules/goods.h"

namespace dravik {

namespace {

// Upper bound of the money log; logTransfer drops the oldest entries beyond it.
constexpr std::size_t kTransferLogLimit = 3000;

/// Terms that no treaty can carry out: a negative or unreadable amount, a good
/// that is none, a seller outside the treaty.
std::optional<std::string> termsError(const json::object& terms, int from, int to) {
  struct Amount {
    std::string_view key;
    const char* refusal;
  };
  for (const Amount& a : {Amount{"qty", "كمية غير صالحة"}, Amount{"price", "سعر غير صالح"},
                          Amount{"feePerDay", "مبلغ غير صالح"}, Amount{"perDay", "مبلغ غير صالح"}}) {
    const json::value* v = terms.if_contains(a.key);
    // A missing amount is accepted, as is zero; only a value that is present can be refused.
    if (!v) continue;
    if (!v->is_number()) return std::string(a.refusal);
    const double x = v->to_number<double>();
    if (!std::isfinite(x) || x < 0) return std::string(a.refusal);
  }
  if (terms.contains("good") && !terms::good(terms)) return std::string("سلعة غير معروفة");
  if (terms.contains("seller")) {
    const std::optional<int> seller = terms::country(terms, "seller");
    // An unreadable seller comes back as an empty optional, which differs from both countries, and
    // is refused here too.
    if (seller != from && seller != to) return std::string("البائع ليس طرفاً في العقد");
  }
  return std::nullopt;
}

}  // namespace

// Full price in influence of proposing a treaty. proposalRefusal demands the whole sum; propose
// then charges all of it or half, depending on who is asked.
double DiplomacySystem::influenceCost(TreatyType type) {
  switch (type) {
    case TreatyType::defensePact:
      return 25;
    case TreatyType::baseRights:
    case TreatyType::navalPort:
      return 20;
    case TreatyType::techCooperation:
      return 15;
    case TreatyType::freeTrade:
    case TreatyType::intelSharing:
      return 12;
    default:
      return 8;
  }
}

// Checks without changing anything and returns the first obstacle, or nothing if the proposal may
// go out. The terms come first, so the price read further down is known to be a finite number of
// at least zero if it is present.
std::optional<std::string> DiplomacySystem::proposalRefusal(int country, int other,
                                                            const TreatyDraft& draft) const {
  const GameState& s = sim_.state;
  if (std::optional<std::string> refusal = termsError(draft.terms, country, other)) return refusal;
  const double cost = influenceCost(draft.type);
  if (s.countries.at(static_cast<std::size_t>(country)).influence < cost)
    return sim_.politics().influenceShort(country, "اقتراح المعاهدة", cost);
  // Supply contracts are exempt, so the same two countries may hold several at once; any other
  // type can be in force only once between them.
  if (draft.type != TreatyType::supplyContract && s.hasTreaty(country, other, draft.type))
    return std::string("المعاهدة قائمة بالفعل");
  // The port lies in the other country, so it is that country's coast that counts, not the
  // proposer's.
  if (draft.type == TreatyType::navalPort && !sim_.geo().hasCoast(other))
    return s.nameOf(other) + " بلا ساحل: لا ميناء فيها لأسطولنا";
  if (draft.type == TreatyType::supplyContract) {
    if (std::optional<Good> good = terms::good(draft.terms))
      return supplyPriceError(*good, terms::real(draft.terms, "price"));
  }
  return std::nullopt;
}

// Two paths after the common check. A human partner gets a proposal and decides later; a computer
// partner is settled at once by a draw against acceptance, and sign runs only when it agrees. A
// result of true therefore means sent in the first case and signed in the second.
std::pair<bool, std::string> DiplomacySystem::propose(int country, int other, const TreatyDraft& draft) {
  GameState& s = sim_.state;
  if (std::optional<std::string> refusal = proposalRefusal(country, other, draft)) return {false, *refusal};
  CountryState& proposer = s.countries.at(static_cast<std::size_t>(country));
  const double cost = influenceCost(draft.type);
  const std::string name = terms::treatyName(draft.type);
  if (s.isPlayer(other)) {
    proposeTo(offerText(draft, other), country, s.nameOf(country) + " تقترح " + name, other,
              ProposalType::treaty, draft.toJson());
    // Half price for an offer to a human: a defense pact costs 12.5 of the 25 that had to be
    // available.
    proposer.influence -= cost / 2;
    return {true, "أُرسل العرض"};
  }
  // Charged before the draw, so a computer's refusal still costs the full influence, plus one
  // point of relations.
  proposer.influence -= cost;
  const double chance = acceptance(country, other, draft);
  if (s.rng.nextDouble() >= chance) {
    s.addRelation(country, other, -1);
    return {false, s.nameOf(other) + " رفضت العرض"};
  }
  sign(country, other, draft);
  return {true, s.nameOf(other) + " وافقت على " + name};
}

// Written for the country that receives the offer: passing it on as the viewer makes supplyTermsAr
// speak of selling or buying from that side.
std::string DiplomacySystem::offerText(const TreatyDraft& draft, int to) const {
  std::string text;
  const std::string description = treatyDescriptions().at(draft.type);
  if (!description.empty()) text = description + "\n";
  if (draft.type == TreatyType::supplyContract && terms::good(draft.terms)) {
    text += "الشروط: " + supplyTermsAr(draft.terms, to) + "\n";
  }
  return text + "المدة: " + durationText(draft.type, draft.years);
}

std::string DiplomacySystem::supplyTermsAr(const json::object& terms, int viewer) const {
  const Good good = terms::good(terms).value_or(Good::oil);
  const double qty = terms::real(terms, "qty");
  const double price = terms::real(terms, "price");
  const double market = sim_.economy().price(good);
  const double max = supplyMaxPrice(good);
  // Without a positive market price the percentage falls back to 100, which avoids a division by
  // zero. A price of 60 against a market of 40 shows as 150.
  const std::string pct = market > 0 ? wholeNumber(price / market * 100) : "100";
  std::string text = terms::country(terms, "seller") == viewer ? "نبيعهم" : "نشتري منهم";
  text += " " + goodAmount(good, qty) + " يومياً من " + goodDef(good).name;
  text += " بسعر " + goodUnitPrice(good, price) + " (" + pct + "% من سعر السوق " +
          goodUnitPrice(good, market) + "). ";
  if (price > max) text += "يُدفع بحد أقصى " + goodUnitPrice(good, max) + " للوحدة (3 أضعاف السوق). ";
  // The daily value uses the capped price: 2 units at a price of 50 with a maximum of 40 count as
  // 80 before the payment share is applied.
  return text + "قيمة العقد " + oneDecimal(qty * std::min(price, max) * terms::paymentShare(good)) +
         " مليون يومياً.";
}

// Stores the proposal and notifies the recipient. An open proposal with the same sender,
// recipient, type and title makes the call a silent no-op: the new body, payload and term are
// dropped and the caller gets no sign of it. Texts that should coexist therefore need different
// titles.
void DiplomacySystem::proposeTo(std::string_view body, int from, std::string_view title, int to,
                                ProposalType type, const json::object& payload, int days) {
  GameState& s = sim_.state;
  const bool pending = std::any_of(s.proposals.begin(), s.proposals.end(), [&](const Proposal& p) {
    return p.from == from && p.to == to && p.type == type && p.title == title;
  });
  if (pending) return;
  Proposal p;
  p.id = s.newId();
  p.type = type;
  p.from = from;
  p.to = to;
  p.day = s.day;
  p.expires = s.day + days;
  p.title = std::string(title);
  p.body = std::string(body);
  p.payload = payload;
  s.proposals.push_back(std::move(p));
  sim_.notify(to,
              SimNotice(NoticeKind::diplomacy, std::string(title),
                        {.pause = s.settings.pauseOffers, .alert = s.isPlayer(from), .topic = "diplomacy"}));
}

// Words a real-time span in the largest fitting unit: days from 2880 minutes, hours from 90,
// minutes below. Arabic has its own form for two, a plural for 3 to 10 and the singular from 11
// on; 600 minutes take the plural and 660 the singular.
std::string DiplomacySystem::realSpanAr(double minutes) {
  if (minutes >= 2880) {
    const std::int64_t n = std::llround(minutes / 1440);
    return countedText(n, nouns::day, CountCase::after);
  }
  if (minutes >= 90) {
    // From 90 minutes up the rounding gives at least 2, so a form for a single hour is not needed.
    // The branch ends at 48 hours, which keeps the simple test against 10 sufficient.
    const std::int64_t n = std::llround(minutes / 60);
    if (n == 2) return "ساعتين";
    return std::to_string(n) + (n > 10 ? " ساعة" : " ساعات");
  }
  const std::int64_t n = std::llround(minutes);
  // Zero and fractions that round down to it are also worded as one minute.
  if (n <= 1) return "دقيقة";
  if (n == 2) return "دقيقتين";
  return std::to_string(n) + (n > 10 ? " دقيقة" : " دقائق");
}

// Brings to light every active secret treaty between the two countries, in whichever order they
// signed, with one news item for each.
void DiplomacySystem::revealSecret(int x, int y, std::string_view where) {
  GameState& s = sim_.state;
  for (Treaty& t : s.treaties) {
    if (!t.active || !((t.a == x && t.b == y) || (t.a == y && t.b == x))) continue;
    if (!terms::flag(t.terms, "secret")) continue;
    // Clearing the flag makes the revelation happen once: a repeated call skips this treaty at the
    // check above.
    t.terms["secret"] = false;
    t.terms["revealed"] = s.day;
    s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                       "عاجل: انكشف تحالف سري! " + s.nameOf(x) + " و" + s.nameOf(y) + " بينهما " +
                           terms::treatyName(t.type) + " سرية، ظهرت في " + std::string(where),
                       {.countries = {x, y}, .importance = 3}));
  }
}

// Only keeps the record; no balance is changed here, so the caller has to move the money itself.
void DiplomacySystem::logTransfer(int from, int to, std::string_view kind, std::string_view note,
                                  double amount) {
  GameState& s = sim_.state;
  MoneyTransfer t;
  t.day = s.day;
  t.from = from;
  t.to = to;
  t.amount = amount;
  t.kind = std::string(kind);
  t.reason = std::string(note);
  s.moneyTransfers.push_back(std::move(t));
  if (s.moneyTransfers.size() > kTransferLogLimit) {
    // Entries are appended in order, so the front holds the oldest. The erase cuts back to the
    // limit in one go, however far it was exceeded: 3005 entries lose the first 5.
    s.moneyTransfers.erase(s.moneyTransfers.begin(),
                           s.moneyTransfers.end() - static_cast<std::ptrdiff_t>(kTransferLogLimit));
  }
}

}  // namespace dravik
