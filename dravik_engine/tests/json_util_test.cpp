/*
 * Exercises the JSON layer declared in model/json_util.h: map and list converters, rounding to
 * decimals, integer reads, parsing and writing of text, and keyed reads through JsonIn. Many tests
 * hold a local table of cases and loop over it, streaming the input or a label so that a failure
 * names its row. Rounding and decimal reads are also compared with references worked out here,
 * from full decimal expansions and std::from_chars, on number sequences with fixed seeds. Bad
 * input is expected to surface as JsonFormatError, and some tests also check the key path or the
 * line and column it reports.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/json_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

json::value parse(const char* text) {
  return parseJson(text);
}

// The larger key goes in first on purpose: the text must list 3 before -1, so a map that sorted
// its keys would fail here.
TEST(JsonConverters, IntIntMapKeepsOrderAndRoundTrips) {
  IntIntMap map;
  map[3] = 10;
  map[-1] = 2;
  json::object o = intIntMapToJson(map);
  EXPECT_EQ(writeJson(o), R"({"3":10,"-1":2})");
  EXPECT_EQ(intIntMapFromJson(o), map);
}

TEST(JsonConverters, IntIntMapFromJson) {
  struct Case {
    const char* json;
    bool fails;
    IntIntMap expected;
  };
  // A document that is not an object gives an empty map, while an object with a bad key or value
  // throws. Keys must be whole integer texts, so "4 " and "" are refused. Fractions are cut toward
  // zero: 2.9 becomes 2 and -2.9 becomes -2.
  const Case cases[] = {
      {"null", false, {}},
      {"[1,2]", false, {}},
      {R"("x")", false, {}},
      {R"({"x":1})", true, {}},
      {R"({"4":2.9})", false, {{4, 2}}},
      {R"({"-7":-2.9})", false, {{-7, -2}}},
      {R"({"4":"2"})", true, {}},
      {R"({"4 ":1})", true, {}},
      {R"({"":1})", true, {}},
      {R"({"4":null})", true, {}},
  };
  for (const Case& c : cases) {
    if (c.fails) {
      EXPECT_THROW(intIntMapFromJson(parse(c.json)), JsonFormatError) << c.json;
    } else {
      EXPECT_EQ(intIntMapFromJson(parse(c.json)), c.expected) << c.json;
    }
  }
}

TEST(JsonConverters, DoubleAndUnitMaps) {
  IntDoubleMap d;
  d[5] = 0.125;
  d[2] = 1e300;
  // Compared with no tolerance, so 0.125 and 1e300 must come back exactly, and in the same map.
  EXPECT_EQ(intDoubleMapFromJson(intDoubleMapToJson(d)), d);
  // A whole number in the text, stored as an integer, is still accepted where a double is wanted.
  EXPECT_EQ(intDoubleMapFromJson(parse(R"({"1":3})")), (IntDoubleMap{{1, 3.0}}));

  EXPECT_EQ(unitMapFromJson(parse(R"({"infantry":5})")), (UnitMap{{UnitType::infantry, 5}}));
  // Unit names are matched with their case, so "Infantry" is an unknown name and not infantry.
  EXPECT_THROW(unitMapFromJson(parse(R"({"Infantry":5})")), JsonFormatError);
  EXPECT_TRUE(unitMapFromJson(parse("[]")).empty());
  UnitMap u{{UnitType::icbm, 3}, {UnitType::infantry, 1}};
  EXPECT_EQ(writeJson(unitMapToJson(u)), R"({"icbm":3,"infantry":1})");
}

TEST(JsonConverters, ReadIntsAndDoubles) {
  // Fractions are cut toward zero, not rounded: 2.7 gives 2 and -3.2 gives -3.
  EXPECT_EQ(readInts(parse("[1, 2.7, -3.2]")), (std::vector<std::int64_t>{1, 2, -3}));
  EXPECT_TRUE(readInts(parse("null")).empty());
  EXPECT_THROW(readInts(parse(R"([1, "2"])")), JsonFormatError);
  EXPECT_EQ(readInt32s(parse("[4, -1.5]")), (std::vector<int>{4, -1}));
  // 3000000000 is above 2147483647, the largest 32-bit int. The reader must throw, not wrap to a
  // negative value.
  EXPECT_THROW(readInt32s(parse("[3000000000]")), JsonFormatError);

  // A fixed target of 25 slots is given 30 values: the first 25 are stored and the rest must be
  // dropped without writing past the end. Slot 24 is the last one, so it shows that the copy also
  // does not stop early.
  std::array<double, 25> target;
  target.fill(-1);
  json::array thirty;
  for (int i = 0; i < 30; ++i) thirty.emplace_back(i);
  readDoubles(thirty, target);
  EXPECT_EQ(target[24], 24.0);

  // The fill of -1 marks slots that were not written. Three values fill slots 0 to 2, and slots 3
  // to 24 must keep what they held.
  target.fill(-1);
  readDoubles(parse("[1, 2, 3.5]"), target);
  EXPECT_EQ(target[2], 3.5);
  EXPECT_EQ(target[3], -1.0);
  EXPECT_EQ(target[24], -1.0);

  target.fill(-1);
  // Null counts as an empty list, so nothing in the target changes.
  readDoubles(parse("null"), target);
  EXPECT_EQ(target[0], -1.0);
}

TEST(JsonRounding, HalvesAwayFromZeroOnTheExactValue) {
  struct Case {
    double x;
    int decimals;
    double expected;
  };
  // The stored binary value decides, not the decimal typed in the source: 0.25 is held exactly and
  // goes up to 0.3, while 0.35 is held slightly low and goes down to 0.3. Values such as 1e21 have
  // no fraction left to round and must come back unchanged. Zero results are compared with ==,
  // which does not tell -0.0 from 0.0.
  const Case cases[] = {
      {33.33, 1, 33.3},       {0.25, 1, 0.3},
      {-0.25, 1, -0.3},       {0.35, 1, 0.3},  // 0.35 is stored below
      {0.030049999, 4, 0.03}, {1234.5678, 2, 1234.57},
      {0.9996, 3, 1.0},       {2.5, 0, 3.0},
      {-2.5, 0, -3.0},        {0.0004, 3, 0.0},
      {-0.0004, 3, -0.0},     {1e21, 2, 1e21},
      {-3e22, 1, -3e22},      {123456789012.345, 2, 123456789012.35},
      {9.995, 2, 9.99},  // stored just below the half
      {1.005, 2, 1.0},   // likewise
      {0.125, 2, 0.13},  // an exact half
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roundTo(c.x, c.decimals), c.expected) << c.x << " to " << c.decimals;
  }
  // NaN and the infinities have no rounded form, so they become 0.
  EXPECT_EQ(roundTo(std::numeric_limits<double>::quiet_NaN(), 2), 0.0);
  EXPECT_EQ(roundTo(std::numeric_limits<double>::infinity(), 2), 0.0);
  EXPECT_EQ(roundHalfAway(-0.5), -1.0);
  EXPECT_EQ(finiteOr0(-std::numeric_limits<double>::infinity()), 0.0);
}

// The same numbers on every run.
struct Draws {
  // The whole state is this one number, so a sequence depends only on the seed given in braces.
  // The product and sum wrap modulo 2^64, which is well defined for unsigned types.
  std::uint64_t s;
  std::uint64_t operator()() { return s = s * 6364136223846793005ull + 1442695040888963407ull; }
};

// x to the decimals, halves away from zero, decided by the digit after the last kept
// one of x's full decimal expansion; exact while x times ten to the decimals is below 1e15.
double roundedByItsDigits(double x, int decimals) {
  // A double needs at most 1074 digits after the point, so 1100 print its fraction in full. With
  // the point and the closing zero byte, 1200 bytes leave 98 places for the whole part.
  char exact[1200];
  std::snprintf(exact, sizeof exact, "%.1100f", std::fabs(x));
  const std::string t(exact);
  const std::size_t dot = t.find('.');
  // Cuts the text without rounding. 9.995 at 2 decimals prints as 9.9949..., so "9.99" is kept and
  // the next digit, 4, leaves it there.
  const std::string kept = t.substr(0, dot + 1 + static_cast<std::size_t>(decimals));
  double ref = std::strtod(kept.c_str(), nullptr);
  // One digit is enough because the expansion is exact: 5 or more means at or above the half. The
  // work is done on the magnitude, so going up here is going away from zero once the sign is put
  // back.
  if (t[dot + 1 + static_cast<std::size_t>(decimals)] >= '5') {
    char buf[64];
    // Adding one unit in binary can leave a small error. Printing to the wanted decimals and
    // reading back gives the double nearest to the decimal result: 1234.5678 at 2 keeps 1234.56,
    // adds 0.01 and ends as 1234.57.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, ref + 1 / std::pow(10.0, decimals));
    ref = std::strtod(buf, nullptr);
  }
  return x < 0 ? -ref : ref;
}

TEST(JsonRounding, ValuesAFloatHoldsAgreeWithTheFullDecimalExpansion) {
  // Relations are kept as floats. Half the values are exact midpoints, odd multiples of
  // 2^-(decimals + 1), which must go away from zero; the others sit a few float steps
  // off a decimal midpoint. Up to twelve decimals, where the reference stays exact.
  Draws next{7};
  for (int i = 0; i < 20000; ++i) {
    const int decimals = static_cast<int>(next() % 13);
    float f;
    if (next() % 2) {
      // At most 2^21 - 1, which fits a float's 24-bit significand, so the conversion below loses
      // nothing.
      const double odd = static_cast<double>(2 * (next() % (1u << 20)) + 1);
      // Dividing an odd number by 2^(decimals + 1) lands exactly on a half of the last kept digit:
      // 5 with 1 decimal is 5/4 = 1.25, which must round to 1.3.
      f = static_cast<float>(std::ldexp(odd, -(decimals + 1)));
    } else {
      // A decimal midpoint such as 1234.565 at 2 decimals. Most of these have no exact binary
      // form, so the stored value falls to one side.
      const double mid = (static_cast<double>(next() % 1000000) + 0.5) / std::pow(10.0, decimals);
      f = static_cast<float>(mid);
      // Takes 0 to 2 steps to a neighbouring float. The direction is drawn again for each step, so
      // two steps can cancel.
      for (int k = static_cast<int>(next() % 3); k > 0; --k)
        f = std::nextafter(f, next() % 2 ? 1e30f : -1e30f);
    }
    if (next() % 2) f = -f;
    // Widening a float to double is exact, so both roundings see the very value the float holds.
    const double x = f;
    ASSERT_EQ(roundTo(x, decimals), roundedByItsDigits(x, decimals))
        << std::hexfloat << x << " to " << decimals;
  }
}

TEST(JsonRounding, FastPathAgreesWithTheFullDecimalExpansion) {
  // Values near rounding midpoints over a wide range of magnitudes.
  Draws next{42};
  for (int i = 0; i < 20000; ++i) {
    int decimals = static_cast<int>(next() % 5);
    double scale = std::pow(10.0, static_cast<double>(next() % 14));
    double mid = (static_cast<double>(next() % 1000000) + 0.5) / std::pow(10.0, decimals);
    // Multiplying and dividing by the same power of ten can shift the last bits, which puts x on
    // or beside the midpoint.
    double x = mid * scale / scale;
    // Moves x to the adjacent double, the smallest change that can put it on the other side of a
    // half.
    if (next() % 2) x = std::nextafter(x, next() % 2 ? 1e300 : -1e300);
    if (next() % 2) x = -x;
    ASSERT_EQ(roundTo(x, decimals), roundedByItsDigits(x, decimals))
        << std::hexfloat << x << " to " << decimals;
  }
}

TEST(JsonIntegers, AnyNumberWithinInt64) {
  struct Case {
    const char* json;
    bool fails;
    std::int64_t expected;
  };
  // Fractions are cut toward zero. 9007199254740993 is 2^53 + 1, which no double can hold, so a
  // read that passed through double would give ...992. Both ends of the int64 range are accepted,
  // and one above the maximum is refused, not clamped.
  const Case cases[] = {
      {"7", false, 7},
      {"-7.9", false, -7},
      {"7.9", false, 7},
      {"9007199254740993", false, 9007199254740993LL},  // above 2^53, exact
      {"-9223372036854775808", false, std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775807", false, std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", true, 0},
      {"1e300", true, 0},
      {"-1e19", true, 0},
      {"true", true, 0},
      {R"("7")", true, 0},
  };
  for (const Case& c : cases) {
    if (c.fails) {
      EXPECT_THROW(jsonInt(parse(c.json)), JsonFormatError) << c.json;
    } else {
      EXPECT_EQ(jsonInt(parse(c.json)), c.expected) << c.json;
    }
  }
  // JSON text has no form for NaN, so the value is built directly.
  json::value nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(jsonInt(nan), JsonFormatError);
  // Large and negative 64-bit values survive text.
  json::object o;
  o["a"] = std::int64_t{-7046029254386353131};
  o["b"] = std::int64_t{1} << 62;
  json::value back = parse(writeJson(o).c_str());
  JsonIn in(back);
  EXPECT_EQ(in.integer("a"), -7046029254386353131LL);
  EXPECT_EQ(in.integer("b"), std::int64_t{1} << 62);
}

// A small record for the key path test below. Its reader is handed just its own element, so the
// list position in an error path has to be added by whoever reads the list.
struct Inner {
  std::int64_t tr;
  static Inner fromJson(const json::value& v) { return {JsonIn(v).integer("tr")}; }
};

TEST(JsonText, RealsSurviveWritingAndReadingExactly) {
  std::uint64_t seed = 7;
  json::array list;
  std::vector<double> written;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The shift leaves 53 bits, which a double holds exactly, and the exponent runs from -90 to
    // -11. The values therefore span many magnitudes below 2^42 and use the full precision.
    double x = std::ldexp(static_cast<double>(seed >> 11), static_cast<int>(seed % 80) - 90);
    written.push_back(x);
    list.emplace_back(x);
  }
  // Needs all 17 significant digits: a writer that stopped at 15 would give 1.14, a different
  // double.
  list.emplace_back(1.1400000000000001);
  written.push_back(1.1400000000000001);
  json::value back = parseJson(writeJson(list));
  for (std::size_t i = 0; i < written.size(); ++i) ASSERT_EQ(back.as_array()[i].as_double(), written[i]) << i;
  // One text holds one value; anything but blanks after it is an error.
  EXPECT_THROW(parseJson("[1] 2"), JsonFormatError);
  EXPECT_THROW(parseJson(""), JsonFormatError);
  EXPECT_EQ(parseJson(R"({"a":[1,-2,3.5,"x",true,null]})").as_object().at("a").as_array().size(), 6u);
}

// A hand-edited save that does not parse says where the fault is, as an editor counts lines and
// columns (bytes), so the player can find it.
TEST(JsonText, SyntaxErrorsNameTheirLineAndColumn) {
  struct Case {
    const char* what;
    std::string_view text;
    const char* place;
  };
  const Case cases[] = {
      {"a stray letter on the third line", "{\n  \"a\": 1,\n  \"b\": x\n}", "line 3, column 8"},
      {"a missing comma on the first line", R"({"a":1 "b":2})", "line 1, column 8"},
      {"text after the value", "[1]\n\n 2", "line 3, column 2"},
      {"cut off inside a list", "[1,\n2,", "line 2, column 3"},
      {"nothing at all", "", "line 1, column 1"},
  };
  for (const Case& c : cases) {
    try {
      parseJson(c.text);
      ADD_FAILURE() << c.what;
    } catch (const JsonFormatError& e) {
      // The colon after the place belongs to the search, so an expected "column 8" cannot match a
      // reported "column 80".
      EXPECT_NE(std::string(e.what()).find(std::string("invalid JSON at ") + c.place + ": "),
                std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

// Short decimals (the rounded forms) take the parser's own value, longer texts
// are read again: either way each must be the real nearest to its text.
TEST(JsonText, DecimalsReadAsTheNearestReal) {
  // Chosen around the limits: 15 and 16 digits, the sign of zero, exponents, the largest double,
  // and 9007199254740993.0, which lies exactly between two doubles.
  std::vector<std::string> texts = {
      "0.1",
      "-0.0",
      "0.5",
      "2.675",
      "1234.5678",
      "-1234.5678",
      "99999999999999.9",
      "999999999999999.9",
      "0.000000000000001",
      "0.0000000000000001",
      "123456789012345.6",
      "-12345678901234.5",
      "9007199254740993.0",
      "0.30000000000000004",
      "1.1400000000000001",
      "1e-7",
      "1.5E3",
      "-2.5e-300",
      "1.7976931348623157e308",
  };
  std::uint64_t seed = 11;
  for (int i = 0; i < 50000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const int digits = 1 + static_cast<int>((seed >> 8) % 17);  // 1 to 17, around the 15 of the short path
    // From 1 to digits, so there is always a digit after the point and the text is read as a real.
    const int fraction = 1 + static_cast<int>((seed >> 16) % static_cast<std::uint64_t>(digits));
    const int whole = digits - fraction;  // digits before the point
    std::string t = (seed >> 63) ? "-" : "";
    // With no whole digits the point comes first, and JSON requires a digit before it. With 5
    // digits and a fraction of 2, whole is 3 and the point goes in before the fourth digit.
    if (whole == 0) t += '0';
    std::uint64_t draw = seed;
    for (int d = 0; d < digits; ++d) {
      if (d == whole) t += '.';
      draw = draw * 6364136223846793005ull + 1442695040888963407ull;
      const int lowest = d == 0 && whole > 0 ? 1 : 0;  // JSON has no leading zeros
      // The top four bits choose the digit. The first of a whole part is drawn from 1 to 9, the
      // others from 0 to 9.
      t += static_cast<char>('0' + lowest +
                             static_cast<int>((draw >> 60) % static_cast<std::uint64_t>(10 - lowest)));
    }
    texts.push_back(std::move(t));
  }
  std::string doc = "[";
  for (const std::string& t : texts) doc += (doc.size() > 1 ? "," : "") + t;
  doc += "]";
  const json::value back = parseJson(doc);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    double nearest = 0;
    std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), nearest);
    const double read = back.as_array()[i].as_double();
    // Comparing bits instead of values also catches a lost sign on -0.0, which == would treat as
    // equal to 0.0.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(nearest)) << texts[i];
  }
}

TEST(JsonText, WriterForms) {
  struct Case {
    json::value v;
    const char* text;
  };
  // The expected reals use the exponent form only where it is shorter than the plain digits: 1e+05
  // beats 100000, but 250000 beats 2.5e+05, and 0.001 wins its tie with 1e-03. A whole real
  // written plainly gets ".0". Infinity and NaN, which JSON cannot hold, are written as 0.
  const Case cases[] = {
      {json::value(12.5), "12.5"},
      {json::value(1.0), "1.0"},
      {json::value(-0.0), "-0.0"},
      {json::value(250000.0), "250000.0"},
      {json::value(99999.0), "99999.0"},
      {json::value(-99999.0), "-99999.0"},
      {json::value(100000.0), "1e+05"},
      {json::value(1000000.0), "1e+06"},
      {json::value(1e21), "1e+21"},
      {json::value(0.0001), "1e-04"},
      {json::value(0.001), "0.001"},
      {json::value(1e-7), "1e-07"},
      {json::value(std::numeric_limits<double>::infinity()), "0"},
      {json::value(std::numeric_limits<double>::quiet_NaN()), "0"},
      {json::value(std::int64_t{-7046029254386353131}), "-7046029254386353131"},
      {json::value(std::uint64_t{18446744073709551615ull}), "18446744073709551615"},
      {json::value("a\"b\\c\n\x01مصر"), R"("a\"b\\c\n\u0001مصر")"},
      {parse(R"({"k":[true,false,null,{}],"":[]})"), R"({"k":[true,false,null,{}],"":[]})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(writeJson(c.v), c.text);
    json::value back = parseJson(writeJson(c.v));
    // Without the ".0" or an exponent, 1.0 would be read back as an integer. Non-finite values are
    // left out because their text is the integer 0.
    if (c.v.is_double() && std::isfinite(c.v.get_double())) {
      EXPECT_TRUE(back.is_double()) << c.text;  // a real stays a real
    }
  }
}

// The writer sizes its buffer by the thread's previous text: a text much
// longer than the last one grows it mid-token, a much shorter one cuts it back.
TEST(JsonText, WriterGrowsAndCutsItsBuffer) {
  // 400 items of 5000 letters make about 2 MB of text. The tab in each item takes two bytes when
  // escaped, so the output is also longer than the input.
  const std::string longText(5000, 'x');
  json::array big;
  for (int i = 0; i < 400; ++i) big.emplace_back(longText + "\t" + std::to_string(i));
  std::string expected = "[";
  for (int i = 0; i < 400; ++i) expected += (i ? ",\"" : "\"") + longText + "\\t" + std::to_string(i) + "\"";
  expected += "]";
  // The order of these four calls is the test: short then long forces growth, long then short must
  // leave no old bytes behind, and the last long text must grow the buffer again.
  EXPECT_EQ(writeJson(json::value(1.5)), "1.5");
  EXPECT_EQ(writeJson(big), expected);
  EXPECT_EQ(writeJson(json::value(2.0)), "2.0");
  EXPECT_EQ(writeJson(big), expected);
}

TEST(JsonIn, FailuresNameTheKeyPath) {
  json::value doc =
      parse(R"({"countries":[{"tr":1},{"tr":2},{"tr":3},{"tr":"x"}],"n":null,"f":1,"e":"Infantry"})");
  JsonIn in(doc);
  try {
    in.records<Inner>("countries");
    FAIL() << "expected a failure";
  } catch (const JsonFormatError& e) {
    // The first three elements are valid, so the path must carry the index of the failing one,
    // counted from 0, and the key inside it.
    EXPECT_EQ(e.path(), "countries[3].tr");
    EXPECT_STREQ(e.what(), "countries[3].tr: expected a number, found a text");
  }
  struct Case {
    const char* what;
    void (*read)(const JsonIn&);
    const char* path;
  };
  // A key whose value is null fails like an absent one. Reads do not convert between kinds either:
  // the number 1 is not accepted as a boolean.
  const Case cases[] = {
      {"missing", [](const JsonIn& i) { i.integer("zz"); }, "zz"},
      {"null is missing", [](const JsonIn& i) { i.text("n"); }, "n"},
      {"wrong kind", [](const JsonIn& i) { i.boolean("f"); }, "f"},
      {"unknown name", [](const JsonIn& i) { i.enumeration<UnitType>("e"); }, "e"},
      {"list of a number", [](const JsonIn& i) { i.list("f"); }, "f"},
  };
  for (const Case& c : cases) {
    try {
      c.read(in);
      ADD_FAILURE() << c.what;
    } catch (const JsonFormatError& e) {
      EXPECT_EQ(e.path(), c.path) << c.what;
    }
  }
  json::value list = parse("[1]");
  // The braces matter: JsonIn(list) as a statement would declare a new variable named list instead
  // of building a reader from this one. A list has no keys, so building the reader already throws.
  EXPECT_THROW(JsonIn{list}, JsonFormatError);
}

// Keys are looked for where the last one was found, and an object's key summary
// turns away absent keys: whatever the order of the reads, each finds its own
// value, and keys that share a summary bit with a present key still read absent.
TEST(JsonIn, FindsKeysInAnyOrder) {
  std::string big = "{";
  for (int k = 0; k < 60; ++k) big += (k ? ",\"k" : "\"k") + std::to_string(k) + "\":" + std::to_string(k);
  big += "}";
  // "ayb", read below, has the same length and the same first and last letters as "axb", so a
  // match on those alone would wrongly find it.
  const json::value small = parse(R"({"axb":1,"b":2,"ab":3,"":4,"n":null,"c":5})");
  const json::value large = parseJson(big);
  struct Read {
    std::string_view key;
    std::optional<std::int64_t> expected;
  };
  struct Case {
    const char* what;
    // A reference, not a copy, so small and large must outlive the table.
    const json::value& doc;
    std::vector<Read> reads;
  };
  const Case cases[] = {
      {"written order", small, {{"axb", 1}, {"b", 2}, {"ab", 3}, {"", 4}, {"n", {}}, {"c", 5}}},
      {"reverse order", small, {{"c", 5}, {"n", {}}, {"", 4}, {"ab", 3}, {"b", 2}, {"axb", 1}}},
      {"same key twice", small, {{"b", 2}, {"b", 2}, {"ab", 3}, {"ab", 3}, {"axb", 1}}},
      {"absent first", small, {{"ayb", {}}, {"axb", 1}, {"zz", {}}, {"c", 5}, {"a", {}}}},
      {"absent between", small, {{"axb", 1}, {"ayb", {}}, {"b", 2}, {"bb", {}}, {"ab", 3}, {"", 4}}},
      {"large in order", large, {{"k0", 0}, {"k1", 1}, {"k2", 2}, {"k60", {}}, {"k3", 3}, {"k59", 59}}},
      {"large out of order", large, {{"k41", 41}, {"k7", 7}, {"k7", 7}, {"k5x", {}}, {"k0", 0}, {"k42", 42}}},
  };
  for (const Case& c : cases) {
    // One reader serves all the reads of a case, because the place of the last hit carries over
    // from read to read. Each case starts with a new reader.
    JsonIn in(c.doc);
    for (const Read& r : c.reads) EXPECT_EQ(in.optInteger(r.key), r.expected) << c.what << ": " << r.key;
  }
}

TEST(JsonIn, OptionalKeysAndFlags) {
  json::value doc = parse(R"({"t":true,"one":1,"n":null,"s":"x","l":[1],"big":3000000000})");
  JsonIn in(doc);
  EXPECT_TRUE(in.flag("t"));
  EXPECT_FALSE(in.flag("one"));  // only true itself counts
  EXPECT_FALSE(in.flag("absent"));
  // A default stands in for null as well as for a missing key.
  EXPECT_EQ(in.integer("n", 5), 5);
  EXPECT_EQ(in.text("n", "d"), "d");
  EXPECT_EQ(in.text("s", "d"), "x");
  EXPECT_FALSE(in.optText("n").has_value());
  EXPECT_TRUE(in.listOrEmpty("absent").empty());
  EXPECT_EQ(in.listOrEmpty("l").size(), 1u);
  EXPECT_EQ(in.enumeration<Good>("absent", Good::gold), Good::gold);
  EXPECT_THROW(in.int32("big"), JsonFormatError);
  EXPECT_FALSE(in.optInteger("n").has_value());
  // 3000000000 fits 64 bits, so this read works while both 32-bit reads of the same key throw.
  // Being optional excuses an absent key, not a value out of range.
  EXPECT_EQ(in.optInteger("big"), 3000000000LL);
  EXPECT_THROW(in.optInt32("big"), JsonFormatError);
  EXPECT_THROW(in.integer("s", 0), JsonFormatError);  // present but the wrong kind
  EXPECT_THROW(parseJson("{"), JsonFormatError);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
