// The royal court read from the world: the crown, the vassals and overlords with what each allows,
// the sieges, the leading rulers and the houses that would accept a marriage.
#include "features/diplomacy/court_sheet_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/app_theme.h"
#include "features/country/letters_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/wax_seal.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/politics/dynasty_system.h"
#include "engine/war/combat_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/medieval_state.h"
#include "model/province_state.h"
#include "model/wars.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// QString::number adds no group separators, which suits the year of accession: 1187 stays 1187 and
// does not become 1,187.
QString _courtNum(std::int64_t n) {
  return QString::number(n);
}

QString _courtName(const GameState& state, int country) {
  return qtext(state.nameOf(country));
}

// Flags are looked up by the atlas id of the country. An index outside the atlas, such as -1,
// gives an empty string instead of a read out of bounds.
QString _courtFlag(const GameState& state, int country) {
  const auto& countries = state.atlasRef().countries;
  if (country < 0 || static_cast<std::size_t>(country) >= countries.size()) return {};
  return qtext(countries[static_cast<std::size_t>(country)].id);
}

// The last day still counts: with crisisUntil at 400, day 400 is in crisis and day 401 is not. The
// regency test in _crownView follows the same rule.
bool _courtCrisis(const RoyalHouse& house, std::int64_t day) {
  return house.crisisUntil >= day;
}

/// The active vassal treaty between the overlord and the vassal, -1 when none.
std::int64_t _courtTreaty(const GameState& state, int overlord, int vassal) {
  // Direction matters, as a is the overlord and b the vassal; with the two swapped the same treaty
  // is not found. Ended treaties stay out through the active flag.
  for (const Treaty& t : state.treaties)
    if (t.active && t.type == TreatyType::vassal && t.a == overlord && t.b == vassal) return t.id;
  return -1;
}

// Fills in only what is displayed. Action, button, treaty and command keep their defaults, and
// callers set them afterwards on rows the player can act on.
CourtRowView _courtRow(const GameState& state, int country, QString line, unsigned int color,
                       const char* icon) {
  return {.country = country,
          .flag = _courtFlag(state, country),
          .name = _courtName(state, country),
          .line = std::move(line),
          .color = color,
          .icon = icon};
}

std::optional<CrownView> _crownView(const GameController& controller) {
  const GameState& state = controller.state();
  const DynastySystem& dynasty = controller.sim().dynasty();
  const RoyalHouse* house = dynasty.houseOf(state.player);
  // A country without a royal house has no crown card at all; tick then starts the page with the
  // marriages.
  if (!house) return std::nullopt;
  CrownView crown;
  crown.vacant = _courtCrisis(*house, state.day);
  crown.head = crown.vacant ? QStringLiteral("العرش شاغر") : qtext(house->title) + u' ' + qtext(house->ruler);
  crown.house = qtext(house->dynasty) + QStringLiteral(" · ") + _courtName(state, state.player);
  // During a crisis there is no ruler whose age or reign could be given, so the line stays unset.
  if (!crown.vacant)
    crown.age = QStringLiteral("العمر: ") + counted(dynasty.ageOf(state.player), nouns::year) +
                QStringLiteral(" · على العرش منذ ") + _courtNum(house->reignSince);
  // Tested apart from the chain below, so a regency can be shown together with an heir, a missing
  // heir or a crisis.
  if (house->regencyUntil >= state.day)
    crown.regency = QStringLiteral("الحاكم طفل: وصيّ يحكم باسمه حتى يبلغ الرشد، والاستقرار أضعف.");
  // Exactly one of crisis, heir and noHeir is set by this chain, and a crisis hides the question
  // of the heir.
  if (crown.vacant) {
    crown.crisis = QStringLiteral("صراع على العرش حتى ") +
                   Fmt::date(letterDayDate(controller, house->crisisUntil)) +
                   QStringLiteral(": الخراج أقل والجيش أضعف والأقاليم تضطرب.");
  } else if (house->heir) {
    crown.heir = QStringLiteral("وليّ العهد: ") + qtext(*house->heir) + QStringLiteral(" (") +
                 counted(dynasty.heirAge(state.player).value_or(0), nouns::year) + u')';
  } else {
    crown.noHeir =
        QStringLiteral("لا وريث للعرش! إن مات الحاكم الآن اشتعل صراع على التاج. المصاهرة تقرّب ولادة وريث.");
  }
  return crown;
}

}  // namespace

// ---- The view model ------------------------------------------------------------------------------

bool fealtyOffered(double ownPower, double theirPower) {
  // Adding one to both sides keeps the division defined for a neighbour without an army: 5 against
  // 0 gives 6 / 1 = 6. It also softens the ratio between small powers: 11 against 3 gives 12 / 4 =
  // 3, not 3.67. Powers are expected not to be negative.
  return (ownPower + 1) / (theirPower + 1) >= kFealtyRatio;
}

// Collects the living houses for which marriageBlocker reports no obstacle, warmest relations
// first.
std::vector<int> marriageCandidates(const GameController& controller) {
  const GameState& state = controller.state();
  const DynastySystem& dynasty = controller.sim().dynasty();
  std::vector<int> out;
  for (const CountryState& c : state.countries)
    if (c.alive && c.index != state.player && !dynasty.marriageBlocker(state.player, c.index))
      out.push_back(c.index);
  // The stable sort keeps the order of the country list among equals. Countries 2, 5 and 8 with
  // relations 40, 10 and 40 come out as 2, 8, 5, so the list does not shuffle between openings.
  std::stable_sort(out.begin(), out.end(), [&state](int a, int b) {
    return state.relation(state.player, a) > state.relation(state.player, b);
  });
  return out;
}

std::vector<BrideRowView> brideRows(const GameController& controller) {
  const GameState& state = controller.state();
  const DynastySystem& dynasty = controller.sim().dynasty();
  std::vector<BrideRowView> rows;
  for (int c : marriageCandidates(controller)) {
    // The cut comes after sorting, so the houses left out are those with the coolest relations.
    if (rows.size() >= kBridesShown) break;
    rows.push_back({.country = c,
                    .flag = _courtFlag(state, c),
                    .name = _courtName(state, c),
                    .line = qtext(dynasty.rulerOf(c)) + QStringLiteral(" · العلاقات ") +
                            QString::number(std::lround(state.relation(state.player, c)))});
  }
  return rows;
}

namespace {

/// The sieges that concern the player, ours and those on our land, with the days gone and to go.
std::vector<SiegeView> _courtSieges(const Sim& sim, const GameState& state) {
  const int player = state.player;
  std::vector<SiegeView> sieges;
  const WorldAtlas& atlas = state.atlasRef();
  for (const ProvinceState& p : state.provinces) {
    // A negative besieger means no siege. A siege whose day count is not yet above zero is left
    // out as well.
    if (p.besieger < 0 || !(p.siegeDays > 0)) continue;
    const bool ours = p.besieger == player;
    // A siege laid by others concerns the player only where the player is the province's
    // controller.
    if (!ours && p.controller() != player) continue;
    // The estimate comes from the first army of the besieger found in the province; further armies
    // there do not alter it. It stays 0 when the besieger has none there.
    double expected = 0;
    for (const Army& army : state.armies)
      if (army.owner == p.besieger && army.province == p.index) {
        expected = sim.combat().siegeDays(p.index, army);
        break;
      }
    const QString province = qtext(atlas.provinces.at(static_cast<std::size_t>(p.index)).nameAr);
    // Days gone are rounded to the nearest and the expected length is rounded up: 3.4 days of 11.2
    // reads as 3 of 12.
    sieges.push_back(
        {.province = p.index,
         .ours = ours,
         .title = ours ? QStringLiteral("نحاصر ") + province
                       : _courtName(state, p.besieger) + QStringLiteral(" تحاصر ") + province,
         .line = QStringLiteral("مضى ") + QString::number(std::lround(p.siegeDays)) +
                 QStringLiteral(" من نحو ") + QString::number(static_cast<long long>(std::ceil(expected))) +
                 QStringLiteral(" يوماً. المجانيق وأبراج الحصار والمدافع تقصّره، والأسوار والقلاع تطيله.")});
  }
  return sieges;
}

/// The rulers of the leading houses, a crisis or a missing heir in red.
std::vector<CourtRowView> _courtRulers(const Sim& sim, const GameState& state) {
  const DynastySystem& dynasty = sim.dynasty();
  const int player = state.player;
  std::vector<CourtRowView> rulers;
  std::size_t listed = 0;
  for (int c : sim.score().ranking()) {
    // The player is skipped before the counter moves and so takes no place in the list.
    if (c == player) continue;
    // The place is counted before the house is looked up, so a ranked country without a house
    // still uses one up. With a limit of 2 and a first-ranked country without a house, only the
    // second is listed.
    if (listed++ >= kRulersListed) break;
    const RoyalHouse* house = dynasty.houseOf(c);
    if (!house) continue;
    const bool crisis = _courtCrisis(*house, state.day);
    QString line = crisis ? QStringLiteral("صراع على العرش")
                          : qtext(house->title) + u' ' + qtext(house->ruler) + QStringLiteral(" · ") +
                                counted(dynasty.ageOf(c), nouns::year) + QStringLiteral(" · ") +
                                (house->heir ? QStringLiteral("وريثه ") + qtext(*house->heir)
                                             : QStringLiteral("بلا وريث"));
    // Red marks a throne in crisis or without an heir, the two states in which the succession is
    // in doubt.
    rulers.push_back(
        _courtRow(state, c, std::move(line), crisis || !house->heir ? Kit::red : Kit::grey, "person"));
  }
  return rulers;
}

}  // namespace

// Only reads the game, so it can run at every change. The fealty part depends on its order: the
// overlord is found first because the candidate loop must exclude it, and the closing note needs
// the results of all three steps.
CourtView courtView(const GameController& controller) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const DynastySystem& dynasty = sim.dynasty();
  const int player = state.player;
  const MedievalState& medieval = state.medievalState;
  CourtView view;
  view.crown = _crownView(controller);

  // Marriages.
  for (const RoyalMarriage& m : medieval.marriages) {
    if (m.first != player && m.second != player) continue;
    // The player's house can stand on either side of a marriage. For player 3 both (3, 9) and (9,
    // 3) give 9.
    const int other = static_cast<int>(m.first == player ? m.second : m.first);
    view.marriages.push_back(_courtRow(state, other, qtext(m.text), kCourtHeart, "favorite"));
  }
  if (view.marriages.empty())
    view.noMarriage = QStringLiteral(
        "لا مصاهرة لبيتك بعد. الزواج السياسي يرفع العلاقات ويقرّب ولادة الوريث، ويعطي كل بيت حقاً في عرش الآخر "
        "إن مات ملكه بلا وريث.");

  // Fealty and tribute.
  const std::optional<int> overlord = dynasty.overlordOf(player);
  if (overlord) {
    // Tribute is kept under the country that pays, hence the player's index here and the vassal's
    // index in the loop below.
    CourtRowView row =
        _courtRow(state, *overlord,
                  QStringLiteral("أنت تابع لـ") + _courtName(state, *overlord) +
                      QStringLiteral(": دفعت حتى الآن ") + Fmt::money(medieval.tribute.valueOr(player, 0)),
                  Kit::red, "arrow_downward");
    row.action = CourtAction::revolt;
    row.button = QStringLiteral("خلع الطاعة");
    // The row carries the treaty id without a command, because a revolt is confirmed first and
    // revoltAgainst makes the command itself.
    row.treaty = _courtTreaty(state, *overlord, player);
    view.overlord = row;
  }
  for (int vassal : dynasty.vassalsOf(player)) {
    CourtRowView row =
        _courtRow(state, vassal,
                  QStringLiteral("تابع لك: دفع حتى الآن ") + Fmt::money(medieval.tribute.valueOr(vassal, 0)),
                  Kit::green, "arrow_upward");
    row.action = CourtAction::release;
    row.button = QStringLiteral("إعتاق");
    row.treaty = _courtTreaty(state, player, vassal);
    // A release needs no confirmation, so the finished command travels with the row and is sent on
    // the tap.
    row.command = GameCommand::cancelTreaty(row.treaty);
    view.vassals.push_back(std::move(row));
  }
  const MilitarySystem& military = sim.military();
  const double own = military.nationalPower(player);
  for (int n : sim.index.landNeighbors(player)) {
    // Stops at the limit in the order of landNeighbors; the rows are the first suitable
    // neighbours, not the weakest.
    if (view.candidates.size() >= kFealtyCandidatesShown) break;
    // The range test has to come first, as n is then used as an index into the countries.
    if (n < 0 || n >= state.n() || !state.countries[static_cast<std::size_t>(n)].alive) continue;
    // Leaves out enemies in war and any country that already has an overlord, which covers the
    // player's own vassals too. The player's overlord is tested separately, since it may have no
    // overlord of its own.
    if (state.atWar(player, n) || dynasty.overlordOf(n) || (overlord && *overlord == n)) continue;
    const double theirs = military.nationalPower(n);
    if (!fealtyOffered(own, theirs)) continue;
    // The same formula as in fealtyOffered, so the figure shown agrees with the test just passed:
    // 44 against 9 gives 45 / 10, shown as 4.5.
    const double ratio = (own + 1) / (theirs + 1);
    CourtRowView row = _courtRow(
        state, n, QStringLiteral("جيشك أقوى بـ") + QString::number(ratio, 'f', 1) + QStringLiteral(" ضعف"),
        Kit::amber, "flag");
    row.action = CourtAction::fealty;
    row.button = QStringLiteral("اطلب الطاعة");
    row.command = GameCommand::treaty(n, TreatyDraft{.type = TreatyType::vassal, .years = 0, .terms = {}});
    view.candidates.push_back(std::move(row));
  }
  // A single row of any of the three kinds is enough to suppress the note.
  if (!overlord && view.vassals.empty() && view.candidates.empty()) view.noFealty = qtext(kNoFealtyText);

  view.sieges = _courtSieges(sim, state);

  view.rulers = _courtRulers(sim, state);
  return view;
}

}  // namespace dravik
