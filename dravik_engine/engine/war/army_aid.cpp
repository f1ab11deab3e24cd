// Military aid in kind to allies: what may be sent, how much, how often.

#include <algorithm>
#include <cmath>

#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/war/army_command.h"
#include "engine/war/geography_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr std::int64_t kAidTravelDays = 10;
constexpr std::int64_t kAidWindowDays = 30;
constexpr int kShipmentsPerWindow = 2;
// A day so far back that a pair without a stored window always counts as expired.
constexpr double kNoWindow = -1'000'000'000;

}  // namespace

std::vector<int> ArmyCommand::aidPartners(int country) const {
  const GameState& s = sim_.state;
  std::vector<int> out;
  for (const CountryState& c : s.countries)
    if (c.index != country && c.alive && s.allied(country, c.index) && !s.atWar(country, c.index))
      out.push_back(c.index);
  return out;
}

double ArmyCommand::aidCap(int country) const {
  // One percent of GDP with a floor of 200: a GDP of 15,000 gives 200 rather than 150, and 50,000
  // gives 500.
  return std::max(200.0, 0.01 * sim_.state.countries.at(static_cast<std::size_t>(country)).gdp);
}

double ArmyCommand::aidValue(const UnitMap& units) {
  double value = 0;
  for (const auto& [type, count] : units) value += unitDef(type).cost * static_cast<double>(count);
  return value;
}

// The key has a direction: aid from 3 to 7 is counted under "aid_3_7", apart from "aid_7_3". The
// same key with "_d" holds the day the window opened.
std::string ArmyCommand::_aidKey(int sender, int receiver) {
  return "aid_" + std::to_string(sender) + "_" + std::to_string(receiver);
}

int ArmyCommand::aidSent(int sender, int receiver) const {
  const GameState& s = sim_.state;
  const std::string key = _aidKey(sender, receiver);
  const double opened = s.stats.valueOr(key + "_d", kNoWindow);
  // A window opened on day 100 still counts on day 130 and reads as empty from day 131. The old
  // count stays stored until sendAid resets it.
  if (static_cast<double>(s.day) - opened > kAidWindowDays) return 0;
  return static_cast<int>(std::llround(s.stats.valueOr(key, 0)));
}

std::optional<std::string> ArmyCommand::armsBlocker(int receiver, const UnitMap& units) const {
  const GameState& s = sim_.state;
  // Entries with a zero or negative count do not make the shipment a naval one.
  const bool ships = std::any_of(units.begin(), units.end(), [](const auto& entry) {
    return entry.second > 0 && unitDef(entry.first).domain == UnitDomain::sea;
  });
  if (ships && !sim_.geo().hasCoast(receiver)) return s.nameOf(receiver) + " بلا ساحل: لا يمكنها استلام سفن";
  CouncilSystem& council = sim_.council();
  // With the "arms" measure on, the embargo does not refuse the shipment here; sendAid lets it go
  // and reports the violation afterwards.
  if (!council.measureOn(receiver, "arms") && council.underArmsEmbargo(receiver))
    return s.nameOf(receiver) + " تحت حظر سلاح دولي";
  return std::nullopt;
}

// Returns the refusal, or nothing on success. Every check comes before the first change, so a
// refused shipment leaves depots, counters and relations as they were.
std::optional<std::string> ArmyCommand::sendAid(int country, int receiver, const UnitMap& units) {
  GameState& s = sim_.state;
  if (receiver == country) return "لا يمكن إرسال الدعم لأنفسنا";
  if (receiver < 0 || receiver >= s.n() || !s.countries[static_cast<std::size_t>(receiver)].alive)
    return "الدولة لم تعد موجودة";
  if (!s.allied(country, receiver))
    return "الدعم العسكري للحلفاء فقط: وقّع حلف دفاع مشترك أو انضما إلى تكتل عسكري واحد";
  if (s.atWar(country, receiver)) return "لا يمكن دعم دولة في حرب معنا";
  if (std::optional<std::string> refusal = armsBlocker(receiver, units)) return refusal;
  CouncilSystem& council = sim_.council();
  const bool sanctioned = council.measureOn(receiver, "arms");

  // Only positive counts outside the space domain go on. The checks and the transfer below must
  // use this map, as a negative count would add units to the sender's depot.
  UnitMap shipment;
  for (const auto& [type, count] : units)
    if (count > 0 && unitDef(type).domain != UnitDomain::space) shipment[type] = count;
  if (shipment.empty()) return "اختر ما ترسله";
  CountryState& sender = s.countries.at(static_cast<std::size_t>(country));
  for (const auto& [type, count] : shipment)
    if (sender.depotCount(type) < count) return "لا يوجد في المستودع ما يكفي من " + unitDef(type).plural;
  const int sent = aidSent(country, receiver);
  if (sent >= kShipmentsPerWindow) return "أرسلنا 2 شحنات لهذا الحليف خلال 30 يوماً. انتظر حتى يتجدد الحد";
  const double value = aidValue(shipment);
  const double cap = aidCap(country);
  // A shipment worth exactly the cap still passes. The cap applies to each shipment, not to the
  // window's total.
  if (value > cap) return "الشحنة أكبر من الحد (" + actions::wholeMillions(cap) + " مليون، 1% من ناتجنا)";

  CountryState& to = s.countries[static_cast<std::size_t>(receiver)];
  // The units leave the depot at once and travel as a delivery: sent on day 40, they are due on
  // day 50.
  for (const auto& [type, count] : shipment) {
    sender.addDepot(type, -count);
    to.deliveries.push_back({type, count, s.day + kAidTravelDays, country});
  }
  const std::string key = _aidKey(country, receiver);
  // Zero means no window or an expired one, so a new window opens today. Without the reset a stale
  // count of 2 would become 3 and block further aid; with it the count becomes 1. Later shipments
  // do not move the opening day.
  if (sent == 0) {
    s.stats.insertOrAssign(key, 0);
    s.stats.insertOrAssign(key + "_d", static_cast<double>(s.day));
  }
  s.stats.insertOrAssign(key, s.stats.valueOr(key, 0) + 1);
  s.addRelation(country, receiver, 6);
  const std::string worth = actions::wholeMillions(value);
  sim_.notify(receiver, SimNotice(NoticeKind::diplomacy, s.nameOf(country) + " ترسل لنا دعماً عسكرياً بقيمة " +
                                                             worth + " مليون، يصل خلال " +
                                                             std::to_string(kAidTravelDays) + " أيام"));
  if (sanctioned)
    council.violate(country, receiver, "arms",
                    "أرسلت دعماً عسكرياً بقيمة " + worth + " مليون إلى " + s.nameOf(receiver));
  return std::nullopt;
}

}  // namespace dravik
