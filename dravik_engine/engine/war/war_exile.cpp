// A player's country that loses its land: a government in exile with an ally,
// the return of a fallen country freed by its allies, and refugees whose
// liberators give their land back or keep it.

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/economy_system.h"
#include "engine/war/war_shared.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"

namespace dravik {

namespace {

// Each span is a pair: game days, or real minutes that replace them in an online round with a set
// pace. At 10 minutes a day the exile lasts 360 / 10 = 36 days and the comeback 120 / 10 = 12.
constexpr double kExileDays = 120;
constexpr double kExileRealMinutes = 360;
constexpr double kComebackDays = 30;
constexpr double kComebackRealMinutes = 120;
constexpr double kExileApproval = 15;
constexpr double kExileStability = 20;
constexpr double kReturnRelation = 60;
constexpr double kFriendlyLiberator = 20;
constexpr int kRefugeDays = 3650;

/// The refugee a proposal's payload names, when it names one as a number.
std::optional<std::int64_t> refugeOf(const json::object& payload) {
  const json::value* v = payload.if_contains("refuge");
  if (!v || !isJsonNumber(*v)) return std::nullopt;
  const double x = std::trunc(jsonReal(*v));
  // Rules out infinities, NaN and huge values before the cast, whose result would be undefined
  // outside the integer's range. Fractions were cut above, so 4.9 names 4. Whether the number is a
  // real country is left to the caller.
  if (!std::isfinite(x) || std::fabs(x) > 1e15) return std::nullopt;
  return static_cast<std::int64_t>(x);
}

bool asksAbout(const Proposal& p, int refugee) {
  // An empty optional equals no number, so proposals without a refugee in their payload do not
  // match.
  return refugeOf(p.payload) == refugee;
}

/// The span of an exile or a comeback: fixed game days, or real minutes through "mpd".
double spanDays(const GameSettings& settings, double days, double realMinutes) {
  // The result can be a fraction: 360 real minutes at 50 a day are 7.2 days, which a count of
  // whole days first reaches on day 8. The test for a positive pace also guards the division.
  if (settings.online && settings.minutesPerDay > 0) return realMinutes / settings.minutesPerDay;
  return days;
}

}  // namespace

double WarSystem::exileDays() const {
  return spanDays(sim_.state.settings, kExileDays, kExileRealMinutes);
}

double WarSystem::_comebackDays() const {
  return spanDays(sim_.state.settings, kComebackDays, kComebackRealMinutes);
}

bool WarSystem::_exileOver(int country) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  // Needs both a host and a start day, so a country that is not in exile does not count as over.
  // With a start on day 40 and 120 days, the exile is over from day 160 on.
  return c.exileHost >= 0 && c.exileDay >= 0 && static_cast<double>(s.day - c.exileDay) >= exileDays();
}

std::string WarSystem::_exileLeft(int country) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  // Without a start day the exile is taken to begin today, which gives the full span. The result
  // is held at 0 once the time has run out.
  const std::int64_t start = c.exileDay < 0 ? s.day : c.exileDay;
  const double left = std::max(static_cast<double>(start - s.day) + exileDays(), 0.0);
  const double minutes = s.settings.realMinutesPerDay();
  if (s.settings.online && minutes > 0) return _realLeft(left * minutes);
  return std::to_string(static_cast<std::int64_t>(std::ceil(left))) + " يوماً";
}

// Looks for the ally that can take in the government of a player's country, and gives nullopt when
// there is none or the exile has run out. With a war given, its allies alone are considered; with
// null, those of all the wars that warsOf returns. Changes no state: _goIntoExile does the move.
std::optional<int> WarSystem::exileHost(int country, const War* war) const {
  const GameState& s = sim_.state;
  if (!s.isPlayer(country) || _exileOver(country)) return std::nullopt;
  std::vector<std::int64_t> occupiers;
  for (const int p : sim_.index.owned(country)) {
    const int o = s.provinces[static_cast<std::size_t>(p)].occupier;
    // A negative occupier means the province is not occupied. If no province is, the list stays
    // empty, no war passes the facing test below and no host is found.
    if (o >= 0 && std::find(occupiers.begin(), occupiers.end(), o) == occupiers.end()) occupiers.push_back(o);
  }
  std::vector<const War*> wars;
  if (war)
    wars.push_back(war);
  else
    wars = s.warsOf(country);

  std::optional<int> best;
  double bestGdp = 0;
  for (const War* w : wars) {
    const std::vector<std::int64_t>& enemies = w->enemiesOf(country);
    const bool facing = std::any_of(enemies.begin(), enemies.end(), [&](std::int64_t e) {
      return std::find(occupiers.begin(), occupiers.end(), e) != occupiers.end();
    });
    // A war counts only if one of its enemies holds land of this country; allies from unrelated
    // wars are not asked.
    if (!facing) continue;
    for (const std::int64_t m : w->alliesOf(country)) {
      const int candidate = static_cast<int>(m);
      if (candidate == country) continue;
      const CountryState& c = s.countries.at(static_cast<std::size_t>(candidate));
      // A host must be alive, not be in exile itself and, by the next test, own at least one
      // province that passes _standing.
      if (!c.alive || c.exileHost != -1) continue;
      const std::vector<int>& owned = sim_.index.owned(candidate);
      if (std::none_of(owned.begin(), owned.end(), [this](int p) { return _standing(p); })) continue;
      // The highest GDP wins and a tie keeps the ally found first. Testing for an empty best lets
      // an ally with a GDP of 0 be chosen when it is the first.
      if (!best || c.gdp > bestGdp) {
        best = candidate;
        bestGdp = c.gdp;
      }
    }
  }
  return best;
}

void WarSystem::_goIntoExile(int country, int host) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  // Makes repeated calls with the same host harmless: no second penalty and no second notice.
  if (c.exileHost == host) return;
  const bool moving = c.exileHost >= 0;
  c.exileHost = host;
  // A change of host keeps the first start day, so moving from ally to ally does not prolong the
  // exile, and the loss of approval and stability is not taken twice.
  if (moving) return;
  c.exileDay = s.day;
  c.approval = std::max(c.approval - kExileApproval, 0.0);
  c.stability = std::max(c.stability - kExileStability, 0.0);
  const std::string name = s.nameOf(country);
  const std::string hostName = s.nameOf(host);
  // Read after exileDay is set; before that, a start day left from an earlier exile could shorten
  // the time shown.
  const std::string left = _exileLeft(country);
  s.addNews(NewsItem(s.day, NewsKind::war,
                     "سقوط " + name + ": حكومتها تلجأ إلى " + hostName + " وتقود المقاومة من المنفى",
                     {.countries = {country, host}, .importance = 3}));
  sim_.notify(country,
              SimNotice(NoticeKind::danger,
                        "احتُلت كل أراضينا. الحكومة الآن في المنفى لدى " + hostName +
                            ": ما زلنا في اللعبة، نراسل ونفاوض ونطلب من الحلفاء تحرير أرضنا. حين يُحرَّر أي "
                            "إقليم نعود لنحكم دولتنا. أمامنا " +
                            left + " فقط: إن لم يُحرَّر إقليم خلالها تسقط الحكومة وتُضم أرضنا لمن يحتلها",
                        {.pause = true, .alert = true}));
  std::vector<int> allies;
  for (const War* w : s.warsOf(country))
    for (const std::int64_t m : w->alliesOf(country))
      if (m != country && std::find(allies.begin(), allies.end(), m) == allies.end())
        allies.push_back(static_cast<int>(m));
  for (const int ally : allies)
    sim_.notify(ally, SimNotice(NoticeKind::war,
                                "حكومة " + name + " في المنفى: حرروا أي إقليم من أراضيها خلال " + left +
                                    " لتعود إلى الحكم، وإلا تسقط",
                                {.alert = true}));
}

void WarSystem::_comebacks() {
  GameState& s = sim_.state;
  for (int country = 0; country < s.n(); ++country) {
    CountryState& c = s.countries[static_cast<std::size_t>(country)];
    // A fallDay below 0 on a dead country means that no return is pending, so it is skipped from
    // then on.
    if (c.alive || c.fallDay < 0) continue;
    if (c.refugee) {
      _refugeeLand(country);
      continue;
    }
    std::vector<int> rescuers;
    // The range test comes before the index. An ally that has fallen since no longer counts as a
    // rescuer, even if provinces still name it as occupier.
    for (const int f : c.fallAllies)
      if (f >= 0 && f < s.n() && s.countries[static_cast<std::size_t>(f)].alive) rescuers.push_back(f);
    std::vector<int> freed;
    for (const int p : homeland(country)) {
      const int o = s.provinces[static_cast<std::size_t>(p)].occupier;
      if (std::find(rescuers.begin(), rescuers.end(), o) != rescuers.end()) freed.push_back(p);
    }
    const std::string name = s.nameOf(country);
    // Freed land is looked at before the deadline, so a province freed on the very day the time
    // runs out still brings the country back.
    if (freed.empty()) {
      if (static_cast<double>(s.day - c.fallDay) < _comebackDays()) continue;
      // Closing the window this way ends the wait for good, and the notice below is sent once
      // rather than on each later pass.
      c.fallDay = -1;
      c.fallAllies.clear();
      sim_.notify(country,
                  SimNotice(NoticeKind::danger,
                            "انتهت المهلة ولم يحرر حلفاؤنا أي إقليم: خسرنا " + name + " وأُقصينا من الجولة",
                            {.pause = true, .alert = true}));
      continue;
    }
    for (const int p : freed) {
      ProvinceState& site = s.provinces[static_cast<std::size_t>(p)];
      site.owner = country;
      site.occupier = -1;
    }
    c.alive = true;
    c.fallDay = -1;
    c.fallAllies.clear();
    // Owners and occupiers were written directly into the provinces, so the index and the
    // economy's effects are stale. They are renewed inside the loop because the next country's
    // check should not work from old ownership.
    sim_.index.invalidateBorders();
    sim_.index.rebuild();
    sim_.economy().invalidateEffects();
    const std::string count = std::to_string(freed.size());
    std::vector<std::int64_t> named{country};
    named.insert(named.end(), rescuers.begin(), rescuers.end());
    s.addNews(NewsItem(s.day, NewsKind::war, "عودة " + name + ": حلفاؤها حرروا " + count + " إقليم من أرضها",
                       {.countries = std::move(named), .importance = 3}));
    sim_.notify(country,
                SimNotice(NoticeKind::success,
                          "حرر حلفاؤنا " + count + " إقليم من أرضنا: عادت " + name + " ونحكمها من جديد",
                          {.pause = true, .alert = true}));
  }
}

void WarSystem::_refugeeLand(int refugee) {
  GameState& s = sim_.state;
  const std::vector<int>& fallAllies = s.countries.at(static_cast<std::size_t>(refugee)).fallAllies;
  const std::string name = s.nameOf(refugee);
  for (const auto& [liberator, held] : liberators(refugee)) {
    if (!s.isPlayer(liberator)) {
      // One sign of friendship is enough: an ally from the time of the fall, a relation of 20 or
      // more, a defense pact or a shared military bloc. A liberator that is no player and shows
      // none of these keeps its hold and is not asked.
      const bool friendly = std::find(fallAllies.begin(), fallAllies.end(), liberator) != fallAllies.end() ||
                            s.relation(liberator, refugee) >= kFriendlyLiberator ||
                            s.hasTreaty(liberator, refugee, TreatyType::defensePact) ||
                            s.sameMilitaryBloc(liberator, refugee);
      if (!friendly) continue;
      _returnLand(refugee, liberator);
      // Stopping here matters: _returnLand has changed the owners, ended the refugee status and
      // can have cleared the list that fallAllies refers to. Other liberators are left to a later
      // pass or to their open proposals.
      return;
    }
    const bool asked = std::any_of(s.proposals.begin(), s.proposals.end(), [&](const Proposal& p) {
      return p.to == liberator && asksAbout(p, refugee);
    });
    // An open proposal to this liberator about this refugee stops a second one, so repeated passes
    // do not pile up offers. Other liberators still get their own.
    if (asked) continue;
    const std::string count = std::to_string(freedBy(refugee, liberator).size());
    sim_.diplomacy().proposeTo(
        "قائد " + name + " لاجئ سياسي في " + kRefugeLand +
            ". أعد ما حررته لصاحبه فتعود دولته ويرجع إلى الجولة، أو اضمه لدولتك نهائياً. ولكل من يحرر جزءاً من "
            "أرضه "
            "الخيار نفسه: إن أعاد له أحدهم شيئاً عاد، ولا يخرج من الجولة نهائياً إلا إن ضمّ الجميع ما حرروه.",
        refugee, "حررتم " + count + " إقليم من أرض " + name, liberator, ProposalType::aid,
        json::object{{"refuge", refugee}, {"yes", "أعد الأرض لصاحبها"}, {"no", "اضمها نهائياً"}}, kRefugeDays);
    sim_.notify(refugee, SimNotice(NoticeKind::success,
                                   "حررت " + s.nameOf(liberator) + " " + count +
                                       " إقليم من أرضنا، وتقرر الآن إعادته إلينا أو ضمه. تابع العداد في «" +
                                       kRefugeLand + "»",
                                   {.alert = true}));
  }
}

void WarSystem::_returnLand(int refugee, int liberator) {
  GameState& s = sim_.state;
  const std::vector<int> freed = freedBy(refugee, liberator);
  if (freed.empty()) return;
  for (const int p : freed) {
    ProvinceState& site = s.provinces[static_cast<std::size_t>(p)];
    site.owner = refugee;
    site.occupier = -1;
  }
  CountryState& c = s.countries.at(static_cast<std::size_t>(refugee));
  // Taken before the state changes. The first liberator to give land back revives the country; a
  // later one finds it alive and just adds provinces, with lesser news and no pause.
  const bool back = !c.alive;
  if (back) {
    c.alive = true;
    c.refugee = false;
    c.fallDay = -1;
    c.fallAllies.clear();
    // A debt is wiped on return while a positive balance stays: -500 becomes 0 and 300 stays 300.
    c.treasury = std::max(c.treasury, 0.0);
  }
  std::erase_if(s.proposals, [&](const Proposal& p) { return p.to == liberator && asksAbout(p, refugee); });
  // Adds up over repeated returns under a key that refugeDeals takes apart again: 3 provinces from
  // country 5 to refugee 12 add 3 to "rfg_12_5".
  s.stats["rfg_" + std::to_string(refugee) + "_" + std::to_string(liberator)] +=
      static_cast<double>(freed.size());
  sim_.index.invalidateBorders();
  sim_.index.rebuild();
  sim_.economy().invalidateEffects();
  s.addRelation(refugee, liberator, kReturnRelation);

  const std::string name = s.nameOf(refugee);
  const std::string by = s.nameOf(liberator);
  const std::string count = std::to_string(freed.size());
  s.addNews(NewsItem(s.day, NewsKind::war,
                     back ? "عودة " + name + ": " + by + " تعيد " + count + " إقليم من أرضها لقائدها اللاجئ"
                          : by + " تعيد " + count + " إقليم آخر إلى " + name,
                     {.countries = {refugee, liberator}, .importance = back ? 3 : 2}));
  sim_.notify(refugee, SimNotice(NoticeKind::success,
                                 back ? "أعادت " + by + " إلينا " + count +
                                            " إقليم من أرضنا: انتهى لجوؤنا وعادت " + name
                                      : "أعادت " + by + " إلينا " + count + " إقليم آخر من أرضنا",
                                 {.pause = back, .alert = true}));
}

// The first part of the result is the reason for a refusal, empty on success; the second is the
// text for the liberator. The payload is read once, at the start, so erasing the proposals later
// cannot affect the answer even if the payload belongs to one of them.
std::pair<std::optional<std::string>, std::string> WarSystem::answerRefuge(int liberator,
                                                                           const json::object& payload,
                                                                           bool accept) {
  GameState& s = sim_.state;
  const std::optional<std::int64_t> named = refugeOf(payload);
  if (!named || *named < 0 || *named >= s.n()) return {"خرج قائد هذه الدولة من الجولة", ""};
  const int refugee = static_cast<int>(*named);
  CountryState& c = s.countries[static_cast<std::size_t>(refugee)];
  // A country that is alive but no longer a refugee passes, because another liberator may have
  // revived it while this offer was open.
  if (!c.refugee && !c.alive) return {"خرج قائد هذه الدولة من الجولة", ""};
  const std::string name = s.nameOf(refugee);
  const std::vector<int> freed = freedBy(refugee, liberator);
  if (freed.empty()) return {"لم نعد نحتل أي إقليم من أرض " + name, ""};
  // Counted before _returnLand runs, which clears the occupier from these provinces.
  const std::string count = std::to_string(freed.size());
  if (accept) {
    _returnLand(refugee, liberator);
    return {std::nullopt, "أعدنا " + count + " إقليم إلى " + name + ": عادت دولته"};
  }

  for (const int p : freed) {
    ProvinceState& site = s.provinces[static_cast<std::size_t>(p)];
    site.owner = liberator;
    site.occupier = -1;
  }
  sim_.index.invalidateBorders();
  sim_.index.rebuild();
  sim_.economy().invalidateEffects();
  // Must come before the search for open offers below; otherwise the offer just answered would
  // count as undecided and the refugee would stay in the round.
  std::erase_if(s.proposals, [&](const Proposal& p) { return p.to == liberator && asksAbout(p, refugee); });
  s.stats["rfa_" + std::to_string(refugee) + "_" + std::to_string(liberator)] +=
      static_cast<double>(freed.size());
  const std::string by = s.nameOf(liberator);
  s.addNews(NewsItem(s.day, NewsKind::war, by + " تضم " + count + " إقليم من أرض " + name + " نهائياً",
                     {.countries = {liberator, refugee}, .importance = 3}));
  const std::string kept = "ضممنا " + count + " إقليم نهائياً";
  // A country already revived by someone else loses the claim to these provinces and nothing more;
  // its place in the round is not touched.
  if (c.alive) {
    sim_.notify(refugee,
                SimNotice(NoticeKind::danger, "ضمّت " + by + " لنفسها " + count + " إقليم من أرضنا الأصلية",
                          {.alert = true}));
    return {std::nullopt, kept};
  }
  // Looks at offers to every liberator, not just this one. While another still has to decide, the
  // refugee keeps its status and may yet return.
  const bool open = std::any_of(s.proposals.begin(), s.proposals.end(),
                                [&](const Proposal& p) { return asksAbout(p, refugee); });
  if (open) {
    sim_.notify(refugee, SimNotice(NoticeKind::danger,
                                   "ضمّت " + by +
                                       " لنفسها ما حررته من أرضنا. ما زال غيرها يقرر في أرض حررها، فلم نخرج "
                                       "من الجولة بعد",
                                   {.alert = true}));
    return {std::nullopt, kept};
  }
  // The last offer was refused. With these fields cleared, _comebacks skips the country, and a
  // late answer about it is turned away by the test at the top.
  c.refugee = false;
  c.fallDay = -1;
  c.fallAllies.clear();
  s.stats["rfx_" + std::to_string(refugee)] = 1;
  sim_.notify(refugee,
              SimNotice(NoticeKind::danger,
                        "ضمّت " + by + " أرضنا نهائياً ولم يُعِد أحد شيئاً منها: انتهى لجوؤنا وخرجنا من الجولة",
                        {.pause = true, .alert = true}));
  return {std::nullopt, kept + "، وخرج قائدها من الجولة"};
}

// Rebuilds the record from the stats: for each liberator, the provinces given back first and those
// annexed second. A liberator that did both has one entry with both counts.
OrderedMap<int, std::pair<std::int64_t, std::int64_t>> WarSystem::refugeDeals(int refugee) const {
  OrderedMap<int, std::pair<std::int64_t, std::int64_t>> out;
  // The closing underscore keeps numbers apart: "rfg_1_" does not match "rfg_12_5".
  const std::string given = "rfg_" + std::to_string(refugee) + "_";
  const std::string annexed = "rfa_" + std::to_string(refugee) + "_";
  for (const auto& [key, value] : sim_.state.stats) {
    const bool back = key.starts_with(given);
    if (!back && !key.starts_with(annexed)) continue;
    // One length serves both keys because the two prefixes are equally long; changing one alone
    // would cut the number wrongly.
    const std::string rest = key.substr(given.size());
    // At most nine digits, so the largest value, 999999999, fits an int and stoi cannot throw.
    if (rest.empty() || rest.size() > 9 ||
        !std::all_of(rest.begin(), rest.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      continue;
    std::pair<std::int64_t, std::int64_t>& deal = out[std::stoi(rest)];
    (back ? deal.first : deal.second) += static_cast<std::int64_t>(value);
  }
  return out;
}

}  // namespace dravik
