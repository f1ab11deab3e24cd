/*
 * Runs a race in which several countries may build the same wonder and the first to finish owns
 * it. Projects, owners and completion days sit in the shared wonder state of the game; blocker
 * guards entry, start takes the full cost at once, and the daily step adds work, announces the
 * halfway point and awards the finished wonders. Completion removes every project on that wonder
 * and refunds the losers in part. Owned wonders then yield summed modifiers and season points on
 * request.
 */
#include "engine/economy/wonder_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/economy/wonder_catalogue.h"
#include "model/enum_table.h"

namespace dravik {

namespace {

// Rounds to the nearest whole billion, halves upward for positive amounts: 12,500 million reads as
// 13.
std::string billions(double millions) {
  return std::to_string(std::llround(millions / 1000));
}

std::string quoted(WonderType wonder) {
  return "«" + wonderDef(wonder).name + "»";
}

}  // namespace

WonderSystem::WonderSystem(Sim& sim) : sim_(sim) {}

WonderState& WonderSystem::w() {
  return sim_.state.wonders;
}

const WonderState& WonderSystem::w() const {
  return sim_.state.wonders;
}

// Finds the country's single project; blocker keeps a country from starting a second one. The
// pointer is valid until the project list is next changed.
WonderProject* WonderSystem::projectOf(int country) {
  for (WonderProject& p : w().projects)
    if (p.c == country) return &p;
  return nullptr;
}

const WonderProject* WonderSystem::projectOf(int country) const {
  for (const WonderProject& p : w().projects)
    if (p.c == country) return &p;
  return nullptr;
}

std::optional<int> WonderSystem::ownerOf(WonderType wonder) const {
  if (const int* owner = w().owners.get(wonder)) return *owner;
  return std::nullopt;
}

std::vector<WonderType> WonderSystem::ownedBy(int country) const {
  std::vector<WonderType> out;
  for (const auto& [wonder, owner] : w().owners)
    if (owner == country) out.push_back(wonder);
  return out;
}

// Returns copies, so callers may add to or erase from the project list while they still use the
// result. start and _complete depend on this.
std::vector<WonderProject> WonderSystem::racers(WonderType wonder) const {
  std::vector<WonderProject> out;
  for (const WonderProject& p : w().projects)
    if (p.w == wonder) out.push_back(p);
  std::stable_sort(out.begin(), out.end(), [](const WonderProject& a, const WonderProject& b) {
    return a.fraction() > b.fraction();
  });
  return out;
}

int WonderSystem::daysFor(WonderType wonder) const {
  const WonderDef& def = wonderDef(wonder);
  const double mpd = sim_.state.settings.minutesPerDay;
  // A wonder of 24 online hours at 30 minutes per day needs 24 * 60 / 30 = 48 game days, with any
  // fraction rounded up. Without a positive day length the single-player figure applies.
  if (mpd > 0) return static_cast<int>(std::ceil(def.onlineHours * 60.0 / mpd));
  return def.days;
}

double WonderSystem::speed(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  // Debt stops the work completely, below the minimum of 0.5 that the clamp guarantees otherwise.
  // A constructionSpeed of 0.8 gives 1.5, not 1.8.
  if (c.treasury < 0) return 0;
  return std::clamp(1 + c.mod("constructionSpeed"), 0.5, 1.5);
}

double WonderSystem::daysLeft(const WonderProject& project) const {
  const double perDay = speed(project.c);
  // Avoids dividing by zero while the country is in debt; callers must be ready for an infinite
  // result.
  if (perDay <= 0) return std::numeric_limits<double>::infinity();
  return std::max(project.n - project.p, 0.0) / perDay;
}

// Returns the first reason that forbids a start, or nothing. It changes no state, so it can be
// asked without starting a project.
std::optional<std::string> WonderSystem::blocker(int country, WonderType wonder) const {
  const GameState& s = sim_.state;
  // The race advances only in the daily step of the modern world: a project started in 1200 would
  // take its whole cost and never move.
  if (s.medieval()) return "المشاريع العظمى لا تُبنى في هذا العصر";
  if (auto owner = ownerOf(wonder)) {
    if (*owner == country) return "هذا المشروع ملكك بالفعل";
    return "سبقتك " + s.nameOf(*owner) + " إلى هذا المشروع";
  }
  // The country's first project settles the answer: either it is this wonder, or it is another one
  // that has to end first.
  for (const WonderProject& p : w().projects) {
    if (p.c != country) continue;
    if (p.w == wonder) return "المشروع قيد الإنشاء بالفعل";
    return "تبني " + quoted(p.w) + " الآن: مشروع عظيم واحد في كل مرة";
  }
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (c.exileHost >= 0) return "حكومة المنفى لا تبني المشاريع العظمى";
  const double cost = wonderDef(wonder).cost;
  // The treasury must hold the full price, so paying it in start cannot push the country into debt
  // and stall its own project.
  if (c.treasury < cost) return "الخزينة لا تكفي (" + billions(cost) + " مليار دولار)";
  return std::nullopt;
}

std::optional<std::string> WonderSystem::start(int country, WonderType wonder) {
  // Checked before anything changes, so a refused start costs nothing.
  if (auto refusal = blocker(country, wonder)) return refusal;
  GameState& s = sim_.state;
  const WonderDef& def = wonderDef(wonder);
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  c.treasury -= def.cost;
  // Booked as a negative construction entry on top of what the ledger already holds, matching the
  // treasury change.
  c.ledger.insertOrAssign("construction", c.ledger.valueOr("construction", 0) - def.cost);

  // Read before the new project is added, so the newcomer is not among its own rivals and gets no
  // warning about itself.
  const std::vector<WonderProject> rivals = racers(wonder);
  // The length in days is computed once here; a later change of the day length does not alter a
  // running project.
  w().projects.push_back({country, wonder, static_cast<int>(s.day), daysFor(wonder), def.cost, 0, false});

  const std::string name = s.nameOf(country);
  // The count includes the newcomer: one rival makes two countries, which takes the Arabic dual
  // verb, and more rivals take the other form.
  std::string body =
      rivals.empty()
          ? "أول دولة تدخل السباق على هذا المشروع العظيم"
          : "تنضم إلى السباق: " + countedText(static_cast<long long>(rivals.size() + 1), nouns::country) +
                (rivals.size() == 1 ? " تتنافسان الآن" : " تتنافس الآن");
  s.addNews(NewsItem(s.day, NewsKind::world, name + " تبدأ بناء " + quoted(wonder),
                     {.bodyAr = std::move(body), .countries = {country}, .importance = 2}));
  for (const WonderProject& rival : rivals) {
    if (s.isHuman(rival.c))
      sim_.notify(rival.c, SimNotice(NoticeKind::warning, name + " دخلت السباق على " + quoted(wonder)));
  }
  return std::nullopt;
}

std::optional<std::string> WonderSystem::cancel(int country) {
  auto& projects = w().projects;
  auto it =
      std::find_if(projects.begin(), projects.end(), [&](const WonderProject& p) { return p.c == country; });
  if (it == projects.end()) return "لا يوجد مشروع عظيم قيد الإنشاء";
  // Copied because erasing invalidates the iterator, and the refund needs the project afterwards.
  const WonderProject project = *it;
  projects.erase(it);
  _refund(project);
  return std::nullopt;
}

// Gives back half and books it under the same ledger key that start charged, so the entry nets out
// to the real loss. Returns the amount for the loser's message.
double WonderSystem::_refund(const WonderProject& project) {
  const double refund = project.pd * 0.5;
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(project.c));
  c.treasury += refund;
  c.ledger.insertOrAssign("construction", c.ledger.valueOr("construction", 0) + refund);
  return refund;
}

void WonderSystem::daily() {
  GameState& s = sim_.state;
  // Must come first: the steps below look the country up by index, which throws for one out of
  // range. Projects of dead countries vanish without a refund.
  std::erase_if(w().projects, [&](const WonderProject& p) {
    return p.c < 0 || p.c >= s.n() || !s.countries[static_cast<std::size_t>(p.c)].alive;
  });
  // Computer countries may start only in single player on the first of a month. Starting before
  // the work loop gives the new project its first day of work today.
  if (!s.settings.online && static_cast<unsigned>(s.date().day()) == 1) _aiStart();

  std::vector<WonderProject> finished;
  for (WonderProject& p : w().projects) {
    p.p += speed(p.c);
    const double done = p.fraction();
    // Announced once per project. A project that jumps from below half to finished in one day
    // skips this and gets only the completion news.
    if (!p.h && done >= 0.5 && done < 1) {
      p.h = true;
      const std::string& wonder = wonderDef(p.w).name;
      const std::string builder = s.nameOf(p.c);
      sim_.notify(
          p.c, SimNotice(NoticeKind::construction, "بلغ «" + wonder + "» منتصف الطريق: واصل قبل أن يسبقك أحد",
                         {.alert = true}));
      _notifyAll(builder + " أنجزت نصف «" + wonder + "»: السباق يحتدم", {p.c});
      s.addNews(NewsItem(s.day, NewsKind::world, builder + " في منتصف الطريق إلى «" + wonder + "»",
                         {.countries = {p.c}, .importance = 1}));
    }
    // Collected as copies and awarded after the loop, because _complete erases from the list being
    // walked. It also lets all of today's finishers be compared.
    if (p.p >= p.n) finished.push_back(p);
  }
  // The largest overshoot wins: 61.2 of 60 days beats 60.3 of 60. Equal overshoots go to the lower
  // sd, and after that list order decides.
  std::stable_sort(finished.begin(), finished.end(), [](const WonderProject& a, const WonderProject& b) {
    const double overA = a.p - a.n, overB = b.p - b.n;
    if (overA != overB) return overA > overB;
    return a.sd < b.sd;
  });
  for (const WonderProject& p : finished) {
    // A later finisher of a wonder just awarded was removed and refunded with the losers.
    if (!ownerOf(p.w)) _complete(p);
  }
}

// The argument must not refer into the project list, since the entries for this wonder are erased
// here; daily passes its own copies.
void WonderSystem::_complete(const WonderProject& project) {
  GameState& s = sim_.state;
  const WonderDef& def = wonderDef(project.w);
  const int winner = project.c;
  // Recorded first, so the modifiers are recomputed with the new owner in place and later
  // finishers of the same wonder are passed over by daily.
  w().owners.insertOrAssign(project.w, winner);
  w().completedOn.insertOrAssign(project.w, s.day);
  // The winner leaves the list before the losers are gathered, so it is neither refunded nor told
  // that it lost.
  std::erase_if(w().projects, [&](const WonderProject& p) { return p.c == winner && p.w == project.w; });

  CountryState& c = s.countries.at(static_cast<std::size_t>(winner));
  c.prestige += def.prestige;
  sim_.recomputeModifiers(c);

  const std::vector<WonderProject> losers = racers(project.w);
  std::erase_if(w().projects, [&](const WonderProject& p) { return p.w == project.w; });

  const std::string name = s.nameOf(winner);
  std::vector<std::int64_t> countries{winner};
  // Winner and losers each get a message of their own, so they are left out of the general notice
  // at the end.
  std::set<int> told{winner};
  for (const WonderProject& loser : losers) {
    countries.push_back(loser.c);
    told.insert(loser.c);
  }
  s.addNews(
      NewsItem(s.day, NewsKind::world, name + " تُكمل «" + def.name + "» وتفوز بالسباق",
               {.bodyAr = joinTexts(def.perks, " · "), .countries = std::move(countries), .importance = 3}));
  sim_.notify(winner, SimNotice(NoticeKind::success,
                                "اكتمل «" + def.name + "» وأصبح ملكنا: " + joinTexts(def.perks, "، "),
                                {.pause = true, .alert = true}));
  for (const WonderProject& loser : losers) {
    const double refund = _refund(loser);
    sim_.notify(loser.c, SimNotice(NoticeKind::warning,
                                   "سبقتنا " + name + " إلى «" + def.name + "»: توقف مشروعنا واسترددنا " +
                                       billions(refund) + " مليار دولار",
                                   {.alert = true}));
  }
  _notifyAll(name + " أكملت «" + def.name + "» وفازت بالسباق", told, NoticeKind::info);
}

// Reaches human players only, apart from the listed exceptions.
void WonderSystem::_notifyAll(const std::string& text, const std::set<int>& except, NoticeKind kind) {
  for (int country : sim_.state.humanCountries()) {
    if (except.contains(country)) continue;
    sim_.notify(country, SimNotice(kind, text, {.alert = true, .topic = "world"}));
  }
}

void WonderSystem::_aiStart() {
  GameState& s = sim_.state;
  const auto computerProjects = std::count_if(w().projects.begin(), w().projects.end(),
                                              [&](const WonderProject& p) { return !s.isHuman(p.c); });
  // At most two computer projects run at a time, and below that a start has a one in four chance.
  // These returns come before the random pick, so moving them changes the random sequence of the
  // game.
  if (computerProjects >= 2) return;
  if (s.rng.nextDouble() >= 0.25) return;
  std::vector<WonderType> open;
  for (WonderType wonder : allValues<WonderType>())
    if (!ownerOf(wonder)) open.push_back(wonder);
  if (open.empty()) return;
  const WonderType wonder = s.rng.pick(open);
  // Asks for three times the price: a wonder costing 50,000 needs a treasury of 150,000 and leaves
  // 100,000 after payment.
  const double needed = 3 * wonderDef(wonder).cost;

  const CountryState* best = nullptr;
  for (const CountryState& c : s.countries) {
    if (!c.alive || s.isHuman(c.index) || projectOf(c.index) || c.treasury < needed) continue;
    // Picks the richest candidate; on equal treasuries the earlier country stays.
    if (!best || c.treasury > best->treasury) best = &c;
  }
  // The result is ignored: if blocker still refuses, for example a government in exile, no project
  // starts this time.
  if (best) start(best->index, wonder);
}

ModifierMap WonderSystem::modifiersOf(int country) const {
  ModifierMap sum;
  for (const auto& [wonder, owner] : w().owners) {
    if (owner != country) continue;
    // Values under the same key add up across wonders: 0.05 and 0.10 give 0.15.
    for (const auto& [key, value] : wonderDef(wonder).modifiers)
      sum.insertOrAssign(key, sum.valueOr(key, 0) + value);
  }
  return sum;
}

double WonderSystem::wonderPoints(int country) const {
  double points = 0;
  for (const auto& [wonder, owner] : w().owners)
    if (owner == country) points += wonderDef(wonder).seasonPoints;
  return points;
}

std::string WonderSystem::wonderName(WonderType wonder) {
  return wonderDef(wonder).name;
}

}  // namespace dravik
