#include "online/mine_memo.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/json_out.h"
#include "online/state_cut.h"

namespace dravik {

namespace {

using namespace state_cut;

// A record's print (see MineMemo::Entry): each value's kind in a byte, then
// a bool's byte, a number's eight bytes, or a count and what it counts (a
// text's bytes, a list's values, a map's keys and values). No record comes
// near 4 GB, so a count takes four bytes.
void ppPutCount(std::string& out, std::size_t n) {
  const auto count = static_cast<std::uint32_t>(n);
  out.append(reinterpret_cast<const char*>(&count), sizeof count);
}

void ppPutBits(std::string& out, std::uint64_t bits) {
  out.append(reinterpret_cast<const char*>(&bits), sizeof bits);
}

void ppPutText(std::string& out, std::string_view s) {
  ppPutCount(out, s.size());
  out.append(s);
}

void ppPrint(std::string& out, const json::value& v) {
  out.push_back(static_cast<char>(v.kind()));
  switch (v.kind()) {
    case json::kind::bool_:
      out.push_back(v.get_bool() ? '\1' : '\0');
      break;
    case json::kind::int64:
      ppPutBits(out, static_cast<std::uint64_t>(v.get_int64()));
      break;
    case json::kind::uint64:
      ppPutBits(out, v.get_uint64());
      break;
    case json::kind::double_:
      ppPutBits(out, std::bit_cast<std::uint64_t>(v.get_double()));
      break;
    case json::kind::string:
      ppPutText(out, v.get_string());
      break;
    case json::kind::array:
      ppPutCount(out, v.get_array().size());
      for (const json::value& x : v.get_array()) ppPrint(out, x);
      break;
    case json::kind::object:
      ppPutCount(out, v.get_object().size());
      for (const json::key_value_pair& kv : v.get_object()) {
        ppPutText(out, kv.key());
        ppPrint(out, kv.value());
      }
      break;
    case json::kind::null:
      break;
  }
}

std::uint32_t ppCount(const char*& p) {
  std::uint32_t count;
  std::memcpy(&count, p, sizeof count);
  p += sizeof count;
  return count;
}

std::uint64_t ppBits(const char*& p) {
  std::uint64_t bits;
  std::memcpy(&bits, p, sizeof bits);
  p += sizeof bits;
  return bits;
}

bool ppSameText(const char*& p, std::string_view s) {
  const std::uint32_t size = ppCount(p);
  if (size != s.size()) return false;
  const std::string_view printed(p, size);
  p += size;
  return pwSameBytes(printed, s);
}

// Whether v writes the text the print at p was taken with: the same kinds
// throughout, reals alike to the bit (0.0 and -0.0 are written apart) and the
// keys of maps in the same order. A match leaves p after the print; the print
// is read only as far as it agrees, so a differing value never reads past it.
bool ppMatch(const json::value& v, const char*& p) {
  if (static_cast<unsigned char>(*p++) != static_cast<unsigned char>(v.kind())) return false;
  switch (v.kind()) {
    case json::kind::bool_:
      return *p++ == (v.get_bool() ? '\1' : '\0');
    case json::kind::int64:
      return ppBits(p) == static_cast<std::uint64_t>(v.get_int64());
    case json::kind::uint64:
      return ppBits(p) == v.get_uint64();
    case json::kind::double_:
      return ppBits(p) == std::bit_cast<std::uint64_t>(v.get_double());
    case json::kind::string:
      return ppSameText(p, v.get_string());
    case json::kind::array: {
      const json::array& list = v.get_array();
      if (ppCount(p) != list.size()) return false;
      for (const json::value& x : list)
        if (!ppMatch(x, p)) return false;
      return true;
    }
    case json::kind::object: {
      const json::object& map = v.get_object();
      if (ppCount(p) != map.size()) return false;
      for (const json::key_value_pair& kv : map)
        if (!ppSameText(p, kv.key()) || !ppMatch(kv.value(), p)) return false;
      return true;
    }
    case json::kind::null:
      return true;
  }
  return false;
}

}  // namespace

MineMemo::Country& MineMemo::country(std::size_t c) {
  const std::lock_guard<std::mutex> hold(sizing_);
  while (countries_.size() <= c) countries_.push_back(std::make_unique<Country>());
  return *countries_[c];
}

bool MineMemo::Entry::writes(const json::value& record) const {
  if (bytes.size() <= textSize) return false;  // never written
  const char* p = bytes.data() + textSize;
  return ppMatch(record, p);
}

void MineMemo::Entry::write(const json::value& record, std::size_t expected) {
  JsonText t(bytes, expected);
  t.value(record);
  t.finish();
  textSize = bytes.size();
  ppPrint(bytes, record);
}

}  // namespace dravik
