#pragma once
// Changes made in place to a JSON tree, kept so that they can be undone: the
// client lays a private part over its held public world and takes it off again
// before the next delta, instead of copying the whole world for every state.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "model/json_fwd.h"

namespace dravik {

class StateEdits {
 public:
  /// Before root[top] is written: moves its value out (null left in its
  /// place) and returns it, or null when root has no such key.
  json::value* keep(json::object& root, std::string_view top);
  /// The same for the entry index of the list root[top], which must exist.
  json::value* keep(json::object& root, std::string_view top, std::size_t index);
  /// The same for the key of the map root[top], which must be a map.
  json::value* keep(json::object& root, std::string_view top, std::string_view key);
  /// The same for the key of the map at entry index of the list root[top].
  json::value* keep(json::object& root, std::string_view top, std::size_t index, std::string_view key);

  /// Puts back everything kept, newest first, and forgets it.
  void undo(json::object& root);
  void clear() { kept_.clear(); }
  bool empty() const { return kept_.empty(); }

 private:
  struct Kept {
    std::string top;
    std::optional<std::size_t> index;
    std::optional<std::string> key;
    bool present = false;
    std::optional<json::value> old;
  };
  json::value* hold(json::value* slot, Kept kept);
  std::vector<Kept> kept_;
};

}  // namespace dravik
