#pragma once
// An audio backend that records every call on every player instead of playing.

#include <QFileInfo>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/services/audio_service.h"

namespace dravik::test {

// Every call on every player, as "<asset> <call>".
struct Recording {
  std::vector<std::string> calls;
  QString failOn;  // the asset whose player cannot be made

  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

class RecordingPlayer final : public AudioPlayer {
 public:
  RecordingPlayer(Recording& log, std::string name) : log_(log), name_(std::move(name)) {}
  void setVolume(double volume) override {
    log_.calls.push_back(name_ + " volume " + std::to_string(volume));
  }
  void play() override { log_.calls.push_back(name_ + " play"); }
  void stop() override { log_.calls.push_back(name_ + " stop"); }

 private:
  Recording& log_;
  std::string name_;
};

class RecordingBackend final : public AudioBackend {
 public:
  explicit RecordingBackend(Recording& log) : log_(log) {}
  std::unique_ptr<AudioPlayer> create(const QString& key, bool loop) override {
    if (key == log_.failOn) throw std::runtime_error("no player");
    const std::string name = QFileInfo(key).baseName().toStdString();
    log_.calls.push_back(name + (loop ? " made looping" : " made"));
    return std::make_unique<RecordingPlayer>(log_, name);
  }

 private:
  Recording& log_;
};

}  // namespace dravik::test
