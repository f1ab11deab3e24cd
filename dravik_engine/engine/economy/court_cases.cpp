// The international court of online rounds: grievances, cases, votes and verdicts.
#include <algorithm>

#include "engine/core/sim.h"
#include "engine/economy/bonds_court.h"
#include "engine/season/season_system.h"
#include "engine/season/transfer_guard.h"

namespace dravik {

namespace {

// Hours here are real-time hours. The code compares game days, so each of these three spans goes
// through the season's _realDays before it is used.
constexpr double kGrievanceHours = 168;
constexpr double kFilingHours = 24;
constexpr double kVotingHours = 24;
constexpr double kClaimShare = 0.05;
constexpr double kLargestClaim = 500'000;
// A conviction needs at least this many counted guilty votes and also more guilty than innocent
// ones.
constexpr std::int64_t kGuiltyVotes = 3;
constexpr double kGuiltyReputation = 10;
constexpr std::size_t kCasesKept = 100;
// Only these kinds are looked up by grievances(), so a grievance recorded under another kind never
// appears and cannot support a case.
constexpr const char* kKinds[] = {"breach", "attack"};

// The victim comes first, so the key for 3 against 7 ("3_7_attack") differs from the key for 7
// against 3. The same key serves the "grv_" stat and texts_, which keeps the two in step.
std::string grievanceKey(int victim, int offender, std::string_view kind) {
  return std::to_string(victim) + "_" + std::to_string(offender) + "_" + std::string(kind);
}

std::string defaultText(std::string_view kind) {
  return kind == "attack" ? "هاجمتنا بعد انتهاء معاهدة بيننا بقليل" : "نقضت معاهدة معنا من طرف واحد";
}

}  // namespace

CourtSystem::CourtSystem(Sim& sim) : sim_(sim) {}

// Only human victims in online games build up grievances, and nobody can hold one against
// themselves. A repeat of the same kind by the same offender overwrites the day and the text, so
// the time limit starts again instead of a second entry being added.
void CourtSystem::grievance(int victim, int offender, std::string_view kind, std::string_view text) {
  GameState& s = sim_.state;
  if (!s.settings.online || !s.isHuman(victim) || victim == offender) return;
  const std::string key = grievanceKey(victim, offender, kind);
  s.stats.insertOrAssign("grv_" + key, static_cast<double>(s.day));
  texts_.insert_or_assign(key, std::string(text));
}

// The "grv_" stat decides whether a grievance exists and texts_ only supplies its wording, so a
// missing text falls back to the default sentence. A grievance exactly `span` days old still
// counts; one day more and it is skipped.
std::vector<std::pair<std::string, std::string>> CourtSystem::grievances(int victim, int offender) const {
  const GameState& s = sim_.state;
  const int span = sim_.season()._realDays(kGrievanceHours);
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* kind : kKinds) {
    const std::string key = grievanceKey(victim, offender, kind);
    const double* day = s.stats.get("grv_" + key);
    if (!day || static_cast<double>(s.day) - *day > span) continue;
    auto text = texts_.find(key);
    out.emplace_back(kind, text == texts_.end() ? defaultText(kind) : text->second);
  }
  return out;
}

// Lists living countries against which the victim has at least one unexpired grievance, in index
// order.
std::vector<int> CourtSystem::defendants(int victim) const {
  const GameState& s = sim_.state;
  std::vector<int> out;
  for (int c = 0; c < s.n(); ++c)
    if (s.countries[static_cast<std::size_t>(c)].alive && !grievances(victim, c).empty()) out.push_back(c);
  return out;
}

// With a GDP of 4,000,000 the claim is 200,000; from a GDP of 10,000,000 upward it stays at
// 500,000. An index outside the country list makes at() throw.
double CourtSystem::claimFor(int defendant) const {
  return std::min(kClaimShare * sim_.state.countries.at(static_cast<std::size_t>(defendant)).gdp,
                  kLargestClaim);
}

// Returns a refusal text, or nullopt once the case is open. All the checks come before the first
// write, so a refused filing uses up neither the daily allowance nor the grievance.
std::optional<std::string> CourtSystem::file(int plaintiff, int defendant, std::string_view kind) {
  GameState& s = sim_.state;
  if (!s.settings.online) return "المحكمة الدولية في الأونلاين فقط";
  std::optional<std::string> evidence;
  // The range check comes first because the defendant index is used later for names and GDP. An
  // index out of range leaves `evidence` empty and ends in the same refusal as a missing
  // grievance.
  if (defendant >= 0 && defendant < s.n()) {
    for (auto& [k, text] : grievances(plaintiff, defendant))
      if (k == kind) evidence = text;
  }
  if (!evidence) return "لا دليل مسجّل على هذه المظلمة في الأسبوع الأخير";
  const std::string filedKey = "crtd_" + std::to_string(plaintiff);
  // Filing is possible again once exactly the converted span has passed, since only a smaller gap
  // is refused.
  if (const double* last = s.stats.get(filedKey);
      last && static_cast<double>(s.day) - *last < sim_.season()._realDays(kFilingHours))
    return "قضية واحدة كل يوم حقيقي";
  const bool pending = std::any_of(s.courtCases.begin(), s.courtCases.end(), [&](const CourtCase& c) {
    return c.status == "open" && c.plaintiff == plaintiff && c.defendant == defendant;
  });
  if (pending) return "لك قضية قائمة على هذه الدولة";
  if (sim_.guard().isLinked(plaintiff, defendant)) return "لا تُقبل قضية بين لاعبَين على جهاز أو إنترنت واحد";

  s.stats.insertOrAssign(filedKey, static_cast<double>(s.day));
  // The grievance is spent here, so one recorded wrong supports one case. Another case of this
  // kind against the same country needs a new grievance.
  s.stats.erase("grv_" + grievanceKey(plaintiff, defendant, kind));
  CourtCase c;
  c.id = s.newId();
  c.plaintiff = plaintiff;
  c.defendant = defendant;
  c.kind = std::string(kind);
  c.evidence = *evidence;
  c.day = s.day;
  c.deadline = s.day + sim_.season()._realDays(kVotingHours);
  // The claim is fixed at filing; later changes in the defendant's GDP do not alter it.
  c.claim = claimFor(defendant);
  s.courtCases.push_back(std::move(c));

  const std::string plaintiffName = s.nameOf(plaintiff);
  const std::string defendantName = s.nameOf(defendant);
  s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                     "المحكمة الدولية: " + plaintiffName + " تقاضي " + defendantName + " (" + *evidence + ")",
                     {.countries = {plaintiff, defendant}, .importance = 2}));
  // The two parties are skipped because vote() refuses them; the defendant gets its own alert
  // below.
  for (int human : s.humans) {
    if (human == plaintiff || human == defendant) continue;
    sim_.notify(human, SimNotice(NoticeKind::diplomacy,
                                 "قضية جديدة في المحكمة الدولية: " + plaintiffName + " ضد " + defendantName +
                                     ". صوّت خلال يوم حقيقي",
                                 {.topic = "diplomacy"}));
  }
  sim_.notify(defendant, SimNotice(NoticeKind::danger,
                                   "رفعت " + plaintiffName + " قضية علينا في المحكمة الدولية: " + *evidence,
                                   {.alert = true, .topic = "diplomacy"}));
  return std::nullopt;
}

// The case stays open to votes until its status changes, which daily() brings about through
// _verdict. Voting again replaces the country's earlier vote, so each country counts at most once.
std::optional<std::string> CourtSystem::vote(int country, std::int64_t caseId, bool guilty) {
  GameState& s = sim_.state;
  auto it = std::find_if(s.courtCases.begin(), s.courtCases.end(),
                         [caseId](const CourtCase& c) { return c.id == caseId && c.status == "open"; });
  if (it == s.courtCases.end()) return "القضية أُغلقت";
  if (!s.isHuman(country)) return "التصويت للاعبين";
  if (country == it->plaintiff || country == it->defendant) return "طرفا القضية لا يصوتان";
  it->votes.insertOrAssign(country, guilty);
  return std::nullopt;
}

std::optional<std::string> CourtSystem::cancel(std::int64_t caseId) {
  GameState& s = sim_.state;
  auto it = std::find_if(s.courtCases.begin(), s.courtCases.end(),
                         [caseId](const CourtCase& c) { return c.id == caseId && c.status == "open"; });
  if (it == s.courtCases.end()) return "القضية غير موجودة";
  // Any status other than "open" hides the case from vote() and daily(), so no verdict or payment
  // follows. The plaintiff's filing day and the spent grievance stay as file() left them.
  it->status = "cancelled";
  const int plaintiff = static_cast<int>(it->plaintiff);
  const int defendant = static_cast<int>(it->defendant);
  const std::string text = "ألغت إدارة اللعبة قضية " + s.nameOf(plaintiff) + " ضد " + s.nameOf(defendant);
  sim_.notify(plaintiff, SimNotice(NoticeKind::info, text, {.topic = "diplomacy"}));
  sim_.notify(defendant, SimNotice(NoticeKind::info, text, {.topic = "diplomacy"}));
  return std::nullopt;
}

void CourtSystem::daily() {
  GameState& s = sim_.state;
  // Ids are gathered first and judged afterwards, so the scan holds no reference into courtCases
  // while verdicts pay, post news and change statuses.
  std::vector<std::int64_t> due;
  for (const CourtCase& c : s.courtCases)
    if (c.status == "open" && s.day >= c.deadline) due.push_back(c.id);
  for (std::int64_t id : due) _verdict(id);
  // New cases are appended, so the front holds the oldest. With 103 cases the first 3 are dropped.
  if (s.courtCases.size() > kCasesKept)
    s.courtCases.erase(s.courtCases.begin(), s.courtCases.end() - static_cast<std::ptrdiff_t>(kCasesKept));
}

void CourtSystem::_verdict(std::int64_t caseId) {
  GameState& s = sim_.state;
  auto it = std::find_if(s.courtCases.begin(), s.courtCases.end(),
                         [caseId](const CourtCase& c) { return c.id == caseId; });
  if (it == s.courtCases.end()) return;
  const int plaintiff = static_cast<int>(it->plaintiff);
  const int defendant = static_cast<int>(it->defendant);
  // A vote from an account linked to either party is not counted: the parties may not vote in
  // their own case, and a second account on a party's device or address would be the party's vote.
  TransferGuard& guard = sim_.guard();
  std::int64_t guilty = 0, innocent = 0;
  for (const auto& [voter, verdict] : it->votes) {
    const int v = static_cast<int>(voter);
    if (guard.isLinked(v, plaintiff) || guard.isLinked(v, defendant)) continue;
    ++(verdict ? guilty : innocent);
  }
  const std::string tally = " (" + std::to_string(guilty) + " مقابل " + std::to_string(innocent) + ")";
  const std::string plaintiffName = s.nameOf(plaintiff);
  const std::string defendantName = s.nameOf(defendant);
  // Three to two convicts, while three to three and two to none both acquit.
  if (!(guilty >= kGuiltyVotes && guilty > innocent)) {
    it->status = "innocent";
    s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                       "المحكمة الدولية تبرّئ " + defendantName + " في قضية " + plaintiffName + tally,
                       {.countries = {plaintiff, defendant}, .importance = 2}));
    return;
  }
  it->status = "guilty";
  const double claim = it->claim;
  CountryState& d = s.countries[static_cast<std::size_t>(defendant)];
  // The defendant pays no more than it holds: a claim of 200,000 against a treasury of 50,000
  // yields 50,000, and a negative treasury yields 0. The news reports this amount, not the claim.
  const double paid = std::min(claim, std::max(0.0, d.treasury));
  if (paid > 0) guard.pay(defendant, plaintiff, "court", "تعويض بحكم المحكمة الدولية", paid);
  // Reputation falls even when nothing could be paid, and stops at 0.
  d.reputation = std::max(0.0, d.reputation - kGuiltyReputation);
  s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                     "المحكمة الدولية تدين " + defendantName + " وتلزمها بتعويض " + plaintiffName + " بـ" +
                         BondSystem::_money(paid) + tally,
                     {.countries = {plaintiff, defendant}, .importance = 3}));
}

}  // namespace dravik
