// The bloc treasury: donations in, support out under a daily cap, and the
// online war fund between members. Money moved here is logged as a transfer and
// passes the transfer guard; units pass the checks military aid makes.
#include <algorithm>
#include <cmath>

#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/bloc_members.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/season/season_system.h"
#include "engine/season/transfer_guard.h"
#include "engine/war/army_command.h"
#include "model/proposals.h"
#include "rules/units.h"

namespace dravik {

namespace {

// The cap is per receiving country, not per bloc: the stats behind it are keyed by country alone,
// so support from several blocs adds up against it.
constexpr double kDailyCap = 1'000'000;
constexpr double kWindowHours = 24;
constexpr std::size_t kNoteMax = 40;
const char* const kWarFundNote = "تمويل حربي";

std::string key(const char* prefix, int country) {
  return prefix + std::to_string(country);
}

}  // namespace

// Returns the reason for a refusal, or nothing when the money has moved. All checks come before
// the first change, so a refused donation leaves both treasuries as they were.
std::optional<std::string> BlocAffairs::donate(int country, Bloc& bloc, double amount) {
  GameState& s = sim_.state;
  if (!isMember(bloc, country)) return std::string("لست عضواً في هذا التكتل");
  // Written as a negated comparison next to the finite check, so NaN, infinity, zero and negative
  // amounts are all turned away; a negative one would otherwise pull money out of the bloc.
  if (!std::isfinite(amount) || !(amount > 0)) return std::string("اكتب مبلغاً صحيحاً");
  CountryState& donor = s.countries.at(static_cast<std::size_t>(country));
  if (amount > donor.treasury) return "خزينتنا لا تكفي: فيها " + money(std::max(0.0, donor.treasury));
  // The leader keeps the treasury, so a donation is money passed to the leader's hands.
  const int keeper = static_cast<int>(bloc.leader);
  if (std::optional<std::string> blocked = sim_.guard().blocker(country, keeper, amount)) return blocked;

  donor.treasury -= amount;
  bloc.treasury += amount;
  sim_.diplomacy().logTransfer(country, keeper, "bloc", "تبرع لخزينة «" + bloc.name + "»", amount);
  // Donations pay down the total of support the donor has received, never below zero: after
  // 300,000 received, giving 500,000 leaves 0 and not a credit. The daily figure is left alone, so
  // donating does not free up room under the cap.
  if (double* owed = s.stats.get(key("bgr_", country)); owed && *owed > 0)
    *owed = std::max(0.0, *owed - amount);
  _entry(bloc, BlocEntry{.day = s.day, .outflow = false, .member = country, .by = country, .amount = amount});
  _tell(bloc, s.nameOf(country) + " تتبرع بـ" + money(amount) + " لخزينة «" + bloc.name + "»", false,
        country);
  return std::nullopt;
}

double BlocAffairs::granted(int country) const {
  return sim_.state.stat(key("bgr_", country));
}

// The window opens with the first grant and does not slide. Once its length has passed the stored
// sum is ignored and not erased; support overwrites it at the next grant.
double BlocAffairs::grantedToday(int country) const {
  const GameState& s = sim_.state;
  const double* since = s.stats.get(key("bgd_", country));
  if (!since || static_cast<double>(s.day) - *since >= sim_.season()._realDays(kWindowHours)) return 0;
  return s.stat(key("bgv_", country));
}

double BlocAffairs::grantLeft(int country) const {
  return std::max(0.0, kDailyCap - grantedToday(country));
}

// Pays a member out of the bloc treasury on the word of someone with the economy power. The guard
// and the transfer log name that person as the sender, although the money leaves the bloc and not
// their country.
std::optional<std::string> BlocAffairs::support(int country, Bloc& bloc, int member, std::string_view note,
                                                double amount) {
  GameState& s = sim_.state;
  if (!bloc.can(country, BlocPower::economy)) return std::string("ليست لديك صلاحية الاقتصاد في التكتل");
  if (!isMember(bloc, member) || !s.countries.at(static_cast<std::size_t>(member)).alive)
    return std::string("اختر عضواً في التكتل");
  if (!std::isfinite(amount) || !(amount > 0)) return std::string("اكتب مبلغاً صحيحاً");
  if (amount > bloc.treasury) return "خزينة التكتل لا تكفي: فيها " + money(bloc.treasury);
  const std::string receiver = s.nameOf(member);
  // With 400,000 already granted in this window, 600,000 is left: a request for 600,000 passes and
  // one for 700,000 is refused with the remainder named.
  const double left = grantLeft(member);
  if (left <= 0)
    return "نالت " + receiver + " الحد الأقصى للدعم اليوم: " + money(kDailyCap) + " كل يوم حقيقي";
  if (amount > left)
    return "الحد الأقصى لدعم دولة " + money(kDailyCap) + " كل يوم حقيقي: بقي لـ" + receiver + " اليوم " +
           money(left);
  if (std::optional<std::string> blocked = sim_.guard().blocker(country, member, amount)) return blocked;

  const std::string cut(firstUnits(actions::trimmed(note), kNoteMax));
  bloc.treasury -= amount;
  s.countries[static_cast<std::size_t>(member)].treasury += amount;
  sim_.diplomacy().logTransfer(country, member, "bloc",
                               "دعم من خزينة «" + bloc.name + "»" + (cut.empty() ? "" : ": " + cut), amount);
  // Must be read before the stats below are written. If the window's start day were renewed first,
  // the expired sum would count as today's.
  const double before = grantedToday(member);
  s.stats.insertOrAssign(key("bgr_", member), granted(member) + amount);
  // Zero means no window is open, so this grant starts one. Later grants keep the start day;
  // moving it would push the reset further away each time.
  if (before <= 0) s.stats.insertOrAssign(key("bgd_", member), static_cast<double>(s.day));
  s.stats.insertOrAssign(key("bgv_", member), before + amount);
  _entry(bloc,
         BlocEntry{
             .day = s.day, .outflow = true, .member = member, .by = country, .amount = amount, .note = cut});
  sim_.notify(member, SimNotice(NoticeKind::success,
                                "دعمنا «" + bloc.name + "» بـ" + money(amount) + " من خزينته" +
                                    (cut.empty() ? "" : " (" + cut + ")"),
                                {.alert = true}));
  const std::string told =
      s.nameOf(country) + " دعم " + receiver + " بـ" + money(amount) + " من خزينة التكتل";
  for (std::int64_t m : bloc.members)
    if (m != country && m != member) sim_.notify(static_cast<int>(m), SimNotice(NoticeKind::diplomacy, told));
  return std::nullopt;
}

// Returns why the country cannot use the war fund, or nothing when it is open. warFund calls it
// first, so the same rules hold for asking and for sending.
std::optional<std::string> BlocAffairs::warFundLocked(int country) const {
  const GameState& s = sim_.state;
  if (!s.settings.online) return std::string("التمويل الحربي في جولات الأونلاين");
  if (sim_.season().protectionLeft(country) > 0) return std::string("يفتح التمويل الحربي حين تنتهي حمايتك");
  // The shield's last day still counts: one that runs until day 12 locks the fund on day 12 and
  // opens it on day 13.
  if (const std::int64_t* until = s.shields.get(country); until && *until >= s.day)
    return std::string("يفتح التمويل الحربي حين تنتهي حمايتك");
  if (s.blocsOf(country).empty()) return std::string("التمويل الحربي بين أعضاء التكتل: انضم إلى تكتل أولاً");
  return std::nullopt;
}

// Sends money, units or both from one member to another. It neither draws on the bloc treasury nor
// touches the support stats, so it uses up nothing of the daily cap.
std::optional<std::string> BlocAffairs::warFund(int country, int member, const UnitMap& units,
                                                double amount) {
  GameState& s = sim_.state;
  if (std::optional<std::string> locked = warFundLocked(country)) return locked;
  // When the two share several blocs, the first in the list gets the entry and the news.
  Bloc* shared = nullptr;
  for (Bloc& b : s.blocs)
    if (isMember(b, country) && isMember(b, member)) {
      shared = &b;
      break;
    }
  // The range is tested before the country is indexed, so the order of these conditions matters.
  if (!shared || member == country || member < 0 || member >= s.n() ||
      !s.countries[static_cast<std::size_t>(member)].alive)
    return std::string("اختر دولة من تكتلك");
  if (!std::isfinite(amount) || amount < 0) return std::string("مبلغ غير صالح");
  // Zero and negative counts are dropped here; a negative one would move units the wrong way in
  // the depot step below.
  UnitMap sent;
  for (const auto& [type, count] : units)
    if (count > 0) sent.insertOrAssign(type, count);
  if (amount == 0 && sent.empty()) return std::string("اختر مبلغاً أو معدات");
  CountryState& from = s.countries[static_cast<std::size_t>(country)];
  if (amount > from.treasury) return "خزينتنا لا تكفي: فيها " + money(std::max(0.0, from.treasury));
  // Every type is checked before anything moves, so a shortage in the last one does not leave a
  // half-sent shipment.
  for (const auto& [type, count] : sent)
    if (from.depotCount(type) < count)
      return "لا نملك في المستودعات إلا " + std::to_string(from.depotCount(type)) + " " + unitDef(type).name;
  // The last two checks before the transfer: units go through the arms rules, and the guard is
  // asked only when there is money, since amount may be zero.
  if (std::optional<std::string> refusal = sim_.command().armsBlocker(member, sent)) return refusal;
  if (amount > 0)
    if (std::optional<std::string> blocked = sim_.guard().blocker(country, member, amount)) return blocked;

  CountryState& to = s.countries[static_cast<std::size_t>(member)];
  if (amount > 0) sim_.guard().pay(country, member, "warFund", kWarFundNote, amount);
  std::vector<std::string> parts;
  if (amount > 0) parts.push_back(money(amount));
  for (const auto& [type, count] : sent) {
    from.addDepot(type, -count);
    to.addDepot(type, count);
    parts.push_back(std::to_string(count) + " " + unitDef(type).name);
  }
  // A council measure found here does not hold back the delivery, which is already done; the
  // sender is reported for breaking it.
  if (!sent.empty() && sim_.council().measureOn(member, "arms"))
    sim_.council().violate(country, member, "arms", "أرسلت تمويلاً حربياً بالسلاح إلى " + s.nameOf(member));
  const std::string summary = joinTexts(parts, " و");
  // The entry holds the money only, so a shipment of units alone is entered with amount 0; the
  // units are named in the notices.
  _entry(*shared, BlocEntry{.day = s.day,
                            .outflow = true,
                            .member = member,
                            .by = country,
                            .amount = amount,
                            .note = kWarFundNote});
  sim_.notify(member, SimNotice(NoticeKind::success,
                                "تمويل حربي من " + s.nameOf(country) + ": " + summary +
                                    " وصل إلى خزينتنا ومستودعاتنا",
                                {.alert = true}));
  _tell(*shared, s.nameOf(country) + " أرسلت تمويلاً حربياً إلى " + s.nameOf(member) + ": " + summary, false,
        country);
  return std::nullopt;
}

}  // namespace dravik
