/*
 * Checks that a treaty draft survives the trip to JSON and back, and which inputs the reader
 * refuses with JsonFormatError. Expected text goes through the same parser and writer as the
 * draft, so its spacing does not matter.
 */
#include <gtest/gtest.h>

#include "engine/diplomacy/treaty_draft.h"
#include "model/json_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

std::string canonical(const char* jsonText) {
  return writeJson(parseJson(jsonText));
}

TEST(TreatyDraft, FormAndReading) {
  TreatyDraft draft{TreatyType::baseRights, 30, {{"feePerDay", 1.5}}};
  EXPECT_EQ(writeJson(draft.toJson()),
            canonical(R"({"type":"baseRights","years":30,"terms":{"feePerDay":1.5}})"));
  EXPECT_EQ(TreatyDraft::fromJson(parseJson(writeJson(draft.toJson()))), draft);

  // Missing terms and null terms both read as an empty object.
  TreatyDraft bare = TreatyDraft::fromJson(parseJson(R"({"type":"vassal","years":0})"));
  EXPECT_EQ(bare, (TreatyDraft{TreatyType::vassal, 0, {}}));
  EXPECT_EQ(TreatyDraft::fromJson(parseJson(R"({"type":"vassal","years":0,"terms":null})")), bare);

  // Type names are case-sensitive, years must be present as a number, and terms must not be an
  // array.
  const char* malformed[] = {
      R"({"years":5})",
      R"({"type":"alliance","years":5})",
      R"({"type":"FreeTrade","years":5})",
      R"({"type":"freeTrade"})",
      R"({"type":"freeTrade","years":"5"})",
      R"({"type":"freeTrade","years":5,"terms":[]})",
      "[]",
  };
  for (const char* input : malformed)
    EXPECT_THROW(TreatyDraft::fromJson(parseJson(input)), JsonFormatError) << input;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
