// What the season sheet shows, read from the world and the round: the score lines, the rankings, the blocs,
// the invitation, and the points' explanation.

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "features/online/online_answer_fields.h"
#include "features/online/round_gold.h"
#include "features/online/season_sheet_parts.h"
#include "features/online/season_sheet_view.h"
#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "ui/counted.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_board.h"
#include "engine/politics/title_view.h"
#include "engine/season/season_scoring.h"
#include "engine/season/season_system.h"
#include "engine/season/strategic_points.h"
#include "model/json_util.h"
#include "model/season_record.h"

namespace dravik {
namespace {

// Counted over eligible entries and not over board positions, so a player outside the competition
// does not use up a prize place.
constexpr std::size_t kPrizePlaces = 10;
// Caps the flags drawn in one bloc row; members past it are folded into the "+N" text.
constexpr std::size_t kBlocFlags = 12;

/// A number of the record taken as an integer, else the default.
qint64 _inviteWhole(const json::object& o, std::string_view key, qint64 fallback) {
  // A missing key, or a value that isJsonNumber rejects, yields the caller's fallback and no
  // error.
  const json::value* v = o.if_contains(key);
  if (!v || !isJsonNumber(*v)) return fallback;
  const double d = jsonReal(*v);
  // Converting a double that does not fit qint64 is undefined in C++, so NaN, the infinities and
  // anything from 1e15 up in size take the fallback before the cast. The fraction is cut toward
  // zero: 3.9 gives 3 and -3.9 gives -3.
  return std::isfinite(d) && std::abs(d) < 1e15 ? static_cast<qint64>(std::trunc(d)) : fallback;
}

// A mine leaves the switch and shares the final return, which also covers a value outside the
// enumerators. There is no default label, so a compiler that warns about unhandled enumerators can
// point here when a kind is added.
const char* _siteKind(StrategicKind kind) {
  switch (kind) {
    case StrategicKind::strait:
      return "مضيق";
    case StrategicKind::capital:
      return "عاصمة تاريخية";
    case StrategicKind::mine:
      break;
  }
  return "منجم نادر";
}

/// The site's kind and name; the atlas names most straits with the word already ("مضيق هرمز"), and
/// it is not said twice.
QString _siteLabel(const StrategicPoint& site) {
  // The kind is compared with a trailing space below, so a name counts as already carrying the
  // word when it starts with the whole word and not merely with the same letters.
  const QString kind = qtext(_siteKind(site.kind));
  const QString name = qtext(site.name);
  // A strait named for what it is ("قناة السويس", "المضائق التركية") takes no kind word either.
  const bool saysKind = name.startsWith(kind + u' ') ||
                        (site.kind == StrategicKind::strait &&
                         (name.startsWith(qtext("قناة ")) || name.startsWith(qtext("المضائق ")) ||
                          name.startsWith(qtext("ممر "))));
  return saysKind ? name : kind + u' ' + name;
}

// The strategic sites, each with its daily points and holder.
void _siteLines(SeasonView& view, const Sim& sim, int player, bool hasCountry) {
  const WorldAtlas& atlas = sim.atlas();
  const StrategicPoints& strategic = sim.strategic();
  std::size_t held = 0;
  for (const StrategicPoint& site : strategic.points()) {
    const int holder = strategic.holder(site);
    // The holder is an index into the atlas; a negative or too large one is shown as held by
    // nobody and is not used to read the array.
    const bool known = holder >= 0 && static_cast<std::size_t>(holder) < atlas.countries.size();
    // Without hasCountry, a negative player index could equal a negative holder, and an unheld
    // site would be marked as the player's own.
    const bool own = hasCountry && holder == player;
    held += own;
    view.sites.push_back({.text = _siteLabel(site) + QStringLiteral(" · ") + seasonWhole(site.points) +
                                  QStringLiteral(" نقطة يومياً · ") +
                                  (known ? qtext(atlas.countries[static_cast<std::size_t>(holder)].nameAr)
                                         : QStringLiteral("لا أحد")),
                          .own = own});
  }
  // The title follows the loop because the number of held sites is complete only then.
  view.sitesTitle =
      QStringLiteral("المواقع الاستراتيجية (") + QString::number(held) + QStringLiteral(" بيدك)");
  // The note quotes the scoring constants, while each row above prints the points stored in its
  // own site.
  view.sitesNote = QStringLiteral("من يمسك مضيقاً (") + seasonWhole(seasonScoring::kStraitPoints) +
                   QStringLiteral(" نقطة) أو عاصمة تاريخية (") + seasonWhole(seasonScoring::kCapitalPoints) +
                   QStringLiteral(") أو منجماً نادراً (") + seasonWhole(seasonScoring::kMinePoints) +
                   QStringLiteral(
                       ") ينال نقاطها كل يوم حقيقي ما دام يمسكها. تظهر على الخريطة بنجمة ذهبية للعواصم "
                       "وجوهرة بنفسجية للمناجم.");
}

// The ranking: the full board once read, else the session's; where the player stands in it, if there.
std::optional<std::size_t> _rankRows(SeasonView& view, const Sim& sim, const OnlineSession* session,
                                     const std::optional<std::vector<LeaderEntry>>& fullBoard,
                                     bool hasCountry) {
  const WorldAtlas& atlas = sim.atlas();
  const std::optional<RoundInfo> round = session ? session->round() : std::nullopt;
  // The session's board is copied only when there is no full one. The vector is a named local
  // because the reference below must stay valid to the end of the function.
  const std::vector<LeaderEntry> sessionBoard =
      !fullBoard && round ? round->board : std::vector<LeaderEntry>{};
  // What counts is whether the full board is present, not whether it has entries: one that was
  // read and is empty gives an empty ranking and does not fall back to the session's.
  const std::vector<LeaderEntry>& board = fullBoard ? *fullBoard : sessionBoard;
  // A board may list fewer players than the round has: 50 entries in a round of 240 players give
  // 240. With neither a board nor a round the count is 0.
  view.players = std::max(static_cast<int>(board.size()), round ? round->players : 0);
  view.rankingTitle = QStringLiteral("الترتيب (") + counted(view.players, nouns::player) + u')';
  std::size_t eligibleSeen = 0;
  std::optional<std::size_t> ownAt;
  view.ranking.reserve(board.size());
  for (std::size_t i = 0; i < board.size(); ++i) {
    const LeaderEntry& e = board[i];
    // Counted before the prize test so that the entry includes itself: the tenth eligible one sees
    // 10 and still qualifies. If position 3 is not eligible, the prizes run through position 11,
    // provided the others up to there are.
    if (e.eligible) ++eligibleSeen;
    SeasonRankRow row;
    row.position = static_cast<int>(i) + 1;
    row.prize = e.eligible && eligibleSeen <= kPrizePlaces;
    row.notEligible = !e.eligible;
    row.supporter = e.supporter;
    // Relies on view.atlasId, which seasonView must fill before calling this function. Matching is
    // by country id, so an entry with no country is never taken for the player's.
    row.own = hasCountry && !e.country.empty() && qtext(e.country) == view.atlasId;
    // Keeps the first matching row as a 0-based index; the share headline adds 1 to turn it into a
    // place.
    if (row.own && !ownAt) ownAt = i;
    row.name = qtext(e.name);
    row.country = qtext(e.country);
    row.countryAr = qtext(e.countryAr);
    // A title can be looked up only for a country the atlas knows; otherwise the row's title stays
    // unset.
    if (const std::optional<int> index = atlas.indexOf(std::string_view(e.country)))
      row.title = topTitleOf(sim, *index);
    row.points = Fmt::count(e.points);
    view.ranking.push_back(std::move(row));
  }
  // Only sets the mode flag; the bloc rows are filled by _blocRows whatever the mode is.
  view.blocsMode = round && round->mode == "blocs";
  return ownAt;
}

// The blocs' standings.
void _blocRows(SeasonView& view, const Sim& sim, int player, bool hasCountry) {
  const WorldAtlas& atlas = sim.atlas();
  const std::vector<BlocStanding> standings = BlocBoard(sim).standings();
  view.blocsTitle =
      QStringLiteral("ترتيب التكتلات (") + QString::number(standings.size()) + QStringLiteral(")");
  for (const BlocStanding& standing : standings) {
    const Bloc& bloc = *standing.bloc;
    SeasonBlocRow row;
    row.place = standing.place;
    row.color = static_cast<unsigned int>(bloc.color);
    // Own membership is searched in the bloc's full member list, while the flags and the player
    // count below use the standing's list.
    row.own = hasCountry && std::find(bloc.members.begin(), bloc.members.end(), player) != bloc.members.end();
    row.name = qtext(bloc.name) + (row.own ? QStringLiteral(" (تكتلك)") : QString());
    // The limit applies to the members looked at, not the flags added. An index outside the atlas
    // is skipped, so a row may carry fewer flags than the limit.
    const std::size_t shownFlags = std::min(kBlocFlags, standing.members.size());
    for (std::size_t i = 0; i < shownFlags; ++i) {
      const int c = standing.members[i];
      if (c >= 0 && static_cast<std::size_t>(c) < atlas.countries.size())
        row.flags.push_back(qtext(atlas.countries[static_cast<std::size_t>(c)].id));
    }
    // Counted from the cap and not from the flags actually pushed: 15 members give "+3".
    if (standing.members.size() > kBlocFlags)
      row.more = QStringLiteral("+") + QString::number(standing.members.size() - kBlocFlags);
    row.count = counted(static_cast<long long>(standing.members.size()), nouns::player);
    // The sizes are unsigned, so the test must come before the subtraction or a smaller bloc list
    // would wrap to a huge number. A bloc of 9 with 4 in the standing adds 5 other countries.
    if (bloc.members.size() > standing.members.size())
      row.count += QStringLiteral(" · ") +
                   otherCountries(static_cast<long long>(bloc.members.size() - standing.members.size()));
    row.score = Fmt::count(standing.score);
    view.blocs.push_back(std::move(row));
  }
}

}  // namespace

// std::llround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3. A minus sign comes
// from the number itself, which is why callers add only the "+".
QString seasonWhole(double x) {
  return QString::number(std::isfinite(x) ? std::llround(x) : 0);
}

// ---- The view -----------------------------------------------------------------------------------

SeasonView seasonView(const Sim& sim, const OnlineSession* session,
                      const std::optional<std::vector<LeaderEntry>>& fullBoard) {
  SeasonView view;
  const GameState& state = sim.state;
  const WorldAtlas& atlas = sim.atlas();
  const int player = state.player;
  // Everything that concerns the player's own country depends on this check, since the index is
  // used directly on the atlas and passed on to the season system.
  const bool hasCountry = player >= 0 && static_cast<std::size_t>(player) < atlas.countries.size();
  if (hasCountry) {
    // Must be set before _rankRows runs, because that is how it recognises the player's row.
    view.atlasId = qtext(atlas.countries[static_cast<std::size_t>(player)].id);
    view.countryAr = qtext(atlas.countries[static_cast<std::size_t>(player)].nameAr);
  } else {
    view.countryAr = QStringLiteral("أرض محايدة");
  }
  const SeasonSystem& season = sim.season();
  // Stays null when the player has no country, and the code below tests it before each use.
  const SeasonRecord* record = hasCountry ? season.of(player) : nullptr;

  double total = 0;
  if (hasCountry) {
    for (const SeasonLine& line : season.breakdown(player)) {
      // The total adds the unrounded values, so the printed lines need not add up to it: three
      // lines of 0.4 each show "+0" while their sum is 1.2.
      total += line.points;
      // Written as "not below zero" so that zero and NaN both count as positive, which fits the
      // "+0" they print. A value of -0.4 prints "0" with no sign but is still marked negative.
      const bool positive = !(line.points < 0);
      view.lines.push_back({.label = qtext(line.label),
                            .detail = qtext(line.detail),
                            .points = (positive ? QStringLiteral("+") : QString()) + seasonWhole(line.points),
                            .positive = positive});
    }
  }
  view.points = Fmt::count(total);
  if (record && !record->eligible)
    view.notEligible = QStringLiteral("انضممت بعد نافذة التسجيل: تلعب خارج المنافسة على الجوائز");
  // Less than 1 left leaves the text unset, and the sheet takes that as no protection.
  if (hasCountry && season.protectionLeft(player) >= 1) {
    view.protection = QStringLiteral("حماية البداية: متبقٍ ") + qtext(season.protectionText(player)) +
                      (season.realTime() ? QStringLiteral(" بالوقت الحقيقي") : QString()) +
                      QStringLiteral(
                          ". خلالها لا يستطيع أحد مهاجمتك، ولا تستطيع إعلان الحرب على أي دولة. "
                          "استغلها للبناء والاستعداد.");
  }

  _siteLines(view, sim, player, hasCountry);
  const std::optional<std::size_t> ownAt = _rankRows(view, sim, session, fullBoard, hasCountry);

  // The share card.
  view.shareHeadline = ownAt ? QStringLiteral("المركز ") + QString::number(*ownAt + 1) +
                                   QStringLiteral(" من ") + counted(view.players, nouns::player)
                             : QStringLiteral("أنافس على صدارة الجولة");
  // These figures fall back to 0 when the player has no country or no season record, so the card
  // always has its three entries.
  view.shareFigures = {
      {QStringLiteral("النقاط"), view.points},
      {QStringLiteral("الأقاليم"), QString::number(hasCountry ? sim.index.controlled(player).size() : 0)},
      {QStringLiteral("معارك رابحة"), QString::number(record ? record->battlesWon : 0)},
  };

  _blocRows(view, sim, player, hasCountry);
  return view;
}

std::optional<InviteView> inviteView(const std::optional<json::object>& invite) {
  if (!invite) return std::nullopt;
  const json::object& o = *invite;
  InviteView view;
  view.code = answerShown(o, "code");
  // A code of any type but string is discarded, so a number or an object never reaches the card or
  // the shared text as a code.
  if (const json::value* code = o.if_contains("code"); code && !code->is_string()) view.code.clear();
  // The fallbacks apply when a field is missing or unusable: no gold, and 3 days.
  const QString gold = QString::number(_inviteWhole(o, "gold", 0));
  const QString days = QString::number(_inviteWhole(o, "days", 3));
  view.text = QStringLiteral("يكتب صديقك رمزك عند التسجيل في هذه الجولة، وبعد ") + days +
              QStringLiteral(" أيام لعب يربح كل واحد منكما ") + gold + QStringLiteral(" ذهب. دعوت ") +
              answerShown(o, "invited", QStringLiteral("0")) + QStringLiteral(" · استلمت جائزة ") +
              answerShown(o, "paid", QStringLiteral("0"));
  // Uses the code after the type check above and the same gold text as the card, so both texts
  // promise the same reward.
  view.shareText = QStringLiteral(
                       "العب معي «زنتار»: قُد دولة، ابنِ اقتصادها وجيشها وتحالفاتها، ونافس على جوائز "
                       "حقيقية. سجّل في الجولة بالرمز ") +
                   view.code + QStringLiteral(" لنربح معاً ") + gold + QStringLiteral(" ذهب.");
  return view;
}

// Looks at the array's length alone; the type of its entries is not examined.
bool announceHasPrizes(const json::object& announcement) {
  const json::value* prizes = announcement.if_contains("prizes");
  return prizes && prizes->is_array() && !prizes->get_array().empty();
}

std::vector<HowPointsLine> howPointsLines() {
  using namespace seasonScoring;
  const auto n = [](double x) { return seasonWhole(x); };
  // Most figures come from the scoring constants, so changing one there changes its line too. The
  // satisfaction line and the occupied capital line spell their numbers out and have to be edited
  // by hand along with the scoring. A constant with a fraction would show rounded, because n goes
  // through seasonWhole.
  return {
      {"trending_up", QStringLiteral("كل 1% نمو في ناتجك المحلي منذ بدايتك: ") + n(kPerGrowthPercent) +
                          QStringLiteral(" نقاط")},
      {"map", QStringLiteral("كل إقليم تكسبه: ") + n(kPerProvinceWon) + QStringLiteral(" نقطة (وتخسر ") +
                  n(kPerProvinceLost) + QStringLiteral(" لكل إقليم تفقده)")},
      {"local_fire_department",
       QStringLiteral("كل معركة تربحها: ") + n(kPerBattle) + QStringLiteral(" نقطة")},
      {"military_tech",
       QStringLiteral("كل عملية عسكرية ناجحة: ") + n(kPerOperation) + QStringLiteral(" نقطة")},
      {"handshake", QStringLiteral("كل معاهدة: ") + n(kPerTreaty) + QStringLiteral(" (حتى ") + n(kTreatyCap) +
                        QStringLiteral(")، وكل قرار تقترحه ويُقر في المجلس: ") + n(kPerResolution)},
      {"science", QStringLiteral("كل مستوى بحث جديد: ") + n(kPerResearchLevel) + QStringLiteral(" نقطة")},
      {"sentiment_satisfied",
       QStringLiteral("كل يوم يكون فيه شعبك راضياً (60%+) ومستقراً (55+): نقطة لكل 10 أيام")},
      {"account_balance", QStringLiteral("كل عاصمة دولة أخرى بيدك: ") + n(kPerForeignCapital) +
                              QStringLiteral(" نقطة ما دامت لك")},
      {"diamond", QStringLiteral("كل كنز من كنوز الأحداث العالمية تأخذه أولاً: ") + n(kPerTreasure) +
                      QStringLiteral(" نقطة")},
      {"warning", QStringLiteral("احتلال عاصمتك يخصم نصف نقطة كل يوم")},
  };
}

QStringList dropProtectionPoints() {
  return {QStringLiteral(
              "بمجرد إزالة الحماية لا تعود إليك أبداً، حتى لو أعادت الإدارة الحماية للجميع أو بقي منها وقت."),
          QStringLiteral("يصبح بإمكان أي لاعب ليس عليه حماية أن يعلن الحرب عليك ويهاجمك فوراً."),
          QStringLiteral("وتستطيع أنت أيضاً إعلان الحرب على أي لاعب ليس عليه حماية."),
          QStringLiteral("اللاعبون الذين ما زالوا تحت الحماية لا تستطيع مهاجمتهم ولا يستطيعون مهاجمتك.")};
}
}  // namespace dravik
