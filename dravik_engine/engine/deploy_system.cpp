#include "engine/deploy_system.h"

#include "engine/unfinished.h"

namespace dravik {

DeploySystem::DeploySystem(Sim& sim) : sim_(sim) {}

void DeploySystem::daily() {
  // not yet: close bases whose host is at war with the owner, whose treaty ended or whose province changed
  // hands
}

void DeploySystem::_evict([[maybe_unused]] ForeignBase& base, [[maybe_unused]] std::string_view text) {
  // not yet: send the base's forces home, remove it and warn its owner
}

void DeploySystem::attackFromBase([[maybe_unused]] ForeignBase& base, [[maybe_unused]] int province,
                                  [[maybe_unused]] std::string_view description) {
  // not yet: record the attack and warn the host
}

std::optional<std::string> DeploySystem::banBase([[maybe_unused]] int host,
                                                 [[maybe_unused]] std::int64_t baseId,
                                                 [[maybe_unused]] bool on) {
  // not yet: the host bans or allows attacks from the base
  return notAvailableYet();
}

ForeignBase* DeploySystem::baseAtProvince([[maybe_unused]] int country, [[maybe_unused]] int province) {
  // not yet: the country's foreign base in the province
  return nullptr;
}

std::optional<std::string> DeploySystem::buildBase([[maybe_unused]] int country,
                                                   [[maybe_unused]] int province,
                                                   [[maybe_unused]] BaseKind kind) {
  // not yet: pay and start the base
  return notAvailableYet();
}

std::optional<std::string> DeploySystem::closeBase([[maybe_unused]] int host,
                                                   [[maybe_unused]] std::int64_t baseId) {
  // not yet: close a base whose ban was violated
  return notAvailableYet();
}

std::optional<std::string> DeploySystem::consume([[maybe_unused]] int country,
                                                 [[maybe_unused]] const GoodMap& goods,
                                                 [[maybe_unused]] std::string_view label,
                                                 [[maybe_unused]] double money) {
  // not yet: charge the goods from stock, buy the rest at 1.25 times the world price, and the money
  return notAvailableYet();
}

double DeploySystem::supplyBill([[maybe_unused]] int country, [[maybe_unused]] const GoodMap& goods) const {
  // not yet: the part of the goods the stock does not cover, at 1.25 times the world price
  return 0;
}

std::string DeploySystem::suppliesText([[maybe_unused]] const GoodMap& goods) const {
  // not yet: each amount in its display unit and the good's name, joined with a comma
  return std::string();
}

std::optional<std::string> DeploySystem::deploy([[maybe_unused]] Army& army, [[maybe_unused]] int province,
                                                [[maybe_unused]] DeployMode mode) {
  // not yet: start a deployment by land, sea or air, paying supplies and lift
  return notAvailableYet();
}

std::optional<std::string> DeploySystem::reinforceBase([[maybe_unused]] int country,
                                                       [[maybe_unused]] std::int64_t baseId,
                                                       [[maybe_unused]] const UnitMap& units) {
  // not yet: send units from home to the country's ready base abroad
  return notAvailableYet();
}

}  // namespace dravik
