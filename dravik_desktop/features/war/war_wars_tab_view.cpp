// What the wars tab shows, read from the world: the wars, a war's card, the joint targets and
// a peace's draft, terms and chance.

#include "features/war/war_wars_tab_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/war/war_wars_tab_parts.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Turns the current game state into plain view structs of ready text, numbers and colours, without
// changing the world. One group of functions sorts the wars and fills a war's card; another lists
// joint targets and then makes their rows. For peace, the setup fixes the enemy leader and the
// limits, a draft collects the choices, and each view call converts that draft into terms and asks
// the war system for the chance. Results are snapshots, so they must be computed again once the
// state or the draft changes.
constexpr std::size_t kEndedShown = 8;

// How long a war has lasted: "منذ 12 يوماً", "منذ يومين", and "منذ اليوم" on its first day rather than
// a count of none.
QString _since(std::int64_t days) {
  if (days <= 0) return QStringLiteral("منذ اليوم");
  return QStringLiteral("منذ ") + counted(days, nouns::day, CountCase::after);
}

QString _names(const GameState& state, const std::vector<std::int64_t>& countries) {
  QStringList names;
  for (std::int64_t c : countries) names << qtext(state.nameOf(static_cast<int>(c)));
  return names.join(QStringLiteral("، "));
}

// Adds up the losses of the listed countries; one with no entry in the war's losses counts as 0.
std::int64_t _sum(const War& war, const std::vector<std::int64_t>& countries) {
  std::int64_t total = 0;
  for (std::int64_t c : countries) total += war.losses.valueOr(c, 0);
  return total;
}

// The braces pick the iterator-range constructor, as iterators cannot become int elements; each id
// is narrowed to int for the war system's calls.
std::vector<int> _asInts(const std::vector<std::int64_t>& countries) {
  return {countries.begin(), countries.end()};
}

bool _contains(const std::vector<std::int64_t>& list, std::int64_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

/// Who leads the other side against the player.
int _enemyLeader(const War& war, int player) {
  // For a player on neither side this falls to the attackers' leader, so the answer only means
  // something for a war the player is in.
  return static_cast<int>(war.onAttackerSide(player) ? war.leaderD() : war.leaderA());
}

}  // namespace

WarsTabView warsTabView(const GameState& state) {
  WarsTabView view;
  const int player = state.player;
  for (const War& war : state.wars) {
    if (!war.active) continue;
    if (war.involves(player)) {
      view.ours.push_back(war.id);
      continue;
    }
    // The score is shown as stored, where a positive number favours the attackers; only the
    // player's own cards turn it to our point of view.
    view.world.push_back({.war = war.id,
                          .name = qtext(war.name),
                          .line = _since(state.day - war.startDay) + QStringLiteral(" · النتيجة ") +
                                  QString::number(std::lround(war.score))});
  }
  // Walks from the back of the list, so newest means latest in the list, not latest to end. Active
  // wars are skipped without using up a place: with ten ended wars, the last eight are shown.
  for (auto it = state.wars.rbegin(); it != state.wars.rend() && view.ended.size() < kEndedShown; ++it) {
    if (it->active) continue;
    view.ended.push_back(QStringLiteral("• ") + qtext(it->name) + QStringLiteral(": ") +
                         (it->result ? qtext(*it->result) : QString()));
  }
  return view;
}

WarCardView warCardView(const GameController& controller, const War& war) {
  const GameState& state = controller.state();
  const WarSystem& wars = controller.sim().war();
  const int player = state.player;
  const bool attacking = war.onAttackerSide(player);
  const std::vector<std::int64_t>& ours = war.alliesOf(player);
  const std::vector<std::int64_t>& enemies = war.enemiesOf(player);
  WarCardView view;
  view.title = qtext(war.name);
  const auto goals = warGoalNames();
  const std::string* goal = goals.get(war.goal);
  view.goalLine = QStringLiteral("الهدف: ") + (goal ? qtext(*goal) : QString()) + QStringLiteral(" · ") +
                  _since(state.day - war.startDay);
  // The last day of the ceasefire still counts as covered.
  if (war.ceasefireUntil >= state.day) view.goalLine += QStringLiteral(" · هدنة سارية");
  view.ourSide = QStringLiteral("معسكرنا: ") + _names(state, ours);
  view.enemySide = QStringLiteral("العدو: ") + _names(state, enemies);
  // The stored score is from the attackers' side, so a defender sees it negated. A score of -30
  // while we defend gives x = 30, the text "+30" and a meter of 130 / 200 = 0.65.
  const double x = attacking ? war.score : -war.score;
  view.scoreGood = x >= 0;
  // Only the plus needs adding, since a negative number brings its own sign. The sign is judged
  // before rounding: -0.4 reads "0" without a plus and is not good.
  view.scoreText = view.scoreGood ? QStringLiteral("+") + QString::number(std::lround(x))
                                  : QString::number(std::lround(x));
  view.meter = std::clamp((100 + x) / 200, 0.0, 1.0);
  // Both counts cover whole camps: what our side occupies in this war, then what the enemy side
  // does.
  const std::size_t held = wars.occupiedBy(war, _asInts(ours)).size();
  const std::size_t lost = wars.occupiedBy(war, _asInts(enemies)).size();
  const double exhaustion = player >= 0 && static_cast<std::size_t>(player) < state.countries.size()
                                ? state.countries[static_cast<std::size_t>(player)].exhaustion
                                : 0;
  // Our side's victories out of all that either side won: 3 against 2 reads "3 / 5".
  const std::int64_t won = attacking ? war.attackerWins : war.defenderWins;
  view.stats = {
      {QStringLiteral("خسائرنا"), Fmt::count(static_cast<double>(_sum(war, ours)))},
      {QStringLiteral("خسائر العدو"), Fmt::count(static_cast<double>(_sum(war, enemies)))},
      {QStringLiteral("أقاليم نحتلها"), QString::number(held)},
      {QStringLiteral("أقاليمنا المحتلة"), QString::number(lost)},
      {QStringLiteral("إنهاك الحرب"), QString::number(std::lround(exhaustion)) + QStringLiteral("%")},
      {QStringLiteral("معارك مكسوبة"),
       QString::number(won) + QStringLiteral(" / ") + QString::number(war.attackerWins + war.defenderWins)},
  };
  view.leads = war.leaderA() == player || war.leaderD() == player;
  return view;
}

// Collects in two passes whose order is the order of the list: border provinces first, then
// capitals. An enemy capital on our border therefore keeps its earlier place and is not repeated.
std::vector<int> jointTargets(const GameController& controller, const War& war) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const std::vector<std::int64_t>& front = war.onAttackerSide(player) ? war.defenders : war.attackers;
  std::vector<int> targets;
  // One flag per province keeps out duplicates, as the same enemy province may touch several of
  // ours. The lambda indexes it unchecked, so both callers test the range first.
  std::vector<char> taken(state.provinces.size(), 0);
  auto add = [&targets, &taken](int p) {
    if (taken[static_cast<std::size_t>(p)]) return;
    taken[static_cast<std::size_t>(p)] = 1;
    targets.push_back(p);
  };
  if (war.involves(player)) {
    for (int own : sim.index.controlled(player))
      for (int next : sim.index.provinceNeighbors(own)) {
        if (next < 0 || static_cast<std::size_t>(next) >= state.provinces.size()) continue;
        // The present controller decides, not the owner, so land held by someone outside the enemy
        // side is passed over.
        if (_contains(front, state.provinces[static_cast<std::size_t>(next)].controller())) add(next);
      }
  }
  const auto& countries = state.atlasRef().countries;
  for (std::int64_t enemy : war.enemiesOf(player)) {
    if (enemy < 0 || static_cast<std::size_t>(enemy) >= countries.size()) continue;
    const int capital = countries[static_cast<std::size_t>(enemy)].capitalProvince;
    if (capital < 0 || static_cast<std::size_t>(capital) >= state.provinces.size()) continue;
    // A capital that has fallen to another country is no target here, though the border pass may
    // already have added it.
    if (state.provinces[static_cast<std::size_t>(capital)].controller() == enemy) add(capital);
  }
  return targets;
}

// Keeps the order of the targets and indexes both the state and the atlas unchecked, so it needs
// valid province numbers such as jointTargets returns.
std::vector<JointTargetRow> jointTargetRows(const GameState& state, const std::vector<int>& targets) {
  std::vector<JointTargetRow> rows;
  rows.reserve(targets.size());
  for (int p : targets) {
    const ProvinceState& site = state.provinces[static_cast<std::size_t>(p)];
    const bool capital = state.atlasRef().provinces[static_cast<std::size_t>(p)].capital;
    rows.push_back(
        {.province = p,
         .title = warProvinceName(state, p) + QStringLiteral(" — ") + qtext(state.nameOf(site.controller())),
         .subtitle = capital ? QStringLiteral("عاصمة!") : Fmt::people(site.population)});
  }
  return rows;
}

PeaceSetup peaceSetup(const GameController& controller, const War& war) {
  const GameState& state = controller.state();
  const int player = state.player;
  PeaceSetup setup;
  setup.enemyLeader = _enemyLeader(war, player);
  // Asks for everything our camp occupies, then keeps what the player itself holds; provinces
  // taken by allies are not offered for annexation.
  for (int p : controller.sim().war().occupiedBy(war, _asInts(war.alliesOf(player))))
    if (state.provinces[static_cast<std::size_t>(p)].occupier == player) setup.annexable.push_back(p);
  const double gdp =
      setup.enemyLeader >= 0 && static_cast<std::size_t>(setup.enemyLeader) < state.countries.size()
          ? state.countries[static_cast<std::size_t>(setup.enemyLeader)].gdp
          : 0;
  // A fifth of the enemy leader's gdp, but at least 1000: a gdp of 4000 gives 800 and so 1000,
  // while 50000 gives 10000. A leader outside the country list counts as gdp 0.
  setup.maxReparations = std::max(1000.0, 0.2 * gdp);
  return setup;
}

// Repeating the same choice changes nothing: a ticked province is not added twice, and unticking
// an absent one is ignored. Erasing keeps the others in the order they were ticked.
void PeaceDraft::toggle(int province, bool on) {
  const auto at = std::find(annex.begin(), annex.end(), province);
  if (on && at == annex.end()) annex.push_back(province);
  if (!on && at != annex.end()) annex.erase(at);
}

// The draft has no choice for demilitarizing, so that term is always off.
PeaceTerms peaceTerms(const PeaceDraft& draft) {
  return {.annex = draft.annex,
          .reparations = draft.reparations,
          .vassal = draft.vassal,
          .demilitarize = false,
          .white = draft.white};
}

PeaceView peaceView(const GameController& controller, const War& war, const PeaceSetup& setup,
                    const PeaceDraft& draft) {
  const GameState& state = controller.state();
  PeaceView view;
  const QString leader = qtext(state.nameOf(setup.enemyLeader));
  view.title = QStringLiteral("شروط السلام مع ") + leader;
  view.reparationsTitle = QStringLiteral("تعويضات: ") + Fmt::money(draft.reparations);
  // A human leader decides personally, so the view returns before any chance is computed. The
  // chance, its text and both colours keep their defaults, and humanLine has to be checked before
  // using them.
  if (state.isPlayer(setup.enemyLeader)) {
    view.humanLine =
        QStringLiteral("قائد ") + leader + QStringLiteral(" يقرر بنفسه: يصله عرضك ويقبله أو يرفضه.");
    return view;
  }
  view.chance = controller.sim().war().acceptance(war, peaceTerms(draft), setup.enemyLeader);
  view.chanceText = QStringLiteral("احتمال القبول: ") + QString::number(std::lround(100 * view.chance)) +
                    QStringLiteral("%");
  const ChanceTone tone = peaceChanceTone(view.chance);
  view.chanceColor = tone.text;
  view.meterColor = tone.bar;
  return view;
}

// Both limits are exclusive: exactly 0.6 is amber and exactly 0.3 has red text. The bar has no red
// step, so at 0.2 the text is red over an amber bar.
ChanceTone peaceChanceTone(double chance) {
  return {.text = chance > 0.6   ? Kit::green
                  : chance > 0.3 ? Kit::amber
                                 : Kit::red,
          .bar = chance > 0.6 ? Kit::green : Kit::amber};
}

}  // namespace dravik
