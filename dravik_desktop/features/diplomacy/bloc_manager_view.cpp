// What the bloc manager shows, computed from the world: who may do what, the
// summary, each tab's rows and the questions its flows put.
#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/diplomacy/bloc_manager.h"
#include "game/game_controller.h"
#include "ui/counted.h"
#include "ui/durations.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/bloc_members.h"
#include "engine/diplomacy/bloc_week.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// The engine's figures that the texts state.
constexpr double kBlocSupportCap = 1'000'000;  // millions a real day
// This is used only in the goal's text. Changing it alters what the player reads and not what the
// engine pays, so the two have to be changed together.
constexpr double kBlocGoalPrize = 500'000;
// The cap applies to the view only; older entries stay in the bloc's log.
constexpr std::size_t kBlocLogShown = 30;

QString _bvName(const GameState& s, std::int64_t country) {
  return qtext(s.nameOf(static_cast<int>(country)));
}

QString _bvFlag(const GameState& s, std::int64_t country) {
  const auto& countries = s.atlasRef().countries;
  // An id outside the atlas gives an empty string, not a read past the end. With 200 countries,
  // 199 is the last id accepted, and -1 is stopped before the cast to an unsigned type.
  if (country < 0 || static_cast<std::size_t>(country) >= countries.size()) return {};
  return qtext(countries[static_cast<std::size_t>(country)].id);
}

bool _bvMember(const Bloc& bloc, std::int64_t country) {
  return std::find(bloc.members.begin(), bloc.members.end(), country) != bloc.members.end();
}

QString _bvCounted(const char* label, std::size_t count, bool shown) {
  // The number is added only when it is above zero and the viewer may act on it. Three applicants
  // give "(3)" to a player who may accept them, and the bare label to everyone else.
  QString text = qtext(label);
  if (shown && count > 0) text += QStringLiteral(" (") + QString::number(count) + u')';
  return text;
}

BlocOverviewView _bvOverview(const GameController& controller, const Bloc& bloc, const BlocAccess& access) {
  const GameState& s = controller.state();
  BlocOverviewView view;
  const BlocWeek& week = controller.sim().blocWeek();
  // Offline games leave `goal` unset, and the tab then draws no goal card.
  if (s.settings.online) {
    if (const std::optional<BlocGoal> goal = week.goalOf(bloc)) {
      BlocGoalView card;
      card.heading = QStringLiteral("هدف الأسبوع");
      if (week.reached(bloc)) card.heading += QStringLiteral(" ✓ تحقق");
      card.text = qtext(BlocWeek::goalText(*goal));
      // The time left is the goal's end day minus the current day, so an end on day 120 seen on
      // day 117 passes 3 to durationLeft.
      card.line = qtext(week.progressAr(bloc)) + QStringLiteral(" · الجائزة ") + Fmt::money(kBlocGoalPrize) +
                  QStringLiteral(" لخزينة التكتل · ينتهي بعد ") +
                  durations::durationLeft(s.settings, static_cast<double>(week.goalEnds(bloc) - s.day));
      view.goal = std::move(card);
    }
  }
  // The three rights differ: renaming needs the leader, announcing needs its power, and leaving
  // needs only membership, so the leader may leave too.
  view.rename = access.leader;
  view.announce = access.announce;
  view.leave = access.member;
  view.leaveLabel =
      bloc.members.size() == 1 ? QStringLiteral("الانسحاب وحلّ التكتل") : QStringLiteral("الانسحاب من التكتل");
  return view;
}

BlocMembersView _bvMembers(const GameController& controller, const Bloc& bloc, const BlocAccess& access) {
  const GameState& s = controller.state();
  BlocMembersView view;
  view.applications = access.accept;
  if (view.applications) {
    view.applicationsTitle =
        QStringLiteral("طلبات الانضمام (") + QString::number(bloc.applicants.size()) + u')';
    for (std::int64_t a : bloc.applicants) {
      const int applicant = static_cast<int>(a);
      BlocApplicantCard card;
      card.country = applicant;
      card.flag = _bvFlag(s, a);
      card.name = _bvName(s, a);
      // An applicant id outside the country list still gets a card, with relation 0 and rank 0,
      // because both lookups would otherwise index out of range. The player check further down
      // relies on the same flag. Relations are rounded half away from zero: 12.5 shows as 13 and
      // -12.5 as -13.
      const bool known = applicant >= 0 && applicant < s.n();
      card.line = QStringLiteral("علاقتنا ") +
                  QString::number(std::lround(known ? s.relation(s.player, applicant) : 0)) +
                  QStringLiteral(" · الترتيب #") +
                  QString::number(known ? s.countries[static_cast<std::size_t>(applicant)].rank : 0);
      if (known && s.isPlayer(applicant)) card.line += QStringLiteral(" · لاعب");
      // Both answers are built here and differ only in the last argument, so the tab needs to know
      // neither the bloc nor the rule.
      card.accept = GameCommand::blocDecide(bloc.id, applicant, true);
      card.refuse = GameCommand::blocDecide(bloc.id, applicant, false);
      view.applicants.push_back(std::move(card));
    }
  }
  view.membersTitle = QStringLiteral("الأعضاء (") + QString::number(bloc.members.size()) + u')';
  for (std::int64_t m : bloc.members) {
    BlocMemberRow row;
    row.country = static_cast<int>(m);
    row.flag = _bvFlag(s, m);
    row.name = _bvName(s, m);
    // The result is null for a member without a post. Leadership is tested first, so a leader who
    // also holds a role is still shown as the leader.
    const BlocRole* role = bloc.roleOf(m);
    if (m == bloc.leader)
      row.post = QStringLiteral("القائد");
    else if (role)
      row.post = qtext(role->name);
    else
      row.post = QStringLiteral("عضو");
    row.postColor = m == bloc.leader || role ? Kit::amber : Kit::grey;
    // A row opens only if the sheet would have something to offer. A player who may kick can tap
    // ordinary members, but neither the leader nor his own row; a player whose sole power is
    // announcing can tap none.
    row.tappable = m != bloc.leader && m != s.player && (access.roles || access.kick);
    view.members.push_back(std::move(row));
  }
  // Defining roles is left to the leader; `access.roles` only covers giving existing ones to
  // members.
  view.roles = access.leader;
  if (view.roles) {
    for (const BlocRole& role : bloc.roles) {
      BlocRoleCard card;
      card.id = role.id;
      card.name = qtext(role.name);
      card.powers =
          role.powers.empty() ? QStringLiteral("بلا صلاحيات (منصب شرفي)") : blocPowerLine(role.powers);
      QStringList holders;
      // `holders` maps a member to a role id, so finding who holds a role means scanning all of
      // it. With 5 and 9 holding role 2 and 11 holding role 1, the card of role 2 names 5 and 9.
      for (const auto& [member, id] : bloc.holders)
        if (id == role.id) holders << _bvName(s, member);
      card.holders = QStringLiteral("يشغله: ") +
                     (holders.isEmpty() ? QStringLiteral("لا أحد") : holders.join(QStringLiteral("، ")));
      card.remove = GameCommand::blocDeleteRole(bloc.id, role.id);
      view.roleCards.push_back(std::move(card));
    }
  }
  return view;
}

BlocTreasuryView _bvTreasury(const GameController& controller, const Bloc& bloc, const BlocAccess& access) {
  const GameState& s = controller.state();
  BlocTreasuryView view;
  view.heading = QStringLiteral("خزينة التكتل: ") + Fmt::money(bloc.treasury);
  // The last figure is what the player's own country may still receive today, not what the bloc
  // may still hand out.
  view.explanation =
      QStringLiteral(
          "يتبرع أي عضو للخزينة بلا حد، ويدعم منها القائد أو من يملك صلاحية الاقتصاد أي عضو، بحد أقصى ") +
      Fmt::money(kBlocSupportCap) + QStringLiteral(" تستقبله كل دولة في اليوم الحقيقي. بقي لدولتك اليوم ") +
      Fmt::money(controller.sim().blocAffairs().grantLeft(s.player)) +
      QStringLiteral(". ومن ينسحب من تكتل لا يدخل أي تكتل قبل 24 ساعة. السجل أدناه يراه كل الأعضاء.");
  view.support = access.economy;
  const std::size_t shown = std::min(bloc.log.size(), kBlocLogShown);
  for (std::size_t i = 0; i < shown; ++i) {
    // The log grows at its end, so reading backwards puts the newest first. With 45 entries, 30
    // are shown, from index 44 down to 15. An empty log never enters the loop, so the subtraction
    // cannot wrap around.
    const BlocEntry& e = bloc.log[bloc.log.size() - 1 - i];
    BlocLogLine line;
    // The fields change meaning with the direction: on an outflow `by` granted the money and
    // `member` received it, while on a donation `member` is the giver and `by` is not used.
    if (e.outflow) {
      line.text = QStringLiteral("↗ ") + _bvName(s, e.by) + QStringLiteral(" دعم ") + _bvName(s, e.member) +
                  QStringLiteral(" بـ") + Fmt::money(e.amount);
      if (!e.note.empty()) line.text += QStringLiteral(" (") + qtext(e.note) + u')';
      line.color = Kit::green;
    } else {
      line.text =
          QStringLiteral("↙ ") + _bvName(s, e.member) + QStringLiteral(" تبرعت بـ") + Fmt::money(e.amount);
      line.color = Kit::amber;
    }
    view.log.push_back(std::move(line));
  }
  return view;
}

BlocWarsView _bvWars(const GameController& controller, const Bloc& bloc, const BlocAccess& access) {
  const GameState& s = controller.state();
  const BlocAffairs& affairs = controller.sim().blocAffairs();
  BlocWarsView view;
  view.explanation =
      bloc.warBan
          ? QStringLiteral(
                "قرار منع الحرب مفعّل: لا يعلن أي عضو حرباً قبل موافقة القائد أو من يملك صلاحية الحرب. "
                "ومن هاجمته دولة يرد على أي عضو في تكتلها دون إذن.")
          : QStringLiteral(
                "يعلن كل عضو حروبه بنفسه. يستطيع القائد أو من يملك صلاحية الحرب تفعيل قرار منع الحرب.");
  // The bloc being shown is itself in this list, so a size above 1 means there is at least one
  // other.
  const bool others = s.blocs.size() > 1;
  view.warPower = access.war;
  view.ban = bloc.warBan;
  // The command carries the opposite of the present ban, so it is right only for the state this
  // view was computed from.
  view.banToggle = GameCommand::blocWarBan(bloc.id, !bloc.warBan);
  // With the war power, every ask becomes a card to decide, the player's own included. Without it,
  // only the player's own asks are kept, as plain lines, and those of other members are left out.
  for (const BlocWarAsk& ask : bloc.warAsks) {
    if (access.war) {
      view.asks.push_back({.id = ask.id,
                           .flag = _bvFlag(s, ask.member),
                           .line = _bvName(s, ask.member) + QStringLiteral(" تطلب الحرب على ") +
                                   Fmt::afterPreposition(_bvName(s, ask.target)),
                           .approve = GameCommand::blocWarDecide(bloc.id, ask.id, true),
                           .refuse = GameCommand::blocWarDecide(bloc.id, ask.id, false)});
    } else if (ask.member == s.player) {
      view.ownAsks.push_back(QStringLiteral("طلبنا للحرب على ") + _bvName(s, ask.target) +
                             QStringLiteral(" بانتظار موافقة القيادة"));
    }
  }
  view.blocWar = access.war && others;

  view.pacts = others;
  for (const Bloc& other : s.blocs) {
    if (other.id == bloc.id) continue;
    BlocPactCard card;
    card.other = other.id;
    card.name = qtext(other.name);
    card.color = static_cast<unsigned int>(other.color);
    // A negative entry is a pact with no end set, and any other value is the day it ends. On day
    // 100, an entry of -1 is standing, 105 is ending, and 90 is over and counts the same as no
    // entry at all.
    const std::int64_t* entry = bloc.pacts.get(other.id);
    const bool standing = entry && *entry < 0;
    const bool ending = entry && *entry >= 0 && s.day < *entry;
    if (standing)
      card.status = QStringLiteral(" · معاهدة قائمة");
    else if (ending)
      card.status = QStringLiteral(" · تنتهي المعاهدة قريباً");
    // The leader may end a standing pact, or offer one where none holds. While a pact is running
    // out neither branch applies, so no new offer can be made until its end day has come.
    if (access.leader && standing) {
      card.button = QStringLiteral("إلغاء");
      card.cancel = true;
      card.command = GameCommand::blocPactEnd(bloc.id, other.id);
    } else if (access.leader && !ending) {
      card.button = QStringLiteral("اعرض معاهدة");
      card.command = GameCommand::blocPact(bloc.id, other.id);
    }
    view.pactCards.push_back(std::move(card));
  }

  view.election = access.member && !access.leader && affairs.leaderAway(bloc);
  if (view.election) {
    view.electionText =
        QStringLiteral("القائد ") + _bvName(s, bloc.leader) +
        QStringLiteral(
            " غائب منذ مدة طويلة: صوّت لعضو حاضر، ومن ينال أكثر من نصف أصوات الحاضرين يصير القائد.");
    // This is null when the player has not voted, and then no card is marked as his own.
    const std::int64_t* mine = bloc.leaderVotes.get(s.player);
    for (int voter : affairs.voters(bloc)) {
      // `leaderVotes` maps each voter to the country chosen, so a candidate's votes are the
      // entries with that value. If 3 and 5 chose 7 and 9 chose 3, then 7 has two votes, 3 has one
      // and 5 has none.
      const auto votes = std::count_if(bloc.leaderVotes.begin(), bloc.leaderVotes.end(),
                                       [voter](const auto& v) { return v.second == voter; });
      view.votes.push_back({.country = voter,
                            .flag = _bvFlag(s, voter),
                            .line = _bvName(s, voter) + QStringLiteral(" · ") + counted(votes, nouns::vote),
                            .own = mine && *mine == voter,
                            .vote = GameCommand::blocVote(bloc.id, voter)});
    }
  }
  return view;
}

}  // namespace

BlocAccess blocAccess(const Bloc& bloc, int country) {
  BlocAccess access;
  // Leadership counts only together with membership. The seven powers below are exactly what
  // bloc.can answers, with nothing added here for the leader.
  access.member = _bvMember(bloc, country);
  access.leader = access.member && bloc.leader == country;
  access.accept = bloc.can(country, BlocPower::accept);
  access.invite = bloc.can(country, BlocPower::invite);
  access.kick = bloc.can(country, BlocPower::kick);
  access.roles = bloc.can(country, BlocPower::roles);
  access.announce = bloc.can(country, BlocPower::announce);
  access.war = bloc.can(country, BlocPower::war);
  access.economy = bloc.can(country, BlocPower::economy);
  return access;
}

QString blocPowerLabel(BlocPower power) {
  // There is no default case, so a compiler that checks switches can point out a power added
  // without a label. The empty string after the switch covers values outside the enum.
  switch (power) {
    case BlocPower::accept:
      return QStringLiteral("قبول ورفض طلبات الانضمام");
    case BlocPower::invite:
      return QStringLiteral("دعوة دول جديدة");
    case BlocPower::kick:
      return QStringLiteral("طرد الأعضاء");
    case BlocPower::roles:
      return QStringLiteral("منح المناصب للأعضاء");
    case BlocPower::announce:
      return QStringLiteral("إرسال بيان لكل الأعضاء");
    case BlocPower::war:
      return QStringLiteral("الحرب: إعلان حرب التكتل والموافقة على حروب الأعضاء");
    case BlocPower::economy:
      return QStringLiteral("الاقتصاد: دعم الأعضاء من خزينة التكتل");
  }
  return {};
}

QString blocPowerLine(const std::vector<BlocPower>& powers) {
  // The order of `powers` is kept. An empty list gives an empty string, which the role cards
  // replace with a text of their own and the member sheet shows as it is.
  QStringList labels;
  for (BlocPower p : powers) labels << blocPowerLabel(p);
  return labels.join(QStringLiteral("، "));
}

QString blocKindText(const std::string& kind) {
  const std::string_view name = blocKindName(kind);
  // A kind the table does not know is shown as its raw text, so the line never loses its first
  // part.
  return name.empty() ? qtext(kind) : qtext(name);
}

const Bloc* blocById(const GameState& state, const std::string& id) {
  // The pointer leads into the state's own list and should not be kept across a change to the
  // blocs; keep the id and look it up again.
  for (const Bloc& b : state.blocs)
    if (b.id == id) return &b;
  return nullptr;
}

BlocManagerView blocManagerView(const GameController& controller, const std::string& blocId) {
  const GameState& s = controller.state();
  BlocManagerView view;
  const Bloc* found = blocById(s, blocId);
  // When no bloc has this id, only `missing` and a title are set and the rest keeps its defaults,
  // so a caller has to test `missing` before using the other fields.
  if (!found) {
    view.missing = true;
    view.title = QStringLiteral("التكتل");
    return view;
  }
  const Bloc& bloc = *found;
  view.title = qtext(bloc.name);
  view.color = static_cast<unsigned int>(bloc.color);
  // The rights are those of the player's country and have to be set before anything below, since
  // `access` refers to this field and the tabs and rows are chosen by it.
  view.access = blocAccess(bloc, s.player);
  const BlocAccess& access = view.access;

  view.kindLine = blocKindText(bloc.kind) + QStringLiteral(" · ") +
                  counted(static_cast<long long>(bloc.members.size()), nouns::member) +
                  QStringLiteral(" · القائد: ") + _bvName(s, bloc.leader);
  QString post = QStringLiteral("عضو");
  if (access.leader)
    post = QStringLiteral("المؤسس والقائد");
  else if (const BlocRole* role = access.member ? bloc.roleOf(s.player) : nullptr)
    post = qtext(role->name);
  view.postLine = QStringLiteral("منصبنا: ") + post;
  view.treasury = Fmt::money(bloc.treasury);

  view.tabs.push_back({QStringLiteral("نظرة عامة"), QStringLiteral("bloc-tab-overview")});
  view.tabs.push_back(
      {_bvCounted("الأعضاء", bloc.applicants.size(), access.accept), QStringLiteral("bloc-tab-members")});
  // An outsider gets two tabs and a member four. The test has to match the one that fills `money`
  // and `wars` below, or a tab would open with nothing in it.
  if (access.member) {
    view.tabs.push_back({QStringLiteral("الخزينة"), QStringLiteral("bloc-tab-treasury")});
    view.tabs.push_back(
        {_bvCounted("الحرب والمعاهدات", bloc.warAsks.size(), access.war), QStringLiteral("bloc-tab-wars")});
  }
  view.overview = _bvOverview(controller, bloc, access);
  view.members = _bvMembers(controller, bloc, access);
  if (access.member) {
    view.money = _bvTreasury(controller, bloc, access);
    view.wars = _bvWars(controller, bloc, access);
  }
  return view;
}

BlocMemberSheetView blocMemberSheetView(const GameController& controller, const Bloc& bloc, int member) {
  const GameState& s = controller.state();
  // These are the player's rights, not those of `member`. Whether `member` is the leader or the
  // player himself is not tested here; `tappable` in _bvMembers keeps those rows closed.
  const BlocAccess access = blocAccess(bloc, s.player);
  BlocMemberSheetView view;
  view.title = _bvName(s, member);
  view.roles = access.roles;
  if (view.roles) {
    const BlocRole* current = bloc.roleOf(member);
    for (const BlocRole& role : bloc.roles)
      view.options.push_back({.role = role.id,
                              .name = qtext(role.name),
                              .powers = blocPowerLine(role.powers),
                              .selected = current && current->id == role.id});
    // The choice without a post comes last and has no role id. It is selected when the member
    // holds none, so the list has an option to mark even while the bloc has no roles.
    view.options.push_back(
        {.role = std::nullopt, .name = QStringLiteral("عضو بلا منصب"), .selected = !current});
    if (bloc.roles.empty()) view.hint = QStringLiteral("لا مناصب بعد. أنشئها من قسم \"المناصب والصلاحيات\".");
  }
  view.handOver = access.leader;
  view.kick = access.kick;
  return view;
}

}  // namespace dravik
