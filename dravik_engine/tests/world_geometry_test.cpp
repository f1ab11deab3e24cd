#include <gtest/gtest.h>

#include <new>

#include "data/world_geometry.h"
#include "support/fixture_world.h"
#include "support/geometry_writer.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

constexpr double kWidth = 4000;
constexpr double kHeight = 2000;

WorldGeometry decode(const std::string& bytes) {
  return WorldGeometry::decode(bytes, kWidth, kHeight);
}

TEST(WorldGeometry, DecodesLevelsLakesAndRivers) {
  RawGeometry raw;
  raw.arcs = {{{{0, 0}, {65535, 65535}}}, {{{1, 2}}, {}, {{3, 4}, {5, 6}, {7, 8}}}};
  raw.lakes = {{{100, 200}, {300, 400}, {500, 600}}};
  raw.rivers = {{{65535, 0}}, {{0, 65535}}};
  const WorldGeometry g = decode(encodeGeometry(raw));

  ASSERT_EQ(g.arcs.size(), 2u);
  ASSERT_EQ(g.arcs[0].size(), 1u);
  EXPECT_EQ(g.arcs[0][0], (Polyline{0, 0, 4000, 2000}));
  ASSERT_EQ(g.arcs[1].size(), 3u);
  EXPECT_EQ(g.arcs[1][0].size(), 2u);
  EXPECT_TRUE(g.arcs[1][1].empty());  // N = 0
  EXPECT_EQ(g.arcs[1][2].size(), 6u);
  ASSERT_EQ(g.lakes.size(), 1u);
  EXPECT_EQ(g.lakes[0].size(), 6u);
  ASSERT_EQ(g.rivers.size(), 2u);
  EXPECT_EQ(g.rivers[0], (Polyline{4000, 0}));
  EXPECT_EQ(g.rivers[1], (Polyline{0, 2000}));
  EXPECT_EQ(rawOf(g, kWidth, kHeight), raw);
}

TEST(WorldGeometry, PointsAreFractionsOfTheProjection) {
  struct Case {
    std::uint16_t x, y;
    float mapX, mapY;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {65535, 0, 4000, 0},
      {0, 65535, 0, 2000},
      {65535, 65535, 4000, 2000},
      {1, 32768, static_cast<float>(1 / 65535.0 * 4000), static_cast<float>(32768 / 65535.0 * 2000)},
      {0x1234, 0xFEDC, static_cast<float>(0x1234 / 65535.0 * 4000),
       static_cast<float>(0xFEDC / 65535.0 * 2000)},
  };
  for (const Case& c : cases) {
    RawGeometry raw;
    raw.rivers = {{{c.x, c.y}}};
    const WorldGeometry g = decode(encodeGeometry(raw));
    ASSERT_EQ(g.rivers.size(), 1u);
    EXPECT_EQ(g.rivers[0], (Polyline{c.mapX, c.mapY})) << c.x << "," << c.y;
  }
  // The little-endian byte order of the point's two halves.
  const std::string bytes =
      GeometryBytes().text("KVW1").u32(0).u32(0).u32(1).u32(1).u16(0x0102).u16(0).bytes();
  EXPECT_EQ(bytes.substr(20, 4), std::string("\x02\x01\x00\x00", 4));
  EXPECT_EQ(decode(bytes).rivers[0][0], static_cast<float>(0x0102 / 65535.0 * 4000));
}

TEST(WorldGeometry, SmallestFiles) {
  const WorldGeometry empty = decode(GeometryBytes().text("KVW1").u32(0).u32(0).u32(0).bytes());
  EXPECT_TRUE(empty.arcs.empty());
  EXPECT_TRUE(empty.lakes.empty());
  EXPECT_TRUE(empty.rivers.empty());

  const WorldGeometry levelsOnly =
      decode(GeometryBytes().text("KVW1").u32(2).u32(0).u32(0).u32(0).u32(0).bytes());
  ASSERT_EQ(levelsOnly.arcs.size(), 2u);
  EXPECT_TRUE(levelsOnly.arcs[0].empty());
  EXPECT_TRUE(levelsOnly.arcs[1].empty());

  // Trailing bytes after the last river do not matter.
  const std::string trailing = GeometryBytes().text("KVW1").u32(0).u32(0).u32(1).u32(0).text("junk").bytes();
  EXPECT_EQ(decode(trailing).rivers.size(), 1u);
}

TEST(WorldGeometry, WrongMagic) {
  for (const char* magic : {"kVW1", "KVw1", "KVW2", "KVW0", "\0VW1", "1WVK"}) {
    const std::string bytes = GeometryBytes().text(std::string_view(magic, 4)).u32(0).u32(0).u32(0).bytes();
    try {
      decode(bytes);
      ADD_FAILURE() << "decoded " << magic;
    } catch (const WorldGeometryFormatError& e) {
      EXPECT_STREQ(e.what(), "Unknown world geometry format.");
    }
  }
  // A wrong magic fails before anything else is read, even in a short file.
  EXPECT_THROW(decode("ABCD"), WorldGeometryFormatError);
}

TEST(WorldGeometry, ShortFilesAreRangeFailures) {
  const std::string cases[] = {
      "",
      "K",
      "KVW",  // shorter than the magic, even if what there is would match
      "AB",
      "KVW1",
      GeometryBytes().text("KVW1").u16(0).bytes(),
      GeometryBytes().text("KVW1").u32(0).bytes(),                // 8 bytes: no lake count
      GeometryBytes().text("KVW1").u32(0).u32(0).bytes(),         // no river count
      GeometryBytes().text("KVW1").u32(1).u32(0).u32(0).bytes(),  // one level, then nothing left for R
      GeometryBytes().text("KVW1").u32(0).u32(1).u32(2).u16(1).u16(2).u32(0).bytes(),  // lake cut mid-line
      GeometryBytes().text("KVW1").u32(0).u32(0).u32(1).u32(1).u16(7).bytes(),         // point cut in half
  };
  for (const std::string& bytes : cases) {
    EXPECT_THROW(decode(bytes), std::out_of_range) << bytes.size() << " bytes";
  }
}

TEST(WorldGeometry, CountsBeyondTheFileFailBeforeAllocating) {
  // Each of these is a 20-byte file (or close) whose count would ask for gigabytes.
  const std::string cases[] = {
      GeometryBytes().text("KVW1").u32(0xFFFFFFFF).u32(0).u32(0).u32(0).bytes(),
      GeometryBytes().text("KVW1").u32(1).u32(0xFFFFFFFF).u32(0).u32(0).bytes(),
      GeometryBytes().text("KVW1").u32(1).u32(1).u32(0x40000000).u32(0).bytes(),
      GeometryBytes().text("KVW1").u32(0).u32(0x7FFFFFFF).u32(0).u32(0).bytes(),
      GeometryBytes().text("KVW1").u32(0).u32(0).u32(0xFFFFFFFF).u32(0).bytes(),
      GeometryBytes().text("KVW1").u32(0).u32(0).u32(1).u32(0xFFFFFFFF).bytes(),
      // Exactly one point more than the bytes hold.
      GeometryBytes().text("KVW1").u32(0).u32(0).u32(1).u32(2).u16(1).u16(2).bytes(),
  };
  for (const std::string& bytes : cases) {
    try {
      decode(bytes);
      ADD_FAILURE() << "decoded a damaged file";
    } catch (const std::out_of_range&) {
    } catch (const std::bad_alloc&) {
      ADD_FAILURE() << "allocated before checking a count";
    }
  }
}

TEST(WorldGeometry, EveryCutOfTheFixtureFileFails) {
  const std::string bytes = readFixtureFile("geo/world.bin");
  const WorldAtlas& atlas = fixtureAtlas();
  ASSERT_NO_THROW(WorldGeometry::decode(bytes, atlas.width, atlas.height));
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_THROW(WorldGeometry::decode(std::string_view(bytes).substr(0, n), atlas.width, atlas.height),
                 std::out_of_range)
        << n << " of " << bytes.size() << " bytes";
  }
}

TEST(WorldGeometry, DecodesFromBytesOrText) {
  const std::string text = GeometryBytes().text("KVW1").u32(0).u32(0).u32(1).u32(1).u16(65535).u16(0).bytes();
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  EXPECT_EQ(WorldGeometry::decode(bytes, 10, 20).rivers, WorldGeometry::decode(text, 10, 20).rivers);
  EXPECT_EQ(WorldGeometry::decode(bytes, 10, 20).rivers[0], (Polyline{10, 0}));
}

TEST(WorldGeometry, FixtureFileMatchesTheTestWriter) {
  // The committed file comes from the fixture generator; the test writer must
  // produce the same bytes for the same points.
  const std::string bytes = readFixtureFile("geo/world.bin");
  const WorldGeometry& g = fixtureGeometry();
  EXPECT_EQ(encodeGeometry(rawOf(g, fixtureAtlas().width, fixtureAtlas().height)), bytes);
  ASSERT_EQ(g.arcs.size(), static_cast<std::size_t>(fixture::geometryLevels));
  EXPECT_EQ(g.arcs[0].size(), static_cast<std::size_t>(fixture::coarseArcs));
  EXPECT_EQ(g.arcs[1].size(), static_cast<std::size_t>(fixture::fineArcs));
  EXPECT_EQ(g.lakes.size(), 1u);
  EXPECT_EQ(g.rivers.size(), 1u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
