// Filing a proposal with the council, a lender's debt complaint, seat
// campaigns and ballots, the president's statements, and the free proposal a
// neutral member files against the attacker of a new war.

#include <algorithm>
#include <cmath>

#include "engine/commands/actions.h"
#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_names.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/message_system.h"
#include "engine/economy/bank_system.h"

namespace dravik {

namespace {

// The refusal text in propose spells out 30, so the number and the message must change together.
constexpr double kProposalInfluence = 30;
// The refusal text in campaign names 20, so both must change together.
constexpr double kCampaignInfluence = 20;
constexpr double kCampaignScore = 8;
constexpr std::int64_t kStatementGap = 3;
constexpr std::size_t kStatementsKept = 10;
constexpr std::size_t kShortestStatement = 3;
constexpr const char* kPlayersOnlyCouncil =
    "مجلس الأمن يديره الذكاء الاصطناعي وحده: لا مقاعد ولا رئاسة ولا انتخابات للاعبين. قدّم اقتراحك من شاشة "
    "المجلس";

}  // namespace

// Days until the country may file again online, counted from the day propose stores under "cprop_"
// plus its index. With a realDay() of 24 and a proposal on day 100, day 110 gives 24 + 100 - 110 =
// 14, and day 124 gives 0. No stored day means no wait, and the clamp keeps a stored day in the
// future from giving more than one real day.
int CouncilSystem::proposalWait(int country) const {
  const GameState& s = sim_.state;
  const double* last = s.stats.get("cprop_" + std::to_string(country));
  if (!last) return 0;
  const double left = realDay() + std::round(*last) - static_cast<double>(s.day);
  return static_cast<int>(std::clamp(left, 0.0, static_cast<double>(realDay())));
}

// Returns the text of the first rule the proposal breaks, or nothing when it may be filed. It
// changes no state, so propose can call it before charging anything.
std::optional<std::string> CouncilSystem::_check(ResolutionType type, int target,
                                                 const std::vector<std::string>& measures,
                                                 std::optional<std::int64_t> ref, double amount) const {
  const GameState& s = sim_.state;
  if (playersOnly() && stopsWars(type)) return std::string("مجلس الأمن لا يوقف الحروب: قرار إدارة اللعبة");
  switch (type) {
    case ResolutionType::fine:
      if (amount != 10000 && amount != 50000 && amount != 100000) return std::string("مبلغ الغرامة غير متاح");
      break;
    case ResolutionType::lift: {
      const auto& all = s.council.resolutions;
      auto lifted = std::find_if(all.begin(), all.end(), [&](const Resolution& r) { return ref == r.id; });
      // A missing ref equals no id, so a lift that names no resolution is refused here as well.
      if (lifted == all.end() || !_inForce(*lifted)) return std::string("القرار غير ساري");
      // Votes cannot shorten a fixed term; only the owner's liftNuclear and liftAllSanctions end
      // one early.
      if (lifted->fixedTerm) return std::string("هذه العقوبات تبقى مدتها كاملة ولا تُرفع بتصويت");
      if (sim_.bank().inDefault(static_cast<int>(lifted->target))) {
        return std::string(
            "لا يستطيع مجلس الأمن رفع العقوبات عن دولة متخلفة عن سداد أقساط البنك الدولي: تُرفع حين تسدد");
      }
      // Returns before the target check below: a lift is judged by the resolution it names, and
      // that record holds the sanctioned country.
      return std::nullopt;
    }
    case ResolutionType::truce:
      return std::string("إيقاف كل الحروب متاح في الأونلاين");
    case ResolutionType::sanctions:
      // Offline an empty list is accepted, and sanctionPressure then counts the resolution as a
      // general sanction worth 0.3.
      if (playersOnly() && measures.empty()) return std::string("اختر عقوبة واحدة على الأقل");
      if (!std::all_of(measures.begin(), measures.end(),
                       [](const std::string& m) { return isSanctionMeasure(m); }))
        return std::string("عقوبة غير معروفة");
      break;
    default:
      break;
  }
  // The range test must come first because the index goes straight into countries.
  if (target < 0 || target >= s.n() || !s.countries[static_cast<std::size_t>(target)].alive)
    return std::string("الدولة غير موجودة");
  return std::nullopt;
}

// Files a resolution or returns the reason it was refused. Offline it waits for the council's vote
// and the members are told. Online it is judged at once, except a lift, which opens a vote. A free
// proposal skips the online player and waiting checks and the offline influence price, but still
// has to pass _check and the search for a similar pending one.
std::optional<std::string> CouncilSystem::propose(int country, ResolutionType type, int target,
                                                  const ProposalArgs& args) {
  GameState& s = sim_.state;
  const bool online = playersOnly();
  // Holds for free proposals too; _neutralProposer meets it by picking from the members.
  if (!online && !s.council.isMember(country)) return std::string("يجب أن تكون عضواً في المجلس");
  if (online && !args.free) {
    if (!s.isHuman(country) || country < 0 || country >= s.n() ||
        !s.countries[static_cast<std::size_t>(country)].alive)
      return std::string("المقترحات لمجلس الأمن للاعبين فقط");
    if (const int wait = proposalWait(country); wait > 0)
      return "لك اقتراح واحد لمجلس الأمن كل يوم حقيقي: الاقتراح التالي بعد " + _hours(wait);
  }
  // Runs before influence is taken or the filing day stored, so a refused proposal costs nothing.
  if (std::optional<std::string> refusal = _check(type, target, args.measures, args.ref, args.amount))
    return refusal;
  // Measures and amount are not compared: while a fine of 10000 on a country is pending, one of
  // 50000 on it is refused as similar.
  const auto& all = s.council.resolutions;
  if (std::any_of(all.begin(), all.end(), [&](const Resolution& r) {
        return r.state == "pending" && r.type == type && r.target == target && r.ref == args.ref;
      }))
    return std::string("مشروع مماثل ينتظر التصويت");
  // The sitting president files without paying. Any other member needs 30 influence: 45 leaves 15,
  // and 29 is refused with nothing taken.
  if (!online && !args.free && president() != country) {
    CountryState& proposer = s.countries[static_cast<std::size_t>(country)];
    if (proposer.influence < kProposalInfluence) return std::string("تقديم مشروع قرار يحتاج 30 نفوذاً");
    proposer.influence -= kProposalInfluence;
  }

  Resolution filed{.id = s.newId(), .type = type, .target = target, .proposer = country, .day = s.day};
  filed.warId = args.warId;
  filed.measures = args.measures;
  filed.amount = args.amount;
  filed.ref = args.ref;
  filed.violation = args.violation;
  s.council.resolutions.push_back(std::move(filed));
  // Taken after push_back, since growing the vector may move its records and leave earlier
  // references dangling.
  Resolution& r = s.council.resolutions.back();

  if (online) {
    // Starts the wait that proposalWait measures. It is written only once the proposal is filed.
    if (!args.free) s.stats.insertOrAssign("cprop_" + std::to_string(country), static_cast<double>(s.day));
    if (type != ResolutionType::lift) {
      judge(r);
      return std::nullopt;
    }
    _openLiftVote(r);
    // A human who asks for a lift votes for it by filing, so the vote opens with that ballot
    // already cast.
    if (s.isHuman(country)) vote(country, r, 1);
    return std::nullopt;
  }
  const std::string text = describe(r);
  NewsOptions news{.countries = {country}, .importance = 1};
  // _check lets a lift through without looking at target, so a negative one can get this far and
  // must not be listed as a country.
  if (target >= 0) news.countries.push_back(target);
  s.addNews(
      NewsItem(s.day, NewsKind::council, "مجلس الأمن العالمي يناقش مشروع \"" + text + "\"", std::move(news)));
  for (std::int64_t member : s.council.members()) {
    // With ownVote set, the proposer is not asked to vote on its own proposal.
    if (args.ownVote && member == country) continue;
    sim_.notify(static_cast<int>(member),
                SimNotice(NoticeKind::diplomacy, "تصويت قريب في المجلس: " + text, {.topic = "council"}));
  }
  return std::nullopt;
}

// Records a debtRecovery resolution directly, without propose: there is no membership test,
// influence price, waiting time or search for a similar one. The loan id and remedy travel with
// the record.
void CouncilSystem::fileComplaint(int lender, int debtor, std::int64_t loanId, std::string_view remedy) {
  GameState& s = sim_.state;
  Resolution filed{.id = s.newId(),
                   .type = ResolutionType::debtRecovery,
                   .target = debtor,
                   .proposer = lender,
                   .day = s.day};
  filed.loanId = loanId;
  filed.remedy = std::string(remedy);
  s.council.resolutions.push_back(std::move(filed));
  const std::string lenderName = s.nameOf(lender);
  const std::string debtorName = s.nameOf(debtor);
  s.addNews(NewsItem(s.day, NewsKind::council,
                     lenderName + " تشتكي " + debtorName + " لمجلس الأمن بسبب دين لم يُسدد",
                     {.countries = {lender, debtor}, .importance = 1}));
  for (std::int64_t member : s.council.members()) {
    // The two parties get no call to vote, even when they sit on the council.
    if (member == lender || member == debtor) continue;
    sim_.notify(static_cast<int>(member),
                SimNotice(NoticeKind::diplomacy,
                          "تصويت قريب في المجلس: شكوى دين من " + lenderName + " على " + debtorName));
  }
}

// Trades influence for campaign score, offline only. The score adds up under "campaign_" plus the
// country's index, so two campaigns cost 40 influence and add 16 points. An index out of range
// throws from at().
std::optional<std::string> CouncilSystem::campaign(int country) {
  if (playersOnly()) return std::string(kPlayersOnlyCouncil);
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (c.influence < kCampaignInfluence) return std::string("تحتاج 20 نفوذاً");
  c.influence -= kCampaignInfluence;
  const std::string key = "campaign_" + std::to_string(country);
  s.stats.insertOrAssign(key, s.stat(key) + kCampaignScore);
  return std::nullopt;
}

// Refuses in both modes and changes nothing; only the text differs, which is why the parameters go
// unread.
std::optional<std::string> CouncilSystem::ballot([[maybe_unused]] int country, [[maybe_unused]] int candidate,
                                                 [[maybe_unused]] std::string_view race) const {
  // Seats are won by elections and campaigns, never by a player's ballot.
  if (playersOnly()) return std::string(kPlayersOnlyCouncil);
  return std::string("التصويت للمقاعد متاح في الأونلاين فقط");
}

std::optional<std::string> CouncilSystem::announce(int country, std::string_view text) {
  GameState& s = sim_.state;
  // president() is empty online, and an empty optional differs from every country, so online
  // statements always stop here.
  if (president() != country) return std::string("فقط رئيس مجلس الأمن يستطيع إرسال بيان للعالم");
  std::string cleaned = sim_.chatFilter->clean(MessageSystem::clean(text)).first;
  // Measured after cleaning, so a text that shrinks below three characters is refused even if it
  // was typed longer.
  if (actions::textLength(cleaned) < kShortestStatement) return std::string("اكتب نص البيان");
  std::vector<LeaderMessage>& notes = s.councilNotes;
  // Searches from the newest note backwards, so the first match is this country's latest
  // statement.
  auto last =
      std::find_if(notes.rbegin(), notes.rend(), [&](const LeaderMessage& m) { return m.from == country; });
  // After a statement on day 10, day 12 is refused with one day left and day 13 is accepted.
  if (last != notes.rend() && s.day - last->day < kStatementGap) {
    return "أرسلت بياناً قريباً. يمكنك إرسال بيان جديد بعد " +
           countedText(kStatementGap - (s.day - last->day), nouns::day, CountCase::after);
  }
  LeaderMessage note;
  // Numbered from the last id and not from the size: the list stops growing at ten notes, and a
  // size-based id would then repeat.
  note.id = notes.empty() ? 1 : notes.back().id + 1;
  note.day = s.day;
  note.from = country;
  note.to = kCouncilNotesChannel;
  // Copied, because the news item below moves cleaned away.
  note.text = cleaned;
  notes.push_back(std::move(note));
  // Drops from the front, so the ten newest statements stay.
  if (notes.size() > kStatementsKept) notes.erase(notes.begin(), notes.end() - kStatementsKept);
  s.addNews(NewsItem(s.day, NewsKind::council, "بيان رئيس مجلس الأمن (" + s.nameOf(country) + ")",
                     {.bodyAr = std::move(cleaned), .countries = {country}, .importance = 2}));
  return std::nullopt;
}

// Answers an unjustified war, in offline rounds outside the medieval setting, with one proposal
// against the attacking leader from a member on neither side. An unknown war id is ignored.
void CouncilSystem::onWarDeclared(std::int64_t warId) {
  GameState& s = sim_.state;
  if (s.medieval() || playersOnly()) return;
  auto war = std::find_if(s.wars.begin(), s.wars.end(), [&](const War& w) { return w.id == warId; });
  if (war == s.wars.end() || war->justified) return;
  const auto attacker = static_cast<int>(war->leaderA());
  const std::optional<int> proposer = _neutralProposer(attacker, static_cast<int>(war->leaderD()));
  if (!proposer) return;
  // An even chance between the two types. The proposer was drawn from the same generator just
  // before, so swapping the two draws would change the outcome for a given generator state.
  // Sanctions filed here name no measures.
  const ResolutionType type =
      s.rng.nextDouble() >= 0.5 ? ResolutionType::condemnation : ResolutionType::sanctions;
  // A refusal (a like proposal already pending, say) is dropped.
  (void)propose(*proposer, type, attacker, {.free = true, .warId = warId});
}

// Picks at random among members that are neither of the two countries nor allied with one of them.
std::optional<int> CouncilSystem::_neutralProposer(int a, int b) {
  GameState& s = sim_.state;
  std::vector<int> neutral;
  for (std::int64_t m : s.council.members()) {
    const auto member = static_cast<int>(m);
    if (member == a || member == b || s.allied(member, a) || s.allied(member, b)) continue;
    neutral.push_back(member);
  }
  // Returns before pick, so an empty list is never drawn from and the generator does not advance.
  if (neutral.empty()) return std::nullopt;
  return s.rng.pick(neutral);
}

}  // namespace dravik
