/*
 * Checks how data files are written, replaced and recovered after a crash, how the log keeps and
 * escapes its lines, and how options are read from the command line and an environment file. The
 * file tests work in a temporary folder, and those on writing and recovery compare its sorted
 * names as well as the contents, so a forgotten temporary file fails them. A crash is not
 * provoked: the test lays out by hand what it would leave, then runs recoverDataFolder. The log
 * tests use a clock that stands still, which makes whole lines comparable. The failed-write test
 * changes limits of the whole process and must restore them before going on.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <fstream>

#include "data_files.h"
#include "server_config.h"
#include "server_log.h"
#include "test_server.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// A directory iterator gives names in no fixed order, so they are sorted to compare with a literal
// list. Subfolders are listed too but not entered, and a missing folder throws.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DataFiles, AtomicWriteMakesFoldersAndAPrivateFileWithNothingLeftBeside) {
  TempFolder folder;
  const auto file = folder.path() / "a" / "b" / "x.json";
  // The first write has to create both a and b; the second meets an existing file and has to
  // replace it.
  writeAtomic(file, "first");
  writeAtomic(file, "second");
  EXPECT_EQ(readFileBytes(file), "second");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file-type bits from st_mode and leaves the permissions. 0600 lets the owner
  // alone read and write, so a file made with 0644 would fail here.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"x.json"});
}

TEST(DataFiles, AFailedWriteKeepsTheOldFile) {
  TempFolder folder;
  const auto file = folder.path() / "x.json";
  writeAtomic(file, "old");
  // The disk "fills up": writes past 1,000 bytes fail.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which kills the process by default. With the signal
  // ignored, the write call returns an error instead, and writeAtomic can turn it into an
  // exception.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit goes down. The hard limit keeps its value, because a process without
  // privileges could not raise it again afterwards.
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // 5,000 bytes against a limit of 1,000 makes the write fail part-way. This is an EXPECT and not
  // an ASSERT, so a failure here still reaches the lines that restore the limit and the signal
  // handler.
  EXPECT_THROW(writeAtomic(file, std::string(5000, 'x')), std::runtime_error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(readFileBytes(file), "old");
  // The half-written temporary file has to be gone as well, not just the old content kept.
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"x.json"});
  // A target that cannot be replaced (a folder) fails the same way.
  std::filesystem::create_directories(folder.path() / "dir.json" / "inside");
  EXPECT_THROW(writeAtomic(folder.path() / "dir.json", "x"), std::runtime_error);
}

// A missing file reads as an empty string, because the unopened stream is at its end at once. A
// comparison with expected text then fails with a readable message instead of throwing.
std::string textOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DataFiles, FilesWrittenTogetherLeaveOnlyThemselves) {
  TempFolder folder;
  writeTogether(folder.path(), {{"round.json.gz", "round 2"}, {"players.json", "players 2"}});
  // The names come back sorted, so players.json is first although round.json.gz was written first.
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"players.json", "round.json.gz"}));
  EXPECT_EQ(textOf(folder.path() / "round.json.gz"), "round 2");
  EXPECT_EQ(textOf(folder.path() / "players.json"), "players 2");
}

// A two-file write cut at each of its moments: the start sees both old or both new, and nothing beside.
TEST(DataFiles, AStartFinishesOrDropsAWriteTogetherCutShort) {
  struct Cut {
    const char* moment;
    bool journal;
    // Counts in the journal's order: 1 means that round.json.gz is already new while players.json
    // is still old.
    int renamed;  // of the two files, before the crash
    const char* round;
    const char* players;
  };
  // The journal decides the outcome. Without it the temporary files are dropped and both old files
  // stay; once it exists, recovery must carry the write through to both new files, however many
  // renames were done.
  for (const Cut& c : {Cut{"temporary files written, no journal", false, 0, "old round", "old players"},
                       Cut{"journal written", true, 0, "new round", "new players"},
                       Cut{"one file renamed", true, 1, "new round", "new players"},
                       Cut{"both renamed, journal left", true, 2, "new round", "new players"}}) {
    SCOPED_TRACE(c.moment);
    TempFolder folder;
    const auto& d = folder.path();
    std::ofstream(d / "round.json.gz") << (c.renamed >= 1 ? "new round" : "old round");
    std::ofstream(d / "players.json") << (c.renamed >= 2 ? "new players" : "old players");
    // A rename takes the temporary file away, so one is laid out only for a file not yet renamed.
    // With renamed at 1, the journal still names round.json.gz.tmp.77.1, which no longer exists;
    // recovery must accept that and still move players.json.tmp.77.2 into place.
    if (c.renamed < 1) std::ofstream(d / "round.json.gz.tmp.77.1") << "new round";
    if (c.renamed < 2) std::ofstream(d / "players.json.tmp.77.2") << "new players";
    if (c.journal)
      std::ofstream(d / "commit.json")
          << R"({"files":[{"file":"round.json.gz","temp":"round.json.gz.tmp.77.1"},)"
          << R"({"file":"players.json","temp":"players.json.tmp.77.2"}]})";
    // This leftover belongs to a single-file write and no journal names it. It has to be deleted
    // in all four cases, and settings.json must not appear from it.
    std::ofstream(d / "settings.json.tmp.12.3") << "a killed write";
    recoverDataFolder(d);
    EXPECT_EQ(textOf(d / "round.json.gz"), c.round);
    EXPECT_EQ(textOf(d / "players.json"), c.players);
    // The exact list also proves that commit.json is gone, so the next start does not replay it.
    EXPECT_EQ(namesIn(d), (std::vector<std::string>{"players.json", "round.json.gz"}));
  }
}

TEST(DataFiles, AJournalNamingFilesOutsideItsFolderMovesNothing) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "data");
  std::ofstream(folder.path() / "outside") << "kept";
  // Seen from the data folder, ../outside does exist, so the move could succeed if the names were
  // not checked. The file staying where it is shows that the entry was refused.
  std::ofstream(folder.path() / "data" / "commit.json")
      << R"({"files":[{"file":"../moved","temp":"../outside"}]})";
  const std::vector<std::string> log = recoverDataFolder(folder.path() / "data");
  EXPECT_EQ(textOf(folder.path() / "outside"), "kept");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "moved"));
  // A refused journal is removed as well, so the following start does not meet it again.
  EXPECT_TRUE(namesIn(folder.path() / "data").empty());
  // An unreadable journal is dropped and said so.
  std::ofstream(folder.path() / "data" / "commit.json") << "{not json";
  const std::vector<std::string> said = recoverDataFolder(folder.path() / "data");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("unreadable"), std::string::npos);
  EXPECT_TRUE(namesIn(folder.path() / "data").empty());
}

TEST(DataFiles, MapReaderHidesEveryFaultAndListReaderNone) {
  TempFolder folder;
  const auto file = folder.path() / "f.json";
  EXPECT_TRUE(readJsonMap(file).empty());
  // For the list reader a missing file is an empty list and no fault. A file that exists but is
  // empty does throw, as the case with empty text below shows.
  EXPECT_TRUE(readJsonList(file).empty());
  // The map reader returns an empty map for anything but an object, broken text included. The list
  // reader throws for anything but an array, so a caller can tell damage from an empty list.
  struct Case {
    const char* text;
    bool mapEmpty;
    bool listThrows;
  };
  for (const Case& c : {Case{R"({"a": 1})", false, true}, Case{"[1, 2]", true, false},
                        Case{"{broken", true, true}, Case{"", true, true}, Case{"7", true, true}}) {
    SCOPED_TRACE(c.text);
    std::ofstream(file, std::ios::trunc) << c.text;
    EXPECT_EQ(readJsonMap(file).empty(), c.mapEmpty);
    if (c.listThrows) {
      EXPECT_ANY_THROW(readJsonList(file));
    } else {
      EXPECT_EQ(readJsonList(file).size(), 2u);
    }
  }
}

TEST(DataFiles, IndentedJsonUsesTwoSpaces) {
  // An empty object stays on one line as {}, members keep the order of the input, and no line
  // break follows the last brace.
  EXPECT_EQ(writeIndentedJson(json::parse(R"({"a": 1, "b": [true, {}], "c": {"d": "x"}})")),
            "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    {}\n  ],\n  \"c\": {\n    \"d\": \"x\"\n  }\n}");
}

TEST(ServerLogLines, KeepTheNewest400WithUtcStamps) {
  ManualClock clock(*parseUtcTime("2026-03-01T12:00:00.250Z"));
  ServerLog log(clock.clock(), false);
  for (int i = 1; i <= 401; ++i) log("line " + std::to_string(i));
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 400u);
  EXPECT_EQ(lines.front(), "[2026-03-01T12:00:00.250Z] line 2");
  EXPECT_EQ(lines.back(), "[2026-03-01T12:00:00.250Z] line 401");
}

// Player text reaches the log (names, announcements, chat): a line break or a terminal
// escape in it must not start a forged line or steer the owner's terminal.
TEST(ServerLogLines, ControlCharactersInATextAreWrittenAsEscapes) {
  struct Case {
    std::string text, written;
  };
  const Case cases[] = {
      {"plain text, عربي", "plain text, عربي"},
      {"a\n[2026-03-01T12:00:00.000Z] owner logged in", "a\\n[2026-03-01T12:00:00.000Z] owner logged in"},
      {"cr\rtab\tnul" + std::string(1, '\0') + "end", "cr\\rtab\\tnul\\x00end"},
      {"esc\x1b[2Jdel\x7f", "esc\\x1b[2Jdel\\x7f"},
      {"c1 \xc2\x85 and \xc2\x9b", "c1 \\u0085 and \\u009b"},
      {"line sep \xe2\x80\xa8 para \xe2\x80\xa9", "line sep \\u2028 para \\u2029"},
      {"a backslash \\ stays", "a backslash \\ stays"},
      {"cut \xd8", "cut \\xd8"},
  };
  ManualClock clock(*parseUtcTime("2026-03-01T12:00:00.250Z"));
  ServerLog log(clock.clock(), false);
  for (const Case& c : cases) log(c.text);
  const auto lines = log.lines();
  // Equal counts show that the text with a line break stayed one entry. It is an ASSERT because
  // the loop below indexes lines by the number of cases.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(lines[i], "[2026-03-01T12:00:00.250Z] " + cases[i].written) << i;
}

TEST(ServerOptionsReading, CommandLineAndEnvironmentFile) {
  TempFolder folder;
  const auto env = folder.path() / "dravik.env";
  std::ofstream(env)
      << "# the installer writes this\nexport DRAVIK_ADMIN_TOKEN=\"0123456789abcdefXYZ\"\nOTHER=1\n";
  // The first element is the program name. Values are given both as a separate argument and after
  // an equals sign, and both forms must work.
  const ServerOptions o = parseServerOptions({"dravik-server",
                                              "--data-dir",
                                              "/srv/d",
                                              "--port=0",
                                              "--host",
                                              "0.0.0.0",
                                              "--minutes-per-day",
                                              "2.5",
                                              "--round-minutes",
                                              "600",
                                              "--public-url",
                                              "https://s2.example",
                                              "--assets-dir",
                                              "a",
                                              "--env-file",
                                              env.string(),
                                              "--save-every-ms",
                                              "50",
                                              "--trusted-proxy",
                                              "127.0.0.1",
                                              "--trusted-proxy=::ffff:10.0.0.2",
                                              "--trusted-proxy-cloudflare"});
  const ServerConfig& c = o.config;
  EXPECT_EQ(c.dataDir, "/srv/d");
  EXPECT_EQ(c.port, 0);
  EXPECT_EQ(c.host, "0.0.0.0");
  EXPECT_EQ(c.minutesPerDay, 2.5);
  // 600 minutes times 60,000 milliseconds is 36,000,000.
  EXPECT_EQ(c.roundLength(), std::chrono::milliseconds(36'000'000));
  EXPECT_EQ(c.publicUrl, "https://s2.example");
  EXPECT_EQ(c.assetsDir, "a");
  // The token comes from the environment file, with the export prefix and the quotes removed.
  EXPECT_EQ(c.adminToken, "0123456789abcdefXYZ");
  EXPECT_EQ(c.saveEvery, std::chrono::milliseconds(50));
  // No option here sets the tick. It is 500 ms by default and comes down to 50 ms with the shorter
  // save interval.
  EXPECT_EQ(c.tick, std::chrono::milliseconds(50));
  EXPECT_EQ(c.trustedProxies, (std::vector<std::string>{"127.0.0.1", "10.0.0.2"}));
  EXPECT_TRUE(c.trustedProxyCloudflare);

  // /dev/null reads as an empty environment file, so nothing from a file can alter the defaults.
  const ServerConfig defaults = parseServerOptions({"dravik-server", "--env-file", "/dev/null"}).config;
  EXPECT_EQ(defaults.host, "127.0.0.1");
  EXPECT_EQ(defaults.port, 8080);
  EXPECT_EQ(defaults.minutesPerDay, 15);
  // 43,200 minutes are 30 days.
  EXPECT_EQ(defaults.roundMinutes, 43200);
  EXPECT_EQ(defaults.tick, std::chrono::milliseconds(500));
  EXPECT_TRUE(defaults.trustedProxies.empty());
  EXPECT_FALSE(defaults.trustedProxyCloudflare);

  // Covers values out of range or not numeric, an unknown option, options with no value after them
  // and an environment file that does not exist. A proxy must be a single literal address: a host
  // name and a network range are both refused. The loop copies each list because the program name
  // is put in front of it.
  for (std::vector<std::string> bad :
       std::vector<std::vector<std::string>>{{"--port", "70000"},
                                             {"--port", "x"},
                                             {"--minutes-per-day", "0"},
                                             {"--round-minutes", "-1"},
                                             {"--bogus", "1"},
                                             {"--data-dir"},
                                             {"--env-file", (folder.path() / "missing.env").string()},
                                             {"--trusted-proxy", "proxy.example"},
                                             {"--trusted-proxy", "10.0.0.0/8"},
                                             {"--trusted-proxy"}}) {
    bad.insert(bad.begin(), "dravik-server");
    // After the insertion index 1 is the option's name, which labels the failing case.
    SCOPED_TRACE(bad[1]);
    EXPECT_THROW(parseServerOptions(bad), std::invalid_argument);
  }
  EXPECT_TRUE(parseServerOptions({"dravik-server", "--help"}).help);
}

TEST(ServerOptionsReading, EnvironmentFileLines) {
  // Blank lines, comments, lines without an equals sign and lines without a name are skipped
  // without an error. Spaces around the name and value are trimmed and one pair of quotes is
  // removed. The split is at the first equals sign, so C keeps x=y whole.
  const auto vars =
      readEnvFile("A=1\n  # note\n\nexport B = 'two words'\nC=\"x=y\"\nbroken line\n=nothing\n");
  EXPECT_EQ(vars, (std::map<std::string, std::string>{{"A", "1"}, {"B", "two words"}, {"C", "x=y"}}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
