#include "reader_fuzz.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <random>

#include "data/gzip.h"
#include "fuzz_mutation.h"
#include "model/json_util.h"
#include "save_queue.h"
#include "server_fixture.h"

namespace dravik::testing {

inline namespace DRAVIK_UNITY_ID {

// One opened server whose round file each input replaces.
ServerFixture& roundReader() {
  static ServerFixture f;
  if (!f.server) f.open();
  return f;
}

}  // namespace DRAVIK_UNITY_ID

void fuzzServerReaders(std::string_view data) {
  const std::string text(data);
  // The settings and account readers on any JSON the input holds.
  try {
    const json::value v = parseJson(text);
    if (v.is_object()) {
      RoundSettings s = RoundSettings::from(ServerConfig{});
      try {
        s.apply(v.get_object());
      } catch (const JsonFormatError&) {
      }
      (void)s.toJson();
    }
    try {
      (void)PlayerRecord::fromJson(v).toJson();
    } catch (const JsonFormatError&) {
    }
  } catch (const JsonFormatError&) {
  }
  (void)readEnvFile(text);
  try {
    std::vector<std::string> args{"dravik-server", "--env-file", "/dev/null"};
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size() && args.size() < 40; ++i) {
      if (i == text.size() || text[i] == ' ' || text[i] == '\n') {
        if (i > start) args.push_back(text.substr(start, i - start));
        start = i + 1;
      }
    }
    (void)parseServerOptions(args);
  } catch (const std::invalid_argument&) {
  }

  ServerFixture& f = roundReader();
  // The files of the data folder, as bytes and as a gzip member; written plainly,
  // as the flushes of atomic writes would cost most of the run.
  const std::filesystem::path folder = f.config.dataDir;
  auto put = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
  };
  put("players.json", text);
  put("settings.json", text);
  (void)RoundSettings::load(std::filesystem::path(f.config.dataDir) / "settings.json", f.config);
  (void)readJsonMap(std::filesystem::path(f.config.dataDir) / "settings.json");
  try {
    SaveQueue queue;
    PlayerRegistry registry(std::filesystem::path(f.config.dataDir) / "players.json", queue);
    registry.load();
  } catch (const std::exception&) {
  }
  for (const std::string& bytes : {text, gzipCompress(text, 1)}) {
    put("round.json.gz", bytes);
    std::unique_ptr<GameRound> round = f.server->loadRound();
    (void)round;
  }
  // The aside copies of refused rounds are not kept between inputs.
  for (const auto& e : std::filesystem::directory_iterator(f.config.dataDir))
    if (e.path().filename().string().rfind("round.json.gz.bad-", 0) == 0) std::filesystem::remove(e.path());
}

inline namespace DRAVIK_UNITY_ID {

// Mutates saved forms the server writes, a bounded number of times, with a fixed seed.
TEST(ReaderFuzz, FileReadersRefuseOrDefaultButNeverCrash) {
  ServerFixture& f = roundReader();
  const std::string round = gzipDecompress(f.readData("round.json.gz"));
  PlayerRecord full("tok", "device-1", "name", fixtureNow());
  full.country = 1;
  full.tvU = fixtureNow();
  full.uses["x"] = 2;
  full.medals.push_back(json::object{{"round", 1}});
  const std::vector<std::string> seeds = {
      round.substr(0, 4000),
      json::serialize(json::array{full.toJson()}),
      json::serialize(full.toJson()),
      json::serialize(RoundSettings::from(ServerConfig{}).toJson()),
      "DRAVIK_ADMIN_TOKEN=abc\nexport X='y'\n",
      "--port 0 --minutes-per-day 1e400 --save-every-ms 5",
      R"({"meta":{"id":1,"start":"2026-01-01T00:00:00Z","end":"2026-02-01T00:00:00Z","startDay":0},"state":{}})",
  };
  std::mt19937 random(20260301);
  const std::string specials = "{}[]\",:0123456789.-eE \\\ntfn";
  int runs = 0;
  for (const std::string& seed : seeds) {
    fuzzServerReaders(seed);
    for (int i = 0; i < 40; ++i) {
      fuzzServerReaders(mutated(seed, random, specials));
      ++runs;
    }
  }
  EXPECT_EQ(runs, 280);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
