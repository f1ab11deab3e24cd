// The round summary the server hands out and the client reads its clock and
// leader board from, the moments in it, and the prizes down a final standing.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "model/json_util.h"
#include "online/protocol.h"
#include "online/utc_time.h"

namespace dravik {
// Pins the exact JSON of a round summary, since one side writes it and the other reads it. Times
// pass through parseUtcTime and writeUtcTime, so their accepted spellings are settled first;
// RoundInfo and LeaderEntry are then written, compared by text and key order, and read back.
// Optional keys appear only when they differ from what the reader assumes without them, which
// keeps the round trip equal. The last tests cover the time left, the right to register and how
// prizes pass over ineligible players.
inline namespace DRAVIK_UNITY_ID {

using std::chrono::microseconds;
using std::chrono::seconds;

// Reports unreadable text as a failure but returns the epoch instead of stopping, so it can be
// used inside expressions and in helpers that return a value.
UtcTime at(const char* text) {
  const std::optional<UtcTime> t = parseUtcTime(text);
  EXPECT_TRUE(t) << text;
  return t.value_or(UtcTime{});
}

// Keeps the order in which the object iterates, so comparing the result checks key order as well
// as presence.
std::vector<std::string> keysOf(const json::object& o) {
  std::vector<std::string> keys;
  for (const auto& kv : o) keys.emplace_back(kv.key());
  return keys;
}

// Leaves every optional field at its default, so each test sets only what it is about. The next
// moment lies 130 minutes after the start, which is thirteen game days of 10 minutes.
RoundInfo plainRound() {
  RoundInfo r;
  r.id = 42;
  r.start = at("2026-03-01T08:00:00.000Z");
  r.end = at("2026-03-15T08:00:00.000Z");
  r.day = 12;
  r.players = 30;
  r.max = 200;
  r.mpd = 10;
  r.next = at("2026-03-01T10:10:00.000Z");
  return r;
}

// Every row gets the same points and rank, so a test that uses many rows can tell them apart only
// by name, eligibility and position.
LeaderEntry row(std::string name, bool eligible = true) {
  LeaderEntry e;
  e.name = std::move(name);
  e.country = "EGY";
  e.countryAr = "مصر";
  e.points = 10;
  e.rank = 3;
  e.eligible = eligible;
  return e;
}

TEST(UtcTime, WritesMillisecondsOrMicrosecondsWithZ) {
  struct Case {
    const char* text;
    const char* written;  // nullptr: refused
  };
  // Fractions of one to nine digits are accepted and cut, not rounded, to microseconds: .1234567
  // becomes .123456. Three digits are written unless microseconds are needed. An offset is
  // subtracted, so 01:30 at +0300 falls on 22:30 of the day before, and a text without a zone is
  // taken as UTC. Years beyond four digits carry a sign and six digits. Days are checked against
  // the real calendar, so February 29 passes in 2000 but not in 1900.
  const Case cases[] = {
      {"2026-03-01T08:30:00.250Z", "2026-03-01T08:30:00.250Z"},
      {"2026-03-01T08:30:00Z", "2026-03-01T08:30:00.000Z"},
      {"2026-03-01T08:30:00.123456Z", "2026-03-01T08:30:00.123456Z"},
      {"2026-03-01T08:30:00.1234567Z", "2026-03-01T08:30:00.123456Z"},
      {"2026-03-01T08:30:00.123456789z", "2026-03-01T08:30:00.123456Z"},
      {"2026-03-01T08:30:00.5Z", "2026-03-01T08:30:00.500Z"},
      {"2026-03-01T08:30:00,5Z", "2026-03-01T08:30:00.500Z"},
      {"2026-03-01T11:30:00.000+03:00", "2026-03-01T08:30:00.000Z"},
      {"2026-03-01T01:30:00+0300", "2026-02-28T22:30:00.000Z"},
      {"2026-03-01T03:30:00-05", "2026-03-01T08:30:00.000Z"},
      {"2026-12-31T23:30:00-01:00", "2027-01-01T00:30:00.000Z"},
      {"2026-03-01 08:30:00", "2026-03-01T08:30:00.000Z"},
      {"2026-03-01T08:30", "2026-03-01T08:30:00.000Z"},
      {"2026-03-01", "2026-03-01T00:00:00.000Z"},
      {"2024-02-29T12:00:00Z", "2024-02-29T12:00:00.000Z"},
      {"2000-02-29T00:00:00Z", "2000-02-29T00:00:00.000Z"},
      {"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"},
      {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00.000Z"},
      {"+010000-01-01T00:00:00Z", "+010000-01-01T00:00:00.000Z"},
      {"-000044-03-15T12:00:00Z", "-000044-03-15T12:00:00.000Z"},
      {"2025-02-29T00:00:00Z", nullptr},
      {"1900-02-29T00:00:00Z", nullptr},
      {"2026-04-31T00:00:00Z", nullptr},
      {"2026-13-01T00:00:00Z", nullptr},
      {"2026-00-10T00:00:00Z", nullptr},
      {"2026-03-01T24:00:00Z", nullptr},
      {"2026-03-01T12:60:00Z", nullptr},
      {"2026-03-01T12:00:60Z", nullptr},
      {"2026-03-01T12:00:00+24:00", nullptr},
      {"2026-03-01T12:00:00+03:60", nullptr},
      {"2026-03-01T12:00:00+3", nullptr},
      {"2026-03-01T12:00:00.Z", nullptr},
      {"2026-03-01T12:00:00.1234567890Z", nullptr},
      {"2026-03-01T12:00:00Zjunk", nullptr},
      {"2026-3-1T12:00:00Z", nullptr},
      {"2026-03-01T", nullptr},
      {"2026-03-01X12:00:00Z", nullptr},
      {"+99999999-01-01T00:00:00Z", nullptr},
      {"+999999-01-01T00:00:00Z", nullptr},  // past the microsecond clock's range
      {"", nullptr},
      {"yesterday", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<UtcTime> t = parseUtcTime(c.text);
    // Fatal, because the lines below would otherwise compare against a null text. The refused
    // cases then leave the loop body early.
    ASSERT_EQ(t.has_value(), c.written != nullptr);
    if (!t) continue;
    EXPECT_EQ(writeUtcTime(*t), c.written);
    // The written form must itself be readable and name the same microsecond.
    EXPECT_EQ(parseUtcTime(writeUtcTime(*t)), t);
  }
  EXPECT_EQ(writeUtcTime(UtcTime{}), "1970-01-01T00:00:00.000Z");
  // One microsecond before the epoch must borrow from the day before; division that truncates
  // toward zero would give 1970 with a negative fraction.
  EXPECT_EQ(writeUtcTime(UtcTime{microseconds(-1)}), "1969-12-31T23:59:59.999999Z");
}

TEST(RoundInfo, WithEveryFlagOffWritesOnlyTheAlwaysKeys) {
  const RoundInfo r = plainRound();
  const json::object o = r.toJson();
  // The board is written even when empty, unlike the lists and flags that the next test sets.
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "start", "end", "day", "players", "max", "mpd", "next",
                                                 "board"}));
  EXPECT_EQ(writeJson(o),
            R"({"id":42,"start":"2026-03-01T08:00:00.000Z","end":"2026-03-15T08:00:00.000Z","day":12,)"
            R"("players":30,"max":200,"mpd":10.0,"next":"2026-03-01T10:10:00.000Z","board":[]})");
  const RoundInfo back = RoundInfo::fromJson(o);
  // The mode is not among the written keys, so the reader has to supply "sim" itself for the two
  // rounds to be equal.
  EXPECT_EQ(back.mode, "sim");
  EXPECT_TRUE(back.taken.empty());
  EXPECT_TRUE(back.nm.empty());
  EXPECT_EQ(back.regd, 0);
  EXPECT_FALSE(back.regEnd);
  EXPECT_FALSE(back.friends || back.reg || back.ng);
  EXPECT_EQ(back, r);
}

TEST(RoundInfo, WritesEachFlagOnlyWhenSetAndReadsItBack) {
  RoundInfo full = plainRound();
  full.board = {row("سارة"), row("Omar", false)};
  full.friends = true;
  full.reg = true;
  full.regd = 7;
  full.taken = {"EGY", "SAU"};
  full.regEnd = at("2026-03-02T08:00:00.123456Z");
  full.mode = "blocs";
  full.ng = true;
  full.fin = true;
  // SAU goes in before EGY, and the text below expects that order: the names keep insertion order
  // and are not sorted.
  full.nm.insertOrAssign("SAU", "Omar");
  full.nm.insertOrAssign("EGY", "سارة");
  full.prot = 9.5;
  const json::object o = full.toJson();
  EXPECT_EQ(keysOf(o), (std::vector<std::string>{"id", "start", "end", "day", "players", "max", "mpd", "next",
                                                 "board", "friends", "reg", "regd", "taken", "regEnd", "mode",
                                                 "ng", "fin", "nm", "prot"}));
  EXPECT_EQ(writeJson(o.at("regEnd")), R"("2026-03-02T08:00:00.123456Z")");
  EXPECT_EQ(writeJson(o.at("nm")), R"({"SAU":"Omar","EGY":"سارة"})");
  EXPECT_EQ(RoundInfo::fromJson(o), full);
  // Goes through real text and a parser as well, since a number may come back from text as another
  // JSON kind than the one toJson stored.
  EXPECT_EQ(writeJson(RoundInfo::fromJson(parseJson(writeJson(o))).toJson()), writeJson(o));

  struct Case {
    const char* name;
    void (*set)(RoundInfo&);
    const char* key;
    bool written;
  };
  // Each row changes one field of a plain round. Two are easy to get wrong: regd is skipped at 0
  // even while registration is open, and prot is written at 0 because it is optional, so 0 hours
  // and no value are different answers.
  const Case cases[] = {
      {"mode sim is never written", [](RoundInfo& r) { r.mode = "sim"; }, "mode", false},
      {"mode blocs is written", [](RoundInfo& r) { r.mode = "blocs"; }, "mode", true},
      {"no registrations in the registration phase", [](RoundInfo& r) { r.reg = true; }, "regd", false},
      {"the registration phase itself", [](RoundInfo& r) { r.reg = true; }, "reg", true},
      {"registrations counted", [](RoundInfo& r) { r.regd = 1; }, "regd", true},
      // None from an older server; a round without protection says 0 hours.
      {"no protection told", [](RoundInfo&) {}, "prot", false},
      {"a round without protection", [](RoundInfo& r) { r.prot = 0; }, "prot", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoundInfo r = plainRound();
    c.set(r);
    EXPECT_EQ(r.toJson().contains(c.key), c.written);
    // Equality must hold for the skipped keys too, which proves that each omitted value is the one
    // the reader falls back to.
    EXPECT_EQ(RoundInfo::fromJson(r.toJson()), r);
  }
}

TEST(RoundInfo, ReadsAnyNumberAndOffsetTimes) {
  // Whole-number fields take any JSON number and drop the fraction, 7.9 becoming 7. The start at
  // 11:00 with +03:00 is kept as 08:00 UTC, and a name given as the number 5 is turned into the
  // text "5".
  const RoundInfo r = RoundInfo::fromJson(parseJson(
      R"({"id":7.9,"start":"2026-03-01T11:00:00+03:00","end":"2026-03-15T08:00:00.000001Z","day":3.0,)"
      R"("players":1,"max":2,"mpd":5,"next":"2026-03-01T08:05:00Z","nm":{"EGY":5,"SAU":null,"IRN":"x"}})"));
  EXPECT_EQ(r.id, 7);
  EXPECT_EQ(r.day, 3);
  EXPECT_EQ(r.mpd, 5.0);
  EXPECT_EQ(writeUtcTime(r.start), "2026-03-01T08:00:00.000Z");
  EXPECT_EQ(writeUtcTime(r.end), "2026-03-15T08:00:00.000001Z");
  EXPECT_TRUE(r.board.empty());
  EXPECT_EQ(r.nm.valueOr("EGY", ""), "5");
  EXPECT_EQ(r.nm.valueOr("IRN", ""), "x");
  // Read from the integer 5 but held as a double, so it is written back with its decimal point.
  EXPECT_EQ(writeJson(r.toJson().at("mpd")), "5.0");
}

TEST(RoundInfo, AMissingOrMistypedKeyFailsNamingIt) {
  const json::object good = plainRound().toJson();
  struct Case {
    const char* key;
    const char* value;  // nullptr: removed
    const char* path;
  };
  // The path leads to the exact spot, with an index inside lists: in the two-row board the first
  // row is complete, so the error names board[1].n. A day of 1e12 is a number but does not fit the
  // field, and optional keys such as reg or prot still fail when present with the wrong type.
  const Case cases[] = {
      {"id", nullptr, "id"},
      {"id", R"("42")", "id"},
      {"start", nullptr, "start"},
      {"start", "5", "start"},
      {"start", R"("2026-02-30T00:00:00Z")", "start"},
      {"end", nullptr, "end"},
      {"end", R"("soon")", "end"},
      {"day", nullptr, "day"},
      {"day", "1e12", "day"},
      {"players", nullptr, "players"},
      {"max", R"([])", "max"},
      {"mpd", nullptr, "mpd"},
      {"mpd", "true", "mpd"},
      {"next", nullptr, "next"},
      {"board", R"({})", "board"},
      {"board", R"([{"n":"a","c":"EGY","ca":"مصر","s":1}])", "board[0].r"},
      {"board", R"([{"n":"a","c":"EGY","ca":"مصر","s":1,"r":1},{"c":"EGY","ca":"مصر","s":1,"r":1}])",
       "board[1].n"},
      {"board", R"([{"n":"a","c":"EGY","ca":"مصر","s":"1","r":1}])", "board[0].s"},
      {"taken", R"(["EGY",3])", "taken[1]"},
      {"regEnd", R"("tomorrow")", "regEnd"},
      {"nm", R"([])", "nm"},
      {"reg", R"("yes")", "reg"},
      {"prot", R"("10")", "prot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + (c.value ? c.value : "removed"));
    // A fresh copy for each case, so one broken key never hides the next.
    json::object o = good;
    if (c.value)
      o[c.key] = parseJson(c.value);
    else
      o.erase(c.key);
    // Written out by hand instead of with EXPECT_THROW, because the path inside the exception is
    // what counts. The failure after the call is reached only when the broken object was read
    // without complaint.
    try {
      RoundInfo::fromJson(o);
      ADD_FAILURE() << "read";
    } catch (const JsonFormatError& e) {
      EXPECT_EQ(e.path(), c.path) << e.what();
    }
  }
}

TEST(LeaderEntry, WritesPointsRoundedAndEligibilityInverted) {
  struct Case {
    double points;
    const char* written;
  };
  // Halves round away from zero on both sides: 1234.5 gives 1235 and -2.5 gives -3. The result is
  // written as an integer, without a decimal point.
  const Case cases[] = {{1234.5, "1235"}, {1234.4, "1234"}, {-2.5, "-3"}, {-2.4, "-2"}, {0.5, "1"}, {0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    LeaderEntry e = row("a");
    e.points = c.points;
    const json::object o = e.toJson();
    EXPECT_EQ(writeJson(o.at("s")), c.written);
    const LeaderEntry back = LeaderEntry::fromJson(o);
    // Rounding loses the fraction for good, so the value read back is compared with the written
    // number and not with the original points.
    EXPECT_EQ(back.points, std::stod(c.written));
  }

  LeaderEntry e = row("سارة");
  e.online = true;
  EXPECT_EQ(writeJson(e.toJson()), R"({"n":"سارة","c":"EGY","ca":"مصر","s":10,"r":3,"o":true})");
  e.supporter = true;
  // The key is the negative, ne, written only for an ineligible player. An entry without it
  // therefore reads as eligible, and so does one with ne set to false.
  e.eligible = false;
  EXPECT_EQ(writeJson(e.toJson()),
            R"({"n":"سارة","c":"EGY","ca":"مصر","s":10,"r":3,"o":true,"g":true,"ne":true})");
  // Equality holds here because the points are the whole number 10, which rounding leaves alone.
  EXPECT_EQ(LeaderEntry::fromJson(e.toJson()), e);

  const LeaderEntry bare =
      LeaderEntry::fromJson(parseJson(R"({"n":"a","c":"EGY","ca":"مصر","s":7,"r":2.7})"));
  EXPECT_FALSE(bare.online);
  EXPECT_FALSE(bare.supporter);
  EXPECT_TRUE(bare.eligible);
  EXPECT_EQ(bare.rank, 2);
  EXPECT_TRUE(
      LeaderEntry::fromJson(parseJson(R"({"n":"a","c":"E","ca":"م","s":7,"r":2,"ne":false})")).eligible);
}

TEST(RoundInfo, RemainingAndRegistration) {
  const RoundInfo r = plainRound();
  // Past the end the remainder stays at zero and does not turn negative.
  EXPECT_EQ(r.remaining(r.end + seconds(1)), microseconds(0));
  EXPECT_EQ(r.remaining(r.end), microseconds(0));
  EXPECT_EQ(r.remaining(r.end - seconds(90)), seconds(90));
  EXPECT_EQ(r.remaining(r.start), std::chrono::hours(24 * 14));

  const UtcTime now = at("2026-03-01T12:00:00Z");
  struct Case {
    const char* name;
    bool reg;
    std::optional<UtcTime> regEnd;
    bool can;
  };
  // The phase flag alone is enough, even with an end already past. Without it an end must exist
  // and lie strictly after now, so the moment of the end itself is too late.
  const Case cases[] = {
      {"in the registration phase, no end", true, std::nullopt, true},
      {"in the registration phase, its end passed", true, now - seconds(1), true},
      {"after it, before its end", false, now + seconds(1), true},
      {"after it, at its end", false, now, false},
      {"after it, past its end", false, now - seconds(1), false},
      {"no registration at all", false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoundInfo info = r;
    info.reg = c.reg;
    info.regEnd = c.regEnd;
    EXPECT_EQ(info.canRegister(now), c.can);
  }
}

TEST(RoundReward, PlacesGoDownTheEligiblePlayersOnly) {
  // Twelve eligible players with two ineligible ones among the first four.
  std::vector<LeaderEntry> standing;
  // Only the second and fourth rows are ineligible. As every row carries rank 3, the places below
  // can come only from the order of the list.
  for (int i = 1; i <= 14; ++i) standing.push_back(row("p" + std::to_string(i), i != 2 && i != 4));
  const std::vector<std::optional<RoundReward>> rewards = roundRewards(standing);
  // Rewards run parallel to the standing, with an empty entry where no prize falls. The check is
  // fatal because fixed indexes are used below.
  ASSERT_EQ(rewards.size(), standing.size());
  const std::vector<int> places = [&] {
    std::vector<int> out;
    for (const auto& r : rewards) out.push_back(r ? r->place : 0);
    return out;
  }();
  // Ineligible rows use up no place: the third row gets place 2 and the fifth place 3. The twelfth
  // row is the tenth eligible one and takes the last prize.
  EXPECT_EQ(places, (std::vector<int>{1, 0, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}));
  EXPECT_EQ(*rewards[0], (RoundReward{1, "سيد العالم", "gold"}));
  EXPECT_EQ(*rewards[2], (RoundReward{2, "القوة العظمى الثانية", "silver"}));
  EXPECT_EQ(*rewards[4], (RoundReward{3, "القوة العظمى الثالثة", "bronze"}));
  EXPECT_EQ(*rewards[5], (RoundReward{4, "من نخبة العشرة", "laurel"}));
  EXPECT_EQ(*rewards[11], (RoundReward{10, "من نخبة العشرة", "laurel"}));
  EXPECT_FALSE(rewards[12]);  // the eleventh eligible player

  // Prizes exist for places 1 to 10 only. The first three have their own title and medal, while
  // places 4 to 10 share one.
  EXPECT_FALSE(RoundReward::ofPlace(0));
  EXPECT_FALSE(RoundReward::ofPlace(11));
  EXPECT_EQ(RoundReward::ofPlace(7), RoundReward::elite(7));
  EXPECT_TRUE(roundRewards({}).empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
