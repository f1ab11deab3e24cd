#pragma once
// A round link that answers by hand: commands wait until the test answers
// them, a missing link fails at once as the real one does, and every call of
// the controller on it is recorded.

#include <QFuture>
#include <QPromise>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "game/online/online_session.h"

#include "engine/commands/game_command.h"

namespace dravik::test {

class FakeOnlineSession final : public OnlineSession {
 public:
  QFuture<CommandResult> send(const GameCommand& command) override {
    if (!linked) return QtFuture::makeReadyFuture(CommandResult::fail("لا يوجد اتصال بالخادم الآن"));
    sent.push_back(command);
    auto promise = std::make_shared<QPromise<CommandResult>>();
    promise->start();
    waiting.push_back(promise);
    return promise->future();
  }
  QFuture<CommandResult> useItem(const QString& item, std::optional<std::int64_t>,
                                 std::optional<QString>) override {
    if (!linked) return QtFuture::makeReadyFuture(CommandResult::fail("لا يوجد اتصال بالخادم الآن"));
    used.push_back(item);
    auto promise = std::make_shared<QPromise<CommandResult>>();
    promise->start();
    waiting.push_back(promise);
    return promise->future();
  }
  std::int64_t gold() const override { return goldHeld; }
  /// Answers the oldest command or item still waiting.
  void answer(const CommandResult& result) {
    auto promise = waiting.front();
    waiting.pop_front();
    promise->addResult(result);
    promise->finish();
  }
  void close() override { ++closes; }
  void setBackground(bool background) override { backgrounds.push_back(background); }
  std::chrono::milliseconds nextDay() const override { return untilNextDay; }
  std::chrono::milliseconds remaining() const override { return left; }
  bool linkOnline() const override { return up; }
  std::optional<std::vector<QString>> teamRoles() const override { return roles; }
  std::optional<RoundInfo> round() const override { return info; }
  std::optional<ClosingNotice> closingNotice() const override { return notice; }
  std::optional<std::vector<RoundResult>> results() const override { return table; }
  std::optional<QString> playerName() const override { return name; }
  std::optional<QString> label() const override { return roundLabel; }

  bool linked = true;
  std::vector<GameCommand> sent;
  std::vector<QString> used;  // the store items, in order
  std::int64_t goldHeld = 0;
  std::deque<std::shared_ptr<QPromise<CommandResult>>> waiting;
  std::vector<bool> backgrounds;
  int closes = 0;
  std::optional<RoundInfo> info;
  std::optional<ClosingNotice> notice;
  std::optional<std::vector<RoundResult>> table;
  std::optional<QString> name;
  std::chrono::milliseconds untilNextDay{0};
  std::chrono::milliseconds left{0};
  bool up = true;
  std::optional<std::vector<QString>> roles;
  std::optional<QString> roundLabel;
};

}  // namespace dravik::test
