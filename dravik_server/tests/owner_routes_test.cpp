// The owner's routes over real HTTP on 127.0.0.1, with the owner key and with
// the administration token: the summary and mailbox with their read marks,
// money and letters to a leader, forum mutes, the pardon, the owner log and
// the bloc chats. The world is arranged on the server's strand.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "live_server.h"
#include "model/json_util.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

const char* const kAdminToken = "admin-token-of-the-owner-routes-test";
const char* const kOwnerKey = "owner-key-of-the-owner-routes-test";

// An answer with its body already parsed. An empty body leaves the value null, and reading a field
// of it then throws.
struct Reply {
  int status = 0;
  json::value body;
};

// A live server with both credentials set, plus the calls the tests make on it. Requests go
// through HTTP, while the world is read and changed on the server's strand, because the server is
// running in the meantime.
struct Routes {
  Routes() : live(false) {
    // The token and the key file are put in place before start(), so the server already has both
    // when the first request comes.
    live.config.adminToken = kAdminToken;
    writeAtomic(live.folder.path() / "data" / "adminchat.json", writeJson(json::object{{"key", kOwnerKey}}));
    live.start();
  }
  // Sends one request and parses the answer. The owner flag picks the credential: the owner key by
  // default, the administration token when false. A GET goes out without a body, so anything
  // passed as body is ignored for it.
  Reply call(const std::string& method, const std::string& path, const json::object& body = {},
             bool owner = true) {
    const std::vector<std::pair<std::string, std::string>> headers{
        owner ? std::pair<std::string, std::string>{"authorization", std::string("Owner ") + kOwnerKey}
              : std::pair<std::string, std::string>{"Authorization", std::string("Bearer ") + kAdminToken}};
    const HttpAnswer a =
        httpRequest(live.port(), method, path, method == "GET" ? "" : writeJson(body), headers);
    return {a.status, a.body.empty() ? json::value() : json::parse(a.body)};
  }
  // Seats a player and returns his account token, the key of his notice queue. The arguments
  // change places on the way: country comes before name here, but join() takes the name before the
  // country, and since both are text a swap would still compile. A refusal throws with its
  // message.
  std::string seat(const std::string& device, const std::string& country, const std::string& name) {
    return live.onStrand([&] {
      auto [account, refusal] = live.server().seating().join(device, name, country);
      if (!account) throw std::runtime_error(refusal);
      return account->token;
    });
  }
  // The id must be one the atlas knows, as the optional result is dereferenced directly.
  int index(const std::string& id) { return *live.server().atlas().indexOf(std::string_view(id)); }
  std::string ar(const std::string& id) {
    return live.onStrand([&] { return world().nameOf(index(id)); });
  }
  // Gives the live state itself, not a copy. Use it inside an onStrand block, and copy out
  // whatever has to be compared afterwards.
  GameState& world() { return live.server().round().state(); }
  bool logged(std::string_view text) {
    for (const std::string& line : live.server().log().lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // The newest entry comes first, so the tests find what they have just done at index 0.
  json::array ownerLog() { return call("GET", "/admin/owner-log").body.at("list").as_array(); }
  LiveServer live;
};

json::value error(const char* text) {
  return json::object{{"error", text}};
}

// Both credentials must open an owner path, while a missing header and a wrong key get the same
// 403. The reverse is checked too: the owner key is refused on a path that is not the owner's.
TEST(OwnerRoutes, TheOwnerKeyOpensTheOwnerPathsAndTheTokenOpensThemToo) {
  Routes r;
  EXPECT_EQ(r.call("GET", "/admin/owner-summary", {}, true).status, 200);
  EXPECT_EQ(r.call("GET", "/admin/owner-summary", {}, false).status, 200);
  const HttpAnswer none = httpRequest(r.live.port(), "GET", "/admin/owner-summary");
  EXPECT_EQ(none.status, 403);
  EXPECT_EQ(none.body, R"({"error":"forbidden"})");
  const HttpAnswer wrong =
      httpRequest(r.live.port(), "POST", "/admin/country-money", R"({"country":"ARV","amount":5})",
                  {{"authorization", "Owner not-the-key-at-all"}});
  EXPECT_EQ(wrong.status, 403);
  // The owner key opens no other administration path.
  EXPECT_EQ(r.call("GET", "/admin/node/abc/overview", {}, true).status, 403);
  // A number where the country goes is the router's bad request.
  EXPECT_EQ(r.call("POST", "/admin/owner-read", {{"country", 7}}).body, error("bad request"));
}

// Unread is counted per country against a stored mark: letters from the player that came after it
// count, the owner's own replies do not. The test walks one thread through unread, read, written
// to again and read again.
TEST(OwnerRoutes, SummaryAndInboxCountOnlyThePlayersLettersAfterTheMark) {
  Routes r;
  r.seat("device-routes-1", "BAL", "بدر");
  const std::string arv = r.ar("ARV");
  // ARV's thread: the player, the owner's reply, the player again; BAL writes later.
  r.live.onStrand([&] {
    GameState& w = r.world();
    // Ids are handed out as the letters are added, so the order of these calls is the order of the
    // threads. It must run on the strand, because it writes into the live world.
    auto letter = [&](const std::string& id, const std::string& text, bool player) {
      w.adminLetters.push_back(AdminLetter{w.newId(), w.day, r.index(id), text, player});
    };
    letter("ARV", "مرحبا", true);
    letter("ARV", "أهلاً", false);
    letter("ARV", "سؤال", true);
    letter("BAL", "شكوى", true);
    return 0;
  });
  json::object summary = r.call("GET", "/admin/owner-summary").body.as_object();
  EXPECT_EQ(summary.at("round"), 1);
  EXPECT_EQ(summary.at("phase"), "running");
  // Two letters from ARV and one from BAL. The owner's reply in ARV's thread is left out.
  EXPECT_EQ(summary.at("unread"), 3);
  EXPECT_EQ(summary.at("mutes"), json::array());
  const json::array& countries = summary.at("countries").as_array();
  ASSERT_EQ(countries.size(), 5u);
  // The country with a player comes before the others, although ARV is the first one in the
  // overview's list. The loop after it shows that the other four have no leader.
  EXPECT_EQ(countries[0], (json::object{{"id", "BAL"}, {"ar", r.ar("BAL")}, {"player", "بدر"}}));
  for (std::size_t i = 1; i < countries.size(); ++i) EXPECT_TRUE(countries[i].at("player").is_null());

  const json::array threads = r.call("GET", "/admin/owner-inbox").body.at("threads").as_array();
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads[0].at("id"), "BAL");  // the latest letter first
  EXPECT_EQ(threads[0].at("player"), "بدر");
  const json::object& a = threads[1].as_object();
  EXPECT_EQ(a.at("ar"), json::value(arv));
  EXPECT_TRUE(a.at("player").is_null());
  EXPECT_EQ(a.at("unread"), 2);
  const json::array& letters = a.at("letters").as_array();
  ASSERT_EQ(letters.size(), 3u);
  EXPECT_EQ(letters[1].at("player"), false);
  EXPECT_EQ(letters[1].at("text"), "أهلاً");
  // The thread carries the id of its last letter.
  EXPECT_EQ(a.at("lastId"), letters[2].at("id"));
  EXPECT_EQ(a.at("at"), json::value(writeUtcTime(fixtureNow())));

  // Opened: nothing unread; a player's new letter counts; the owner's own reply after it does not clear it.
  EXPECT_EQ(r.call("POST", "/admin/owner-read", {{"country", "arv"}}).body, (json::object{{"ok", true}}));
  // The lower-case id in the request above was accepted, and ARV's two letters are read. The one
  // left is BAL's.
  EXPECT_EQ(r.call("GET", "/admin/owner-summary").body.at("unread"), 1);
  r.live.onStrand([&] {
    GameState& w = r.world();
    w.adminLetters.push_back(AdminLetter{w.newId(), w.day, r.index("ARV"), "ثانٍ", true});
    w.adminLetters.push_back(AdminLetter{w.newId(), w.day, r.index("ARV"), "رد", false});
    return 0;
  });
  // ARV's thread has moved to the front because it now has the latest letter. Its count is 1: the
  // player's new letter, without the owner's reply after it.
  EXPECT_EQ(r.call("GET", "/admin/owner-inbox").body.at("threads").at(0).at("unread"), 1);
  EXPECT_EQ(r.call("POST", "/admin/owner-read", {{"country", "ARV"}}, false).status, 200);
  EXPECT_EQ(r.call("GET", "/admin/owner-summary").body.at("unread"), 1);  // BAL's letter

  // A thread without letters is marked -1, beside the other marks.
  EXPECT_EQ(r.call("POST", "/admin/owner-read", {{"country", "KES"}}).status, 200);
  const json::object marks =
      json::parse(readFileBytes(r.live.folder.path() / "data" / "owner-read.json")).as_object();
  // A mark's key is the round id, a colon and the country's index, so marks of one round do not
  // touch another's.
  EXPECT_EQ(marks.at("1:" + std::to_string(r.index("KES"))), -1);
  EXPECT_TRUE(marks.at("1:" + std::to_string(r.index("ARV"))).as_int64() > 0);
  EXPECT_EQ(r.call("POST", "/admin/owner-read", {{"country", "XYZ"}}).body, error("الدولة غير موجودة"));
  EXPECT_EQ(r.call("POST", "/admin/owner-read", {{"country", "XYZ"}}).status, 404);
}

// Both routes need a country that exists and has a leader: an unknown id gives 404, an unled
// country 409, a missing amount or text 400. Refused money requests leave the owner log as it was.
TEST(OwnerRoutes, MoneyAndLettersGoToTheLeaderAndIntoTheOwnerLog) {
  Routes r;
  const std::string token = r.seat("device-routes-1", "ARV", "سالم");
  const std::string arv = r.ar("ARV");
  const int country = r.index("ARV");
  const double before = r.live.onStrand([&] { return r.world().countries[country].treasury; });

  Reply refused = r.call("POST", "/admin/country-money", {{"country", "ARV"}, {"amount", 0}});
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, error("اكتب المبلغ"));
  // The log is read straight after the refusal, so the sizes checked later count accepted actions
  // alone.
  EXPECT_EQ(r.ownerLog(), json::array());
  EXPECT_EQ(r.call("POST", "/admin/country-money", {{"country", "KES"}, {"amount", 5}}).body,
            error("لا يقود هذه الدولة لاعب الآن"));
  EXPECT_EQ(r.call("POST", "/admin/country-money", {{"country", "KES"}, {"amount", 5}}).status, 409);
  EXPECT_EQ(r.call("POST", "/admin/country-money", {{"country", "XYZ"}, {"amount", 5}}).status, 404);

  // A negative amount is valid and takes money away. Zero is what counts as no amount.
  EXPECT_EQ(r.call("POST", "/admin/country-money", {{"country", "arv"}, {"amount", -5}}).body,
            (json::object{{"ok", true}, {"to", "سالم"}}));
  // The treasury is kept in millions: an amount of -5 lowers it by 5 and is logged as -5 million
  // dollars.
  EXPECT_EQ(r.live.onStrand([&] { return r.world().countries[country].treasury; }), before - 5);
  json::array log = r.ownerLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].at("what"), json::value("أموال لخزينة سالم (" + arv + "): -5 مليون دولار"));
  EXPECT_EQ(log[0].at("round"), 1);

  EXPECT_EQ(r.call("POST", "/admin/country-message", {{"country", "KES"}, {"text", "مرحبا"}}).status, 409);
  // Text of nothing but spaces counts as empty.
  Reply empty = r.call("POST", "/admin/country-message", {{"country", "ARV"}, {"text", "   "}});
  EXPECT_EQ(empty.status, 400);
  EXPECT_EQ(empty.body, error("اكتب الرسالة"));
  EXPECT_EQ(
      r.call("POST", "/admin/country-message", {{"country", "ARV"}, {"text", " التزم بالقواعد "}}, false)
          .body,
      (json::object{{"ok", true}, {"to", "سالم"}}));
  log = r.ownerLog();
  ASSERT_EQ(log.size(), 2u);
  // The log keeps the text as it was sent, with its outer spaces, hence the two spaces after the
  // colon. The notice and the letter checked below carry the trimmed text.
  EXPECT_EQ(log[0].at("what"), json::value("رسالة إلى سالم (" + arv + "):  التزم بالقواعد "));
  // Both values are copied out in one visit to the strand. The comparisons then run on the test's
  // own thread without touching the live queue or world.
  const auto [notice, letter] = r.live.onStrand([&] {
    return std::make_pair(json::value(r.live.server().ledger().noticeQueues[token].back()),
                          r.world().adminLetters.back());
  });
  EXPECT_EQ(notice,
            (json::object{{"k", "info"}, {"t", "رسالة من إدارة اللعبة: التزم بالقواعد"}, {"a", true}}));
  EXPECT_EQ(letter.text, "التزم بالقواعد");
  EXPECT_EQ(letter.to, country);
  EXPECT_FALSE(letter.fromPlayer);
}

// One leader is muted, muted again with a reason and then freed. After that come a country without
// a leader and a dead one. Each accepted step is checked in the owner log, and what the leader is
// told in his notice queue.
TEST(OwnerRoutes, ForumMutesAreCappedAt720HoursToldToTheLeaderAndLiftedByZero) {
  Routes r;
  const std::string token = r.seat("device-routes-1", "ARV", "سالم");
  const std::string arv = r.ar("ARV");
  const std::string kes = r.ar("KES");
  // Counts the notices waiting for the seated leader. It reads the queue anew at each call, so two
  // calls around a request show what that request added.
  auto queue = [&] {
    return r.live.onStrand([&] { return r.live.server().ledger().noticeQueues[token].size(); });
  };

  Reply muted = r.call("POST", "/admin/forum-mute", {{"country", "arv"}, {"hours", 1000}});
  ASSERT_EQ(muted.status, 200);
  const json::array& mutes = muted.body.at("mutes").as_array();
  ASSERT_EQ(mutes.size(), 1u);
  EXPECT_EQ(mutes[0].at("id"), "ARV");
  EXPECT_EQ(mutes[0].at("player"), "سالم");
  // The 1000 hours asked for come back as 720. to_number() accepts an integer or a double, so the
  // check does not depend on how the figure is stored.
  EXPECT_NEAR(mutes[0].at("hours").to_number<double>(), 720, 1e-6);
  EXPECT_EQ(mutes[0].at("owner"), true);
  const std::string told =
      "منعتك إدارة اللعبة من الكتابة في المنبر العالمي لمدة 720 ساعة. تستطيع خلالها قراءة المنبر ومراسلة "
      "الدول برسائل خاصة";
  EXPECT_EQ(r.live.onStrand([&] { return json::value(r.live.server().ledger().noticeQueues[token].back()); }),
            (json::object{{"k", "info"}, {"t", told}, {"a", true}}));
  EXPECT_EQ(r.live.onStrand([&] { return r.world().adminLetters.back().text; }), told);
  EXPECT_EQ(r.call("GET", "/admin/forum-mute").body.at("mutes"), mutes);
  EXPECT_EQ(r.ownerLog()[0].at("what"), json::value("منع " + arv + " (سالم) من المنبر 720 ساعة"));
  EXPECT_TRUE(r.logged("owner muted ARV in the forum for 720h"));

  // A reason; then a mute the game imposed is lifted by zero hours as well.
  r.call("POST", "/admin/forum-mute", {{"country", "ARV"}, {"hours", 2}, {"reason", " شتائم "}});
  // Two hours are written with the Arabic dual word and no number, where 720 and 1.5 keep theirs.
  // The reason follows the colon with its outer spaces removed.
  EXPECT_EQ(r.ownerLog()[0].at("what"), json::value("منع " + arv + " (سالم) من المنبر ساعتين: شتائم"));
  r.live.onStrand([&] {
    // The "om_" entry with the country's index is what marks a mute as the owner's. With it erased
    // the mute itself stays, and the list shows "owner" as false.
    r.world().stats.erase("om_" + std::to_string(r.index("ARV")));
    return 0;
  });
  EXPECT_EQ(r.call("GET", "/admin/forum-mute").body.at("mutes").at(0).at("owner"), false);
  const std::size_t before = queue();
  // The request has no "hours" at all, and a missing figure works as zero: it lifts the mute.
  EXPECT_EQ(r.call("POST", "/admin/forum-mute", {{"country", "ARV"}}).body,
            (json::object{{"ok", true}, {"mutes", json::array()}}));
  EXPECT_EQ(queue(), before + 1);
  EXPECT_EQ(r.live.onStrand(
                [&] { return json::value(r.live.server().ledger().noticeQueues[token].back().at("t")); }),
            "رفعت إدارة اللعبة منعك من الكتابة في المنبر العالمي، تستطيع الكتابة فيه الآن");
  EXPECT_EQ(r.ownerLog()[0].at("what"), json::value("رفع المنع من المنبر عن " + arv));
  EXPECT_TRUE(r.logged("owner unmuted ARV in the forum"));

  // Nobody leads KES: muted and logged without a name, nobody told.
  const std::size_t letters = r.live.onStrand([&] { return r.world().adminLetters.size(); });
  EXPECT_EQ(r.call("POST", "/admin/forum-mute", {{"country", "KES"}, {"hours", 1.5}})
                .body.at("mutes")
                .as_array()
                .size(),
            1u);
  EXPECT_EQ(r.ownerLog()[0].at("what"), json::value("منع " + kes + " من المنبر 1.5 ساعة"));
  EXPECT_EQ(r.live.onStrand([&] { return r.world().adminLetters.size(); }), letters);

  r.live.onStrand([&] {
    r.world().countries[static_cast<std::size_t>(r.index("MIR"))].alive = false;
    return 0;
  });
  // A dead country is answered like an unknown one, with 404 and the same text.
  Reply dead = r.call("POST", "/admin/forum-mute", {{"country", "MIR"}, {"hours", 5}});
  EXPECT_EQ(dead.status, 404);
  EXPECT_EQ(dead.body, error("الدولة غير موجودة"));
}

TEST(OwnerRoutes, APardonOfNobodySaysSoAndTheBlocChatsAreShown) {
  Routes r;
  r.seat("device-routes-1", "ARV", "سالم");
  // Nobody is under sanctions, yet the call succeeds and is still logged. An empty "freed" list is
  // a valid outcome and no error.
  EXPECT_EQ(r.call("POST", "/admin/sanctions/pardon").body,
            (json::object{{"ok", true}, {"freed", json::array()}}));
  EXPECT_EQ(r.ownerLog()[0].at("what"), "عفو عن العقوبات: لا أحد كان معاقباً (بقيت عقوبات النووي)");

  r.live.onStrand([&] {
    GameState& w = r.world();
    Bloc bloc;
    bloc.id = "b1";
    bloc.name = "تحالف الشمال";
    bloc.members = {r.index("ARV"), r.index("KES")};
    bloc.leader = r.index("ARV");
    w.blocs = {bloc};
    LeaderMessage first;
    first.id = w.newId();
    first.day = w.day;
    first.from = r.index("ARV");
    first.to = kBlocChannel;
    first.bloc = "b1";
    first.text = "اجتماع";
    // The answer starts as a copy of the first message, so day, channel and bloc agree. Only its
    // id, sender, text and quote are its own.
    LeaderMessage answer = first;
    answer.id = w.newId();
    answer.from = r.index("KES");
    answer.text = "موافق";
    answer.quote(first);
    LeaderMessage elsewhere = first;
    // This message belongs to a bloc that does not exist in the world. It must not appear in b1's
    // chat, so two messages are expected and not three.
    elsewhere.bloc = "b2";
    w.messages = {first, answer, elsewhere};
    return 0;
  });
  const json::array blocs = r.call("GET", "/admin/bloc-chats").body.at("blocs").as_array();
  ASSERT_EQ(blocs.size(), 1u);
  EXPECT_EQ(blocs[0].at("leader"), json::value(r.ar("ARV")));
  EXPECT_EQ(blocs[0].at("members"), (json::array{json::object{{"ar", r.ar("ARV")}, {"player", "سالم"}},
                                                 json::object{{"ar", r.ar("KES")}, {"player", nullptr}}}));
  const json::array& messages = blocs[0].at("messages").as_array();
  ASSERT_EQ(messages.size(), 2u);
  // A message that quotes nothing has no "reply" field at all, while a missing player is sent as
  // null. A reader has to handle the two differently.
  EXPECT_FALSE(messages[0].as_object().contains("reply"));
  EXPECT_EQ(messages[1], (json::object{{"country", r.ar("KES")},
                                       {"player", nullptr},
                                       {"text", "موافق"},
                                       {"reply", "اجتماع"},
                                       {"at", writeUtcTime(fixtureNow())}}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
