// The round owner's council commands: lifting sanctions (nuclear ones, all of
// them, or a pardon for the players that spares the nuclear ones), the owner's
// truce, dissolving and reseating the council; and the conduct score of the
// owner's overview. No player command reaches these.

#include <algorithm>
#include <array>
#include <set>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/nuclear_system.h"

namespace dravik {

namespace {

// Compared with the whole label, so a modifier is removed only if its text matches one of these
// exactly. Rewording a label where the modifier is created means changing it here too.
constexpr std::array<std::string_view, 3> kSanctionLabels = {"عقوبات دين مجلس الأمن", "تجميد البنك الدولي",
                                                             "عقوبات البنك الدولي"};
constexpr std::int64_t kRecentDays = 365;

// The types the owner's lifting commands end. Fines, condemnations and the rest stay as they are.
bool liftable(ResolutionType type) {
  return type == ResolutionType::sanctions || type == ResolutionType::armsEmbargo ||
         type == ResolutionType::debtRecovery;
}

// Ends a resolution at once. Lifted on day 200, its until becomes 199, so it fails both halves of
// the in-force test, the state and the last day.
void lift(Resolution& r, std::int64_t today) {
  r.state = "lifted";
  r.until = today - 1;
}

/// Drops the country's sanction modifiers; true when it had any.
bool dropSanctionModifiers(CountryState& c) {
  return std::erase_if(c.tempModifiers, [](const TempModifier& m) {
           return std::find(kSanctionLabels.begin(), kSanctionLabels.end(), m.label) != kSanctionLabels.end();
         }) > 0;
}

}  // namespace

// Ends every fixed-term nuclear sanction on the country and cancels its nuclear program with them.
// Punishments for dealing with a nuclear-sanctioned country are not in the list and stay.
std::optional<std::string> CouncilSystem::liftNuclear(int country) {
  GameState& s = sim_.state;
  const std::vector<Resolution*> held = nuclearSanctions(country);
  if (held.empty()) return "لا عقوبات نووية سارية على " + s.nameOf(country);
  for (Resolution* r : held) lift(*r, s.day);
  sim_.nuclear().cancelProgram(country);
  // Trade is recalculated only after the records have changed.
  sim_.economy().updateTradeEfficiency();
  s.addNews(NewsItem(s.day, NewsKind::council,
                     "إدارة اللعبة ترفع عقوبات النووي عن " + s.nameOf(country) + " وتلغي برنامجها النووي",
                     {.countries = {country}, .importance = 2}));
  return std::nullopt;
}

// Clears sanctions wherever they are kept: council resolutions, the lists of countries sanctioning
// each other, the flags on state loans and the labelled modifiers. The result counts distinct
// countries, so one freed from both a resolution and a modifier counts once.
int CouncilSystem::liftAllSanctions() {
  GameState& s = sim_.state;
  std::set<int> freed;
  std::set<int> nuclear;
  for (Resolution& r : s.council.resolutions) {
    if (!liftable(r.type) || !_inForce(r)) continue;
    lift(r, s.day);
    // A resolution without a target country is still lifted; there is just nobody to list as
    // freed.
    if (r.target < 0) continue;
    freed.insert(static_cast<int>(r.target));
    // The same test as nuclearSanctions, made inside the loop because that function finds nothing
    // once the resolutions are lifted.
    if (r.type == ResolutionType::sanctions && r.fixedTerm && !isNuclearDeal(r))
      nuclear.insert(static_cast<int>(r.target));
  }
  for (int c : nuclear) sim_.nuclear().cancelProgram(c);
  // An empty list means nobody sanctions that country any more, so it is not counted as freed.
  for (const auto& [target, by] : s.sanctions)
    if (!by.empty()) freed.insert(static_cast<int>(target));
  s.sanctions.clear();
  for (StateLoan& loan : s.stateLoans) loan.sanctioned = false;
  for (CountryState& c : s.countries) {
    // Modifiers are recomputed only for countries that lost one.
    if (!dropSanctionModifiers(c)) continue;
    freed.insert(c.index);
    sim_.recomputeModifiers(c);
  }
  sim_.economy().updateTradeEfficiency();
  s.addNews(NewsItem(s.day, NewsKind::council, "رُفعت كل العقوبات عن جميع الدول بقرار من إدارة اللعبة",
                     {.countries = std::vector<std::int64_t>(freed.begin(), freed.end()), .importance = 3}));
  for (int c : freed) {
    // Countries that have fallen stay in the count and the news but get no notice.
    if (c >= s.n() || !s.countries[static_cast<std::size_t>(c)].alive) continue;
    sim_.notify(c, SimNotice(NoticeKind::success,
                             "رُفعت كل العقوبات عن " + s.nameOf(c) + ": عادت تجارتنا وصفقات السلاح كما كانت",
                             {.alert = true, .topic = "council"}));
  }
  return static_cast<int>(freed.size());
}

// Lifts ordinary sanctions from living human countries and returns those that gained something.
// The same four places as in liftAllSanctions are cleared, each filtered by pardonable, and no
// nuclear program is touched.
std::vector<int> CouncilSystem::pardonPlayers() {
  GameState& s = sim_.state;
  // Decided before anything is lifted: a pardon never lifts what holds a country back.
  std::vector<bool> may(static_cast<std::size_t>(s.n()), false);
  for (int c = 0; c < s.n(); ++c)
    may[static_cast<std::size_t>(c)] = s.isHuman(c) && s.countries[static_cast<std::size_t>(c)].alive;
  // One nuclear resolution in force, or one for a nuclear deal, shuts the country out entirely: a
  // player under both a trade ban and a nuclear sanction keeps both.
  for (const Resolution& r : s.council.resolutions)
    if (r.target >= 0 && r.target < s.n() && _inForce(r) && (isNuclear(r) || isNuclearDeal(r)))
      may[static_cast<std::size_t>(r.target)] = false;
  const auto pardonable = [&](std::int64_t c) {
    return c >= 0 && c < s.n() && may[static_cast<std::size_t>(c)];
  };

  std::set<int> pardoned;
  for (Resolution& r : s.council.resolutions) {
    if (!liftable(r.type) || !_inForce(r) || !pardonable(r.target)) continue;
    lift(r, s.day);
    pardoned.insert(static_cast<int>(r.target));
  }
  // Lists are emptied in place and not erased, so the loop keeps walking the same entries.
  for (auto& [target, by] : s.sanctions) {
    if (by.empty() || !pardonable(target)) continue;
    by.clear();
    pardoned.insert(static_cast<int>(target));
  }
  for (StateLoan& loan : s.stateLoans) {
    if (!loan.sanctioned || !pardonable(loan.debtor)) continue;
    loan.sanctioned = false;
    pardoned.insert(static_cast<int>(loan.debtor));
  }
  for (CountryState& c : s.countries) {
    // The order matters: dropSanctionModifiers removes as it tests, so it may run only on
    // pardonable countries.
    if (!pardonable(c.index) || !dropSanctionModifiers(c)) continue;
    pardoned.insert(c.index);
    sim_.recomputeModifiers(c);
  }
  // Nothing was changed, so there is no recalculation and no news.
  if (pardoned.empty()) return {};

  sim_.economy().updateTradeEfficiency();
  // Arabic has a dual, so exactly two countries take a different pronoun from other counts.
  s.addNews(
      NewsItem(s.day, NewsKind::council,
               "عفو من إدارة اللعبة: رُفعت العقوبات عن " +
                   countedText(static_cast<long long>(pardoned.size()), nouns::country, CountCase::after) +
                   (pardoned.size() == 2 ? " يقودهما" : " يقودها") + " لاعبون، وبقيت عقوبات النووي",
               {.countries = std::vector<std::int64_t>(pardoned.begin(), pardoned.end()), .importance = 3}));
  for (int c : pardoned) {
    sim_.notify(c, SimNotice(NoticeKind::success,
                             "عفو من إدارة اللعبة: رُفعت كل العقوبات عن " + s.nameOf(c) +
                                 "، وعادت تجارتنا وصفقات السلاح كما كانت",
                             {.alert = true, .topic = "council"}));
  }
  return {pardoned.begin(), pardoned.end()};
}

// Opens a truce window with both end days included when until is zero or more, and closes it when
// until is negative. The days live in stats, where ownerTruceActive reads them.
void CouncilSystem::setOwnerTruce(std::int64_t from, std::int64_t until) {
  GameState& s = sim_.state;
  if (until >= 0) {
    s.stats.insertOrAssign("otFrom", static_cast<double>(from));
    s.stats.insertOrAssign("otUntil", static_cast<double>(until));
    _holdOwnerTruce();
    return;
  }
  // Both values must be read before the erasures; afterwards the window would look closed and its
  // end day would be lost.
  const bool open = ownerTruceActive();
  const double held = s.stat("otUntil");
  s.stats.erase("otFrom");
  s.stats.erase("otUntil");
  // A window that had not begun or was already over leaves the wars alone. Otherwise the end day
  // tells them apart: closing on day 120 a window that ran to 140 sets a ceasefire of 140 back to
  // 119, while one of 150 stays.
  if (!open) return;
  // Only the wars the window froze resume; a ceasefire of its own stands.
  for (War& w : s.wars)
    if (w.active && w.ceasefireUntil >= s.day && static_cast<double>(w.ceasefireUntil) == held)
      w.ceasefireUntil = s.day - 1;
}

// Empties an online council and calls new elections. Seats, president and ballots go together, so
// no old vote counts towards the new council.
void CouncilSystem::dissolve(int days) {
  if (!playersOnly()) return;
  GameState& s = sim_.state;
  CouncilState& c = s.council;
  // The seats are also held in the settings, and standingPresident reads its answer there, so both
  // copies have to be cleared.
  s.settings.setCouncilSeats({});
  s.settings.setCouncilPresident(-1);
  c.permanent.clear();
  c.elected.clear();
  c.president = -1;
  c.playersOnly = true;
  c.vacated = true;
  // At least one day ahead: zero or a negative number of days puts the election on the next day.
  c.nextElection = s.day + std::max(days, 1);
  c.seatBallots.clear();
  c.permanentBallots.clear();
  c.presidentBallots.clear();
  // Open proposals end with the council that was to decide them; those already passed stay in
  // force.
  for (Resolution& r : c.resolutions)
    if (r.state == "pending") r.state = "withdrawn";
  s.addNews(NewsItem(s.day, NewsKind::council, "حلّ مجلس الأمن وفتح انتخابات جديدة: صوّتوا للرئيس والمقاعد",
                     {.importance = 3}));
  for (int h : _livingHumans()) {
    sim_.notify(h,
                SimNotice(NoticeKind::diplomacy,
                          "حُلّ مجلس الأمن وفُتحت انتخابات جديدة: صوّت للرئيس وللمقاعد الدائمة والمنتخبة من شاشة "
                          "المجلس قبل موعد الانتخابات",
                          {.alert = true, .topic = "council"}));
  }
}

// Empties the seats only. Ballots, election day, proposals and the seats in the settings stay,
// unlike in dissolve.
void CouncilSystem::reseat() {
  if (!playersOnly()) return;
  CouncilState& c = sim_.state.council;
  c.permanent.clear();
  c.elected.clear();
  c.president = -1;
}

std::vector<int> CouncilSystem::_livingHumans() const {
  const GameState& s = sim_.state;
  std::vector<int> out;
  for (int h : s.humanCountries())
    if (h >= 0 && h < s.n() && s.countries[static_cast<std::size_t>(h)].alive) out.push_back(h);
  return out;
}

// Starts from reputation, adds half the average relation with the other living players and
// subtracts for wars, resolutions and missed debts. Reputation 60, average relation 20, one war
// started, one recent resolution and one overdue loan give 60 + 10 - 15 - 10 - 8 = 37. The score
// has no floor and can go negative.
double CouncilSystem::conduct(int country) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  double score = c.reputation;
  double relations = 0;
  int others = 0;
  for (int h : _livingHumans()) {
    if (h == country) continue;
    relations += s.relation(country, h);
    ++others;
  }
  // A lone player has nobody to average over, and the test avoids dividing by zero.
  if (others > 0) score += 0.5 * relations / others;
  // Only active wars this country leads on the attacking side count; defending or joining costs
  // nothing.
  score -= 15.0 * static_cast<double>(std::count_if(s.wars.begin(), s.wars.end(), [&](const War& w) {
             return w.active && w.leaderA() == country;
           }));
  const auto& all = s.council.resolutions;
  // Counts by the resolution's day and not by its end, so one that has run out still weighs for a
  // year. A lifted one no longer has the passed state and drops out.
  score -= 10.0 * static_cast<double>(std::count_if(all.begin(), all.end(), [&](const Resolution& r) {
             return r.state == "passed" && r.target == country && s.day - r.day < kRecentDays;
           }));
  // Each loan counts once, however many payments are late.
  const auto bankMissed =
      std::count_if(c.loans.begin(), c.loans.end(), [](const Loan& l) { return l.overdue > 0; });
  const auto stateMissed = std::count_if(s.stateLoans.begin(), s.stateLoans.end(), [&](const StateLoan& l) {
    return l.debtor == country && l.missStreak >= 1;
  });
  score -= 8.0 * static_cast<double>(bankMissed + stateMissed);
  return score;
}

}  // namespace dravik
