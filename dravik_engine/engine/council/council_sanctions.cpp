// Council sanctions as they bind dealings: the trade pressure on a sanctioned
// country, the warning before dealing with it online, breaches recorded when
// someone does (punished at once in online rounds), decisions imposed without
// a vote, and dismissing a breach.

#include <algorithm>

#include "engine/core/sim.h"
#include "engine/council/council_names.h"
#include "engine/council/council_system.h"
#include "engine/season/real_time.h"

namespace dravik {

namespace {

constexpr std::size_t kViolationsKept = 300;
constexpr double kViolationReputation = 3;
constexpr double kPressureCap = 0.7;
// Also a marker: isNuclearDeal recognises these punishments by finding this text in the verdict.
// Rewording it would leave resolutions already stored under the old text unrecognised.
constexpr const char* kNuclearDealReason = "تعامل مع دولة معاقَبة لبرنامج نووي دون إذن";
// The texts promise fifteen real days whatever the round's real time.
constexpr const char* kNuclearDealSpan = "15";

// A resolution without a verdict matches nothing.
bool reasonHas(const Resolution& r, std::string_view text) {
  return r.verdict && r.verdict->find(text) != std::string::npos;
}

NoticeOptions councilAlert(bool pause = false) {
  return {.pause = pause, .alert = true, .topic = "council"};
}

}  // namespace

// The share of trade pressure from other countries' sanctions and the council's together, at most
// 0.7. If sanctioners hold 300 of a world GDP of 1000, that is 0.8 * 0.3 = 0.24. A council trade
// ban makes it 0.74, capped to 0.7; a general sanction makes it 0.54.
double CouncilSystem::sanctionPressure(int country) const {
  const GameState& state = sim_.state;
  double pressure = 0;
  const std::vector<std::int64_t>* by = state.sanctions.get(country);
  if (by && !by->empty()) {
    double world = 0;
    double sanctioners = 0;
    for (const CountryState& c : state.countries) {
      // Fallen countries count neither in the world's total nor among the sanctioners.
      if (!c.alive) continue;
      world += c.gdp;
      if (std::find(by->begin(), by->end(), c.index) != by->end()) sanctioners += c.gdp;
    }
    if (world > 0) pressure = 0.8 * sanctioners / world;
  }
  if (measureOn(country, "trade")) {
    pressure += 0.5;
  } else {
    // General sanctions, with no measures listed, count only when there is no trade ban; the two
    // are not added up.
    const std::vector<Resolution>& all = state.council.resolutions;
    if (std::any_of(all.begin(), all.end(), [&](const Resolution& r) {
          return r.type == ResolutionType::sanctions && r.target == country && r.measures.empty() &&
                 _inForce(r);
        }))
      pressure += 0.3;
  }
  return std::clamp(pressure, 0.0, kPressureCap);
}

// Records a breach when a country deals with a partner under the given measure, and does nothing
// if no such measure is in force. The violator loses reputation in both modes. Online the
// punishment follows at once; offline the breach stays on the board and the permanent members are
// told.
void CouncilSystem::violate(int violator, int partner, std::string_view measure, std::string_view text) {
  GameState& s = sim_.state;
  if (violator == partner || violator < 0 || violator >= s.n()) return;
  const Resolution* breached = measureBy(partner, measure);
  if (!breached) return;
  // Read now, because the punishments below add resolutions, and that may move the record breached
  // points to.
  const bool nuclear = isNuclear(*breached);

  std::vector<CouncilViolation>& all = s.council.violations;
  all.push_back(CouncilViolation{.id = s.newId(),
                                 .day = s.day,
                                 .violator = violator,
                                 .partner = partner,
                                 .resolutionId = breached->id,
                                 .measure = std::string(measure),
                                 .text = std::string(text)});
  // The oldest go from the front, so back() is still the new breach further down.
  if (all.size() > kViolationsKept) all.erase(all.begin(), all.end() - kViolationsKept);
  CountryState& dealer = s.countries[static_cast<std::size_t>(violator)];
  dealer.reputation = std::max(0.0, dealer.reputation - kViolationReputation);

  const std::string dealerName = s.nameOf(violator);
  const std::string partnerName = s.nameOf(partner);
  std::string title;
  if (playersOnly()) {
    // dismissViolation accepts only open breaches, so one already punished cannot be dismissed.
    all.back().state = "punished";
    if (nuclear) {
      // Returns at once because punishNuclearDeal sends its own notice and news.
      punishNuclearDeal(violator, partner, {std::string(measure)}, text);
      return;
    }
    // A violator already under this measure has it extended, never shortened, and gets no second
    // resolution. With a realDay() of 24 on day 100, an end of 110 becomes 124 and an end of 150
    // stays.
    if (Resolution* own = measureBy(violator, measure)) {
      own->until = std::max(own->until.value_or(0), s.day + realDay());
    } else {
      impose(violator, ResolutionType::sanctions, {std::string(measure)}, realDay());
    }
    sim_.notify(violator, SimNotice(NoticeKind::danger,
                                    "فرض مجلس الأمن علينا فوراً عقوبة (" + measureName(measure) +
                                        ") لمدة يوم حقيقي، لأننا تعاملنا مع " + partnerName + " المعاقَبة",
                                    councilAlert()));
    title = "مجلس الأمن يعاقب " + dealerName + " فوراً لتعاملها مع " + partnerName + " المعاقَبة";
  } else {
    sim_.notify(violator, SimNotice(NoticeKind::warning,
                                    "سُجلت علينا مخالفة لعقوبات مجلس الأمن (" + measureName(measure) +
                                        ") على " + partnerName + ". قد يحاسبنا المجلس",
                                    councilAlert()));
    for (std::int64_t member : s.council.permanent) {
      if (member == violator) continue;
      sim_.notify(static_cast<int>(member),
                  SimNotice(NoticeKind::diplomacy,
                            "مخالفة جديدة في لوحة مجلس الأمن: " + dealerName + " — " + std::string(text)));
    }
    title = dealerName + " تخالف عقوبات مجلس الأمن على " + partnerName;
  }
  s.addNews(NewsItem(s.day, NewsKind::council, std::move(title),
                     {.bodyAr = std::string(text), .countries = {violator, partner}, .importance = 1}));
}

// Puts a resolution into force without a vote. The target is also entered as its proposer, since
// no other country filed it.
Resolution& CouncilSystem::impose(int country, ResolutionType type, const std::vector<std::string>& measures,
                                  int days, bool fixedTerm) {
  GameState& s = sim_.state;
  Resolution r{.id = s.newId(), .type = type, .target = country, .proposer = country, .day = s.day};
  r.measures = measures;
  r.state = "passed";
  r.until = s.day + days;
  r.fixedTerm = fixedTerm;
  const bool lasting = type == ResolutionType::sanctions || type == ResolutionType::armsEmbargo;
  // Online, sanctions and arms embargoes last one real day at most: 90 days asked with a realDay()
  // of 24 become 24. Only a fixed term keeps its full length.
  if (playersOnly() && lasting && !fixedTerm) r.until = s.day + std::min(days, realDay());
  s.council.resolutions.push_back(std::move(r));
  Resolution& passed = _enact(s.council.resolutions.back(), false);
  _announce(passed);
  return passed;
}

// Punishes dealing with a nuclear-sanctioned country by a fixed term on the same measures. Returns
// null, with no notice or news, when the violator already serves each of them for at least as
// long.
Resolution* CouncilSystem::punishNuclearDeal(int violator, int partner,
                                             const std::vector<std::string>& measures,
                                             std::string_view text) {
  GameState& s = sim_.state;
  const int days = realtime::illicitDays(s.settings);
  const std::int64_t until = s.day + days;
  // Covered means a fixed term ending no earlier than a new one would. If illicitDays gave 300, a
  // breach on day 100 runs to 400: a second that day adds nothing, but one on day 101 would run to
  // 401 and is imposed.
  const auto covered = [&](const std::string& measure) {
    const std::vector<Resolution>& all = s.council.resolutions;
    return std::any_of(all.begin(), all.end(), [&](const Resolution& r) {
      return r.type == ResolutionType::sanctions && r.target == violator && r.fixedTerm && _inForce(r) &&
             r.until.value_or(0) >= until &&
             std::find(r.measures.begin(), r.measures.end(), measure) != r.measures.end();
    });
  };
  std::vector<std::string> kept;
  for (const std::string& m : measures)
    if (!covered(m)) kept.push_back(m);
  if (kept.empty()) return nullptr;

  const std::string dealerName = s.nameOf(violator);
  const std::string partnerName = s.nameOf(partner);
  Resolution& r = impose(violator, ResolutionType::sanctions, kept, days, true);
  // The verdict must carry the marker text. Without it the fixed term alone would make isNuclear
  // true, and whoever dealt with this violator would be punished as for a nuclear program.
  r.verdict = std::string(kNuclearDealReason) + " (" + partnerName + "): عقوبات " + kNuclearDealSpan +
              " يوماً حقيقياً لا تُرفع قبل موعدها";
  std::string names;
  for (const std::string& m : kept) names += (names.empty() ? "" : "، ") + measureName(m);
  sim_.notify(violator, SimNotice(NoticeKind::danger,
                                  "فرض مجلس الأمن علينا فوراً عقوبة (" + names + ") لمدة " + kNuclearDealSpan +
                                      " يوماً حقيقياً لا تُرفع قبل موعدها، لأننا تعاملنا مع " + partnerName +
                                      " المعاقَبة بسبب برنامج نووي دون إذن المجلس",
                                  councilAlert(true)));
  s.addNews(NewsItem(s.day, NewsKind::council,
                     "مجلس الأمن يعاقب " + dealerName + " " + kNuclearDealSpan + " يوماً لتعاملها مع " +
                         partnerName + " المعاقَبة نووياً",
                     {.bodyAr = std::string(text), .countries = {violator, partner}, .importance = 1}));
  return &r;
}

// Deal punishments are ruled out first, since their fixed term and the word in their verdict would
// both pass the test below.
bool CouncilSystem::isNuclear(const Resolution& r) {
  if (r.type != ResolutionType::sanctions || reasonHas(r, kNuclearDealReason)) return false;
  return r.nuclear || r.fixedTerm || reasonHas(r, "نووي");
}

bool CouncilSystem::isNuclearDeal(const Resolution& r) {
  return reasonHas(r, kNuclearDealReason);
}

// Narrower than isNuclear: only fixed terms are taken, not resolutions known by their flag or
// verdict alone. The pointers hold until the resolutions vector changes.
std::vector<Resolution*> CouncilSystem::nuclearSanctions(int country) {
  std::vector<Resolution*> out;
  for (Resolution& r : sim_.state.council.resolutions)
    if (r.fixedTerm && r.target == country && r.type == ResolutionType::sanctions && _inForce(r) &&
        !isNuclearDeal(r))
      out.push_back(&r);
  return out;
}

// Tells an online player what a deal would bring, or returns nothing when there is no sanction to
// breach. It records nothing; violate does that when the deal happens.
std::optional<std::string> CouncilSystem::dealWarning(int country, int partner,
                                                      const std::vector<std::string>& measures) const {
  if (!playersOnly() || partner < 0 || partner == country) return std::nullopt;
  const std::string name = sim_.state.nameOf(partner);
  // The longer nuclear punishment is the one worth warning of first.
  for (const std::string& m : measures) {
    // The same lookup and nuclear test as in violate, so the punishment announced matches the one
    // that would follow.
    if (const Resolution* r = measureBy(partner, m); r && isNuclear(*r)) {
      return name + " عليها عقوبات مجلس الأمن بسبب برنامج نووي دون إذن (" + measureName(m) +
             "). إن تعاملت معها يفرض المجلس عليك فوراً العقوبة نفسها لمدة " + kNuclearDealSpan +
             " يوماً حقيقياً لا تُرفع قبل موعدها.";
    }
  }
  for (const std::string& m : measures) {
    if (measureBy(partner, m)) {
      return name + " عليها عقوبات من مجلس الأمن (" + measureName(m) +
             "). إن تعاملت معها يفرض المجلس عليك فوراً العقوبة نفسها لمدة يوم حقيقي.";
    }
  }
  return std::nullopt;
}

// Closes an open breach. Permanent members may do it in both modes, the president only offline,
// since president() is empty online.
std::optional<std::string> CouncilSystem::dismissViolation(int country, std::int64_t violation) {
  CouncilState& c = sim_.state.council;
  const bool permanent = std::find(c.permanent.begin(), c.permanent.end(), country) != c.permanent.end();
  if (!permanent && president() != country) return std::string("فقط الأعضاء الدائمون ورئيس المجلس");
  for (CouncilViolation& v : c.violations) {
    // A breach already punished or dismissed is passed over and ends in the same not-found answer
    // as an unknown id.
    if (v.id != violation || v.state != "open") continue;
    v.state = "dismissed";
    return std::nullopt;
  }
  return std::string("المخالفة غير موجودة");
}

}  // namespace dravik
