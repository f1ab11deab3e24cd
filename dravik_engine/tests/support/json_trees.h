#pragma once
// Random JSON trees shaped like a world's state, and changes to them as
// broadcasts make them: keys added and removed, capped logs shifted at the
// head, integers turned into equal reals, values of another kind, deep chains.

#include <boost/json.hpp>

#include <cstdint>
#include <random>
#include <string>

namespace dravik::test {

class JsonTrees {
 public:
  explicit JsonTrees(std::uint32_t seed) : rng_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  /// A key from a small pool, so that two trees share most of their keys.
  std::string key() {
    static const char* const kKeys[] = {"a", "b", "c", "gdp", "tr", "news", "x",
                                        "=", "m", "l", "n",   "i",  "",     "سلام"};
    return kKeys[below(static_cast<int>(std::size(kKeys)))];
  }

  boost::json::value leaf() {
    switch (below(7)) {
      case 0:
        return nullptr;
      case 1:
        return chance(0.5);
      case 2:
        return below(21) - 10;
      case 3:
        return static_cast<double>(below(21) - 10) / (chance(0.5) ? 1 : 4);
      case 4:
        return std::uint64_t{1} << 63;
      case 5:
        return boost::json::string(key());
      default:
        return boost::json::string(std::to_string(below(1000)));
    }
  }

  /// A tree of at most `depth` levels below the root.
  boost::json::value tree(int depth) {
    if (depth <= 0 || chance(0.3)) return leaf();
    if (chance(0.5)) {
      boost::json::object o;
      for (int k = below(6); k > 0; --k) o[key()] = tree(depth - 1);
      return o;
    }
    boost::json::array a;
    // Long lists (logs) hold small entries, as a world's do.
    for (int k = below(depth <= 2 && chance(0.3) ? 24 : 6); k > 0; --k) a.push_back(tree(depth - 1));
    return a;
  }

  /// A changed copy of v: each node is kept, edited in place or replaced.
  boost::json::value changed(const boost::json::value& v, int depth) {
    if (chance(0.08)) return tree(depth);
    if (v.is_int64() && chance(0.5)) return static_cast<double>(v.get_int64());  // 1 becomes 1.0
    if (v.is_double() && v.get_double() == static_cast<double>(static_cast<std::int64_t>(v.get_double())) &&
        chance(0.3))
      return static_cast<std::int64_t>(v.get_double());
    if (v.is_object()) {
      boost::json::object o;
      for (const auto& kv : v.get_object()) {
        if (chance(0.15)) continue;  // removed
        o[kv.key()] = chance(0.6) ? kv.value() : changed(kv.value(), depth - 1);
      }
      for (int k = below(3); k > 0; --k) o[key()] = tree(depth - 1);
      return o;
    }
    if (v.is_array()) {
      boost::json::array a = v.get_array();
      if (chance(0.3) && !a.empty()) {
        // A capped log: the head loses 1 to 5 entries, as many come at the end.
        const int shift = 1 + below(5);
        for (int k = 0; k < shift && !a.empty(); ++k) a.erase(a.begin());
        for (int k = 0; k < shift; ++k) a.push_back(tree(depth - 1));
        return a;
      }
      for (auto& e : a)
        if (chance(0.3)) e = changed(e, depth - 1);
      if (chance(0.3)) a.push_back(tree(depth - 1));
      if (chance(0.2) && !a.empty()) a.resize(static_cast<std::size_t>(below(static_cast<int>(a.size()))));
      return a;
    }
    return chance(0.7) ? v : leaf();
  }

  /// A chain of maps and lists `depth` levels deep with a leaf at its bottom.
  boost::json::value chain(int depth, const boost::json::value& bottom) {
    boost::json::value v = bottom;
    for (int d = 0; d < depth; ++d) {
      if (d % 2 == 0) {
        boost::json::object o;
        o["k"] = std::move(v);
        v = std::move(o);
      } else {
        boost::json::array a{1, 2};
        a.push_back(std::move(v));
        v = std::move(a);
      }
    }
    return v;
  }

  std::mt19937& rng() { return rng_; }

 private:
  std::mt19937 rng_;
};

}  // namespace dravik::test
