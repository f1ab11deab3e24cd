#pragma once
// Whole-buffer gzip for saves, round files and state messages. Compression
// runs at level 6; reading sizes its buffer from the gzip trailer, grows it when
// the trailer lies (it only holds the size modulo 2^32) and refuses anything
// that would unpack past a limit, so a hostile file cannot exhaust memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dravik {

class GzipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kGzipDefaultLimit = std::size_t{512} << 20;

/// A gzip member (RFC 1952) holding `data`.
std::string gzipCompress(std::string_view data, int level = 6);

/// A big message is packed in pieces that several threads deflate at once and
/// that join into one ordinary gzip member, read by any gzip reader. Each
/// piece is primed with the 32 KiB of data before it, so its matches still
/// reach back across the cut.
struct GzipPiece {
  std::string deflated;   // raw deflate blocks, byte-aligned, the last piece's ending the stream
  std::uint32_t crc = 0;  // CRC-32 of the piece's data
};

/// How many pieces `size` bytes are packed in: 1 up to kGzipPieceFrom, one
/// per kGzipPieceSize above it, at most kGzipMaxPieces. A single piece is
/// gzipCompress's work. Pieces are small enough that the threads free first
/// take more of them: in seven pieces, a week's frame waited for the two
/// workers that came late (twice the pieces cost some 0.5% more bytes).
inline constexpr std::size_t kGzipPieceFrom = std::size_t{256} << 10;
inline constexpr std::size_t kGzipPieceSize = std::size_t{32} << 10;
inline constexpr std::size_t kGzipMaxPieces = 32;
std::size_t gzipPieceCount(std::size_t size);

/// Piece `index` of `count` of `data`, deflated at `level`.
GzipPiece gzipPiece(std::string_view data, std::size_t index, std::size_t count, int level = 6);

/// The gzip member of `size` bytes of data deflated in `pieces`, in order.
std::string gzipJoin(std::span<const GzipPiece> pieces, std::size_t size);

/// The data of a gzip member. Throws GzipError for anything that is not one
/// whole, intact member, or whose data would exceed `limit` bytes.
std::string gzipDecompress(std::string_view gz, std::size_t limit = kGzipDefaultLimit);

}  // namespace dravik
