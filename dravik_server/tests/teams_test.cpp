// Ruling teams on the fixture world: asking with the leader's code, the
// limits on assistants and requests, the leader's actions, fallen leaders who
// turn assistant, and the handover of an abandoned country with a leadership code.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cctype>
#include <functional>

#include "server_fixture.h"

namespace dravik::testing {
// Names in an inline namespace are usable from dravik::testing without a qualifier, while helpers
// like Teams in a differently named one remain separate entities.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

constexpr int kArvand = 0;
constexpr int kBaltora = 1;

// Expected for a code of the wrong length, for one replaced by "renew" and for a leadership code
// already used. It is compared word for word, so a change to the server's text must be repeated
// here.
const char* const kBadCode = "رمز الدعوة غير صحيح. اطلبه من صاحب الدولة (شاشة فريق الحكم)";

// Wraps one fixture and turns the steps of the tests into short calls: seat a leader, ask with a
// code, act on the team. An instance owns its fixture, so a second one in the same test starts
// without the requests made in the first.
struct Teams {
  Teams() {
    // Set before open(), so that the server is opened with this limit.
    fx.config.maxPlayers = 10;
    fx.open();
  }
  DravikServer& server() { return *fx.server; }
  GameState& world() { return server().round().state(); }
  // Takes the ordinary join path. The tests pass an empty country and then read the one they were
  // given from the record, so they depend on no particular country.
  PlayerRecord& seat(const std::string& device, const std::string& country) {
    auto [account, refusal] = server().seating().join(device, "قائد " + device, country);
    EXPECT_EQ(refusal, "");
    return *account;
  }
  /// A request body of a new person; n keeps devices and phones apart.
  json::object body(const std::string& code, int n) {
    // For n = 1 this gives device-1001, phone +963910000001 and the name "مساعد 1". That name
    // turns up again in the notices and log lines the tests compare, and the same n twice means
    // the same person.
    return json::object{{"code", code},
                        {"device", "device-" + std::to_string(1000 + n)},
                        {"phone", "+9639" + std::to_string(10000000 + n)},
                        {"realName", "سامي علي"},
                        {"name", "مساعد " + std::to_string(n)},
                        {"age", 30},
                        {"gender", "male"},
                        {"residence", "ARV"},
                        {"consent", true}};
  }
  // The record is the first half and the refusal text the second; a test reads the half that fits
  // the outcome it expects.
  std::pair<PlayerRecord*, std::string> ask(const std::string& code, int n) {
    return server().teams().askToAssist(body(code, n));
  }
  // An empty result means the action was done, and a text is the refusal. The default role is
  // there because "accept" with an empty list is refused; actions that need no roles simply carry
  // it along.
  std::optional<std::string> act(PlayerRecord& leader, const std::string& action,
                                 const PlayerRecord* member = nullptr, json::array roles = {"economy"}) {
    json::object b{{"action", action}, {"roles", std::move(roles)}};
    // Without a member the body has no "id" at all, which is how "renew" is sent and how the
    // unknown member case below is produced.
    if (member) b["id"] = member->tId;
    return server().teams().act(leader, b);
  }
  ServerFixture fx;
};

TEST(TeamRequest, CodesAreSixCapitalsOfThisRound) {
  Teams t;
  PlayerRecord& leader = t.seat("lead-device-1", "");
  const std::string code = t.server().teams().codeFor(leader);
  ASSERT_EQ(code.size(), 6u);
  std::string lower = code;
  // The cast matters because tolower is undefined for negative values, which a plain char can
  // hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(t.ask(code.substr(0, 5), 1).second, kBadCode);
  EXPECT_EQ(t.ask(code + "A", 2).second, kBadCode);
  // Nine characters in all, but five once the blanks are off: padding must not make up for a
  // missing letter. The next call shows that blanks and lower case around a full code do no harm.
  EXPECT_EQ(t.ask("  " + code.substr(0, 5) + "  ", 3).second, kBadCode);
  auto [account, refusal] = t.ask("  " + lower + " ", 4);
  ASSERT_NE(account, nullptr) << refusal;
  // While a request waits, aPen holds the number of the country asked for.
  EXPECT_EQ(account->aPen, *leader.country);
  EXPECT_EQ(account->tId.size(), 8u);
  // The leader has no session open here, so the test looks in the queue under his token, where
  // back() is the newest notice.
  EXPECT_EQ(t.server().ledger().noticeQueues[leader.token].back().at("t"),
            "مساعد 4 يطلب الانضمام إلى فريق حكم دولتك كمساعد. اقبله أو ارفضه من \"فريق الحكم\" في القائمة");
  EXPECT_TRUE(t.fx.logged("مساعد 4 asked to join the team of "));

  // "renew" kills the old code at once.
  EXPECT_EQ(t.act(leader, "renew"), std::nullopt);
  EXPECT_NE(leader.tCode, code);
  EXPECT_EQ(t.ask(code, 5).second, kBadCode);
  // Person 5 was refused a line earlier with the old code; the refusal leaves nothing behind that
  // would stop the same device from asking again.
  EXPECT_NE(t.ask(leader.tCode, 5).first, nullptr);
  // A new round shows a new code.
  const std::string renewed = leader.tCode;
  t.server().round().id += 1;
  // Both numbers move together, so the leader still belongs to the current round when his code is
  // shown.
  leader.round = t.server().round().id;
  EXPECT_NE(t.server().teams().teamJson(leader)->at("code"), renewed.c_str());
}

// The limit of four holds at two points, on asking and on accepting, because more requests can be
// waiting than there are places. Persons 0 to 4 ask and 0 to 2 are accepted; person 5 may still
// ask; accepting 3 fills the team. Then 6 is refused on asking and 4 on acceptance.
TEST(TeamRequest, FourAssistantsAndTenWaitingRequestsAtMost) {
  Teams t;
  PlayerRecord& leader = t.seat("lead-device-1", "");
  const std::string code = t.server().teams().codeFor(leader);
  const std::string countryAr = t.world().nameOf(static_cast<int>(*leader.country));
  std::vector<PlayerRecord*> asked;
  for (int n = 0; n < 5; ++n) asked.push_back(t.ask(code, n).first);
  for (int n = 0; n < 3; ++n) ASSERT_EQ(t.act(leader, "accept", asked[n]), std::nullopt);
  // With three serving a request is still taken, and the fourth accepted.
  EXPECT_NE(t.ask(code, 5).first, nullptr);
  EXPECT_EQ(t.act(leader, "accept", asked[3]), std::nullopt);
  EXPECT_EQ(t.ask(code, 6).second, "فريق " + countryAr + " مكتمل (4 مساعدين)");
  EXPECT_EQ(t.act(leader, "accept", asked[4]), "الفريق مكتمل (4 مساعدين)");
  // A refused acceptance does not drop the request: person 4 goes on waiting.
  EXPECT_EQ(asked[4]->aPen, *leader.country);

  // Requests: with 9 waiting the tenth is taken, then the eleventh refused.
  Teams u;
  PlayerRecord& other = u.seat("lead-device-2", "");
  const std::string otherCode = u.server().teams().codeFor(other);
  for (int n = 0; n < 10; ++n) ASSERT_NE(u.ask(otherCode, n).first, nullptr) << n;
  EXPECT_EQ(u.ask(otherCode, 10).second, "طلبات كثيرة تنتظر صاحب الدولة، حاول لاحقاً");
  // The eleventh request was refused without being stored.
  EXPECT_EQ(u.server().teams().pendingFor(static_cast<int>(*other.country)).size(), 10u);
}

// Two people ask and one is accepted, so that the actions can be tried on a member and on someone
// still waiting. The steps build on each other: the views rely on the session opened for the
// member, and removal comes last because it ends that session.
TEST(TeamActions, LeadersActionsAndTheirRefusals) {
  Teams t;
  PlayerRecord& leader = t.seat("lead-device-1", "");
  const std::string code = t.server().teams().codeFor(leader);
  PlayerRecord& member = *t.ask(code, 1).first;
  PlayerRecord& waiting = *t.ask(code, 2).first;
  // An empty list is refused, not replaced by a default, and the request survives it, since the
  // next line accepts the same person.
  EXPECT_EQ(t.act(leader, "accept", &member, {}), "اختر صلاحية واحدة على الأقل");
  // Unknown roles are dropped and repeated ones merged: of the four sent, economy and war remain.
  EXPECT_EQ(t.act(leader, "accept", &member, {"spying", "economy", "economy", "war"}), std::nullopt);
  EXPECT_EQ(member.tRoles, (std::vector<std::string>{"economy", "war"}));
  EXPECT_TRUE(t.fx.logged(leader.name + " took مساعد 1 into the team of "));

  TestSession s(t.server());
  s.hello(member.token);
  // Clears the frames sent on greeting, so that the later take() returns just what the change of
  // roles sends.
  s.take();
  struct Case {
    const char* name;
    std::string action;
    const PlayerRecord* who;
    json::array roles;
    // Has the same type as the result of act(), so the two are compared directly.
    std::optional<std::string> refusal;
  };
  const std::vector<Case> cases = {
      {"unknown roles only",
       "roles",
       &member,
       {"spying", "cooking"},
       "اختر صلاحية واحدة على الأقل، أو أخرجه من الفريق"},
      {"roles of one waiting", "roles", &waiting, {"economy"}, "ليس عضواً في فريقك"},
      {"accept twice", "accept", &member, {"economy"}, "الطلب لم يعد قائماً"},
      {"unknown member", "remove", nullptr, {}, "العضو غير موجود"},
      {"unknown action", "promote", &member, {}, "إجراء غير معروف"},
  };
  // The cases run on one team without a reset. That works because a refused action changes
  // nothing, which the check of the member's roles after the loop confirms.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.act(leader, c.action, c.who, c.roles), c.refusal);
  }
  EXPECT_EQ(member.tRoles, (std::vector<std::string>{"economy", "war"}));
  // Here the member himself is the acting party, so the call goes straight to act() with his
  // record.
  EXPECT_EQ(t.server().teams().act(member, json::object{{"action", "renew"}}),
            "فقط صاحب الدولة يدير فريق الحكم");

  // New roles reach the member's open links.
  EXPECT_EQ(t.act(leader, "roles", &member, {"intel", "finance"}), std::nullopt);
  const auto frames = s.take();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].at("op"), "wallet");
  EXPECT_EQ(frames[0].at("roles").as_array(), (json::array{"intel", "finance"}));
  EXPECT_EQ(frames[0].at("msg"), "غيّر صاحب الدولة صلاحياتك: الاستخبارات، المال والقروض");

  // The views of the leader, the member, the one waiting and a stranger.
  const json::object owner = *t.server().teams().teamJson(leader);
  EXPECT_EQ(owner.at("role"), "owner");
  EXPECT_EQ(owner.at("members").as_array().size(), 1u);
  // True because session s is still open under the member's token.
  EXPECT_EQ(owner.at("members").at(0).at("online"), true);
  // Compared as a whole, so an extra field in a request, such as the phone number from the body,
  // would fail the test.
  EXPECT_EQ(owner.at("requests").as_array(),
            (json::array{
                json::object{{"id", waiting.tId}, {"name", "مساعد 2"}, {"age", 30}, {"residence", "ARV"}}}));
  EXPECT_EQ(owner.at("allRoles").as_array().size(), 6u);
  EXPECT_EQ(owner.at("allRoles").at(0).as_object(),
            (json::object{{"id", "economy"},
                          {"ar", "الاقتصاد والبناء"},
                          {"hint", "البناء والترقية، الميزانية، البحث العلمي، السوق والموارد، القوانين"}}));
  EXPECT_EQ(t.server().teams().teamJson(member)->at("ownerName"), leader.name.c_str());
  EXPECT_EQ(t.server().teams().teamJson(waiting)->at("role"), "pending");
  PlayerRecord& stranger = t.server().players().create("stranger-1", "غريب", t.fx.clock.now());
  EXPECT_EQ(t.server().teams().teamJson(stranger), std::nullopt);

  // Rejected, the request is gone; removed, the member is sent away.
  EXPECT_EQ(t.act(leader, "reject", &waiting), std::nullopt);
  EXPECT_EQ(t.server().teams().teamJson(waiting), std::nullopt);
  // An old notice is planted so that removal can be seen to drop the member's entire queue.
  t.server().ledger().noticeQueues[member.token].push_back(json::object{{"t", "قديم"}});
  EXPECT_EQ(t.act(leader, "remove", &member), std::nullopt);
  EXPECT_FALSE(t.server().members().assists(member));
  EXPECT_EQ(s.take().at(0),
            (json::object{{"op", "error"}, {"code", "rejoin"}, {"msg", "أخرجك صاحب الدولة من فريق الحكم"}}));
  // WebSocket sets 4000 to 4999 aside for applications; 4003 comes with the reason "team" here and
  // "handover" when a country changes hands.
  EXPECT_EQ(s.link->closed, (std::pair<std::optional<int>, std::string>{4003, "team"}));
  EXPECT_FALSE(t.server().ledger().noticeQueues.contains(member.token));
  EXPECT_FALSE(t.server().members().online(member.token));
}

// Leaving is the member's own action, sent with his record and no "id". The second attempt is
// refused because the first already ended his membership.
TEST(TeamActions, LeavingTellsTheLeader) {
  Teams t;
  PlayerRecord& leader = t.seat("lead-device-1", "");
  PlayerRecord& member = *t.ask(t.server().teams().codeFor(leader), 1).first;
  ASSERT_EQ(t.act(leader, "accept", &member), std::nullopt);
  EXPECT_EQ(t.server().teams().act(member, json::object{{"action", "leave"}}), std::nullopt);
  EXPECT_EQ(t.server().ledger().noticeQueues[leader.token].back().at("t"), "مساعد 1 غادر فريق حكم دولتك");
  EXPECT_EQ(t.server().teams().act(member, json::object{{"action", "leave"}}), "لست في فريق حكم");
}

// A player who already has a country asks to assist, with its state set by hand. He is taken when
// the country is neither alive nor a refugee; either flag alone is enough for a refusal.
TEST(TeamRequest, OnlyALeaderWhoseCountryFellForGoodMayServe) {
  struct Case {
    const char* name;
    bool alive;
    bool refugee;
    bool taken;
  };
  for (const Case& c : {Case{"fallen", false, false, true}, Case{"refugee", false, true, false},
                        Case{"alive", true, false, false}}) {
    SCOPED_TRACE(c.name);
    Teams t;
    PlayerRecord& leader = t.seat("lead-device-1", "");
    const std::string code = t.server().teams().codeFor(leader);
    json::object b = t.body(code, 1);
    // Joins with the device from the request body, so that askToAssist finds this same account
    // instead of making a new one.
    auto [fallen, refusal] = t.server().seating().join(std::string(b.at("device").as_string()), "ساقط", "");
    ASSERT_NE(fallen, nullptr) << refusal;
    // Set by hand so that the test can see it cleared when he is taken.
    fallen->reg = true;
    // Kept now because a successful request empties fallen->country, and the log check still needs
    // the name.
    const int lost = static_cast<int>(*fallen->country);
    CountryState& country = t.world().countries[static_cast<std::size_t>(lost)];
    country.alive = c.alive;
    country.refugee = c.refugee;
    auto [account, why] = t.server().teams().askToAssist(b);
    if (!c.taken) {
      EXPECT_EQ(why, "لديك دولة (أو تسجيل) في هذه الجولة، والمساعد يجب ألا تكون له دولة");
      // A refusal leaves him his country.
      EXPECT_EQ(fallen->country, lost);
      continue;
    }
    ASSERT_EQ(account, fallen) << why;
    EXPECT_FALSE(fallen->country);
    EXPECT_FALSE(fallen->reg);
    EXPECT_EQ(fallen->aPen, *leader.country);
    EXPECT_TRUE(t.fx.logged("ساقط leaves fallen " + t.world().nameOf(lost) + " to serve "));
  }
}

// Starts from a state in which the handover succeeds: the code QWERTY is valid for 48 more hours
// and the holder has been away for three. Tests then spoil one condition at a time. The Teams part
// is built first, so seat() already has a server to work with.
struct Takeover : Teams {
  Takeover() {
    holder = &seat("holder-device-1", "");
    holder->tvC = "QWERTY";
    holder->tvU = fx.clock.now() + 48h;
    // Three hours lies between the limits used below: beyond the 1 hour named in the handover
    // alert, but short of the 5 set in the "away too briefly" case.
    holder->seen = fx.clock.now() - 3h;
  }
  PlayerRecord* holder = nullptr;
};

TEST(TeamTakeover, LeadershipCodeRefusals) {
  const std::string cannot = "لم يعد بالإمكان تسليم هذه الدولة: ";
  struct Case {
    const char* name;
    // Runs after the body is built and before it is sent, and may change the server's side or the
    // body.
    std::function<void(Takeover&, json::object&)> arrange;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"expired while still away", [](Takeover& t, json::object&) { t.holder->tvU = t.fx.clock.now() - 1s; },
       "انتهت صلاحية رمز القيادة. اطلب رمزاً جديداً من إدارة اللعبة"},
      {"away too briefly", [](Takeover& t, json::object&) { t.server().settings().autopilotHours = 5; },
       cannot + "قائد holder-device-1 غائب منذ 3 ساعة فقط، ويمكن تسليم دولته بعد 5 ساعة من الغياب"},
      {"holder's own device", [](Takeover&, json::object& b) { b["device"] = "holder-device-1"; },
       "هذا رمز لتسليم دولتك لقائد آخر"},
      {"a leader of this round",
       [](Takeover& t, json::object& b) { t.seat(std::string(b.at("device").as_string()), ""); },
       "هذا الحساب يقود دولة في هذه الجولة (أو سقطت دولته فيها)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for every case, so a changed setting or an extra leader does not reach the next
    // one.
    Takeover t;
    json::object b = t.body("qwerty", 1);
    c.arrange(t, b);
    EXPECT_EQ(t.server().teams().askToAssist(b).second, c.refusal);
    // A refusal must not use up the code or cost the holder his country.
    EXPECT_EQ(t.holder->tvC, "QWERTY");
    EXPECT_TRUE(t.holder->country);
  }
  // Connected counts as present however long ago he was seen.
  Takeover t;
  TestSession s(t.server());
  s.hello(t.holder->token);
  EXPECT_EQ(t.server().teams().askToAssist(t.body("QWERTY", 1)).second,
            cannot + "قائد holder-device-1 متصل الآن");
}

TEST(TeamTakeover, HandoverMovesTheCountryAndKeepsTheTeam) {
  Takeover t;
  const int country = static_cast<int>(*t.holder->country);
  const std::string countryAr = t.world().nameOf(country);
  // The assistant joins before the handover, so that the test can show he stays on under the new
  // leader.
  PlayerRecord& member = *t.ask(t.server().teams().codeFor(*t.holder), 7).first;
  ASSERT_EQ(t.act(*t.holder, "accept", &member), std::nullopt);
  // The same entry point takes leadership codes: instead of a waiting request, the sender gets the
  // country itself. The lower case input matches the stored QWERTY.
  auto [heir, refusal] = t.server().teams().askToAssist(t.body("qwerty", 1));
  ASSERT_NE(heir, nullptr) << refusal;
  EXPECT_EQ(heir->country, country);
  EXPECT_TRUE(heir->reg);
  EXPECT_FALSE(heir->rec.empty());
  EXPECT_EQ(t.world().countries[static_cast<std::size_t>(country)].leader, "مساعد 1");
  EXPECT_FALSE(t.holder->country);
  EXPECT_TRUE(t.holder->tvC.empty());
  EXPECT_FALSE(t.holder->tvU);
  // The old leader is told through the alerts, the assistant and the heir through notices. The
  // hour in the text is the limit on absence, not the three hours he was away.
  EXPECT_EQ(t.server().alerts().lists[t.holder->token].back().at("t"),
            ("لغيابك أكثر من 1 ساعة سلّمت إدارة اللعبة قيادة " + countryAr + " لقائد آخر").c_str());
  EXPECT_TRUE(t.server().members().assists(member));
  EXPECT_EQ(t.server().ledger().noticeQueues[member.token].back().at("t"),
            ("صار مساعد 1 قائد " + countryAr + " بعد غياب قائد holder-device-1 الطويل، وما زلت في فريق الحكم")
                .c_str());
  EXPECT_EQ(t.server().ledger().noticeQueues[heir->token].back().at("t"),
            ("سلّمتك إدارة اللعبة قيادة " + countryAr + ". افتح «لعب أونلاين» ← «المحاكاة» لتبدأ").c_str());
  // The code was used up with the handover.
  EXPECT_EQ(t.server().teams().askToAssist(t.body("QWERTY", 2)).second, kBadCode);
}

// Calls handover() directly, since askToAssist refuses while the holder is connected, and this
// test needs him connected twice.
TEST(TeamTakeover, OldLeadersLinksAreToldAndClosed) {
  Takeover t;
  PlayerRecord& heir = t.server().players().create("heir-device-1", "الوريث", t.fx.clock.now());
  TestSession one(t.server());
  one.hello(t.holder->token);
  TestSession two(t.server());
  two.hello(t.holder->token);
  // Both links are emptied first, so that at(0) below is the message about the handover.
  one.take();
  two.take();
  // Read before the handover, which takes the country from the holder's record.
  const std::string countryAr = t.world().nameOf(static_cast<int>(*t.holder->country));
  t.server().teams().handover(*t.holder, heir);
  for (TestSession* s : {&one, &two}) {
    EXPECT_EQ(s->take().at(0),
              (json::object{{"op", "error"},
                            {"code", "rejoin"},
                            {"msg", "سلّمت إدارة اللعبة قيادة " + countryAr + " لقائد آخر"}}));
    EXPECT_EQ(s->link->closed, (std::pair<std::optional<int>, std::string>{4003, "handover"}));
  }
  EXPECT_FALSE(t.server().members().online(t.holder->token));
  EXPECT_TRUE(t.fx.logged("قائد holder-device-1 lost "));
}

// Of five accounts two remain: the seated leader, the banned one and the one created without the
// extra fields are left out.
TEST(TeamTakeover, SpareLeadersAreThoseWhoCouldLeadLatestSeenFirst) {
  Teams t;
  t.seat("lead-device-1", "");
  // Creates an account without seating it. The device doubles as the name, so the expected list
  // can be written with device names.
  auto make = [&](const std::string& device, const std::string& phone,
                  std::chrono::hours ago) -> PlayerRecord& {
    PlayerRecord& a = t.server().players().create(device, device, t.fx.clock.now());
    a.rn = "اسم حقيقي";
    a.ph = phone;
    a.seen = t.fx.clock.now() - ago;
    return a;
  };
  make("old-1", "+963911111111", 30h);
  make("new-1", "+963922222222", 1h);
  make("banned-1", "+963933333333", 2h).ban = true;
  t.server().players().create("nameless-1", "x", t.fx.clock.now());
  std::vector<std::string> names;
  for (const json::value& v : t.server().teams().spareLeaders()) names.emplace_back(v.at("name").as_string());
  // new-1 was seen 1 hour ago and old-1 30 hours ago. They were created the other way round, so
  // the order of creation would not pass.
  EXPECT_EQ(names, (std::vector<std::string>{"new-1", "old-1"}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
