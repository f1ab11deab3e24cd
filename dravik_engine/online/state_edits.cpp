/*
 * Moves values out of a JSON tree before a caller overwrites them, and puts them back on request.
 * Each keep finds one slot by top key, index or inner key and passes it to hold, which records the
 * path and the old value; undo walks those records backwards, then drops them.
 */
#include "online/state_edits.h"

#include "model/json_util.h"

namespace dravik {

json::value* StateEdits::hold(json::value* slot, Kept kept) {
  kept.present = slot != nullptr;
  if (slot) kept.old.emplace(std::move(*slot));  // the tree's own storage moves along
  kept_.push_back(std::move(kept));
  // The pointer leads into kept_, so a later keep may reallocate the vector and leave it dangling.
  return kept_.back().old ? &*kept_.back().old : nullptr;
}

json::value* StateEdits::keep(json::object& root, std::string_view top) {
  return hold(root.if_contains(top), Kept{std::string(top), {}, {}});
}

json::value* StateEdits::keep(json::object& root, std::string_view top, std::size_t index) {
  return hold(&root.at(top).as_array().at(index), Kept{std::string(top), index, {}});
}

json::value* StateEdits::keep(json::object& root, std::string_view top, std::string_view key) {
  return hold(root.at(top).as_object().if_contains(key), Kept{std::string(top), {}, std::string(key)});
}

json::value* StateEdits::keep(json::object& root, std::string_view top, std::size_t index,
                              std::string_view key) {
  return hold(root.at(top).as_array().at(index).as_object().if_contains(key),
              Kept{std::string(top), index, std::string(key)});
}

void StateEdits::undo(json::object& root) {
  // A slot kept twice has its first replacement in the newer record and the original in the older,
  // so the older must be written back last.
  for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
    json::object* map = &root;
    std::string_view key = k->top;
    if (k->index && k->key) {
      map = &root.at(k->top).as_array().at(*k->index).as_object();
      key = *k->key;
    } else if (k->index) {
      root.at(k->top).as_array().at(*k->index) = std::move(*k->old);
      continue;
    } else if (k->key) {
      map = &root.at(k->top).as_object();
      key = *k->key;
    }
    if (k->present) {
      (*map)[key] = std::move(*k->old);
    } else {
      map->stable_erase(key);  // the other keys keep their order
    }
  }
  kept_.clear();
}

}  // namespace dravik
