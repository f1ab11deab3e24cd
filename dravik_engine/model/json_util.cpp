/*
 * Turns JSON text into Boost.JSON trees and back, and converts tree values to numbers, texts,
 * lists and maps with range and kind checks. parseJson builds a tree; a JsonIn view over one of
 * its objects looks keys up through find() and hands the value to jsonInt, jsonReal or a kind
 * check. These throw JsonFormatError with an empty path, and each enclosing withPath or readList
 * puts its key or index in front as the exception passes. In the other direction the ...ToJson
 * converters build containers in the thread's current storage, which JsonArena swaps for the
 * length of a scope, and JsonText writes a tree out as text.
 */
#include "model/json_util.h"

#include "model/json_out.h"
#include "model/json_parse_depth.h"

#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace dravik {

// ---- memory of the built trees ------------------------------------------------------------

namespace {
// Default-constructed, this means Boost.JSON's default memory resource. It is per thread, so an
// arena opened on one thread does not redirect trees built on another.
thread_local json::storage_ptr currentStorage;
}  // namespace

const json::storage_ptr& jsonStorage() {
  return currentStorage;
}

JsonArena::JsonArena(std::size_t firstBlock)
    : previous_(
          std::exchange(currentStorage, json::make_shared_resource<json::monotonic_resource>(firstBlock))) {}

JsonArena::JsonArena(json::storage_ptr storage)
    : previous_(std::exchange(currentStorage, std::move(storage))) {}

// Puts back what the constructor found, so arenas nest but must close in reverse order of opening,
// on the thread that opened them. Only this scope's reference to the arena is dropped here; a tree
// that shares ownership of it stays valid.
JsonArena::~JsonArena() {
  currentStorage = std::move(previous_);
}

// The base class gets an empty text because what() returns message_, which has to change each time
// prepend() lengthens the path.
JsonFormatError::JsonFormatError(std::string path, std::string reason)
    : std::runtime_error(""), path_(std::move(path)), reason_(std::move(reason)) {
  rebuild();
}

// Called from the innermost reader outwards. For a fault in key "tr" of the fourth country, the
// path grows from "tr" to "[3].tr" to "countries[3].tr": a dot joins two parts unless the existing
// path begins with an index.
void JsonFormatError::prepend(std::string_view segment) {
  if (path_.empty()) {
    path_ = std::string(segment);
  } else if (path_.front() == '[') {
    path_ = std::string(segment) + path_;
  } else {
    path_ = std::string(segment) + "." + path_;
  }
  rebuild();
}

void JsonFormatError::rebuild() {
  message_ = path_.empty() ? reason_ : path_ + ": " + reason_;
}

// ---- values --------------------------------------------------------------------------------

namespace {

const char* kindName(const json::value& v) {
  switch (v.kind()) {
    case json::kind::null:
      return "null";
    case json::kind::bool_:
      return "a boolean";
    case json::kind::int64:
    case json::kind::uint64:
    case json::kind::double_:
      return "a number";
    case json::kind::string:
      return "a text";
    case json::kind::array:
      return "a list";
    case json::kind::object:
      return "an object";
  }
  return "a value";
}

// Leaves the path empty on purpose: the value does not know its own key, so the callers' withPath
// adds it.
[[noreturn]] void wrongKind(const char* expected, const json::value& v) {
  throw JsonFormatError("", std::string("expected ") + expected + ", found " + kindName(v));
}

// A static, since listOrEmpty() returns a reference that must stay valid after the call.
const json::array& emptyArray() {
  static const json::array empty;
  return empty;
}

}  // namespace

bool isJsonNumber(const json::value& v) {
  return v.is_int64() || v.is_uint64() || v.is_double();
}

std::int64_t jsonInt(const json::value& v) {
  switch (v.kind()) {
    case json::kind::int64:
      return v.get_int64();
    case json::kind::uint64:
      // The kind alone does not decide: a uint64 up to 9223372036854775807 still fits and is
      // returned, while anything above it would turn negative in the cast.
      if (v.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw JsonFormatError("", "integer out of range");
      }
      return static_cast<std::int64_t>(v.get_uint64());
    case json::kind::double_: {
      // The fraction goes first, so 2.9 gives 2 and -2.9 gives -2. The range check must come
      // before the cast, because converting a NaN or an out-of-range real to an integer is
      // undefined behaviour.
      double d = std::trunc(v.get_double());
      // [-2^63, 2^63): both bounds are exact doubles.
      if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
        throw JsonFormatError("", "integer out of range");
      }
      return static_cast<std::int64_t>(d);
    }
    default:
      wrongKind("a number", v);
  }
}

// Integers beyond 2^53 may be rounded to the nearest double: 9007199254740993 becomes
// 9007199254740992.
double jsonReal(const json::value& v) {
  switch (v.kind()) {
    case json::kind::int64:
      return static_cast<double>(v.get_int64());
    case json::kind::uint64:
      return static_cast<double>(v.get_uint64());
    case json::kind::double_:
      return v.get_double();
    default:
      wrongKind("a number", v);
  }
}

// ---- JsonIn --------------------------------------------------------------------------------

JsonIn::JsonIn(const json::value& v) {
  if (!v.is_object()) wrongKind("an object", v);
  // Only a pointer is kept, so the object must outlive the view and must not change while it is
  // read: the key summary and the remembered slot are not refreshed.
  obj_ = &v.get_object();
}

namespace {

// A key's two bits in an object's key summary: its length and outer letters
// tell apart nearly all the short keys of one record. With one bit, a
// province's absent "nz" shared "oc"'s and sent every province's read of it
// through a scan of all its keys.
struct KeyBits {
  unsigned first, second;
};
KeyBits keyBits(std::string_view key) {
  // front() and back() are undefined on an empty view. The fixed pair is the same for a stored and
  // a requested empty key, so the summary still answers correctly.
  if (key.empty()) return {0, 0};
  // Length, first and last byte side by side: "nz" packs to 0x26E7A. Keys such as "abc" and "axc"
  // pack alike, so equal bits only hint at a match, and find() must still compare the keys.
  const std::uint32_t packed = static_cast<std::uint32_t>(key.size()) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(key.front())) << 8 |
                               static_cast<unsigned char>(key.back());
  // 0..255 each, from the high bits, which every packed bit moves.
  return {(packed * 0x9E3779B1u) >> 24, (packed * 0x85EBCA77u) >> 24};
}

// Below this size a scan from the expected slot beats the library's lookup.
constexpr std::size_t kScannedObject = 48;

}  // namespace

// A small Bloom filter over the object's keys: false means the key is surely absent, true only
// that it may be there. The 256 bits lie in four words, so bit 200 is bit 8 of keyBits_[3]. The
// first call fills the summary and later calls reuse it, which means that even const lookups write
// to the view and one view must not be shared between threads without locking.
bool JsonIn::mayHold(std::string_view key) const {
  const auto set = [this](unsigned bit) { keyBits_[bit >> 6] |= std::uint64_t{1} << (bit & 63); };
  const auto isSet = [this](unsigned bit) { return (keyBits_[bit >> 6] >> (bit & 63)) & 1; };
  if (!summarised_) {
    for (const auto& kv : *obj_) {
      const KeyBits bits = keyBits(kv.key());
      set(bits.first);
      set(bits.second);
    }
    summarised_ = true;
  }
  const KeyBits bits = keyBits(key);
  return isSet(bits.first) && isSet(bits.second);
}

const json::value* JsonIn::find(std::string_view key) const {
  // Records read their keys in the order they wrote them, so the key asked for
  // is most often the one after the last found, or the last found again (a
  // has() before the read). Keys are unique, so where the search starts does
  // not change what it finds.
  const std::size_t n = obj_->size();
  const json::key_value_pair* slots = obj_->begin();
  // The size n stands for "not found" until one of the searches below sets a real slot.
  std::size_t found = n;
  if (next_ < n && sameJsonKey(slots[next_].key(), key)) {
    found = next_;
  } else if (next_ > 0 && sameJsonKey(slots[next_ - 1].key(), key)) {
    found = next_ - 1;
  } else if (!mayHold(key)) {
    // A miss leaves next_ where it was. With keys "a" and "c", reading "a" sets next_ to 1, asking
    // for an absent "b" keeps it there, and "c" is then found at the first comparison.
    return nullptr;
  } else if (n <= kScannedObject) {
    for (std::size_t k = 0; k < n; ++k) {
      // Goes once round all slots from next_, wrapping at the end: with n = 5 and next_ = 3 the
      // order is 3, 4, 0, 1, 2. next_ may equal n after the last key was found, and the scan then
      // starts at slot 0.
      const std::size_t i = next_ + k < n ? next_ + k : next_ + k - n;
      if (sameJsonKey(slots[i].key(), key)) {
        found = i;
        break;
      }
    }
  } else if (auto it = obj_->find(key); it != obj_->end()) {
    found = static_cast<std::size_t>(it - slots);
  }
  if (found == n) return nullptr;
  // Moved on before the null test, so a key that holds null still counts as passed and the key
  // after it is expected next.
  next_ = found + 1;
  const json::value* v = &slots[found].value();
  return v->is_null() ? nullptr : v;
}

const json::value& JsonIn::need(std::string_view key) const {
  const json::value* v = find(key);
  // The path stays empty because the getters call this inside withPath(key); naming the key here
  // as well, as value() does, would put it in the path twice.
  if (!v) throw JsonFormatError("", "missing");
  return *v;
}

const json::value& JsonIn::value(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) throw JsonFormatError(std::string(key), "missing");
  return *v;
}

std::int64_t JsonIn::integer(std::string_view key) const {
  return withPath(key, [&] { return jsonInt(need(key)); });
}

std::int64_t JsonIn::integer(std::string_view key, std::int64_t fallback) const {
  const json::value* v = find(key);
  // The fallback replaces only an absent or null key. A value of the wrong kind or out of range
  // still throws, and the same holds for the other getters with a fallback and for the opt...
  // getters.
  return v ? withPath(key, [&] { return jsonInt(*v); }) : fallback;
}

namespace {
// Checks before the cast so that a large value is refused rather than wrapped: with a 32-bit int,
// 3000000000 throws.
int narrow(std::int64_t x) {
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) {
    throw JsonFormatError("", "integer out of range");
  }
  return static_cast<int>(x);
}
}  // namespace

int jsonInt32(const json::value& v) {
  return narrow(jsonInt(v));
}

int JsonIn::int32(std::string_view key) const {
  return withPath(key, [&] { return narrow(jsonInt(need(key))); });
}

int JsonIn::int32(std::string_view key, int fallback) const {
  const json::value* v = find(key);
  return v ? withPath(key, [&] { return narrow(jsonInt(*v)); }) : fallback;
}

std::optional<std::int64_t> JsonIn::optInteger(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) return std::nullopt;
  return withPath(key, [&] { return jsonInt(*v); });
}

std::optional<int> JsonIn::optInt32(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) return std::nullopt;
  return withPath(key, [&] { return narrow(jsonInt(*v)); });
}

double JsonIn::real(std::string_view key) const {
  return withPath(key, [&] { return jsonReal(need(key)); });
}

double JsonIn::real(std::string_view key, double fallback) const {
  const json::value* v = find(key);
  return v ? withPath(key, [&] { return jsonReal(*v); }) : fallback;
}

bool JsonIn::boolean(std::string_view key) const {
  return withPath(key, [&] {
    const json::value& v = need(key);
    if (!v.is_bool()) wrongKind("a boolean", v);
    return v.get_bool();
  });
}

bool JsonIn::boolean(std::string_view key, bool fallback) const {
  // The second lookup is cheap: has() has just left next_ behind this key, so find() meets it
  // again at next_ - 1.
  return has(key) ? boolean(key) : fallback;
}

// Unlike boolean(), this does not throw on another kind: the number 1 or the text "true" reads as
// false.
bool JsonIn::flag(std::string_view key) const {
  const json::value* v = find(key);
  return v && v->is_bool() && v->get_bool();
}

// The view points into the value's own characters and is valid only as long as the value is;
// text() and optText() copy it for that reason.
std::string_view JsonIn::asText(const json::value& v) {
  if (!v.is_string()) wrongKind("a text", v);
  return v.get_string();
}

const json::array& JsonIn::asList(const json::value& v) {
  if (!v.is_array()) wrongKind("a list", v);
  return v.get_array();
}

std::string JsonIn::unknownName(std::string_view type, std::string_view name) {
  return "unknown " + std::string(type) + " \"" + std::string(name) + "\"";
}

std::string JsonIn::text(std::string_view key) const {
  return withPath(key, [&] { return std::string(asText(need(key))); });
}

std::string JsonIn::text(std::string_view key, std::string_view fallback) const {
  const json::value* v = find(key);
  return v ? withPath(key, [&] { return std::string(asText(*v)); }) : std::string(fallback);
}

std::optional<std::string> JsonIn::optText(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) return std::nullopt;
  return withPath(key, [&] { return std::string(asText(*v)); });
}

const json::array& JsonIn::list(std::string_view key) const {
  // The lambda spells out its reference return type. With a deduced type it would return a copy of
  // the list, and list() would hand out a reference to a destroyed temporary.
  return withPath(key, [&]() -> const json::array& { return asList(need(key)); });
}

const json::array& JsonIn::listOrEmpty(std::string_view key) const {
  const json::value* v = find(key);
  if (!v) return emptyArray();
  return withPath(key, [&]() -> const json::array& { return asList(*v); });
}

const json::object& JsonIn::obj(std::string_view key) const {
  return withPath(key, [&]() -> const json::object& {
    const json::value& v = need(key);
    if (!v.is_object()) wrongKind("an object", v);
    return v.get_object();
  });
}

// ---- rounding ------------------------------------------------------------------------------

namespace rounding {

// Through the full decimal expansion of the stored value (glibc prints doubles exactly).
double roundExact(double x, int decimals) {
  // roundTo() sends only values below 1e21 here, so there are at most 21 digits before the point,
  // and 1100 after it cover every double, whose expansion ends by the 1074th decimal. The whole
  // text fits in the buffer with nothing cut off.
  char digits[1200];
  std::snprintf(digits, sizeof digits, "%.1100f", std::fabs(x));
  std::string text(digits);
  std::size_t dot = text.find('.');
  // Cuts after the last wanted decimal, keeping the point. 2.675 is stored as 2.67499999..., so
  // with two decimals this keeps "2.67", the next digit is 4, and the result is 2.67.
  std::string kept = text.substr(0, dot + 1 + static_cast<std::size_t>(decimals));
  char next = text[dot + 1 + static_cast<std::size_t>(decimals)];
  bool up = next >= '5';  // a 5 followed by anything (zeros included) rounds away from zero
  if (up) {
    // Add one unit in the last kept place.
    int i = static_cast<int>(kept.size()) - 1;
    // Carries leftwards over nines and skips the point: "1.29" becomes "1.30".
    for (; i >= 0; --i) {
      if (kept[static_cast<std::size_t>(i)] == '.') continue;
      if (kept[static_cast<std::size_t>(i)] == '9') {
        kept[static_cast<std::size_t>(i)] = '0';
      } else {
        ++kept[static_cast<std::size_t>(i)];
        break;
      }
    }
    // Reached when every digit was a nine: "9.99" has become "0.00" and needs a leading 1 to give
    // "10.00".
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  double r = std::strtod(kept.c_str(), nullptr);
  return x < 0 ? -r : r;
}

}  // namespace rounding

double roundHalfAway(double x) {
  if (!std::isfinite(x)) return 0.0;
  return std::round(x);  // std::round rounds halves away from zero, on the exact value
}

// ---- text ----------------------------------------------------------------------------------

namespace {

// Builds values like Boost's own parser, except that reals are converted with
// std::from_chars: Boost 1.81 may read a written real back one step off, and a
// saved world must load back to exactly the world that was saved.
struct ExactNumberHandler {
  // basic_parser takes its size limits from these four constants of the handler and stops with an
  // error when one is exceeded.
  static constexpr std::size_t max_object_size = json::object::max_size();
  static constexpr std::size_t max_array_size = json::array::max_size();
  static constexpr std::size_t max_key_size = json::string::max_size();
  static constexpr std::size_t max_string_size = json::string::max_size();

  // Finished values wait here until their container closes. For [1,[2,3]] the stack holds 1, 2, 3;
  // the inner end takes the top two as one list, and the outer end takes 1 and that list. The
  // counts passed to push_array and push_object must therefore match what was pushed.
  json::value_stack st;
  std::string number;  // the text of a number split across input chunks

  bool on_document_begin(boost::system::error_code&) { return true; }
  bool on_document_end(boost::system::error_code&) { return true; }
  bool on_object_begin(boost::system::error_code&) { return true; }
  bool on_object_end(std::size_t n, boost::system::error_code&) {
    st.push_object(n);
    return true;
  }
  bool on_array_begin(boost::system::error_code&) { return true; }
  bool on_array_end(std::size_t n, boost::system::error_code&) {
    st.push_array(n);
    return true;
  }
  bool on_key_part(json::string_view s, std::size_t, boost::system::error_code&) {
    // Gathers the pieces of a split key; push_key() later joins them with the last piece.
    // on_string_part and push_string do the same for texts.
    st.push_chars(s);
    return true;
  }
  bool on_key(json::string_view s, std::size_t, boost::system::error_code&) {
    st.push_key(s);
    return true;
  }
  bool on_string_part(json::string_view s, std::size_t, boost::system::error_code&) {
    st.push_chars(s);
    return true;
  }
  bool on_string(json::string_view s, std::size_t, boost::system::error_code&) {
    st.push_string(s);
    return true;
  }
  bool on_number_part(json::string_view s, boost::system::error_code&) {
    number.append(s.data(), s.size());
    return true;
  }
  bool on_int64(std::int64_t i, json::string_view, boost::system::error_code&) {
    // Integers need the value only, but pieces gathered by on_number_part must still go, or they
    // would be put in front of the next real's text.
    number.clear();
    st.push_int64(i);
    return true;
  }
  bool on_uint64(std::uint64_t u, json::string_view, boost::system::error_code&) {
    number.clear();
    st.push_uint64(u);
    return true;
  }
  bool on_double(double d, json::string_view s, boost::system::error_code&) {
    if (number.empty() && exactAsRead(s)) {
      st.push_double(d);
      return true;
    }
    std::string_view text(s.data(), s.size());
    if (!number.empty()) {
      number.append(s.data(), s.size());
      text = number;
    }
    double exact = d;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), exact);
    // The conversion counts only if it succeeded and used the whole text.
    if (ec != std::errc() || ptr != text.data() + text.size()) exact = d;  // overflow: keep Boost's
    // Cleared only after the conversion, since text may be a view of this very string.
    number.clear();
    st.push_double(exact);
    return true;
  }
  // Whether Boost's value of a whole real's text is already the nearest double:
  // with at most 15 digits and no exponent it makes the digits an exact double
  // and divides by an exact power of ten (at most 10^15), one rounded step.
  // Any longer text may come out one step off and is read again.
  static bool exactAsRead(json::string_view s) {
    if (s.size() > 16) return false;  // 16 characters hold at most 15 digits and the point
    // No exponent: the digits at the end are the fraction's, right after the point.
    std::size_t i = s.size();
    while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i;
    // For "12.345" the backward walk stops at the point and the text is accepted; for "1.5e3" it
    // stops at the e, so the number is converted again.
    return i > 0 && s[i - 1] == '.';
  }
  bool on_bool(bool b, boost::system::error_code&) {
    st.push_bool(b);
    return true;
  }
  bool on_null(boost::system::error_code&) {
    st.push_null();
    return true;
  }
  bool on_comment_part(json::string_view, boost::system::error_code&) { return true; }
  bool on_comment(json::string_view, boost::system::error_code&) { return true; }
};

}  // namespace

json::value parseJson(std::string_view text) {
  // The tree goes to one arena of its own (kept alive by the tree): parsing a
  // world node by node on the heap cost as much again as the parse.
  return parseJson(text, json::make_shared_resource<json::monotonic_resource>(text.size() * 4 + 1024));
}

json::value parseJson(std::string_view text, json::storage_ptr storage) {
  return parseJson(text, std::move(storage), json::parse_options{}.max_depth);
}

json::value parseJson(std::string_view text, json::storage_ptr storage, std::size_t maxDepth) {
  // The parser's own stack also grows in the tree's memory: on the heap it was
  // allocated, copied and freed a dozen times per world.
  json::parse_options options;
  options.max_depth = maxDepth;
  json::basic_parser<ExactNumberHandler> parser(options, storage);
  // The storage is given twice: at construction for the stack's working memory, and here for the
  // values it builds. Without this call the tree would not be placed in the caller's storage.
  parser.handler().st.reset(std::move(storage));
  boost::system::error_code ec;
  // The false says that no more input follows, so a text that breaks off, such as an unclosed
  // list, is reported as an error.
  std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
  // The parser stops after one complete value and does not itself object to what is left, so "{}
  // {}" is caught here.
  if (!ec && used != text.size()) ec = json::error::extra_data;
  if (ec) {
    // The place of the fault, counted as an editor counts it: lines from 1, columns in bytes from 1.
    const std::string_view read = text.substr(0, std::min(used, text.size()));
    const std::size_t lineStart = read.rfind('\n') == std::string_view::npos ? 0 : read.rfind('\n') + 1;
    const auto line = std::count(read.begin(), read.end(), '\n') + 1;
    throw JsonFormatError("", "invalid JSON at line " + std::to_string(line) + ", column " +
                                  std::to_string(read.size() - lineStart + 1) + ": " + ec.message());
  }
  // release() needs exactly one finished value on the stack, which holds only once the error check
  // above has passed.
  return parser.handler().st.release();
}

// Containers call back into this function for each element, so the call depth grows with the
// nesting of the tree.
void JsonText::value(const json::value& v) {
  switch (v.kind()) {
    case json::kind::null:
      null();
      break;
    case json::kind::bool_:
      boolean(v.get_bool());
      break;
    case json::kind::int64:
      integer(v.get_int64());
      break;
    case json::kind::uint64:
      integer(v.get_uint64());
      break;
    case json::kind::double_:
      real(v.get_double());
      break;
    case json::kind::string:
      text(v.get_string());
      break;
    case json::kind::array:
      value(v.get_array());
      break;
    case json::kind::object:
      value(v.get_object());
      break;
  }
}

void JsonText::value(const json::array& list) {
  put('[');
  bool first = true;
  for (const json::value& e : list) {
    if (!first) put(',');
    first = false;
    value(e);
  }
  put(']');
}

void JsonText::value(const json::object& object) {
  put('{');
  bool first = true;
  for (const auto& kv : object) {
    if (!first) put(',');
    first = false;
    key(kv.key());
    value(kv.value());
  }
  put('}');
}

// Writes the shortest text that reads back to the same double. It does not ask for room itself, so
// the caller must have reserved it.
void JsonText::shortestReal(double x) {
  if (!std::isfinite(x)) {
    *p_++ = '0';
    return;
  }
  char* start = p_;
  p_ = std::to_chars(p_, end_, x).ptr;
  // A whole real such as 3 comes out of to_chars as "3" and gets ".0", so that it is read back as
  // a real and not as an integer. A text with a point or an exponent, such as "1e+22", is already
  // a real.
  if (std::string_view(start, static_cast<std::size_t>(p_ - start)).find_first_of(".e") ==
      std::string_view::npos) {
    *p_++ = '.';
    *p_++ = '0';
  }
}

// The shortest digits are chosen for the float, not for its double value: 0.1f is written as 0.1,
// where the double overload would give 0.10000000149011612.
void JsonText::shortestFloat(float x) {
  if (!std::isfinite(x)) return real(x);
  room(34);
  char* start = p_;
  p_ = std::to_chars(p_, end_, x).ptr;
  if (std::string_view(start, static_cast<std::size_t>(p_ - start)).find_first_of(".e") ==
      std::string_view::npos) {
    *p_++ = '.';
    *p_++ = '0';
  }
}

void JsonText::escaped(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  put('"');
  std::size_t run = 0;  // start of the stretch that needs no escape
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Unsigned, because where char is signed the bytes of a UTF-8 sequence would be negative and
    // pass for control characters. As it is, bytes from 0x80 up are copied unchanged.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Flushes the plain stretch before the escape. For a"b this appends a, then the escaped quote,
    // and the b follows after the loop.
    append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        append("\\\"", 2);
        break;
      case '\\':
        append("\\\\", 2);
        break;
      case '\n':
        append("\\n", 2);
        break;
      case '\r':
        append("\\r", 2);
        break;
      case '\t':
        append("\\t", 2);
        break;
      case '\b':
        append("\\b", 2);
        break;
      case '\f':
        append("\\f", 2);
        break;
      default: {
        const char code[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        append(code, sizeof code);
      }
    }
  }
  append(s.data() + run, s.size() - run);
  put('"');
}

std::string writeJson(const json::value& v) {
  return jsonText([&](JsonText& text) { text.value(v); });
}

// ---- converters ----------------------------------------------------------------------------

std::int64_t parseIntKey(std::string_view key) {
  std::int64_t out = 0;
  const char* first = key.data();
  const char* last = key.data() + key.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  // from_chars stops at the first character that does not fit, so "7x" is caught by the pointer
  // test; a leading space or plus sign and a number beyond 64 bits are caught by the error code.
  if (ec != std::errc() || ptr != last || key.empty()) {
    throw JsonFormatError("", "key \"" + std::string(key) + "\" is not an integer");
  }
  return out;
}

namespace {

template <class Map, class Convert>
Map intKeyedMapFromJson(const json::value& v, Convert convert) {
  Map out;
  // Anything but an object, null included, reads as an empty map rather than failing, so absent
  // maps need no special case.
  if (!v.is_object()) return out;
  for (const auto& kv : v.get_object()) {
    // Outside withPath, because a bad key is already quoted in the reason. "7" and "007" are
    // different JSON keys but the same integer, and the later one then replaces the earlier.
    std::int64_t key = parseIntKey(kv.key());
    out.insertOrAssign(key, withPath(kv.key(), [&] { return convert(kv.value()); }));
  }
  return out;
}

}  // namespace

json::object intIntMapToJson(const IntIntMap& map) {
  // A container's storage is fixed when it is built and passed on to its elements, so it has to be
  // chosen here, before anything is added.
  json::object out(jsonStorage());
  out.reserve(map.size());
  for (const auto& [k, v] : map) out.emplace(std::to_string(k), v);
  return out;
}

json::object intDoubleMapToJson(const IntDoubleMap& map) {
  json::object out(jsonStorage());
  out.reserve(map.size());
  // JSON has no form for infinity or NaN, so they are stored as 0 and do not come back on reading.
  for (const auto& [k, v] : map) out.emplace(std::to_string(k), finiteOr0(v));
  return out;
}

json::object unitMapToJson(const UnitMap& map) {
  json::object out(jsonStorage());
  out.reserve(map.size());
  for (const auto& [k, v] : map) out.emplace(toName(k), v);
  return out;
}

IntIntMap intIntMapFromJson(const json::value& v) {
  return intKeyedMapFromJson<IntIntMap>(v, [](const json::value& x) { return jsonInt(x); });
}

IntDoubleMap intDoubleMapFromJson(const json::value& v) {
  return intKeyedMapFromJson<IntDoubleMap>(v, [](const json::value& x) { return jsonReal(x); });
}

UnitMap unitMapFromJson(const json::value& v) {
  UnitMap out;
  if (!v.is_object()) return out;
  for (const auto& kv : v.get_object()) {
    auto type = fromName<UnitType>(kv.key());
    if (!type) throw JsonFormatError("", "unknown UnitType \"" + std::string(kv.key()) + "\"");
    out.insertOrAssign(*type, withPath(kv.key(), [&] {
      // jsonInt drops fractions before the range check, so 2.7 counts as 2 and -0.5 as 0, while -1
      // is refused.
      const std::int64_t count = jsonInt(kv.value());
      // More than any world holds; sums over many maps stay far from overflow.
      if (count < 0 || count > 1'000'000'000)
        throw JsonFormatError("", std::to_string(count) + " is outside 0..1000000000");
      return count;
    }));
  }
  return out;
}

std::vector<std::int64_t> readInts(const json::value& v) {
  // Only a value that is no list gives an empty result; a bad element inside a list throws with
  // its index.
  if (!v.is_array()) return {};
  return readList<std::int64_t>(v.get_array(), [](const json::value& x) { return jsonInt(x); });
}

std::vector<int> readInt32s(const json::value& v) {
  if (!v.is_array()) return {};
  return readList<int>(v.get_array(), [](const json::value& x) { return jsonInt32(x); });
}

void readDoubles(const json::value& v, std::span<double> target) {
  if (!v.is_array()) return;
  const json::array& list = v.get_array();
  // A short list leaves the rest of target as it was, and extra elements are ignored without being
  // checked. If an element fails, those before it have already been written.
  std::size_t n = std::min(list.size(), target.size());
  for (std::size_t i = 0; i < n; ++i) {
    try {
      target[i] = jsonReal(list[i]);
    } catch (JsonFormatError& e) {
      e.prepend("[" + std::to_string(i) + "]");
      throw;
    }
  }
}

std::vector<std::string> readTexts(const json::array& list) {
  return readList<std::string>(list, [](const json::value& e) {
    if (!e.is_string()) wrongKind("a text", e);
    return std::string(e.get_string());
  });
}

json::array textsToJson(const std::vector<std::string>& list) {
  json::array out(jsonStorage());
  out.reserve(list.size());
  for (const std::string& t : list) out.emplace_back(t);
  return out;
}

json::array doublesToJson(std::span<const double> list) {
  json::array out(jsonStorage());
  out.reserve(list.size());
  for (double x : list) out.emplace_back(finiteOr0(x));
  return out;
}

}  // namespace dravik
