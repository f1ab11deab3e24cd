// Arms bought from another country: at once from a computer-run seller, or on
// request from a human-run one, paid when it agrees.
#include "engine/war/military_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/core/unit_counts.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/season/season_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "rules/units.h"

namespace dravik {

namespace {

// The tenth a seller does not see goes nowhere.
constexpr double kArmsSellerShare = 0.9;
constexpr double kFastestDeliveryDays = 45;
constexpr double kSlowestDeliveryDays = 720;
// Offline requests last this many game days; online ones use the real hours below, converted to
// game days.
constexpr int kRequestDays = 30;
constexpr double kRequestRealHours = 24;

}  // namespace

MilitarySystem::MilitarySystem(Sim& sim) : sim_(sim) {}

// Refusals come first, so a refused deal changes nothing. After that the buyer pays the whole
// price at once, while the units arrive later through the delivery list.
std::optional<std::string> MilitarySystem::buyArms(int buyer, int seller, UnitType type, std::int64_t count,
                                                   bool approved) {
  GameState& s = sim_.state;
  // A seller run by a player must have agreed; approved is how the caller says so.
  if (!approved && seller != buyer && s.isPlayer(seller))
    return s.nameOf(seller) + " يديرها لاعب: أرسل لها طلب شراء وانتظر موافقتها";
  if (std::optional<std::string> refusal = armsDealBlocker(buyer, seller, type, count)) return refusal;

  const UnitDef& def = unitDef(type);
  CouncilSystem& council = sim_.council();
  // A council measure against the seller does not stop the purchase: it is reported as a violation
  // and the deal goes on.
  if (council.measureOn(seller, "arms"))
    council.violate(buyer, seller, "arms", "اشترت سلاحاً (" + def.plural + ") من " + s.nameOf(seller));

  const double price = armsPrice(type, count, buyer, seller);
  CountryState& b = s.countries[static_cast<std::size_t>(buyer)];
  CountryState& c = s.countries[static_cast<std::size_t>(seller)];
  b.treasury -= price;
  b.ledger.insertOrAssign("military", b.ledger.valueOr("military", 0) - price);
  // At a price of 100 the buyer loses 100 and the seller gains 90.
  c.treasury += kArmsSellerShare * price;

  // Half the seller's capacity in the right factory goes to the order. The lower bound avoids
  // dividing by zero when it has none.
  const double points = std::max(0.05, 0.5 * factoryCapacity(seller, def.factory));
  // Ten units of 6 build days at 2 points take 30 days, plus 45, so 75; huge orders stop at the
  // slowest limit.
  const double days = std::min(static_cast<double>(count) * def.buildDays / points + kFastestDeliveryDays,
                               kSlowestDeliveryDays);
  b.deliveries.push_back(
      ArmsDelivery{type, count, s.day + static_cast<std::int64_t>(roundHalfAway(days)), seller});
  b.suppliers.insertOrAssign(seller, b.suppliers.valueOr(seller, 0) + price);
  b.armsImport += price;
  s.addRelation(buyer, seller, 4);
  return std::nullopt;
}

// Makes the same checks as a purchase but only files a proposal, without touching either treasury.
std::optional<std::string> MilitarySystem::requestArms(int buyer, int seller, UnitType type,
                                                       std::int64_t count) {
  if (std::optional<std::string> refusal = armsDealBlocker(buyer, seller, type, count)) return refusal;
  GameState& s = sim_.state;
  const std::string sellerName = s.nameOf(seller);
  // One open request per buyer and seller, whatever the unit type. The buy flag in the payload
  // tells these from other arms sale proposals between the two.
  const bool waiting = std::any_of(s.proposals.begin(), s.proposals.end(), [&](const Proposal& p) {
    if (p.type != ProposalType::armsSale || p.from != buyer || p.to != seller) return false;
    const json::value* buy = p.payload.if_contains("buy");
    return buy && buy->is_bool() && buy->get_bool();
  });
  if (waiting) return "لديك طلب شراء سلاح ينتظر رد " + sellerName + ": انتظر جوابها أولاً";

  // Used only in the text. The payload carries the unit and count but no price, and buyArms works
  // the price out anew.
  const double price = armsPrice(type, count, buyer, seller);
  const std::string body = unitCountText(count, _fmt(count), type) + " بقيمة " + _millions(price) +
                           " مليون دولار، يصل خزينتنا منها " + _millions(kArmsSellerShare * price) +
                           " مليون. اقبل لتتم الصفقة أو ارفض.";
  const int days = s.settings.online ? sim_.season()._realDays(kRequestRealHours) : kRequestDays;
  sim_.diplomacy().proposeTo(body, buyer, s.nameOf(buyer) + " تطلب شراء سلاح منا", seller,
                             ProposalType::armsSale,
                             json::object{{"unit", toName(type)}, {"count", count}, {"buy", true}}, days);
  return std::nullopt;
}

}  // namespace dravik
