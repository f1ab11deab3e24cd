/*
 * Turns the game state into the lists, words and choices the council sheet shows, and the player's
 * picks into council commands. Nothing here changes the state or sends a command: the callers do
 * the sending. A draft takes its type from proposableResolutions, its country from councilTargets
 * and its details from councilMeasures or councilFineAmounts; councilProposal then packs them with
 * the war that councilWarWith finds. An online session changes which votes count as waiting and
 * which types may be filed. councilLists hands out pointers into the state, so its result has to
 * be used before the council's stored lists change.
 */
#include "features/diplomacy/council_sheet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/counted.h"
#include "ui/flags.h"
#include "ui/sheet_body.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/council/council_names.h"
#include "engine/council/council_system.h"
#include "model/council.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/wars.h"

namespace dravik {
namespace {

constexpr std::size_t kCouncilPastShown = 8;
constexpr std::size_t kCouncilViolationsShown = 30;
constexpr std::size_t kCouncilTargetsShown = 80;

}  // namespace

bool councilPlaysOnline(const GameController& controller) {
  return controller.online().session() != nullptr;
}

QString councilMemberName(const GameState& state, std::int64_t country) {
  return qtext(state.nameOf(static_cast<int>(country)));
}

QString councilTypeKey(ResolutionType type) {
  // The name is a string_view, which need not end in a null byte, so its length is passed along
  // with its data.
  const std::string_view name = toName(type);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// ---- Counters -----------------------------------------------------------------------------------

int councilVotesWaiting(const GameController& controller) {
  // The two modes count different things. In single player a non-member has no votes waiting, and
  // a member skips drafts aimed at its own country. Online only pending lifts count, and the
  // council system's liftVoters decides for each one whether the player may vote.
  const GameState& s = controller.state();
  const int player = s.player;
  int waiting = 0;
  if (!councilPlaysOnline(controller)) {
    if (!s.council.isMember(player)) return 0;
    for (const Resolution& r : s.council.resolutions)
      if (r.state == "pending" && !r.votes.contains(player) && r.target != player) ++waiting;
    return waiting;
  }
  const CouncilSystem& council = controller.sim().council();
  for (const Resolution& r : s.council.resolutions) {
    if (r.type != ResolutionType::lift || r.state != "pending" || r.votes.contains(player)) continue;
    const std::vector<int> voters = council.liftVoters(r);
    if (std::find(voters.begin(), voters.end(), player) != voters.end()) ++waiting;
  }
  return waiting;
}

int councilOpenViolations(const GameController& controller) {
  // The count has no ceiling, unlike the list in councilLists: with 45 open violations this gives
  // 45 while the list stops at 30.
  if (!councilPlaysOnline(controller)) return 0;
  const auto& all = controller.state().council.violations;
  return static_cast<int>(
      std::count_if(all.begin(), all.end(), [](const CouncilViolation& v) { return v.state == "open"; }));
}

// ---- Lists and choices --------------------------------------------------------------------------

CouncilLists councilLists(const GameState& state) {
  CouncilLists lists;
  const auto& all = state.council.resolutions;
  for (const Resolution& r : all) {
    // The last day of a resolution still counts as in force: on day 40 one passed until 40 is in
    // force, and one until 39 belongs to the past. A passed resolution without an end day reads as
    // 0, so from day 1 on it is past.
    if (r.state == "pending")
      lists.pending.push_back(&r);
    else if (r.state == "passed" && r.until.value_or(0) >= state.day)
      lists.inForce.push_back(&r);
  }
  // Walks backwards so that the limit of 8 keeps the newest. The in-force test has to match the
  // one in the loop above, or a resolution could show in both lists or in neither.
  for (auto it = all.rbegin(); it != all.rend() && lists.past.size() < kCouncilPastShown; ++it) {
    const bool inForce = it->state == "passed" && it->until.value_or(0) >= state.day;
    if (it->state != "pending" && !inForce) lists.past.push_back(&*it);
  }
  const auto& violations = state.council.violations;
  for (auto it = violations.rbegin();
       it != violations.rend() && lists.openViolations.size() < kCouncilViolationsShown; ++it)
    if (it->state == "open") lists.openViolations.push_back(&*it);
  return lists;
}

QString councilStatusWord(const std::string& state) {
  // "passed" gets the same word as "expired" because a passed resolution reaches the past list
  // once its term has run out, whatever its stored state still says. A state not named here falls
  // through to the word for rejected.
  if (state == "passed" || state == "expired") return QStringLiteral("أُقر");
  if (state == "vetoed") return QStringLiteral("نُقض");
  if (state == "lifted") return QStringLiteral("رُفع");
  if (state == "lapsed") return QStringLiteral("سقط: لم يوافق كل الأعضاء الدائمين");
  return QStringLiteral("رُفض");
}

std::vector<ResolutionType> proposableResolutions(bool online) {
  using T = ResolutionType;
  std::vector<ResolutionType> out;
  for (T type : allValues<ResolutionType>()) {
    // A permit and a debt complaint are asked for elsewhere; the engine refuses a truce in every world.
    if (type == T::nuclearPermit || type == T::debtRecovery || type == T::truce || type == T::lift) continue;
    // Ceasefire and peacekeeping are left out online, and fines are left out in single player.
    // What remains keeps the enum table's order.
    if (online && (type == T::ceasefire || type == T::peacekeeping)) continue;
    if (!online && type == T::fine) continue;
    out.push_back(type);
  }
  return out;
}

const std::vector<CouncilMeasure>& councilMeasures() {
  // Built on the first call and shared afterwards, so the returned reference stays valid.
  // Descriptions are matched to kSanctionMeasures by position alone: adding or reordering a
  // measure there needs the same change in this array.
  static const std::vector<CouncilMeasure> measures = [] {
    const char* descriptions[] = {
        "تخسر تجارتها مع العالم معظم قيمتها، ويُمنع الجميع من البيع لها أو الشراء منها في سوق الدول وسوق "
        "الأراضي",
        "لا تشتري سلاحاً من السوق، ويُمنع الجميع من بيعها السلاح أو إرسال دعم عسكري لها",
        "لا يقرضها البنك الدولي، ويُمنع الجميع من إقراضها أو تحويل الأموال لها",
        "لا تبيع نفطاً ولا غازاً ولا وقوداً ولا فحماً في السوق العالمي، ويُمنع الجميع من شرائها منها",
        "يقل نفوذها اليومي للنصف، ويُمنع الجميع من توقيع معاهدات معها أو زيارتها رسمياً",
        "يُمنع الجميع من استضافة طيرانها في مطاراتهم",
    };
    std::vector<CouncilMeasure> out;
    for (std::size_t i = 0; i < kSanctionMeasures.size(); ++i) {
      const std::string key(kSanctionMeasures[i]);
      out.push_back({key, qtext(measureName(key)), qtext(descriptions[i])});
    }
    return out;
  }();
  return measures;
}

const std::vector<double>& councilFineAmounts() {
  static const std::vector<double> amounts = {10000, 50000, 100000};
  return amounts;
}

QString councilFineLabel(double millions) {
  // Amounts are in millions and the label is in whole billions: 50000 / 1000 gives 50. An amount
  // that is not a multiple of 1000 would show rounded.
  return counted(std::lround(millions / 1000), nouns::billion) + QStringLiteral(" دولار");
}

void MeasurePick::toggle(const std::string& key) {
  // A key ticked again after being removed goes to the end. Starting from trade, ticking a second
  // key, then unticking and reticking trade leaves the second key first. The set may become empty,
  // which canSubmit reports.
  const auto at = std::find(ticked.begin(), ticked.end(), key);
  if (at == ticked.end())
    ticked.push_back(key);
  else
    ticked.erase(at);
}

bool MeasurePick::has(const std::string& key) const {
  return std::find(ticked.begin(), ticked.end(), key) != ticked.end();
}

std::vector<CouncilTargetRow> councilTargets(const GameState& state) {
  const int player = state.player;
  // Attackers of active wars come first, in the order the wars and their sides are stored, each
  // country once even if it attacks in several wars. The range check guards the later lookups by
  // index.
  std::vector<int> first;
  for (const War& war : state.wars) {
    if (!war.active) continue;
    for (std::int64_t a : war.attackers) {
      const auto c = static_cast<int>(a);
      if (c == player || c < 0 || c >= state.n()) continue;
      if (std::find(first.begin(), first.end(), c) == first.end()) first.push_back(c);
    }
  }
  std::vector<int> second;
  for (const CountryState& c : state.countries)
    if (c.alive && c.index != player && std::find(first.begin(), first.end(), c.index) == first.end())
      second.push_back(c.index);
  // Everyone else alive is sorted with humans ahead, then by the player's relation, lowest first:
  // a human at 20 comes before a computer country at -50. The sort is stable, so equal relations
  // keep the order of the country list.
  std::stable_sort(second.begin(), second.end(), [&state, player](int a, int b) {
    const bool ha = state.isHuman(a), hb = state.isHuman(b);
    if (ha != hb) return ha;
    return state.relation(player, a) < state.relation(player, b);
  });
  first.insert(first.end(), second.begin(), second.end());
  // The cut comes after the groups are joined, so it drops countries from the tail: attackers are
  // the last to be lost.
  if (first.size() > kCouncilTargetsShown) first.resize(kCouncilTargetsShown);

  const WorldAtlas& atlas = state.atlasRef();
  std::vector<CouncilTargetRow> rows;
  rows.reserve(first.size());
  for (int c : first) {
    // Looks at both sides of a war, so a defender is marked too, even though only attackers were
    // moved to the front.
    const bool atWar = std::any_of(state.wars.begin(), state.wars.end(),
                                   [c](const War& w) { return w.active && w.involves(c); });
    const QString id = static_cast<std::size_t>(c) < atlas.countries.size()
                           ? qtext(atlas.countries[static_cast<std::size_t>(c)].id)
                           : QString();
    rows.push_back({.country = c, .flag = id, .name = councilMemberName(state, c), .atWar = atWar});
  }
  return rows;
}

std::optional<std::int64_t> councilWarWith(const GameState& state, int country) {
  for (const War& war : state.wars)
    if (war.active && war.involves(country)) return war.id;
  return std::nullopt;
}

GameCommand councilProposal(const GameState& state, ResolutionType type, int target,
                            std::vector<std::string> measures, double amount,
                            std::optional<std::int64_t> violation) {
  // The war is attached whatever the type of draft; with the target at peace it stays empty.
  return GameCommand::councilPropose(type, target,
                                     {.war = councilWarWith(state, target),
                                      .measures = std::move(measures),
                                      .amount = amount,
                                      .violation = violation});
}

GameCommand councilLiftProposal(std::int64_t resolution) {
  // A lift names no country, hence -1; the resolution to be lifted travels in ref instead.
  return GameCommand::councilPropose(ResolutionType::lift, -1, {.ref = resolution});
}

}  // namespace dravik
