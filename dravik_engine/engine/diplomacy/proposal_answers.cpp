// Answers to proposals. Every branch reads what it needs of the payload first,
// so a payload that does not read leaves the proposal where it was; only then
// is the proposal taken off the list, and put back at the end of it where the
// answerer may try again (money short, the guard, a rule of joining).
#include "engine/diplomacy/proposal_answers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/commands/actions.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/economy/debt_system.h"
#include "engine/navy_air/airspace_system.h"
#include "engine/politics/dynasty_system.h"
#include "engine/season/transfer_guard.h"
#include "engine/war/coalition_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"
#include "rules/goods.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Days a counter-offer stays open.
constexpr int kCounterDays = 15;
// A computer country pays at most this share of its GDP for another's consent.
constexpr double kConsentPriceShare = 0.002;
// Years of a treaty proposal that names none.
constexpr int kDefaultYears = 5;

// Throws instead of returning a refusal. Called before consume(), it leaves the proposal on the
// list untouched.
[[noreturn]] void malformed(const char* what) {
  throw MalformedCommand(what);
}

/// A finite real under the key, the fallback when absent.
double finiteReal(const JsonIn& in, std::string_view key, double fallback) {
  // NaN makes every ordered comparison false, so without this test it would pass checks such as
  // "treasury < amount" and reach the treasuries.
  double x = in.real(key, fallback);
  if (!std::isfinite(x)) malformed("a payload amount is not finite");
  return x;
}

double finiteReal(const JsonIn& in, std::string_view key) {
  double x = in.real(key);
  if (!std::isfinite(x)) malformed("a payload amount is not finite");
  return x;
}

/// A whole number cut to int's range, for years, months and counts handed on as int.
int cutToInt(std::int64_t n) {
  // Clamped before the cast because a plain narrowing can wrap: 3000000000 becomes 2147483647
  // here, where a 32-bit wrap would give -1294967296.
  return static_cast<int>(
      std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int yearsOf(const JsonIn& in) {
  return cutToInt(in.integer("years", kDefaultYears));
}

std::string treatyName(TreatyType type) {
  return treatyNames().at(type);
}

// One answer to one proposal, built and run once by respondProposal. a_ is the country answering
// and p_ the one that proposed; the handlers swap the two in calls according to who pays, sells or
// lends, so check the direction before changing an argument order.
class Answer {
 public:
  Answer(Sim& sim, int answerer, std::vector<Proposal>::iterator found)
      : sim_(sim), s_(sim.state), a_(answerer), proposal_(*found), payload_(proposal_.payload) {
    // The proposer's number is wider than int, so its range is checked before the cast. The
    // country lookups index by p_ without a further check.
    if (proposal_.from < 0 || proposal_.from >= s_.n()) malformed("the proposer is not a country");
    p_ = static_cast<int>(proposal_.from);
  }

  // Picks the handler. Marker keys in the payload come before the proposal type, since a proposal
  // carrying one is answered by its marker whatever its type says. Counter-prices come next and
  // count only when accepting; with both prices given on a supply contract, the unit price wins.
  CommandResult run(bool accept, double price, double unitPrice) {
    const json::object& payload = proposal_.payload;
    if (payload_.flag("marry")) return marriage(accept);
    if (payload_.has("blocPact")) return blocPact(accept);
    if (payload_.has("refuge")) return refuge(accept);
    if (payload_.has("endTreaty")) return endTreaty(accept);

    bool isTreaty = proposal_.type == ProposalType::treaty;
    // Compared as a raw string, so a payload with no type, or one that is not text, just counts as
    // no supply contract instead of having to read as a treaty type.
    const json::value* type = payload.if_contains("type");
    bool supply = type && type->is_string() && type->get_string() == "supplyContract";
    if (accept && unitPrice > 0 && isTreaty && supply) return counterUnitPrice(unitPrice);
    // A treaty that already names a price cannot be countered with another one: accepting it goes
    // on to treaty(), where the answerer pays the price named.
    if (accept && price > 0 && isTreaty && !payload_.has("price")) return counterPrice(price);

    switch (proposal_.type) {
      case ProposalType::treaty:
        return treaty(accept);
      case ProposalType::peace:
        return peace(accept);
      case ProposalType::joinBloc:
        return joinBloc(accept);
      case ProposalType::callToArms:
        return callToArms(accept);
      case ProposalType::armsSale:
        return armsSale(accept);
      case ProposalType::airHost:
        return airHost(accept);
      case ProposalType::loan:
        return loan(accept);
      case ProposalType::threat:
        return threat(accept);
      case ProposalType::operation:
        return operation(accept);
      // Either answer to these two kinds only takes the proposal off the list.
      case ProposalType::aid:
      case ProposalType::election:
        break;
    }
    consume();
    return CommandResult::done();
  }

 private:
  std::string nameOf(int country) const { return s_.nameOf(country); }
  CountryState& country(int c) { return s_.countries[static_cast<std::size_t>(c)]; }

  // Matches the id and the addressee together, as respondProposal does, so an entry with the same
  // id for another country stays. Finding nothing is harmless. The search is made afresh because
  // no iterator into the list is kept.
  void consume() {
    auto it = std::find_if(s_.proposals.begin(), s_.proposals.end(),
                           [&](const Proposal& p) { return p.id == proposal_.id && p.to == proposal_.to; });
    if (it != s_.proposals.end()) s_.proposals.erase(it);
  }

  // Pushes the saved copy, id included, so the same proposal can be answered again. Call it only
  // after consume(), or the list would hold the proposal twice.
  CommandResult putBack(std::string refusal) {
    s_.proposals.push_back(proposal_);
    return CommandResult::fail(std::move(refusal));
  }

  void notifyProposer(NoticeKind kind, std::string text, NoticeOptions options = {}) {
    sim_.notify(p_, SimNotice(kind, std::move(text), std::move(options)));
  }

  // Turns another system's answer into a command result: a filled first is the refusal, otherwise
  // second is the text of success.
  static CommandResult pairAnswer(std::pair<std::optional<std::string>, std::string> answer) {
    if (answer.first) return CommandResult::fail(std::move(*answer.first));
    return CommandResult::done(std::move(answer.second));
  }

  // ---- kinds told by a marker key ----

  CommandResult marriage(bool accept) {
    consume();
    if (!accept) {
      s_.addRelation(a_, p_, -2);
      notifyProposer(NoticeKind::diplomacy, "رفضت " + nameOf(a_) + " عرض المصاهرة");
      return CommandResult::done("رفضت المصاهرة");
    }
    // Checked at the time of the answer, because the houses may have changed since the offer. A
    // blocked marriage is not put back: the proposal is already spent.
    if (std::optional<std::string> reason = sim_.dynasty().marriageBlocker(p_, a_)) {
      return CommandResult::fail(std::move(*reason));
    }
    sim_.dynasty().marry(p_, a_);
    notifyProposer(NoticeKind::success, "قبلت " + nameOf(a_) + " المصاهرة: تمّ الزواج");
    return CommandResult::done("تمّ الزواج بين البيتين");
  }

  CommandResult blocPact(bool accept) {
    consume();
    return pairAnswer(sim_.blocAffairs().answerPact(a_, proposal_.payload, accept));
  }

  CommandResult refuge(bool accept) {
    consume();
    return pairAnswer(sim_.war().answerRefuge(a_, proposal_.payload, accept));
  }

  CommandResult endTreaty(bool accept) {
    std::int64_t id = payload_.integer("endTreaty");
    consume();
    // The treaty may have ended while the proposal waited, so only an active one counts. Its name
    // is copied below before endTogether changes the treaty.
    auto it = std::find_if(s_.treaties.begin(), s_.treaties.end(),
                           [id](const Treaty& t) { return t.id == id && t.active; });
    if (it == s_.treaties.end()) return CommandResult::fail("انتهت هذه المعاهدة بالفعل");
    std::string kind = treatyName(it->type);
    if (accept) {
      sim_.diplomacy().endTogether(*it);
      return CommandResult::done("انتهت معاهدة " + kind + " مع " + nameOf(p_) + " بالتراضي");
    }
    // A refusal changes nothing in the treaty itself; the proposer is only told that it still
    // holds.
    notifyProposer(NoticeKind::warning,
                   "رفضت " + nameOf(a_) + " إنهاء معاهدة " + kind +
                       " الدائمة. تبقى سارية، ونقضها من طرفنا وحدنا يجلب عقوبات مجلس الأمن",
                   {.alert = true});
    return CommandResult::done("رفضت إنهاء المعاهدة: تبقى سارية");
  }

  // ---- counter-offers on treaties ----

  CommandResult counterUnitPrice(double unitPrice) {
    // A copy with the new unit price written in; the saved proposal keeps its old terms. The copy
    // feeds both the draft a computer judges and the payload sent back to a player.
    json::object terms = payload_.obj("terms");
    terms["price"] = unitPrice;
    TreatyDraft draft{TreatyType::supplyContract, yearsOf(payload_), terms};
    Good good = JsonIn(terms).enumeration<Good>("good");
    // A unit price out of bounds leaves the proposal pending for another try.
    if (std::optional<std::string> refusal = sim_.diplomacy().supplyPriceError(good, unitPrice)) {
      return CommandResult::fail(std::move(*refusal));
    }
    std::string quoted = goodUnitPrice(good, unitPrice);
    consume();
    if (s_.isPlayer(p_)) {
      // Starts from the whole old payload, so its other keys travel along and only the terms
      // differ. Proposer and addressee change places, and the other player may in turn name
      // another unit price.
      json::object payload = proposal_.payload;
      payload["terms"] = terms;
      sim_.diplomacy().proposeTo("وافق لتوقيع العقد بهذا السعر، أو حدد سعراً آخر للوحدة، أو ارفض.", a_,
                                 nameOf(a_) + " توافق على عقد التوريد بسعر " + quoted, p_,
                                 ProposalType::treaty, payload, kCounterDays);
      return CommandResult::done("أُرسل سعرك (" + quoted + ") إلى " + nameOf(p_));
    }
    // A computer proposer answers at once by a draw: with a chance of 0.3, a draw of 0.25 signs
    // and one of 0.7 refuses. After a refusal the proposal is gone. The original proposer stays
    // the first party when signing.
    double chance = sim_.diplomacy().acceptance(a_, p_, draft);
    if (s_.rng.nextDouble() < chance) {
      sim_.diplomacy().sign(p_, a_, draft);
      return CommandResult::done("وافقت " + nameOf(p_) + " على السعر (" + quoted + ") ووُقّع عقد التوريد");
    }
    return CommandResult::fail("رفضت " + nameOf(p_) + " السعر الذي حددته (" + quoted + ")");
  }

  // The answerer agrees to a treaty in return for money from the proposer. A player gets the
  // condition back as a new proposal with the price in its payload; a computer pays at once or
  // refuses, and its refusal ends the matter.
  CommandResult counterPrice(double price) {
    TreatyType type = payload_.enumeration<TreatyType>("type");
    int years = yearsOf(payload_);
    json::object terms = payload_.has("terms") ? json::object(payload_.obj("terms")) : json::object();
    consume();
    std::string kind = treatyName(type);
    std::string rounded = amountText(price, nouns::million);
    if (s_.isPlayer(p_)) {
      json::object payload = proposal_.payload;
      // This key marks the new proposal as priced. If A proposes and B asks 300, A receives a
      // proposal from B with price 300, and on accepting it A is the answerer and pays B in
      // treaty().
      payload["price"] = price;
      sim_.diplomacy().proposeTo(
          "ادفع المبلغ لتُوقّع المعاهدة فوراً، أو ارفض.\nالمدة: " + sim_.diplomacy().durationText(type, years),
          a_, nameOf(a_) + " توافق على " + kind + " مقابل " + rounded, p_, ProposalType::treaty, payload,
          kCounterDays);
      return CommandResult::done("أُرسل شرطك إلى " + nameOf(p_) + ": " + rounded + " مقابل الموافقة");
    }
    CountryState& payer = country(p_);
    // Both limits must hold: with a GDP of 1000000 the share allows 2000, but a treasury of 1500
    // lowers that to 1500, so 1800 is refused. The consent chance is not asked here; the price
    // alone decides.
    if (!(price <= kConsentPriceShare * payer.gdp && price <= payer.treasury)) {
      return CommandResult::fail("رفضت " + nameOf(p_) + " دفع " + rounded);
    }
    // Signed before the money moves, so a treaty that cannot be made costs nobody anything.
    sim_.diplomacy().sign(p_, a_, TreatyDraft{type, years, terms});
    payer.treasury -= price;
    country(a_).treasury += price;
    // The two treasuries were changed directly above, so the transfer has to be logged by its own
    // call.
    sim_.diplomacy().logTransfer(p_, a_, "price", "ثمن موافقة على " + kind, price);
    return CommandResult::done("دفعت " + nameOf(p_) + " " + rounded + " ووُقعت " + kind);
  }

  // ---- by proposal type ----

  CommandResult treaty(bool accept) {
    // Refusing reads nothing from the payload, so even a treaty whose terms do not read can be
    // turned down. It costs 3 points of relation.
    if (!accept) {
      consume();
      s_.addRelation(a_, p_, -3);
      return CommandResult::done();
    }
    TreatyType type = payload_.enumeration<TreatyType>("type");
    TreatyDraft draft{type, yearsOf(payload_),
                      payload_.has("terms") ? json::object(payload_.obj("terms")) : json::object()};
    double price = finiteReal(payload_, "price", 0);
    consume();
    std::string kind = treatyName(type);
    // A price means the proposer wants payment for its consent, so the answerer pays it. Both
    // checks come before signing and put the proposal back, which lets the answerer accept later;
    // a treasury exactly equal to the price is enough.
    if (price > 0) {
      std::string rounded = amountText(price, nouns::million);
      if (country(a_).treasury < price) return putBack("الخزينة لا تكفي لدفع " + rounded);
      if (std::optional<std::string> refusal = sim_.guard().blocker(a_, p_, price)) return putBack(*refusal);
      // Signed before the payment, so a treaty that cannot be made costs nothing.
      sim_.diplomacy().sign(p_, a_, draft);
      sim_.guard().pay(a_, p_, "price", "ثمن موافقة على " + kind, price);
      notifyProposer(NoticeKind::success, "دفعت " + nameOf(a_) + " " + rounded + " ووُقعت " + kind);
    } else {
      sim_.diplomacy().sign(p_, a_, draft);
    }
    return CommandResult::done("وُقعت معاهدة " + kind);
  }

  // Null when the war has ended or never existed, so callers must test it. The pointer leads into
  // the state's own list and should not be held across changes to that list.
  War* activeWar(std::int64_t id) {
    auto it =
        std::find_if(s_.wars.begin(), s_.wars.end(), [id](const War& w) { return w.id == id && w.active; });
    return it == s_.wars.end() ? nullptr : &*it;
  }

  // Reads the keys that peaceProposalPayload writes. The terms are rebuilt and checked in full
  // before consume(), even when the answer is no. A mediation goes to the diplomacy system instead
  // and carries none of these terms.
  CommandResult peace(bool accept) {
    if (payload_.has("mediation")) {
      consume();
      return CommandResult::done(sim_.diplomacy().answerMediation(a_, proposal_.payload, accept));
    }
    PeaceTerms terms;
    for (const json::value& p : payload_.listOrEmpty("annex")) {
      std::int64_t province = jsonInt(p);
      // A province outside the world cannot change hands.
      if (province < 0 || province >= static_cast<std::int64_t>(s_.provinces.size()))
        malformed("an annexed province is not in the world");
      terms.annex.push_back(static_cast<int>(province));
    }
    terms.reparations = finiteReal(payload_, "reparations", 0);
    if (terms.reparations < 0) malformed("negative reparations");
    terms.vassal = payload_.boolean("vassal", false);
    terms.white = payload_.boolean("white", false);
    // The side that offered the terms is treated as the winner; a payload without the key counts
    // the attackers as such.
    bool winnerIsAttacker = payload_.boolean("winnerIsAttacker", true);
    std::int64_t warId = payload_.integer("war");
    consume();
    War* war = activeWar(warId);
    // A war that ended in the meantime and a plain refusal close alike: the proposal is gone,
    // nothing else changes and no text is returned.
    if (!war || !accept) return CommandResult::done();
    sim_.war().makePeace(*war, terms, winnerIsAttacker);
    return CommandResult::done("انتهت الحرب");
  }

  CommandResult joinBloc(bool accept) {
    const json::value* id = payload_.find("bloc");
    consume();
    // A bloc id that is missing or not text matches no bloc, which ends the same way as a bloc
    // dissolved since the invitation.
    auto it = std::find_if(s_.blocs.begin(), s_.blocs.end(),
                           [&](const Bloc& b) { return id && id->is_string() && b.id == id->get_string(); });
    if (it == s_.blocs.end() || !accept) return CommandResult::done();
    if (std::optional<std::string> refusal = sim_.diplomacy().oneBloc(a_, &*it)) return putBack(*refusal);
    std::string name = it->name;
    sim_.diplomacy().joinBloc(*it, a_);
    return CommandResult::done("انضممت إلى " + name);
  }

  CommandResult callToArms(bool accept) {
    std::int64_t warId = payload_.integer("war");
    const json::value* side = payload_.find("side");
    // Only "d" means the defenders; anything else, a missing side included, means the attackers.
    bool defenders = side && side->is_string() && side->get_string() == "d";
    consume();
    War* war = activeWar(warId);
    // Tested before the refusal, so declining a call to a war that is already over never reaches
    // _refuseCall.
    if (!war) return CommandResult::done();
    if (!accept) {
      sim_.war()._refuseCall(a_, p_);
      return CommandResult::done("رفضت النداء — تضررت سمعتك");
    }
    if (std::optional<std::string> refusal = sim_.war().canJoin(*war, a_, defenders))
      return putBack(*refusal);
    sim_.war().joinWar(*war, a_, defenders);
    return CommandResult::done("دخلت الحرب إلى جانب " + nameOf(p_));
  }

  // The flag "buy" turns the roles round: with it the proposer buys from the answerer, without it
  // the answerer buys from the proposer. buyArms takes the buyer first and the seller second in
  // both cases.
  CommandResult armsSale(bool accept) {
    bool buy = payload_.flag("buy");
    UnitType unit = payload_.enumeration<UnitType>("unit");
    std::int64_t count = payload_.integer("count");
    consume();
    const std::string& unitName = unitDef(unit).name;
    MilitarySystem& military = sim_.military();
    if (buy) {
      if (!accept) {
        notifyProposer(NoticeKind::warning, "رفضت " + nameOf(a_) + " بيعنا " + unitName,
                       {.topic = "diplomacy"});
        return CommandResult::done("رُفض طلب الشراء");
      }
      // The purchase can still fail after consent. Both sides then learn the reason, and the
      // proposal is not put back, so the buyer has to ask again.
      if (std::optional<std::string> refusal = military.buyArms(p_, a_, unit, count, true)) {
        notifyProposer(NoticeKind::warning,
                       "وافقت " + nameOf(a_) + " على بيعنا " + unitName + " لكن الصفقة تعذرت: " + *refusal,
                       {.topic = "diplomacy"});
        return CommandResult::fail(std::move(*refusal));
      }
      notifyProposer(NoticeKind::success,
                     "وافقت " + nameOf(a_) + " على بيعنا " + unitName + ": وُقّعت الصفقة وهي في الطريق",
                     {.alert = true, .topic = "diplomacy"});
      return CommandResult::done("وافقت على البيع: وُقّعت الصفقة ووصل الثمن إلى خزينتنا");
    }
    if (!accept) return CommandResult::done();
    return CommandResult::of(military.buyArms(a_, p_, unit, count, true), "تم توقيع صفقة السلاح");
  }

  CommandResult airHost(bool accept) {
    consume();
    if (!accept) {
      notifyProposer(NoticeKind::warning, "رفضت " + nameOf(a_) + " استضافة طيراننا");
      return CommandResult::done("رُفض الطلب");
    }
    sim_.airspace().grant(a_, p_);
    return CommandResult::done("نستضيف الآن طيران " + nameOf(p_) + " في مطاراتنا");
  }

  CommandResult loan(bool accept) {
    double amount = finiteReal(payload_, "amount");
    int months = cutToInt(payload_.integer("months"));
    double rate = finiteReal(payload_, "rate");
    consume();
    if (!accept) {
      notifyProposer(NoticeKind::warning, "رفضت " + nameOf(a_) + " طلب القرض");
      return CommandResult::done("رُفض طلب القرض");
    }
    if (std::optional<GrantRefusal> refusal = sim_.debts().grant(a_, p_, months, amount, rate)) {
      // Only a lender short of money gets the proposal back, since it may have the sum later. Any
      // other refusal by the debt system drops the request.
      if (refusal->lenderShort) return putBack(std::move(refusal->text));
      return CommandResult::fail(std::move(refusal->text));
    }
    return CommandResult::done("أقرضنا " + nameOf(p_) + " " + amountText(amount, nouns::million));
  }

  CommandResult threat(bool accept) {
    // Read before the answer is looked at, so an amount that does not read stops a refusal as well
    // as a payment. An absent amount counts as 0.
    double amount = finiteReal(payload_, "amount", 0);
    // A negative ransom would pay the one threatened.
    if (amount < 0) malformed("negative ransom");
    consume();
    CountryState& answerer = country(a_);
    if (!accept) {
      s_.addRelation(a_, p_, -15);
      CountryState& proposer = country(p_);
      // Both marks are day numbers counted from today: refused on day 100, the casus belli is set
      // to 465 and a computer proposer's preparation to 120. A human proposer gets only the casus
      // belli and chooses its own target.
      proposer.casusBelli[a_] = s_.day + 365;
      if (!s_.isHuman(p_)) {
        proposer.aiTarget = a_;
        proposer.aiPrep = s_.day + 20;
      }
      // Approval stops at 100, so 98 rises to 100 and not 102. On the paying side prestige stops
      // at 0 in the same way: 3 falls to 0.
      answerer.approval = std::min(100.0, answerer.approval + 4);
      return CommandResult::done("رفضنا الإنذار — استعد للتصعيد!");
    }
    std::string rounded = amountText(amount, nouns::million);
    if (answerer.treasury < amount) return putBack("الخزينة لا تكفي لدفع " + rounded);
    // The guard is asked before anything is paid, so its refusal leaves treasury, relations and
    // prestige as they were and the threat open.
    if (std::optional<std::string> refusal = sim_.guard().blocker(a_, p_, amount)) return putBack(*refusal);
    sim_.guard().pay(a_, p_, "threat", "رضوخ لتهديد", amount);
    s_.addRelation(a_, p_, 10);
    answerer.prestige = std::max(0.0, answerer.prestige - 5);
    return CommandResult::done("دفعنا " + rounded + " دولار لتجنب التصعيد");
  }

  CommandResult operation(bool accept) {
    std::int64_t id = payload_.integer("op");
    consume();
    auto it = std::find_if(s_.coalitionOps.begin(), s_.coalitionOps.end(),
                           [id](const CoalitionOperation& op) { return op.id == id; });
    if (it == s_.coalitionOps.end()) return CommandResult::done();
    if (!accept) {
      // The organizer recorded in the operation is told, which need not be the country that sent
      // this proposal.
      sim_.notify(it->organizer,
                  SimNotice(NoticeKind::diplomacy, nameOf(a_) + " اعتذرت عن المشاركة في العملية المشتركة"));
      return CommandResult::done("اعتذرنا عن المشاركة");
    }
    if (std::optional<std::string> refusal = sim_.coalition().joinDefault(a_, id)) return putBack(*refusal);
    return CommandResult::done("انضممنا إلى العملية المشتركة بأقوى جيش يصل في الموعد");
  }

  Sim& sim_;
  GameState& s_;
  int a_;
  int p_ = 0;
  // Must stay declared before payload_, which is initialised from its payload: members are set up
  // in the order of declaration.
  const Proposal proposal_;  // a copy: the list changes under it
  JsonIn payload_;
};

}  // namespace

// Finds the proposal by id and addressee, so a country answering one addressed to another gets the
// same reply as for an expired one. A price of 0 or less means no counter-offer, and both prices
// are ignored on a refusal.
CommandResult respondProposal(Sim& sim, int country, std::int64_t id, bool accept, double price,
                              double unitPrice) {
  auto& proposals = sim.state.proposals;
  auto found = std::find_if(proposals.begin(), proposals.end(),
                            [&](const Proposal& p) { return p.id == id && p.to == country; });
  if (found == proposals.end()) return CommandResult::fail("انتهت صلاحية العرض");
  return Answer(sim, country, found).run(accept, price, unitPrice);
}

}  // namespace dravik
