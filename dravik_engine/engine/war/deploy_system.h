#pragma once
// Deployments by land, sea and air, and foreign bases.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/map_types.h"

namespace dravik {

class Sim;
struct Army;
struct ForeignBase;
struct AirWing;
struct Treaty;

// How an army travels to its destination; commands name it by value.
#define DRAVIK_DEPLOY_MODE_VALUES(X) X(land) X(sea) X(air)
DRAVIK_ENUM(DeployMode, DRAVIK_DEPLOY_MODE_VALUES)

// The same alias in every header that names a bill of goods.
using GoodMap = OrderedMap<Good, double>;

/// One way for one army to one province; never saved. A refused plan keeps
/// days and cost 0 except when only the treasury is short for an airlift.
/// The air plan's refusal in 1200, which has no aircraft.
inline constexpr char kNoAirliftText[] = "لا يُنقل الجيش إلا برّاً أو بحراً في هذا العصر";

struct DeployPlan {
  DeployMode mode = DeployMode::land;
  std::optional<std::string> blocker;  // none: the plan can be carried out
  double days = 0;
  double cost = 0;              // the airlift charge in millions
  std::vector<int> needAccess;  // whose military access would open the way
  std::optional<int> embark;
  std::optional<int> landing;
  int trips = 1;
};

class DeploySystem {
 public:
  explicit DeploySystem(Sim& sim);

  // ---- foreign bases (deploy_bases.cpp)
  /// Closes the bases whose owner is at war with the host, whose treaty ended or whose land changed hands.
  void daily();
  /// Removes the base and sends its forces home, or to the depot when there is no home for them.
  void _evict(ForeignBase& base, std::string_view text);
  /// Records an attack launched from the base and tells the host.
  void attackFromBase(ForeignBase& base, int province, std::string_view description);
  std::optional<std::string> banBase(int host, std::int64_t baseId, bool on);
  /// The owner's base in the province once it is ready, or null.
  ForeignBase* baseAtProvince(int country, int province);
  std::optional<std::string> buildBase(int country, int province, BaseKind kind);
  std::optional<std::string> closeBase(int host, std::int64_t baseId);
  /// The first active treaty, owner first, that carries a base of the kind (without a kind, any base).
  const Treaty* baseTreaty(int owner, int host, std::optional<BaseKind> kind = std::nullopt) const;
  /// The kinds the owner may build in the host, in kind order.
  std::vector<BaseKind> baseKinds(int owner, int host) const;
  static std::string_view baseLabel(BaseKind kind);
  /// What building a base of the kind abroad costs, in millions.
  static double baseCost(BaseKind kind);
  /// Days from the start of building to a ready base.
  static int baseReadyDays(BaseKind kind);
  std::optional<std::string> consume(int country, const GoodMap& goods, std::string_view label,
                                     double money = 0);
  double supplyBill(int country, const GoodMap& goods) const;
  std::string suppliesText(const GoodMap& goods) const;
  std::optional<std::string> deploy(Army& army, int province, DeployMode mode);

  // ---- planning (deploy_plans.cpp)
  /// Land, sea and air, in that order.
  std::vector<DeployPlan> plans(const Army& army, int province) const;
  DeployPlan plan(const Army& army, int province, DeployMode mode) const;
  /// The countries closed to the army on the best land route when rights of entry are ignored.
  std::vector<int> landBlockers(const Army& army, int province) const;
  std::int64_t airLift(int country) const;
  bool friendlyLanding(int country, int province) const;
  GoodMap supplies(const Army& army, int province, DeployMode mode, double days) const;
  /// Starts the next leg of a deployment once a march or a voyage has arrived.
  void afterArrival(Army& army);

  // ---- reinforcing a base (deploy_base_reinforce.cpp)
  /// Money for flying the units from the capital to the province.
  double reinforceCost(int owner, int province, const UnitMap& units) const;
  GoodMap airliftSupplies(int owner, int province, const UnitMap& units) const;
  /// Sends units from home to the country's ready base abroad; they arrive at once.
  std::optional<std::string> reinforceBase(int country, std::int64_t baseId, const UnitMap& units);

  // ---- aircraft at home (deploy_aircraft.cpp)
  /// The depot's count of the type, plus for aircraft those in the home wings.
  std::int64_t availableForBase(int country, UnitType type) const;
  /// Takes n aircraft from the depot first, then from the home wings holding most of the type.
  void takeAircraft(int country, UnitType type, std::int64_t n);

 private:
  DeployPlan _landPlan(const Army& army, int province) const;
  DeployPlan _seaPlan(const Army& army, int province) const;
  DeployPlan _airPlan(const Army& army, int province) const;
  double _pathDays(const Army& army, const std::vector<int>& path) const;
  static double _weight(const Army& army);
  static void _clearOrders(Army& army);
  bool _homeWing(const AirWing& wing, int country) const;
  ForeignBase* _hostedBase(int host, std::int64_t baseId);
  double _kmFromCapital(int owner, int province) const;
  std::string _provinceName(int province) const;

  Sim& sim_;
};

}  // namespace dravik
