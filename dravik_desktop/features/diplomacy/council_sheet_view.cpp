// What the council sheet shows: the cards of the drafts, the resolutions in force and past, the
// president's card, the proposal section, the violations board and the members, as the council stands.
#include "features/diplomacy/council_sheet_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "features/diplomacy/council_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/counted.h"
#include "ui/dialog_service.h"
#include "ui/durations.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/sheet_body.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/council/council_names.h"
#include "engine/council/council_system.h"
#include "model/council.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/wars.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Added to a draft's day to count down to the offline vote; online drafts show the members' marks
// instead.
constexpr int kCouncilVoteDays = 7;

// A lift and a fine get no button to propose lifting them; every other type in force may have one.
bool _councilLiftable(ResolutionType type) {
  return type != ResolutionType::lift && type != ResolutionType::fine;
}

/// The text after a resolution's description: its note, when it has one.
QString _councilNote(const Resolution& r) {
  // An empty verdict is treated like a missing one. Both give an empty string, so callers can
  // append the result without a check and never leave a dangling dash.
  return r.verdict && !r.verdict->empty() ? QStringLiteral(" — ") + qtext(*r.verdict) : QString();
}

}  // namespace

namespace {

// Builds the card for an online vote of the players on lifting a resolution. The tally runs over
// the voters the council names, not over the stored votes, so a stored vote from anyone else
// changes neither the counts nor the total.
PendingCardView _councilLiftCard(const GameController& controller, const Resolution& r) {
  const GameState& s = controller.state();
  const CouncilSystem& council = controller.sim().council();
  PendingCardView card{.id = r.id, .lift = true, .description = qtext(council.describe(r))};
  const std::vector<int> voters = council.liftVoters(r);
  int yes = 0, no = 0;
  for (int v : voters) {
    // A voter without an entry reads as 0 and adds to neither side, though still to the total.
    // With five voters, votes of 1, 1 and -1 and two missing, the line says 2 yes and 1 no of 5.
    const std::int64_t vote = r.votes.valueOr(v, 0);
    yes += vote > 0;
    no += vote < 0;
  }
  // Clamped so that an overdue vote shows no negative time. Opened on day 100 with realDay() at 8,
  // it has 5 left on day 103 and 0 from day 108 on.
  const double left = std::max<double>(0, static_cast<double>(r.day + council.realDay() - s.day));
  card.line = QStringLiteral("تصويت اللاعبين · اقترحته ") + councilMemberName(s, r.proposer) +
              QStringLiteral(" · نعم ") + QString::number(yes) + QStringLiteral("، لا ") +
              QString::number(no) + QStringLiteral(" من ") + QString::number(voters.size()) +
              QStringLiteral(" · ينتهي بعد ") + durations::playTime(s.settings, left);
  card.note = QStringLiteral(
      "يُرفع فوراً إن صوّت بنعم أكثر من نصف اللاعبين، وإلا يُحسم بالأغلبية حين ينتهي التصويت (التعادل يُبقي "
      "العقوبة).");
  // A player outside the voter list gets the card without buttons. There is no abstain choice
  // here: until a vote is cast neither button is marked as chosen.
  if (std::find(voters.begin(), voters.end(), s.player) != voters.end()) {
    const std::int64_t own = r.votes.valueOr(s.player, 0);
    card.choices = {{QStringLiteral("ارفعها"), 1, own > 0}, {QStringLiteral("أبقِها"), -1, own < 0}};
  }
  card.success = QStringLiteral("سُجّل صوتك");
  return card;
}

// Builds the card of a draft before the council. Online it shows how each permanent member stands,
// offline the days until the vote; the voting buttons appear in both modes, but only for a member.
PendingCardView _councilDraftCard(const GameController& controller, const Resolution& r, bool member,
                                  bool online) {
  const GameState& s = controller.state();
  PendingCardView card{.id = r.id, .description = qtext(controller.sim().council().describe(r))};
  card.line = QStringLiteral("اقترحته ") + councilMemberName(s, r.proposer);
  if (online) {
    card.line += QStringLiteral(" · يُنفذ فوراً حين يوافق كل الأعضاء الدائمين");
    for (std::int64_t m : s.council.permanent) {
      // A permanent member that is itself the target gets no mark.
      if (m == r.target) continue;
      // A missing vote reads as 0, so the hourglass covers both a member who has not voted and one
      // who abstained.
      const std::int64_t vote = r.votes.valueOr(m, 0);
      const QString mark = vote >= 1  ? QStringLiteral("✅")
                           : vote < 0 ? QStringLiteral("❌")
                                      : QStringLiteral("⏳");
      card.marks.push_back(mark + u' ' + councilMemberName(s, m));
    }
  } else {
    // A draft of day 10 seen on day 12 gives 10 + 7 - 12 = 5 days; from day 17 on it stays at 0.
    const std::int64_t days = std::max<std::int64_t>(0, r.day + kCouncilVoteDays - s.day);
    card.line += QStringLiteral(" · التصويت بعد ") + counted(days, nouns::day, CountCase::after);
  }
  if (member) {
    // Since a missing vote reads as 0, abstaining is shown as the current choice until the player
    // votes otherwise.
    const std::int64_t own = r.votes.valueOr(s.player, 0);
    card.choices = {{QStringLiteral("موافق"), 1, own > 0},
                    {QStringLiteral("امتناع"), 0, own == 0},
                    {QStringLiteral("رفض"), -1, own < 0}};
  }
  card.success = QStringLiteral("سُجّل صوتنا");
  return card;
}

// A count of zero leaves the bare label, without "(0)".
QString _councilCounted(const QString& label, std::size_t count) {
  return count > 0 ? label + QStringLiteral(" (") + QString::number(count) + u')' : label;
}

/// The world truce's banner with the time it has left.
QString _councilTruceBanner(const GameState& s, const CouncilSystem& council) {
  // The end day itself still counts: with the end on day 20, day 18 gives 3, day 20 gives 1 and
  // any later day 0.
  const std::int64_t days = std::max<std::int64_t>(0, council.truceEndDay() - s.day + 1);
  QString left;
  // When game days run on a clock the time left is given in real hours, otherwise in game days.
  // Three days at 40 real minutes each are 3 * 40 / 60 = 2.0 hours.
  if (s.settings.minutesPerDay > 0) {
    const double hours = static_cast<double>(days) * durations::realMinutesPerDay(s.settings) / 60;
    left = QStringLiteral("تنتهي بعد نحو ") + QString::number(hours, 'f', 1) + QStringLiteral(" ساعة");
  } else {
    left = QStringLiteral("تنتهي بعد ") + counted(days, nouns::day, CountCase::after);
  }
  return QStringLiteral("هدنة عالمية بقرار من مجلس الأمن: كل الحروب متوقفة ولا حروب جديدة. ") + left;
}

// `own` switches both the headline and the explanation between addressing the player as president
// and naming the president to everyone else.
PresidentCardView _councilPresidentCard(const GameState& s, const CouncilSystem& council, int president,
                                        bool own) {
  PresidentCardView card{.own = own};
  card.headline =
      card.own ? QStringLiteral("أنت رئيس مجلس الأمن هذا الشهر")
               : QStringLiteral("رئيس مجلس الأمن") + QStringLiteral(": ") + councilMemberName(s, president);
  card.daysLeft = counted(council.presidencyLeft(), nouns::day);
  card.explanation =
      card.own
          ? QStringLiteral(
                "اكتب بياناً يظهر في منتصف شاشة كل قادة العالم: دعوة للسلام، تحذير، أو إعلان. بيان كل 3 "
                "أيام. ومشاريع قراراتك مجانية بلا نفوذ.")
          : QStringLiteral(
                "الرئاسة تنتقل بين أعضاء المجلس كل شهر في اللعبة. الرئيس يستطيع إرسال بيان يظهر لكل القادة.");
  return card;
}

/// The proposal section: online one proposal a real day, offline a draft that costs influence unless we
/// preside.
ProposalSectionView _councilProposal(const GameState& s, const CouncilSystem& council, bool online,
                                     bool president) {
  ProposalSectionView section;
  if (online) {
    section.title = QStringLiteral("اقتراح لمجلس الأمن (اقتراح واحد كل يوم حقيقي)");
    // A positive wait turns the hint amber and replaces the explanation with the time until the
    // next proposal. At zero the hint explains how the council decides.
    const int wait = council.proposalWait(s.player);
    section.hintAmber = wait > 0;
    section.hint = wait > 0 ? QStringLiteral("قدّمت اقتراحك اليوم. الاقتراح التالي بعد ") +
                                  durations::playTime(s.settings, wait) + u'.'
                            : QStringLiteral(
                                  "يقرر المجلس الذكي فوراً وبحياد: يوافق إن كانت الدولة تعتدي أو تخالف "
                                  "العقوبات، ويرفض بلا مبرر، ويذكر سببه.");
  } else {
    // Only the wording depends on the presidency here; nothing is charged by this view. The hint
    // stays unset offline.
    section.title = president ? QStringLiteral("تقديم مشروع قرار (مجاناً للرئيس)")
                              : QStringLiteral("تقديم مشروع قرار (30 نفوذ)");
  }
  section.types = proposableResolutions(online);
  return section;
}

/// The permanent and elected members, the next election, and whether we may campaign.
CouncilMembersView _councilMembers(const GameState& s, bool member) {
  CouncilMembersView members;
  // The second value of each entry marks the player's own row, here and among the elected.
  for (std::int64_t m : s.council.permanent)
    members.permanent.push_back({councilMemberName(s, m), m == s.player});
  // Elected seats map a member to the day its term runs to. The era turns that day number into a
  // calendar date, of which only the year is shown.
  for (const auto& [m, until] : s.council.elected) {
    const int year = static_cast<int>(dateOfDay(s.era, until).year());
    members.elected.push_back(
        {councilMemberName(s, m) + QStringLiteral(" (حتى ") + QString::number(year) + u')', m == s.player});
  }
  members.nextElection =
      QStringLiteral("الانتخابات القادمة: ") + Fmt::date(dateOfDay(s.era, s.council.nextElection));
  // Any seat, permanent or elected, rules out campaigning.
  members.campaign = !member;
  return members;
}

}  // namespace

// Turns the current state into the texts and flags the sheet shows. The mode, membership and
// presidency are settled first, because almost every later section branches on them. The lists
// hold pointers to resolutions and violations, while the view gets finished values built from
// them.
CouncilView councilView(const GameController& controller) {
  const GameState& s = controller.state();
  const CouncilSystem& council = controller.sim().council();
  const int player = s.player;
  const CouncilLists lists = councilLists(s);
  CouncilView view;
  view.online = councilPlaysOnline(controller);
  view.member = s.council.isMember(player);
  // Kept apart from plain membership because dismissing a violation asks for more than a seat.
  view.permanentMember =
      std::find(s.council.permanent.begin(), s.council.permanent.end(), player) != s.council.permanent.end();
  const std::optional<int> president = council.president();
  // An empty optional never equals an int, so without a president this is false.
  view.president = president == player;

  // Votes that wait for the player take precedence over the number of drafts. With 2 waiting among
  // 5 pending the label shows (2), with none waiting (5), and with nothing pending no number.
  const int waiting = councilVotesWaiting(controller);
  view.decisionsLabel = _councilCounted(
      QStringLiteral("القرارات"), waiting > 0 ? static_cast<std::size_t>(waiting) : lists.pending.size());
  view.violationsLabel = _councilCounted(QStringLiteral("المخالفات"), lists.openViolations.size());
  view.thirdLabel = view.online ? QStringLiteral("كيف يعمل المجلس") : QStringLiteral("الأعضاء والانتخابات");

  if (council.truceActive()) view.truceBanner = _councilTruceBanner(s, council);

  // Past resolutions do not count: the line can appear while the history below has entries.
  view.nothingLine = lists.pending.empty() && lists.inForce.empty();
  // Only online does a lift go to the players' vote; offline it is a draft like any other and gets
  // the ordinary card.
  for (const Resolution* r : lists.pending)
    view.pending.push_back(view.online && r->type == ResolutionType::lift
                               ? _councilLiftCard(controller, *r)
                               : _councilDraftCard(controller, *r, view.member, view.online));
  for (const Resolution* r : lists.inForce) {
    InForceRowView row{.id = r->id,
                       .text = QStringLiteral("• ") + qtext(council.describe(*r)) + _councilNote(*r)};
    // The expiry is shown only online and only for lasting types. `until` is inclusive, hence the
    // + 1: until day 30, seen on day 28, leaves 3 days.
    if (view.online && CouncilSystem::lasting(r->type)) {
      const double left = std::max<double>(0, static_cast<double>(r->until.value_or(0) - s.day + 1));
      row.text += QStringLiteral(" · تنتهي تلقائياً بعد ") + durations::playTime(s.settings, left);
    }
    // Online any player may propose a lift, offline only a member. Without a label the row offers
    // no lift.
    if ((view.member || view.online) && _councilLiftable(r->type))
      row.liftLabel =
          view.online ? QStringLiteral("اقترح رفعه (تصويت اللاعبين)") : QStringLiteral("اقترح رفعه");
    view.inForce.push_back(std::move(row));
  }

  // The test for a president also guards the dereference below.
  if (!view.online && president)
    view.presidentCard = _councilPresidentCard(s, council, *president, view.president);

  // Offline the section is for members alone; online everyone gets it, limited by the wait between
  // proposals.
  if (view.online || view.member) view.proposal = _councilProposal(s, council, view.online, view.president);

  for (const Resolution* r : lists.past)
    view.past.push_back(QStringLiteral("• ") + qtext(council.describe(*r)) + QStringLiteral(": ") +
                        councilStatusWord(r->state) + _councilNote(*r));

  // Offline the board is just a line saying it belongs to online rounds, and no violations are
  // listed even if some are open. Online the line appears only when the list is empty.
  if (!view.online) {
    view.violationsLine = QStringLiteral(
        "لوحة المخالفات للجولات الأونلاين: من يتعامل مع دولة معاقبة يظهر هنا ليحاسبه الأعضاء.");
  } else {
    if (lists.openViolations.empty())
      view.violationsLine = QStringLiteral(
          "لا مخالفات مفتوحة. من يبيع أو يشتري أو يقرض أو يوقّع مع دولة معاقبة يعاقبه المجلس فوراً يوماً "
          "حقيقياً.");
    // Any member may hold a violator to account, but dismissing also takes a permanent seat or the
    // presidency. An elected member who does not preside gets only the first.
    for (const CouncilViolation* v : lists.openViolations)
      view.violations.push_back(
          {.id = v->id,
           .violator = static_cast<int>(v->violator),
           .headline =
               councilMemberName(s, v->violator) + QStringLiteral(" · ") + qtext(measureName(v->measure)),
           .text = qtext(v->text),
           .age = QStringLiteral("قبل ") + counted(s.day - v->day, nouns::day, CountCase::after) +
                  QStringLiteral(" في اللعبة"),
           .hold = view.member,
           .dismiss = view.member && (view.permanentMember || view.president)});
  }

  // Filled offline only, in step with the third label, which online names an explanation of the
  // council instead.
  if (!view.online) view.members = _councilMembers(s, view.member);
  return view;
}

}  // namespace dravik
