#include "features/online/online_prefs.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <boost/json.hpp>

#include "features/online/online_config.h"

namespace dravik {
namespace {

const QString kDevice = QStringLiteral("online.device");
const QString kName = QStringLiteral("online.name");
const QString kFriend = QStringLiteral("online.friend");
const QString kAdminKey = QStringLiteral("online.adminKey");
const QString kRegistration = QStringLiteral("online.registration");
const QString kServer = QStringLiteral("online.server");

// The administration code lives for the run only.
QString& _prefsAdminKey() {
  static QString key;
  return key;
}

constexpr QFileDevice::Permissions kUserOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

json::object _prefsObject(const QString& text) {
  boost::system::error_code ec;
  const QByteArray bytes = text.toUtf8();
  json::value v =
      json::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), ec);
  if (ec || !v.is_object()) return {};
  return std::move(v.get_object());
}

QString _prefsJson(const json::object& o) {
  return QString::fromStdString(json::serialize(o));
}

}  // namespace

QString onlineKey(const char* kind, const QString& server, std::int64_t round) {
  return QStringLiteral("online.") + QLatin1String(kind) + QLatin1Char('.') +
         QString::fromLatin1(QUrl::toPercentEncoding(server)) + QLatin1Char('.') + QString::number(round);
}

std::shared_ptr<OnlinePrefs> OnlinePrefs::load() {
  const QString folder = OnlineConfig::current().prefsFolder;
  QDir().mkpath(folder);
  QFile::setPermissions(folder, kUserOnly);
  auto prefs = std::make_shared<OnlinePrefs>(
      std::make_unique<QSettings>(QDir(folder).filePath(QStringLiteral("online.ini")), QSettings::IniFormat));
  // A code an older client wrote stays no longer on the disk.
  if (prefs->store_->contains(kAdminKey)) prefs->save_(kAdminKey, QVariant());
  return prefs;
}

OnlinePrefs::OnlinePrefs(std::unique_ptr<QSettings> store) : store_(std::move(store)) {}

void OnlinePrefs::save_(const QString& key, const QVariant& value) {
  if (value.isValid())
    store_->setValue(key, value);
  else
    store_->remove(key);
  store_->sync();
  QFile::setPermissions(store_->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString OnlinePrefs::device() {
  const QString saved = store_->value(kDevice).toString();
  if (!saved.isEmpty()) return saved;
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  QString id;
  for (int i = 0; i < 20; ++i) id += QLatin1Char(kDigits[QRandomGenerator::system()->bounded(36)]);
  save_(kDevice, id);
  return id;
}

QString OnlinePrefs::name() const {
  return store_->value(kName).toString();
}
void OnlinePrefs::setName(const QString& name) {
  save_(kName, name);
}
QString OnlinePrefs::friendAddress() const {
  return store_->value(kFriend).toString();
}
void OnlinePrefs::setFriendAddress(const QString& address) {
  save_(kFriend, address);
}
QString OnlinePrefs::adminKey() const {
  return _prefsAdminKey();
}
void OnlinePrefs::setAdminKey(const QString& key) {
  _prefsAdminKey() = key;
}

QString OnlinePrefs::savedServer() const {
  return store_->value(kServer).toString();
}
void OnlinePrefs::setSavedServer(const QString& address) {
  save_(kServer, address.isEmpty() ? QVariant() : QVariant(address));
}

QString OnlinePrefs::officialAddress() const {
  const OnlineConfig& config = OnlineConfig::current();
  const QString saved = savedServer();
  return config.startSource.isEmpty() && !saved.isEmpty() ? saved : config.officialAddress;
}

QStringList OnlinePrefs::legacyAliases() const {
  const OnlineConfig& config = OnlineConfig::current();
  return officialAddress() == config.officialAddress ? config.legacyAliases : QStringList();
}

json::object OnlinePrefs::registration() const {
  return _prefsObject(store_->value(kRegistration).toString());
}
void OnlinePrefs::setRegistration(const json::object& form) {
  save_(kRegistration, _prefsJson(form));
}

std::optional<QString> OnlinePrefs::lookUp_(const char* kind, const QString& server,
                                            std::int64_t round) const {
  const QVariant own = store_->value(onlineKey(kind, server, round));
  if (own.isValid()) return own.toString();
  if (server != officialAddress()) return std::nullopt;
  for (const QString& alias : legacyAliases()) {
    const QVariant old = store_->value(onlineKey(kind, alias, round));
    if (old.isValid()) return old.toString();
  }
  return std::nullopt;
}

std::optional<QString> OnlinePrefs::tokenFor(const QString& server, std::int64_t round) const {
  return lookUp_("token", server, round);
}
void OnlinePrefs::saveToken(const QString& server, std::int64_t round, const QString& token) {
  save_(onlineKey("token", server, round), token);
}

json::object OnlinePrefs::meFor(const QString& server, std::int64_t round) const {
  return _prefsObject(store_->value(onlineKey("me", server, round)).toString());
}

void OnlinePrefs::saveMe(const QString& server, std::int64_t round, const json::object& me) {
  json::object kept = me;
  kept.erase("recovery");
  save_(onlineKey("me", server, round), me.empty() ? QVariant() : QVariant(_prefsJson(kept)));
}

std::optional<QString> OnlinePrefs::countryFor(const QString& server, std::int64_t round) const {
  return lookUp_("country", server, round);
}
void OnlinePrefs::saveCountry(const QString& server, std::int64_t round, const QString& name) {
  save_(onlineKey("country", server, round), name);
}

}  // namespace dravik
