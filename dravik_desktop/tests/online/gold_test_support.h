#pragma once
// What the gold sheets' tests share: a round link whose item uses wait for the
// test's answer and keep their target and text, and a stand-in round server
// answering its HTTP routes from a table the test fills.

#include <QByteArray>
#include <QFuture>
#include <QPromise>

#include <boost/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "features/online/online_api.h"
#include "game/online/online_session.h"
#include "support/fake_http_server.h"

namespace dravik::test {

class GoldSession final : public OnlineSession {
 public:
  struct Use {
    QString item;
    std::optional<std::int64_t> target;
    std::optional<QString> text;
  };

  QFuture<CommandResult> useItem(const QString& item, std::optional<std::int64_t> target,
                                 std::optional<QString> text) override {
    if (!linked) return QtFuture::makeReadyFuture(CommandResult::fail("لا يوجد اتصال بالخادم الآن"));
    uses.push_back({item, target, text});
    auto promise = std::make_shared<QPromise<CommandResult>>();
    promise->start();
    waiting.push_back(promise);
    return promise->future();
  }
  std::int64_t gold() const override { return held; }
  void setGold(std::int64_t gold) override {
    if (gold == held) return;
    held = gold;
    Q_EMIT goldChanged();
  }
  std::uint64_t goldTold() const override { return told; }
  std::optional<RoundInfo> round() const override { return info; }

  /// Answers the oldest use still waiting.
  void answer(const CommandResult& result) {
    auto promise = waiting.front();
    waiting.pop_front();
    promise->addResult(result);
    promise->finish();
  }
  /// The server's push of a new balance.
  void push(std::int64_t gold) {
    ++told;
    held = gold;
    Q_EMIT goldChanged();
  }

  bool linked = true;
  std::int64_t held = 0;
  std::uint64_t told = 0;
  std::optional<RoundInfo> info;
  std::vector<Use> uses;
  std::deque<std::shared_ptr<QPromise<CommandResult>>> waiting;
};

/// Answers each route by its path from `routes` (status 200), 404 for any other.
class RouteServer {
 public:
  RouteServer()
      : http_([this](const SeenRequest& seen) {
          const QByteArray path = seen.target.split('?').front();
          if (onRequest) onRequest(path);
          auto it = routes.find(path);
          if (it == routes.end()) return httpAnswer(404, R"({"error":"not found"})");
          return httpAnswer(it->second.first, it->second.second);
        }) {}

  void set(const QByteArray& path, const boost::json::object& body, int status = 200) {
    routes[path] = {status, QByteArray::fromStdString(boost::json::serialize(body))};
  }
  OnlineApi api() const { return OnlineApi::at(http_.address()); }
  /// The requests to `path`, in order.
  std::vector<SeenRequest> to(const QByteArray& path) const {
    std::vector<SeenRequest> out;
    for (const SeenRequest& r : http_.requests())
      if (r.target.split('?').front() == path) out.push_back(r);
    return out;
  }
  std::size_t count() const { return http_.requests().size(); }

  std::map<QByteArray, std::pair<int, QByteArray>> routes;
  /// Runs as each request arrives, before its answer is written.
  std::function<void(const QByteArray& path)> onRequest;

 private:
  FakeHttpServer http_;
};

}  // namespace dravik::test
