// What the friends match page shows, from its state alone: the months a match
// lasts, the address a friend types, the host's address box, the match card,
// the country picker's rows and the labels of each step.
#include <gtest/gtest.h>

#include "features/online/friends_match.h"

#include "data/world_atlas.h"
#include "ui/counted.h"

namespace dravik {
// matchRound, pickerAtlas and namesOf have external linkage, so this inner namespace is what keeps
// them apart from same-named helpers in a file where the macro has another value.
inline namespace DRAVIK_UNITY_ID {

TEST(FriendsMatchEstimate, EverySpeedAndLengthGivesItsMonthsAndTheDefaultIsTenMonths) {
  // Rows are speeds and columns are lengths, in the order of kFriendsSpeeds and kFriendsLengths,
  // so reordering either table means reordering this one. At 12 seconds a day, 60 minutes give
  // 3600 / 12 = 300 days, which is 10 months of 30 days.
  const int months[3][4] = {{12, 24, 48, 72}, {5, 10, 20, 30}, {2, 4, 8, 12}};
  for (int s = 0; s < 3; ++s)
    for (int l = 0; l < 4; ++l) {
      SCOPED_TRACE(testing::Message()
                   << kFriendsSpeeds[s].seconds << " s, " << kFriendsLengths[l].minutes << " min");
      EXPECT_EQ(friendsMonths(kFriendsLengths[l].minutes, kFriendsSpeeds[s].seconds), months[s][l]);
      // The month phrase is built with counted because the Arabic noun changes form with its
      // number: 2, 5 and 12 each take a different one.
      EXPECT_EQ(friendsEstimate(s, l), QStringLiteral("خلال المباراة يمر نحو ") +
                                           counted(months[s][l], nouns::month, CountCase::after) +
                                           QStringLiteral(" في اللعبة."));
    }
  EXPECT_EQ(QString::fromUtf8(kFriendsSpeeds[kFriendsFirstSpeed].label), QStringLiteral("متوسط"));
  EXPECT_EQ(QString::fromUtf8(kFriendsLengths[kFriendsFirstLength].label), QStringLiteral("ساعة"));
  // 10 occurs once in the table above, at [1][1], so this also ties the defaults to the middle
  // speed and the second length.
  EXPECT_EQ(
      friendsMonths(kFriendsLengths[kFriendsFirstLength].minutes, kFriendsSpeeds[kFriendsFirstSpeed].seconds),
      10);
}

TEST(FriendsMatchAddress, ThePortIsAppendedOnlyWhenTheTextHoldsNoColon) {
  const std::pair<const char*, const char*> cases[] = {
      {"192.168.1.5", "192.168.1.5:8080"},
      {"  10.0.0.2 ", "10.0.0.2:8080"},
      {"192.168.1.5:9000", "192.168.1.5:9000"},
      {"http://my-host", "http://my-host"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [typed, used] : cases)
    EXPECT_EQ(friendsAddressWithPort(QString::fromUtf8(typed)), QString::fromUtf8(used)) << typed;
}

TEST(FriendsMatchAddress, TheMatchDeviceIdIsKeyedPerMatchAndNeverThePublicOne) {
  const QString device = QStringLiteral("k3j5h7g9f1d3s5a7q9w1");
  const QString a = friendsDevice(device, QStringLiteral("http://192.168.1.5:8080"));
  // Equal inputs must give an equal id, which rules out a random or time-based one. The next two
  // checks change one input each, so both the address and the device have to affect the result.
  EXPECT_EQ(a, friendsDevice(device, QStringLiteral("http://192.168.1.5:8080")));
  EXPECT_NE(a, friendsDevice(device, QStringLiteral("http://192.168.1.6:8080")));
  EXPECT_NE(a,
            friendsDevice(QStringLiteral("z3j5h7g9f1d3s5a7q9w1"), QStringLiteral("http://192.168.1.5:8080")));
  // Stricter than being unequal: an id made by adding the address to the device id would differ
  // from it and still reveal it.
  EXPECT_FALSE(a.contains(device));
  EXPECT_GE(a.size(), 8);
  EXPECT_LE(a.size(), 80);  // what the server takes as a device id
}

TEST(FriendsMatchHostBox, TheFirstAddressStandsLargeAndTheOthersFollowTwoSpacesApart) {
  struct Case {
    QStringList addresses;
    HostAddressBox box;
  };
  // With no address, noNetwork is set and both texts stay empty. With a single address, others
  // stays empty too, without its heading.
  const Case cases[] = {
      {{}, {true, {}, {}}},
      {{"192.168.1.7"}, {false, "192.168.1.7:8123", {}}},
      {{"192.168.1.7", "10.0.0.4", "172.20.10.2"},
       {false, "192.168.1.7:8123", QStringLiteral("عناوين أخرى: 10.0.0.4:8123  172.20.10.2:8123")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addresses.join(QLatin1Char(',')).toStdString());
    // 8123 differs from the 8080 used for typed addresses, so the box has to take its port from
    // the argument.
    const HostAddressBox box = hostAddressBox(c.addresses, 8123);
    EXPECT_EQ(box.noNetwork, c.box.noNetwork);
    EXPECT_EQ(box.main, c.box.main);
    EXPECT_EQ(box.others, c.box.others);
  }
}

RoundInfo matchRound() {
  RoundInfo r;
  r.players = 2;
  r.max = 8;
  r.mpd = 0.2;
  r.day = 45;
  r.friends = true;
  // A fixed instant instead of the clock keeps the card's texts the same on every run. The board
  // is left empty, which the first half of the card test relies on.
  r.start = UtcTime(std::chrono::hours(24 * 20000));
  r.end = r.start + std::chrono::minutes(60);
  return r;
}

TEST(FriendsMatchCard, ThePlayersTheTimeLeftTheDateAndTheBoardOrItsEmptyLine) {
  RoundInfo r = matchRound();
  const UtcTime now = r.start + std::chrono::minutes(20);
  MatchCardView empty = matchCardView(r, now);
  EXPECT_EQ(empty.players, QStringLiteral("اللاعبون (2/8)"));
  EXPECT_TRUE(empty.remaining.startsWith(QStringLiteral("باقي ")));
  // The prefix is five characters long with its space, so a longer text proves that a time follows
  // it.
  EXPECT_GT(empty.remaining.size(), 5);
  EXPECT_TRUE(empty.dayLine.startsWith(QStringLiteral("يوم جديد كل ")));
  EXPECT_TRUE(empty.dayLine.contains(QStringLiteral(" · التاريخ ")));
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_EQ(empty.empty, QStringLiteral("ما حدا دخل لسا. ادخل أنت أولاً!"));

  // Filling the board must add the rows and clear the empty line together. 1234.4 points are shown
  // as 1,234, without the fraction and with a grouping comma.
  r.board = {
      LeaderEntry{.name = "سالم", .country = "BAL", .countryAr = "بالتورا", .points = 1234.4, .online = true},
      LeaderEntry{.name = "ليلى", .country = "ARV", .countryAr = "أرفاند", .points = 12, .online = false}};
  const MatchCardView full = matchCardView(r, now);
  EXPECT_TRUE(full.empty.isEmpty());
  ASSERT_EQ(full.rows.size(), 2u);
  EXPECT_TRUE(full.rows[0].online);
  EXPECT_EQ(full.rows[0].who, QStringLiteral("سالم · بالتورا"));
  EXPECT_EQ(full.rows[0].points, QStringLiteral("1,234"));
  EXPECT_FALSE(full.rows[1].online);
  // Day 45 of the era lies later than day 0.
  RoundInfo first = r;
  // Only the day differs between the two rounds, and now is the same, so the changed line must
  // come from the day.
  first.day = 0;
  EXPECT_NE(matchCardView(first, now).dayLine, full.dayLine);
}

WorldAtlas pickerAtlas() {
  WorldAtlas atlas;
  // The order is not by population, so the picker has to sort. 1'000'000 and 1'000'001 sit on
  // either side of the limit, which is exclusive.
  const std::pair<const char*, std::int64_t> countries[] = {{"مصر", 110'000'000},
                                                            {"قطر", 1'000'000},
                                                            {"البحرين", 1'000'001},
                                                            {"مالطا", 500'000},
                                                            {"المغرب", 37'000'000}};
  int i = 0;
  for (const auto& [name, pop] : countries) {
    CountryDef c;
    c.index = i;
    // The index must be taken before this line, because i++ advances the counter here. The ids run
    // from CAX to CEX, so the fifth country is CEX.
    c.id = std::string("C") + char('A' + i++) + "X";
    c.nameAr = name;
    c.pop = pop;
    atlas.countries.push_back(c);
  }
  return atlas;
}

// Keeps the order of the rows, so comparing the names checks the sorting as well as the filtering.
QStringList namesOf(const std::vector<PickerRow>& rows) {
  QStringList out;
  for (const PickerRow& r : rows) out << r.name;
  return out;
}

TEST(FriendsMatchPicker, CountriesAboveAMillionByPopulationWithTheRandomRowOnlyWithoutASearch) {
  const WorldAtlas atlas = pickerAtlas();
  struct Case {
    const char* search;
    QStringList names;
  };
  // A search of spaces counts as none and keeps the random row. "ال" also occurs in "مالطا", but
  // its 500,000 people keep it out; "قطر" matches by name and is dropped for having exactly a
  // million.
  const Case cases[] = {
      {"", {"دولة عشوائية", "مصر", "المغرب", "البحرين"}},
      {"  ", {"دولة عشوائية", "مصر", "المغرب", "البحرين"}},
      {"ال", {"المغرب", "البحرين"}},
      {" مصر ", {"مصر"}},
      {"قطر", {}},
      {"xyz", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(namesOf(pickerRows(atlas, QString::fromUtf8(c.search), {})), c.names) << c.search;

  // A taken country keeps its place by population and is disabled with a note, not removed, so
  // there are still four rows. The random row is recognised by its empty id.
  const std::vector<PickerRow> rows = pickerRows(atlas, {}, {"CAX"});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[0].id.isEmpty());
  EXPECT_TRUE(rows[0].enabled);
  EXPECT_EQ(rows[1].id, QStringLiteral("CAX"));
  EXPECT_FALSE(rows[1].enabled);
  EXPECT_EQ(rows[1].note, QStringLiteral("اختارها لاعب آخر"));
  EXPECT_TRUE(rows[2].enabled);
  EXPECT_EQ(rows[2].note, QStringLiteral("37 مليون نسمة"));
}

TEST(FriendsMatchPage, EachStepsLabelsFollowTheBusyFlagTheHostAndTheFoundMatch) {
  const WorldAtlas atlas = pickerAtlas();
  const UtcTime now = matchRound().start;
  FriendsMatchState s;
  s.step = FriendsStep::host;
  // The view is a snapshot of the state, so it is built again after each change to s.
  FriendsMatchView v = friendsMatchView(s, atlas, now);
  EXPECT_FALSE(v.hostRunning);
  EXPECT_EQ(v.startLabel, QStringLiteral("ابدأ الاستضافة"));
  EXPECT_TRUE(v.startEnabled);
  EXPECT_EQ(v.speedDescription, QStringLiteral("يوم كل 12 ثانية"));
  EXPECT_EQ(v.countryName, QStringLiteral("دولة عشوائية"));
  s.busy = true;
  v = friendsMatchView(s, atlas, now);
  EXPECT_EQ(v.startLabel, QStringLiteral("يجهّز العالم…"));
  EXPECT_FALSE(v.startEnabled);

  // Starting from a fresh state drops the busy flag, which would otherwise carry over into the
  // running host's view.
  s = {};
  s.step = FriendsStep::host;
  s.hosting = true;
  s.hostPort = 8080;
  s.addresses = {"192.168.0.3"};
  // CEX is the fifth country of pickerAtlas. With no country set, as above, the view shows the
  // random row's name instead.
  s.country = "CEX";
  v = friendsMatchView(s, atlas, now);
  EXPECT_TRUE(v.hostRunning);
  EXPECT_EQ(v.box.main, QStringLiteral("192.168.0.3:8080"));
  EXPECT_EQ(v.countryName, QStringLiteral("المغرب"));
  EXPECT_FALSE(v.card);

  s = {};
  s.step = FriendsStep::join;
  s.busy = true;
  v = friendsMatchView(s, atlas, now);
  EXPECT_EQ(v.searchLabel, QStringLiteral("يبحث…"));
  EXPECT_FALSE(v.searchEnabled);
  EXPECT_FALSE(v.matchFound);
  // busy is still true from the search above, so this shows that a found match takes precedence
  // over it for the search label, while play stays disabled.
  s.serverKnown = true;
  s.round = matchRound();
  v = friendsMatchView(s, atlas, now);
  EXPECT_TRUE(v.matchFound);
  EXPECT_EQ(v.searchLabel, QStringLiteral("ابحث عن المباراة"))
      << "a search after a found match keeps its label";
  EXPECT_TRUE(v.card);
  EXPECT_FALSE(v.playEnabled);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
