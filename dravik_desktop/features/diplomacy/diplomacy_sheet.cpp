/*
 * Turns the controller's world into plain view structs for the sheet's shortcut row and four tabs,
 * and builds the command that founds a bloc. The view functions only read: each takes the state
 * from the controller, picks out what concerns the player, and settles texts, colours, badges and
 * order, so the widgets need no game rules of their own. diplomacyView runs them together for a
 * full redraw. The relations list alone also depends on state outside the world, the search text
 * and filter passed in by the caller.
 */
#include "features/diplomacy/diplomacy_sheet.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/diplomacy/bloc_manager.h"
#include "features/diplomacy/council_sheet.h"
#include "game/game_controller.h"
#include "game/treaty_end.h"
#include "ui/counted.h"
#include "ui/format.h"
#include "ui/palette.h"

#include "data/world_atlas.h"
#include "engine/core/event_system.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/wars.h"
#include "rules/events.h"

namespace dravik {
namespace {

// Caps the names written out on a bloc card. A bloc of 16 shows 14 names and hands the remaining 2
// to _dipOthers.
constexpr std::size_t kDipBlocNames = 14;

/// The members beyond the names a card lists: "ودولة أخرى", "ودولتان أخريان", "و3 دول أخرى".
QString _dipOthers(std::size_t n) {
  return QStringLiteral(" و") + otherCountries(static_cast<long long>(n));
}
constexpr unsigned int kDipFoundingColors[] = {0xFFF59E0B, 0xFF14B8A6, 0xFFA78BFA, 0xFFEC4899, 0xFF22C55E};

// A zero count leaves the bare label, so an empty inbox shows no "(0)" on its tab.
QString _dipCounted(const QString& label, std::size_t n) {
  return n == 0 ? label : label + QStringLiteral(" (") + QString::number(n) + QStringLiteral(")");
}

}  // namespace

// The position in this array is the filter's number, so the order must match the kRel constants:
// index 0 is kRelFriends and index 3 is kRelNeighbours.
const std::array<QString, 4>& relationFilterLabels() {
  static const std::array<QString, 4> labels = {QStringLiteral("الأصدقاء"), QStringLiteral("الخصوم"),
                                                QStringLiteral("الأقوى"), QStringLiteral("الجيران")};
  return labels;
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// first entry, "military", is also the one the founding dialog preselects.
const std::vector<BlocKindChoice>& blocKindChoices() {
  static const std::vector<BlocKindChoice> kinds = [] {
    std::vector<BlocKindChoice> out;
    for (const char* kind : {"military", "economic", "political", "comprehensive", "energy"})
      out.push_back({kind, blocKindText(kind)});
    return out;
  }();
  return kinds;
}

unsigned int blocFoundingColor(std::int64_t day) {
  // The remainder in C++ takes the sign of the day, so 5 is added before the second modulo to keep
  // the index within 0 to 4. Day 7 gives 2; day -1 gives -1, then 4.
  const std::int64_t at = ((day % 5) + 5) % 5;
  return kDipFoundingColors[at];
}

QString blocFoundingName(const GameState& state) {
  return QStringLiteral("تحالف ") + qtext(state.nameOf(state.player));
}

GameCommand blocFoundingCommand(const GameState& state, const QString& typed, const std::string& kind) {
  const QString trimmed = typed.trimmed();
  // A name of spaces alone trims to nothing and so gets the fallback too. The fallback is not the
  // name the dialog starts with, which comes from blocFoundingName.
  const QString name = trimmed.isEmpty() ? QStringLiteral("تكتل جديد") : trimmed;
  return GameCommand::createBloc(name.toStdString(), kind,
                                 static_cast<std::int64_t>(blocFoundingColor(state.day)));
}

// ---- The shortcut row ------------------------------------------------------------------------

TileView councilTile(int votesWaiting, int openViolations) {
  TileView t{.key = QStringLiteral("dip-council"),
             .icon = iconNamed("gavel"),
             .color = Kit::violet,
             .title = QStringLiteral("مجلس الأمن"),
             .action = TileAction::council};
  // Waiting votes take the subtitle ahead of open violations, yet the badge adds both. With 2
  // votes and 3 violations the text speaks of the 2 votes while the badge reads 5.
  if (votesWaiting >= 1)
    t.subtitle = QString::number(votesWaiting) + QStringLiteral(" بانتظار صوتك");
  else if (openViolations >= 1)
    t.subtitle = QString::number(openViolations) + QStringLiteral(" مخالفة مفتوحة");
  else
    t.subtitle = QStringLiteral("القرارات والانتخابات");
  // Each counter is held at zero before adding, so a negative one cannot eat into the other.
  t.count = std::max(0, votesWaiting) + std::max(0, openViolations);
  return t;
}

ShortcutsView shortcutsView(const GameController& controller) {
  const GameState& s = controller.state();
  ShortcutsView v;
  v.council = councilTile(councilVotesWaiting(controller), councilOpenViolations(controller));

  v.bloc = TileView{.key = QStringLiteral("dip-bloc"), .icon = iconNamed("hub")};
  const std::vector<const Bloc*> mine = s.blocsOf(s.player);
  if (!mine.empty()) {
    // Only the first of the player's blocs gets the tile; the others are reached through the blocs
    // tab.
    const Bloc& b = *mine.front();
    v.bloc.color = static_cast<unsigned int>(b.color);
    v.bloc.title = QStringLiteral("تكتلي");
    v.bloc.subtitle = qtext(b.name);
    // Applicants are counted only for a player with the power to accept them. Other members get 0,
    // which hides the badge, since they could not act on the requests.
    v.bloc.count = b.can(s.player, BlocPower::accept) ? static_cast<int>(b.applicants.size()) : 0;
    v.bloc.action = TileAction::blocManager;
    v.bloc.bloc = b.id;
  } else {
    v.bloc.color = Kit::teal;
    v.bloc.title = QStringLiteral("إدارة التكتل");
    v.bloc.subtitle = QStringLiteral("أسس تكتلاً أو انضم");
    // Without a bloc there is no manager to open, so the tile leads to the blocs tab, where one
    // can be founded or joined.
    v.bloc.action = TileAction::blocsTab;
  }

  v.treaty = TileView{.key = QStringLiteral("dip-treaty"),
                      .icon = iconNamed("description"),
                      .color = Kit::sky,
                      .title = QStringLiteral("اقتراح معاهدة"),
                      .subtitle = QStringLiteral("اختر الدولة والمعاهدة"),
                      .action = TileAction::treaty};
  return v;
}

// ---- The inbox -------------------------------------------------------------------------------

DipInboxView dipInboxView(const GameController& controller) {
  const GameState& s = controller.state();
  const Sim& sim = controller.sim();
  DipInboxView v;
  for (const PendingEvent& e : s.pendingEvents) {
    DipEventView card{.entry = e};
    // Both the catalogue and the event in it may be absent. The card is still added then, with an
    // empty title, so the event stays in the list and in the tab's count.
    if (const EventDef* def = sim.catalog ? sim.catalog->find(e.eventId) : nullptr)
      card.title =
          qtext(sim.events().fillText(def->titleAr, static_cast<int>(e.country), EventSystem::contextFor(e)));
    v.events.push_back(std::move(card));
  }
  for (const Proposal& p : s.proposals)
    if (p.to == s.player) v.proposals.push_back(p);
  // Newest first; proposals of one day keep the world's order.
  std::stable_sort(v.proposals.begin(), v.proposals.end(),
                   [](const Proposal& a, const Proposal& b) { return a.day > b.day; });
  v.empty = v.events.empty() && v.proposals.empty();
  // Events and proposals share one number: 2 events and 1 proposal give "(3)".
  v.tabTitle = _dipCounted(QStringLiteral("الوارد"), v.events.size() + v.proposals.size());
  return v;
}

// ---- Relations -------------------------------------------------------------------------------

std::vector<RelationRowView> relationRows(const GameController& controller, const RelationsState& state) {
  const GameState& s = controller.state();
  const WorldAtlas& atlas = s.atlasRef();
  const int player = s.player;
  const QString search = state.search.trimmed();
  // A null pointer means no narrowing. The set is looked up once here, and only when the
  // neighbours filter is on.
  const std::set<int>* neighbours =
      state.filter == kRelNeighbours ? &controller.sim().index.landNeighbors(player) : nullptr;

  // The player's wars and military blocs, found once rather than for each of some two hundred countries:
  // the same tests as GameState::atWar and GameState::allied.
  std::vector<const War*> wars;
  for (const War& w : s.wars)
    if (w.active && w.ceasefireUntil < s.day) wars.push_back(&w);
  std::vector<const Bloc*> military;
  for (const Bloc& b : s.blocs)
    if (b.military() && std::find(b.members.begin(), b.members.end(), player) != b.members.end())
      military.push_back(&b);
  const auto atWar = [&](int c) {
    return std::any_of(wars.begin(), wars.end(), [&](const War* w) { return w->areEnemies(player, c); });
  };
  // Either a defence pact with the player or a seat in one of the player's military blocs is
  // enough. Membership of a shared bloc that is not military does not make an ally.
  const auto allied = [&](int c) {
    return s.hasTreaty(player, c, TreatyType::defensePact) ||
           std::any_of(military.begin(), military.end(), [c](const Bloc* b) {
             return std::find(b->members.begin(), b->members.end(), c) != b->members.end();
           });
  };

  std::vector<RelationRowView> rows;
  rows.reserve(static_cast<std::size_t>(s.n()));
  // The loop index is the country's number and indexes both the state's and the atlas's country
  // lists, so the two must stay in the same order.
  for (int c = 0; c < s.n(); ++c) {
    const CountryState& cs = s.countries[static_cast<std::size_t>(c)];
    if (c == player || !cs.alive) continue;
    if (neighbours && !neighbours->contains(c)) continue;
    const QString name = qtext(s.nameOf(c));
    // The search matches any part of the name, not just its beginning, and an empty search lets
    // every name through.
    if (!search.isEmpty() && !name.contains(search)) continue;
    RelationRowView r;
    r.country = c;
    r.flag = qtext(atlas.countries[static_cast<std::size_t>(c)].id);
    r.name = name;
    // War is tested first, so a country that is both an enemy and an ally by treaty or bloc reads
    // as being at war.
    if (atWar(c)) {
      r.subtitle = QStringLiteral("حرب");
      r.subtitleColor = Kit::red;
    } else {
      r.subtitle =
          allied(c) ? QStringLiteral("حليف") : QStringLiteral("الترتيب #") + QString::number(cs.rank);
      r.subtitleColor = Kit::grey;
    }
    r.relation = s.relation(player, c);
    // Maps a relation from -100 to 100 onto a bar from 0 to 1: -100 gives 0, 0 gives 0.5 and 50
    // gives 0.75.
    r.meter = (100 + r.relation) / 200;
    // Rounded for display only; the sorts below compare the exact value, so two rows showing the
    // same number may still have a definite order.
    r.number = QString::number(static_cast<long long>(std::llround(r.relation)));
    r.numberColor = GamePalette::relation(r.relation).rgba();
    rows.push_back(std::move(r));
  }
  const auto rankOf = [&s](const RelationRowView& r) {
    return s.countries[static_cast<std::size_t>(r.country)].rank;
  };
  // Rows arrive in country order, and the stable sorts keep that order among equals, so tied rows
  // do not swap places between redraws. The strongest come first by the lowest rank number.
  switch (state.filter) {
    case kRelFriends:
      std::stable_sort(rows.begin(), rows.end(),
                       [](const auto& a, const auto& b) { return a.relation > b.relation; });
      break;
    case kRelRivals:
      std::stable_sort(rows.begin(), rows.end(),
                       [](const auto& a, const auto& b) { return a.relation < b.relation; });
      break;
    case kRelStrongest:
      std::stable_sort(rows.begin(), rows.end(),
                       [&](const auto& a, const auto& b) { return rankOf(a) < rankOf(b); });
      break;
    // The neighbours filter has already narrowed the rows in the loop, so they stay in country
    // order.
    default:
      break;
  }
  return rows;
}

// ---- Treaties --------------------------------------------------------------------------------

std::vector<TreatyRowView> treatyRows(const GameController& controller) {
  const GameState& s = controller.state();
  std::vector<const Treaty*> treaties = s.treatiesOf(s.player);
  std::stable_sort(treaties.begin(), treaties.end(),
                   [](const Treaty* a, const Treaty* b) { return enumIndex(a->type) < enumIndex(b->type); });
  const OrderedMap<TreatyType, std::string> names = treatyNames();
  std::vector<TreatyRowView> rows;
  for (const Treaty* t : treaties) {
    TreatyRowView r;
    r.id = t->id;
    r.title = qtext(names.valueOr(t->type, std::string())) + QStringLiteral(" — ") +
              qtext(s.nameOf(static_cast<int>(t->other(s.player))));
    // A treaty without an end day is permanent. Otherwise the text gives the days left: end day
    // 130 on day 100 leaves 30.
    r.subtitle = t->endDay
                     ? QStringLiteral("تنتهي خلال ") + Fmt::days(static_cast<double>(*t->endDay - s.day))
                     : QStringLiteral("دائمة");
    r.cancel = t->type != TreatyType::reparations && t->type != TreatyType::vassal;
    // The question is prepared only for rows that have a cancel button; for the others endAsk
    // stays empty.
    if (r.cancel) r.endAsk = treatyEndAsk(controller, *t);
    rows.push_back(std::move(r));
  }
  return rows;
}

// ---- Blocs -----------------------------------------------------------------------------------

BlocsTabView blocsTabView(const GameController& controller) {
  const GameState& s = controller.state();
  const int player = s.player;
  BlocsTabView v;
  // An open online session is what makes the season ranking button appear.
  v.season = controller.online().session() != nullptr;

  std::vector<const Bloc*> blocs;
  for (const Bloc& b : s.blocs) blocs.push_back(&b);
  const auto member = [player](const Bloc* b) {
    return std::find(b->members.begin(), b->members.end(), player) != b->members.end();
  };
  // Membership decides first and size only within each group, so the player's bloc of 3 stands
  // above a foreign bloc of 20. Blocs of equal size keep the world's order.
  std::stable_sort(blocs.begin(), blocs.end(), [&](const Bloc* a, const Bloc* b) {
    if (member(a) != member(b)) return member(a);
    return a->members.size() > b->members.size();
  });

  for (const Bloc* b : blocs) {
    BlocCardView card;
    card.id = b->id;
    card.name = qtext(b->name);
    card.color = static_cast<unsigned int>(b->color);
    card.kind = blocKindText(b->kind);
    card.leaderLine = QStringLiteral("القيادة: ") + qtext(s.nameOf(static_cast<int>(b->leader))) +
                      QStringLiteral(" · ") +
                      counted(static_cast<long long>(b->members.size()), nouns::member);
    QStringList names;
    for (std::size_t i = 0; i < std::min(kDipBlocNames, b->members.size()); ++i)
      names << qtext(s.nameOf(static_cast<int>(b->members[i])));
    card.members = names.join(QStringLiteral("، "));
    if (b->members.size() > kDipBlocNames) card.members += _dipOthers(b->members.size() - kDipBlocNames);

    if (member(b)) {
      card.standing = DipStanding::member;
      // Only the leader's button carries the number of applicants; other members get the plain
      // label without a count.
      if (b->leader == player) {
        card.manageLabel = QStringLiteral("إدارة التكتل");
        if (!b->applicants.empty())
          card.manageLabel +=
              QStringLiteral(" (") + QString::number(b->applicants.size()) + QStringLiteral(" طلب)");
      } else {
        card.manageLabel = QStringLiteral("التكتل والأعضاء");
      }
    } else if (std::find(b->applicants.begin(), b->applicants.end(), player) != b->applicants.end()) {
      card.standing = DipStanding::applicant;
    } else {
      card.standing = DipStanding::outsider;
      // A bloc led by a player is decided by that person, so no odds are shown. For other leaders
      // the simulation's chance is given as a whole percentage: 0.347 becomes 35%.
      if (s.isPlayer(static_cast<int>(b->leader))) {
        card.joinLabel = QStringLiteral("طلب الانضمام (يقرر القائد)");
      } else {
        const double chance = controller.sim().diplomacy().blocJoinChance(*b, player);
        card.joinLabel = QStringLiteral("طلب الانضمام (فرصة ") +
                         QString::number(static_cast<long long>(std::llround(100 * chance))) +
                         QStringLiteral("%)");
      }
    }
    v.cards.push_back(std::move(card));
  }
  return v;
}

// Each part reads the same controller within one call, so the tiles and the tabs describe the same
// moment of the game as long as nothing advances it in between.
DiplomacyView diplomacyView(const GameController& controller, const RelationsState& relations) {
  return {.shortcuts = shortcutsView(controller),
          .inbox = dipInboxView(controller),
          .relations = relationRows(controller, relations),
          .treaties = treatyRows(controller),
          .blocs = blocsTabView(controller)};
}

}  // namespace dravik
