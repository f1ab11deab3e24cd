#pragma once
// The items an online player buys with game gold.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dravik {

struct StoreItem {
  std::string id;
  std::string name;  // Arabic title
  std::string desc;  // Arabic text of the store
  std::string icon;
  std::int64_t price;   // gold
  std::int64_t perDay;  // uses per player and day; 0 = no limit
  bool target;          // needs a target country
  bool cosmetic;        // changes nothing in the world
};

/// Every item, in the store's order.
std::span<const StoreItem> storeItems();
/// The row with that id, or null.
const StoreItem* storeItem(std::string_view id);

}  // namespace dravik
