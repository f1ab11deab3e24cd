/*
 * Lets human-played countries of an online world sell bonds to other countries, and settles them
 * at maturity. The shared state is the bond list in the game state: a bond starts as "open" and
 * ends as "cancelled", "repaid" or "defaulted". The commands return nothing on success, or the
 * text of the first test that failed. Money moves through the transfer guard, while the council
 * supplies and imposes financial sanctions. The daily step first settles what is due and then
 * prunes old closed issues.
 */
#include "engine/economy/bonds_court.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/season/season_system.h"
#include "engine/season/transfer_guard.h"

namespace dravik {

namespace {

// Amounts are in millions, so this is one billion.
constexpr double kSmallestIssue = 1000;
// The coupon is a share of the amount for the whole term, not per year: 0.05 pays back 105 for
// 100.
constexpr double kLowestCoupon = 0.01;
constexpr double kHighestCoupon = 0.2;
// Terms are real days; issue() turns them into game days through _realDays.
constexpr int kTerms[] = {3, 7, 14};
constexpr std::size_t kMostOpen = 2;
constexpr double kGdpShare = 0.2;
constexpr double kDefaultReputation = 20;
constexpr double kSanctionHours = 48;
constexpr std::size_t kPruneAbove = 200;
// Real hours, seven days, counted from the maturity day.
constexpr double kKeptHours = 168;

// Takes the wide id that bond holders are stored under and tests its range before indexing, so an
// unknown id counts as not alive.
bool alive(const GameState& s, std::int64_t country) {
  return country >= 0 && country < s.n() && s.countries[static_cast<std::size_t>(country)].alive;
}

}  // namespace

BondSystem::BondSystem(Sim& sim) : sim_(sim) {}

// The unit is chosen first, then a decimal is shown only if the scaled number is not whole: 2500
// becomes 2.5 with the billions unit, 3000 becomes 3.
std::string BondSystem::_money(double millions) {
  double x = millions;
  const char* unit = " مليون";
  if (millions >= 1'000'000) {
    x = millions / 1'000'000;
    unit = " تريليون";
  } else if (millions >= 1000) {
    x = millions / 1000;
    unit = " مليار";
  }
  return (x == std::floor(x) ? wholeNumber(x) : oneDecimal(x)) + unit;
}

// The pointers lead into the state's bond list, so they hold only until a bond is added or erased.
std::vector<const Bond*> BondSystem::issuedBy(int country) const {
  std::vector<const Bond*> out;
  for (const Bond& b : sim_.state.bonds)
    if (b.issuer == country && b.status == "open") out.push_back(&b);
  return out;
}

// An issue with one million or less left is not offered here, and neither is one that has reached
// its maturity day but still waits for the daily step.
std::vector<const Bond*> BondSystem::market() const {
  std::vector<const Bond*> out;
  for (const Bond& b : sim_.state.bonds)
    if (b.status == "open" && b.left() > 1 && sim_.state.day < b.maturity) out.push_back(&b);
  return out;
}

std::optional<std::string> BondSystem::issue(int country, int days, double total, double coupon) {
  GameState& s = sim_.state;
  if (!s.settings.online || !s.isHuman(country)) return "السندات بين اللاعبين في الأونلاين فقط";
  // NaN compares false with both bounds and would pass them, hence the separate finite test.
  if (!std::isfinite(total) || total < kSmallestIssue) return "أقل إصدار مليار دولار";
  if (!std::isfinite(coupon) || coupon < kLowestCoupon || coupon > kHighestCoupon)
    return "الفائدة بين 1% و20% للمدة كلها";
  if (std::find(std::begin(kTerms), std::end(kTerms), days) == std::end(kTerms))
    return "المدة 3 أو 7 أو 14 أيام حقيقية";
  const std::vector<const Bond*> open = issuedBy(country);
  if (open.size() >= kMostOpen) return "لديك 2 إصدارات قائمة";
  // Whole issue sizes count here, sold or not. With a GDP of 500000 the ceiling is 100000: if
  // 60000 is already open, another 40000 is accepted and 50000 is refused.
  double issued = 0;
  for (const Bond* b : open) issued += b->total;
  const double gdp = s.countries[static_cast<std::size_t>(country)].gdp;
  if (issued + total > kGdpShare * gdp) return "سنداتك لا تتجاوز خمس ناتجك (" + _money(kGdpShare * gdp) + ")";
  if (sim_.council().measureOn(country, "finance")) return "أموالنا تحت عقوبات مالية من مجلس الأمن";
  Bond bond;
  bond.id = s.newId();
  bond.issuer = country;
  bond.total = total;
  bond.rate = coupon;
  bond.day = s.day;
  bond.maturity = s.day + sim_.season()._realDays(days * 24.0);
  // Adding may move the list, which invalidates the pointers in `open`; they are not used past
  // this point.
  s.bonds.push_back(std::move(bond));
  s.addNews(NewsItem(s.day, NewsKind::economy,
                     s.nameOf(country) + " تطرح سندات حكومية بـ" + _money(total) + " بفائدة " +
                         wholeNumber(coupon * 100) + "% لمدة " + std::to_string(days) + " أيام",
                     {.countries = {country}, .importance = 2}));
  return std::nullopt;
}

std::optional<std::string> BondSystem::buy(int country, std::int64_t bondId, double amount) {
  GameState& s = sim_.state;
  auto it = std::find_if(s.bonds.begin(), s.bonds.end(), [bondId](const Bond& b) { return b.id == bondId; });
  // The day is tested too, so nobody buys on the maturity day before daily() has closed the issue.
  if (it == s.bonds.end() || it->status != "open" || s.day >= it->maturity) return "الإصدار انتهى";
  const int issuer = static_cast<int>(it->issuer);
  if (country == issuer) return "هذه سنداتك";
  if (!std::isfinite(amount) || amount <= 0) return "اكتب مبلغاً";
  // The small tolerance lets a buyer take exactly what is left despite floating-point rounding.
  if (amount > it->left() + 0.000001) return "بقي من الإصدار " + _money(it->left()) + " فقط";
  if (amount > s.countries[static_cast<std::size_t>(country)].treasury) return "الخزينة لا تكفي";
  if (s.atWar(country, issuer)) return "لا نقرض عدواً";
  TransferGuard& guard = sim_.guard();
  if (std::optional<std::string> why = guard.blocker(country, issuer, amount)) return why;
  // Repeated purchases add up under one holder. The bond is not touched after this, because the
  // payment below may run other systems that change the list.
  it->holders[country] += amount;
  const std::string issuerName = s.nameOf(issuer);
  sim_.council().violate(country, issuer, "finance", "اشترت سندات " + issuerName + " بـ" + _money(amount));
  guard.pay(country, issuer, "bond", "شراء سندات حكومية", amount);
  sim_.notify(issuer,
              SimNotice(NoticeKind::success, "اشترت " + s.nameOf(country) + " من سنداتنا بـ" + _money(amount),
                        {.topic = "diplomacy"}));
  return std::nullopt;
}

// An issue can be withdrawn only by its issuer and only while nobody holds any of it. The entry
// stays in the list until daily() prunes it.
std::optional<std::string> BondSystem::cancel(int country, std::int64_t bondId) {
  std::vector<Bond>& all = sim_.state.bonds;
  auto it = std::find_if(all.begin(), all.end(), [&](const Bond& b) {
    return b.id == bondId && b.issuer == country && b.status == "open";
  });
  if (it == all.end()) return "الإصدار غير موجود";
  if (!it->holders.empty()) return "اشترى أحد منها: تُسدد في موعدها";
  it->status = "cancelled";
  return std::nullopt;
}

void BondSystem::daily() {
  GameState& s = sim_.state;
  // Ids are collected first, since _mature makes payments and the list may change under a running
  // loop.
  std::vector<std::int64_t> due;
  for (const Bond& b : s.bonds)
    if (b.status == "open" && s.day >= b.maturity) due.push_back(b.id);
  for (std::int64_t id : due) _mature(id);
  if (s.bonds.size() > kPruneAbove) {
    const int kept = sim_.season()._realDays(kKeptHours);
    // Age runs from maturity, not from closing, so an issue cancelled early stays at least until
    // its maturity has passed.
    std::erase_if(s.bonds, [&](const Bond& b) { return b.status != "open" && s.day - b.maturity > kept; });
  }
}

void BondSystem::_mature(std::int64_t bondId) {
  GameState& s = sim_.state;
  auto it = std::find_if(s.bonds.begin(), s.bonds.end(), [bondId](const Bond& b) { return b.id == bondId; });
  if (it == s.bonds.end()) return;
  // Nobody bought, so nothing is owed and the issuer suffers no penalty.
  if (it->holders.empty()) {
    it->status = "cancelled";
    return;
  }
  const int issuer = static_cast<int>(it->issuer);
  const std::string issuerName = s.nameOf(issuer);
  const double due = it->due();
  const double treasury = std::max(0.0, s.countries[static_cast<std::size_t>(issuer)].treasury);
  // All holders are cut by the same share, so their order does not matter. With 1200 due and 900
  // in the treasury the share is 0.75, and a holder of 500 at a coupon of 0.2 gets 500 * 1.2 *
  // 0.75 = 450. A negative treasury counts as zero.
  const double share = due > 0 ? std::clamp(treasury / due, 0.0, 1.0) : 1.0;
  const double coupon = it->rate;
  // A copy, because the payments may change the bond or move the list while the loop runs.
  const std::vector<std::pair<std::int64_t, double>> holders(it->holders.begin(), it->holders.end());
  TransferGuard& guard = sim_.guard();
  for (const auto& [holder, amount] : holders) {
    const double payment = amount * (1 + coupon) * share;
    // A holder that is no longer alive gets nothing, though the share was worked out on the full
    // sum due.
    if (!alive(s, holder) || payment <= 0) continue;
    guard.pay(issuer, static_cast<int>(holder), "bondRepay", "سداد سندات " + issuerName, payment);
  }
  // Paying may have run other systems; find the bond again.
  it = std::find_if(s.bonds.begin(), s.bonds.end(), [bondId](const Bond& b) { return b.id == bondId; });
  // The outcome rests on the share fixed before the payments, not on what the treasury holds after
  // them.
  if (share >= 1) {
    it->status = "repaid";
    sim_.notify(issuer, SimNotice(NoticeKind::info, "سددنا سنداتنا الحكومية: " + _money(due),
                                  {.topic = "diplomacy"}));
    return;
  }
  // Default costs reputation, down to zero at the lowest, and brings a "finance" measure, the same
  // one issue() looks for before letting a country borrow.
  it->status = "defaulted";
  CountryState& c = s.countries[static_cast<std::size_t>(issuer)];
  c.reputation = std::max(0.0, c.reputation - kDefaultReputation);
  // The 48 real hours are the whole penalty: a fixed term, not shortened online.
  Resolution& imposed = sim_.council().impose(issuer, ResolutionType::sanctions, {"finance"},
                                              sim_.season()._realDays(kSanctionHours), true);
  imposed.verdict = "تخلّف عن سداد سندات حكومية";
  s.addNews(NewsItem(s.day, NewsKind::economy,
                     issuerName + " تتخلف عن سداد سنداتها: دفعت " + wholeNumber(share * 100) + "% فقط",
                     {.countries = {issuer}, .importance = 3}));
}

}  // namespace dravik
