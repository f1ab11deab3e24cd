#pragma once
// What the online road's screen tests share: the app window at a phone's
// size, the online settings in a fresh folder, a fixed UTC moment, a way into
// the game that only records its calls, and a stand-in round server whose
// answers the test sets route by route.

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/kelvora_app.h"
#include "core/qt_text.h"
#include "features/online/online_config.h"
#include "features/online/online_prefs.h"
#include "features/online/online_road.h"
#include "game/services/game_assets.h"
#include "game/services/profile_service.h"
#include "online/online_test_support.h"
#include "support/fake_http_server.h"
#include "support/fixture_world.h"
#include "support/ui_harness.h"
#include "ui/page_stack.h"
#include "ui/toast.h"

namespace dravik::test {

namespace json = boost::json;

/// A round server stand-in: each route ("GET /api/round") answers with its status and body; a route not set
/// answers 404. Every request is kept.
class ScriptedRoundServer {
 public:
  ScriptedRoundServer()
      : http_([this](const SeenRequest& r) {
          QByteArray path = r.target;
          const qsizetype query = path.indexOf('?');
          if (query >= 0) path.truncate(query);
          const auto found = routes_.find((r.method + ' ' + path).toStdString());
          if (found == routes_.end()) return httpAnswer(404, R"({"error":"لا يوجد"})");
          return httpAnswer(found->second.first, QByteArray::fromStdString(found->second.second));
        }) {}

  void set(const std::string& route, const json::value& body, int status = 200) {
    routes_[route] = {status, json::serialize(body)};
  }
  void setRound(const RoundInfo& round) { set("GET /api/round", round.toJson()); }
  QString address() const { return http_.address(); }
  /// The requests to one path, in order.
  std::vector<SeenRequest> to(const QByteArray& method, const QByteArray& path) const {
    std::vector<SeenRequest> seen;
    for (const SeenRequest& r : http_.requests())
      if (r.method == method && r.target.split('?').front() == path) seen.push_back(r);
    return seen;
  }
  std::size_t requestCount() const { return http_.requests().size(); }

 private:
  FakeHttpServer http_;
  std::map<std::string, std::pair<int, std::string>> routes_;
};

struct EnterCall {
  QString address;
  QString token;
  QString label;
  std::function<void()> done;
};

/// Types `text` into the field one key at a time, as a keyboard would, Arabic letters included.
inline void typeInto(QWidget* field, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(field, &release);
  }
}

class OnlineRoadTest : public testing::Test {
 protected:
  OnlineRoadTest()
      : profile(
            std::make_unique<QSettings>(dir.path() + QStringLiteral("/profile.ini"), QSettings::IniFormat)) {
    config.prefsFolder = dir.path() + QStringLiteral("/online");
    config.officialAddress = official.address();
    OnlineConfig::install(&config);
    OnlineRoad road{.now = [this] { return now; },
                    .enter =
                        [this](QWidget*, const OnlineApi& api, GameAssetsPtr, ProfileService&, QString token,
                               QString label, std::function<void()> done) {
                          entered.push_back({api.base().toString(), token, label, std::move(done)});
                        },
                    .openLink =
                        [this](const QUrl& url) {
                          opened << url.toString();
                          return linkOpens;
                        }};
    OnlineRoad::install(&road);
    auto set = std::make_shared<GameAssets>();
    set->atlas = sharedFixtureAtlas();
    assets = std::move(set);
    showBlankPage(app, QSize(480, 860));
  }
  ~OnlineRoadTest() override {
    if (currentToast()) currentToast()->remove();
    while (app.pages().pop()) {
    }
    runFrame();
    runDeferredDeletes();
    OnlineRoad::install(nullptr);
    OnlineConfig::install(nullptr);
  }

  std::shared_ptr<OnlinePrefs> prefs() { return OnlinePrefs::load(); }
  QWidget* top() const { return app.pages().top(); }
  template <class T = QWidget>
  T* find(const QString& name) {
    return findByName<T>(&app, name);
  }
  bool has(const QString& name) const { return !app.findChildren<QWidget*>(name).isEmpty(); }
  void click(const QString& name) {
    auto* button = find<QAbstractButton>(name);
    ASSERT_TRUE(button) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
  }
  QString labelText(const QString& name) {
    auto* label = find<QLabel>(name);
    return label ? label->text() : QString();
  }
  QString toastText() const { return currentToast() ? currentToast()->text() : QString(); }
  /// Waits for a page of type T on top of the stack.
  template <class T>
  T* waitForTop() {
    T* found = nullptr;
    waitUntil([&] {
      runFrame();
      found = qobject_cast<T*>(top());
      return found != nullptr;
    });
    return found;
  }

  QTemporaryDir dir;
  ScriptedRoundServer official;
  OnlineConfig config;
  UtcTime now = *parseUtcTime("2026-05-01T12:00:00Z");
  std::vector<EnterCall> entered;
  QStringList opened;
  bool linkOpens = true;
  ProfileService profile;
  GameAssetsPtr assets;
  KelvoraApp app;
};

}  // namespace dravik::test
