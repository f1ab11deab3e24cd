#include "data/world_geometry.h"

#include <string>

namespace dravik {

namespace {

// Reads the file front to back. Every count is checked against the bytes left
// before anything is allocated for it, so a damaged header cannot ask for
// gigabytes.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t u8() {
    need(1, "a byte");
    return bytes_[pos_++];
  }
  std::uint16_t u16() {
    need(2, "a coordinate");
    std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::uint32_t u32(const char* what) {
    need(4, what);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return v;
  }
  /// A count of items that each take at least itemBytes more bytes (plus trailing bytes after them).
  std::uint32_t count(const char* what, std::uint64_t itemBytes, std::uint64_t trailing = 0) {
    std::size_t at = pos_;
    std::uint32_t n = u32(what);
    if (static_cast<std::uint64_t>(n) * itemBytes + trailing > left()) {
      throw std::out_of_range("world geometry: " + std::string(what) + " " + std::to_string(n) + " at byte " +
                              std::to_string(at) + " needs more bytes than remain");
    }
    return n;
  }

 private:
  std::uint64_t left() const { return bytes_.size() - pos_; }
  void need(std::size_t n, const char* what) {
    if (left() < n) {
      throw std::out_of_range("world geometry: file ends at byte " + std::to_string(bytes_.size()) +
                              " while reading " + what);
    }
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

Polyline readLine(ByteReader& in, double width, double height) {
  const std::uint32_t n = in.count("point count", 4);
  Polyline line;
  line.reserve(2 * static_cast<std::size_t>(n));
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint16_t x = in.u16();
    const std::uint16_t y = in.u16();
    line.push_back(static_cast<float>(x / 65535.0 * width));
    line.push_back(static_cast<float>(y / 65535.0 * height));
  }
  return line;
}

std::vector<Polyline> readLines(ByteReader& in, std::uint32_t n, double width, double height) {
  std::vector<Polyline> lines;
  lines.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) lines.push_back(readLine(in, width, height));
  return lines;
}

}  // namespace

WorldGeometry WorldGeometry::decode(std::span<const std::uint8_t> bytes, double width, double height) {
  ByteReader in(bytes);
  char magic[4];
  for (char& c : magic) c = static_cast<char>(in.u8());
  if (std::string_view(magic, 4) != "KVW1") throw WorldGeometryFormatError();

  WorldGeometry g;
  // Each level takes at least its arc count; the lake and river counts follow.
  const std::uint32_t levels = in.count("level count", 4, 8);
  g.arcs.reserve(levels);
  for (std::uint32_t l = 0; l < levels; ++l) {
    const std::uint32_t arcs = in.count("arc count", 4);
    g.arcs.push_back(readLines(in, arcs, width, height));
  }
  const std::uint32_t lakes = in.count("lake count", 4);
  g.lakes = readLines(in, lakes, width, height);
  const std::uint32_t rivers = in.count("river count", 4);
  g.rivers = readLines(in, rivers, width, height);
  return g;
}

WorldGeometry WorldGeometry::decode(std::string_view bytes, double width, double height) {
  return decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), width, height);
}

}  // namespace dravik
