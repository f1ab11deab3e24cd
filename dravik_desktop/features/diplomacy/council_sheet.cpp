#include "features/diplomacy/council_sheet.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/counted.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/durations.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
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

constexpr std::size_t kCouncilPastShown = 8;
constexpr std::size_t kCouncilViolationsShown = 30;
constexpr std::size_t kCouncilTargetsShown = 80;
constexpr int kCouncilVoteDays = 7;

bool _councilLiftable(ResolutionType type) { return type != ResolutionType::lift && type != ResolutionType::fine; }

/// The text after a resolution's description: its note, when it has one.
QString _councilNote(const Resolution& r) {
  return r.verdict && !r.verdict->empty() ? QStringLiteral(" — ") + qtext(*r.verdict) : QString();
}

}  // namespace

bool councilPlaysOnline(const GameController& controller) { return controller.online().session() != nullptr; }

QString councilMemberName(const GameState& state, std::int64_t country) {
  return qtext(state.nameOf(static_cast<int>(country)));
}

QString councilTypeKey(ResolutionType type) {
  const std::string_view name = toName(type);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// ---- Counters -----------------------------------------------------------------------------------

int councilVotesWaiting(const GameController& controller) {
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
  if (!councilPlaysOnline(controller)) return 0;
  const auto& all = controller.state().council.violations;
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](const CouncilViolation& v) { return v.state == "open"; }));
}

// ---- Lists and choices --------------------------------------------------------------------------

CouncilLists councilLists(const GameState& state) {
  CouncilLists lists;
  const auto& all = state.council.resolutions;
  for (const Resolution& r : all) {
    if (r.state == "pending")
      lists.pending.push_back(&r);
    else if (r.state == "passed" && r.until.value_or(0) >= state.day)
      lists.inForce.push_back(&r);
  }
  for (auto it = all.rbegin(); it != all.rend() && lists.past.size() < kCouncilPastShown; ++it) {
    const bool inForce = it->state == "passed" && it->until.value_or(0) >= state.day;
    if (it->state != "pending" && !inForce) lists.past.push_back(&*it);
  }
  const auto& violations = state.council.violations;
  for (auto it = violations.rbegin(); it != violations.rend() && lists.openViolations.size() < kCouncilViolationsShown;
       ++it)
    if (it->state == "open") lists.openViolations.push_back(&*it);
  return lists;
}

QString councilStatusWord(const std::string& state) {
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
    if (online && (type == T::ceasefire || type == T::peacekeeping)) continue;
    if (!online && type == T::fine) continue;
    out.push_back(type);
  }
  return out;
}

const std::vector<CouncilMeasure>& councilMeasures() {
  static const std::vector<CouncilMeasure> measures = [] {
    const char* descriptions[] = {
        "تخسر تجارتها مع العالم معظم قيمتها، ويُمنع الجميع من البيع لها أو الشراء منها في سوق الدول وسوق الأراضي",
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
  return counted(std::lround(millions / 1000), nouns::billion) + QStringLiteral(" دولار");
}

void MeasurePick::toggle(const std::string& key) {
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
  std::stable_sort(second.begin(), second.end(), [&state, player](int a, int b) {
    const bool ha = state.isHuman(a), hb = state.isHuman(b);
    if (ha != hb) return ha;
    return state.relation(player, a) < state.relation(player, b);
  });
  first.insert(first.end(), second.begin(), second.end());
  if (first.size() > kCouncilTargetsShown) first.resize(kCouncilTargetsShown);

  const WorldAtlas& atlas = state.atlasRef();
  std::vector<CouncilTargetRow> rows;
  rows.reserve(first.size());
  for (int c : first) {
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

GameCommand councilProposal(const GameState& state, ResolutionType type, int target, std::vector<std::string> measures,
                            double amount, std::optional<std::int64_t> violation) {
  return GameCommand::councilPropose(type, target,
                                     {.war = councilWarWith(state, target),
                                      .measures = std::move(measures),
                                      .amount = amount,
                                      .violation = violation});
}

GameCommand councilLiftProposal(std::int64_t resolution) {
  return GameCommand::councilPropose(ResolutionType::lift, -1, {.ref = resolution});
}

// ---- The view -----------------------------------------------------------------------------------

namespace {

PendingCardView _councilLiftCard(const GameController& controller, const Resolution& r) {
  const GameState& s = controller.state();
  const CouncilSystem& council = controller.sim().council();
  PendingCardView card{.id = r.id, .lift = true, .description = qtext(council.describe(r))};
  const std::vector<int> voters = council.liftVoters(r);
  int yes = 0, no = 0;
  for (int v : voters) {
    const std::int64_t vote = r.votes.valueOr(v, 0);
    yes += vote > 0;
    no += vote < 0;
  }
  const double left = std::max<double>(0, static_cast<double>(r.day + council.realDay() - s.day));
  card.line = QStringLiteral("تصويت اللاعبين · اقترحته ") + councilMemberName(s, r.proposer) + QStringLiteral(" · نعم ") +
              QString::number(yes) + QStringLiteral("، لا ") + QString::number(no) + QStringLiteral(" من ") +
              QString::number(voters.size()) + QStringLiteral(" · ينتهي بعد ") + durations::playTime(s.settings, left);
  card.note = QStringLiteral(
      "يُرفع فوراً إن صوّت بنعم أكثر من نصف اللاعبين، وإلا يُحسم بالأغلبية حين ينتهي التصويت (التعادل يُبقي العقوبة).");
  if (std::find(voters.begin(), voters.end(), s.player) != voters.end()) {
    const std::int64_t own = r.votes.valueOr(s.player, 0);
    card.choices = {{QStringLiteral("ارفعها"), 1, own > 0}, {QStringLiteral("أبقِها"), -1, own < 0}};
  }
  card.success = QStringLiteral("سُجّل صوتك");
  return card;
}

PendingCardView _councilDraftCard(const GameController& controller, const Resolution& r, bool member, bool online) {
  const GameState& s = controller.state();
  PendingCardView card{.id = r.id, .description = qtext(controller.sim().council().describe(r))};
  card.line = QStringLiteral("اقترحته ") + councilMemberName(s, r.proposer);
  if (online) {
    card.line += QStringLiteral(" · يُنفذ فوراً حين يوافق كل الأعضاء الدائمين");
    for (std::int64_t m : s.council.permanent) {
      if (m == r.target) continue;
      const std::int64_t vote = r.votes.valueOr(m, 0);
      const QString mark = vote >= 1 ? QStringLiteral("✅") : vote < 0 ? QStringLiteral("❌") : QStringLiteral("⏳");
      card.marks.push_back(mark + u' ' + councilMemberName(s, m));
    }
  } else {
    const std::int64_t days = std::max<std::int64_t>(0, r.day + kCouncilVoteDays - s.day);
    card.line += QStringLiteral(" · التصويت بعد ") + counted(days, nouns::day, CountCase::after);
  }
  if (member) {
    const std::int64_t own = r.votes.valueOr(s.player, 0);
    card.choices = {{QStringLiteral("موافق"), 1, own > 0},
                    {QStringLiteral("امتناع"), 0, own == 0},
                    {QStringLiteral("رفض"), -1, own < 0}};
  }
  card.success = QStringLiteral("سُجّل صوتنا");
  return card;
}

QString _councilCounted(const QString& label, std::size_t count) {
  return count > 0 ? label + QStringLiteral(" (") + QString::number(count) + u')' : label;
}

/// The world truce's banner with the time it has left.
QString _councilTruceBanner(const GameState& s, const CouncilSystem& council) {
  const std::int64_t days = std::max<std::int64_t>(0, council.truceEndDay() - s.day + 1);
  QString left;
  if (s.settings.minutesPerDay > 0) {
    const double hours = static_cast<double>(days) * durations::realMinutesPerDay(s.settings) / 60;
    left = QStringLiteral("تنتهي بعد نحو ") + QString::number(hours, 'f', 1) + QStringLiteral(" ساعة");
  } else {
    left = QStringLiteral("تنتهي بعد ") + counted(days, nouns::day, CountCase::after);
  }
  return QStringLiteral("هدنة عالمية بقرار من مجلس الأمن: كل الحروب متوقفة ولا حروب جديدة. ") + left;
}

PresidentCardView _councilPresidentCard(const GameState& s, const CouncilSystem& council, int president, bool own) {
  PresidentCardView card{.own = own};
  card.headline = card.own ? QStringLiteral("أنت رئيس مجلس الأمن هذا الشهر")
                           : QStringLiteral("رئيس مجلس الأمن") + QStringLiteral(": ") + councilMemberName(s, president);
  card.daysLeft = counted(council.presidencyLeft(), nouns::day);
  card.explanation =
      card.own ? QStringLiteral("اكتب بياناً يظهر في منتصف شاشة كل قادة العالم: دعوة للسلام، تحذير، أو إعلان. بيان كل 3 "
                                "أيام. ومشاريع قراراتك مجانية بلا نفوذ.")
               : QStringLiteral("الرئاسة تنتقل بين أعضاء المجلس كل شهر في اللعبة. الرئيس يستطيع إرسال بيان يظهر لكل القادة.");
  return card;
}

/// The proposal section: online one proposal a real day, offline a draft that costs influence unless we preside.
ProposalSectionView _councilProposal(const GameState& s, const CouncilSystem& council, bool online, bool president) {
  ProposalSectionView section;
  if (online) {
    section.title = QStringLiteral("اقتراح لمجلس الأمن (اقتراح واحد كل يوم حقيقي)");
    const int wait = council.proposalWait(s.player);
    section.hintAmber = wait > 0;
    section.hint = wait > 0 ? QStringLiteral("قدّمت اقتراحك اليوم. الاقتراح التالي بعد ") +
                                  durations::playTime(s.settings, wait) + u'.'
                            : QStringLiteral("يقرر المجلس الذكي فوراً وبحياد: يوافق إن كانت الدولة تعتدي أو تخالف "
                                             "العقوبات، ويرفض بلا مبرر، ويذكر سببه.");
  } else {
    section.title = president ? QStringLiteral("تقديم مشروع قرار (مجاناً للرئيس)")
                              : QStringLiteral("تقديم مشروع قرار (30 نفوذ)");
  }
  section.types = proposableResolutions(online);
  return section;
}

/// The permanent and elected members, the next election, and whether we may campaign.
CouncilMembersView _councilMembers(const GameState& s, bool member) {
  CouncilMembersView members;
  for (std::int64_t m : s.council.permanent)
    members.permanent.push_back({councilMemberName(s, m), m == s.player});
  for (const auto& [m, until] : s.council.elected) {
    const int year = static_cast<int>(dateOfDay(s.era, until).year());
    members.elected.push_back(
        {councilMemberName(s, m) + QStringLiteral(" (حتى ") + QString::number(year) + u')', m == s.player});
  }
  members.nextElection = QStringLiteral("الانتخابات القادمة: ") + Fmt::date(dateOfDay(s.era, s.council.nextElection));
  members.campaign = !member;
  return members;
}

}  // namespace

CouncilView councilView(const GameController& controller) {
  const GameState& s = controller.state();
  const CouncilSystem& council = controller.sim().council();
  const int player = s.player;
  const CouncilLists lists = councilLists(s);
  CouncilView view;
  view.online = councilPlaysOnline(controller);
  view.member = s.council.isMember(player);
  view.permanentMember = std::find(s.council.permanent.begin(), s.council.permanent.end(), player) !=
                         s.council.permanent.end();
  const std::optional<int> president = council.president();
  view.president = president == player;

  const int waiting = councilVotesWaiting(controller);
  view.decisionsLabel = _councilCounted(QStringLiteral("القرارات"),
                                        waiting > 0 ? static_cast<std::size_t>(waiting) : lists.pending.size());
  view.violationsLabel = _councilCounted(QStringLiteral("المخالفات"), lists.openViolations.size());
  view.thirdLabel = view.online ? QStringLiteral("كيف يعمل المجلس") : QStringLiteral("الأعضاء والانتخابات");

  if (council.truceActive()) view.truceBanner = _councilTruceBanner(s, council);

  view.nothingLine = lists.pending.empty() && lists.inForce.empty();
  for (const Resolution* r : lists.pending)
    view.pending.push_back(view.online && r->type == ResolutionType::lift
                               ? _councilLiftCard(controller, *r)
                               : _councilDraftCard(controller, *r, view.member, view.online));
  for (const Resolution* r : lists.inForce) {
    InForceRowView row{.id = r->id, .text = QStringLiteral("• ") + qtext(council.describe(*r)) + _councilNote(*r)};
    if (view.online && CouncilSystem::lasting(r->type)) {
      const double left = std::max<double>(0, static_cast<double>(r->until.value_or(0) - s.day + 1));
      row.text += QStringLiteral(" · تنتهي تلقائياً بعد ") + durations::playTime(s.settings, left);
    }
    if ((view.member || view.online) && _councilLiftable(r->type))
      row.liftLabel = view.online ? QStringLiteral("اقترح رفعه (تصويت اللاعبين)") : QStringLiteral("اقترح رفعه");
    view.inForce.push_back(std::move(row));
  }

  if (!view.online && president) view.presidentCard = _councilPresidentCard(s, council, *president, view.president);

  if (view.online || view.member) view.proposal = _councilProposal(s, council, view.online, view.president);

  for (const Resolution* r : lists.past)
    view.past.push_back(QStringLiteral("• ") + qtext(council.describe(*r)) + QStringLiteral(": ") +
                        councilStatusWord(r->state) + _councilNote(*r));

  if (!view.online) {
    view.violationsLine = QStringLiteral(
        "لوحة المخالفات للجولات الأونلاين: من يتعامل مع دولة معاقبة يظهر هنا ليحاسبه الأعضاء.");
  } else {
    if (lists.openViolations.empty())
      view.violationsLine = QStringLiteral(
          "لا مخالفات مفتوحة. من يبيع أو يشتري أو يقرض أو يوقّع مع دولة معاقبة يعاقبه المجلس فوراً يوماً حقيقياً.");
    for (const CouncilViolation* v : lists.openViolations)
      view.violations.push_back({.id = v->id,
                                 .violator = static_cast<int>(v->violator),
                                 .headline = councilMemberName(s, v->violator) + QStringLiteral(" · ") +
                                             qtext(measureName(v->measure)),
                                 .text = qtext(v->text),
                                 .age = QStringLiteral("قبل ") + counted(s.day - v->day, nouns::day, CountCase::after) +
                                        QStringLiteral(" في اللعبة"),
                                 .hold = view.member,
                                 .dismiss = view.member && (view.permanentMember || view.president)});
  }

  if (!view.online) view.members = _councilMembers(s, view.member);
  return view;
}

}  // namespace dravik
