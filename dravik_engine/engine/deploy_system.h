#pragma once
// Deployments by land, sea and air, and foreign bases.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/map_types.h"

namespace dravik {

class Sim;
struct Army;
struct ForeignBase;

// How an army travels to its destination; commands name it by value.
#define DRAVIK_DEPLOY_MODE_VALUES(X) X(land) X(sea) X(air)
DRAVIK_ENUM(DeployMode, DRAVIK_DEPLOY_MODE_VALUES)

// The same alias in every header that names a bill of goods.
using GoodMap = OrderedMap<Good, double>;

class DeploySystem {
 public:
  explicit DeploySystem(Sim& sim);

  void daily();
  void _evict(ForeignBase& base, std::string_view text);
  void attackFromBase(ForeignBase& base, int province, std::string_view description);
  std::optional<std::string> banBase(int host, std::int64_t baseId, bool on);
  ForeignBase* baseAtProvince(int country, int province);
  std::optional<std::string> buildBase(int country, int province, BaseKind kind);
  std::optional<std::string> closeBase(int host, std::int64_t baseId);
  std::optional<std::string> consume(int country, const GoodMap& goods, std::string_view label, double money);
  double supplyBill(int country, const GoodMap& goods) const;
  std::string suppliesText(const GoodMap& goods) const;
  std::optional<std::string> deploy(Army& army, int province, DeployMode mode);
  std::optional<std::string> reinforceBase(int country, std::int64_t baseId, const UnitMap& units);

 private:
  Sim& sim_;
};

}  // namespace dravik
