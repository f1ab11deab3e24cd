// Breaches of council sanctions: recorded and reported in a single-player
// world, punished at once online (one real day, then extended), the longer
// punishment for dealing with a country sanctioned for an unpermitted nuclear
// programme, the 300 kept, dismissals, and the warning before such a deal.
#include <gtest/gtest.h>

#include "council/council_test_util.h"

namespace dravik {
// Drives violate, dismissViolation and dealWarning over council sanctions on Kestria, with Baltora
// as the usual dealer. A breach adds a violation record and costs reputation; online it also adds
// or extends a resolution against the violator. Resolutions and violations live in vectors that
// grow during a test, so ids are copied out and references are used only until the next breach.
// Expected end days come from the online clock, where 1440 real minutes at 10 a game day make 144
// game days.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
using test::CouncilWorld;

constexpr int kSanctioned = fc::kestria;
// Also the player in the offline world, and one of its two permanent members.
constexpr int kDealer = fc::baltora;

// Kestria's arms and trade under council sanctions until day 300.
Resolution& sanctionKestria(CouncilWorld& w) {
  // The reference points into the resolutions vector, so it holds only until another resolution is
  // added.
  return w.add(ResolutionType::sanctions, kSanctioned, "passed", 300, {"arms", "trade"});
}

// Kestria under the fixed-term sanctions of an unpermitted programme.
Resolution& nuclearKestria(CouncilWorld& w) {
  // Builds on the ordinary sanctions, so the measures stay arms and trade while the term and the
  // two flags change.
  Resolution& r = sanctionKestria(w);
  r.fixedTerm = true;
  r.nuclear = true;
  r.until = 5000;
  return r;
}

TEST(CouncilViolation, OfflineABreachIsRecordedAndReported) {
  // Run once with the dealer as the player and once with Arvand, because the dealer is told of its
  // own breach and Arvand of a new entry on the council's board.
  for (int player : {kDealer, fc::arvand}) {
    SCOPED_TRACE(player);
    CouncilWorld w;
    GameState& s = w.sim.state;
    s.player = player;
    const std::int64_t breached = sanctionKestria(w).id;
    w.council().violate(kDealer, kSanctioned, "arms", "اشترت سلاحاً");
    ASSERT_EQ(s.council.violations.size(), 1u);
    const CouncilViolation& v = s.council.violations.front();
    EXPECT_EQ(v.day, 100);
    EXPECT_EQ(v.violator, kDealer);
    EXPECT_EQ(v.partner, kSanctioned);
    EXPECT_EQ(v.resolutionId, breached);
    EXPECT_EQ(v.measure, "arms");
    EXPECT_EQ(v.text, "اشترت سلاحاً");
    EXPECT_EQ(v.state, "open");
    // A breach costs 3 of the starting 60 reputation. Offline that is the whole immediate price:
    // the list still holds just the sanctions on Kestria.
    EXPECT_EQ(w.country(kDealer).reputation, 57);
    EXPECT_EQ(w.resolutions().size(), 1u);
    EXPECT_EQ(w.lastNews(), s.nameOf(kDealer) + " تخالف عقوبات مجلس الأمن على " + s.nameOf(kSanctioned));
    EXPECT_EQ(s.news.front().bodyAr, "اشترت سلاحاً");
    const std::vector<std::string> told = w.noticesTo(player);
    ASSERT_EQ(told.size(), 1u);
    if (player == kDealer) {
      EXPECT_EQ(told.front(), "سُجلت علينا مخالفة لعقوبات مجلس الأمن (حظر سلاح) على " + s.nameOf(kSanctioned) +
                                  ". قد يحاسبنا المجلس");
    } else {
      EXPECT_EQ(told.front(), "مخالفة جديدة في لوحة مجلس الأمن: " + s.nameOf(kDealer) + " — اشترت سلاحاً");
    }
  }
}

TEST(CouncilViolation, NoBreachWithoutCouncilSanctionsOnThatMeasure) {
  struct Case {
    const char* name;
    int violator;
    int partner;
    const char* measure;
  };
  // Each case fails on one condition. Kestria's arms really are under sanctions, so in the third
  // case only the rule about dealing with oneself stops a breach.
  const Case cases[] = {
      {"a measure not listed", kDealer, kSanctioned, "energy"},
      {"an arms embargo is no sanctions listing arms", kDealer, fc::sundar, "arms"},
      {"dealing with oneself", kSanctioned, kSanctioned, "arms"},
      {"no violator", -1, kSanctioned, "arms"},
      {"no partner", kDealer, -1, "arms"},
  };
  for (bool online : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      CouncilWorld w(online);
      sanctionKestria(w);
      // Added without any measures, so Sundar has an embargo but no sanctions that list arms.
      w.add(ResolutionType::armsEmbargo, fc::sundar);
      // Comparing the whole saved state shows that nothing changed, reputation and news included;
      // notices are checked separately.
      const std::string before = w.saved();
      w.council().violate(c.violator, c.partner, c.measure, "صفقة");
      EXPECT_EQ(w.saved(), before);
      EXPECT_TRUE(w.sim.notices.empty());
    }
  }
}

TEST(CouncilViolation, OnlineOneRealDayOfTheSameSanctionsThenExtended) {
  CouncilWorld w(true);
  GameState& s = w.sim.state;
  sanctionKestria(w);
  w.council().violate(kDealer, kSanctioned, "arms", "اشترت سلاحاً");
  ASSERT_EQ(s.council.violations.size(), 1u);
  EXPECT_EQ(s.council.violations.back().state, "punished");
  ASSERT_EQ(w.resolutions().size(), 2u);
  // Copied because the later breaches add to the vector, which may move its elements.
  const std::int64_t punishment = w.resolutions().back().id;
  {
    // Kept in a block of its own so that the reference cannot be used after the next breach.
    const Resolution& r = w.resolutions().back();
    EXPECT_EQ(r.type, ResolutionType::sanctions);
    EXPECT_EQ(r.target, kDealer);
    EXPECT_EQ(r.proposer, kDealer);
    EXPECT_EQ(r.measures, std::vector<std::string>{"arms"});
    EXPECT_EQ(r.state, "passed");
    EXPECT_EQ(r.until, 100 + 144);
    EXPECT_FALSE(r.fixedTerm);
  }
  // 3 for the breach and 8 for the punishment, leaving 49.
  EXPECT_EQ(w.country(kDealer).reputation, 60 - 3 - 8);
  const std::string notice = "فرض مجلس الأمن علينا فوراً عقوبة (حظر سلاح) لمدة يوم حقيقي، لأننا تعاملنا مع " +
                             s.nameOf(kSanctioned) + " المعاقَبة";
  EXPECT_EQ(w.noticesTo(kDealer).back(), notice);
  EXPECT_EQ(w.lastNews(), "مجلس الأمن يعاقب " + s.nameOf(kDealer) + " فوراً لتعاملها مع " +
                              s.nameOf(kSanctioned) + " المعاقَبة");

  // The next day's deal pushes the same sanctions a day further.
  s.day = 101;
  // An ordinary punishment for the same measure is moved on rather than doubled: its end goes from
  // 244 to 245 and the count stays at two. The extension costs only the 3 of the breach, so
  // reputation falls from 49 to 46.
  w.council().violate(kDealer, kSanctioned, "arms", "اشترت سلاحاً مرة أخرى");
  EXPECT_EQ(s.council.violations.size(), 2u);
  ASSERT_EQ(w.resolutions().size(), 2u);
  EXPECT_EQ(w.council()._byId(punishment)->until, 101 + 144);
  EXPECT_EQ(w.country(kDealer).reputation, 60 - 3 - 8 - 3);

  // Another measure is punished on its own.
  w.council().violate(kDealer, kSanctioned, "trade", "تجارة");
  // The arms punishment does not cover trade, so a third resolution appears that lists trade
  // alone.
  EXPECT_EQ(w.resolutions().size(), 3u);
  EXPECT_EQ(w.resolutions().back().measures, std::vector<std::string>{"trade"});
}

TEST(CouncilViolation, DealingWithANuclearSanctionedCountryIsPunishedForItsFullTerm) {
  CouncilWorld w(true);
  GameState& s = w.sim.state;
  // 360 hours are 21,600 minutes, which at 10 a game day make 2160 days, or 15 real days of 144.
  const int days = 2160;  // 360 real hours at ten minutes a game day
  nuclearKestria(w);
  w.council().violate(kDealer, kSanctioned, "arms", "اشترت سلاحاً");
  ASSERT_EQ(w.resolutions().size(), 2u);
  const Resolution& held = w.resolutions().back();
  EXPECT_EQ(held.target, kDealer);
  EXPECT_EQ(held.measures, std::vector<std::string>{"arms"});
  EXPECT_TRUE(held.fixedTerm);
  EXPECT_EQ(held.until, 100 + days);
  // The punishment takes over the fixed term but not the nuclear mark. That keeps the long term
  // from passing on to those who deal with the dealer, as the last step shows.
  EXPECT_FALSE(CouncilSystem::isNuclear(held));
  EXPECT_EQ(held.verdict, "تعامل مع دولة معاقَبة لبرنامج نووي دون إذن (" + s.nameOf(kSanctioned) +
                              "): عقوبات 15 يوماً حقيقياً لا تُرفع قبل موعدها");
  EXPECT_EQ(
      w.noticesTo(kDealer).back(),
      "فرض مجلس الأمن علينا فوراً عقوبة (حظر سلاح) لمدة 15 يوماً حقيقياً لا تُرفع قبل موعدها، لأننا تعاملنا مع " +
          s.nameOf(kSanctioned) + " المعاقَبة بسبب برنامج نووي دون إذن المجلس");
  EXPECT_EQ(w.lastNews(), "مجلس الأمن يعاقب " + s.nameOf(kDealer) + " 15 يوماً لتعاملها مع " +
                              s.nameOf(kSanctioned) + " المعاقَبة نووياً");
  EXPECT_EQ(s.council.violations.back().state, "punished");

  // The same day again: recorded, but already covered.
  w.council().violate(kDealer, kSanctioned, "arms", "اشترت سلاحاً");
  EXPECT_EQ(s.council.violations.size(), 2u);
  // A term begun on day 100 would again end on 2260, so a second resolution would add nothing.
  EXPECT_EQ(w.resolutions().size(), 2u);
  // A later day: a new term from that day.
  s.day = 101;
  w.council().violate(kDealer, kSanctioned, "arms", "اشترت سلاحاً");
  // Unlike the ordinary punishment, a fixed term is not moved on: a new resolution is added beside
  // it, ending on 2261.
  ASSERT_EQ(w.resolutions().size(), 3u);
  EXPECT_EQ(w.resolutions().back().until, 101 + days);
  EXPECT_TRUE(w.resolutions().back().fixedTerm);

  // Whoever deals with the dealer gets the ordinary day.
  w.council().violate(fc::sundar, kDealer, "arms", "اشترت سلاحاً");
  ASSERT_EQ(w.resolutions().size(), 4u);
  // Sundar's partner is under a fixed term that is not nuclear, so its punishment ends on day 245,
  // one real day after 101.
  EXPECT_EQ(w.resolutions().back().target, fc::sundar);
  EXPECT_FALSE(w.resolutions().back().fixedTerm);
  EXPECT_EQ(w.resolutions().back().until, 101 + 144);
}

TEST(CouncilViolation, TheNewest300AreKept) {
  CouncilWorld w;
  sanctionKestria(w);
  // The loop number is stored as the text, which shows which record is dropped: 301 breaches run
  // from "0" to "300", and the oldest goes.
  for (int i = 0; i < 301; ++i) w.council().violate(kDealer, kSanctioned, "arms", std::to_string(i));
  const std::vector<CouncilViolation>& kept = w.sim.state.council.violations;
  ASSERT_EQ(kept.size(), 300u);
  EXPECT_EQ(kept.front().text, "1");
  EXPECT_EQ(kept.back().text, "300");
  EXPECT_EQ(w.country(kDealer).reputation, 0);  // 301 breaches of 3 each, never below 0
}

TEST(CouncilViolation, DismissedByAPermanentMemberOrThePresident) {
  CouncilWorld w;
  GameState& s = w.sim.state;
  sanctionKestria(w);
  w.council().violate(kDealer, kSanctioned, "arms", "صفقة");
  const std::int64_t id = s.council.violations.back().id;
  struct Case {
    const char* name;
    int country;
    std::int64_t id;
    std::string_view text;
  };
  // Arvand holds the chair on day 100, so Kestria's elected seat alone gives it no right to
  // dismiss. The last case asks as a permanent member, so it gets past the rights check and fails
  // on the id.
  const Case refusals[] = {
      {"an elected member out of the chair", fc::kestria, id, "فقط الأعضاء الدائمون ورئيس المجلس"},
      {"a country outside the council", fc::sundar, id, "فقط الأعضاء الدائمون ورئيس المجلس"},
      {"no such violation", fc::baltora, id + 100, "المخالفة غير موجودة"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.name);
    const std::string before = w.saved();
    // A null result means dismissed; the placeholder makes an unexpected success show up as
    // readable text.
    EXPECT_EQ(w.council().dismissViolation(c.country, c.id).value_or("<dismissed>"), c.text);
    EXPECT_EQ(w.saved(), before);
  }
  // Baltora is the violator here as well; its permanent seat is enough to close the record.
  EXPECT_EQ(w.run(fc::baltora, test::command("violationDismiss", {{"id", id}})).msg, "أُغلقت المخالفة");
  EXPECT_EQ(s.council.violations.back().state, "dismissed");
  // The record stays in the list as dismissed, yet a second attempt is answered as if it did not
  // exist.
  w.expectRefused(fc::baltora, test::command("violationDismiss", {{"id", id}}), "المخالفة غير موجودة");

  // The elected president may dismiss as well.
  w.council().violate(kDealer, kSanctioned, "arms", "صفقة");
  // The chair follows the day: on day 60 it is Kestria's, and the member refused above may now
  // dismiss.
  s.day = 60;
  ASSERT_EQ(w.council().president(), fc::kestria);
  EXPECT_EQ(w.council().dismissViolation(fc::kestria, s.council.violations.back().id), std::nullopt);
}

TEST(CouncilDealWarning, TheNuclearWordingFirstThenTheFirstMeasureSanctioned) {
  using Measures = std::vector<std::string>;
  const std::string n = fixtureState().nameOf(kSanctioned);
  const std::string nuclear = n +
                              " عليها عقوبات مجلس الأمن بسبب برنامج نووي دون إذن (حظر تجاري). إن تعاملت معها "
                              "يفرض المجلس عليك فوراً العقوبة نفسها لمدة 15 يوماً حقيقياً لا تُرفع قبل موعدها.";
  // Captures the name by reference, which is fine because the lambda is used only within this
  // test.
  const auto ordinary = [&](const char* measure) {
    return n + " عليها عقوبات من مجلس الأمن (" + measure +
           "). إن تعاملت معها يفرض المجلس عليك فوراً العقوبة نفسها لمدة يوم حقيقي.";
  };
  struct Case {
    const char* name;
    bool online;
    int country;
    int partner;
    Measures measures;
    std::optional<std::string> warning;
  };
  // The country, the partner and the measures of the planned deal. In the first case arms comes
  // first both in the deal and among the resolutions, yet the nuclear trade sanction is the one
  // named. With energy and arms, energy is passed over because no resolution lists it.
  const Case cases[] = {
      {"the nuclear trade sanction before the ordinary arms one",
       true,
       kDealer,
       kSanctioned,
       {"arms", "trade"},
       nuclear},
      {"the ordinary one alone", true, kDealer, kSanctioned, {"energy", "arms"}, ordinary("حظر سلاح")},
      {"no measure sanctioned", true, kDealer, kSanctioned, {"energy", "air"}, std::nullopt},
      {"single player", false, kDealer, kSanctioned, {"arms", "trade"}, std::nullopt},
      {"the country itself", true, kSanctioned, kSanctioned, {"arms"}, std::nullopt},
      {"no partner", true, kDealer, -1, {"arms"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CouncilWorld w(c.online);
    w.add(ResolutionType::sanctions, kSanctioned, "passed", 300, {"arms"});
    // Only this second record is held by reference; one to the first could be left dangling by
    // this addition.
    Resolution& held = w.add(ResolutionType::sanctions, kSanctioned, "passed", 5000, {"trade"});
    held.fixedTerm = true;
    held.nuclear = true;
    // Compares optionals, so nullopt requires that there be no warning at all, not an empty text.
    EXPECT_EQ(w.council().dealWarning(c.country, c.partner, c.measures), c.warning);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
