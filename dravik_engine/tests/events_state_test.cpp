/*
 * Pins the saved JSON form of scheduled and pending events, crises and news items, and the rules
 * for reading it back. Each type is written and compared as exact text, so key names, key order
 * and explicit nulls are all part of the format. Reading is tried with fractional numbers and
 * omitted optional keys, which are accepted, and with missing required keys or wrong types, which
 * are refused.
 */
#include <gtest/gtest.h>

#include "model/events_state.h"
#include "model/json_util.h"
#include "record_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectRoundTrip;
using test::expectUnreadable;

TEST(ScheduledEvent, SaveFormAndReading) {
  // An absent optional is written as null and not left out, so the keys are the same for every
  // event.
  ScheduledEvent bare{"oil_discovery", 3, 40, std::nullopt, std::nullopt};
  EXPECT_EQ(writeJson(bare.toJson()), R"({"e":"oil_discovery","c":3,"d":40,"p":null,"n":null})");
  expectRoundTrip(bare);
  expectRoundTrip(ScheduledEvent{"border_clash_2", 3, 40, 118, 9});

  // Fractional numbers are cut, not rounded: 3.9 becomes country 3. A null and a missing key both
  // read as no value.
  ScheduledEvent read = ScheduledEvent::fromJson(parseJson(R"({"e":"x","c":3.9,"d":40,"p":null,"n":5})"));
  EXPECT_EQ(read.country, 3);
  EXPECT_EQ(read.province, std::nullopt);
  EXPECT_EQ(read.neighbor, 5);
  EXPECT_EQ(ScheduledEvent::fromJson(parseJson(R"({"e":"x","c":3,"d":40})")).neighbor, std::nullopt);

  // A wrong type is refused even under an optional key: "118" as text and true are errors and do
  // not count as absent.
  expectUnreadable<ScheduledEvent>({
      R"({"c":3,"d":40})",
      R"({"e":7,"c":3,"d":40})",
      R"({"e":"x","d":40})",
      R"({"e":"x","c":3})",
      R"({"e":"x","c":3,"d":40,"p":"118"})",
      R"({"e":"x","c":3,"d":40,"n":true})",
  });
}

TEST(PendingEvent, SaveFormAndReading) {
  PendingEvent throne{"m_throne_crisis", 2, 400, std::nullopt, 7, std::nullopt};
  EXPECT_EQ(writeJson(throne.toJson()), R"({"e":"m_throne_crisis","c":2,"d":400,"p":null,"n":7,"ci":null})");
  expectRoundTrip(throne);
  expectRoundTrip(PendingEvent{"city_riots", 2, 400, 55, std::nullopt, "بغداد"});

  // All three optional keys are missing here and the event still reads.
  PendingEvent read = PendingEvent::fromJson(parseJson(R"({"e":"x","c":1,"d":2})"));
  EXPECT_EQ(read.city, std::nullopt);
  expectUnreadable<PendingEvent>({
      R"({"e":"x","c":1})",
      R"({"e":"x","c":1,"d":2,"ci":3})",
  });
}

TEST(Crisis, SaveFormAndRoundTrip) {
  Crisis fresh{12, CrisisKind::financialCrash, 300, 420, 1.15};
  EXPECT_TRUE(fresh.responses.empty());
  EXPECT_EQ(writeJson(fresh.toJson()), R"({"id":12,"k":"financialCrash","s":300,"u":420,"sv":1.15,"r":{}})");
  expectRoundTrip(fresh);

  Crisis answered = fresh;
  answered.responses[7] = "reserves";
  answered.responses[-1] = "wait";
  // Country ids become text keys, and answers keep the order in which they were added: 7 stays
  // ahead of -1, which a sorted map would reverse.
  EXPECT_EQ(writeJson(answered.toJson().at("r")), R"({"7":"reserves","-1":"wait"})");
  expectRoundTrip(answered);
}

TEST(Crisis, Reading) {
  // The end day 3.5 is cut to 3, the whole number 1 is accepted as a floating-point severity, and
  // a missing "r" means no responses.
  Crisis c = Crisis::fromJson(parseJson(R"({"id":1,"k":"pandemic","s":2,"u":3.5,"sv":1})"));
  EXPECT_EQ(c.kind, CrisisKind::pandemic);
  EXPECT_EQ(c.end, 3);
  EXPECT_EQ(c.severity, 1.0);
  EXPECT_TRUE(c.responses.empty());

  // The kind is matched with its case. When "r" is present it must be an object with whole-number
  // keys and text values.
  expectUnreadable<Crisis>({
      R"({"k":"pandemic","s":2,"u":3,"sv":1})",
      R"({"id":1,"s":2,"u":3,"sv":1})",
      R"({"id":1,"k":"Pandemic","s":2,"u":3,"sv":1})",
      R"({"id":1,"k":"pandemic","u":3,"sv":1})",
      R"({"id":1,"k":"pandemic","s":2,"sv":1})",
      R"({"id":1,"k":"pandemic","s":2,"u":3})",
      R"({"id":1,"k":"pandemic","s":2,"u":3,"sv":1,"r":{"x":"reserves"}})",
      R"({"id":1,"k":"pandemic","s":2,"u":3,"sv":1,"r":{"7":3}})",
      R"({"id":1,"k":"pandemic","s":2,"u":3,"sv":1,"r":["reserves"]})",
  });
}

TEST(NewsItem, DefaultsAndRoundTrip) {
  NewsItem bare(25, NewsKind::economy, "ارتفاع أسعار النفط");
  // The constructor's defaults are visible in the text: empty body, importance 1, no countries and
  // no province.
  EXPECT_EQ(writeJson(bare.toJson()),
            R"({"d":25,"t":"ارتفاع أسعار النفط","b":"","k":"economy","i":1,"c":[],"p":null})");
  expectRoundTrip(bare);

  NewsItem full(25, NewsKind::war, "اندلاع الحرب",
                {.bodyAr = "أعلنت الدولة الحرب", .countries = {3, 8}, .importance = 3, .province = 140});
  EXPECT_EQ(full.importance, 3);
  EXPECT_EQ(full.province, 140);
  expectRoundTrip(full);
}

TEST(NewsItem, Reading) {
  // A "c" that is no list at all reads as an empty list, and importance 2.7 is cut to 2. This
  // leniency stops at the list itself: an entry of the wrong type inside it is refused below.
  NewsItem n = NewsItem::fromJson(parseJson(R"({"d":1,"t":"x","b":"","k":"world","i":2.7,"c":4,"p":null})"));
  EXPECT_TRUE(n.countries.empty());
  EXPECT_EQ(n.importance, 2);
  EXPECT_EQ(
      NewsItem::fromJson(parseJson(R"({"d":1,"t":"x","b":"","k":"world","i":1,"c":[2.9,-1]})")).countries,
      (std::vector<std::int64_t>{2, -1}));

  // Importance and body are required in saved text although the constructor has defaults for them.
  expectUnreadable<NewsItem>({
      R"({"d":1,"t":"x","b":"","k":"world","c":[]})",
      R"({"t":"x","b":"","k":"world","i":1})",
      R"({"d":1,"b":"","k":"world","i":1})",
      R"({"d":1,"t":"x","k":"world","i":1})",
      R"({"d":1,"t":"x","b":"","i":1})",
      R"({"d":1,"t":"x","b":"","k":"sports","i":1})",
      R"({"d":1,"t":"x","b":"","k":"world","i":1,"c":[1,"2"]})",
      R"({"d":1,"t":"x","b":"","k":"world","i":1,"p":"5"})",
  });
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
