// The owner's small views of a running round over HTTP: welcome gifts with
// their hours left, the owner's truce, court cases and the newspaper with
// their removal, the market's items in either era; and the Arabic words for
// counts of days and hours.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "admin_client.h"
#include "engine/season/season_system.h"
#include "owner_words.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "rules/medieval_units.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

TEST(AffairsViews, CountsOfDaysAndHoursInArabicWords) {
  struct Case {
    double x;
    const char* days;
    const char* hours;
  };
  // One and two have words of their own without a digit. For days, 0, 3 to 10 and -3 take the
  // plural, 11 takes another form and fractions take the singular; hours use a single form for
  // everything but 1 and 2.
  for (const Case& c :
       {Case{1, "يوم", "ساعة"}, Case{2, "يومين", "ساعتين"}, Case{3, "3 أيام", "3 ساعة"},
        Case{5, "5 أيام", "5 ساعة"}, Case{10, "10 أيام", "10 ساعة"}, Case{11, "11 يوماً", "11 ساعة"},
        Case{0, "0 أيام", "0 ساعة"}, Case{2.5, "2.5 يوم", "2.5 ساعة"}, Case{1.5, "1.5 يوم", "1.5 ساعة"},
        Case{-3, "-3 أيام", "-3 ساعة"}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(daysAr(c.x), c.days);
    EXPECT_EQ(hoursAr(c.x), c.hours);
  }
}

TEST(AffairsViews, WelcomeGiftsWaitingAndRunningWithTheirHoursLeft) {
  AdminClient a(false, 60);
  a.seat("device-welcome-1", "BAL", "بدر");
  const int bal = a.index("BAL"), kes = a.index("KES"), sun = a.index("SUN");
  struct Case {
    const char* name;
    double minutesPerDay;
    int daysLeft;  // below 0: ended
    json::value expected;
  };
  // The hours left are the days left times the minutes per day, divided by 60 and rounded up: 2
  // days of 60 minutes give 2, and 1 day of 50 minutes gives 1. A null expectation means the gift
  // must be missing from the active list, which differs from 0 hours left.
  const Case cases[] = {
      {"two days at an hour a day", 60, 2, 2},
      {"part of an hour rounds up", 50, 1, 1},
      {"its last day", 60, 0, 0},
      {"a world without minutes per day", 0, 3, 0},
      {"ended yesterday", 60, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a.arrange([&](GameState& w) {
      w.settings.minutesPerDay = c.minutesPerDay;
      // The stored day is inclusive: a gift whose last day is today is still listed with 0 hours,
      // and it drops out only once that day lies in the past.
      w.seasonRecords[bal].welcomeUntil = static_cast<int>(w.day) + c.daysLeft;
      w.stats.insertOrAssign(SeasonSystem::welcomeKey(kes), static_cast<double>(w.day));
    });
    const json::object view = a.call("GET", "/admin/welcome").body.as_object();
    // The waiting gift of KES is checked in every case, including the one where the gift of BAL
    // has ended, because the two lists must not affect each other.
    EXPECT_EQ(view.at("waiting"), (json::array{json::object{{"id", "KES"}, {"ar", a.ar("KES")}}}));
    if (c.expected.is_null()) {
      EXPECT_EQ(view.at("active"), json::array());
      continue;
    }
    EXPECT_EQ(view.at("active"),
              (json::array{json::object{
                  {"id", "BAL"}, {"ar", a.ar("BAL")}, {"name", "بدر"}, {"hoursLeft", c.expected}}}));
  }
  // A running gift of a country nobody leads has no name.
  a.arrange([&](GameState& w) { w.seasonRecords[sun].welcomeUntil = static_cast<int>(w.day) + 1; });
  // Index 0 is SUN only because the last case of the loop left the gift of BAL ended. Reordering
  // the cases would put BAL, which has a leader, into the list as well.
  EXPECT_TRUE(a.call("GET", "/admin/welcome").body.at("active").at(0).at("name").is_null());
}

TEST(AffairsViews, TheOwnersTruceEndedOrToCome) {
  AdminClient a(false, 60);  // a game day is an hour
  a.arrange([&](GameState& w) {
    w.stats.insertOrAssign("otFrom", static_cast<double>(w.day - 5));
    w.stats.insertOrAssign("otUntil", static_cast<double>(w.day - 1));
  });
  // A truce whose last day was yesterday is reported as null, not as an inactive truce.
  EXPECT_TRUE(a.overview().at("round").at("council").at("ownerTruce").is_null());
  a.arrange([&](GameState& w) {
    // With an hour to a game day, a start 1.9 days ahead is cut to 1 and so must show as one hour
    // from now. Rounding would give two hours.
    w.stats.insertOrAssign("otFrom", static_cast<double>(w.day) + 1.9);  // cut to a whole day
    w.stats.insertOrAssign("otUntil", static_cast<double>(w.day + 7));
  });
  // The truce has been declared but begins an hour from now, so it is listed with both times while
  // active stays false.
  EXPECT_EQ(a.overview().at("round").at("council").at("ownerTruce"),
            (json::object{{"from", writeUtcTime(fixtureNow() + std::chrono::hours(1))},
                          {"until", writeUtcTime(fixtureNow() + std::chrono::hours(7))},
                          {"active", false}}));
  // The start alone is not enough: with the end erased the truce disappears from the view although
  // otFrom is still stored.
  a.arrange([&](GameState& w) { w.stats.erase("otUntil"); });
  EXPECT_TRUE(a.overview().at("round").at("council").at("ownerTruce").is_null());
}

TEST(AffairsViews, OpenCourtCasesAndTheNewestPressPostsAndTheirRemoval) {
  AdminClient a;
  const int kes = a.index("KES"), sun = a.index("SUN");
  a.arrange([&](GameState& w) {
    // Posts 0 to 44 are appended in order. The view gives the newest 40, newest first, so it runs
    // from 44 down to 5 and leaves out 0 to 4.
    for (int i = 0; i < 45; ++i)
      w.pressPosts.push_back(PressPost{w.newId(), static_cast<int>(w.day), kes, "بيان " + std::to_string(i)});
    // Two of the four cases are open, and only those may be listed; the statuses in between show
    // that closed ones are skipped wherever they stand.
    for (const char* status : {"open", "guilty", "cancelled", "open"}) {
      CourtCase k;
      k.id = w.newId();
      k.plaintiff = kes;
      k.defendant = sun;
      k.evidence = std::string("دليل ") + status;
      k.day = w.day;
      k.deadline = w.day + 10;
      k.status = status;
      // Two votes for and one against have to come out as the counts 2 and 1 in the view; who
      // voted which way does not appear there.
      k.votes.insertOrAssign(1, true);
      k.votes.insertOrAssign(3, false);
      k.votes.insertOrAssign(4, true);
      w.courtCases.push_back(k);
    }
  });
  json::object view = a.call("GET", "/admin/affairs").body.as_object();
  const json::array& press = view.at("press").as_array();
  ASSERT_EQ(press.size(), 40u);
  EXPECT_EQ(press.front().at("x"), "بيان 44");
  EXPECT_EQ(press.back().at("x"), "بيان 5");
  EXPECT_EQ(press.front().at("c"), json::value(a.ar("KES")));
  const json::array& cases = view.at("cases").as_array();
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[0], (json::object{{"id", cases[0].at("id")},
                                    {"p", a.ar("KES")},
                                    {"d", a.ar("SUN")},
                                    {"e", "دليل open"},
                                    {"g", 2},
                                    {"i", 1}}));

  // Removing a post and cancelling a case answer with the view after the change.
  const std::int64_t post = press.front().at("id").as_int64();
  // Both ids are copied out before view is assigned again, since press and cases refer into the
  // object that the next call replaces and must not be used after it.
  const std::int64_t open = cases[1].at("id").as_int64();
  view = a.call("POST", "/admin/affairs", {{"id", post}, {"what", "press"}}).body.as_object();
  // With post 44 gone, the next newest moves to the front.
  EXPECT_EQ(view.at("press").at(0).at("x"), "بيان 43");
  EXPECT_TRUE(a.logged("owner removed press post " + std::to_string(post)));
  // Without a "what" field the id is taken as that of a court case.
  view = a.call("POST", "/admin/affairs", {{"id", open}}).body.as_object();
  EXPECT_EQ(view.at("cases").as_array().size(), 1u);
  EXPECT_TRUE(a.logged("owner removed court case " + std::to_string(open)));
  // Refusals change nothing and log nothing.
  const std::size_t lines = a.logLines();
  // Both bodies repeat removals that have already succeeded, so the ids are well formed but no
  // longer match anything. The refusal text differs with the kind of item asked for.
  for (const auto& [body, refusal] :
       {std::pair{json::object{{"id", post}, {"what", "press"}}, "البيان غير موجود"},
        std::pair{json::object{{"id", open}}, "القضية غير موجودة"}}) {
    const AdminReply reply = a.call("POST", "/admin/affairs", body);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body, (json::object{{"error", refusal}}));
  }
  EXPECT_EQ(a.logLines(), lines);
}

TEST(AffairsViews, MarketItemsCarryTheErasNamesAndTheTypeNamesAsIds) {
  AdminClient a;
  a.arrange([&](GameState& w) {
    // Entries carry a prefix for their kind, u: for units and g: for goods, and the view must
    // return them unchanged and in the same order.
    w.marketBans = {"u:apc", "g:oil"};
    w.marketAdds = {"u:tank"};
  });
  const json::object modern = a.live.onStrand([&] { return a.live.server().affairsViews().market(); });
  EXPECT_EQ(modern.at("bans"), (json::array{"u:apc", "g:oil"}));
  EXPECT_EQ(modern.at("adds"), (json::array{"u:tank"}));
  ASSERT_EQ(modern.at("goods").as_array().size(), 25u);
  EXPECT_EQ(modern.at("goods").at(0),
            (json::object{{"id", "g:oil"}, {"name", goodDefsOf(Era::modern).at(Good::oil).name}}));
  // Counts the units flagged as standard; the added u:tank and the banned u:apc are in force while
  // this count is taken.
  std::size_t standard = 0;
  for (const json::value& u : modern.at("units").as_array()) standard += u.at("std").as_bool() ? 1 : 0;
  EXPECT_EQ(standard, 10u);

  // The era is switched, read and put back inside a single onStrand call, so that work run through
  // the same strand does not meet the round in the wrong era.
  const json::object medieval = a.live.onStrand([&] {
    GameState& w = a.world();
    w.era = Era::medieval;
    json::object view = a.live.server().affairsViews().market();
    w.era = Era::modern;
    return view;
  });
  const json::array& goods = medieval.at("goods").as_array();
  ASSERT_EQ(goods.size(), 25u);
  std::size_t renamed = 0;
  for (std::size_t i = 0; i < goods.size(); ++i) {
    // The goods must follow the order of the enumeration, which lets this loop compare each
    // position with both eras.
    const Good good = allValues<Good>()[i];
    EXPECT_EQ(goods[i], (json::object{{"id", "g:" + std::string(toName(good))},
                                      {"name", goodDefsOf(Era::medieval).at(good).name}}));
    // Without at least one differing name, the medieval check above would also pass if the view
    // ignored the era and both tables agreed.
    renamed += goods[i].at("name") != modern.at("goods").at(i).at("name") ? 1 : 0;
  }
  EXPECT_GT(renamed, 0u);
  // Only the types the medieval catalogue holds, each under its medieval name.
  const json::array& units = medieval.at("units").as_array();
  // The equal count rules out missing entries, while the lookup of each id in the loop rules out
  // types that the medieval catalogue lacks.
  EXPECT_EQ(units.size(), medievalUnitOverrides().size());
  for (const json::value& u : units) {
    const std::string id(u.at("id").as_string());
    // Drops the two characters of the "u:" prefix to get the type's name. The result has to be
    // asserted before it is dereferenced, as an unknown name gives no type.
    const auto type = fromName<UnitType>(id.substr(2));
    ASSERT_TRUE(type) << id;
    EXPECT_EQ(u.at("name"), json::value(medievalUnitOverrides().at(*type).name)) << id;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
