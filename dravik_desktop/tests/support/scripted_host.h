#pragma once
// Friends-match workers that the test answers by hand, installed for one
// test: each records its start list and its end (which runs on a pool
// thread), and answers "stop" with "stopped" unless told to stay silent.
// The match's folder lies in a folder of the test's own.

#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "game/online/local_host.h"

namespace dravik::test {

class ScriptedHosts {
 public:
  struct Worker {
    HostStart start;
    std::shared_ptr<HostChannel> commands = std::make_shared<HostChannel>();
    std::atomic<bool> ended{false};
    std::atomic<int> stops{0};
    bool answerStop = true;

    void ready(int port) {
      start.replies->send({.kind = HostMessage::Kind::ready, .port = port, .commands = commands});
    }
    void error(const std::string& text) {
      start.replies->send({.kind = HostMessage::Kind::error, .text = text});
    }
  };

  explicit ScriptedHosts(QString assets = QStringLiteral(DRAVIK_FIXTURES_DIR)) {
    setup.appData = folder.path();
    setup.assets = std::move(assets);
    setup.startWorker = [this](HostStart start) -> std::unique_ptr<HostWorker> {
      auto w = std::make_shared<Worker>();
      w->start = std::move(start);
      w->answerStop = answerStop;
      std::weak_ptr<Worker> weak = w;
      w->commands->setOnArrival([weak] {
        auto held = weak.lock();
        if (!held) return;
        while (auto m = held->commands->tryReceive()) {
          if (m->kind != HostMessage::Kind::stop) continue;
          ++held->stops;
          if (held->answerStop) held->start.replies->send({.kind = HostMessage::Kind::stopped});
        }
      });
      workers.push_back(w);
      if (autoReady) w->ready(autoReady);
      return std::make_unique<Handle>(w);
    };
    LocalHost::Setup::install(&setup);
  }
  ~ScriptedHosts() {
    if (auto host = LocalHost::current()) (void)host->stop();
    LocalHost::Setup::install(nullptr);
  }

  QTemporaryDir folder;
  LocalHost::Setup setup;
  std::vector<std::shared_ptr<Worker>> workers;
  bool answerStop = true;
  int autoReady = 0;  // a port: each new worker answers "ready" on it at once

 private:
  struct Handle final : HostWorker {
    explicit Handle(std::shared_ptr<Worker> w) : worker(std::move(w)) {}
    ~Handle() override { worker->ended = true; }
    std::shared_ptr<Worker> worker;
  };
};

}  // namespace dravik::test
