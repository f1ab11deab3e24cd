#pragma once
// What the online session's files share: the session's waiting parts, the malformed-message error and the
// readers of a message's fields.

#include <QFuture>
#include <QPromise>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/inbound_budget.h"
#include "game/online/online_session.h"
#include "ui/ui_clock.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "model/game_state.h"

namespace dravik {

// A malformed message of a known op: dropped with one log line.
struct BadMessage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void logSession(const std::string& line);
void settleCommand(QPromise<CommandResult>& promise, const CommandResult& result);
std::optional<QString> messageText(const json::object& m, std::string_view key);
std::optional<std::int64_t> messageNumber(const json::object& m, std::string_view key);
std::optional<bool> messageFlag(const json::object& m, std::string_view key);
std::vector<QString> messageTexts(const json::array& list);

struct OnlineSession::Pending {
  QPromise<CommandResult> promise;
  std::unique_ptr<UiTimer> timer;
};

struct OnlineSession::Decode {
  struct Out {
    std::optional<json::object> message;
    std::optional<InboundShare> share;  // what the message holds of the link's budget until it is handed on
    std::string error;
  };
  // The worker writes `out` before its future finishes; the drain moves it out once finished. The
  // future carries no result of its own: taking one resets the future, and Qt then finds it
  // unfinished when that future's own queued continuation runs after an earlier frame's drain.
  std::shared_ptr<Out> out = std::make_shared<Out>();
  QFuture<void> future;
  quint64 link = 0;
};

struct OnlineSession::ConnectWaiter {
  QPromise<GameState> promise;
  std::unique_ptr<UiTimer> timer;
};

}  // namespace dravik
