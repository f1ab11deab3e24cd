// The diplomacy, war and council rows: the treaty draft and its terms, aid
// reasons, treaty cancellation by kind, calls to arms, prices of answers,
// resolutions and peace, and the rows that hand on to their systems.
#include <gtest/gtest.h>

#include <limits>

#include "engine/commands/actions.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/war/war_system.h"
#include "support/command_test_util.h"

namespace dravik {
// Sends diplomacy, war and council commands through the executor and checks both the answer and
// what it did to the world. DiplomacyWorld holds one war of ours, one of others, five treaties and
// a resolution, so a case can name its target by id. A refusal has to leave the world unchanged,
// while a deed the partner declines still counts as done. The last tests also follow the effects
// that a cancelled treaty, a refused offer or a lifted sanction leaves behind.
inline namespace DRAVIK_UNITY_ID {

using test::command;
using test::CommandWorld;
using test::kGeneric;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;  // the fixture's player
constexpr int kEnemy = country::baltora;
constexpr int kOther = country::kestria;
// JSON text cannot carry infinity, but a command built in code can, so the handlers have to check
// for it themselves.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Takes a string and not a char because the Arabic letter repeated below is two bytes long in
// UTF-8.
std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The order of a and b matters for bases: a is the guest and b the host. No end day makes the
// treaty permanent.
Treaty treatyOf(std::int64_t id, TreatyType type, int a, int b, std::optional<std::int64_t> endDay) {
  Treaty t;
  t.id = id;
  t.type = type;
  t.a = a;
  t.b = b;
  t.endDay = endDay;
  return t;
}

struct DiplomacyWorld : CommandWorld {
  DiplomacyWorld() {
    GameState& s = sim.state;
    War war;
    war.id = 7;
    // We lead this war, so commands that only a side's leader is denied, such as leaving alone,
    // can be tried on it.
    war.attackers = {kMe};
    war.defenders = {kEnemy};
    s.wars.push_back(war);
    // A war without us, for the commands that must tell a stranger's war from one that does not
    // exist.
    War elsewhere;
    elsewhere.id = 8;
    elsewhere.attackers = {kOther};
    elsewhere.defenders = {country::sundar};
    s.wars.push_back(elsewhere);
    s.treaties = {treatyOf(31, TreatyType::freeTrade, kMe, kOther, 400),
                  treatyOf(32, TreatyType::militaryAccess, kMe, kOther, std::nullopt),
                  treatyOf(33, TreatyType::baseRights, kOther, kMe, 900),
                  treatyOf(34, TreatyType::navalPort, kMe, kOther, 900),
                  treatyOf(35, TreatyType::freeTrade, kOther, country::sundar, 400)};
    // Marks treaty 32 as access that comes from sharing a bloc, which is why it cannot be
    // cancelled like the others.
    s.treaties[1].terms["bloc"] = true;
    Resolution r;
    r.id = 41;
    s.council.resolutions.push_back(r);
  }
};

// Reads the command without making the offer, so only the clean-up of its arguments is tested.
// Years are held between 0 and 50, so 80 becomes 50 and -5 becomes 0, and terms that the treaty
// type does not use are dropped without a refusal.
TEST(DiplomacyCommands, TreatyYearsAreClampedAndTermsWhitelisted) {
  DiplomacyWorld w;
  CommandExecutor& x = w.sim.commands();
  auto read = [&](json::object args) { return actions::readTreatyCommand(x, kMe, CommandArgs(args)); };

  struct Years {
    std::int64_t given;
    int proposed;
  };
  for (Years c : {Years{80, 50}, Years{50, 50}, Years{12, 12}, Years{0, 0}, Years{-5, 0}}) {
    SCOPED_TRACE(c.given);
    // No terms are given at all here, and that has to read as an empty set.
    auto [partner, draft] = read({{"type", "defensePact"}, {"years", c.given}, {"c", kOther}});
    EXPECT_EQ(partner, kOther);
    EXPECT_EQ(draft.years, c.proposed);
    EXPECT_TRUE(draft.terms.empty());
  }

  struct Terms {
    const char* name;
    const char* type;
    json::object given;
    json::object kept;
  };
  // The expected numbers are written as 5.0 because the reader turns them into doubles, and
  // Boost.JSON does not count an integer 5 and a double 5.0 as equal. The bloc mark must be
  // stripped: a player who could send it would create a treaty that its partner cannot cancel.
  const Terms kept[] = {
      {"a supply contract keeps its four terms",
       "supplyContract",
       {{"good", "oil"}, {"seller", kOther}, {"qty", 5}, {"price", 0.07}, {"bloc", true}, {"endBy", kMe}},
       {{"good", "oil"}, {"seller", kOther}, {"qty", 5.0}, {"price", 0.07}}},
      {"the engine's own access mark never passes", "militaryAccess", {{"bloc", true}, {"secret", true}}, {}},
      {"a base fee", "baseRights", {{"feePerDay", 2}, {"perDay", 9}}, {{"feePerDay", 2.0}}},
      {"reparations by the day", "reparations", {{"perDay", 3}, {"feePerDay", 9}}, {{"perDay", 3.0}}},
      {"terms of a treaty that has none", "freeTrade", {{"price", 10}, {"good", "oil"}}, {}},
  };
  for (const Terms& c : kept) {
    SCOPED_TRACE(c.name);
    auto [partner, draft] = read({{"type", c.type}, {"years", 3}, {"terms", c.given}, {"c", kOther}});
    EXPECT_EQ(draft.terms, c.kept);
  }
}

TEST(DiplomacyCommands, RefusalsLeaveTheWorldAsItWas) {
  DiplomacyWorld w;
  // Each case passes just the term it is about. The default type is the supply contract, which has
  // the most terms to get wrong.
  auto treaty = [](json::object terms, std::string_view type = "supplyContract") {
    return command("treaty", {{"type", type}, {"years", 3}, {"terms", std::move(terms)}, {"c", kOther}});
  };
  // Malformed commands get the generic text and understandable mistakes get their own. Treaty 35
  // belongs to others and is answered like the missing 99. country::count is one past the last
  // country and stands for one that does not exist.
  const test::Refusal cases[] = {
      {"treaty with ourselves", command("treaty", {{"type", "freeTrade"}, {"years", 3}, {"c", kMe}}),
       "لا يمكن فعل ذلك مع دولتك"},
      {"treaty of an unknown type", command("treaty", {{"type", "friendship"}, {"years", 3}, {"c", kOther}}),
       kGeneric},
      {"terms that are not a map",
       command("treaty", {{"type", "freeTrade"}, {"years", 3}, {"terms", 5}, {"c", kOther}}), kGeneric},
      {"a third country sells", treaty({{"good", "oil"}, {"seller", country::sundar}}), kGeneric},
      {"a good that is none", treaty({{"good", "mithril"}}), kGeneric},
      {"no quantity", treaty({{"qty", 0}}), "كمية غير صالحة"},
      {"an infinite price", treaty({{"price", kInf}}), "سعر غير صالح"},
      {"a negative fee", treaty({{"feePerDay", -1}}, "navalPort"), "مبلغ غير صالح"},
      {"aid of nothing", GameCommand::aid(kOther, "دعم", 0), "مبلغ غير صالح"},
      {"aid of infinity", GameCommand::aid(kOther, "دعم", kInf), "مبلغ غير صالح"},
      {"aid for a reason too long", GameCommand::aid(kOther, repeated("ب", 201), 10), "سبب التحويل طويل"},
      {"a treaty that is not there", GameCommand::cancelTreaty(99), "المعاهدة غير موجودة"},
      {"a treaty of others", GameCommand::cancelTreaty(35), "المعاهدة غير موجودة"},
      {"access from a bloc", GameCommand::cancelTreaty(32),
       "هذا المرور العسكري يأتي من عضويتكما في تكتل واحد، ويبقى ما دمتما فيه"},
      {"a negative price", GameCommand::respond(1, true, -1), "سعر غير صالح"},
      {"an infinite unit price", command("respond", {{"id", 1}, {"ok", true}, {"unit", kInf}}),
       "سعر غير صالح"},
      {"an answer to nothing", GameCommand::respond(1, true), "انتهت صلاحية العرض"},
      {"a war of others", GameCommand::callAllies(8), "لسنا طرفاً في هذه الحرب"},
      {"a war that is not", GameCommand::leaveWar(99), "الحرب انتهت"},
      {"no allies to call", GameCommand::callAllies(7),
       "ليس لدينا حلفاء نستدعيهم: وقّع حلف دفاع مشترك أو انضم إلى تكتل عسكري، ثم استدعِهم"},
      {"peace with infinite reparations", command("peace", {{"war", 7}, {"rep", kInf}}), "قيمة غير صالحة"},
      {"a vote on no resolution", GameCommand::councilVote(99, 1), "القرار غير موجود"},
      {"sanctions on nobody", GameCommand::councilPropose(ResolutionType::sanctions, country::count),
       "دولة غير موجودة"},
      {"a fine of infinity", command("resolution", {{"type", "fine"}, {"c", kEnemy}, {"a", kInf}}),
       "مبلغ غير صالح"},
      {"a fund for nobody", GameCommand::warFund(country::count, {}, 5), "دولة غير موجودة"},
      {"an operation with another's army", GameCommand::operation(7, province::balCapital, {999}, 7),
       "الجيش غير موجود"},
  };
  // The rows share one world, which works only because a refused command changes nothing; a row
  // that slipped through would disturb those after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }

  // Online a transfer needs a reason the administration can read.
  w.sim.state.settings.online = true;
  w.expectRefused(kMe, GameCommand::aid(kOther, "ab", 10), "اكتب سبب التحويل: تراجعه الإدارة لمنع التلاعب");
  w.expectRefused(kMe, GameCommand::aid(kOther, repeated("ب", 201), 10), "سبب التحويل طويل");
}

// What happens depends on the partner, on the end day and on which side of a base we are. A
// computer partner or a guest's departure ends the treaty at once, and a permanent treaty with a
// human only sends a request.
TEST(DiplomacyCommands, CancellingATreatyByItsKind) {
  struct Case {
    const char* name;
    std::int64_t treaty;
    bool humanPartner;
    double minutesPerDay;
    std::string answer;
  };
  // The answer warns that cancelling a second time breaks the treaty from our side alone and
  // brings sanctions.
  const std::string request =
      "أُرسل طلب إنهاء معاهدة " + treatyNames().at(TreatyType::baseRights) +
      " إلى كستريا: المعاهدة الدائمة لا تنتهي إلا بموافقة الطرفين. إن رفض أو تأخر، فإلغاؤها "
      "مرة ثانية ينقضها من طرفك وحدك، ويفرض عليك مجلس الأمن عقوبات فوراً";
  const Case cases[] = {
      {"a treaty with a computer partner", 31, false, 0, "أُلغيت المعاهدة"},
      {"the guest of a base", 34, false, 0, "أُلغيت المعاهدة"},
      // A permanent treaty with a human asks the partner first, whatever the type.
      {"a permanent treaty with a human", 33, true, 0, request},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiplomacyWorld w;
    GameState& s = w.sim.state;
    // The expected text spells out the partner's name, so a changed fixture should fail here with
    // a clear cause.
    ASSERT_EQ(s.nameOf(kOther), "كستريا");
    s.settings.minutesPerDay = c.minutesPerDay;
    if (c.humanPartner) {
      s.settings.online = true;
      s.players = {kMe, kOther};
      // Taking the end day away makes every treaty permanent; with one in place, treaty 33 would
      // not need the partner's consent.
      for (Treaty& t : s.treaties) t.endDay.reset();
    }
    EXPECT_EQ(w.run(kMe, GameCommand::cancelTreaty(c.treaty)), CommandResult::done(c.answer));
  }
  // A host that closes a base is sanctioned by the council at once.
  for (double minutesPerDay : {0.0, 6.0}) {
    DiplomacyWorld w;
    w.sim.state.settings.minutesPerDay = minutesPerDay;
    EXPECT_EQ(
        w.run(kMe, GameCommand::cancelTreaty(33)),
        CommandResult::done("أُلغيت معاهدة القاعدة: عادت قوات كستريا إلى بلدها، وفرض مجلس الأمن علينا عزل "
                            "دبلوماسي وحظر جوي لمدة 60 يوماً ترتفع وحدها بعدها"));
    // The answer alone could promise a penalty that was never set, so the council is asked as
    // well.
    EXPECT_TRUE(w.sim.council().measureOn(kMe, "air"));
  }
}

// Online no news tells of a cancelled treaty: a human partner hears of it by a notice, once.
TEST(DiplomacyCommands, AHumanPartnerHearsOfACancelledTreatyOnline) {
  // Built from treatyNames, so the test follows the treaty's name if that is reworded.
  const std::string told = "نقضت أرفاند معاهدة " + treatyNames().at(TreatyType::freeTrade) +
                           " معنا من طرف واحد: يحق لنا مقاضاتها أمام المحكمة الدولية";
  struct Case {
    const char* name;
    bool online;
    bool humanPartner;
    std::int64_t treaty;
    std::vector<std::string> notices;  // the partner's
  };
  const Case cases[] = {
      {"online, a human partner", true, true, 31, {told}},
      {"online, a computer partner", true, false, 31, {}},
      {"offline, where the news tells", false, true, 31, {}},
      // The host that closes a base tells the guest in its own words.
      {"online, a base closed by its host", true, true, 33, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiplomacyWorld w;
    GameState& s = w.sim.state;
    s.settings.online = c.online;
    s.players = c.humanPartner ? std::vector<int>{kMe, kOther} : std::vector<int>{kMe};
    // The partner is both a player and present; a computer partner is in neither list.
    s.humans = s.players;
    // Drops whatever the setup may have sent, so that only the cancellation is counted.
    w.sim.notices.clear();
    ASSERT_TRUE(w.run(kMe, GameCommand::cancelTreaty(c.treaty)).ok);
    std::vector<std::string> notices;
    // Other notices to Kestria are let through uncounted, among them the one for a closed base.
    // Comparing the whole list afterwards catches a notice sent twice as well as one that is
    // missing.
    for (const SimNotice& n : w.sim.notices)
      if (n.country == kOther && n.text.starts_with("نقضت أرفاند معاهدة")) {
        notices.push_back(n.text);
        EXPECT_EQ(n.kind, NoticeKind::diplomacy);
        EXPECT_TRUE(n.alert);
      }
    EXPECT_EQ(notices, c.notices);
  }
}

// The penalty's words for the confirmation before a breach: what the breach imposes, without imposing it.
TEST(DiplomacyCommands, TheBreachPenaltyIsWordedWithoutBeingImposed) {
  for (double minutesPerDay : {0.0, 10.0}) {
    SCOPED_TRACE(minutesPerDay);
    DiplomacyWorld w;
    GameState& s = w.sim.state;
    // 0 stands for an offline round and 10 for an online one, so the wording is compared in both.
    s.settings.online = minutesPerDay > 0;
    s.settings.minutesPerDay = minutesPerDay;
    const std::string before = boost::json::serialize(s.toJson());
    const std::string said = w.sim.diplomacy().breachPenaltyText(TreatyType::defensePact);
    EXPECT_EQ(boost::json::serialize(s.toJson()), before);
    // The order matters: this call really imposes the penalty, so the preview has to be taken and
    // the world compared before it.
    EXPECT_EQ(said, w.sim.diplomacy()._punishBreach(kMe, TreatyType::defensePact));
    EXPECT_TRUE(w.sim.council().measureOn(kMe, "arms"));
  }
}

TEST(DiplomacyCommands, AComputersNoToAnOfferIsItsAnswer) {
  DiplomacyWorld w;
  GameState& s = w.sim.state;
  // A vassal treaty in the modern era: a chance of 0, so Kestria says no whatever the draw.
  s.setRelation(kMe, kOther, 0);
  w.country(kMe).reputation = 50;
  w.country(kMe).modifiers.clear();
  w.country(kMe).influence = 50;
  const std::uint64_t draws = s.rng.state;
  // A refusal by the partner is reported as a success, because the offer itself was made and paid
  // for.
  EXPECT_EQ(w.run(kMe, GameCommand::treaty(kOther, TreatyDraft{TreatyType::vassal, 5, {}})),
            CommandResult::done("كستريا رفضت العرض"));
  // The offer was made: its influence spent, one draw taken, the relation down by 1.
  EXPECT_EQ(w.country(kMe).influence, 42);
  EXPECT_NE(s.rng.state, draws);
  EXPECT_EQ(s.relation(kMe, kOther), -1);
  // Refused before the offer: nothing moves, the generator neither.
  w.country(kMe).influence = 7;
  const std::string before = w.saved();
  EXPECT_FALSE(w.run(kMe, GameCommand::treaty(kOther, TreatyDraft{TreatyType::vassal, 5, {}})).ok);
  EXPECT_EQ(w.saved(), before);
}

// Each refusal here is one that the target system words itself, which shows that the command
// arrived there. The refused rows come first and leave the world alone; the later ones succeed and
// build on each other.
TEST(DiplomacyCommands, RowsReachTheirSystems) {
  DiplomacyWorld w;
  // Offline a reason for aid may be empty; the treasury is.
  w.expectRefused(kMe, GameCommand::aid(kOther, "", 10), "الخزينة لا تكفي");
  w.expectRefused(kMe, GameCommand::visit(kOther), "الزيارة تكلف 20 مليون والخزينة لا تكفي");
  // The 80 years are not the problem: treaty 31 already gives both countries free trade, and that
  // is what refuses the offer.
  w.expectRefused(kMe, GameCommand::treaty(kOther, TreatyDraft{TreatyType::freeTrade, 80, {}}),
                  "المعاهدة قائمة بالفعل");
  // We lead one side of war 7, which rules out mediating in it, declaring it again and leaving it
  // alone.
  w.expectRefused(kMe, GameCommand::mediate(7), "لا يمكن التوسط في حرب نحن طرف فيها");
  w.expectRefused(kMe, GameCommand::declare(kEnemy, WarGoalType::liberate), "أنتم في حرب بالفعل");
  w.expectRefused(kMe, GameCommand::leaveWar(7), "قائد الحرب لا ينسحب منفرداً: تفاوض على السلام");
  w.expectRefused(kMe, GameCommand::warFund(kOther, {}, 5), "التمويل الحربي في جولات الأونلاين");
  // With no army given and none that can reach, the coalition refuses.
  w.expectRefused(kMe, GameCommand::operation(7, province::balCapital, {}, 7), "اختر جيشاً واحداً على الأقل");
  w.expectRefused(kMe, GameCommand::joinOperation(1, {}), "انتهت هذه العملية");
  w.expectRefused(kMe, GameCommand::marry(kOther), "الزواج السياسي في مود العصور الوسطى فقط");
  // The council's rows answer with the council's own refusals.
  w.expectRefused(kMe, GameCommand::councilAnnounce("بيان"), "فقط رئيس مجلس الأمن يستطيع إرسال بيان للعالم");
  w.expectRefused(kMe, command("ballot", {{"r", 5}, {"c", kOther}}), "التصويت للمقاعد متاح في الأونلاين فقط");
  // A lift names no country: a dead one is not read.
  w.expectRefused(kMe, GameCommand::councilPropose(ResolutionType::lift, country::count),
                  "يجب أن تكون عضواً في المجلس");
  w.expectRefused(kMe,
                  GameCommand::councilPropose(ResolutionType::sanctions, kEnemy, {.measures = {"trade"}}),
                  "يجب أن تكون عضواً في المجلس");
  w.expectRefused(kMe, GameCommand::dismissViolation(1), "فقط الأعضاء الدائمون ورئيس المجلس");
  EXPECT_EQ(w.run(kMe, GameCommand::campaign), CommandResult::done("بدأت حملة المقعد"));
  EXPECT_EQ(w.country(kMe).influence, 80);
  EXPECT_EQ(w.sim.state.stat("campaign_" + std::to_string(kMe)), 8);
  EXPECT_EQ(w.run(kMe, GameCommand::condemn(kEnemy)), CommandResult::done("صدر بيان الإدانة"));
  // The relation adds up over the next rows: -10 for the condemnation, -20 more for the sanction,
  // then 6 back for lifting it, which ends at -24.
  EXPECT_EQ(w.sim.state.relation(kMe, kEnemy), -10);
  EXPECT_EQ(w.run(kMe, GameCommand::sanction(kEnemy, true)), CommandResult::done());
  EXPECT_EQ(w.sim.state.relation(kMe, kEnemy), -30);
  EXPECT_EQ(w.run(kMe, GameCommand::sanction(kEnemy, false)), CommandResult::done());
  EXPECT_EQ(w.sim.state.relation(kMe, kEnemy), -24);
  EXPECT_EQ(w.run(kMe, GameCommand::councilVote(41, 7)), CommandResult::done("سُجّل التصويت"));
  // Negative reparations are no reparations; the computer enemy, winning outright, turns the offer down,
  // and the refusal leaves the world as it was, its generator too.
  w.sim.state.wars[0].score = -100;
  w.expectRefused(kMe, command("peace", {{"war", 7}, {"rep", -100}}),
                  "رفض " + w.sim.state.nameOf(kEnemy) + " العرض");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
