#pragma once
// Writing a record once for two outputs: a tree (toJson) or compact text
// streamed straight from the records (GameState::toText). A record's
// writeFields(o) fills an object sink; TreeObject puts every value into a
// json::object, TextObject writes it out at once, so the big records of a
// world reach their text without a tree in between. Both give the same text
// for the same calls: a value goes through the rules json::value holds it by
// (integers, reals, texts, null, trees), and the text is what writeJson makes
// of that value. A key must not be written twice into one object (a tree
// would keep the first place and the last value, the text both).
//
// Include from implementation files only.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/json_util.h"
#include "model/run_jobs.h"

namespace dravik {

/// Compact JSON text into a growing buffer. Reals take their shortest
/// round-trip form with a ".0" when they would otherwise read back as integers
/// ("12.5", "1.0", "1e+21"); a non-finite real, which JSON cannot hold, is 0.
///
/// The text goes through a raw cursor into a small buffer of its own, moved
/// to the output whenever a token does not fit: appending to a string
/// character by character checks its capacity and writes its terminator every
/// time, and a string sized up front for the cursor is zeroed first, a second
/// pass over megabytes of a large text.
class JsonText {
 public:
  /// The output's room for `expected` bytes is reserved, not filled.
  JsonText(std::string& out, std::size_t expected) : out_(out) {
    out_.clear();
    out_.reserve(expected);
    p_ = buf_;
    end_ = buf_ + kBuffer;
  }
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  /// A whole tree.
  void value(const json::value& v);
  void value(const json::object& object);
  void value(const json::array& list);
  /// Leaves the output holding the text written.
  void finish() { flush(); }
  /// The text written so far (until the next token).
  std::string_view written() {
    flush();
    return out_;
  }

  void put(char c) {
    room(1);
    *p_++ = c;
  }
  void null() { append("null", 4); }
  void boolean(bool b) { b ? append("true", 4) : append("false", 5); }
  template <class Int>
  void integer(Int x) {
    room(24);
    p_ = std::to_chars(p_, end_, x).ptr;
  }
  void real(double x) {
    room(34);
    // Whole numbers below 100000 (a building's condition of 1.0, a zero) are
    // most of a world's reals; their shortest form is always the plain digits,
    // which the integer writer gives several times faster.
    if (std::fabs(x) < 1e5 && x == std::trunc(x) && !(x == 0 && std::signbit(x))) {
      p_ = std::to_chars(p_, end_, static_cast<std::int64_t>(x)).ptr;
      *p_++ = '.';
      *p_++ = '0';
      return;
    }
    shortestReal(x);
  }
  /// real() of the double that a float's shortest round-trip text reads back
  /// as: that double's shortest text has the float's digits, so they are
  /// written at once, without the double and its own search for digits.
  void shortestFloat(float x);
  void text(std::string_view s) {
    // Most texts (every key) need no escape: one table look per character,
    // then a single copy.
    std::size_t i = 0;
    while (i < s.size() && !kNeedsEscape[static_cast<unsigned char>(s[i])]) ++i;
    if (i != s.size()) return escaped(s);
    if (s.size() > kLong) {
      put('"');
      append(s.data(), s.size());
      return put('"');
    }
    room(s.size() + 2);
    *p_++ = '"';
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
    *p_++ = '"';
  }
  /// Text already written as JSON, copied as it is.
  void raw(std::string_view s) { append(s.data(), s.size()); }
  /// A key and its colon.
  void key(std::string_view k) {
    text(k);
    put(':');
  }

  /// One value as json::value would hold it, then written as writeJson writes that value.
  template <class T>
  void any(T&& x) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
      boolean(x);
    } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
      null();
    } else if constexpr (std::is_integral_v<V>) {
      static_assert(!std::is_same_v<V, char>, "a char is no JSON value: write it as a number or a text");
      if constexpr (std::is_signed_v<V>) {
        integer(static_cast<std::int64_t>(x));
      } else {
        integer(static_cast<std::uint64_t>(x));
      }
    } else if constexpr (std::is_floating_point_v<V>) {
      real(static_cast<double>(x));
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
      text(std::string_view(x));
    } else if constexpr (std::is_same_v<V, json::value> || std::is_same_v<V, json::object> ||
                         std::is_same_v<V, json::array>) {
      value(x);
    } else {
      value(json::value(std::forward<T>(x), jsonStorage()));
    }
  }

 private:
  // A token up to kLong bytes goes through the buffer; a longer run of bytes
  // is appended to the output at once.
  static constexpr std::size_t kBuffer = 8192;
  static constexpr std::size_t kLong = kBuffer / 2;

  /// Room for n bytes (at most kLong) at the cursor.
  void room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) flush();
  }
  void flush() {
    out_.append(buf_, static_cast<std::size_t>(p_ - buf_));
    p_ = buf_;
  }
  void append(const char* s, std::size_t n) {
    if (n > kLong) {
      flush();
      out_.append(s, n);
      return;
    }
    room(n);
    std::memcpy(p_, s, n);
    p_ += n;
  }
  void shortestReal(double x);
  void escaped(std::string_view s);

  static constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
  }();

  std::string& out_;
  char* p_ = nullptr;
  char* end_ = nullptr;
  char buf_[kBuffer];
};

/// Text written by write(JsonText&), into a string that starts with room for
/// expected bytes and doubles as needed. A caller that writes texts of about
/// one size again and again (a world's save) passes the last one's size:
/// growing step by step to megabytes costs more than the writing.
template <class Write>
std::string jsonText(Write&& write, std::size_t expected = 256) {
  std::string out;
  JsonText text(out, expected);
  write(text);
  text.finish();
  return out;
}

class TreeObject;
class TreeList;
class TextObject;
class TextList;

/// A record that writes its form into either sink.
template <class R>
concept FieldWriter = requires(const R& r, TreeObject& tree, TextObject& text) {
  r.writeFields(tree);
  r.writeFields(text);
};

// ---- into a tree ------------------------------------------------------------------------------

/// The long lists of a tree, written by jobs: a list's place is made at
/// once, at its length, and its entries are filled in runs once the tree's
/// shape is done. The tree's memory must take nodes from several threads at
/// once (a JsonScratch's, or the heap's).
class TreeSpread {
 public:
  /// A sink's record lists this long are spread; shorter ones are written in place.
  static constexpr std::size_t kSpreadFrom = 64;

  /// A list of n entries in slot, entry j made by make(j) on a job. What make
  /// reads must last until run() returns; slot may move meanwhile.
  template <class Make>
  void list(json::value& slot, std::size_t n, Make make);
  template <class R>
  void records(json::value& slot, const std::vector<R>& list) {
    this->list(slot, list.size(), [&list](std::size_t j) { return list[j].toJson(); });
  }
  /// A job of its own, run with the others.
  void add(std::function<void()> job) { jobs_.push_back(std::move(job)); }
  /// Runs every job, each in the tree's memory; inline when there is no runner.
  void run(const RunJobs& run, const json::storage_ptr& memory);

 private:
  std::vector<std::function<void()>> jobs_;
};

class TreeSlot {
 public:
  explicit TreeSlot(json::value& v, TreeSpread* spread = nullptr) : v_(v), spread_(spread) {}
  template <class T>
  void operator=(T&& x) {
    v_ = std::forward<T>(x);
  }
  template <class Fill>
  void object(Fill&& fill);
  template <class Fill>
  void list(Fill&& fill);
  template <class R>
  void record(const R& r) {
    v_ = r.toJson();
  }
  template <class R>
  void records(const std::vector<R>& list) {
    if (spread_ && list.size() >= TreeSpread::kSpreadFrom) {
      spread_->records(v_, list);
      return;
    }
    v_ = recordsToJson(list);
  }
  /// A list of n plain values, entry j being the json::value make(j) gives;
  /// a long one is left to the spread's jobs.
  template <class Make>
  void values(std::size_t n, Make make);

 private:
  json::value& v_;
  TreeSpread* spread_;
};

class TreeObject {
 public:
  /// With a spread, the object's own long record lists are left to its jobs.
  explicit TreeObject(json::object& o, TreeSpread* spread = nullptr) : o_(o), spread_(spread) {}
  void reserve(std::size_t n) { o_.reserve(n); }
  TreeSlot operator[](std::string_view key) { return TreeSlot(o_[key], spread_); }

 private:
  json::object& o_;
  TreeSpread* spread_;
};

class TreeList {
 public:
  explicit TreeList(json::array& a) : a_(a) {}
  void reserve(std::size_t n) { a_.reserve(n); }
  template <class T>
  void add(T&& x) {
    a_.emplace_back(std::forward<T>(x));
  }
  template <class Fill>
  void object(Fill&& fill) {
    a_.emplace_back(nullptr);
    TreeSlot(a_.back()).object(std::forward<Fill>(fill));
  }
  template <class Fill>
  void list(Fill&& fill) {
    a_.emplace_back(nullptr);
    TreeSlot(a_.back()).list(std::forward<Fill>(fill));
  }
  template <class R>
  void record(const R& r) {
    a_.emplace_back(r.toJson());
  }

 private:
  json::array& a_;
};

template <class Fill>
void TreeSlot::object(Fill&& fill) {
  json::object o(jsonStorage());
  TreeObject sink(o);
  fill(sink);
  v_ = std::move(o);
}

template <class Fill>
void TreeSlot::list(Fill&& fill) {
  json::array a(jsonStorage());
  TreeList sink(a);
  fill(sink);
  v_ = std::move(a);
}

template <class Make>
void TreeSlot::values(std::size_t n, Make make) {
  if (spread_ && n >= TreeSpread::kSpreadFrom) {
    spread_->list(v_, n, std::move(make));
    return;
  }
  list([&](TreeList& l) {
    l.reserve(n);
    for (std::size_t j = 0; j < n; ++j) l.add(make(j));
  });
}

template <class Make>
void TreeSpread::list(json::value& slot, std::size_t n, Make make) {
  json::array& entries = slot.emplace_array();
  entries.resize(n);
  // The entries stay where they are when the list's own place moves.
  json::value* out = entries.data();
  const std::size_t run = jobRunLength(n);
  for (std::size_t from = 0; from < n; from += run) {
    const std::size_t to = std::min(n, from + run);
    jobs_.emplace_back([make, out, from, to] {
      for (std::size_t j = from; j < to; ++j) out[j] = make(j);
    });
  }
}

inline void TreeSpread::run(const RunJobs& run, const json::storage_ptr& memory) {
  const auto job = [&](std::size_t i) {
    JsonArena arena{memory};
    jobs_[i]();
  };
  runEach(run, jobs_.size(), job);
  jobs_.clear();
}

// ---- into text --------------------------------------------------------------------------------

class TextSlot {
 public:
  explicit TextSlot(JsonText& w) : w_(w) {}
  template <class T>
  void operator=(T&& x) {
    w_.any(std::forward<T>(x));
  }
  template <class Fill>
  void object(Fill&& fill);
  template <class Fill>
  void list(Fill&& fill);
  template <class R>
  void record(const R& r);
  template <class R>
  void records(const std::vector<R>& list);
  /// TreeSlot::values, written in order.
  template <class Make>
  void values(std::size_t n, Make make);
  /// A list of n values, entry j written by put(text, j) straight into the
  /// text: for long lists of plain numbers, where a json::value per entry
  /// costs more than its text.
  template <class Put>
  void written(std::size_t n, Put put);

 private:
  JsonText& w_;
};

class TextObject {
 public:
  explicit TextObject(JsonText& w) : w_(w) {}
  void reserve(std::size_t) {}
  /// Writes the key at once: the slot must then be given its value.
  TextSlot operator[](std::string_view key) {
    if (!first_) w_.put(',');
    first_ = false;
    w_.key(key);
    return TextSlot(w_);
  }

 private:
  JsonText& w_;
  bool first_ = true;
};

class TextList {
 public:
  explicit TextList(JsonText& w) : w_(w) {}
  void reserve(std::size_t) {}
  template <class T>
  void add(T&& x) {
    next() = std::forward<T>(x);
  }
  template <class Fill>
  void object(Fill&& fill) {
    next().object(std::forward<Fill>(fill));
  }
  template <class Fill>
  void list(Fill&& fill) {
    next().list(std::forward<Fill>(fill));
  }
  template <class R>
  void record(const R& r) {
    next().record(r);
  }

 private:
  TextSlot next() {
    if (!first_) w_.put(',');
    first_ = false;
    return TextSlot(w_);
  }
  JsonText& w_;
  bool first_ = true;
};

template <class Fill>
void TextSlot::object(Fill&& fill) {
  w_.put('{');
  TextObject sink(w_);
  fill(sink);
  w_.put('}');
}

template <class Fill>
void TextSlot::list(Fill&& fill) {
  w_.put('[');
  TextList sink(w_);
  fill(sink);
  w_.put(']');
}

template <class R>
void TextSlot::record(const R& r) {
  if constexpr (FieldWriter<R>) {
    object([&](TextObject& o) { r.writeFields(o); });
  } else {
    w_.value(r.toJson());
  }
}

template <class Make>
void TextSlot::values(std::size_t n, Make make) {
  this->list([&](TextList& l) {
    for (std::size_t j = 0; j < n; ++j) l.add(make(j));
  });
}

template <class Put>
void TextSlot::written(std::size_t n, Put put) {
  w_.put('[');
  for (std::size_t j = 0; j < n; ++j) {
    if (j) w_.put(',');
    put(w_, j);
  }
  w_.put(']');
}

template <class R>
void TextSlot::records(const std::vector<R>& list) {
  this->list([&](TextList& l) {
    for (const R& r : list) l.record(r);
  });
}

// ---- the converters of json_util.h, into either sink ------------------------------------------

/// intsToJson.
template <class Slot, class Int>
void putInts(Slot&& s, const std::vector<Int>& list) {
  s.list([&](auto& l) {
    l.reserve(list.size());
    for (Int x : list) l.add(static_cast<std::int64_t>(x));
  });
}
/// doublesToJson.
template <class Slot, class Range>
void putDoubles(Slot&& s, const Range& list) {
  s.list([&](auto& l) {
    l.reserve(std::size(list));
    for (double x : list) l.add(finiteOr0(x));
  });
}
/// textsToJson.
template <class Slot>
void putTexts(Slot&& s, const std::vector<std::string>& list) {
  s.list([&](auto& l) {
    l.reserve(list.size());
    for (const std::string& t : list) l.add(std::string_view(t));
  });
}
/// An integer map key in decimal text, without a string of its own.
class IntKey {
 public:
  explicit IntKey(std::int64_t k) : end_(std::to_chars(text_, text_ + sizeof text_, k).ptr) {}
  operator std::string_view() const { return {text_, static_cast<std::size_t>(end_ - text_)}; }

 private:
  char text_[24];
  char* end_;
};

/// intIntMapToJson.
template <class Slot>
void putIntIntMap(Slot&& s, const IntIntMap& map) {
  s.object([&](auto& o) {
    o.reserve(map.size());
    for (const auto& [k, v] : map) o[IntKey(k)] = v;
  });
}
/// intDoubleMapToJson.
template <class Slot>
void putIntDoubleMap(Slot&& s, const IntDoubleMap& map) {
  s.object([&](auto& o) {
    o.reserve(map.size());
    for (const auto& [k, v] : map) o[IntKey(k)] = finiteOr0(v);
  });
}
/// unitMapToJson.
template <class Slot>
void putUnitMap(Slot&& s, const UnitMap& map) {
  s.object([&](auto& o) {
    o.reserve(map.size());
    for (const auto& [k, v] : map) o[toName(k)] = v;
  });
}

/// Instantiates R::writeFields for both sinks, in R's own source file.
#define DRAVIK_FIELD_WRITERS(R)                                \
  template void R::writeFields<TreeObject>(TreeObject&) const; \
  template void R::writeFields<TextObject>(TextObject&) const

/// toJson through writeFields.
template <class R>
json::object treeOf(const R& r) {
  json::object o(jsonStorage());
  TreeObject sink(o);
  r.writeFields(sink);
  return o;
}

}  // namespace dravik
