#pragma once
// The world market of one world (prices, outside balance, weekly history,
// price shocks, producer unions) and the public offers between countries.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/enum_table.h"
#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"

namespace dravik {

/// A temporary shift of one good's world price.
struct PriceShock {
  Good good = Good::oil;   // "g"
  double percent = 0;      // "p": 30 = 30 % dearer
  std::int64_t until = 0;  // "u": last day it applies

  json::object toJson() const;
  static PriceShock fromJson(const json::value& v);

  bool operator==(const PriceShock&) const = default;
};

/// One union member: (country, share of the members' combined output).
using UnionShare = std::pair<std::int64_t, double>;

struct MarketState {
  using PerGood = std::array<double, enumCount<Good>>;

  PerGood prices{};                                                       // "p"
  PerGood supply{};                                                       // not saved
  PerGood demand{};                                                       // not saved
  PerGood outsideBalance{};                                               // "b": positive = outside buying
  std::array<std::vector<double>, enumCount<Good>> history;               // "h": weekly, oldest first
  std::vector<PriceShock> shocks;                                         // "s"
  OrderedMap<std::int64_t, std::vector<UnionShare>> unionMembers;         // "un": good index -> members
  OrderedMap<std::int64_t, double> unionTargets;                          // "ut": good index -> price ratio
  OrderedMap<std::int64_t, OrderedMap<std::int64_t, double>> unionVotes;  // "uv": good -> country -> vote

  json::object toJson() const;
  static MarketState fromJson(const json::value& v);

  bool operator==(const MarketState&) const = default;
};

/// A public offer of goods ("g:<Good>") or arms ("u:<UnitType>") by a country.
struct TradeOffer {
  std::int64_t id = 0;      // "id"
  std::int64_t seller = 0;  // "s"
  std::string item;         // "i"
  double quantity = 0;      // "q"
  double price = 0;         // "p": per unit, millions
  std::int64_t day = 0;     // "d"
  std::int64_t until = 0;   // "u"

  json::object toJson() const;
  static TradeOffer fromJson(const json::value& v);

  /// The good's or unit type's name, without the "g:" or "u:" prefix.
  std::string_view key() const;
  bool isWeapon() const { return item.starts_with("u:"); }

  bool operator==(const TradeOffer&) const = default;
};

}  // namespace dravik
