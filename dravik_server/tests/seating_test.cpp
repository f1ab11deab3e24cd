// Joining the running round on the game's own world: the refusals in their
// order, the late seat after a fall, the country lists, and the identity
// checks the join and the greeting share.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <set>

#include "data/world_atlas.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// The device that tries to join in most tests. Bans and accounts arranged for it must use this
// same text, or they would not concern the join under test.
const char* const kDevice = "device-0001";

// A round server on world2026 with room for 40 players.
struct Seating {
  // The player limit has to be in the config before open(), which creates the round. The accessors
  // below dereference fx.server, so they rely on the server having been opened here.
  Seating() : fx(true) {
    fx.config.maxPlayers = 40;
    fx.open();
  }
  DravikServer& server() { return *fx.server; }
  GameState& world() { return server().round().state(); }
  std::string idOf(int c) const { return fx.server->atlas().countries[static_cast<std::size_t>(c)].id; }
  // Returns a copy, so a test can hold on to the list while it kills countries or seats leaders.
  std::vector<int> pool() { return server().round().sim->season().seasonPool(); }
  /// Kills every country but those kept.
  void leaveOnly(const std::set<int>& kept) {
    for (int c = 0; c < world().n(); ++c)
      if (!kept.contains(c)) world().countries[static_cast<std::size_t>(c)].alive = false;
  }
  // Leaves the state a late seat starts from: the account is signed up and still points at its
  // country, but that country is dead. The reference stays usable for checking the same record
  // after the join.
  PlayerRecord& fallen(int country, std::string device) {
    PlayerRecord& a = fx.leader(country, std::move(device), "المنفي");
    a.reg = true;
    world().countries[static_cast<std::size_t>(country)].alive = false;
    world().countries[static_cast<std::size_t>(country)].fallDay = -1;
    return a;
  }
  ServerFixture fx;
};

TEST(Seating, NewPlayerIsSeatedInAPoolCountryUnderHisCleanedName) {
  Seating t;
  // Trimming the spaces and dropping the angle brackets and the control character leaves "b". The
  // empty last argument asks for no country in particular, so the season's pool supplies one.
  const auto [account, refusal] = t.server().seating().join(kDevice, "  <b>\x01  ", "");
  ASSERT_TRUE(account) << refusal;
  EXPECT_EQ(account->name, "b");
  const int c = static_cast<int>(*account->country);
  EXPECT_EQ(account->round, t.server().round().id);
  const std::vector<int> p = t.pool();
  EXPECT_NE(std::find(p.begin(), p.end(), c), p.end());
  EXPECT_EQ(t.world().countries[static_cast<std::size_t>(c)].leader, "b");
  // A seat is recorded in several places: the account, the country's leader, the human and player
  // lists, and the season. They have to agree, so each is checked.
  EXPECT_NE(std::find(t.world().humans.begin(), t.world().humans.end(), c), t.world().humans.end());
  EXPECT_NE(std::find(t.world().players.begin(), t.world().players.end(), c), t.world().players.end());
  EXPECT_TRUE(t.server().round().sim->season().of(c));
  EXPECT_TRUE(t.fx.logged("b joined as " + t.idOf(c)));
  // Saving runs through a queue, so the file is read after the queue has drained; without this the
  // token might not be there yet.
  t.server().waitForSaves();
  EXPECT_NE(t.fx.readData("players.json").find(account->token), std::string::npos);

  // A name with nothing left after cleaning is no refusal: the player gets the default name.
  const auto [blank, why] = t.server().seating().join("device-0002", " \t ", "");
  ASSERT_TRUE(blank) << why;
  EXPECT_EQ(blank->name, "قائد");
}

TEST(Seating, RefusalsComeInTheirOrderAndChangeNothing) {
  struct Case {
    const char* name;
    // Puts the obstacle in place before the join. It may create accounts of its own, so the counts
    // to compare are taken after it has run.
    std::function<void(Seating&)> arrange;
    std::string country;
    std::string refusal;
  };
  const std::string taken = "first of the pool";
  const std::vector<Case> cases = {
      {"banned device, even without an account",
       [](Seating& t) {
         t.server().bans.push_back(json::object{{"device", kDevice}});
       },
       "", "هذا الجهاز محظور من اللعبة من قبل الإدارة"},
      {"banned device before the banned account",
       [](Seating& t) {
         // Both obstacles are set at once, and the device's message must win, which shows that the
         // device is checked before the account.
         t.server().players().create(kDevice, "x", t.fx.clock.now()).ban = true;
         t.server().bans.push_back(json::object{{"device", kDevice}});
       },
       "", "هذا الجهاز محظور من اللعبة من قبل الإدارة"},
      {"banned account",
       [](Seating& t) { t.server().players().create(kDevice, "x", t.fx.clock.now()).ban = true; }, "",
       "هذا الحساب محظور من إدارة اللعبة"},
      {"suspended account",
       [](Seating& t) { t.server().players().create(kDevice, "x", t.fx.clock.now()).susp = true; }, "",
       "حسابك موقوف مؤقتاً من إدارة اللعبة. راسل الإدارة"},
      {"assistant of a suspended leader",
       [](Seating& t) {
         // The joining account is clean itself. It helps the leader of country c in the current
         // round (aOf with a matching aRnd), and his suspension shuts it out too.
         const int c = t.pool().at(1);
         t.fx.leader(c, "leader-device").susp = true;
         PlayerRecord& a = t.server().players().create(kDevice, "x", t.fx.clock.now());
         a.aRnd = t.server().round().id;
         a.aOf = c;
       },
       "", "حسابك موقوف مؤقتاً من إدارة اللعبة. راسل الإدارة"},
      {"out for good: his land went to his liberator",
       [](Seating& t) {
         // The mark is kept in the world's stats under the number of the fallen country. With it
         // the signed-up player is turned away, where he would otherwise be seated late.
         PlayerRecord& a = t.fallen(t.pool().at(2), kDevice);
         t.world().stats["rfx_" + std::to_string(*a.country)] = 1;
       },
       "",
       "خرجت من هذه الجولة نهائياً: ضمّ من حرر أرضك أراضيك لدولته وأنت لاجئ سياسي. يمكنك التسجيل في جولة أخرى"},
      {"waiting for a team's answer",
       [](Seating& t) {
         PlayerRecord& a = t.server().players().create(kDevice, "x", t.fx.clock.now());
         a.aRnd = t.server().round().id;
         a.aPen = t.pool().at(3);
       },
       "", ""},  // filled below: names the country
      {"finished round", [](Seating& t) { t.server().roundEnd().finish(); }, "", "انتهت المباراة"},
      {"full round",
       [](Seating& t) {
         // Two leaders against a limit of 2 leave no room. They sit at places in the pool that the
         // other rows do not use.
         t.server().round().maxPlayers = 2;
         t.fx.leader(t.pool().at(4), "a1");
         t.fx.leader(t.pool().at(5), "a2");
       },
       "", "الجولة ممتلئة. انتظر الجولة القادمة."},
      {"unknown country", [](Seating&) {}, "XYZ", "الدولة غير موجودة"},
      {"dead country",
       [](Seating& t) { t.world().countries[static_cast<std::size_t>(t.pool().at(0))].alive = false; }, taken,
       "الدولة غير موجودة"},
      {"country of another player", [](Seating& t) { t.fx.leader(t.pool().at(0), "other"); }, taken,
       "هذه الدولة اختارها لاعب آخر"},
      {"nothing left", [](Seating& t) { t.leaveOnly({}); }, "", "لا توجد دول متاحة"},
      {"the name of another player of the round",
       [](Seating& t) { t.fx.leader(t.pool().at(1), "other", "لاعب"); }, "",
       "هذا الاسم مستخدم في هذه الجولة، اختر اسماً آخر"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seating t;
    // Resolved before the obstacle is arranged, since some rows kill or hand out this very
    // country.
    const std::string country = c.country == taken ? t.idOf(t.pool().at(0)) : c.country;
    c.arrange(t);
    const std::size_t accounts = t.server().players().all().size();
    const std::vector<int> humans = t.world().humans;
    std::string expected = c.refusal;
    // An empty refusal marks the row whose message names a country. It is built here from pool
    // place 3, the same one that row stored in aPen.
    if (expected.empty())
      expected = "طلب انضمامك لفريق " +
                 t.server().atlas().countries[static_cast<std::size_t>(t.pool().at(3))].nameAr +
                 " بانتظار موافقة صاحب الدولة";
    const auto [account, refusal] = t.server().seating().join(kDevice, "لاعب", country);
    EXPECT_FALSE(account);
    EXPECT_EQ(refusal, expected);
    // A refused join must leave nothing behind: no new account and no change to the list of human
    // countries.
    EXPECT_EQ(t.server().players().all().size(), accounts);
    EXPECT_EQ(t.world().humans, humans);
  }
}

// A name is free in the round only when it differs from every name there after
// the fold of the owner's duplicate report; names out of the round, and a
// returning player's own kept name, are never in the way.
TEST(Seating, ANameIsRefusedWhenItFoldsToOneOfTheRound) {
  const std::string taken = "هذا الاسم مستخدم في هذه الجولة، اختر اسماً آخر";
  struct Case {
    const char* what;
    std::string held;   // the name a leader of the round bears
    std::string given;  // the name of the join
    bool refused;
  };
  // The fold removes what a reader would hardly notice: letter case, spaces, punctuation, vowel
  // marks, tatweel and zero-width characters, and it maps look-alike letters together. "Sara Ali"
  // and "  sara-ali!" therefore meet, while "سارة 2" differs because a digit counts.
  const std::vector<Case> cases = {
      {"the same name", "سارة", "سارة", true},
      {"teh marbuta for heh", "سارة", "ساره", true},
      {"a tatweel", "سارة", "سـارة", true},
      {"a zero-width joiner", "سارة", "سا\u200dرة", true},
      {"Persian yeh and keheh", "كريم علي", "کريم علی", true},
      {"Cyrillic look-alikes", "Anna", "\u0410nna", true},
      {"case, spacing and punctuation", "Sara Ali", "  sara-ali!", true},
      {"vowel marks", "سارة", "سَارَة", true},
      {"another name", "سارة", "سارة 2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seating t;
    t.fx.leader(t.pool().at(1), "holder-device", c.held);
    const auto [account, refusal] = t.server().seating().join(kDevice, c.given, "");
    if (c.refused) {
      EXPECT_FALSE(account);
      EXPECT_EQ(refusal, taken);
      // The name is checked before an account is made, so a refused newcomer can try another name
      // from the same device.
      EXPECT_FALSE(t.server().players().byDevice(kDevice));
    } else {
      EXPECT_TRUE(account) << refusal;
    }
  }

  Seating t;
  // Out of the round: a leader of an older round and an account that never joined.
  t.fx.leader(t.pool().at(1), "old-round-device", "سارة").round = t.server().round().id - 1;
  // An account created without joining belongs to no round, so its name does not block anyone.
  t.server().players().create("never-joined-device", "ليلى", t.fx.clock.now());
  for (const char* name : {"سارة", "ليلى"}) {
    // Each name gets a device of its own, because a known device would return its existing account
    // and skip the check of the new name.
    const auto [account, refusal] = t.server().seating().join("device-for-" + std::string(name), name, "");
    EXPECT_TRUE(account) << name << ": " << refusal;
  }
  // An account that kept its name from before joins under it, though another of the round bears it.
  t.server().players().create("kept-name-device", "سارة", t.fx.clock.now());
  // The name passed in is ignored, since the account already has one. It gets in although the loop
  // above has just seated another player as "سارة", so two leaders may share a name in this way.
  const auto [kept, why] = t.server().seating().join("kept-name-device", "غيره", "");
  ASSERT_TRUE(kept) << why;
  EXPECT_EQ(kept->name, "سارة");
  // A round waiting for sign-ups holds its names the same.
  t.server().round().registration = true;
  // The heh spelling folds to the name already held, so the refusal is the same as in a running
  // round.
  const auto [late, refusal] = t.server().seating().join("sign-up-device", "ساره", "");
  EXPECT_FALSE(late);
  EXPECT_EQ(refusal, taken);
}

TEST(Seating, ReturningLeaderKeepsHisNameAndSeatEvenInAFullRound) {
  Seating t;
  const int c = t.pool().at(0);
  const auto [first, why] = t.server().seating().join(kDevice, "الأول", t.idOf(c));
  ASSERT_TRUE(first) << why;
  // One seated player now fills the round. The second join still succeeds because a seated account
  // is recognised before the limit is looked at.
  t.server().round().maxPlayers = 1;
  const auto [again, refusal] = t.server().seating().join(kDevice, "اسم آخر", "");
  ASSERT_EQ(again, first) << refusal;
  EXPECT_EQ(again->name, "الأول");
  EXPECT_EQ(*again->country, c);
  // His country died: he is still returned with it, not seated again.
  t.world().countries[static_cast<std::size_t>(c)].alive = false;
  // Being seated is what counts here, not whether the land is alive. The test leaves reg alone,
  // unlike Seating::fallen, which sets it for a late seat.
  const auto [dead, none] = t.server().seating().join(kDevice, "x", "");
  ASSERT_EQ(dead, first) << none;
  EXPECT_EQ(*dead->country, c);
}

TEST(Seating, SpentPoolGivesACountryOutsideItAndThenNone) {
  Seating t;
  const std::vector<int> p = t.pool();
  // Raises the limit well above the pool's size, so that the full-round refusal cannot come before
  // the search for a country.
  t.server().round().maxPlayers = 500;
  for (int c : p) t.fx.leader(c, "pool-" + std::to_string(c));
  const auto [outside, why] = t.server().seating().join(kDevice, "x", "");
  ASSERT_TRUE(outside) << why;
  const int c = static_cast<int>(*outside->country);
  EXPECT_EQ(std::find(p.begin(), p.end(), c), p.end());
  EXPECT_TRUE(t.world().countries[static_cast<std::size_t>(c)].alive);
  EXPECT_TRUE(t.server().seating().hasLand(c));

  // Keeps alive exactly the countries that already have leaders: the pool and the one just given.
  // What is left is alive but taken, so the next join finds nothing.
  std::set<int> kept(p.begin(), p.end());
  kept.insert(c);
  t.leaveOnly(kept);
  const auto [none, refusal] = t.server().seating().join("device-0002", "y", "");
  EXPECT_FALSE(none);
  EXPECT_EQ(refusal, "لا توجد دول متاحة");
}

// The late seat: the new country is forced by leaving one country alive besides the fallen one.
TEST(Seating, FallenSignedUpPlayerIsSeatedLateWithTheWelcomeOfEachProtectionMode) {
  struct Case {
    std::string protection;
    std::string mode;
    bool war;
    std::function<std::string(const std::string& name)> text;
  };
  // The welcome speaks of 1 trillion dollars while the treasury check below uses 1'000'000, which
  // fits a treasury counted in millions of dollars.
  const std::string gift = "1 تريليون دولار";
  // In "each" the hours depend on the mode: 72 in sim, 10 in challenge. The two "none" rows differ
  // just in the war, which adds a closing clause about the ended wars.
  const std::vector<Case> cases = {
      {"none", "rapid", false,
       [&](const std::string& c) {
         return "أهلاً بك في " + c + ": حرب سريعة بلا حماية، و" + gift + " هدية في خزينتك. استعد فوراً";
       }},
      {"none", "rapid", true,
       [&](const std::string& c) {
         return "أهلاً بك في " + c + ": حرب سريعة بلا حماية، و" + gift +
                " هدية في خزينتك. استعد فوراً، وانتهت كل الحروب التي كانت على دولتك";
       }},
      {"together", "sim", false,
       [&](const std::string& c) {
         return "أهلاً بك في " + c + ": انتهت حماية البداية للجميع والحروب مفتوحة، فاستعد فوراً. و" + gift +
                " هدية في خزينتك";
       }},
      {"each", "sim", false,
       [&](const std::string& c) {
         return "أهلاً بك في " + c + ": لك حماية 72 ساعة حقيقية لا يهاجمك فيها أحد، و" + gift +
                " هدية في خزينتك";
       }},
      {"each", "challenge", false,
       [&](const std::string& c) {
         return "أهلاً بك في " + c + ": لك حماية 10 ساعات حقيقية لا يهاجمك فيها أحد، و" + gift +
                " هدية في خزينتك";
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.protection + " " + k.mode + (k.war ? " with a war" : ""));
    Seating t;
    t.server().round().protection = k.protection;
    t.server().settings().mode = k.mode;
    const std::vector<int> p = t.pool();
    // Three places of the pool with set parts: the land he lost, the one country he can get, and a
    // living opponent whose leader keeps it from being given away.
    const int dead = p.at(0);
    const int target = p.at(1);
    const int enemy = p.at(2);
    PlayerRecord& a = t.fallen(dead, kDevice);
    t.fx.leader(enemy, "enemy-device");  // alive for the war, but nobody's to take
    t.leaveOnly({target, enemy});
    t.world().countries[static_cast<std::size_t>(dead)].fallDay = -1;
    if (k.war) {
      War w;
      // The war is set against the country that he will receive, so it has to be ended by the
      // seating and counted in the log line.
      w.id = t.world().newId();
      w.attackers = {enemy};
      w.defenders = {target};
      w.startDay = t.world().day;
      t.world().wars.push_back(w);
    }
    // Read before the join, which changes the treasury.
    const double treasury = t.world().countries[static_cast<std::size_t>(target)].treasury;
    // Clears both kinds of protection the round opened with. The challenge row still announces 10
    // hours although protectDays is 0, so the hours in its welcome cannot come from this field.
    t.world().settings.protectDays = 0;
    t.world().settings.protectAllUntil = -1;  // the shared start protection is over
    const auto [account, refusal] = t.server().seating().join(kDevice, "x", "");
    // The late seat reuses the fallen player's own account. The assertion also stops the case
    // before the country is dereferenced.
    ASSERT_EQ(account, &a) << refusal;
    ASSERT_EQ(*a.country, target);
    // The levelled start comes first, then the gift on top of it.
    EXPECT_GE(t.world().countries[static_cast<std::size_t>(target)].treasury,
              1'000'000 + std::min(treasury, 1.0));
    const auto& notices = t.server().round().sim->notices;
    ASSERT_FALSE(notices.empty());
    // The welcome is expected to be the last notice of the join; anything the seating announces
    // after it would be read here instead.
    const SimNotice& n = notices.back();
    EXPECT_EQ(n.country, target);
    EXPECT_EQ(n.kind, NoticeKind::success);
    EXPECT_TRUE(n.pause && n.alert);
    EXPECT_EQ(n.text, k.text(t.server().atlas().countries[static_cast<std::size_t>(target)].nameAr));
    // A shield is looked for just in the row with 72 hours. It must end later than the current
    // day, and a missing one reads as -1 and fails.
    if (k.protection == "each" && k.mode != "challenge") {
      EXPECT_GT(t.world().shields.valueOr(target, -1), t.world().day);
    }
    EXPECT_TRUE(t.fx.logged(" took " + t.idOf(target) + " late (" + (k.war ? "1" : "0") + " wars ended)"));
  }
}

TEST(Seating, TogetherProtectionLeftIsNamedInTheWelcome) {
  Seating t;
  t.server().round().protection = "together";
  const std::vector<int> p = t.pool();
  PlayerRecord& a = t.fallen(p.at(0), kDevice);
  t.leaveOnly({p.at(1)});
  // Set after the world is open and before the join: 40 more days of shared protection, so the
  // welcome has a remainder to tell of.
  t.world().settings.protectAllUntil = t.world().day + 40;
  const auto [account, refusal] = t.server().seating().join(kDevice, "x", "");
  ASSERT_EQ(account, &a) << refusal;
  // Asks the season for the remaining time, so the test does not depend on how many real hours 40
  // days are. An empty text would mean that no protection is left and would make the search below
  // pointless.
  const std::string left = t.server().round().sim->season().protectionText(p.at(1));
  ASSERT_FALSE(left.empty());
  EXPECT_NE(t.server().round().sim->notices.back().text.find("ويبقى منها " + left + " بالوقت الحقيقي"),
            std::string::npos);
}

TEST(Seating, AfterTheWindowAFallenPlayerGetsHisDeadCountryBack) {
  Seating t;
  const std::vector<int> p = t.pool();
  PlayerRecord& a = t.fallen(p.at(0), kDevice);
  // One hour past the window. The join still succeeds, but it returns the dead country instead of
  // seating him anew.
  t.fx.clock.advance(25h);  // late registration closes 24 hours after the start
  const auto [account, refusal] = t.server().seating().join(kDevice, "x", "");
  ASSERT_EQ(account, &a) << refusal;
  EXPECT_EQ(*a.country, p.at(0));
  // Within the window but with nothing to take: the dead seat is gone.
  Seating u;
  // Uses the pool read from the first world; both are opened in the same way, so the same places
  // name the same countries.
  PlayerRecord& b = u.fallen(p.at(0), kDevice);
  u.leaveOnly({});
  const auto [none, why] = u.server().seating().join(kDevice, "x", "");
  EXPECT_FALSE(none);
  EXPECT_EQ(why, "لا توجد دول متاحة");
  // Unlike the refusals in the table above, this one does change the account: the dead country is
  // taken from it even though no other can be given.
  EXPECT_FALSE(b.country);
}

TEST(SeatingPhones, KeysAreTheLastNineDigitsAndShortKeysNeverMatch) {
  struct Case {
    std::string a, b;
    std::string key;
    bool same;
  };
  // In the first row +963 and 00963 disappear because just the last nine digits count. The leading
  // 0 of "0912345678" goes the same way, and that row fails on its final digit, 8 against 9. With
  // 7 to 9 digits the whole number is the key; with fewer a key still exists, but samePhone
  // refuses it even against itself.
  const std::vector<Case> cases = {
      {"+963 (912) 345-678", "00963912345678", "912345678", true},  // 12 digits: the last 9
      {"+44 912 345 678", "+963912345678", "912345678", true},      // differ only before the last 9
      {"0912345678", "912345679", "912345678", false},
      {"1234567", "x1234567", "1234567", true},  // 7 digits is enough
      {"123456", "123456", "123456", false},     // 6 never matches
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(RoundSeating::phoneKey(c.a), c.key);
    EXPECT_EQ(RoundSeating::samePhone(c.a, c.b), c.same);
  }
  // Cleaning keeps the leading plus and the digits and drops spaces, brackets, dashes and tabs. It
  // does not shorten the number as phoneKey does.
  EXPECT_EQ(RoundSeating::cleanPhone(" +963 (91) 2-3\t4 "), "+96391234");
}

TEST(Seating, PhoneBansMatchByKeyAndDeviceBansByEqualDevice) {
  Seating t;
  // One entry holds its phone as a JSON number instead of a string; looking through the list must
  // not fail on it.
  t.server().bans = json::array{json::object{{"phone", "+963 912 345 678"}}, json::object{{"phone", 123456}},
                                json::object{{"device", "dev-1"}}};
  // The ban and the question are written differently, but both reduce to 912345678.
  EXPECT_TRUE(t.server().seating().banOf("", "00963-912-345-678"));
  EXPECT_FALSE(t.server().seating().banOf("", "123456"));  // a 6-digit ban key never matches
  EXPECT_TRUE(t.server().seating().banOf("dev-1", ""));
  EXPECT_FALSE(t.server().seating().banOf("dev-2", "+963 912 345 670"));
  // Empty details match nothing. Otherwise each ban entry without a device would hit a player who
  // sent none.
  EXPECT_FALSE(t.server().seating().banOf("", ""));
}

TEST(Seating, SignUpDetailsAreCheckedInOrder) {
  Seating t;
  // A complete form that passes; each row below alters one key of it, so a refusal can be traced
  // to that key. The spaces around SYR show that the residence is trimmed before it is looked up.
  const json::object good{{"realName", "سامي علي"}, {"phone", "+963 912-345-678"}, {"age", 30},
                          {"gender", "male"},       {"residence", " SYR "},        {"consent", true}};
  EXPECT_EQ(t.server().seating().detailsError(good), std::nullopt);
  struct Case {
    const char* key;
    // Null is a sign for the loop to remove the key, so that row tests a missing value and not a
    // null one.
    json::value value;
    std::optional<std::string> refusal;
  };
  // A real name needs at least 5 characters and a space: "abcde" lacks the space and "ab c" has 4
  // characters. The age is cut before it is compared, so 100.9 passes as 100 while 101 does not.
  // Consent must be the boolean true; the text "true" is refused.
  const std::vector<Case> cases = {
      {"realName", "ab cd", std::nullopt},  // 5 characters with a space
      {"realName", "abcde", "اكتب اسمك الحقيقي الكامل (الاسم والكنية)"},
      {"realName", "ab c", "اكتب اسمك الحقيقي الكامل (الاسم والكنية)"},
      {"phone", "+12 34", "رقم الجوال غير صحيح: اكتبه مع رمز الدولة مثل +963…"},
      {"age", 100, std::nullopt},
      {"age", 100.9, std::nullopt},
      {"age", 101, "العمر غير صحيح"},
      {"age", 4, "العمر غير صحيح"},
      {"age", nullptr, "العمر غير صحيح"},
      {"gender", "other", "حدد الجنس"},
      {"residence", "XXX", "اختر بلد الإقامة"},
      {"consent", "true", "يجب الإقرار بصحة المعلومات"},
      {"consent", false, "يجب الإقرار بصحة المعلومات"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + json::serialize(c.value));
    json::object body = good;
    if (c.value.is_null())
      body.erase(c.key);
    else
      body[c.key] = c.value;
    EXPECT_EQ(t.server().seating().detailsError(body), c.refusal);
  }
  // Another account with the same number, written without separators. The form is judged by the
  // phone's owner too, so a person cannot get round a ban by signing up again.
  t.server().players().create("d1", "x", t.fx.clock.now()).ph = "+963912345678";
  t.server().players().all().back()->ban = true;
  EXPECT_EQ(t.server().seating().detailsError(good), "هذا الرقم محظور من إدارة اللعبة");
  // The ban is lifted before the suspension is set, so that the second message can come from the
  // suspension alone.
  t.server().players().all().back()->ban = false;
  t.server().players().all().back()->susp = true;
  EXPECT_EQ(t.server().seating().detailsError(good), "حسابك موقوف مؤقتاً من إدارة اللعبة. راسل الإدارة");
}

TEST(Seating, FreeCountriesComePoolFirstThenSmallThenLargeByAtlasGdp) {
  Seating t;
  const std::vector<int> p = t.pool();
  t.fx.leader(p.at(0), "taken");
  // Puts a country on the player list with no account behind it. It must be left out just like the
  // one that has a leader.
  t.world().players.push_back(p.at(1));
  const std::vector<int> free = t.server().seating().freeCountries();
  const auto& countries = t.server().atlas().countries;
  auto gdp = [&](int c) { return countries[static_cast<std::size_t>(c)].gdp; };
  const std::set<int> inPool(p.begin(), p.end());
  EXPECT_EQ(std::count(free.begin(), free.end(), p.at(0)), 0);
  EXPECT_EQ(std::count(free.begin(), free.end(), p.at(1)), 0);
  // Three runs, each sorted by GDP, largest first.
  int part = 0;
  std::vector<int> parts;
  for (int c : free) {
    // Gives the run a country belongs to: 0 for the pool, 1 for the others with a GDP up to
    // 1'500'000, 2 for those above. The numbers may rise along the list but never fall.
    const int now = inPool.contains(c) ? 0 : gdp(c) <= 1'500'000 ? 1 : 2;
    ASSERT_GE(now, part) << countries[static_cast<std::size_t>(c)].id;
    // Neighbours are compared within one run. At the first country of the next run the GDP may
    // jump up again, so that pair is not compared.
    if (now == part && !parts.empty()) {
      EXPECT_GE(gdp(parts.back()), gdp(c));
    }
    if (now != part) parts.clear();
    part = now;
    parts.push_back(c);
    EXPECT_TRUE(t.world().countries[static_cast<std::size_t>(c)].alive && t.server().seating().hasLand(c));
  }
  EXPECT_EQ(part, 2);  // some large countries lie outside the pool
  // Counts the living countries with land independently of freeCountries(). The 2 added below are
  // the two countries taken at the start, so a free country that is missing from the list shows up
  // as a difference.
  int living = 0;
  for (int c = 0; c < t.world().n(); ++c)
    living +=
        t.world().countries[static_cast<std::size_t>(c)].alive && t.server().seating().hasLand(c) ? 1 : 0;
  EXPECT_EQ(free.size() + 2, static_cast<std::size_t>(living));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
