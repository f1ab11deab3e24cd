// The owner's interventions over real HTTP with the administration token:
// nuclear arms, output boosts, protection for everyone and for one country,
// the guardian countries and welcome gifts; their checks, clamps, texts to
// players, log and owner-log lines.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <boost/json.hpp>

#include "admin_client.h"
#include "data_files.h"
#include "engine/economy/owner_boost.h"
#include "engine/season/season_system.h"

namespace dravik::testing {
// Drives the owner's interventions on a live server and checks their limits and their wording.
// Most tests first pass bad bodies to expectRefused(), which also proves that a refusal leaves no
// trace in either log, then send good ones and compare the world, the log and the newest owner-log
// line. Values beyond a limit are refused by some routes and silently cut by others, so the tables
// of cases are the place to see which rule a route follows. Tests about time use 60 minutes a game
// day, so that hours and game days are the same number.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// The expected body for the one check that sends raw text and does not go through expectRefused().
json::object error(const char* text) {
  return json::object{{"error", text}};
}

// The status is held per row because one route may answer 400, 404 or 409 depending on what is
// wrong. The error is a std::string since some texts are built from a country's name.
struct Refusal {
  json::object body;
  int status;
  std::string error;
};

/// Each body refused as given, with no log line and no owner-log line.
void expectRefused(AdminClient& a, const std::string& path, const std::vector<Refusal>& refusals) {
  // Both sizes are taken before the first body and compared after the last, so one stray line from
  // any row fails the check. ownerLog() waits for the saves first, so a line still being written
  // would be counted.
  const std::size_t lines = a.logLines();
  const std::size_t owner = a.ownerLog().size();
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(writeJson(r.body));
    const AdminReply reply = a.call("POST", path, r.body);
    EXPECT_EQ(reply.status, r.status);
    EXPECT_EQ(reply.body, (json::object{{"error", r.error}}));
  }
  EXPECT_EQ(a.logLines(), lines);
  EXPECT_EQ(a.ownerLog().size(), owner);
}

// The allowed count is 1 to 1000, and values outside it are refused, not clamped.
TEST(AdminInterventions, WarheadsFromOneToAThousand) {
  AdminClient a;
  // MIR is marked dead to show that this route treats a dead country like an unknown one.
  a.arrange([&](GameState& w) { w.countries[static_cast<std::size_t>(a.index("MIR"))].alive = false; });
  // The first row is wrong in both fields and answers 404, so the country is checked before the
  // count. Lowercase "kes" passes the country check and reaches the count, where 1001, a missing
  // value and 0.9 are all refused.
  expectRefused(a, "/admin/nukes",
                {{{{"country", "XYZ"}, {"warheads", 1001}}, 404, "الدولة غير موجودة"},
                 {{{"country", "MIR"}, {"warheads", 5}}, 404, "الدولة غير موجودة"},
                 {{{"country", "kes"}, {"warheads", 1001}}, 400, "عدد الرؤوس بين 1 و1000"},
                 {{{"country", "kes"}}, 400, "عدد الرؤوس بين 1 و1000"},
                 {{{"country", "kes"}, {"warheads", 0.9}}, 400, "عدد الرؤوس بين 1 و1000"}});
  const AdminReply armed = a.call("POST", "/admin/nukes", {{"country", "kes"}, {"warheads", 1000}});
  ASSERT_EQ(armed.status, 200);
  // The reply holds the whole overview, so the country is searched for by id and its new count
  // read from there.
  for (const json::value& c : armed.body.at("round").at("countries").as_array())
    if (c.at("id") == "KES") {
      EXPECT_EQ(c.at("warheads").as_int64(), 1000);
    }
  EXPECT_TRUE(a.logged("owner gave KES 1000 nuclear warheads and ICBMs"));
  EXPECT_EQ(a.ownerLog().front(), "سلاح نووي لـ" + a.ar("KES") + ": 1000 رأس");
  // ownerLog() above has waited for the saves, and the keeper must not be dirty after that.
  EXPECT_FALSE(a.live.onStrand([&] { return a.live.server().keeper().dirty(); }));

  // Lifting needs a nuclear sanction in force.
  expectRefused(a, "/admin/nukes/lift",
                {{{{"country", "XYZ"}}, 404, "الدولة غير موجودة"},
                 {{{"country", "KES"}}, 409, "لا عقوبات نووية سارية على " + a.ar("KES")}});
}

// Checks the percentage limits, how hours turn into an end day, and that a country has one boost
// per key.
TEST(AdminInterventions, OutputBoostsTheirLengthAndTheirLines) {
  AdminClient a(false, 60);  // an hour a game day
  const int kes = a.index("KES");
  const std::int64_t today = a.live.onStrand([&] { return a.world().day; });
  // Looks for the owner's boost among the KES modifiers by label and key and gives its last day,
  // or nothing when there is none. The return type is written out because the two return
  // statements have different types, which a lambda cannot deduce by itself.
  const auto boostUntil = [&](const std::string& key) {
    return a.live.onStrand([&]() -> std::optional<std::int64_t> {
      for (const TempModifier& m : a.world().countries[static_cast<std::size_t>(kes)].tempModifiers)
        if (m.label == OwnerBoost::kLabel && m.key == key) return m.until;
      return std::nullopt;
    });
  };
  a.arrange([&](GameState& w) { w.countries[static_cast<std::size_t>(a.index("MIR"))].alive = false; });
  // A dead country gives 400 here and an unknown one 404, though the text is the same. -91 and
  // 1001 lie just outside the range of -90 to 1000, and 0 lies inside it but is refused because it
  // would change nothing.
  expectRefused(
      a, "/admin/boost",
      {{{{"country", "XYZ"}, {"key", "oilOutput"}, {"pct", 10}}, 404, "الدولة غير موجودة"},
       {{{"country", "MIR"}, {"key", "oilOutput"}, {"pct", 10}}, 400, "الدولة غير موجودة"},
       {{{"country", "KES"}, {"key", "oil"}, {"pct", 10}}, 400, "المادة غير معروفة"},
       {{{"country", "KES"}, {"key", "oilOutput"}, {"pct", 0}}, 400, "النسبة بين -90% و1000% وليست صفراً"},
       {{{"country", "KES"}, {"key", "oilOutput"}, {"pct", -91}}, 400, "النسبة بين -90% و1000% وليست صفراً"},
       {{{"country", "KES"}, {"key", "oilOutput"}, {"pct", 1001}},
        400,
        "النسبة بين -90% و1000% وليست صفراً"}});

  struct Case {
    json::object body;
    std::int64_t until;
    std::string log;
    std::string ownerLog;
  };
  const std::string kesAr = a.ar("KES");
  const std::string oil = *OwnerBoost::labelOf("oilOutput");
  // Without hours the boost lasts for the round. 0.1 hours still gives one whole game day, so
  // until is today + 1, while the texts keep the 0.1. For 12.6 the log has the exact figure and
  // the owner log rounds it to +13%. Two hours use the Arabic dual word, with no digit.
  const Case cases[] = {
      {{{"country", "kes"}, {"key", "oilOutput"}, {"pct", 25}},
       OwnerBoost::kForever,
       "owner boosted KES oilOutput by 25% for the round",
       "دعم إنتاج " + kesAr + " من " + oil + ": +25% حتى نهاية الجولة"},
      {{{"country", "KES"}, {"key", "oilOutput"}, {"pct", -90}, {"hours", 0.1}},
       today + 1,
       "owner boosted KES oilOutput by -90% for 0.1 h",
       "دعم إنتاج " + kesAr + " من " + oil + ": -90% لمدة 0.1 ساعة"},
      {{{"country", "KES"}, {"key", "powerOutput"}, {"pct", 12.6}, {"hours", 2}},
       today + 2,
       "owner boosted KES powerOutput by 12.6% for 2 h",
       "دعم إنتاج " + kesAr + " من الكهرباء: +13% لمدة ساعتين"},
  };
  // The order matters: the second case has the same country and key as the first and must replace
  // its end day, which was the whole round.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    const AdminReply reply = a.call("POST", "/admin/boost", c.body);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(boostUntil(std::string(c.body.at("key").as_string())), c.until);
    EXPECT_TRUE(a.logged(c.log));
    EXPECT_EQ(a.ownerLog().front(), c.ownerLog);
  }
  // The second oil boost replaced the first; the reply shows both keys' boosts.
  const AdminReply last = a.call("POST", "/admin/boost", cases[1].body);
  // Four boosts have been sent by now, three for oil and one for power, yet two are listed,
  // because the same key is replaced and not stacked.
  EXPECT_EQ(last.body.at("round").at("boosts").as_array().size(), 2u);

  // A known country without a boost for that key answers 404 too, with its own text.
  expectRefused(a, "/admin/boost/remove",
                {{{{"country", "XYZ"}, {"key", "oilOutput"}}, 404, "الدولة غير موجودة"},
                 {{{"country", "KES"}, {"key", "steelOutput"}}, 404, "لا يوجد دعم إنتاج لهذه المادة"}});
  const AdminReply removed =
      a.call("POST", "/admin/boost/remove", {{"country", "KES"}, {"key", "oilOutput"}});
  // Only the power boost is left, so removing one key does not touch the other.
  EXPECT_EQ(removed.body.at("round").at("boosts").as_array().size(), 1u);
  EXPECT_EQ(boostUntil("oilOutput"), std::nullopt);
  EXPECT_TRUE(a.logged("owner ended the KES oilOutput boost"));
  EXPECT_EQ(a.ownerLog().front(), "إيقاف دعم إنتاج " + kesAr + " من " + oil);
}

// The player is linked before the first call, so the announcements can be heard on the link as
// they are made.
TEST(AdminInterventions, StartProtectionForEveryoneToldToEveryPlayer) {
  AdminClient a(false, 60);  // an hour a game day
  const std::string token = a.seat("device-protection-1", "BAL", "بدر");
  PlayerLink player(a, token);
  const std::int64_t today = a.live.onStrand([&] { return a.world().day; });
  // Reads the two settings together: whether protection is off, and the last day of the common
  // span, where -1 means that there is no such span.
  const auto setting = [&] {
    return a.live.onStrand(
        [&] { return std::make_pair(a.world().settings.protectionOff, a.world().settings.protectAllUntil); });
  };

  ASSERT_EQ(a.call("POST", "/admin/protection", {{"on", true}, {"hours", 5000}}).body,
            (json::object{{"ok", true}}));
  // 5000 hours are cut to 720, thirty real days, and at an hour a game day that is today + 720.
  EXPECT_EQ(setting(), std::make_pair(false, today + 720));
  EXPECT_TRUE(a.logged("owner restored newcomer protection for everyone (720 h)"));
  player.read();
  EXPECT_TRUE(player.heard(
      "أعادت إدارة اللعبة حماية البداية لكل الدول لمدة 720 ساعة: لا حروب جديدة بين اللاعبين حتى تنتهي"));

  // "on" absent switches it off.
  ASSERT_EQ(a.call("POST", "/admin/protection", {{"hours", 10}}).status, 200);
  // The 10 hours in the request are ignored when switching off, and the earlier span of 720 days
  // is cleared.
  EXPECT_EQ(setting(), std::make_pair(true, std::int64_t{-1}));
  EXPECT_TRUE(a.logged("owner lifted newcomer protection from everyone"));
  player.read();
  EXPECT_TRUE(player.heard("رفعت إدارة اللعبة حماية البداية عن كل الدول: صار إعلان الحرب ممكناً"));

  // Without hours: the round settings' protection hours; none at all: no common span.
  ASSERT_EQ(a.call("POST", "/admin/protection", {{"on", true}}).status, 200);
  // The default comes from the server's own settings, so the expected day is computed from them,
  // including the case where they hold no hours.
  const std::int64_t hours =
      a.live.onStrand([&] { return static_cast<std::int64_t>(a.live.server().settings().protectHours); });
  EXPECT_EQ(setting(), std::make_pair(false, hours > 0 ? today + hours : -1));
  ASSERT_EQ(a.call("POST", "/admin/protection", {{"on", true}, {"hours", 0}}).status, 200);
  // Zero hours differs from hours left out: the default is not used. Protection is on again, but
  // without a common end day.
  EXPECT_EQ(setting(), std::make_pair(false, std::int64_t{-1}));
  player.read();
  EXPECT_EQ(a.queued(token).size(), 0u);  // everything reached the link
  // Hours in a string are a malformed request, not a missing value.
  EXPECT_EQ(a.send("POST", "/admin/protection", R"({"on":true,"hours":"5"})").body, error("bad request"));
}

// Neither player has a link here, so the notices stay queued on the accounts and can be compared
// directly.
TEST(AdminInterventions, ProtectionOfOneCountryForRealDays) {
  AdminClient a(false, 60);  // an hour a game day: a real day is 24 game days
  const std::string leader = a.seat("device-shield-1", "SUN", "سامي");
  const std::string other = a.seat("device-shield-2", "BAL", "بدر");
  const int sun = a.index("SUN");
  const std::int64_t today = a.live.onStrand([&] { return a.world().day; });
  // -1 stands for a country without a shield.
  const auto shield = [&] { return a.live.onStrand([&] { return a.world().shields.valueOr(sun, -1); }); };
  a.arrange([&](GameState& w) { w.countries[static_cast<std::size_t>(a.index("MIR"))].alive = false; });
  // The id must match exactly on this route: "sun" and " SUN" are refused, although the nuclear
  // route accepts lowercase. Unknown, dead and missing countries share one 400.
  expectRefused(a, "/admin/protect-country",
                {{{{"country", "sun"}, {"days", 3}}, 400, "اختر دولة"},
                 {{{"country", " SUN"}, {"days", 3}}, 400, "اختر دولة"},
                 {{{"country", "MIR"}, {"days", 3}}, 400, "اختر دولة"},
                 {{{"days", 3}}, 400, "اختر دولة"}});

  const std::string name = a.ar("SUN");
  ASSERT_EQ(a.call("POST", "/admin/protect-country", {{"country", "SUN"}, {"days", 90}}).body,
            (json::object{{"ok", true}}));
  // 90 days are cut to 60, and 60 real days of 24 game days each make 1440. The log, the owner log
  // and the notice all give the 60 that was applied, not the 90 asked for.
  EXPECT_EQ(shield(), today + 60 * 24);
  EXPECT_TRUE(a.logged("owner protected " + name + " for 60 real days"));
  EXPECT_EQ(a.ownerLog().front(), "حماية " + name + " لمدة 60 يوماً");
  const std::string told = "وضعت إدارة اللعبة " + name +
                           " تحت الحماية لمدة 60 يوماً بالوقت الحقيقي: لا حرب عليها ولا منها حتى تنتهي";
  EXPECT_EQ(a.queued(leader), std::vector<std::string>{told});
  EXPECT_EQ(a.queued(other), std::vector<std::string>{});  // only the country's own players

  ASSERT_EQ(a.call("POST", "/admin/protect-country", {{"country", "SUN"}, {"days", 1.5}}).status, 200);
  // 1.5 days x 24 = 36 game days. The new value replaces the longer one, so a shield can also be
  // shortened.
  EXPECT_EQ(shield(), today + 36);
  EXPECT_EQ(a.ownerLog().front(), "حماية " + name + " لمدة 1.5 يوم");

  ASSERT_EQ(a.call("POST", "/admin/protect-country", {{"country", "SUN"}, {"days", 0}}).status, 200);
  // Zero days lifts the shield and removes its entry, instead of leaving one that ends today.
  EXPECT_EQ(shield(), -1);
  EXPECT_TRUE(a.logged("owner lifted the protection of " + name));
  EXPECT_EQ(a.ownerLog().front(), "رفع الحماية الخاصة عن " + name);
  // The queue has its newest text at the back, while the owner log has it at the front. The
  // earlier notices are still waiting, so only the last one is compared.
  EXPECT_EQ(a.queued(leader).back(), "رفعت إدارة اللعبة الحماية الخاصة عن " + name);
}

// Follows the list through the reply, the file on disk, the overview and a restart of the server.
TEST(AdminInterventions, GuardiansAreWrittenForTheServerToReadBack) {
  AdminClient a;
  const std::filesystem::path file = a.live.folder.path() / "data" / "guardians.json";
  expectRefused(a, "/admin/guardian",
                {{{{"country", "kes"}, {"on", true}}, 400, "اختر دولة"},
                 {{{"country", "XYZ"}, {"on", true}}, 400, "اختر دولة"}});
  // Nothing has been accepted yet, so the file must not have been created by the refused calls.
  EXPECT_FALSE(std::filesystem::exists(file));

  EXPECT_EQ(a.call("POST", "/admin/guardian", {{"country", "SUN"}, {"on", true}}).body,
            (json::object{{"ok", true}, {"list", json::array{"SUN"}}}));
  // SUN was added first, but KES comes first in the answer: the list is in order of id, not of
  // adding.
  EXPECT_EQ(a.call("POST", "/admin/guardian", {{"country", "KES"}, {"on", true}}).body,
            (json::object{{"ok", true}, {"list", json::array{"KES", "SUN"}}}));
  EXPECT_TRUE(a.logged("automatic defender on for KES"));
  EXPECT_EQ(json::parse(readFileBytes(file)), (json::object{{"list", json::array{"KES", "SUN"}}}));
  // The word struct is needed because stat is also the name of the function called on the next
  // line.
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask keeps the permission bits: read and write for the file's owner, nothing for group or
  // others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(a.call("GET", "/admin/guardians").body,
            (json::object{{"list", json::array{json::object{{"id", "KES"}, {"ar", a.ar("KES")}},
                                               json::object{{"id", "SUN"}, {"ar", a.ar("SUN")}}}}}));
  EXPECT_EQ(a.overview().at("round").at("protection").at("guardians").as_array().size(), 2u);

  // "on" absent removes; removing one that is not there changes nothing.
  EXPECT_EQ(a.call("POST", "/admin/guardian", {{"country", "KES"}}).body,
            (json::object{{"ok", true}, {"list", json::array{"SUN"}}}));
  // "yes" is not the boolean true, so it counts as off. ARV was never on the list, and the call
  // still succeeds and is logged.
  EXPECT_EQ(a.call("POST", "/admin/guardian", {{"country", "ARV"}, {"on", "yes"}}).body,
            (json::object{{"ok", true}, {"list", json::array{"SUN"}}}));
  EXPECT_TRUE(a.logged("automatic defender off for ARV"));
  EXPECT_EQ(json::parse(readFileBytes(file)), (json::object{{"list", json::array{"SUN"}}}));
  // The server's start reads the file back as its guardian set.
  const std::set<std::string> read = [&] {
    // The server is stopped before it starts again, so the set read afterwards belongs to the new
    // start. It is read on the strand, like the rest of the server's state.
    a.live.server().stop();
    a.live.start();
    return a.live.onStrand([&] { return a.live.server().guardians; });
  }();
  EXPECT_EQ(read, std::set<std::string>{"SUN"});
}

// A gift is either paid at once or put on a waiting list. The test keeps adding to that list, so
// the later expectations depend on the earlier calls.
TEST(AdminInterventions, WelcomeGiftsGivenToLeadersAndQueuedForOthers) {
  AdminClient a;
  a.seat("device-welcome-1", "BAL", "بدر");
  const int bal = a.index("BAL"), kes = a.index("KES"), sun = a.index("SUN");
  // A new SeasonSystem is made for each read, so it has to find the waiting list in what the Sim
  // holds.
  const auto waiting = [&] { return a.live.onStrand([&] { return SeasonSystem(a.sim()).welcoming(); }); };
  const std::string refusal = "اكتب رموز دول صحيحة (مثل POL, DZA)";
  // One bad entry refuses the whole list: "kes" is valid but XYZ is not, and " sun " is valid but
  // 7 is not a string. The empty waiting list below shows that the good halves were not queued.
  expectRefused(a, "/admin/welcome",
                {{{}, 400, refusal},
                 {{{"countries", json::array()}}, 400, refusal},
                 {{{"countries", json::array{"kes", "XYZ"}}}, 400, refusal},
                 {{{"countries", json::array{" sun ", 7}}}, 400, refusal}});
  EXPECT_EQ(waiting(), std::vector<int>{});

  // A led country is given the gift at once; one without a leader, or "now" false, waits.
  const auto treasury = [&] {
    return a.live.onStrand([&] { return a.world().countries[static_cast<std::size_t>(bal)].treasury; });
  };
  // The size of the gift is not pinned, so the treasury is compared with its value before the
  // call.
  const double before = treasury();
  // Ids are trimmed and may be in lowercase on this route. BAL has a leader and is given the gift,
  // listed with the player's name, while KES has none and is queued.
  json::object reply =
      a.call("POST", "/admin/welcome", {{"countries", json::array{" bal", "kes  "}}}).body.as_object();
  EXPECT_EQ(reply.at("ok"), true);
  EXPECT_EQ(reply.at("given"), (json::array{json::value(a.ar("BAL") + " (بدر)")}));
  EXPECT_EQ(reply.at("queued"), (json::array{json::value(a.ar("KES"))}));
  EXPECT_TRUE(reply.contains("waiting") && reply.contains("active"));
  EXPECT_GT(treasury(), before);  // the gift is paid
  EXPECT_EQ(waiting(), std::vector<int>{kes});
  EXPECT_TRUE(a.logged("owner welcome: given " + a.ar("BAL") + " (بدر); waiting " + a.ar("KES")));
  // The owner log names given and queued countries in one line; the player's name in brackets is
  // what marks the gift as given.
  EXPECT_EQ(a.ownerLog().front(), "هدية الترحيب: " + a.ar("BAL") + " (بدر)، " + a.ar("KES"));

  reply = a.call("POST", "/admin/welcome", {{"countries", json::array{"BAL", "SUN"}}, {"now", false}})
              .body.as_object();
  EXPECT_EQ(reply.at("given"), json::array());
  EXPECT_EQ(reply.at("queued"), (json::array{json::value(a.ar("BAL")), json::value(a.ar("SUN"))}));
  // With "now" false even the led BAL waits, although it was given a gift before. New entries go
  // to the end, behind KES from the first call.
  EXPECT_EQ(waiting(), (std::vector<int>{kes, bal, sun}));

  // Withdrawing changes the waiting list and writes no owner-log line.
  const std::size_t owner = a.ownerLog().size();
  reply = a.call("POST", "/admin/welcome", {{"countries", json::array{"KES", "BAL"}}, {"on", false}})
              .body.as_object();
  EXPECT_EQ(reply.at("given"), json::array());
  EXPECT_EQ(reply.at("queued"), json::array());
  // KES and BAL are withdrawn and SUN stays. Both lists in the reply are empty, because a
  // withdrawal gives and queues nothing.
  EXPECT_EQ(waiting(), std::vector<int>{sun});
  EXPECT_EQ(reply.at("waiting"), (json::array{json::object{{"id", "SUN"}, {"ar", a.ar("SUN")}}}));
  EXPECT_EQ(a.ownerLog().size(), owner);
  EXPECT_TRUE(a.logged("owner welcome: given ; waiting "));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
