#include "data/gzip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace dravik {

namespace {

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Compression buffers up to this size stay with their thread for the next
// message; a bigger one is freed after its use.
constexpr std::size_t kKeptCompressBuffer = std::size_t{32} << 20;

// A gzip member is at least a 10-byte header and an 8-byte trailer.
constexpr std::size_t kMinimumMember = 18;
// Deflate cannot expand data by more than about 1032 to 1, so a trailer that
// claims more is a lie and must not make us allocate it up front.
constexpr std::size_t kMaxDeflateRatio = 1032;

std::size_t _trailerSize(std::string_view gz) {
  const auto* end = reinterpret_cast<const unsigned char*>(gz.data() + gz.size());
  return std::size_t{end[-4]} | std::size_t{end[-3]} << 8 | std::size_t{end[-2]} << 16 |
         std::size_t{end[-1]} << 24;
}

}  // namespace

std::string gzipCompress(std::string_view data, int level) {
  // A compressor holds several hundred kilobytes of tables: each thread keeps
  // one per level instead of allocating it for every state message.
  thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> compressors[13];
  auto& c = compressors[std::clamp(level, 0, 12)];
  if (!c) c.reset(libdeflate_alloc_compressor(std::clamp(level, 0, 12)));
  if (!c) throw GzipError("gzip: cannot allocate a compressor");
  // The packed data goes to a buffer of the bound's size that the thread
  // keeps, pages already mapped, and leaves in a string of its own size: a
  // string of the bound's size kept its whole capacity, some eight times the
  // data of a world's state message, for as long as the message was held.
  const std::size_t bound = libdeflate_gzip_compress_bound(c.get(), data.size());
  thread_local std::string scratch;
  std::string once;
  std::string& buffer = bound <= kKeptCompressBuffer ? scratch : once;
  if (buffer.size() < bound) buffer.resize(bound);
  const std::size_t n = libdeflate_gzip_compress(c.get(), data.data(), data.size(), buffer.data(), bound);
  if (n == 0) throw GzipError("gzip: compression failed");
  return std::string(buffer.data(), n);
}

std::size_t gzipPieceCount(std::size_t size) {
  if (size <= kGzipPieceFrom) return 1;
  return std::min(kGzipMaxPieces, (size + kGzipPieceSize - 1) / kGzipPieceSize);
}

namespace {

std::size_t _pieceStart(std::size_t size, std::size_t index, std::size_t count) {
  return static_cast<std::size_t>(static_cast<unsigned __int128>(size) * index / count);
}

// The deflate window: how far back a match may reach.
constexpr std::size_t kWindow = std::size_t{32} << 10;

}  // namespace

GzipPiece gzipPiece(std::string_view data, std::size_t index, std::size_t count, int level) {
  if (count == 0 || index >= count) throw GzipError("gzip: no such piece");
  const std::size_t from = _pieceStart(data.size(), index, count);
  const std::size_t to = _pieceStart(data.size(), index + 1, count);
  const std::string_view piece = data.substr(from, to - from);
  // libdeflate only writes whole streams, whose last block ends them; zlib's
  // stream can stop byte-aligned mid-way (a sync flush) and start from a
  // primed window, which is what joining pieces needs.
  z_stream z{};
  if (deflateInit2(&z, std::clamp(level, 0, 9), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw GzipError("gzip: cannot start a compressor");
  struct End {
    z_stream& z;
    ~End() { deflateEnd(&z); }
  } end{z};
  if (from > 0) {
    const std::size_t primed = std::min(from, kWindow);
    if (deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(data.data() + from - primed),
                             static_cast<uInt>(primed)) != Z_OK)
      throw GzipError("gzip: cannot prime a compressor");
  }
  GzipPiece out;
  // The bound, plus the sync flush's empty stored block.
  out.deflated.resize(deflateBound(&z, static_cast<uLong>(piece.size())) + 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
  z.avail_in = static_cast<uInt>(piece.size());
  z.next_out = reinterpret_cast<Bytef*>(out.deflated.data());
  z.avail_out = static_cast<uInt>(out.deflated.size());
  const bool last = index + 1 == count;
  const int r = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  if ((last && r != Z_STREAM_END) || (!last && (r != Z_OK || z.avail_in != 0 || z.avail_out == 0)))
    throw GzipError("gzip: compression failed");
  out.deflated.resize(out.deflated.size() - z.avail_out);
  out.deflated.shrink_to_fit();
  out.crc = libdeflate_crc32(0, piece.data(), piece.size());
  return out;
}

std::string gzipJoin(std::span<const GzipPiece> pieces, std::size_t size) {
  if (pieces.empty()) throw GzipError("gzip: no pieces to join");
  std::size_t total = 18;
  for (const GzipPiece& p : pieces) total += p.deflated.size();
  std::string out;
  out.reserve(total);
  // The header gzip -n writes: no name, no time; 0xff for an unknown system.
  out.append("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  uLong crc = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    out += pieces[i].deflated;
    const std::size_t length = _pieceStart(size, i + 1, pieces.size()) - _pieceStart(size, i, pieces.size());
    crc = crc32_combine(crc, pieces[i].crc, static_cast<z_off_t>(length));
  }
  for (const std::uint64_t word : {static_cast<std::uint64_t>(crc), static_cast<std::uint64_t>(size)})
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((word >> (8 * b)) & 0xff));
  return out;
}

std::string gzipDecompress(std::string_view gz, std::size_t limit) {
  if (gz.size() < kMinimumMember || static_cast<unsigned char>(gz[0]) != 0x1f ||
      static_cast<unsigned char>(gz[1]) != 0x8b)
    throw GzipError("gzip: not a gzip file");
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
  if (!d) throw GzipError("gzip: cannot allocate a decompressor");

  std::size_t capacity =
      std::min({std::max<std::size_t>(_trailerSize(gz), 64), gz.size() * kMaxDeflateRatio, limit});
  std::string out;
  for (;;) {
    out.resize(capacity);
    std::size_t inUsed = 0;
    std::size_t outUsed = 0;
    const libdeflate_result r = libdeflate_gzip_decompress_ex(d.get(), gz.data(), gz.size(), out.data(),
                                                              out.size(), &inUsed, &outUsed);
    if (r == LIBDEFLATE_SUCCESS) {
      if (inUsed != gz.size()) throw GzipError("gzip: trailing bytes after the gzip data");
      out.resize(outUsed);
      return out;
    }
    if (r != LIBDEFLATE_INSUFFICIENT_SPACE) throw GzipError("gzip: corrupt or truncated data");
    if (capacity >= limit) throw GzipError("gzip: data larger than the limit");
    capacity = capacity > limit / 2 ? limit : capacity * 2;
  }
}

}  // namespace dravik
