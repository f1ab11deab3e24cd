// Command rows of relations, war and the security council. The executor itself
// cancels treaties, words declarations, calls to arms and resolutions, and
// picks the army of a joint operation; answers to proposals and peace offers
// have files of their own.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/message_system.h"
#include "engine/diplomacy/peace_offers.h"
#include "engine/diplomacy/proposal_answers.h"
#include "engine/diplomacy/treaty_terms.h"
#include "engine/politics/dynasty_system.h"
#include "engine/war/coalition_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"

namespace dravik::actions {

namespace {

// The longest term a player can ask for; readTreatyCommand cuts longer ones down to it and does
// not refuse them.
constexpr int kMaxTreatyYears = 50;
// Measured with textLength on the cleaned reason: 200 passes and 201 is refused. The lower limit
// below applies online only, where 2 is refused and 3 passes.
constexpr std::size_t kMaxAidReason = 200;
constexpr std::size_t kMinOnlineAidReason = 3;
constexpr int kDefaultOperationDays = 7;

// Stops at the ends of int where a plain cast would wrap. With a 32-bit int, 5000000000 becomes
// 2147483647; the cast alone would give 705032704, a plausible but wrong number.
int cutToInt(std::int64_t n) {
  return static_cast<int>(
      std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// A finite number above 0 under the key of the terms, else the refusal.
double positiveTerm(const json::value& v, const char* refusal) {
  // A wrong type is a malformed command; a number with a bad value gets the wording the caller
  // chose.
  if (!v.is_number()) throw MalformedCommand("a treaty term is not a number");
  double x = v.to_number<double>();
  // Infinity, 0 and negative numbers are all refused, so a stored term is always a usable amount.
  if (!std::isfinite(x) || !(x > 0)) throw InvalidCommand(refusal);
  return x;
}

/// The terms a player may set on a treaty of the type. Everything else, and in
/// particular the keys the engine writes itself ("bloc", "endBy", "secret",
/// "revealed"), is left out.
json::object playerTerms(TreatyType type, const json::object& given, int country, int partner) {
  // Starts empty and copies only what a branch below accepts, so a new term stays invisible to
  // players until it gets a branch here. No key is required in this function.
  json::object terms;
  for (const auto& entry : given) {
    std::string_view key = entry.key();
    const json::value& v = entry.value();
    // A supply contract handles its keys entirely in this branch. A "feePerDay" sent with one is
    // dropped, since the later branches are not reached.
    if (type == TreatyType::supplyContract) {
      if (key == "good") {
        if (!v.is_string() || !fromName<Good>(v.get_string())) throw MalformedCommand("unknown good");
        terms[key] = v;
      } else if (key == "seller") {
        // The seller delivers from its own stock: it must be one of the two parties.
        std::int64_t seller = CommandExecutor::readInt(v);
        // Compared at full width, before any narrowing, so a huge number cannot wrap into the
        // number of one of the parties.
        if (seller != country && seller != partner) throw MalformedCommand("a third country as seller");
        terms[key] = seller;
      } else if (key == "qty") {
        terms[key] = positiveTerm(v, "كمية غير صالحة");
      } else if (key == "price") {
        terms[key] = positiveTerm(v, "سعر غير صالح");
      }
    } else if (key == "feePerDay" && (type == TreatyType::baseRights || type == TreatyType::navalPort ||
                                      type == TreatyType::transitRights)) {
      // A fee of 0 is refused, not taken as free. A treaty without a fee leaves the key out.
      terms[key] = positiveTerm(v, "مبلغ غير صالح");
    } else if (key == "perDay" && type == TreatyType::reparations) {
      terms[key] = positiveTerm(v, "مبلغ غير صالح");
    }
  }
  return terms;
}

// The separator goes in before every name but the first, so one name stands alone and an empty
// list gives an empty text.
std::string joinedNames(CommandExecutor& x, const std::vector<int>& countries, std::string_view separator) {
  std::string out;
  for (int c : countries) {
    if (!out.empty()) out += separator;
    out += x.nameOf(c);
  }
  return out;
}

/// The text form of a list element, as the any-text arguments read one.
std::string textForm(const json::value& v) {
  // Taken without quotation marks, which the JSON writer at the end would add.
  if (v.is_string()) return std::string(v.get_string());
  // Null becomes an empty text, not the word null.
  if (v.is_null()) return {};
  if (v.is_int64()) return std::to_string(v.get_int64());
  if (v.is_uint64()) return std::to_string(v.get_uint64());
  return writeJson(v);
}

/// Each element of the list under the key read by the reader; absent is empty.
template <class Read>
auto listOf(const CommandArgs& a, std::string_view key, Read read) {
  // The element type is whatever the reader returns. The call inside decltype is not evaluated, so
  // nothing is read at this point.
  std::vector<decltype(read(a[key]))> out;
  const json::value& v = a[key];
  if (v.is_null()) return out;
  if (!v.is_array()) throw MalformedCommand("not a list");
  // The reader may throw, and then the whole list is refused. No element is skipped.
  for (const json::value& e : v.get_array()) out.push_back(read(e));
  return out;
}

}  // namespace

CommandResult visit(CommandExecutor& x, int country, const CommandArgs& a) {
  int other = x.readOther(country, a["c"]);
  return CommandResult::of(x.sim().diplomacy().stateVisit(country, other), "تمت الزيارة الرسمية");
}

CommandResult aid(CommandExecutor& x, int country, const CommandArgs& a) {
  // Amount and reason are checked before the receiver is read, and nothing is sent until all three
  // have passed.
  double amount = a.real("v");
  if (!std::isfinite(amount) || !(amount > 0)) throw InvalidCommand("مبلغ غير صالح");
  // Cleaned first, so the limits count the text that is really sent on and not characters that
  // cleaning removes.
  std::string reason = MessageSystem::clean(a.optText("r"));
  std::size_t length = textLength(reason);
  if (length > kMaxAidReason) throw InvalidCommand("سبب التحويل طويل");
  // Online the administration reviews transfers and needs to know why.
  if (x.sim().state.settings.online && length < kMinOnlineAidReason) {
    return CommandResult::fail("اكتب سبب التحويل: تراجعه الإدارة لمنع التلاعب");
  }
  int receiver = x.readOther(country, a["c"]);
  return CommandResult::of(x.sim().diplomacy().sendAid(country, receiver, reason, amount), "أُرسل التحويل");
}

CommandResult sanction(CommandExecutor& x, int country, const CommandArgs& a) {
  int target = x.readOther(country, a["c"]);
  if (a.flag("on")) {
    x.sim().diplomacy().sanction(country, target);
  } else {
    x.sim().diplomacy().liftSanction(country, target);
  }
  return CommandResult::done();
}

CommandResult condemn(CommandExecutor& x, int country, const CommandArgs& a) {
  int target = x.readOther(country, a["c"]);
  return CommandResult::of(x.sim().diplomacy().condemn(country, target), "صدر بيان الإدانة");
}

// Turns the arguments into a partner and a draft without changing the world, so it can also serve
// code that only wants to examine an offer.
std::pair<int, TreatyDraft> readTreatyCommand(CommandExecutor& x, int country, const CommandArgs& a) {
  TreatyDraft draft;
  draft.type = a.name<TreatyType>("type");
  // Clamped while still 64 bits wide, then cast, so no input can wrap: -3 becomes 0 and 80 becomes
  // 50.
  draft.years =
      static_cast<int>(std::clamp<std::int64_t>(CommandExecutor::readInt(a["years"]), 0, kMaxTreatyYears));
  const json::value& given = a["terms"];
  // Absent terms are fine and leave the draft's terms empty; any other type than a map is refused.
  if (!given.is_null() && !given.is_object()) throw MalformedCommand("terms are not a map");
  // Must come before the terms are filtered, because the seller of a supply contract is compared
  // with the partner.
  int partner = x.readOther(country, a["c"]);
  if (given.is_object()) draft.terms = playerTerms(draft.type, given.get_object(), country, partner);
  return {partner, std::move(draft)};
}

CommandResult treaty(CommandExecutor& x, int country, const CommandArgs& a) {
  auto [partner, draft] = readTreatyCommand(x, country, a);
  DiplomacySystem& diplomacy = x.sim().diplomacy();
  if (std::optional<std::string> refusal = diplomacy.proposalRefusal(country, partner, draft))
    return CommandResult::fail(std::move(*refusal));
  // An offer that passes is made: influence spent, the partner asked. A
  // computer partner's no (drawn from the world's generator, relation -1) is
  // that offer's outcome and answered as done like its yes, so that every
  // refusal still leaves the world as it was.
  return CommandResult::done(diplomacy.propose(country, partner, draft).second);
}

// Ending a treaty takes one of several routes, and their order matters, since a treaty can fit
// more than one. First come the bloc passage that cannot be ended here, then fealty, permanent
// treaties with a player, and a host closing a base. Whatever is left is cancelled at once.
CommandResult cancelTreaty(CommandExecutor& x, int country, const CommandArgs& a) {
  Sim& sim = x.sim();
  GameState& state = sim.state;
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  // The treaty must be active and have the country as a party; all other cases get the same
  // refusal as an unknown id.
  auto it = std::find_if(state.treaties.begin(), state.treaties.end(), [&](const Treaty& t) {
    return t.id == id && t.active && (t.a == country || t.b == country);
  });
  if (it == state.treaties.end()) throw InvalidCommand("المعاهدة غير موجودة");
  Treaty& treaty = *it;
  // playerTerms never copies this key, so a player's offer cannot carry it. The type is tested
  // before get_bool(), which requires a boolean.
  const json::value* bloc = treaty.terms.if_contains("bloc");
  if (bloc && bloc->is_bool() && bloc->get_bool()) {
    throw InvalidCommand("هذا المرور العسكري يأتي من عضويتكما في تكتل واحد، ويبقى ما دمتما فيه");
  }
  if (state.medieval() && treaty.type == TreatyType::vassal) {
    return CommandResult::done(sim.dynasty().breakFealty(country, treaty));
  }
  // The range is tested before the number is used as an index. A partner that is no longer alive
  // does not count as a human partner.
  std::int64_t other = treaty.other(country);
  bool humanPartner = other >= 0 && other < state.n() && state.isPlayer(static_cast<int>(other)) &&
                      state.countries[static_cast<std::size_t>(other)].alive;
  // A treaty without an end day is not simply cancelled when a living player holds the other side.
  // This comes before the base test, so a permanent base treaty with a player also goes this way.
  if (!treaty.endDay && humanPartner) {
    return CommandResult::done(sim.diplomacy().endPermanent(country, treaty));
  }
  // Noted before the cancellation, because the last step still needs to know it.
  bool baseTreaty = hostsBases(treaty.type);
  // Party a is the guest and b the host. Only the host closing the base meets the penalty; a guest
  // that gives up its base goes on to the ordinary cancellation.
  if (baseTreaty && treaty.b == country) {
    // The guest's name is taken before the call changes the treaty.
    std::string guest = x.nameOf(treaty.a);
    // The answer names the sanction the council really imposed.
    std::string penalty = sim.diplomacy().hostClosesBase(country, treaty);
    return CommandResult::done("أُلغيت معاهدة القاعدة: عادت قوات " + guest +
                               " إلى بلدها، وفرض مجلس الأمن علينا " + penalty);
  }
  // The notice below still reads the treaty's type, so this call has to leave the entry in place.
  sim.diplomacy().cancelTreaty(country, treaty);
  // An online round carries no news of it, so a player on the other side hears of it here, with the
  // case at the court it gives him.
  if (state.settings.online && humanPartner) {
    sim.notify(static_cast<int>(other),
               SimNotice(NoticeKind::diplomacy,
                         "نقضت " + x.nameOf(country) + " معاهدة " + terms::treatyName(treaty.type) +
                             " معنا من طرف واحد: يحق لنا مقاضاتها أمام المحكمة الدولية",
                         {.alert = true}));
  }
  // The guest's bases close today, not at the next daily check.
  if (baseTreaty) sim.deploy().daily();
  return CommandResult::done("أُلغيت المعاهدة");
}

CommandResult marry(CommandExecutor& x, int country, const CommandArgs& a) {
  int other = x.readOther(country, a["c"]);
  // The first value is true on success, so the result is picked by hand and not passed to
  // CommandResult::of.
  auto [done, text] = x.sim().dynasty().proposeMarriage(country, other);
  return done ? CommandResult::done(std::move(text)) : CommandResult::fail(std::move(text));
}

CommandResult respond(CommandExecutor& x, int country, const CommandArgs& a) {
  // Refuses infinite and negative prices but lets 0 through. Both prices are checked whatever the
  // answer is, so a bad price also stops a rejection.
  auto priceOf = [&](std::string_view key) {
    double price = a.optReal(key);
    if (!std::isfinite(price) || price < 0) throw InvalidCommand("سعر غير صالح");
    return price;
  };
  double price = priceOf("price");
  double unitPrice = priceOf("unit");
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  bool accept = a.flag("ok");
  return respondProposal(x.sim(), country, id, accept, price, unitPrice);
}

CommandResult warFund(CommandExecutor& x, int country, const CommandArgs& a) {
  int member = x.readCountry(a["c"]);
  double amount = CommandExecutor::readNum(a["a"]);
  UnitMap units = CommandExecutor::readUnitMap(a["u"]);
  // One call carries both units and money, with the units first.
  return CommandResult::of(x.sim().blocAffairs().warFund(country, member, units, amount),
                           "وصل التمويل الحربي إلى " + x.nameOf(member));
}

CommandResult councilNote(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string text = a.anyText("x");
  return CommandResult::of(x.sim().council().announce(country, text), "وصل بيانك إلى كل قادة العالم");
}

CommandResult mediate(CommandExecutor& x, int country, const CommandArgs& a) {
  // Uses readWar, not readMyWar, because a mediator need not be a party to the war.
  War& war = x.readWar(a["war"]);
  // Filled by mediate() with the countries whose consent is still open. Empty after a success
  // means the ceasefire has already begun.
  std::vector<int> waiting;
  if (std::optional<std::string> refusal = x.sim().diplomacy().mediate(country, war, waiting)) {
    return CommandResult::fail(std::move(*refusal));
  }
  if (waiting.empty()) return CommandResult::done("نجحت الوساطة: وقف إطلاق النار 60 يوماً");
  return CommandResult::done("أُرسل عرض الوساطة إلى " + joinedNames(x, waiting, " و") +
                             ": يبدأ وقف إطلاق النار حين يوافقون");
}

CommandResult declare(CommandExecutor& x, int country, const CommandArgs& a) {
  int target = x.readOther(country, a["c"]);
  Sim& sim = x.sim();
  // Asked before the bloc's gate, so a war that is not allowed anyway never reaches the leadership
  // as a request.
  if (std::optional<std::string> refusal = sim.war().canDeclare(country, target)) {
    return CommandResult::fail(std::move(*refusal));
  }
  if (Bloc* bloc = sim.blocAffairs().warGate(country, target)) {
    // The bloc's leadership decides; no war starts here.
    WarGoalType goal = CommandExecutor::readGoal(a["goal"]);
    // Filing the request is the whole result of the order, so it is answered as done with the text
    // from askWar().
    return CommandResult::done(sim.blocAffairs().askWar(*bloc, country, target, goal));
  }
  // Read before declare(), so an unknown goal throws while there is still peace.
  WarGoalType goal = a.name<WarGoalType>("goal");
  War& war = sim.war().declare(country, target, goal);
  // The allies are called at once, as part of the declaration. The callAllies row can repeat the
  // call later in the war.
  AllyCall call = sim.war().callAllies(war, country);
  if (call.noAllies()) return CommandResult::done("بدأت الحرب!");
  return CommandResult::done("بدأت الحرب! " + x.allyCallText(call));
}

CommandResult callAllies(CommandExecutor& x, int country, const CommandArgs& a) {
  War& war = x.readMyWar(country, a["war"]);
  AllyCall call = x.sim().war().callAllies(war, country);
  // Having no allies is a failure here, because calling them is all this order does. In declare
  // the war has begun either way.
  if (call.noAllies()) {
    return CommandResult::fail(
        "ليس لدينا حلفاء نستدعيهم: وقّع حلف دفاع مشترك أو انضم إلى تكتل عسكري، ثم استدعِهم");
  }
  std::string text = x.allyCallText(call);
  // Allies exist, but none joined and none is left to answer, so the order fails with the text
  // that explains it.
  if (call.joined.empty() && call.asked.empty()) return CommandResult::fail(std::move(text));
  return CommandResult::done(std::move(text));
}

CommandResult leaveWar(CommandExecutor& x, int country, const CommandArgs& a) {
  War& war = x.readMyWar(country, a["war"]);
  // leaveWar() below gives no refusal to this row, so this test has to come first.
  if (std::optional<std::string> refusal = x.sim().war().canLeave(war, country)) {
    return CommandResult::fail(std::move(*refusal));
  }
  x.sim().war().leaveWar(war, country);
  return CommandResult::done("خرجنا من الحرب");
}

CommandResult peace(CommandExecutor& x, int country, const CommandArgs& a) {
  War& war = x.readMyWar(country, a["war"]);
  PeaceTerms terms;
  terms.white = a.flag("white");
  for (std::int64_t p : CommandExecutor::ints(a["annex"])) {
    // A number beyond int names no province; offerPeace drops it with the others it cannot give.
    terms.annex.push_back(p < 0 || p > std::numeric_limits<int>::max() ? -1 : static_cast<int>(p));
  }
  double reparations = a.optReal("rep");
  // An infinite sum would be written into the proposal and the saved world.
  if (!std::isfinite(reparations)) throw InvalidCommand("قيمة غير صالحة");
  // A negative sum counts as none: -500 becomes 0, so an offer cannot turn reparations into a
  // payment the other way.
  terms.reparations = std::max(0.0, reparations);
  terms.vassal = a.flag("vassal");
  terms.demilitarize = a.flag("demil");
  return offerPeace(x.sim(), country, war, terms);
}

CommandResult operation(CommandExecutor& x, int country, const CommandArgs& a) {
  War& war = x.readMyWar(country, a["war"]);
  int p = x.readProvince(a["p"]);
  // Each army is read on behalf of the country and only its id is kept. One bad entry stops the
  // whole order.
  std::vector<std::int64_t> armies =
      listOf(a, "armies", [&](const json::value& v) { return x.readArmy(country, v).id; });
  Sim& sim = x.sim();
  // An order without armies asks the engine to pick one. opJoin has no such choice and passes an
  // empty list on as it is.
  if (armies.empty()) {
    // The strongest army that can get there, the earliest in the list on a tie.
    const Army* best = nullptr;
    double bestPower = 0;
    for (const Army& army : sim.state.armies) {
      // Armies that already have a sea target are passed over, as are those of other countries.
      if (army.owner != country || army.seaTarget >= 0) continue;
      if (!sim.coalition().planFor(army, p)) continue;
      double power = sim.military().armyPower(army);
      // The test for no best yet admits the first candidate even at power 0. Strictly greater
      // keeps the earlier one on a tie: powers 40, 55, 55 choose the second army.
      if (!best || power > bestPower) {
        best = &army;
        bestPower = power;
      }
    }
    // If no army can get there the list stays empty, and launch() has to answer for that.
    if (best) armies.push_back(best->id);
  }
  // Absent days mean the default of 7. A given number is cut to the range of int by cutToInt, not
  // refused.
  std::optional<std::int64_t> days = a.optNumber("days");
  auto [refusal, text] =
      sim.coalition().launch(country, war, p, armies, days ? cutToInt(*days) : kDefaultOperationDays);
  return CommandResult::of(std::move(refusal), std::move(text));
}

CommandResult opJoin(CommandExecutor& x, int country, const CommandArgs& a) {
  std::vector<std::int64_t> armies =
      listOf(a, "armies", [&](const json::value& v) { return x.readArmy(country, v).id; });
  std::int64_t op = CommandExecutor::readInt(a["op"]);
  return CommandResult::of(x.sim().coalition().join(country, op, armies),
                           "انضممنا إلى العملية المشتركة: تنطلق جيوشنا في موعدها");
}

CommandResult campaign(CommandExecutor& x, int country, const CommandArgs&) {
  return CommandResult::of(x.sim().council().campaign(country), "بدأت حملة المقعد");
}

CommandResult ballot(CommandExecutor& x, int country, const CommandArgs& a) {
  const json::value& r = a["r"];
  // The fallback for everything but the two known words: an absent value, a number or an unknown
  // text also votes for "seat". The type is tested first because get_string() requires a string.
  std::string seat = "seat";
  if (r.is_string() && (r.get_string() == "perm" || r.get_string() == "pres"))
    seat = std::string(r.get_string());
  int candidate = x.readCountry(a["c"]);
  return CommandResult::of(x.sim().council().ballot(country, candidate, seat), "سُجّل صوتك في انتخابات المجلس");
}

CommandResult vote(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["r"]);
  auto& resolutions = x.sim().state.council.resolutions;
  auto it =
      std::find_if(resolutions.begin(), resolutions.end(), [id](const Resolution& r) { return r.id == id; });
  if (it == resolutions.end()) throw InvalidCommand("القرار غير موجود");
  // Any number is accepted and pulled to the nearest vote: 9 counts as 1 and -4 as -1. The clamp
  // comes before the cast, so large numbers keep their sign.
  int v = static_cast<int>(std::clamp<std::int64_t>(CommandExecutor::readInt(a["v"]), -1, 1));
  x.sim().council().vote(country, *it, v);
  return CommandResult::done("سُجّل التصويت");
}

// Gathers the optional parts of a draft resolution. All of them are converted before propose(), so
// a malformed one throws before anything is filed.
CommandResult resolution(CommandExecutor& x, int country, const CommandArgs& a) {
  std::optional<std::int64_t> war;
  if (a.has("war")) war = CommandExecutor::readInt(a["war"]);
  ResolutionType type = a.name<ResolutionType>("type");
  // These two types name no country, so "c" is not read for them and -1 stands for none. Every
  // other type requires it.
  int target = type == ResolutionType::truce || type == ResolutionType::lift ? -1 : x.readCountry(a["c"]);
  double amount = a.optReal("a");
  if (!std::isfinite(amount)) throw InvalidCommand("مبلغ غير صالح");
  // Elements of any type are turned into text by textForm; an absent list gives no measures.
  std::vector<std::string> measures = listOf(a, "m", textForm);
  std::optional<std::int64_t> ref;
  if (a.has("ref")) ref = CommandExecutor::readInt(a["ref"]);
  std::optional<std::int64_t> violation;
  if (a.has("vi")) violation = CommandExecutor::readInt(a["vi"]);
  Sim& sim = x.sim();
  const ProposalArgs args{
      .amount = amount, .measures = measures, .ref = ref, .violation = violation, .warId = war};
  if (std::optional<std::string> refusal = sim.council().propose(country, type, target, args)) {
    return CommandResult::fail(std::move(*refusal));
  }
  // Offline no vote is cast at filing, the proposer's neither: the members vote, the proposer among
  // them, until the count seven days on.
  const auto& resolutions = sim.state.council.resolutions;
  // After a proposal without refusal, the last entry is taken as the one just filed. If it has
  // already passed, the answer says it took effect at once. The test for an empty list protects
  // back().
  if (!resolutions.empty() && resolutions.back().state == "passed") {
    return CommandResult::done("صدر القرار ونُفذ فوراً");
  }
  // Still open at this point. Online the answer adds that it takes effect as soon as all permanent
  // members agree.
  return CommandResult::done(sim.state.settings.online
                                 ? "قُدّم المشروع: يُنفذ فوراً حين يوافق كل الأعضاء الدائمين"
                                 : "قُدّم مشروع القرار");
}

// Only converts the id; the council gets it with the country and may refuse.
CommandResult violationDismiss(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().council().dismissViolation(country, id), "أُغلقت المخالفة");
}

}  // namespace dravik::actions
