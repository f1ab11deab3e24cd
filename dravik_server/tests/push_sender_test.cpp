// The push client against local stand-ins of the token and send endpoints:
// the signed assertion, the token cache, each answer of the send endpoint,
// and the service-account files it refuses.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <sys/stat.h>
#include <filesystem>

#include "net/http_client.h"
#include "push_sender.h"
#include "server_clock.h"
#include "service_account.h"
#include "test_server.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

const char* const kNotServiceAccount =
    "هذا ليس ملف «حساب خدمة» من Firebase: افتح إعدادات المشروع ← حسابات الخدمة ← إنشاء مفتاح خاص جديد";

struct PushWorld {
  TempFolder folder;
  TestKey key;
  PushStub stub{folder.path(), key};
  HttpClient http{
      HttpClientSettings{stub.certificate().cert.string(), {PushStub::kTokenHost, PushStub::kSendHost}}, 1};
  ManualClock clock{UtcTime(std::chrono::seconds(1'780'000'000))};
  PushEndpoints endpoints() const {
    return PushEndpoints{.tokenUrl = stub.tokenUrl(), .sendHost = stub.sendHost()};
  }
  std::unique_ptr<PushSender> sender() {
    return PushSender::parse(serviceAccountJson(key.pem()), http, endpoints(), clock.clock());
  }
};

TEST(PushSender, AssertionIsSignedWithTheServiceAccountsKey) {
  PushWorld w;
  auto sender = w.sender();
  const std::string jwt = sender->assertion(w.clock.now());
  json::object claims;
  ASSERT_TRUE(w.key.verifies(jwt, &claims));
  EXPECT_EQ(claims, (json::object{{"iss", "pusher@dravik-test.iam.gserviceaccount.com"},
                                  {"scope", "https://www.googleapis.com/auth/firebase.messaging"},
                                  {"aud", w.stub.tokenUrl()},
                                  {"iat", 1'780'000'000},
                                  {"exp", 1'780'003'600}}));
  EXPECT_EQ(jwt.find('='), std::string::npos);
  // Another key's signature does not pass.
  TestKey other;
  EXPECT_FALSE(other.verifies(jwt));
}

TEST(PushSender, TokenIsReusedUntilFiveMinutesBeforeItsExpiry) {
  PushWorld w;
  auto sender = w.sender();
  EXPECT_EQ(sender->_token(), "at-1");
  w.clock.advance(3299s - 1us);
  EXPECT_EQ(sender->_token(), "at-1");
  w.clock.advance(1us);
  EXPECT_EQ(sender->_token(), "at-2");
  EXPECT_EQ(w.stub.tokenCalls(), 2);
  EXPECT_EQ(w.stub.badAssertions(), 0);
  // Without "expires_in" an hour is assumed.
  w.stub.expiresIn = 0;
  w.clock.advance(3299s);
  EXPECT_EQ(sender->_token(), "at-3");
  w.clock.advance(3300s - 1us);
  EXPECT_EQ(sender->_token(), "at-3");
  w.clock.advance(1us);
  EXPECT_EQ(sender->_token(), "at-4");
}

TEST(PushSender, RefusedTokenNamesTheStatusAndTheError) {
  PushWorld w;
  w.stub.refuseToken = true;
  auto sender = w.sender();
  try {
    sender->verify();
    FAIL() << "verified";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Google token 401: unauthorized_client");
  }
  // Nothing was cached: the next call asks again.
  w.stub.refuseToken = false;
  EXPECT_NO_THROW(sender->verify());
  EXPECT_EQ(w.stub.tokenCalls(), 2);
}

TEST(PushSender, SendAnswersByTheServicesReply) {
  PushWorld w;
  auto sender = w.sender();
  struct Case {
    std::string device;
    std::optional<bool> delivered;  // none: a failure
  };
  const std::vector<Case> cases = {
      {"phone-ok", true}, {"s404-gone", false}, {"s400-badtoken", false}, {"s500-trouble", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    if (c.delivered) {
      EXPECT_EQ(sender->send(c.device, "نص", "dravik_world", "عنوان"), *c.delivered);
    } else {
      try {
        sender->send(c.device, "نص", "dravik_world", "عنوان");
        FAIL() << "sent";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), R"(FCM 500: {"error":"backend trouble"})");
      }
    }
  }
  const auto sends = w.stub.sends();
  ASSERT_EQ(sends.size(), 4u);
  EXPECT_EQ(sends[0].at("target"), "/v1/projects/dravik-test/messages:send");
  EXPECT_EQ(sends[0].at("authorization"), "Bearer at-1");
  EXPECT_EQ(sends[0].at("message").as_object(),
            (json::object{
                {"token", "phone-ok"},
                {"notification", {{"title", "عنوان"}, {"body", "نص"}}},
                {"android",
                 {{"priority", "high"},
                  {"ttl", "86400s"},
                  {"notification",
                   {{"channel_id", "dravik_world"}, {"icon", "ic_stat_dravik"}, {"color", "#06B6D4"}}}}}}));
  // One token served all four sends.
  EXPECT_EQ(w.stub.tokenCalls(), 1);
}

TEST(PushSender, ServiceAccountFilesThatCannotBeUsed) {
  PushWorld w;
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // empty: any refusal of the key
  };
  const std::vector<Case> cases = {
      {"not JSON", "{not json", "الملف ليس JSON صالحاً"},
      {"a list", "[1,2]", "الملف ليس JSON صالحاً"},
      {"a user's credentials", serviceAccountJson(w.key.pem(), "user"), kNotServiceAccount},
      {"no project", serviceAccountJson(w.key.pem(), "service_account", ""), kNotServiceAccount},
      {"no key", serviceAccountJson(""), kNotServiceAccount},
      {"key not Base64", serviceAccountJson("-----BEGIN PRIVATE KEY-----\n!!!!\n-----END PRIVATE KEY-----\n"),
       ""},
      {"key not DER", serviceAccountJson("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"),
       ""},
      {"p times q is not the modulus", serviceAccountJson(w.key.brokenPem()), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      PushSender::parse(c.text, w.http, w.endpoints(), w.clock.clock());
      ADD_FAILURE() << "accepted";
    } catch (const PushFormatError& e) {
      if (!c.error.empty()) {
        EXPECT_EQ(e.what(), c.error);
      }
    }
  }
  ASSERT_FALSE(w.key.brokenPem().empty());
}

TEST(PushSender, FilesAreKeptForTheServersUserAlone) {
  PushWorld w;
  const std::filesystem::path file = w.folder.path() / "nested" / "firebase.json";
  EXPECT_EQ(PushSender::load(file, w.http), nullptr);
  PushSender::save(file, serviceAccountJson(w.key.pem()));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  auto loaded = PushSender::load(file, w.http, w.endpoints());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->projectId(), "dravik-test");
  // A file that cannot be used only means no pushes.
  PushSender::save(file, serviceAccountJson(w.key.pem(), "user"));
  EXPECT_EQ(PushSender::load(file, w.http), nullptr);
}

TEST(PushSender, TitlesAndChannelsOfTopics) {
  struct Case {
    const char* text;
    const char* topic;
    const char* title;
    const char* channel;
    const char* colour;
  };
  const std::vector<Case> cases = {
      {"اكتملت ترقية المصنع", "build", "زنتار: اكتملت الترقية", "dravik_progress", "#22C55E"},
      {"اكتمل بناء المصنع", "build", "زنتار: اكتمل البناء", "dravik_progress", "#22C55E"},
      {"بحث جديد", "research", "زنتار: إنجاز علمي", "dravik_progress", "#22C55E"},
      {"وصلتك رسالة", "message", "زنتار: رسالة جديدة", "dravik_diplomacy", "#8B5CF6"},
      {"عرض معاهدة", "diplomacy", "زنتار: عرض دبلوماسي", "dravik_diplomacy", "#8B5CF6"},
      {"تصويت", "council", "زنتار: مجلس الأمن", "dravik_diplomacy", "#8B5CF6"},
      {"أعلنت الحرب على جارتها", "world", "زنتار: أخبار العالم", "dravik_world", "#06B6D4"},
      {"أرفانيا أعلنت الحرب عليك", "", "زنتار: إعلان حرب!", "dravik_attacks", "#DC2626"},
      {"دخلت الحرب دولة أخرى", "war", "زنتار: إعلان حرب!", "dravik_attacks", "#DC2626"},
      {"إنذار: جيش يقترب", "war", "زنتار: إنذار مبكر", "dravik_attacks", "#DC2626"},
      {"قصف على العاصمة", "economy", "زنتار: هجوم على دولتك!", "dravik_attacks", "#DC2626"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(pushTitle(c.text, c.topic), c.title);
    EXPECT_EQ(pushChannel(c.topic).id, c.channel);
    EXPECT_EQ(channelColour(c.channel), c.colour);
  }
  EXPECT_EQ(channelColour("someone_elses"), "#DC2626");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
