/*
 * Judges which achievements a game state meets and turns experience into a commander rank. An
 * achievement's test receives the GameState alone and reads counters, the year, the outcome, the
 * player's country, or the provinces, blocs and fleets. Tests that index the country list or
 * compare an owner with the player check the player index first. Both rank functions walk one
 * ascending threshold table. The tables are built on first use and handed out by reference, and
 * the state is only read.
 */
#include "rules/achievements.h"

#include <algorithm>

#include "model/enum_table.h"
#include "model/game_state.h"

namespace dravik {

namespace {

// A player index outside the country list (an edited save) meets nothing that
// is about the player, instead of reading past the list or matching neutral land.
bool _validPlayer(const GameState& s) {
  return s.player >= 0 && s.player < s.n();
}

// Test is a template parameter so that it may be a lambda with captures, which the plain function
// pointer in AchievementDef cannot hold. The underdog row needs this to carry the starting rank.
template <class Test>
bool _playerMeets(const GameState& s, Test test) {
  // The index check must stay on the left of &&: it ends the evaluation before a negative player
  // is cast to size_t, where -1 would become a huge index. An invalid player gives false even for
  // tests that low values meet, such as corruption below 10.
  return _validPlayer(s) && test(s.countries[static_cast<std::size_t>(s.player)]);
}

// Counts where the player holds the land now: an occupied province of its own
// does not count, one it occupies does.
bool _hasBuilding(const GameState& s, BuildingType type) {
  return _validPlayer(s) && std::any_of(s.provinces.begin(), s.provinces.end(), [&](const ProvinceState& p) {
           return p.controller() == s.player && p.find(type) != nullptr;
         });
}

// One bloc is enough. With minMembers 0 the size test passes for any bloc, so bloc_founder asks
// only for leadership; bloc_leader passes 10, so a member list of 9 fails and one of 10 passes.
bool _leadsBloc(const GameState& s, std::size_t minMembers) {
  return _validPlayer(s) && std::any_of(s.blocs.begin(), s.blocs.end(), [&](const Bloc& b) {
           return b.leader == s.player && b.members.size() >= minMembers;
         });
}

}  // namespace

// The row lambdas capture nothing, since AchievementCheck is a plain function pointer. They also
// remember nothing: a row about approval or rank can be met now and not later, so whoever calls
// the test has to record the unlocking under the row's id.
const std::vector<AchievementDef>& achievementDefs() {
  static const std::vector<AchievementDef> table = {
      {"first_build", "حجر الأساس", "أكمل أول مشروع بناء", "construction", 20,
       [](const GameState& s) { return s.statOf("built") >= 1; }},
      {"builder_25", "باني الأمة", "أكمل 25 مشروعاً", "apartment", 60,
       [](const GameState& s) { return s.statOf("built") >= 25; }},
      {"builder_100", "نهضة شاملة", "أكمل 100 مشروع", "location_city", 150,
       [](const GameState& s) { return s.statOf("built") >= 100; }},
      {"mega_city", "مدينة المستقبل", "ابنِ مدينة ذكية عملاقة", "domain", 150,
       [](const GameState& s) { return _hasBuilding(s, BuildingType::smartCity); }},
      {"space_age", "عصر الفضاء", "امتلك مركز إطلاق فضائي", "rocket_launch", 100,
       [](const GameState& s) { return _hasBuilding(s, BuildingType::spaceCenter); }},
      {"chip_nation", "دولة الرقائق", "امتلك مصنع رقائق إلكترونية", "developer_board", 80,
       [](const GameState& s) { return _hasBuilding(s, BuildingType::chipFab); }},
      {"nuclear_power", "الذرة السلمية", "امتلك محطة طاقة نووية", "bolt", 60,
       [](const GameState& s) { return _hasBuilding(s, BuildingType::nuclearPlant); }},
      {"first_victory", "النصر الأول", "انتصر في معركة", "military_tech", 30,
       [](const GameState& s) { return s.statOf("battlesWon") >= 1; }},
      {"veteran", "قائد مخضرم", "انتصر في 25 معركة", "workspace_premium", 120,
       [](const GameState& s) { return s.statOf("battlesWon") >= 25; }},
      {"war_won", "نصر الحرب", "اكسب حرباً بشروط لصالحك", "emoji_events", 100,
       [](const GameState& s) { return s.statOf("warsWon") >= 1; }},
      {"conqueror", "الفاتح", "سيطر على 15 إقليماً معادياً", "flag", 120,
       [](const GameState& s) { return s.statOf("provincesCaptured") >= 15; }},
      {"survivor", "الصمود", "انجُ من حرب أُعلنت عليك واحتفظ بعاصمتك", "shield", 80,
       // The war system counts a successful defence under the plain key, online too.
       [](const GameState& s) { return s.stat("defendedWars") >= 1; }},
      {"diplomat", "الدبلوماسي", "وقّع 10 معاهدات", "handshake", 60,
       [](const GameState& s) { return s.statOf("treaties") >= 10; }},
      {"grand_diplomat", "مهندس التحالفات", "وقّع 30 معاهدة", "diversity_3", 140,
       [](const GameState& s) { return s.statOf("treaties") >= 30; }},
      {"bloc_founder", "المؤسس", "أسس تكتلاً دولياً", "hub", 60,
       [](const GameState& s) { return _leadsBloc(s, 0); }},
      {"bloc_leader", "زعيم التكتل", "قُد تكتلاً من 10 دول", "groups", 150,
       [](const GameState& s) { return _leadsBloc(s, 10); }},
      {"peacemaker", "صانع السلام", "نجحت وساطتك في وقف حرب", "volunteer_activism", 100,
       [](const GameState& s) { return s.statOf("mediations") >= 1; }},
      {"council_seat", "مقعد في المجلس", "افز بمقعد في مجلس الأمن العالمي", "account_balance", 80,
       [](const GameState& s) { return s.statOf("councilSeats") >= 1; }},
      {"elected", "تفويض شعبي", "افز في انتخابات وطنية", "how_to_vote", 60,
       [](const GameState& s) { return s.statOf("electionsWon") >= 1; }},
      {"beloved", "محبوب الجماهير", "ارفع الرضا الشعبي فوق 85%", "favorite", 80,
       [](const GameState& s) {
         return _playerMeets(s, [](const CountryState& c) { return c.approval >= 85; });
       }},
      {"iron_order", "الاستقرار التام", "ارفع الاستقرار فوق 90", "balance", 80,
       [](const GameState& s) {
         return _playerMeets(s, [](const CountryState& c) { return c.stability >= 90; });
       }},
      {"clean_hands", "اليد النظيفة", "اخفض الفساد تحت 10", "gavel", 100,
       [](const GameState& s) {
         return _playerMeets(s, [](const CountryState& c) { return c.corruption < 10; });
       }},
      {"debt_free", "بلا ديون", "اخفض الدين العام تحت 15% من الناتج", "savings", 100,
       [](const GameState& s) {
         // The ratio is formed only for a positive GDP, which avoids dividing by zero. A debt of
         // 140 on a GDP of 1000 gives 0.14 and meets the row; 160 gives 0.16 and does not.
         return _playerMeets(s,
                             [](const CountryState& c) { return (c.gdp > 0 ? c.debt / c.gdp : 0) < 0.15; });
       }},
      {"treasure", "خزينة عامرة", "اجمع احتياطياً يساوي 50% من الناتج", "account_balance_wallet", 100,
       [](const GameState& s) {
         return _playerMeets(s, [](const CountryState& c) { return c.treasury > 0.5 * c.gdp; });
       }},
      {"miracle", "المعجزة الاقتصادية", "ضاعف الناتج المحلي", "trending_up", 160,
       [](const GameState& s) {
         // The emptiness test must come before front(), which is undefined on an empty container.
         // The comparison is with the first entry held: 100 there and 200 now meets the row.
         return _playerMeets(s, [](const CountryState& c) {
           return !c.history.empty() && c.gdp >= 2 * c.history.front().gdp;
         });
       }},
      {"growth_star", "نجم النمو", "حقق نمواً سنوياً فوق 7%", "rocket", 80,
       [](const GameState& s) {
         return _playerMeets(s, [](const CountryState& c) { return c.growth >= 0.07; });
       }},
      {"top20", "نادي العشرين", "ادخل أفضل 20 دولة في مؤشر القوة", "leaderboard", 60,
       [](const GameState& s) {
         // The lower bound keeps a rank of 0 from passing as better than first place.
         return _playerMeets(s, [](const CountryState& c) { return c.rank >= 1 && c.rank <= 20; });
       }},
      {"top5", "القوى الخمس", "ادخل أفضل 5 دول", "star", 140,
       [](const GameState& s) {
         return _playerMeets(s, [](const CountryState& c) { return c.rank >= 1 && c.rank <= 5; });
       }},
      {"number_one", "الأول عالمياً", "تصدّر مؤشر القوة الوطنية", "emoji_events", 250,
       [](const GameState& s) { return _playerMeets(s, [](const CountryState& c) { return c.rank == 1; }); }},
      {"underdog", "من القاع إلى القمة", "تقدّم 50 مركزاً عن ترتيبك الأول", "north", 200,
       // The first ranking is stored once for the world, never per player.
       [](const GameState& s) {
         // Read here and captured by value, because the inner test sees only the country. A start
         // of 120 and a rank of 70 differ by exactly 50 and meet the row; a rank of 71 does not.
         const double start = s.stat("startRank");
         return _playerMeets(
             s, [start](const CountryState& c) { return start - static_cast<double>(c.rank) >= 50; });
       }},
      {"scientist", "نهضة علمية", "أكمل 10 أبحاث", "science", 80,
       [](const GameState& s) { return s.statOf("techs") >= 10; }},
      {"pinnacle", "قمة التقنية", "بلغ المستوى 5 في أي فرع", "auto_awesome", 120,
       [](const GameState& s) {
         return _playerMeets(s, [](const CountryState& c) {
           const auto branches = allValues<TechBranch>();
           return std::any_of(branches.begin(), branches.end(),
                              [&](TechBranch b) { return c.techLevel(b) > 4; });
         });
       }},
      {"spymaster", "سيد الظلال", "نفّذ 10 عمليات استخبارية ناجحة", "visibility", 100,
       [](const GameState& s) { return s.statOf("opsSuccess") >= 10; }},
      {"blockade", "سيد البحار", "افرض حصاراً بحرياً على عدو", "sailing", 80,
       [](const GameState& s) {
         return _validPlayer(s) && std::any_of(s.fleets.begin(), s.fleets.end(), [&](const Fleet& f) {
                  return f.owner == s.player && f.targetCountry.has_value();
                });
       }},
      {"strategist", "الاستراتيجي", "نفّذ عملية مشتركة مع حلفائك", "route", 100,
       [](const GameState& s) { return s.statOf("operations") >= 1; }},
      {"decade", "عقد من الحكم", "احكم حتى عام 2036", "event", 120,
       [](const GameState& s) { return s.year() >= 2036; }},
      {"full_campaign", "نهاية الحملة", "أكمل الحملة حتى 2040", "flag_circle", 300,
       [](const GameState& s) { return s.outcome.over() && s.year() >= 2040; }},
      {"victory", "النصر", "حقق أي طريق للفوز", "military_tech", 400,
       [](const GameState& s) { return s.outcome.status == "victory"; }},
  };
  return table;
}

// Rows must stay in ascending order: commanderRank lets the last match win, and rankProgress stops
// at the first threshold above xp and subtracts its neighbour.
const std::vector<CommanderRank>& commanderRanks() {
  static const std::vector<CommanderRank> table = {
      {0, "ملازم"},           {200, "نقيب"},          {600, "رائد"},
      {1200, "عقيد"},         {2200, "عميد"},         {3600, "لواء"},
      {5500, "فريق أول"},     {8000, "رئيس الأركان"}, {11500, "القائد الأعلى"},
      {16000, "زعيم تاريخي"},
  };
  return table;
}

std::string commanderRank(std::int64_t xp) {
  const auto& ranks = commanderRanks();
  std::string name = ranks.front().name;
  // Each match overwrites the one before. For 700 the thresholds 0, 200 and 600 match and 1200
  // does not, so the third name remains. Negative xp matches none and keeps the first name set
  // above.
  for (const CommanderRank& r : ranks) {
    if (r.threshold <= xp) name = r.name;
  }
  return name;
}

// Finds the first threshold above xp and measures from the one before it. For 700 that is 1200
// after 600, giving (100, 600); exactly 600 gives (0, 600).
std::pair<std::int64_t, std::int64_t> rankProgress(std::int64_t xp) {
  const auto& ranks = commanderRanks();
  // Starts at 1 because the body reads the row at next - 1.
  for (std::size_t next = 1; next < ranks.size(); ++next) {
    if (xp < ranks[next].threshold) {
      const std::int64_t from = ranks[next - 1].threshold;
      return {xp - from, ranks[next].threshold - from};
    }
  }
  // Reached from 16000 upwards, where no next threshold exists. The pair divides to 1, a full bar,
  // and its second part is not zero.
  return {1, 1};
}

}  // namespace dravik
