// The world arms market: a short list of simple arms anyone may buy, within a
// daily limit on money spent that keeps it from replacing industry.
#include <algorithm>
#include <string>

#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "rules/medieval_units.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Sells arms that come from no particular country, paid from the treasury and delivered later. The
// offer is built from this standing list plus the round's additions, less its bans and what the
// era rules out. A purchase passes every check before it changes any state. The day's spending is
// kept in two stats entries per country, a day and a sum, and the sum counts only while the stored
// day is today.
constexpr UnitType kStandingList[] = {UnitType::apc,
                                      UnitType::ifv,
                                      UnitType::rocketLauncher,
                                      UnitType::shortRangeAirDefense,
                                      UnitType::reconDrone,
                                      UnitType::loiteringMunition,
                                      UnitType::transportHelicopter,
                                      UnitType::patrolBoat,
                                      UnitType::engineers,
                                      UnitType::logistics};

// A GDP of 1,000,000 allows 2,000 a day. The refusal text in buyMarketArms states the same share
// as 0.2%.
constexpr double kDailyGdpShare = 0.002;
constexpr std::int64_t kMarketDeliveryDays = 10;

// Entries of marketAdds and marketBans must have exactly this form to match.
std::string itemKey(UnitType type) {
  return "u:" + std::string(toName(type));
}

bool listed(const std::vector<std::string>& items, UnitType type) {
  return std::find(items.begin(), items.end(), itemKey(type)) != items.end();
}

std::string dayKey(int country) {
  return "mad_" + std::to_string(country);
}

std::string spentKey(int country) {
  return "mav_" + std::to_string(country);
}

}  // namespace

// Looks at the standing list alone; bans, additions and the era are applied in marketArmsNow.
bool MilitarySystem::marketStandard(UnitType type) {
  return std::find(std::begin(kStandingList), std::end(kStandingList), type) != std::end(kStandingList);
}

std::vector<UnitType> MilitarySystem::marketArmsNow() const {
  const GameState& s = sim_.state;
  std::vector<UnitType> out;
  for (UnitType type : allValues<UnitType>()) {
    // 1200 has none of the modern types, whatever the standing list or the round offers.
    if (s.era == Era::medieval && medievalBannedUnits().contains(type)) continue;
    // A ban wins over both the standing list and an addition.
    if ((marketStandard(type) || listed(s.marketAdds, type)) && !listed(s.marketBans, type))
      out.push_back(type);
  }
  return out;
}

double MilitarySystem::marketMarkupFor(int country) const {
  const GameState& s = sim_.state;
  return s.settings.online && s.isHuman(country) ? 4 : 1.4;
}

double MilitarySystem::marketArmsPrice(UnitType type, std::int64_t count, int buyer) const {
  // A negative buyer means no country, and gets the ordinary markup without a lookup.
  const double markup = buyer < 0 ? 1.4 : marketMarkupFor(buyer);
  return unitDef(type).cost * static_cast<double>(count) * markup;
}

double MilitarySystem::marketArmsRoom(int country) const {
  const GameState& s = sim_.state;
  double room = kDailyGdpShare * s.countries.at(static_cast<std::size_t>(country)).gdp;
  // A sum from an earlier day is ignored, so nothing has to clear it at midnight; -1 stands for a
  // country that has not bought yet.
  if (s.stats.valueOr(dayKey(country), -1) == static_cast<double>(s.day))
    room -= s.stats.valueOr(spentKey(country), 0);
  // GDP can drop after a purchase and put the sum above the limit, which then reads as no room.
  return std::max(0.0, room);
}

std::optional<std::string> MilitarySystem::buyMarketArms(int country, UnitType type, std::int64_t count) {
  GameState& s = sim_.state;
  // Checked ahead of the offer, which also leaves out banned types, so that a ban gets its own
  // message.
  if (listed(s.marketBans, type)) return "منعت إدارة الجولة هذا الصنف من السوق";
  const std::vector<UnitType> sold = marketArmsNow();
  if (std::find(sold.begin(), sold.end(), type) == sold.end())
    return "هذا السلاح لا يُباع في السوق: اصنعه أو اشتره من دولة تصنعه";
  // A negative count would make the price negative and pay the buyer.
  if (count < 1) return "كمية غير صالحة";
  if (sim_.council().underArmsEmbargo(country)) return "أنت تحت حظر سلاح دولي";
  if (std::optional<std::string> refusal = sim_.geo().unitBlocker(country, type)) return refusal;
  const double price = marketArmsPrice(type, count, country);
  const double room = marketArmsRoom(country);
  // The small margin keeps floating-point rounding from refusing a purchase that uses up the room
  // exactly.
  if (price > room + 0.000001)
    return "حد مشتريات السلاح من السوق اليوم " + _millions(room) + " مليون (0.2% من الناتج يومياً)";
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (price > c.treasury) return "الخزينة لا تكفي (" + _millions(price) + " مليون)";

  c.treasury -= price;
  c.ledger.insertOrAssign("military", c.ledger.valueOr("military", 0) - price);
  const auto today = static_cast<double>(s.day);
  // The first purchase of a day must zero the sum before adding to it, or the earlier day's
  // spending would count under today's date.
  if (s.stats.valueOr(dayKey(country), -1) != today) {
    s.stats.insertOrAssign(dayKey(country), today);
    s.stats.insertOrAssign(spentKey(country), 0);
  }
  s.stats.insertOrAssign(spentKey(country), s.stats.valueOr(spentKey(country), 0) + price);
  // Nothing enters the depot here: an order placed on day 40 is queued for day 50.
  c.deliveries.push_back(ArmsDelivery{type, count, s.day + kMarketDeliveryDays, -1});
  return std::nullopt;
}

}  // namespace dravik
