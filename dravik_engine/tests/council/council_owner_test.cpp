// The round owner's council commands, the debt complaint, the conduct score
// and the presidency's turn.
#include <gtest/gtest.h>

#include "council/council_test_util.h"

namespace dravik {
// Seeds a small world by hand with resolutions, wars, loans and trade modifiers, runs a
// CouncilSystem command on it, and reads back the resolution states, country fields, news and
// notices. The seeded world stands on day 100, so a resolution running until 240 is in force and
// one that ran until 99 ended yesterday. Several tests mix entries a command must change with near
// misses it must leave alone, so one call shows both sides of the rule. Where a command should do
// nothing, the saved world or the news count is compared before and after.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
using test::CouncilWorld;

// Serves as a resolution's verdict, whose wording can make a sanction count as nuclear even
// without a fixed term.
constexpr const char* kProgramme = "برنامج نووي دون إذن مجلس الأمن: عقوبات 15 يوماً حقيقياً لا تُرفع قبل موعدها";
// Shares the words for a nuclear programme without permission with kProgramme, so a plain search
// for that phrase would confuse the two. The tests use it to show that trading with a sanctioned
// country is not the same offence as having the programme.
constexpr const char* kDeal = "تعامل مع دولة معاقَبة لبرنامج نووي دون إذن (أرفاند): عقوبات 15 يوماً حقيقياً";

/// An online round whose humans are the first four countries: Mirel is run by the computer.
struct Round : CouncilWorld {
  Round() : CouncilWorld(true) { sim.state.humans = {fc::arvand, fc::baltora, fc::kestria, fc::sundar}; }
};

// Adds a passed resolution that is still in force on day 100. Without a reason, the verdict stays
// as add() left it.
Resolution& sanction(CouncilWorld& w, int target, const char* reason = nullptr, bool fixedTerm = false,
                     ResolutionType type = ResolutionType::sanctions) {
  Resolution& r = w.add(type, target, "passed", 240, {"trade"});
  if (reason) r.verdict = reason;
  r.fixedTerm = fixedTerm;
  return r;
}

// Modifiers made here differ only in their label, so when a command removes one and keeps another,
// the label alone must have decided it.
TempModifier modifier(const char* label) {
  return TempModifier{.key = "tradeEff", .value = -0.2, .until = 400, .label = label};
}

// Lists the states in the order the resolutions were added, so each entry in an expected list
// lines up with one sanction() or add() call in the test.
std::vector<std::string> states(CouncilWorld& w) {
  std::vector<std::string> out;
  for (const Resolution& r : w.resolutions()) out.push_back(r.state);
  return out;
}

TEST(CouncilComplaint, ADebtComplaintIsFiledAnnouncedAndVotedLikeAnyMotion) {
  CouncilWorld w;
  GameState& s = w.sim.state;
  // Puts the seat election far beyond day 107, so that daily() only has the complaint to deal
  // with.
  s.council.nextElection = 5000;
  w.council().fileComplaint(fc::sundar, fc::mirel, 55, "seize");
  const Resolution& r = w.resolutions().back();
  EXPECT_EQ(r.type, ResolutionType::debtRecovery);
  EXPECT_EQ(r.proposer, fc::sundar);
  EXPECT_EQ(r.target, fc::mirel);
  EXPECT_EQ(r.loanId, 55);
  EXPECT_EQ(r.remedy, "seize");
  EXPECT_EQ(r.day, 100);
  EXPECT_EQ(r.state, "pending");
  EXPECT_EQ(w.lastNews(),
            s.nameOf(fc::sundar) + " تشتكي " + s.nameOf(fc::mirel) + " لمجلس الأمن بسبب دين لم يُسدد");
  EXPECT_EQ(s.news.front().countries, (std::vector<std::int64_t>{fc::sundar, fc::mirel}));
  EXPECT_EQ(s.news.front().kind, NewsKind::council);
  EXPECT_EQ(w.noticesTo(fc::baltora),
            std::vector<std::string>{"تصويت قريب في المجلس: شكوى دين من " + s.nameOf(fc::sundar) + " على " +
                                     s.nameOf(fc::mirel)});
  EXPECT_EQ(w.sim.notices.back().kind, NoticeKind::diplomacy);

  // The player's country as the creditor is not asked to vote on its own complaint.
  w.sim.notices.clear();
  w.council().fileComplaint(fc::baltora, fc::mirel, 56, "land");
  EXPECT_TRUE(w.noticesTo(fc::baltora).empty());

  // Seven days on, two yes votes of the three members decide it.
  s.day = 107;
  // Filed on day 100, the complaint is voted at 100 + 7 = 107.
  w.council().daily();
  EXPECT_EQ(w.resolutions()[0].state, "passed");

  // Online there is no week of waiting: after one daily() on the filing day the complaint has
  // passed without a vote being cast here, and the verdict says the debt is due and unpaid.
  CouncilWorld online(true);
  online.council().fileComplaint(fc::sundar, fc::mirel, 55, "sanctions");
  online.council().daily();
  EXPECT_EQ(online.resolutions().front().state, "passed");
  EXPECT_EQ(online.resolutions().front().verdict, "الدين مستحق ولم يُسدَّد");
}

// Only the sanctions type can be nuclear. Within it, a fixed term or a nuclear verdict is enough,
// but a verdict about dealing with a sanctioned country rules it out even when the term is fixed.
TEST(CouncilNuclearSanctions, WhatCountsAsNuclear) {
  struct Case {
    const char* name;
    ResolutionType type;
    const char* reason;
    bool fixedTerm;
    bool nuclear;
  };
  const Case cases[] = {
      {"fixed term", ResolutionType::sanctions, nullptr, true, true},
      {"a nuclear reason", ResolutionType::sanctions, "برنامج نووي دون إذن المجلس", false, true},
      {"dealing with a nuclear-sanctioned country", ResolutionType::sanctions, kDeal, true, false},
      {"ordinary sanctions", ResolutionType::sanctions, "سمعة دولية سيئة جداً", false, false},
      {"an arms embargo", ResolutionType::armsEmbargo, kProgramme, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CouncilWorld w(true);
    const Resolution& r = sanction(w, fc::kestria, c.reason, c.fixedTerm, c.type);
    EXPECT_EQ(CouncilSystem::isNuclear(r), c.nuclear);
  }
}

TEST(CouncilNuclearSanctions, LiftingThemCancelsTheProgrammeAndSparesTheRest) {
  Round w;
  GameState& s = w.sim.state;
  const std::int64_t held = sanction(w, fc::kestria, kProgramme, true).id;
  // Has a nuclear verdict but no fixed term. isNuclear() accepts this pairing, yet
  // nuclearSanctions() does not list it, so the two are not interchangeable.
  sanction(w, fc::kestria, "برنامج نووي دون إذن المجلس");
  sanction(w, fc::kestria, kDeal, true);
  // Fixed in term but ended on day 99, so it is no longer in force and is neither listed nor
  // lifted.
  w.add(ResolutionType::sanctions, fc::kestria, "passed", 99).fixedTerm = true;
  sanction(w, fc::sundar, kProgramme, true);
  w.country(fc::kestria).nuclearProgress = 0.4;
  w.country(fc::kestria).nuclearIllegal = true;

  const std::vector<Resolution*> listed = w.council().nuclearSanctions(fc::kestria);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed.front()->id, held);

  // An empty result means success; a refusal returns the message to show instead.
  EXPECT_EQ(w.council().liftNuclear(fc::kestria), std::nullopt);
  EXPECT_EQ(states(w), (std::vector<std::string>{"lifted", "passed", "passed", "passed", "passed"}));
  // Lifting moves the end to the day before today, 100 - 1 = 99, so the sanction stops at once
  // rather than at the end of the day.
  EXPECT_EQ(w.resolutions().front().until, 99);
  EXPECT_EQ(w.country(fc::kestria).nuclearProgress, 0);
  EXPECT_FALSE(w.country(fc::kestria).nuclearIllegal);
  EXPECT_EQ(w.lastNews(),
            "إدارة اللعبة ترفع عقوبات النووي عن " + s.nameOf(fc::kestria) + " وتلغي برنامجها النووي");
  EXPECT_EQ(s.news.front().importance, 2);
  // News is kept newest first, so the programme's cancellation at index 1 was posted before the
  // lifting at the front.
  EXPECT_EQ(s.news[1].titleAr, "إدارة اللعبة تلغي البرنامج النووي لـ" + s.nameOf(fc::kestria));
  EXPECT_EQ(w.noticesTo(fc::kestria),
            std::vector<std::string>{"رفعت إدارة اللعبة عقوبات النووي عنا وألغت برنامجنا النووي ورؤوسه"});

  // The saved text covers the whole state, so the equality below proves that a refused lift posts
  // no news and changes no country.
  const std::string before = w.saved();
  EXPECT_EQ(w.council().liftNuclear(fc::kestria), "لا عقوبات نووية سارية على " + s.nameOf(fc::kestria));
  EXPECT_EQ(w.saved(), before);
}

TEST(CouncilOwner, LiftingAllSanctionsFreesEveryCountryComputersIncluded) {
  Round w;
  GameState& s = w.sim.state;
  sanction(w, fc::sundar);
  sanction(w, fc::mirel, nullptr, false, ResolutionType::armsEmbargo);
  sanction(w, fc::baltora, nullptr, false, ResolutionType::debtRecovery);
  sanction(w, fc::kestria, kProgramme, true);
  sanction(w, fc::arvand, nullptr, false, ResolutionType::condemnation);
  w.add(ResolutionType::sanctions, fc::arvand, "passed", 99);
  // This entry is what arvand has to be freed from: its condemnation is not lifted and its other
  // resolution has already ended.
  s.sanctions.insertOrAssign(fc::arvand, std::vector<std::int64_t>{fc::baltora});
  StateLoan loan;
  loan.debtor = fc::sundar;
  loan.sanctioned = true;
  s.stateLoans.push_back(loan);
  w.country(fc::mirel).tempModifiers = {modifier("تجميد البنك الدولي"), modifier("حملة دعائية")};
  w.country(fc::kestria).nuclearProgress = 0.4;

  // Counts countries, not resolutions: four resolutions are lifted, and arvand makes the fifth
  // country.
  EXPECT_EQ(w.council().liftAllSanctions(), 5);
  EXPECT_EQ(states(w),
            (std::vector<std::string>{"lifted", "lifted", "lifted", "lifted", "passed", "passed"}));
  EXPECT_EQ(w.resolutions()[2].until, 99);
  EXPECT_TRUE(s.sanctions.empty());
  EXPECT_FALSE(s.stateLoans.back().sanctioned);
  ASSERT_EQ(w.country(fc::mirel).tempModifiers.size(), 1u);
  EXPECT_EQ(w.country(fc::mirel).tempModifiers.front().label, "حملة دعائية");
  EXPECT_EQ(w.country(fc::kestria).nuclearProgress, 0);
  EXPECT_EQ(w.lastNews(), "رُفعت كل العقوبات عن جميع الدول بقرار من إدارة اللعبة");
  EXPECT_EQ(s.news.front().countries, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(s.news.front().importance, 3);
  EXPECT_EQ(w.noticesTo(fc::sundar).back(),
            "رُفعت كل العقوبات عن " + s.nameOf(fc::sundar) + ": عادت تجارتنا وصفقات السلاح كما كانت");
  // Mirel was freed too, but it has no player to tell.
  EXPECT_TRUE(w.noticesTo(fc::mirel).empty());

  // With nothing to lift the command still posts its news, only with no countries attached.
  // pardonPlayers() differs: it stays silent when it frees nobody.
  Round empty;
  EXPECT_EQ(empty.council().liftAllSanctions(), 0);
  EXPECT_EQ(empty.lastNews(), "رُفعت كل العقوبات عن جميع الدول بقرار من إدارة اللعبة");
  EXPECT_TRUE(empty.sim.state.news.front().countries.empty());
}

// The news counts the pardoned in the number Arabic gives them, its verb's pronoun agreeing.
TEST(CouncilOwner, APardonsNewsCountsThePardonedCountries) {
  // One and two are written as words, with a dual pronoun for two; three takes a digit and the
  // plural.
  const struct {
    std::vector<int> sanctioned;
    const char* counted;
  } cases[] = {
      {{fc::baltora}, "دولة واحدة يقودها"},
      {{fc::baltora, fc::kestria}, "دولتين يقودهما"},
      {{fc::baltora, fc::kestria, fc::sundar}, "3 دول يقودها"},
  };
  for (const auto& c : cases) {
    Round w;
    for (int target : c.sanctioned) sanction(w, target);
    EXPECT_EQ(w.council().pardonPlayers().size(), c.sanctioned.size());
    EXPECT_EQ(w.lastNews(), std::string("عفو من إدارة اللعبة: رُفعت العقوبات عن ") + c.counted +
                                " لاعبون، وبقيت عقوبات النووي");
  }
}

TEST(CouncilOwner, APardonFreesPlayersButNeverThoseHeldForANuclearProgramme) {
  Round w;
  GameState& s = w.sim.state;
  sanction(w, fc::baltora);
  s.sanctions.insertOrAssign(fc::baltora, std::vector<std::int64_t>{fc::mirel});
  StateLoan loan;
  loan.debtor = fc::baltora;
  loan.sanctioned = true;
  s.stateLoans.push_back(loan);
  w.country(fc::baltora).tempModifiers = {modifier("عقوبات دين مجلس الأمن")};
  sanction(w, fc::kestria, kProgramme, true);
  // An ordinary embargo on a country also held for its nuclear programme. The pardon goes by
  // country, so this embargo and the bank modifier below both stay.
  sanction(w, fc::kestria, nullptr, false, ResolutionType::armsEmbargo);
  w.country(fc::kestria).tempModifiers = {modifier("عقوبات البنك الدولي")};
  // isNuclear() says no to this verdict, yet it still keeps sundar out of the pardon, so the
  // pardon's test is wider than isNuclear().
  sanction(w, fc::sundar, kDeal, true);
  // A nuclear verdict without a fixed term is also enough to be left out, and arvand's entry in
  // the sanctions map then stays as it was.
  sanction(w, fc::arvand, "برنامج نووي دون إذن المجلس");
  s.sanctions.insertOrAssign(fc::arvand, std::vector<std::int64_t>{fc::mirel});
  sanction(w, fc::mirel);  // run by the computer

  EXPECT_EQ(w.council().pardonPlayers(), (std::vector<int>{fc::baltora}));
  EXPECT_EQ(states(w),
            (std::vector<std::string>{"lifted", "passed", "passed", "passed", "passed", "passed"}));
  // The pardoned country's entry remains in the map with an empty list, whereas liftAllSanctions()
  // leaves the map itself empty.
  EXPECT_TRUE(s.sanctions.get(fc::baltora)->empty());
  EXPECT_EQ(s.sanctions.get(fc::arvand)->size(), 1u);
  EXPECT_FALSE(s.stateLoans.back().sanctioned);
  EXPECT_TRUE(w.country(fc::baltora).tempModifiers.empty());
  EXPECT_EQ(w.country(fc::kestria).tempModifiers.size(), 1u);
  EXPECT_EQ(w.lastNews(),
            "عفو من إدارة اللعبة: رُفعت العقوبات عن دولة واحدة يقودها لاعبون، وبقيت عقوبات النووي");
  EXPECT_EQ(s.news.front().countries, (std::vector<std::int64_t>{fc::baltora}));
  EXPECT_EQ(w.noticesTo(fc::baltora),
            std::vector<std::string>{"عفو من إدارة اللعبة: رُفعت كل العقوبات عن " + s.nameOf(fc::baltora) +
                                     "، وعادت تجارتنا وصفقات السلاح كما كانت"});

  const std::size_t news = s.news.size();
  EXPECT_TRUE(w.council().pardonPlayers().empty());
  EXPECT_EQ(s.news.size(), news);
}

TEST(CouncilOwner, ClearingTheOwnersTruceReleasesOnlyTheWarsItFroze) {
  Round w;
  GameState& s = w.sim.state;
  w.war(fc::sundar, fc::mirel);
  w.war(fc::kestria, fc::mirel).ceasefireUntil = 300;
  w.war(fc::arvand, fc::mirel).ceasefireUntil = 105;
  // Starting a truce only ever lengthens a ceasefire: none and 105 both become 130, while 300
  // stays.
  w.council().setOwnerTruce(100, 130);
  EXPECT_EQ(s.stat("otFrom"), 100);
  EXPECT_EQ(s.stat("otUntil"), 130);
  EXPECT_EQ(w.lastNews(),
            "بدأ الإيقاف الإجباري للحرب بقرار إدارة اللعبة: كل الحروب متوقفة ولا حروب جديدة حتى ينتهي");
  std::vector<std::int64_t> ceasefires;
  for (const War& war : s.wars) ceasefires.push_back(war.ceasefireUntil);
  EXPECT_EQ(ceasefires, (std::vector<std::int64_t>{130, 300, 130}));

  s.day = 110;
  w.war(fc::baltora, fc::mirel).ceasefireUntil = 200;  // stopped by something else since
  // An end of -1 clears the truce. Wars stopped until its own end, 130, are released to yesterday,
  // 110 - 1 = 109; those ending on 300 and 200 were not set by it and stay. The earlier 105 is not
  // restored.
  w.council().setOwnerTruce(0, -1);
  EXPECT_EQ(s.stats.get("otFrom"), nullptr);
  EXPECT_EQ(s.stats.get("otUntil"), nullptr);
  ceasefires.clear();
  for (const War& war : s.wars) ceasefires.push_back(war.ceasefireUntil);
  EXPECT_EQ(ceasefires, (std::vector<std::int64_t>{109, 300, 109, 200}));

  // A window still to come freezes nothing and releases nothing when cleared.
  w.council().setOwnerTruce(150, 200);
  EXPECT_EQ(s.wars[0].ceasefireUntil, 109);
  w.council().setOwnerTruce(150, -1);
  // This war's ceasefire ends on 200, the same day as the window just cleared. A matching end is
  // therefore not enough to release a war: the window must also have begun, and on day 110 one
  // starting at 150 has not.
  EXPECT_EQ(s.wars[3].ceasefireUntil, 200);
  EXPECT_EQ(s.stats.get("otUntil"), nullptr);
}

TEST(CouncilOwner, DissolvingEmptiesTheCouncilAndCallsAnElection) {
  // Both commands belong to online rounds; offline they must leave the saved world exactly as it
  // was.
  CouncilWorld offline;
  const std::string before = offline.saved();
  offline.council().dissolve(48);
  offline.council().reseat();
  EXPECT_EQ(offline.saved(), before);

  // The election falls on today plus the given days, but no sooner than tomorrow: 100 + 48 = 148,
  // and 0 days gives 101.
  for (const auto& [days, next] : {std::pair{48, 148}, std::pair{0, 101}}) {
    SCOPED_TRACE(days);
    Round w;
    GameState& s = w.sim.state;
    s.settings.setCouncilSeats({fc::baltora, fc::kestria});
    s.settings.setCouncilPresident(fc::sundar);
    s.council.permanent = {fc::arvand};
    s.council.elected.insertOrAssign(fc::baltora, 900);
    s.council.president = fc::kestria;
    s.council.seatBallots.insertOrAssign(fc::arvand, fc::baltora);
    s.council.permanentBallots.insertOrAssign(fc::arvand, fc::baltora);
    s.council.presidentBallots.insertOrAssign(fc::arvand, fc::baltora);
    w.add(ResolutionType::sanctions, fc::mirel, "pending", std::nullopt);
    w.add(ResolutionType::sanctions, fc::mirel, "passed", 240);
    // Sundar is still listed among the humans, so the missing invitation below comes from its
    // being dead.
    w.country(fc::sundar).alive = false;

    w.council().dissolve(days);
    EXPECT_TRUE(s.settings.councilSeats.empty());
    EXPECT_EQ(s.settings.councilPresident, -1);
    EXPECT_TRUE(s.council.members().empty());
    EXPECT_EQ(s.council.president, -1);
    EXPECT_TRUE(s.council.playersOnly);
    EXPECT_TRUE(s.council.vacated);
    EXPECT_EQ(s.council.nextElection, next);
    EXPECT_TRUE(s.council.seatBallots.empty());
    EXPECT_TRUE(s.council.permanentBallots.empty());
    EXPECT_TRUE(s.council.presidentBallots.empty());
    // Only the motion still awaiting a vote is withdrawn; a sanction already passed outlives the
    // council that passed it.
    EXPECT_EQ(states(w), (std::vector<std::string>{"withdrawn", "passed"}));
    EXPECT_EQ(w.lastNews(), "حلّ مجلس الأمن وفتح انتخابات جديدة: صوّتوا للرئيس والمقاعد");
    const std::string invite =
        "حُلّ مجلس الأمن وفُتحت انتخابات جديدة: صوّت للرئيس وللمقاعد الدائمة والمنتخبة من شاشة "
        "المجلس قبل موعد الانتخابات";
    EXPECT_EQ(w.noticesTo(fc::arvand), std::vector<std::string>{invite});
    EXPECT_TRUE(w.noticesTo(fc::sundar).empty());
  }

  Round w;
  GameState& s = w.sim.state;
  s.settings.setCouncilPresident(fc::sundar);
  s.council.permanent = {fc::arvand};
  s.council.elected.insertOrAssign(fc::baltora, 900);
  s.council.president = fc::kestria;
  // Reseating empties the seats and the presidency but keeps the president chosen in the settings,
  // which dissolve() resets to -1.
  w.council().reseat();
  EXPECT_TRUE(s.council.members().empty());
  EXPECT_EQ(s.council.president, -1);
  EXPECT_EQ(s.settings.councilPresident, fc::sundar);
}

TEST(CouncilOwner, ConductWeighsNameRelationsWarsResolutionsAndMissedInstalments) {
  Round w;
  GameState& s = w.sim.state;
  s.humans = {fc::arvand, fc::baltora, fc::kestria, fc::sundar, fc::mirel};
  CountryState& k = w.country(fc::kestria);
  k.reputation = 40;
  s.setRelation(fc::kestria, fc::arvand, 20);
  s.setRelation(fc::kestria, fc::baltora, 20);
  s.setRelation(fc::kestria, fc::sundar, -20);
  // The mean over the four other humans is (20 + 20 - 20 + 40) / 4 = 15, and half of it, 7.5, goes
  // into the score.
  s.setRelation(fc::kestria, fc::mirel, 40);
  w.war(fc::kestria, fc::mirel);
  w.war(fc::sundar, fc::mirel).attackers.push_back(fc::kestria);  // not its war to lead
  w.war(fc::kestria, fc::baltora).active = false;
  // A resolution counts for 364 days and drops out at 365, so of these three only the first costs
  // 10; the last never passed.
  w.add(ResolutionType::sanctions, fc::kestria, "passed", 240).day = 100 - 364;
  w.add(ResolutionType::sanctions, fc::kestria, "passed", 240).day = 100 - 365;
  w.add(ResolutionType::sanctions, fc::kestria, "failed");
  // Two instalments count, at 8 each: the overdue loan and the streak on the state loan kestria
  // owes. A past miss since made good does not count, nor does a streak on a loan where kestria is
  // the lender.
  Loan overdue;
  overdue.overdue = 1;
  Loan madeGood;
  madeGood.missed = 2;
  k.loans = {overdue, madeGood};
  StateLoan owed;
  owed.debtor = fc::kestria;
  owed.missStreak = 1;
  StateLoan lent;
  lent.lender = fc::kestria;
  lent.debtor = fc::baltora;
  lent.missStreak = 3;
  s.stateLoans = {owed, lent};
  // 40 + 0.5 × 15 − 15 − 10 − 2 × 8
  EXPECT_DOUBLE_EQ(w.council().conduct(fc::kestria), 6.5);

  s.humans = {fc::kestria, fc::baltora};
  w.country(fc::baltora).alive = false;
  // A real score, not an error value: with no other living player the relations term is 0, leaving
  // 40 - 15 - 10 - 16 = -1.
  EXPECT_DOUBLE_EQ(w.council().conduct(fc::kestria), -1);
}

// Turns are counted from day 0 in blocks of thirty, and today is included: day 29 has 1 left, day
// 30 starts again at 30, and day 100 is 10 days into its turn, leaving 20.
TEST(CouncilPresidency, DaysLeftInTheTurn) {
  CouncilWorld w;
  for (const auto& [day, left] :
       {std::pair{0, 30}, std::pair{29, 1}, std::pair{30, 30}, std::pair{100, 20}}) {
    w.sim.state.day = day;
    EXPECT_EQ(w.council().presidencyLeft(), left) << day;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
