#include "data/gzip.h"

#include <libdeflate.h>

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

std::string gzipDecompress(std::string_view gz, std::size_t limit) {
  if (gz.size() < kMinimumMember || static_cast<unsigned char>(gz[0]) != 0x1f ||
      static_cast<unsigned char>(gz[1]) != 0x8b)
    throw GzipError("gzip: not a gzip file");
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
  if (!d) throw GzipError("gzip: cannot allocate a decompressor");

  std::size_t capacity = std::min({std::max<std::size_t>(_trailerSize(gz), 64), gz.size() * kMaxDeflateRatio, limit});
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
