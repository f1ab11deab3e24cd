/*
 * Checks which titles a player's country bears, what they weigh and in which order they come.
 * Tests that need a world build a fresh Round, alter its state, president, province counts or
 * honours, and read the outcome through view(), whose callbacks look the figures up in that Round.
 * Most compare only ids and weights in order; names, icons and descriptions have checks of their
 * own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "rules/titles.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;

// The variation selector that asks for the emoji form of the sign before it. It has no visible
// shape of its own, so it is spelled as bytes and joined to the icons that need it.
const std::string kVariation = "\xEF\xB8\x8F";  // U+FE0F

// An online world where Kestria is a player's country, with the council,
// province counts and honours of the running round held beside it.
struct Round {
  GameState state = fixtureState();
  // Empty while nobody presides over the council.
  std::optional<int> president;
  std::map<int, int> controlled;
  std::map<int, std::vector<PlayerTitle>> honours;

  // Kestria goes into both lists, so a test can empty humans alone and leave the country a
  // player's.
  Round() {
    state.settings.online = true;
    state.players = {fc::kestria};
    state.humans = {fc::kestria};
  }

  // Stores a blank record over any the country had and returns a reference to the stored one, for
  // the test to fill in. A second call for the same country would wipe the figures set before it.
  SeasonRecord& season(int country) {
    SeasonRecord record;
    record.country = country;
    state.seasonRecords[country] = record;
    return state.seasonRecords[country];
  }

  // The leader is not added to the members, so callers list it themselves; a case can thereby
  // build a bloc of the leader alone.
  void leadBloc(int leader, std::vector<std::int64_t> members) {
    Bloc b;
    // Taken from the number of blocs before the push, so two blocs made in a row get different
    // ids.
    b.id = "b" + std::to_string(state.blocs.size());
    b.leader = leader;
    b.members = std::move(members);
    state.blocs.push_back(std::move(b));
  }

  // The callbacks capture this, so the view must not outlive the Round. They look up with find,
  // which leaves the maps unchanged in a const method, and answer 0 provinces or no honours for a
  // country without an entry.
  TitleView view() const {
    return {state, president,
            [this](int c) {
              const auto it = controlled.find(c);
              return it == controlled.end() ? 0 : it->second;
            },
            [this](int c) {
              const auto it = honours.find(c);
              return it == honours.end() ? std::vector<PlayerTitle>{} : it->second;
            }};
  }

  // Cuts each title down to id and weight and keeps the order, so one comparison covers which
  // titles there are, what they weigh and how they are sorted.
  std::vector<std::pair<std::string, int>> titles(int country = fc::kestria) const {
    std::vector<std::pair<std::string, int>> out;
    for (const PlayerTitle& t : titlesOf(view(), country)) out.emplace_back(t.id, t.weight);
    return out;
  }
};

using Titles = std::vector<std::pair<std::string, int>>;

TEST(PlayerTitles, FixedTitles) {
  struct Case {
    const PlayerTitle& title;
    const char* id;
    int weight;
    bool variation;
  };
  const Case cases[] = {
      {PlayerTitle::president(), "president", 100, true},
      {PlayerTitle::permanent(), "permanent", 90, true},
      {PlayerTitle::bloc(), "bloc", 80, false},
      {PlayerTitle::admin(), "admin", 1000, true},
      {PlayerTitle::mod(), "mod", 900, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.title.id, c.id);
    EXPECT_EQ(c.title.weight, c.weight) << c.id;
    EXPECT_EQ(c.title.icon.ends_with(kVariation), c.variation) << c.id;
  }
  EXPECT_EQ(PlayerTitle::president().icon, "\xE2\x9A\x96" + kVariation);
  EXPECT_EQ(PlayerTitle::bloc().icon, "\xF0\x9F\x91\x91");
  EXPECT_EQ(PlayerTitle::admin().name, "مطور اللعبة");
}

TEST(PlayerTitles, NoneWhereTheCountryCannotBearThem) {
  struct Case {
    const char* what;
    std::function<void(Round&)> set;
    int country;
  };
  const Case cases[] = {
      {"offline world", [](Round& r) { r.state.settings.online = false; }, fc::kestria},
      {"not a player's country", [](Round&) {}, fc::baltora},
      {"dead country", [](Round& r) { r.state.countries[fc::kestria].alive = false; }, fc::kestria},
      {"negative index", [](Round&) {}, -1},
      {"index past the list", [](Round&) {}, fc::count},
  };
  for (const Case& c : cases) {
    Round r;
    // Both Kestria and Baltora get a council seat and a bloc of two, and Kestria a season record
    // and an honour as well. The empty result must then come from the case's own condition, not
    // from a lack of merit.
    r.state.council.permanent = {fc::kestria, fc::baltora};
    r.leadBloc(fc::kestria, {fc::kestria, fc::sundar});
    r.leadBloc(fc::baltora, {fc::baltora, fc::sundar});
    r.season(fc::kestria).battlesWon = 50;
    r.honours[fc::kestria] = {{"h", "x", "n", "d", 10}};
    // Runs after the merits are in place, so a case can switch the world offline or kill the
    // country without being overwritten.
    c.set(r);
    EXPECT_TRUE(r.titles(c.country).empty()) << c.what;
    EXPECT_EQ(topTitleOf(r.view(), c.country), std::nullopt) << c.what;
  }
}

TEST(PlayerTitles, SeasonFiguresAndTheirWeights) {
  struct Case {
    int gained, battles, treaties, goodDays;
    Titles titles;
  };
  // The first row stays one short of each threshold and the second just reaches it: 3 provinces,
  // 10 battles, 8 treaties, 60 good days. Weights then grow up to a ceiling: 10 battles give 61,
  // while 95 and 500 both give 69, and 39 treaties already reach 59. The happy title stays at 40
  // however many days there are.
  const Case cases[] = {
      {2, 9, 7, 59, {}},
      {3, 10, 8, 60, {{"conqueror", 73}, {"battles", 61}, {"peace", 52}, {"happy", 40}}},
      {15, 95, 40, 1000, {{"conqueror", 79}, {"battles", 69}, {"peace", 59}, {"happy", 40}}},
      {0, 500, 400, 0, {{"battles", 69}, {"peace", 59}}},
      {-4, 0, 39, 0, {{"peace", 59}}},
  };
  for (const Case& c : cases) {
    Round r;
    SeasonRecord& record = r.season(fc::kestria);
    record.startProvinces = 4;
    record.battlesWon = c.battles;
    record.treatiesSigned = c.treaties;
    record.goodDays = c.goodDays;
    // The gain is what the country holds now less its start of 4. A gain of 15 means 19 provinces,
    // and -4 means none left, which must not count as conquest.
    r.controlled[fc::kestria] = 4 + c.gained;
    EXPECT_EQ(r.titles(), c.titles) << c.gained << " " << c.battles << " " << c.treaties << " " << c.goodDays;
  }
}

TEST(PlayerTitles, SeasonTitlesTellTheirNumber) {
  Round r;
  SeasonRecord& record = r.season(fc::kestria);
  record.startProvinces = 1;
  record.battlesWon = 1234;
  record.treatiesSigned = 8;
  record.goodDays = 60;
  // 16 provinces held less 1 at the start gives the 15 in the conqueror's description.
  r.controlled[fc::kestria] = 16;
  std::map<std::string, PlayerTitle> byId;
  for (const PlayerTitle& t : titlesOf(r.view(), fc::kestria)) byId.emplace(t.id, t);
  // Must hold before the lookups below, since at() throws for a missing id.
  ASSERT_EQ(byId.size(), 4u);
  EXPECT_EQ(byId.at("conqueror").description, "كسب 15 إقليماً منذ بدايته");
  EXPECT_EQ(byId.at("conqueror").name, "الفاتح");
  EXPECT_EQ(byId.at("conqueror").icon, "\xF0\x9F\x8F\xB0");
  EXPECT_EQ(byId.at("battles").description, "ربح 1234 معركة");  // no digit grouping
  EXPECT_EQ(byId.at("battles").icon, "\xE2\x9A\x94" + kVariation);
  EXPECT_EQ(byId.at("peace").description, "وقّع 8 معاهدة");
  EXPECT_EQ(byId.at("peace").icon, "\xF0\x9F\x95\x8A" + kVariation);
  EXPECT_EQ(byId.at("happy").description, "60 يوماً من الرضا والاستقرار");
  EXPECT_EQ(byId.at("happy").name, "الشعب السعيد");
}

TEST(PlayerTitles, CouncilAndBlocs) {
  struct Case {
    const char* what;
    std::function<void(Round&)> set;
    Titles titles;
  };
  // No case sets a season record or an honour, so the expected lists come from the council and
  // blocs alone. A president with a permanent seat bears the president title only, and leading two
  // blocs still yields a single title.
  const Case cases[] = {
      {"bloc of the leader alone", [](Round& r) { r.leadBloc(fc::kestria, {fc::kestria}); }, {}},
      {"bloc of two",
       [](Round& r) {
         r.leadBloc(fc::kestria, {fc::kestria, fc::sundar});
       },
       {{"bloc", 80}}},
      {"two blocs give one title",
       [](Round& r) {
         r.leadBloc(fc::kestria, {fc::kestria, fc::sundar});
         r.leadBloc(fc::kestria, {fc::kestria, fc::mirel});
       },
       {{"bloc", 80}}},
      {"member of another's bloc",
       [](Round& r) {
         r.leadBloc(fc::sundar, {fc::sundar, fc::kestria});
       },
       {}},
      {"permanent member",
       [](Round& r) {
         r.state.council.permanent = {fc::baltora, fc::kestria};
       },
       {{"permanent", 90}}},
      {"president outranks permanent",
       [](Round& r) {
         r.state.council.permanent = {fc::kestria};
         r.president = fc::kestria;
       },
       {{"president", 100}}},
      {"another country presides",
       [](Round& r) {
         r.state.council.permanent = {fc::kestria};
         r.president = fc::baltora;
       },
       {{"permanent", 90}}},
  };
  for (const Case& c : cases) {
    Round r;
    c.set(r);
    EXPECT_EQ(r.titles(), c.titles) << c.what;
  }
}

TEST(PlayerTitles, OrderedBestFirstWithEqualWeightsInTheOrderAdded) {
  Round r;
  r.state.council.permanent = {fc::kestria};
  r.leadBloc(fc::kestria, {fc::kestria, fc::sundar, fc::mirel});
  r.season(fc::kestria).battlesWon = 30;
  // 30 battles give 63, the same scale on which 10 give 61.
  EXPECT_EQ(r.titles(), (Titles{{"permanent", 90}, {"bloc", 80}, {"battles", 63}}));

  // Given out of order on purpose of the check: the heaviest honour stands last and the lightest
  // first. The one weighing 80 ties with the bloc title and must come after it, because honours
  // are added later and equal weights keep their order.
  r.honours[fc::kestria] = {{"king_oil", "👑", "ملك النفط", "أكبر منتج لـالنفط في العالم", 49},
                            {"tie", "x", "n", "d", 80},
                            {"best", "y", "n", "d", 95}};
  EXPECT_EQ(
      r.titles(),
      (Titles{
          {"best", 95}, {"permanent", 90}, {"bloc", 80}, {"tie", 80}, {"battles", 63}, {"king_oil", 49}}));
  const std::optional<PlayerTitle> top = topTitleOf(r.view(), fc::kestria);
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->id, "best");
  // An honour keeps every field it came with.
  EXPECT_EQ(titlesOf(r.view(), fc::kestria).back(), r.honours[fc::kestria][0]);
}

TEST(PlayerTitles, WithoutASeasonRecordOnlyCouncilBlocAndHonours) {
  Round r;
  r.state.council.permanent = {fc::kestria};
  r.leadBloc(fc::kestria, {fc::kestria, fc::sundar});
  // Twenty provinces would be a large gain if a missing record counted as a start of 0; no
  // conqueror title may come of it.
  r.controlled[fc::kestria] = 20;
  r.season(fc::baltora).battlesWon = 99;  // someone else's record
  r.honours[fc::kestria] = {{"h", "x", "n", "d", 10}};
  EXPECT_EQ(r.titles(), (Titles{{"permanent", 90}, {"bloc", 80}, {"h", 10}}));
}

TEST(PlayerTitles, AwayPlayerStillBearsTitles) {
  // A player who left the round keeps the country and its titles.
  Round r;
  // Only humans is emptied; players still lists Kestria, and that is what the titles depend on.
  r.state.humans = {};
  r.state.council.permanent = {fc::kestria};
  EXPECT_EQ(r.titles(), (Titles{{"permanent", 90}}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
