#pragma once
// A round server in-process on the hand-made fixture world, in a temporary
// data folder, on a manual clock, without its network: the test's thread is
// the round's strand.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <boost/json.hpp>

#include "data_files.h"
#include "engine/sim.h"
#include "player_registry.h"
#include "server.h"
#include "test_server.h"

namespace dravik::testing {

/// 1 March 2026, 12:00 UTC.
UtcTime fixtureNow();
std::shared_ptr<const WorldAtlas> fixtureServerAtlas();
std::shared_ptr<const EventCatalog> fixtureServerEvents();
std::string fixtureFolder();

class ServerFixture {
 public:
  ServerFixture();
  /// Writes a data file before the server opens.
  void writeData(const std::string& name, std::string_view text);
  /// Builds the server on the configuration and opens it.
  DravikServer& open();
  /// A fresh server object on the same folder and clock, opened; the old one
  /// goes without saving, so files written meanwhile are what the new one reads.
  DravikServer& reopen();
  /// The text of a data file.
  std::string readData(const std::string& name) const;
  /// True when a kept log line contains the text.
  bool logged(std::string_view text) const;
  /// A new account leading the country in the current round.
  PlayerRecord& leader(int country, std::string device, std::string name = "قائد");

  TempFolder folder;
  ManualClock clock{fixtureNow()};
  ServerConfig config;
  std::unique_ptr<DravikServer> server;
};

}  // namespace dravik::testing
