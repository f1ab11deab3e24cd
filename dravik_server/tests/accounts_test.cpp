/*
 * Checks how accounts are made, found, written and read back, from the random tokens and codes up
 * to the players.json file. Tests of the store alone put a PlayerRegistry with a SaveQueue on a
 * temporary folder; those that need codes or the round's state open a whole server through
 * ServerFixture. The fixture's time is fixed at noon UTC on 2026-03-01, so days and time texts are
 * compared exactly. A record's JSON form is tested by itself first, then the file that is a list
 * of such records.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <sys/stat.h>
#include <fstream>
#include <set>

#include "model/json_util.h"
#include "save_queue.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// The keys in the order they were written. Comparing two Boost.JSON objects ignores order, so a
// changed order would show up only here.
std::vector<std::string> keysOf(const json::object& o) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : o) keys.emplace_back(k);
  return keys;
}

// Base64 turns 3 bytes into 4 characters: 24 bytes give 32, with no padding to cut off.
TEST(Accounts, TokensAreThirtyTwoUrlSafeCharactersFromTwentyFourRandomBytes) {
  SecureRandom random;
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string token = random.token();
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos)
        << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 200u);
  // The URL-safe alphabet and no padding.
  EXPECT_EQ(base64Url("\xfb\xff\xbf"), "-_-_");
  // Two bytes are 16 bits, read as 62, 63 and 60 after two zero bits are added: "-", "_" and "8".
  // Plain base64 would write "+/8=".
  EXPECT_EQ(base64Url("\xfb\xff"), "-_8");
  EXPECT_EQ(base64Url("f"), "Zg");
}

TEST(Accounts, CodesUseTheCodeAlphabetOnly) {
  SecureRandom random;
  // Long enough that a character outside the alphabet would almost surely turn up.
  const std::string code = random.code(400);
  EXPECT_EQ(code.find_first_not_of(kCodeAlphabet), std::string::npos);
  // Checked apart from the constant, as the line above would pass even if kCodeAlphabet itself
  // held these look-alikes.
  for (char c : std::string("IO01")) EXPECT_EQ(code.find(c), std::string::npos);
}

TEST(Accounts, NewCodeNeverRepeatsAnotherAccountsCode) {
  ServerFixture f;
  DravikServer& server = f.open();
  // Every one-letter code but "9" is taken, spread over the four kinds of code.
  const std::string alphabet(kCodeAlphabet);
  // Stops one short of the end, which leaves the alphabet's last character free.
  for (std::size_t i = 0; i + 1 < alphabet.size(); ++i) {
    PlayerRecord& a = server.players().create("device-" + std::to_string(i), "p", f.clock.now());
    const std::string code(1, alphabet[i]);
    // Index 0 goes to tCode, 1 to tId, 2 to tvC, 3 to rc, 4 to tCode again, so a search that
    // skipped one kind would soon hand out a taken code.
    switch (i % 4) {
      case 0:
        a.tCode = code;
        break;
      case 1:
        a.tId = code;
        break;
      case 2:
        a.tvC = code;
        break;
      default:
        a.rc = code;
        break;
    }
  }
  // A recovery code is no code of that kind.
  server.players().create("device-rec", "p", f.clock.now()).rec = "9";
  // One code is free and newCode does not reserve it, so all forty draws must end on it. If `rec`
  // counted as taken, none would be left.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(server.newCode(1), "9");
}

TEST(Accounts, InviteCodeIsMadeOnceAndMarksTheRoundChanged) {
  ServerFixture f;
  DravikServer& server = f.open();
  PlayerRecord& a = server.players().create("device-1", "p", f.clock.now());
  // Creating the account leaves the round clean, so the mark seen below comes from making the
  // code.
  EXPECT_FALSE(server.keeper().dirty());
  const std::string code = server.refCodeOf(a);
  EXPECT_EQ(code.size(), 6u);
  EXPECT_TRUE(server.keeper().dirty());
  EXPECT_EQ(server.refCodeOf(a), code);
}

TEST(Accounts, RebindLeavesTheFormerHolderMarkedOld) {
  // Declared before the registry, so the queue and the folder are destroyed after it.
  SaveQueue queue;
  TempFolder folder;
  PlayerRegistry registry(folder.path() / "players.json", queue);
  PlayerRecord& a = registry.create("device-a", "a", fixtureNow());
  PlayerRecord& b = registry.create("device-b", "b", fixtureNow());
  registry.rebind(a, "device-b");
  EXPECT_EQ(a.device, "device-b");
  EXPECT_EQ(b.device, "device-b#old");
  EXPECT_EQ(registry.byDevice("device-b"), &a);
  EXPECT_EQ(registry.byDevice("device-a"), nullptr);
  // The former holder loses the device, not the account: its token still finds it.
  EXPECT_EQ(registry.byToken(b.token), &b);
  // To its own device: still bound.
  registry.rebind(a, "device-b");
  // Binding to the device it already has must not treat the account as its own former holder and
  // mark it "#old".
  EXPECT_EQ(registry.byDevice("device-b"), &a);
  EXPECT_EQ(a.device, "device-b");
}

TEST(Accounts, RemoveLeavesADeviceEntryOfAnotherAccountAlone) {
  SaveQueue queue;
  TempFolder folder;
  PlayerRegistry registry(folder.path() / "players.json", queue);
  PlayerRecord& a = registry.create("shared", "a", fixtureNow());
  PlayerRecord& b = registry.create("other", "b", fixtureNow());
  registry.rebind(b, "shared");  // a is now "shared#old"
  const std::string tokenB = b.token;
  // The device entry "shared" now belongs to b. Removing a must not take it along, or b's phone
  // would no longer find its account.
  registry.remove(a);
  EXPECT_EQ(registry.byDevice("shared")->token, tokenB);
  EXPECT_EQ(registry.all().size(), 1u);
}

TEST(Accounts, UsedTodayCountsOnlyOnTheDayOfTheUses) {
  PlayerRecord a("t", "d", "n", fixtureNow());
  a.uses["shield"] = 3;
  a.usesDay = PlayerRecord::today(fixtureNow());
  EXPECT_EQ(a.usedToday("shield", fixtureNow()), 3);
  EXPECT_EQ(a.usedToday("other", fixtureNow()), 0);
  // Noon plus 12 hours is the first moment of the next UTC day. The count of 3 is still stored,
  // but usesDay no longer matches, so it reads as 0.
  EXPECT_EQ(a.usedToday("shield", fixtureNow() + 12h), 0);  // 00:00 UTC passed, nothing reset
  EXPECT_EQ(PlayerRecord::today(fixtureNow()), "2026-03-01");
}

TEST(Accounts, RecordsRoundTripWithTheirKeysInOrder) {
  PlayerRecord plain("tok", "dev-12345", "ليلى", fixtureNow());
  // An account with nothing special writes 21 keys; those for bans, teams and invites, among
  // others, are left out until they hold something.
  EXPECT_EQ(keysOf(plain.toJson()),
            (std::vector<std::string>{"token",  "device", "name", "joined", "seen",    "country", "round",
                                      "medals", "gold",   "sup",  "uses",   "usesDay", "freeDay", "rec",
                                      "reg",    "rn",     "ph",   "age",    "sex",     "res",     "rat"}));
  EXPECT_EQ(PlayerRecord::fromJson(plain.toJson()), plain);

  // Every optional field gets a value, so all 38 keys are written and a field missed by toJson or
  // fromJson breaks the comparison at the end.
  PlayerRecord full = plain;
  full.country = 3;
  full.round = 4;
  full.medals.push_back(json::object{{"round", 2}, {"place", 1}});
  full.gold = 250;
  full.sup = full.ie = full.ban = full.susp = full.rp = full.reg = true;
  full.banR = "r";
  full.uses["x"] = 2;
  full.usesDay = "2026-03-01";
  full.freeDay = "2026-02-28";
  full.rec = "ABCDEFGH";
  full.aOf = 1;
  full.aPen = 2;
  full.aRnd = 4;
  full.tRoles = {"economy"};
  full.tId = "MEMBER23";
  full.tCode = "TEAM23";
  full.tCodeR = 4;
  full.rc = "FRND23";
  full.rb = "inviter";
  full.tvC = "TAKE23";
  full.tvU = fixtureNow() + 48h;
  full.rn = "real";
  full.ph = "0791234567";
  full.age = 30;
  full.sex = "female";
  full.res = "JOR";
  full.rat = fixtureNow() + std::chrono::microseconds(5);  // six fraction digits
  full.ip = "10.0.0.1";
  const json::object o = full.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{
                           "token",  "device", "name", "joined", "seen",    "country", "round", "medals",
                           "gold",   "sup",    "ie",   "uses",   "usesDay", "freeDay", "rec",   "reg",
                           "rn",     "ph",     "age",  "sex",    "res",     "rat",     "ip",    "ban",
                           "susp",   "banR",   "aOf",  "aPen",   "aRnd",    "tRoles",  "tId",   "tCode",
                           "tCodeR", "rc",     "rb",   "rp",     "tvC",     "tvU"}));
  // The 5 microseconds need six fraction digits; a time of whole milliseconds, like `joined`, is
  // written with three.
  EXPECT_EQ(o.at("rat"), "2026-03-01T12:00:00.000005Z");
  EXPECT_EQ(o.at("joined"), "2026-03-01T12:00:00.000Z");
  EXPECT_EQ(PlayerRecord::fromJson(o), full);
}

TEST(Accounts, ReadingIsStrictAboutRequiredKeysAndLenientAboutFlags) {
  const json::object base = PlayerRecord("t", "d", "n", fixtureNow()).toJson();
  for (const char* key : {"token", "device", "name", "joined", "seen"}) {
    SCOPED_TRACE(key);
    json::object missing = base;
    missing.erase(key);
    try {
      PlayerRecord::fromJson(missing);
      // Reached only when nothing was thrown. The error must also name the missing key, so that a
      // broken file can be mended by hand.
      ADD_FAILURE() << "read without " << key;
    } catch (const JsonFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
    }
  }
  json::object lenient = base;
  // A flag is set by a JSON true alone: the number 1, the text "true" and null all read as false,
  // and none of them fails the load.
  lenient["ie"] = 1;
  lenient["susp"] = "true";
  lenient["sup"] = nullptr;
  // The fraction is cut off, not rounded: 12.9 reads as 12.
  lenient["gold"] = 12.9;
  const PlayerRecord r = PlayerRecord::fromJson(lenient);
  EXPECT_FALSE(r.ie);
  EXPECT_FALSE(r.susp);
  EXPECT_FALSE(r.sup);
  EXPECT_EQ(r.gold, 12);
  json::object badTime = base;
  badTime["seen"] = "yesterday";
  EXPECT_THROW(PlayerRecord::fromJson(badTime), JsonFormatError);
}

TEST(Accounts, RegistryFileRoundTripsInOrderAndRefusesWhatIsNoListOfAccounts) {
  TempFolder folder;
  const auto file = folder.path() / "players.json";
  {
    SaveQueue queue;
    PlayerRegistry registry(file, queue);
    registry.create("d1", "one", fixtureNow());
    registry.create("d2", "two", fixtureNow()).gold = 5;
    // The save runs through the queue, so the test waits for it before it looks at the file.
    registry.save().wait();
  }
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // Readable and writable by the owner alone: the file holds tokens, recovery codes and phone
  // numbers.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  SaveQueue queue;
  PlayerRegistry again(file, queue);
  again.load();
  ASSERT_EQ(again.all().size(), 2u);
  EXPECT_EQ(again.all()[0]->name, "one");
  EXPECT_EQ(again.all()[1]->gold, 5);
  EXPECT_EQ(again.text(), dravik::readFileBytes(file));
  EXPECT_EQ(again.all()[0]->rec.size(), 8u);

  // Four ways to be wrong: an object instead of a list, an entry that is no object, an entry
  // without its required keys, and text that is no JSON.
  for (const char* text : {R"({"token": "x"})", "[1]", "[{\"token\": \"x\"}]", "not json"}) {
    SCOPED_TRACE(text);
    // The temporary stream closes at the end of this statement, so the text is on file before load
    // reads it.
    std::ofstream(file) << text;
    PlayerRegistry broken(file, queue);
    EXPECT_ANY_THROW(broken.load());
  }
  // The start fails on it too.
  ServerFixture f;
  // A list wrapped in an object is refused as well: the server does not open, rather than start
  // with no accounts.
  f.writeData("players.json", R"({"players": []})");
  EXPECT_ANY_THROW(f.open());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
