// The online settings file: the device id, the per-server keys with the
// official server's older address, the account view cache and the secrets
// that never reach the disk.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include "core/qt_text.h"
#include "features/online/online_config.h"
#include "features/online/online_prefs.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

class OnlinePrefsTest : public testing::Test {
 protected:
  OnlinePrefsTest() {
    config.officialAddress = QStringLiteral("https://play.dravik.example");
    config.legacyAliases = {QStringLiteral("http://203.0.113.10:8080")};
    config.prefsFolder = dir.filePath(QStringLiteral("online"));
    OnlineConfig::install(&config);
  }
  ~OnlinePrefsTest() override {
    OnlinePrefs::load()->setAdminKey({});
    OnlineConfig::install(nullptr);
  }
  QByteArray fileBytes() const {
    QFile file(QDir(config.prefsFolder).filePath(QStringLiteral("online.ini")));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }

  QTemporaryDir dir;
  OnlineConfig config;
};

TEST_F(OnlinePrefsTest, DeviceIdIsMadeOnceAndKept) {
  const QString id = OnlinePrefs::load()->device();
  ASSERT_EQ(id.size(), 20);
  for (QChar c : id) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')) << id.toStdString();
  EXPECT_EQ(OnlinePrefs::load()->device(), id);
  // Another folder (another user) gets another id.
  QTemporaryDir other;
  config.prefsFolder = other.path();
  EXPECT_NE(OnlinePrefs::load()->device(), id);
}

TEST_F(OnlinePrefsTest, FolderAndFileAreTheUsersAlone) {
  auto prefs = OnlinePrefs::load();
  prefs->setName(qtext("ليلى"));
  // Nothing for group or others.
  EXPECT_EQ(QFileInfo(config.prefsFolder).permissions().toInt() & 0x0077, 0);
  EXPECT_EQ(QFileInfo(prefs->store().fileName()).permissions().toInt() & 0x0077, 0);
  EXPECT_EQ(OnlinePrefs::load()->name(), qtext("ليلى"));
}

TEST_F(OnlinePrefsTest, TokenUnderTheOlderAddressIsFoundAndLeftWhereItIs) {
  auto prefs = OnlinePrefs::load();
  const QString official = config.officialAddress;
  const QString alias = config.legacyAliases.front();
  prefs->saveToken(alias, 7, QStringLiteral("old-token"));
  prefs->saveCountry(alias, 7, qtext("مصر"));
  EXPECT_EQ(prefs->tokenFor(official, 7), QStringLiteral("old-token"));
  EXPECT_EQ(prefs->countryFor(official, 7), qtext("مصر"));
  EXPECT_FALSE(prefs->tokenFor(official, 8));
  // Only the official server has older addresses.
  EXPECT_FALSE(prefs->tokenFor(QStringLiteral("https://s2.dravik.example"), 7));
  EXPECT_FALSE(prefs->store().contains(onlineKey("token", official, 7)));
  EXPECT_FALSE(prefs->store().contains(onlineKey("country", official, 7)));
  // A token of its own comes first.
  prefs->saveToken(official, 7, QStringLiteral("new-token"));
  EXPECT_EQ(prefs->tokenFor(official, 7), QStringLiteral("new-token"));
}

TEST_F(OnlinePrefsTest, AddressesMakeNoGroups) {
  auto prefs = OnlinePrefs::load();
  prefs->saveToken(QStringLiteral("http://host:1/sub/path"), 3, QStringLiteral("t"));
  EXPECT_TRUE(prefs->store().childGroups().isEmpty());
  EXPECT_EQ(OnlinePrefs::load()->tokenFor(QStringLiteral("http://host:1/sub/path"), 3), QStringLiteral("t"));
  EXPECT_FALSE(prefs->tokenFor(QStringLiteral("http://host:1/sub"), 3));
}

TEST_F(OnlinePrefsTest, AccountViewCache) {
  auto prefs = OnlinePrefs::load();
  const QString server = QStringLiteral("http://127.0.0.1:9000");
  prefs->saveMe(server, 2, json::object{{"playing", true}, {"recovery", "R-123456"}});
  EXPECT_EQ(prefs->meFor(server, 2), (json::object{{"playing", true}}));
  EXPECT_FALSE(fileBytes().contains("R-123456"));
  prefs->saveMe(server, 2, {});
  EXPECT_TRUE(prefs->meFor(server, 2).empty());
  EXPECT_FALSE(prefs->store().contains(onlineKey("me", server, 2)));
  for (const char* unreadable : {"not json", "[1,2]", "{\"a\":"}) {
    prefs->store().setValue(onlineKey("me", server, 2), QString::fromUtf8(unreadable));
    EXPECT_TRUE(prefs->meFor(server, 2).empty()) << unreadable;
  }
}

TEST_F(OnlinePrefsTest, RegistrationFormRoundTrips) {
  auto prefs = OnlinePrefs::load();
  EXPECT_TRUE(prefs->registration().empty());
  const json::object form{{"name", "ليلى"}, {"age", 30}};
  prefs->setRegistration(form);
  EXPECT_EQ(OnlinePrefs::load()->registration(), form);
  prefs->store().setValue(QStringLiteral("online.registration"), QStringLiteral("[]"));
  EXPECT_TRUE(prefs->registration().empty());
}

TEST_F(OnlinePrefsTest, AdministrationCodeStaysInMemory) {
  auto prefs = OnlinePrefs::load();
  prefs->setAdminKey(QStringLiteral("code-4821"));
  EXPECT_EQ(OnlinePrefs::load()->adminKey(), QStringLiteral("code-4821"));
  prefs->setName(QStringLiteral("x"));  // the file is written
  EXPECT_FALSE(fileBytes().contains("code-4821"));
  EXPECT_FALSE(prefs->store().contains(QStringLiteral("online.adminKey")));
  // One an older client left on the disk is removed on opening.
  prefs->store().setValue(QStringLiteral("online.adminKey"), QStringLiteral("old-code"));
  prefs->store().sync();
  OnlinePrefs::load();
  EXPECT_FALSE(fileBytes().contains("old-code"));
  prefs->setAdminKey({});
  EXPECT_TRUE(prefs->adminKey().isEmpty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
