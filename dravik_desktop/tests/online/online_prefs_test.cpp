// The online settings file: the device id, the per-server keys with the
// official server's older address, the account view cache and the secrets
// that never reach the disk; the server address saved beside them and the
// page that saves it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include "core/qt_text.h"
#include "features/online/online_config.h"
#include "features/online/online_prefs.h"
#include "features/online/server_settings_model.h"
#include "features/online/server_settings_screen.h"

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

TEST_F(OnlinePrefsTest, TheSavedAddressComesAfterTheStartsAndBeforeTheBuilds) {
  auto prefs = OnlinePrefs::load();
  EXPECT_EQ(prefs->officialAddress(), config.officialAddress);
  prefs->setSavedServer(QStringLiteral("http://127.0.0.1:18080"));
  EXPECT_EQ(OnlinePrefs::load()->officialAddress(), QStringLiteral("http://127.0.0.1:18080"));
  config.startSource = QStringLiteral("--server");
  EXPECT_EQ(prefs->officialAddress(), config.officialAddress);
  config.startSource.clear();
  prefs->setSavedServer({});
  EXPECT_FALSE(prefs->store().contains(QStringLiteral("online.server")));
  EXPECT_EQ(prefs->officialAddress(), config.officialAddress);
}

TEST_F(OnlinePrefsTest, ASavedServerIsNotGivenTheOfficialServersOlderTokens) {
  auto prefs = OnlinePrefs::load();
  const QString other = QStringLiteral("http://127.0.0.1:18080");
  prefs->saveToken(config.legacyAliases.front(), 1, QStringLiteral("official-token"));
  EXPECT_EQ(prefs->tokenFor(config.officialAddress, 1), QStringLiteral("official-token"));
  prefs->setSavedServer(other);
  EXPECT_TRUE(prefs->legacyAliases().isEmpty());
  EXPECT_FALSE(prefs->tokenFor(other, 1));
}

TEST_F(OnlinePrefsTest, TheFieldSavesAWholeAddressOrBlanksAndRefusesTheRest) {
  struct Case {
    const char* typed;
    std::optional<QString> saved;
    bool error;
  };
  const Case cases[] = {
      {"http://127.0.0.1:18080/", QStringLiteral("http://127.0.0.1:18080"), false},
      {"   ", QString(), false},
      {"127.0.0.1:18080", std::nullopt, true},
      {"https://x.example/path", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const ServerFieldCheck check = checkServerField(QString::fromUtf8(c.typed));
    EXPECT_EQ(check.address, c.saved);
    EXPECT_EQ(check.error, c.error ? qtext(kServerAddressError) : QString());
  }
  auto prefs = OnlinePrefs::load();
  prefs->setSavedServer(QStringLiteral("http://127.0.0.1:18080"));
  ServerSettingsView v = serverSettingsView(config, *prefs);
  EXPECT_EQ(v.current, ltrIsolate(QStringLiteral("http://127.0.0.1:18080")));
  EXPECT_EQ(v.field, QStringLiteral("http://127.0.0.1:18080"));
  EXPECT_EQ(v.placeholder, config.officialAddress);
  EXPECT_TRUE(v.startNote.isEmpty());
  config.startSource = QStringLiteral("DRAVIK_SERVER");
  v = serverSettingsView(config, *prefs);
  EXPECT_EQ(v.current, ltrIsolate(config.officialAddress));
  EXPECT_TRUE(v.startNote.contains(QStringLiteral("DRAVIK_SERVER")));
}

TEST_F(OnlinePrefsTest, TheSettingsPageKeepsABadAddressOffTheDisk) {
  auto prefs = OnlinePrefs::load();
  ServerSettingsScreen page(prefs);
  page.resize(420, 640);
  page.show();
  QSignalSpy changed(&page, &ServerSettingsScreen::changed);
  auto* field = page.findChild<QLineEdit*>(QStringLiteral("server-settings-field"));
  auto* error = page.findChild<QLabel*>(QStringLiteral("server-settings-error"));
  ASSERT_TRUE(field && error);
  EXPECT_EQ(field->placeholderText(), config.officialAddress);
  field->setText(QStringLiteral("play.example.com/x"));
  EXPECT_FALSE(page.saveAddress());
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(error->text(), qtext(kServerAddressError));
  EXPECT_EQ(error->textFormat(), Qt::PlainText);
  EXPECT_FALSE(prefs->store().contains(QStringLiteral("online.server")));
  EXPECT_EQ(changed.count(), 0);
  field->setText(QStringLiteral("http://127.0.0.1:18080"));
  EXPECT_TRUE(page.saveAddress());
  EXPECT_FALSE(error->isVisible());
  EXPECT_EQ(OnlinePrefs::load()->savedServer(), QStringLiteral("http://127.0.0.1:18080"));
  page.forgetAddress();
  EXPECT_TRUE(OnlinePrefs::load()->savedServer().isEmpty());
  EXPECT_EQ(changed.count(), 2);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
