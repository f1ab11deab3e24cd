// Getting an account back on a new phone over real HTTP on 127.0.0.1: the
// code, the requests the owner decides, the limits on failed attempts and the
// phone that lives on another server of the fleet (an HTTPS stand-in).

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "alerts.h"
#include "data_files.h"
#include "live_server.h"
#include "missions.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "server.h"
#include "test_server.h"
#include "tls_stub.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Comes with status 403 each time a wrong code files a new request: on a first try, when a device
// moves its request to another phone, and again after a rejection was told.
const char* const kWrongCodeText =
    "رمز الاسترجاع غير صحيح. إن كان رمزك صحيحاً فتأكد منه وجرّب مرة أخرى ليُسترجع حسابك فوراً. وإن فقدت الرمز، "
    "فقد "
    "أُرسل طلبك إلى إدارة اللعبة: حين توافق عليه، اضغط «استرجاع» مرة أخرى بنفس الرقم";
// Told instead when the same device and phone already have a pending request, so a test can tell a
// filed request from a repeated one by the text alone.
const char* const kPendingText =
    "الرمز غير صحيح، وطلب استرجاع حسابك قيد مراجعة الإدارة. اكتب رمزك الصحيح ليُسترجع فوراً، أو انتظر موافقة "
    "الإدارة ثم "
    "اضغط «استرجاع» مرة أخرى بنفس الرقم";
const char* const kRejectedText = "رفضت إدارة اللعبة طلب استرجاع هذا الحساب. تواصل مع الدعم إن كان الحساب لك";
const char* const kUnknownPhoneText =
    "هذا الرقم غير مسجل في هذه الجولة. تأكد من الرقم ومن الجولة التي سجلت فيها";

// What a test sees of an HTTP answer. The body is parsed JSON, or null when the answer had none.
struct Reply {
  int status = 0;
  json::value body;
};

// The whole body a refusal must have. Tests compare it as a value, so an extra key beside "error"
// fails them as a different text would.
json::value error(const std::string& text) {
  return json::object{{"error", text}};
}

// A live server and the calls the tests make on it. The constructor only sets the config and
// `start` is a call of its own, so a test can still change the config and write data files in
// between, as the fleet test does.
struct Recovery {
  // The calls tell their client's address as a proxy here would.
  Recovery() : live(false) { live.config.trustedProxies = {"127.0.0.1"}; }
  void start() { live.start(); }
  // Failed attempts are counted by address, so a test that must not run into the limit passes
  // another `address`; the calls that name none share 10.1.1.1.
  Reply recover(const std::string& device, const std::string& phone, const std::string& code,
                const std::string& address = "10.1.1.1") {
    const HttpAnswer a =
        httpRequest(live.port(), "POST", "/api/recover",
                    writeJson(json::object{{"device", device}, {"phone", phone}, {"code", code}}),
                    {{"X-Forwarded-For", address}});
    // An empty text is no JSON and would make the parser throw, hence the null.
    return {a.status, a.body.empty() ? json::value() : json::parse(a.body)};
  }
  /// An account with the phone; its token and recovery code.
  std::pair<std::string, std::string> account(const std::string& device, const std::string& phone) {
    // Accounts are touched on the server's strand, as its own handlers may be running meanwhile.
    // The pair holds copies, so no reference to the record leaves the strand.
    return live.onStrand([&] {
      PlayerRecord& a = live.server().players().create(device, "صاحب الحساب", live.server().now());
      a.ph = phone;
      return std::pair{a.token, a.rec};
    });
  }
  json::array requests() {
    // Read from the file on disk, not from the server's memory: the counts in the tests are of
    // requests that were really stored.
    return live.onStrand([&] { return readJsonList(live.folder.path() / "data" / "recoveries.json"); });
  }
  /// The owner's decision on every request, as the decision route makes it.
  void decide(const std::string& status) {
    live.onStrand([&] {
      live.server().recovery().changeRecoveries([&](json::array& list) {
        // Every request on file gets the status, so a test calls this when the list holds just
        // what it wants decided.
        for (json::value& r : list) r.as_object()["status"] = status;
        return true;
      });
    });
  }
  Reply post(const std::string& path, const json::object& body) {
    const HttpAnswer a =
        httpRequest(live.port(), "POST", path, writeJson(body), {{"X-Forwarded-For", "10.1.1.1"}});
    return {a.status, a.body.empty() ? json::value() : json::parse(a.body)};
  }
  // The token must belong to an account: the lookup is dereferenced without a check. After a
  // renewal that means the new token.
  std::string deviceOf(const std::string& token) {
    return live.onStrand([&] { return live.server().players().byToken(token)->device; });
  }
  LiveServer live;
};

TEST(AccountRecovery, TheRightCodeInAnyCaseRecoversAndBadInputIsRefusedFirst) {
  Recovery r;
  r.start();
  // Stored with a space and hyphens, and asked for below as 0912345678 and (0912) 345 678. The
  // three match only if punctuation is dropped and the leading 0 is taken for +963.
  const auto [token, code] = r.account("old-phone-device", "+963 912-345-678");
  struct Case {
    const char* what;
    std::string device;
    std::string phone;
    std::string code;
  };
  const std::string lower = [&] {
    std::string s = code;
    // The cast matters: std::tolower on a negative char is undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }();
  // Each case spoils one field and leaves the others right: a code one character short of eight,
  // one too long, a phone without a digit, a device id of seven characters.
  for (const Case& c : {Case{"seven", "new-phone-device", "0912345678", code.substr(0, 7)},
                        Case{"nine", "new-phone-device", "0912345678", code + "A"},
                        Case{"blank phone", "new-phone-device", " - -  ", code},
                        Case{"short device", "1234567", "0912345678", code}}) {
    SCOPED_TRACE(c.what);
    const Reply refused = r.recover(c.device, c.phone, c.code);
    EXPECT_EQ(refused.status, 400);
    // One text for all four, so the answer does not tell which field was refused.
    EXPECT_EQ(refused.body, error("أدخل رقم الجوال ورمز الاسترجاع"));
  }
  // Lower case, two spaces before and one after: the code is trimmed and its case ignored before
  // it is compared.
  const Reply ok = r.recover("new-phone-device", "(0912) 345 678", "  " + lower + " ");
  ASSERT_EQ(ok.status, 200) << ok.body;
  // Recovery gives the account a new token; the last check below finds the new phone's device
  // under it.
  EXPECT_NE(ok.body.at("token"), json::value(token));
  EXPECT_EQ(ok.body.at("name"), "صاحب الحساب");
  EXPECT_TRUE(ok.body.at("round").as_object().contains("board"));
  EXPECT_EQ(r.deviceOf(std::string(ok.body.at("token").as_string())), "new-phone-device");
}

TEST(AccountRecovery, FiveFailuresAreAnsweredTheSixthWaitsForTheOldestToAge) {
  Recovery r;
  r.start();
  // Each try names another phone, so no phone's own count grows and what adds up is the address.
  // The failures fall at minutes 0, 1, 2, 3 and 4, and the clock ends at minute 5.
  for (int i = 0; i < 5; ++i) {
    const Reply miss = r.recover("device-of-a-stranger", "+96399000000" + std::to_string(i), "ABCDEFGH");
    ASSERT_EQ(miss.status, 404) << i;
    EXPECT_EQ(miss.body, error(kUnknownPhoneText));
    r.live.advance(1min);
  }
  // A phone not tried before, from the same address: the refusal can come from the address's count
  // alone.
  EXPECT_EQ(r.recover("device-of-a-stranger", "+963990000009", "ABCDEFGH").status, 429);
  // Another address is not held.
  EXPECT_EQ(r.recover("device-of-a-stranger", "+963990000009", "ABCDEFGH", "10.9.9.9").status, 404);
  // Eleven minutes on, the first failure is more than a quarter of an hour old: one call is free.
  r.live.advance(11min);
  // It is minute 16. The failure of minute 0 has left the window and the other four remain, so
  // this call is looked up and fails as the fifth.
  EXPECT_EQ(r.recover("device-of-a-stranger", "+963990000008", "ABCDEFGH").status, 404);
  // Five failures are in the window again, so the very next call is held.
  EXPECT_EQ(r.recover("device-of-a-stranger", "+963990000008", "ABCDEFGH").status, 429);
}

// One IPv6 customer usually has a whole /64 to pick addresses from, so a count for each full
// address would hold nobody.
TEST(AccountRecovery, FailuresCountPerIpv6Slash64) {
  Recovery r;
  r.start();
  // The addresses run from 2001:db8:7:8::1 to ::5, five hosts that share their first four groups.
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(r.recover("device-of-a-stranger", "+96399000000" + std::to_string(i), "ABCDEFGH",
                        "2001:db8:7:8::" + std::to_string(i + 1))
                  .status,
              404)
        << i;
  // Other host bits but the same four groups, so this is the sixth try of one network.
  EXPECT_EQ(r.recover("device-of-a-stranger", "+963990000009", "ABCDEFGH", "2001:db8:7:8:abcd::9").status,
            429);
  // The fourth group is 9 instead of 8, another /64 with a count of its own.
  EXPECT_EQ(r.recover("device-of-a-stranger", "+963990000009", "ABCDEFGH", "2001:db8:7:9::1").status, 404);
}

// The limit by address does not stop guesses spread over many addresses, so failures are counted
// for the phone as well. The price is that the owner waits too.
TEST(AccountRecovery, OnePhoneIsHeldAfterFiveFailuresFromManyAddresses) {
  Recovery r;
  r.start();
  const auto [token, code] = r.account("old-phone-device", "+963912345678");
  // A new device and a new address each time: only the phone's count can reach five. The answer is
  // 403, not the 404 of an unknown phone.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(r.recover("device-" + std::to_string(i) + "-of-a-guesser", "0912345678", "WRONGONE",
                        "10.2.0." + std::to_string(i))
                  .status,
              403);
  // The right code from a fresh address is still refused, so the hold is checked before the code
  // can recover anything. Otherwise a guesser could go on until one code worked.
  const Reply held = r.recover("device-of-the-owner", "0912345678", code, "10.3.0.1");
  EXPECT_EQ(held.status, 429);
  EXPECT_EQ(held.body, error("محاولات كثيرة، حاول بعد ربع ساعة"));
  // The old token still finds the account on its old device, so the held call changed nothing.
  EXPECT_EQ(r.deviceOf(token), "old-phone-device");
}

TEST(AccountRecovery, AWrongCodeFilesOneRequestPerDeviceAndTheRightCodeClearsThem) {
  Recovery r;
  r.start();
  const auto [token, code] = r.account("old-phone-device", "+963912345678");
  const auto [other, otherCode] = r.account("other-old-device", "+963933333333");

  Reply miss = r.recover("new-phone-device", "0912345678", "WRONGONE");
  EXPECT_EQ(miss.status, 403);
  EXPECT_EQ(miss.body, error(kWrongCodeText));
  json::array list = r.requests();
  ASSERT_EQ(list.size(), 1u);
  const json::object& filed = list[0].as_object();
  EXPECT_EQ(filed.at("device"), "new-phone-device");
  // Filed in the local form the player typed, while the account keeps the +963 form; the request
  // is tied to the account by its token.
  EXPECT_EQ(filed.at("phone"), "0912345678");
  EXPECT_EQ(filed.at("token"), json::value(token));
  EXPECT_EQ(filed.at("codeOk"), false);
  EXPECT_EQ(filed.at("status"), "pending");
  EXPECT_EQ(filed.at("ip"), "10.1.1.1");
  EXPECT_EQ(filed.at("id").as_string().size(), 8u);

  // The same device and phone again: the pending text, nothing new.
  EXPECT_EQ(r.recover("new-phone-device", "0912345678", "WRONGTWO").body, error(kPendingText));
  EXPECT_EQ(r.requests().size(), 1u);
  // The same device with another known phone replaces its request.
  EXPECT_EQ(r.recover("new-phone-device", "0933333333", "WRONGTWO").body, error(kWrongCodeText));
  list = r.requests();
  ASSERT_EQ(list.size(), 1u);
  // The one request left now points at the second account: a device holds one place in the owner's
  // list, whatever phones it tries.
  EXPECT_EQ(list[0].at("token"), json::value(other));

  // The right code wins over a rejected request too, and removes it.
  r.decide("rejected");
  const Reply ok = r.recover("new-phone-device", "0933333333", otherCode, "10.1.1.2");
  ASSERT_EQ(ok.status, 200) << ok.body;
  EXPECT_EQ(r.deviceOf(std::string(ok.body.at("token").as_string())), "new-phone-device");
  EXPECT_EQ(r.requests().size(), 0u);
}

TEST(AccountRecovery, AnApprovedRequestRecoversWithAnyCodeAndARejectionIsToldOnce) {
  Recovery r;
  r.start();
  const auto [token, code] = r.account("old-phone-device", "+963912345678");
  r.recover("new-phone-device", "0912345678", "WRONGONE");
  r.decide("approved");
  // ANYCODE8 is wrong but has the eight characters the input check asks for. The request is found
  // although the phone is written differently from when it was filed.
  const Reply ok = r.recover("new-phone-device", "+963 912 345 678", "ANYCODE8");
  ASSERT_EQ(ok.status, 200) << ok.body;
  // Kept for the end of the test, where the account has to be found again: the token it started
  // with is no longer valid.
  const std::string renewed(ok.body.at("token").as_string());
  EXPECT_EQ(r.deviceOf(renewed), "new-phone-device");
  EXPECT_EQ(r.requests().size(), 0u);

  // A new device from a new address. The phone has at most four failures before the last call of
  // this test, one below the number that would hold it.
  r.recover("third-phone-device", "0912345678", "WRONGONE", "10.1.1.3");
  r.decide("rejected");
  // Telling the rejection uses the request up, so the list is empty afterwards and the same call
  // files a new one with the wrong-code text.
  EXPECT_EQ(r.recover("third-phone-device", "0912345678", "WRONGONE", "10.1.1.3").body, error(kRejectedText));
  EXPECT_EQ(r.requests().size(), 0u);
  EXPECT_EQ(r.recover("third-phone-device", "0912345678", "WRONGONE", "10.1.1.3").body,
            error(kWrongCodeText));
  EXPECT_EQ(r.requests().size(), 1u);

  // An approved request whose account was erased is consumed with 404.
  r.decide("approved");
  // The request outlives the account it names. It is still found by device and phone, and the
  // answer then differs from that for an unknown phone.
  r.live.onStrand([&] { r.live.server().players().remove(*r.live.server().players().byToken(renewed)); });
  const Reply gone = r.recover("third-phone-device", "0912345678", "WRONGONE", "10.1.1.3");
  EXPECT_EQ(gone.status, 404);
  EXPECT_EQ(gone.body, error("الحساب لم يعد موجوداً"));
  EXPECT_EQ(r.requests().size(), 0u);
}

// Each way an account gets a new token: the token the other device kept
// finds nothing, that device's open link is closed, and what the server keeps
// under the token (a friend's invite, a paid mission, the phone alerts, a
// request the owner has still to decide) follows the account, on disk too.
TEST(AccountRecovery, ANewTokenSignsTheOtherDevicesOutAndKeepsWhatTheAccountHad) {
  // One way to renew a token. `renew` gets the account's present token and code, and returns the
  // reply that carries the new token.
  struct Case {
    const char* what;
    std::function<Reply(Recovery&, const std::string& token, const std::string& code)> renew;
    bool pendingKept;  // a request of another device still waits for the owner
  };
  const std::vector<Case> cases = {
      {"the right code on a new phone",
       [](Recovery& r, const std::string&, const std::string& code) {
         return r.recover("new-phone-device", "0912345678", code);
       },
       false},
      {"a request the owner approved",
       [](Recovery& r, const std::string&, const std::string&) {
         // The wrong code is there to file the request; without it there would be nothing to
         // approve.
         r.recover("new-phone-device", "0912345678", "WRONGONE");
         r.decide("approved");
         return r.recover("new-phone-device", "0912345678", "ANYCODE8");
       },
       false},
      {"the player signing his other devices out",
       [](Recovery& r, const std::string& token, const std::string&) {
         // Another device asks first, from its own address. Signing out settles no request, so
         // this one must stay and follow the account to its new token.
         r.recover("someone-elses-device", "0912345678", "WRONGONE", "10.1.1.5");
         return r.post("/api/signout-others", {{"token", token}});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh server for each case, so the counts of failures and the requests of one do not reach
    // the next.
    Recovery r;
    r.start();
    const std::string token = r.live.seat("old-phone-device");
    // Puts something under the old token in each store that is keyed by it. The returned `paidKey`
    // is the mission's key under that token, to check later that it is gone.
    const auto [code, paidKey] = r.live.onStrand([&] {
      DravikServer& s = r.live.server();
      PlayerRecord& a = *s.players().byToken(token);
      a.ph = "+963912345678";
      s.players().create("friend-device-1", "صديق", s.now()).rb = token;
      s.missions().paid.insert(s.missions().key(token, "m1"));
      s.alerts().lists[token].push_back(json::object{{"t", "نبأ"}});
      return std::pair{a.rec, s.missions().key(token, "m1")};
    });
    WsClient old(r.live.port());
    ASSERT_TRUE(old.send(
        writeJson(json::object{{"op", "hello"}, {"token", token}, {"p", "android"}, {"v", 3}, {"b", 0}})));
    // Waits for the answer to the hello, so the link is known to belong to the account before the
    // token changes; otherwise there might be no link to close yet.
    ASSERT_TRUE(old.receive().has_value());

    const Reply renewed = c.renew(r, token, code);
    ASSERT_EQ(renewed.status, 200) << renewed.body;
    const std::string now(renewed.body.at("token").as_string());
    EXPECT_NE(now, token);
    EXPECT_EQ(now.size(), 32u);

    EXPECT_EQ(r.post("/api/me", {{"token", token}}).status, 404);
    const Reply me = r.post("/api/me", {{"token", now}});
    EXPECT_EQ(me.status, 200) << me.body;
    EXPECT_EQ(me.body.at("playing"), true);
    // Frames sent before the close are read first, so one receive may not be enough. It gives up
    // after 100 waits of 100 ms, about ten seconds.
    for (int i = 0; i < 100 && !old.closeCode(); ++i) old.receive(100ms);
    EXPECT_EQ(old.closeCode(), 4003);

    r.live.onStrand([&] {
      DravikServer& s = r.live.server();
      EXPECT_EQ(s.players().byDevice("friend-device-1")->rb, now);
      EXPECT_TRUE(s.missions().paid.contains(s.missions().key(now, "m1")));
      EXPECT_FALSE(s.missions().paid.contains(paidKey));
      EXPECT_TRUE(s.alerts().lists.contains(now));
      EXPECT_FALSE(s.alerts().lists.contains(token));
    });
    const json::array requests = r.requests();
    EXPECT_EQ(requests.size(), c.pendingKept ? 1u : 0u);
    // Runs once in the sign-out case and not at all in the other two, whose lists are empty.
    for (const json::value& q : requests) EXPECT_EQ(q.at("token"), json::value(now));
    const std::string onDisk =
        r.live.onStrand([&] { return readFileBytes(r.live.folder.path() / "data" / "players.json"); });
    EXPECT_NE(onDisk.find(now), std::string::npos);
    // Searches the whole file, so it covers the friend's `rb` as well as the account's own record.
    EXPECT_EQ(onDisk.find(token), std::string::npos);
  }
}

// The refusal must leave others alone: the seated account's token still works afterwards.
TEST(AccountRecovery, AnUnknownTokenSignsNothingOut) {
  Recovery r;
  r.start();
  const std::string token = r.live.seat("old-phone-device");
  const Reply refused = r.post("/api/signout-others", {{"token", "no-such-token"}});
  EXPECT_EQ(refused.status, 404);
  EXPECT_EQ(refused.body, error("غير معروف"));
  EXPECT_EQ(r.post("/api/me", {{"token", token}}).status, 200);
}

TEST(AccountRecovery, APhoneOfAnotherServerOfTheFleetSendsThePlayerThere) {
  Recovery r;
  const TestCertificate cert = makeTestCertificate(r.live.folder.path(), {"s2.fleet.test"});
  // Stands in for the other server: it says it has the phone on the one path the lookup asks, and
  // answers 404 to any other, so a call to a wrong path would not pass for a hit.
  TlsStub node(cert, [](const StubCall& call) {
    if (call.target == "/admin/registry/state") return StubAnswer{200, R"({"has":true,"mode":"sim"})"};
    return StubAnswer{404, R"({"error":"not found"})"};
  });
  std::filesystem::create_directories(r.live.folder.path() / "data");
  // The fleet's list with one other node. Its domain carries the port the stub listens on, so the
  // stub has to exist before this file is written.
  writeAtomic(r.live.folder.path() / "data" / "nodes.json",
              writeJson(json::array{json::object{{"id", "n2"},
                                                 {"name", "الثانية"},
                                                 {"ip", "10.0.0.2"},
                                                 {"domain", "s2.fleet.test:" + std::to_string(node.port())},
                                                 {"at", "2026-01-01T00:00:00Z"},
                                                 {"token", "node-token-n2"}}}));
  // The certificate was made for this test and no system store knows it, so the server is given it
  // as its CA file.
  r.live.config.caFile = cert.cert.string();
  // Public DNS does not resolve names under .test, so the host is listed here as one on this
  // machine.
  r.live.config.loopbackHosts = {"s2.fleet.test"};
  r.start();
  const Reply there = r.recover("new-phone-device", "+963 944 444 444", "ABCDEFGH");
  EXPECT_EQ(there.status, 404);
  EXPECT_EQ(there.body,
            error("هذا الرقم مسجل في «الثانية» وليس في هذه الجولة: ارجع إلى قائمة الجولات واختر «الثانية» "
                  "ثم استرجع حسابك منها"));
  // One lookup for one recovery. The bodies are compared as parsed JSON, so key order is free, but
  // the phone must arrive without its spaces.
  ASSERT_EQ(node.calls().size(), 1u);
  EXPECT_EQ(json::parse(node.calls()[0].body), json::parse(R"({"phone":"+963944444444","device":""})"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
