// The world-affairs administration routes over real HTTP with the
// administration token: the open page, the round's players, the clean slate,
// wars and a white peace seen by a player's link, one bloc per player, the
// council's seats, president and dissolution, the owner's truce and lifting
// every sanction.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "admin_client.h"
#include "admin_page.h"

namespace dravik::testing {
// Starts a live server per test, calls its administration routes over HTTP and checks three
// things: the reply, the world left behind and the lines logged. A test prepares the world with
// seat() or arrange(), sends a request with call() or send(), then reads the result back through
// onStrand(), because the server works on its state there. Refused requests come first in several
// tests, so that the world can be shown unchanged before the accepted one. Every test owns its
// AdminClient, so days, wars and council seats never carry over from one test to another.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// Replies are compared with this as whole objects, so a refusal that carries any extra field fails
// too.
json::object error(const char* text) {
  return json::object{{"error", text}};
}

// Draws its id from the world, so it must run on the strand, inside arrange(). It does not add the
// war to w: the caller pushes it, after changing it if needed. Fields not set here keep War's
// defaults, which leave the war active, as the count in the clean slate test relies on.
War war(GameState& w, std::vector<std::int64_t> attackers, std::vector<std::int64_t> defenders) {
  War x;
  x.id = w.newId();
  x.name = "حرب " + std::to_string(x.id);
  x.attackers = std::move(attackers);
  x.defenders = std::move(defenders);
  x.startDay = w.day;
  return x;
}

// The page is fetched without a token and must match adminPage() byte for byte. The routes behind
// it are then called without a token as well, and must answer 403.
TEST(AdminAffairsRoutes, ThePageIsOpenAndEveryOtherRouteWantsTheToken) {
  AdminClient a;
  const HttpAnswer page = httpRequest(a.live.port(), "GET", "/admin");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
  EXPECT_EQ(page.body, std::string(adminPage()));
  EXPECT_NE(page.body.find("dir=\"rtl\""), std::string::npos);

  const std::pair<const char*, const char*> guarded[] = {{"GET", "/admin/round"},
                                                         {"POST", "/admin/round/clean"},
                                                         {"GET", "/admin/wars"},
                                                         {"POST", "/admin/war/peace"},
                                                         {"POST", "/admin/blocs/one"},
                                                         {"POST", "/admin/council"},
                                                         {"POST", "/admin/council/dissolve"},
                                                         {"POST", "/admin/owner-truce"},
                                                         {"POST", "/admin/sanctions/lift-all"},
                                                         {"POST", "/admin/nukes"},
                                                         {"POST", "/admin/nukes/lift"},
                                                         {"POST", "/admin/boost"},
                                                         {"POST", "/admin/boost/remove"},
                                                         {"POST", "/admin/protection"},
                                                         {"POST", "/admin/protect-country"},
                                                         {"GET", "/admin/guardians"},
                                                         {"POST", "/admin/guardian"},
                                                         {"GET", "/admin/welcome"},
                                                         {"POST", "/admin/welcome"},
                                                         {"GET", "/admin/affairs"},
                                                         {"POST", "/admin/affairs"},
                                                         {"GET", "/admin/held"},
                                                         {"POST", "/admin/held"},
                                                         {"GET", "/admin/transfers"},
                                                         {"POST", "/admin/transfers/reverse"}};
  // The body already carries "confirm":true, so a route that asks for confirmation cannot be
  // refusing for the lack of it: the missing token is the reason left. GET routes get the same
  // body, which keeps the loop uniform.
  for (const auto& [method, path] : guarded) {
    SCOPED_TRACE(path);
    const HttpAnswer none = httpRequest(a.live.port(), method, path, R"({"confirm":true})");
    EXPECT_EQ(none.status, 403);
    EXPECT_EQ(none.body, R"({"error":"forbidden"})");
  }
  EXPECT_TRUE(a.live.onStrand([&] { return a.world().wars.empty(); }));
}

TEST(AdminAffairsRoutes, TheRoundsSignedUpAndPlayingAccounts) {
  AdminClient a;
  a.seat("device-round-1", "BAL", "بدر");
  const json::object round = a.call("GET", "/admin/round").body.as_object();
  std::vector<std::string> keys;
  // Boost.JSON objects iterate in insertion order, so this comparison pins the order of the fields
  // in the reply as well as their names.
  for (const auto& [k, v] : round) keys.emplace_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"id", "registration", "start", "end", "max", "registered", "playing"}));
  EXPECT_EQ(round.at("registration"), false);
  // The expected text is made from the round's own start with the server's formatter, so the test
  // holds whatever moment the fixture starts at.
  EXPECT_EQ(round.at("start"),
            json::value(writeUtcTime(a.live.onStrand([&] { return a.live.server().round().start; }))));
  const json::array& playing = round.at("playing").as_array();
  // Stops the test here when the list is empty, since the next lines index playing[0].
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(playing[0].at("name"), "بدر");
  EXPECT_EQ(playing[0].at("countryAr"), json::value(a.ar("BAL")));
  // The points depend on the world, so only their type is pinned: a fraction or a string would
  // fail.
  EXPECT_TRUE(playing[0].at("points").is_int64());
}

// Sets up one war and one bloc, shows that unconfirmed requests leave both alone, then confirms
// and finds both gone.
TEST(AdminAffairsRoutes, ACleanSlateOnlyWhenConfirmed) {
  AdminClient a;
  a.arrange([&](GameState& w) {
    w.wars.push_back(war(w, {a.index("KES")}, {a.index("SUN")}));
    Bloc bloc;
    bloc.id = "b1";
    bloc.name = "حلف الشمال";
    bloc.members = {a.index("KES"), a.index("MIR")};
    bloc.leader = a.index("KES");
    w.blocs.push_back(bloc);
  });
  // Wars are counted by their active flag and blocs by the length of their list. A war that has
  // ended but is still kept in the list therefore counts as zero, while a bloc has to be removed.
  const auto counts = [&] {
    return a.live.onStrand([&] {
      const auto active =
          std::count_if(a.world().wars.begin(), a.world().wars.end(), [](const War& x) { return x.active; });
      return std::make_pair(static_cast<std::size_t>(active), a.world().blocs.size());
    });
  };
  // Only the JSON boolean true confirms. The string "true" and the number 1 are refused just like
  // an absent or false value.
  for (const std::string body :
       {R"({})", R"({"confirm":"true"})", R"({"confirm":1})", R"({"confirm":false})"}) {
    SCOPED_TRACE(body);
    const AdminReply refused = a.send("POST", "/admin/round/clean", body);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body, error("أكّد العملية"));
  }
  // An empty text is not a JSON object, so it fails at parsing with a different error, before the
  // confirmation is looked at.
  EXPECT_EQ(a.send("POST", "/admin/round/clean", "").body, error("bad request"));
  EXPECT_EQ(counts(), std::make_pair(std::size_t{1}, std::size_t{1}));
  EXPECT_FALSE(a.logged("owner cleaned"));

  const AdminReply done = a.call("POST", "/admin/round/clean", {{"confirm", true}});
  ASSERT_EQ(done.status, 200);
  EXPECT_EQ(done.body.at("round").at("wars"), 0);  // answered with the overview
  EXPECT_EQ(counts(), std::make_pair(std::size_t{0}, std::size_t{0}));
  EXPECT_TRUE(a.logged("owner cleaned the running round: no blocs, treaties or wars"));
  // The announcement is expected at the front of the news, where the newest item stands.
  EXPECT_EQ(a.live.onStrand([&] { return a.world().news.front().titleAr; }),
            "بداية جديدة: حُلّت كل التكتلات والتحالفات والمعاهدات وانتهت الحروب. كل دولة الآن وحدها، "
            "والتحالفات يبنيها "
            "اللاعبون");
}

// Follows a peace from the owner's call to the player's screen. The player leads SUN, the
// defender, and is linked before the war exists, so the link has to learn of both the war and its
// end from what the server sends.
TEST(AdminAffairsRoutes, AWhitePeaceGivesTheOccupiedLandBackAndThePlayerSeesIt) {
  AdminClient a;
  const std::string token = a.seat("device-peace-1", "SUN", "سامي");
  PlayerLink player(a, token);
  const int kes = a.index("KES"), sun = a.index("SUN"), arv = a.index("ARV");
  // Both ids are handed out inside arrange(), so they are carried out through these variables for
  // the requests below.
  std::int64_t id = 0;
  std::int64_t ended = 0;
  a.arrange([&](GameState& w) {
    War x = war(w, {kes}, {sun});
    id = x.id;
    w.wars.push_back(x);
    // A second war that is already over. It must be missing from the list of wars and must not be
    // open to a peace, and it explains why KES may hold ARV land that the peace with SUN does not
    // touch.
    War old = war(w, {kes}, {arv});
    old.active = false;
    ended = old.id;
    w.wars.push_back(old);
    for (ProvinceState& p : w.provinces) {
      if (p.owner == sun) p.occupier = kes;  // three provinces inside the war
      if (p.owner == arv && p.occupier < 0 && p.index % 2 == 0) p.occupier = kes;  // outside it
    }
  });
  const json::array wars = a.call("GET", "/admin/wars").body.at("wars").as_array();
  // Two wars were pushed, but the ended one is left out of the answer.
  ASSERT_EQ(wars.size(), 1u);
  // "since" is copied from the reply itself, so the comparison only requires the field to exist.
  // Everything else is exact, including that there are no further fields.
  EXPECT_EQ(wars[0], (json::object{{"id", id},
                                   {"name", "حرب " + std::to_string(id)},
                                   {"since", wars[0].at("since")},
                                   {"attackers", json::array{json::value(a.ar("KES"))}},
                                   {"defenders", json::array{json::value(a.ar("SUN"))}},
                                   {"occupied", 3}}));

  // An ended war, an unknown id and a missing id get the same answer, so the caller cannot tell
  // them apart.
  for (const json::object& body :
       {json::object{{"war", ended}}, json::object{{"war", 99999}}, json::object{}}) {
    const AdminReply refused = a.call("POST", "/admin/war/peace", body);
    EXPECT_EQ(refused.status, 404);
    EXPECT_EQ(refused.body, error("الحرب غير موجودة أو انتهت"));
  }
  // The id is cut to a whole number before the lookup: with id 7 the request says 7.5 and still
  // ends war 7. The 3 returned provinces are those that SUN owns and KES occupied.
  const AdminReply done = a.call("POST", "/admin/war/peace", {{"war", static_cast<double>(id) + 0.5}});
  EXPECT_EQ(done.body, (json::object{{"ok", true}, {"name", "حرب " + std::to_string(id)}, {"returned", 3}}));
  // Counts occupied provinces in two groups: first those owned by SUN, second those of everyone
  // else. The peace must empty the first group and leave the second.
  const auto occupied = a.live.onStrand([&] {
    std::pair<int, int> n{0, 0};
    for (const ProvinceState& p : a.world().provinces)
      (p.owner == sun ? n.first : n.second) += p.occupier >= 0 ? 1 : 0;
    return n;
  });
  EXPECT_EQ(occupied.first, 0);
  EXPECT_GT(occupied.second, 0);  // land outside the war stays occupied
  EXPECT_TRUE(
      a.logged("owner ended حرب " + std::to_string(id) + " with a white peace (3 provinces returned)"));
  // The war is no longer active, so a second peace for the same id is refused like any ended war.
  EXPECT_EQ(a.call("POST", "/admin/war/peace", {{"war", id}}).status, 404);

  player.read();
  // Stays false when the war is missing from the player's state, so the test demands that the
  // ended war is still sent, with "act" false, and not just dropped.
  bool over = false;
  for (const json::value& x : player.state.at("wars").as_array())
    if (x.at("id") == id) over = x.at("act") == false;
  EXPECT_TRUE(over);
}

// Covers a round without players first, then a player whose country sits in two blocs.
TEST(AdminAffairsRoutes, OneBlocPerPlayer) {
  AdminClient a;
  EXPECT_EQ(a.call("POST", "/admin/blocs/one").body,
            (json::object{{"ok", true}, {"players", json::array()}}));
  EXPECT_TRUE(a.logged("one bloc per player: 0 players tidied"));
  a.seat("device-blocs-1", "BAL", "بدر");
  const int bal = a.index("BAL"), kes = a.index("KES");
  a.arrange([&](GameState& w) {
    // KES and BAL are members of both blocs; KES leads b1 and BAL leads b2. BAL keeps the bloc it
    // leads and leaves b1. KES is in both as well, but no player leads it, so it does not appear
    // in the answer.
    for (const auto& [id, leader] : {std::pair{"b1", kes}, std::pair{"b2", bal}}) {
      Bloc bloc;
      bloc.id = id;
      bloc.name = std::string("تكتل ") + id;
      bloc.members = {kes, bal};
      bloc.leader = leader;
      w.blocs.push_back(bloc);
    }
  });
  EXPECT_EQ(a.call("POST", "/admin/blocs/one").body,
            (json::object{{"ok", true},
                          {"players", json::array{json::object{{"country", a.ar("BAL")},
                                                               {"left", json::array{"تكتل b1"}}}}}}));
  EXPECT_TRUE(a.logged("one bloc per player: 1 players tidied"));
}

// Checks the refusals, then the cleaning of a messy list, then the return to automatic seats with
// a player's country presiding.
TEST(AdminAffairsRoutes, CouncilSeatsAndPresident) {
  AdminClient a(true);  // six distinct countries need the game's world
  a.seat("device-council-1", "", "بدر");
  // The seat was asked for without naming a country, so the country actually given is looked up
  // among the accounts. The result is -1 if no account has one.
  const int led = a.live.onStrand([&] {
    for (const auto& x : a.live.server().players().all())
      if (x->country) return static_cast<int>(*x->country);
    return -1;
  });
  // Picks a country that the player does not lead: 5 when the player has country 2, otherwise 2.
  const int unled = led == 2 ? 5 : 2;
  const auto seats = [&] {
    return a.live.onStrand(
        [&] { return std::make_pair(a.world().settings.councilSeats, a.world().settings.councilPresident); });
  };
  const std::size_t lines = a.logLines();
  struct Refusal {
    json::object body;
    const char* error;
  };
  const int n = a.live.onStrand([&] { return a.world().n(); });
  // Six seats exceed the limit of five. The second body has a valid seat but a president without a
  // player, which shows that a request is refused as a whole and its good half is not applied. The
  // third names n(), which no player leads either.
  for (const Refusal& r :
       {Refusal{{{"countries", json::array{0, 1, 2, 3, 4, 5}}}, "خمسة أعضاء دائمين على الأكثر"},
        Refusal{{{"countries", json::array{1}}, {"president", unled}}, "الرئيس يجب أن يكون لاعباً في الجولة"},
        Refusal{{{"president", n}}, "الرئيس يجب أن يكون لاعباً في الجولة"}}) {
    const AdminReply reply = a.call("POST", "/admin/council", r.body);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body, error(r.error));
  }
  // The untouched settings are an empty list, meaning automatic seats, and -1, meaning a rotating
  // president.
  EXPECT_EQ(seats(), std::make_pair(std::vector<std::int64_t>{}, std::int64_t{-1}));
  EXPECT_EQ(a.logLines(), lines);

  // Numbers in range, cut to whole ones, without repeats; everything else is passed over.
  const AdminReply set =
      a.send("POST", "/admin/council", R"({"countries":[3,3,-1,1.7,"x",null],"president":-5})");
  ASSERT_EQ(set.status, 200);
  // Traced through the request: 3 is taken, the second 3 is a repeat, -1 is out of range, 1.7 is
  // cut to 1, and "x" and null are not numbers. That leaves {3, 1} in the order given. The
  // president -5 becomes -1.
  EXPECT_EQ(seats(), std::make_pair(std::vector<std::int64_t>{3, 1}, std::int64_t{-1}));
  EXPECT_EQ(set.body.at("round").at("council").at("chosen"), (json::array{3, 1}));
  const std::string three = a.live.onStrand([&] { return a.world().nameOf(3); });
  const std::string one = a.live.onStrand([&] { return a.world().nameOf(1); });
  EXPECT_TRUE(a.logged("council seats: " + three + ", " + one + "; president: rotating"));

  // A player's country may preside; the seats go back to automatic.
  ASSERT_EQ(a.call("POST", "/admin/council", {{"president", led}}).status, 200);
  // The request had no "countries", which clears the earlier {3, 1} instead of keeping it. A
  // caller who changes only the president must therefore send the seats again.
  EXPECT_EQ(seats(), std::make_pair(std::vector<std::int64_t>{}, std::int64_t{led}));
  EXPECT_TRUE(a.logged("council seats: automatic; president: " +
                       a.live.onStrand([&] { return a.world().nameOf(led); })));
  // Wrong entries inside the array are skipped, but a "countries" that is not an array at all
  // fails the whole request.
  EXPECT_EQ(a.send("POST", "/admin/council", R"({"countries":"3"})").body, error("bad request"));
}

// At 60 minutes a game day, one real hour is one game day, so the expected days can be read
// straight from the hours.
TEST(AdminAffairsRoutes, DissolvingTheCouncilCallsAnElectionInRealHours) {
  AdminClient a(false, 60);  // an hour a game day
  const std::int64_t today = a.live.onStrand([&] { return a.world().day; });
  struct Case {
    json::object body;
    std::int64_t days;
    const char* hours;
  };
  // No hours means 24. 500 is capped at 168, a week. 0.2 is raised to 1 hour. 2.5 hours fall
  // within the third game day, so the day is rounded up to 3, while the log keeps the 2.5.
  for (const Case& c : {Case{{}, 24, "24h"}, Case{{{"hours", 500}}, 168, "168h"},
                        Case{{{"hours", 0.2}}, 1, "1h"}, Case{{{"hours", 2.5}}, 3, "2.5h"}}) {
    SCOPED_TRACE(c.hours);
    const AdminReply reply = a.call("POST", "/admin/council/dissolve", c.body);
    // The cases run on one server, and each call sets the election anew from today, not from the
    // election day set before it.
    EXPECT_EQ(reply.body, (json::object{{"ok", true}, {"electionDay", today + c.days}}));
    EXPECT_TRUE(a.logged(std::string("owner dissolved the council; elections in ") + c.hours + " (day " +
                         std::to_string(today + c.days) + ")"));
  }
}

// Cancels with nothing set, then sets a truce that starts later, then one that starts at once.
TEST(AdminAffairsRoutes, TheOwnersTruceStartsOnTheGameDayOfItsStart) {
  AdminClient a(false, 60);  // an hour a game day
  const std::int64_t today = a.live.onStrand([&] { return a.world().day; });
  // Cancelling with none set still answers.
  EXPECT_EQ(a.call("POST", "/admin/owner-truce", {{"hours", 0}}).body,
            (json::object{{"ok", true}, {"ownerTruce", nullptr}}));
  EXPECT_TRUE(a.logged("owner cancelled the forced truce"));
  EXPECT_EQ(a.ownerLog().front(), "إلغاء الإيقاف الإجباري للحرب");

  // Ninety minutes from now is two game days on.
  const UtcTime start = fixtureNow() + std::chrono::minutes(90);
  const AdminReply later = a.call("POST", "/admin/owner-truce", {{"hours", 5}, {"at", writeUtcTime(start)}});
  // 90 minutes are 1.5 game days, rounded up to 2, so the truce begins at +2 hours and not at
  // +1.5. The 5 hours count from that rounded day, which puts the end at 2 + 5 = 7.
  EXPECT_EQ(later.body, (json::object{{"ok", true},
                                      {"ownerTruce",
                                       {{"from", writeUtcTime(fixtureNow() + std::chrono::hours(2))},
                                        {"until", writeUtcTime(fixtureNow() + std::chrono::hours(7))},
                                        {"active", false}}}}));
  EXPECT_EQ(a.live.onStrand([&] { return a.world().stat("otFrom"); }), static_cast<double>(today + 2));
  // The day numbers are the rounded ones, but the time in brackets is the start as it was asked
  // for. The owner log keeps that time too.
  EXPECT_TRUE(a.logged("owner forced a truce from day " + std::to_string(today + 2) + " to day " +
                       std::to_string(today + 7) + " (5h from 2026-03-01 13:30:00.000Z)"));
  EXPECT_EQ(a.ownerLog().front(), "إيقاف إجباري للحرب 5 ساعة يبدأ 2026-03-01T13:30:00.000Z");

  // Without a start it begins today and holds the war's ceasefire to its end.
  a.arrange([&](GameState& w) { w.wars.push_back(war(w, {a.index("KES")}, {a.index("SUN")})); });
  // A start that cannot be read counts as no start, and the 1000 hours are capped at 336, two
  // weeks. The new truce takes the place of the later one set above.
  const AdminReply now = a.call("POST", "/admin/owner-truce", {{"hours", 1000}, {"at", "not a time"}});
  EXPECT_EQ(now.body.at("ownerTruce").at("active"), true);
  // 336 hours at an hour a game day are 336 days, and the running war's ceasefire is extended to
  // that same day.
  EXPECT_EQ(a.live.onStrand([&] { return a.world().wars.back().ceasefireUntil; }), today + 336);
  EXPECT_TRUE(a.logged("(336h from "));
}

// With nothing to lift the route still succeeds, reports 0, and writes to both the log and the
// owner log.
TEST(AdminAffairsRoutes, LiftingEverySanctionWhenNoneIsInForce) {
  AdminClient a;
  EXPECT_EQ(a.call("POST", "/admin/sanctions/lift-all").body, (json::object{{"ok", true}, {"freed", 0}}));
  EXPECT_TRUE(a.logged("owner lifted every sanction (0 countries)"));
  EXPECT_EQ(a.ownerLog().front(), "رفع كل العقوبات عن كل الدول (0 دولة)");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
