// Paid announcements and council complaints sent as item uses over a
// player's link: their texts, the gold and the waits, who hears an
// announcement, and the owner's complaints file.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>

#include "engine/core/chat_filter.h"
#include "engine/council/council_system.h"
#include "server_fixture.h"

namespace dravik::testing {
// Drives a real server through test sessions and checks each answer against literal Arabic texts,
// gold amounts and JSON records. A test seats players, opens links for them, then sends item uses
// through one fixture that waits for pending saves before reading the frames back. Time comes from
// the fixture's clock, which stands still until a test advances it, so waits are checked to the
// second. Effects beyond the answer are read from the ledger's notice queues, the server's log and
// the JSON files in the data folder.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Country indices as the round's state knows them. One test also uses a bare 3 for a former
// player, to keep him clear of these three.
constexpr int kArvand = 0;
constexpr int kBaltora = 1;
constexpr int kKestria = 2;

// One server with its own data folder and clock. Tests build a fresh one, so waits, gold and
// request ids never leak from one to the next.
struct Posts {
  Posts() {
    fx.config.maxPlayers = 10;
    fx.open();
  }
  DravikServer& server() { return *fx.server; }
  GameState& world() { return server().round().state(); }
  // Returns the live record, not a copy: a test that later sets `gold` on it changes what the
  // server charges. The name is built from the device, so "d1" appears as "لاعب d1" in notices and
  // logs.
  PlayerRecord& seat(int country, const std::string& device, std::int64_t gold) {
    PlayerRecord& a = fx.leader(country, device, "لاعب " + device);
    a.gold = gold;
    // Stamped with the fixture clock's own day before any link opens, because the tests compare
    // gold to the unit.
    a.freeDay = PlayerRecord::today(fx.clock.now());
    return a;
  }
  // The frames the hello brought are taken and dropped here, so the next take() holds just what
  // came afterwards.
  std::unique_ptr<TestSession> online(const PlayerRecord& a) {
    auto s = std::make_unique<TestSession>(server());
    s->hello(a.token);
    s->take();
    return s;
  }
  /// The item's result; a complaint's comes once its write is done.
  json::object use(TestSession& s, const std::string& item, const std::string& text) {
    // The id is raised before sending, so the first use carries 1. Tests that compare whole
    // results rely on that count, refused uses included.
    s.send(json::object{{"op", "use"}, {"id", ++id}, {"item", item}, {"text", text}});
    // Must come before take(): a complaint's result is sent after its write, and reading earlier
    // could miss it.
    server().waitForSaves();
    others.clear();
    std::optional<json::object> result;
    for (json::object& f : s.take()) {
      if (f.at("op") == "result")
        result = std::move(f);
      else
        others.push_back(std::move(f));
    }
    // With no result the test is marked failed and an empty object returned; a caller's `at()` on
    // it then throws, which ends that test.
    if (result) return *result;
    ADD_FAILURE() << "no result";
    return {};
  }
  // Reads the ledger's queue rather than a link's frames, so it also works for players who never
  // connected. Reading does not empty the queue.
  std::vector<std::string> noticesOf(const PlayerRecord& a) {
    std::vector<std::string> out;
    for (const json::object& n : server().ledger().noticeQueues[a.token])
      out.emplace_back(n.at("t").as_string());
    return out;
  }
  // Parses the file anew at each call, so an array taken earlier does not follow later writes. A
  // missing or malformed file throws.
  json::array complaints() { return json::parse(fx.readData("complaints.json")).as_array(); }
  ServerFixture fx;
  // Shared by all sessions of the fixture: a second player's first use continues the first
  // player's numbering.
  std::int64_t id = 0;
  std::vector<json::object> others;  // what came with the last result
};

// Counts whole strings, not bytes. An Arabic letter takes two bytes in UTF-8, so 200 of them make
// 400 bytes, which tells a limit in characters from one in bytes.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// ---- announcements -----------------------------------------------------------------------------

TEST(Announcement, TextIsCleanedThenMeasured) {
  struct Case {
    const char* name;
    std::string text;
    std::string refusal;  // empty: sent
    std::string shown;
  };
  // Both limits are inclusive. The spaced case shrinks from 15 raw characters to "ab cd", exactly
  // 5, and is sent; 200 letters pass too. A text of 600 is still 280 after the cut, hence over 200
  // and refused rather than sent shortened.
  const std::vector<Case> cases = {
      {"four characters", "abcd", "اكتب نص الإعلان (5 أحرف على الأقل)", ""},
      {"only blanks", " \t\n ", "اكتب نص الإعلان (5 أحرف على الأقل)", ""},
      {"two short words among blanks", "   ab \t\n  cd   ", "", "ab cd"},
      {"200 characters", repeated("س", 200), "", repeated("س", 200)},
      {"250 characters", repeated("س", 250), "الإعلان طويل: 200 حرف كحد أقصى", ""},
      {"600 characters, cut to 280", repeated("س", 600), "الإعلان طويل: 200 حرف كحد أقصى", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture per case: a sent announcement would otherwise start the hour's wait and refuse
    // the next case, and the id would no longer be 1.
    Posts p;
    PlayerRecord& a = p.seat(kArvand, "d1", 150);
    auto s = p.online(a);
    const json::object r = p.use(*s, "announce", c.text);
    if (!c.refusal.empty()) {
      // Comparing the whole object also rules out extra fields, and the 150 gold shows that a
      // refusal costs nothing.
      EXPECT_EQ(
          r, (json::object{{"op", "result"}, {"id", 1}, {"ok", false}, {"msg", c.refusal}, {"gold", 150}}));
      EXPECT_TRUE(p.noticesOf(a).empty());
      continue;
    }
    EXPECT_EQ(r.at("ok"), true);
    EXPECT_EQ(p.noticesOf(a), (std::vector<std::string>{"📢 إعلان من " + p.world().nameOf(kArvand) +
                                                        " (لاعب d1): " + c.shown}));
  }
}

TEST(Announcement, CostsExactlyOneHundredGoldOncePerHour) {
  Posts p;
  PlayerRecord& a = p.seat(kArvand, "d1", 99);
  auto s = p.online(a);
  // One gold short. This refusal starts no wait, since the next use succeeds with the clock
  // unmoved.
  EXPECT_EQ(p.use(*s, "announce", "السلام عليكم").at("msg"), "رصيد الذهب لا يكفي (100 ذهب مطلوب، لديك 99)");
  a.gold = 100;
  const json::object paid = p.use(*s, "announce", "السلام عليكم");
  EXPECT_EQ(paid, (json::object{{"op", "result"},
                                {"id", 2},
                                {"ok", true},
                                {"msg", "ظهر إعلانك لكل اللاعبين مقابل 100 ذهب"},
                                {"gold", 0}}));
  EXPECT_EQ(a.gold, 0);
  // The one player counted is the sender himself: a leader hears his own announcement.
  EXPECT_TRUE(p.fx.logged("لاعب d1 (" + p.world().nameOf(kArvand) +
                          ") paid 100 gold for an announcement to 1 players: السلام عليكم"));

  a.gold = 500;
  // 30 seconds remain of the hour, and the refusal rounds them up to 1 minute.
  p.fx.clock.advance(59min + 30s);
  const json::object early = p.use(*s, "announce", "مرة أخرى يا أصدقاء");
  EXPECT_EQ(early.at("msg"), "أرسلت إعلاناً قريباً: يمكنك إرسال إعلان جديد بعد 1 دقيقة");
  EXPECT_EQ(a.gold, 500);
  // Exactly one hour after the paid one, the wait is over. The early refusal did not restart it.
  p.fx.clock.advance(30s);
  EXPECT_EQ(p.use(*s, "announce", "مرة أخرى يا أصدقاء").at("ok"), true);
  EXPECT_EQ(a.gold, 400);
}

TEST(Announcement, ReachesThisRoundsPlayersButNotTheBannedOrFormer) {
  Posts p;
  PlayerRecord& sender = p.seat(kArvand, "d1", 0);
  PlayerRecord& other = p.seat(kBaltora, "d2", 0);
  PlayerRecord& banned = p.seat(kKestria, "d3", 0);
  banned.ban = true;
  PlayerRecord& former = p.server().players().create("d4", "قديم", p.fx.clock.now());
  // A round other than the current one is what makes him former, though his record still names a
  // country.
  former.round = p.server().round().id - 1;
  former.country = 3;
  PlayerRecord& signedUp = p.server().players().create("d5", "مسجل", p.fx.clock.now());
  signedUp.round = p.server().round().id;
  // Signed up for this round but given no country here; he is still among those told.
  signedUp.reg = true;
  // An assistant pays from his own gold and speaks for his leader's country.
  PlayerRecord& helper = p.server().players().create("d6", "مساعد", p.fx.clock.now());
  helper.aRnd = p.server().round().id;
  helper.aOf = kArvand;
  helper.tRoles = {"diplomacy"};
  helper.gold = 120;
  helper.freeDay = PlayerRecord::today(p.fx.clock.now());
  auto s = p.online(helper);
  auto leaderLink = p.online(sender);
  // 120 gold less the price of 100 leaves 20, taken from the helper while the leader's 0 stays
  // untouched.
  const json::object r = p.use(*s, "announce", "نحن نريد السلام");
  EXPECT_EQ(r.at("gold"), 20);
  EXPECT_EQ(sender.gold, 0);
  const std::string notice = "📢 إعلان من " + p.world().nameOf(kArvand) + " (مساعد): نحن نريد السلام";
  for (const PlayerRecord* a : {&sender, &other, &signedUp})
    EXPECT_EQ(p.noticesOf(*a), (std::vector<std::string>{notice}));
  // The helper gets no notice of his own announcement; his confirmation is the wallet frame
  // checked below.
  for (const PlayerRecord* a : {&banned, &former, &helper}) EXPECT_TRUE(p.noticesOf(*a).empty()) << a->name;
  // The sender's wallet counts the players told; the notice goes out with the broadcast.
  bool wallet = false;
  for (const json::object& f : p.others)
    if (f.at("op") == "wallet") wallet = f.at("msg") == "أُرسل إعلانك لـ3 لاعب";
  EXPECT_TRUE(wallet);
  // The notice is already queued, but the leader's link gets it in a "mine" frame once this
  // deferred work has run.
  p.server().runLater();
  bool delivered = false;
  for (const json::object& f : leaderLink->take())
    if (f.at("op") == "mine")
      for (const json::value& n : f.at("notices").as_array()) delivered |= n.at("t") == notice.c_str();
  EXPECT_TRUE(delivered);
}

TEST(Announcement, FoulWordsArriveMasked) {
  Posts p;
  // Added straight to the running server's filter, before the announcement is sent.
  p.server().chatFilter->added.insert("قذارة");
  PlayerRecord& a = p.seat(kArvand, "d1", 100);
  auto s = p.online(a);
  ASSERT_EQ(p.use(*s, "announce", "هذه قذارة سياسية").at("ok"), true);
  const std::string shown = p.noticesOf(a).at(0);
  EXPECT_EQ(shown.find("قذارة"), std::string::npos);
  // Checks that a mask follows the first word, without fixing how many asterisks stand for the
  // masked one.
  EXPECT_NE(shown.find("هذه *"), std::string::npos) << shown;
}

TEST(Announcement, TheOwnersRecordHoldsEachPaidOneAndNoRefusedOne) {
  Posts p;
  PlayerRecord& a = p.seat(kArvand, "d1", 99);
  p.seat(kBaltora, "d2", 0);
  auto s = p.online(a);
  const std::filesystem::path file = p.fx.folder.path() / "data" / "notices.json";
  struct Refused {
    const char* name;
    std::string text;
    std::int64_t gold;
  };
  // The three text cases have gold to spare, so the text alone can refuse them; 201 letters is the
  // first length over the limit.
  const std::vector<Refused> refused = {
      {"not enough gold", "السلام عليكم", 99},
      {"empty text", "", 500},
      {"only blanks", " \t\n ", 500},
      {"too long", repeated("س", 201), 500},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    a.gold = r.gold;
    EXPECT_EQ(p.use(*s, "announce", r.text).at("ok"), false);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  a.gold = 150;
  // By the time the sender hears of it, the record is on disk.
  ASSERT_EQ(p.use(*s, "announce", "  السلام   عليكم  ").at("ok"), true);
  const auto record = [&] { return json::parse(p.fx.readData("notices.json")).as_array(); };
  // The stored text carries the country in brackets, not the player's name, with blanks already
  // collapsed. `sent` is 2 for the two seated players, the sender included.
  EXPECT_EQ(record(), (json::array{json::object{{"at", "2026-03-01T12:00:00.000Z"},
                                                {"round", p.server().round().id},
                                                {"text", "[" + p.world().nameOf(kArvand) + "] السلام عليكم"},
                                                {"to", "player"},
                                                {"sent", 2}}}));
  // A second one within the hour is refused and adds nothing.
  a.gold = 150;
  // The first announcement left 50 gold; with 150 again, the wait is the one reason left to
  // refuse.
  p.fx.clock.advance(10min);
  EXPECT_EQ(p.use(*s, "announce", "مرة أخرى يا أصدقاء").at("ok"), false);
  EXPECT_EQ(record().size(), 1u);
}

TEST(Announcement, AnUnwrittenRecordTakesNothingBack) {
  Posts p;
  PlayerRecord& a = p.seat(kArvand, "d1", 100);
  auto s = p.online(a);
  // A folder where the file belongs: it can neither be read nor replaced.
  std::filesystem::create_directories(p.fx.folder.path() / "data" / "notices.json");
  EXPECT_EQ(p.use(*s, "announce", "السلام عليكم").at("ok"), true);
  // Payment and notice both stand when the record cannot be written, and the log alone tells of
  // it. A complaint's failed write, by contrast, is told to the player.
  EXPECT_EQ(a.gold, 0);
  EXPECT_EQ(p.noticesOf(a).size(), 1u);
  EXPECT_TRUE(p.fx.logged("notice not recorded: "));
}

// ---- complaints --------------------------------------------------------------------------------

TEST(Complaint, LengthsAndTheTwoHourWait) {
  Posts p;
  PlayerRecord& a = p.seat(kArvand, "d1", 7);
  auto s = p.online(a);
  struct Case {
    const char* name;
    std::string text;
    std::string refusal;
  };
  // The second case has 7 and 6 letters: trimmed, with the inner blanks collapsed to one, it
  // measures 7 + 1 + 6 = 14, one short of the minimum.
  const std::vector<Case> cases = {
      {"14 characters", repeated("ش", 14), "اشرح ما حصل (15 حرفاً على الأقل)"},
      {"14 after blanks collapse", "  " + repeated("ش", 7) + "     " + repeated("ش", 6) + "  ",
       "اشرح ما حصل (15 حرفاً على الأقل)"},
      {"1001 characters", repeated("ش", 1001), "الشكوى طويلة: 1000 حرف كحد أقصى"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(p.use(*s, "complaint", c.text).at("msg"), c.refusal.c_str());
  }
  EXPECT_FALSE(std::filesystem::exists(p.fx.folder.path() / "data" / "complaints.json"));

  const std::string whole = repeated("ش", 1000);
  // Id 4 follows three refused uses, none of which started the wait. Gold stays at 7, as a
  // complaint is free.
  EXPECT_EQ(p.use(*s, "complaint", whole), (json::object{{"op", "result"},
                                                         {"id", 4},
                                                         {"ok", true},
                                                         {"msg", "وصلت شكواك إلى إدارة اللعبة، وستراجعها"},
                                                         {"gold", 7}}));
  EXPECT_EQ(p.complaints().at(0).at("text"), whole.c_str());
  // One second before the wait ends. The refusal names the full two hours, not the time left.
  p.fx.clock.advance(2h - 1s);
  EXPECT_EQ(p.use(*s, "complaint", "المجلس ظلمنا مرة أخرى").at("msg"),
            "أرسلت شكوى قريباً: يمكنك إرسال أخرى بعد ساعتين");
  p.fx.clock.advance(1s);
  EXPECT_EQ(p.use(*s, "complaint", "المجلس ظلمنا مرة أخرى").at("ok"), true);
  EXPECT_EQ(p.complaints().size(), 2u);
  EXPECT_TRUE(p.fx.logged("لاعب d1 (" + p.world().nameOf(kArvand) + ") complained about the council"));
}

TEST(Complaint, RecordHoldsTheCouncilAndTheFileKeepsTheNewest300) {
  Posts p;
  json::array old;
  for (int i = 0; i < 300; ++i) old.push_back(json::object{{"text", "old " + std::to_string(i)}});
  // The file is filled to its limit, newest first: one more complaint pushes out "old 299" and
  // leaves "old 298" last.
  p.fx.writeData("complaints.json", json::serialize(old));
  PlayerRecord& a = p.seat(kArvand, "d1", 0);
  PlayerRecord& b = p.seat(kBaltora, "d2", 0);
  CouncilState& council = p.world().council;
  council.permanent = {kBaltora, kKestria};
  // No president: the record must hold null rather than a name.
  council.president = -1;
  Resolution pending;
  pending.id = 1;
  pending.target = kKestria;
  council.resolutions = {pending};
  p.world().day = 77;
  auto s = p.online(a);
  ASSERT_EQ(p.use(*s, "complaint", "  المجلس   ظلمنا في القرار الأخير  ").at("ok"), true);
  json::array file = p.complaints();
  ASSERT_EQ(file.size(), 300u);
  EXPECT_EQ(file.back().at("text"), "old 298");
  EXPECT_EQ(file.at(0).as_object(),
            (json::object{{"at", "2026-03-01T12:00:00.000Z"},
                          {"round", p.server().round().id},
                          {"day", 77},
                          {"name", "لاعب d1"},
                          {"countryAr", p.world().nameOf(kArvand)},
                          {"text", "المجلس ظلمنا في القرار الأخير"},
                          {"president", nullptr},
                          {"permanent", {p.world().nameOf(kBaltora), p.world().nameOf(kKestria)}},
                          {"recent", json::array{}}}))
      << json::serialize(file.at(0));
  // Decided resolutions, newest first, pending ones skipped.
  Resolution passed = pending;
  passed.id = 2;
  passed.state = "passed";
  Resolution vetoed = pending;
  vetoed.id = 3;
  vetoed.state = "vetoed";
  // The council's list runs oldest to newest, so the record must reverse it: vetoed first, then
  // passed.
  council.resolutions = {passed, vetoed, pending};
  CouncilSystem& cs = p.server().round().sim->council();
  auto t = p.online(b);
  // Sent by the second player, because the first is still within his two hours.
  ASSERT_EQ(p.use(*t, "complaint", "المجلس لا يسمع شكاوى الصغار").at("ok"), true);
  file = p.complaints();
  // The expected wording comes from describe() itself, so what is tested here is the order, the
  // outcome suffix and the skipping of the pending one.
  EXPECT_EQ(file.at(0).at("recent").as_array(),
            (json::array{cs.describe(vetoed) + " — vetoed", cs.describe(passed) + " — أُقر"}));
  EXPECT_EQ(file.at(1).at("name"), "لاعب d1");
}

TEST(Complaint, FailedWriteIsToldAndLiftsTheWait) {
  Posts p;
  PlayerRecord& a = p.seat(kArvand, "d1", 0);
  auto s = p.online(a);
  // A folder where the file belongs: it can neither be read nor replaced.
  const std::filesystem::path file = p.fx.folder.path() / "data" / "complaints.json";
  std::filesystem::create_directories(file);
  EXPECT_EQ(p.use(*s, "complaint", "المجلس ظلمنا في القرار الأخير").at("msg"),
            "تعذر حفظ شكواك، حاول بعد قليل");
  // With the folder gone the same text is accepted at once, the clock unmoved, so the failed
  // attempt left no wait behind.
  std::filesystem::remove(file);
  EXPECT_EQ(p.use(*s, "complaint", "المجلس ظلمنا في القرار الأخير").at("ok"), true);
  EXPECT_EQ(p.complaints().size(), 1u);
}

TEST(Complaint, TwoAtOnceAreBothKept) {
  Posts p;
  PlayerRecord& a = p.seat(kArvand, "d1", 0);
  PlayerRecord& b = p.seat(kBaltora, "d2", 0);
  auto s = p.online(a);
  auto t = p.online(b);
  // Sent directly, since use() would wait for the first save before the second complaint was sent.
  // Two players are needed because one would be held by his own wait.
  s->send(
      json::object{{"op", "use"}, {"id", 1}, {"item", "complaint"}, {"text", "الشكوى الأولى على المجلس"}});
  t->send(
      json::object{{"op", "use"}, {"id", 1}, {"item", "complaint"}, {"text", "الشكوى الثانية على المجلس"}});
  p.server().waitForSaves();
  const json::array file = p.complaints();
  ASSERT_EQ(file.size(), 2u);
  // The later complaint comes first, and the earlier one survives: neither write may overwrite the
  // other's entry.
  EXPECT_EQ(file.at(0).at("text"), "الشكوى الثانية على المجلس");
  EXPECT_EQ(file.at(1).at("text"), "الشكوى الأولى على المجلس");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
