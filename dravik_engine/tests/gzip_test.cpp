#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/gzip.h"
#include "model/rng.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

std::string bytes(std::initializer_list<unsigned char> b) {
  return std::string(b.begin(), b.end());
}

std::string randomBytes(std::uint64_t seed, std::size_t size) {
  GameRng rng(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(rng.nextInt(256));
  return out;
}

// "hello\n" as written by `gzip -6n`.
const std::string kToolMember =
    bytes({0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xcb, 0x48, 0xcd,
           0xc9, 0xc9, 0xe7, 0x02, 0x00, 0x20, 0x30, 0x3a, 0x36, 0x06, 0x00, 0x00, 0x00});

TEST(Gzip, RoundTripsEmptyTextAndBinary) {
  const std::string noise = randomBytes(5, 200000);
  std::string text;
  for (int i = 0; i < 20000; ++i) text += R"({"k":)" + std::to_string(i) + "},";
  for (const std::string& data : {std::string(), std::string("x"), text, noise}) {
    const std::string gz = gzipCompress(data);
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(gz[0]), 0x1f);
    EXPECT_EQ(gzipDecompress(gz), data);
  }
  EXPECT_LT(gzipCompress(text).size(), text.size() / 4);
}

// The thread's compression buffer serves one message after the other: each
// member holds its own data only, and is held in a string of about its own size.
TEST(Gzip, EachMemberIsItsOwnAfterBiggerAndSmallerOnes) {
  const std::string noise = randomBytes(9, 300000);
  const std::string inputs[] = {noise, "x", std::string(1000, 'a'), noise.substr(0, 70000), ""};
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& data : inputs) {
      const std::string gz = gzipCompress(data);
      EXPECT_EQ(gzipDecompress(gz), data) << data.size();
      EXPECT_LE(gz.capacity(), gz.size() + 64) << data.size();
    }
  }
}

TEST(Gzip, ReadsWhatTheGzipToolWrote) {
  EXPECT_EQ(gzipDecompress(kToolMember), "hello\n");
}

TEST(Gzip, RefusesWhatIsNotOneIntactMember) {
  const std::string good = gzipCompress(std::string(5000, 'a'));
  std::string flipped = good;
  flipped[good.size() - 6] ^= 0x40;  // the CRC no longer matches
  std::string lyingTrailer = kToolMember;
  lyingTrailer[lyingTrailer.size() - 4] = 1;  // claims 1 byte of data
  const std::string cases[] = {
      "", "{\"v\":1}", good.substr(0, good.size() - 1), good.substr(0, 10), flipped, good + "x", lyingTrailer,
  };
  for (const std::string& c : cases) EXPECT_THROW(gzipDecompress(c), GzipError) << c.size();
}

TEST(Gzip, RefusesDataPastTheLimit) {
  const std::string gz = gzipCompress(std::string(100000, 'z'));
  EXPECT_EQ(gzipDecompress(gz, 100000).size(), 100000u);
  EXPECT_THROW(gzipDecompress(gz, 99999), GzipError);
  // A trailer claiming 4 GiB does not make the reader allocate it.
  std::string huge = gz;
  for (std::size_t i = huge.size() - 4; i < huge.size(); ++i) huge[i] = static_cast<char>(0xff);
  EXPECT_THROW(gzipDecompress(huge, 50000), GzipError);
}

std::string joined(std::string_view data, std::size_t count) {
  std::vector<GzipPiece> pieces;
  for (std::size_t i = 0; i < count; ++i) pieces.push_back(gzipPiece(data, i, count));
  return gzipJoin(pieces, data.size());
}

// Pieces deflated apart join into one member that the reader takes whole,
// CRC and length checked, whatever the count: empty pieces and a piece of one
// byte included.
TEST(Gzip, PiecesJoinIntoOneMember) {
  const std::string noise = randomBytes(3, 5000);
  std::string text;
  for (int i = 0; i < 60000; ++i) text += R"({"k":)" + std::to_string(i) + "},";
  struct Case {
    std::string data;
    std::size_t count;
  };
  const Case cases[] = {{"", 1}, {"abc", 5}, {noise, 2}, {text, 1}, {text, 7}, {text, kGzipMaxPieces}};
  for (const Case& c : cases) {
    const std::string gz = joined(c.data, c.count);
    EXPECT_EQ(gzipDecompress(gz), c.data) << c.data.size() << " in " << c.count;
  }
  EXPECT_LT(joined(text, 7).size(), text.size() / 4);
  EXPECT_THROW(gzipPiece(text, 7, 7), GzipError);
  EXPECT_THROW(gzipJoin({}, 0), GzipError);
}

// Each piece reaches back into the data before it: a block repeated across
// every cut packs nearly as small in pieces as whole.
TEST(Gzip, PiecesMatchAcrossTheirCuts) {
  const std::string block = randomBytes(11, 20000);
  std::string data;
  while (data.size() < 800000) data += block;
  const std::size_t whole = gzipCompress(data).size();
  const std::size_t pieces = joined(data, 8).size();
  EXPECT_LT(pieces, whole + whole / 4) << whole;
}

TEST(Gzip, BigDataIsCutInPiecesOfTheirSize) {
  EXPECT_EQ(gzipPieceCount(0), 1u);
  EXPECT_EQ(gzipPieceCount(kGzipPieceFrom), 1u);
  EXPECT_EQ(gzipPieceCount(kGzipPieceFrom + 1), (kGzipPieceFrom + kGzipPieceSize) / kGzipPieceSize);
  EXPECT_EQ(gzipPieceCount(std::size_t{1} << 30), kGzipMaxPieces);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
