// What a choice will do, line by line, as the event dialog shows it under the choice.
#include <cmath>

#include "engine/core/event_fields.h"
#include "engine/core/event_system.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "rules/events.h"
#include "rules/goods.h"

namespace dravik {

// The range is chosen by magnitude, so negative numbers shorten the same way: -1500 is divided to
// -1.5 before the thousands word is added.
std::string eventNumber(double x) {
  if (std::abs(x) >= 1000) return oneDecimal(x / 1000) + " ألف";
  if (std::abs(x) >= 10) return wholeNumber(x);
  return oneDecimal(x);
}

// A negative number brings its own minus sign, so just the plus has to be added.
std::string eventSigned(double x) {
  return x > 0 ? "+" + eventNumber(x) : eventNumber(x);
}

// The sign is taken off first and the ranges work on the magnitude. The input is in millions: 2500
// is written as 2.5 with the word for billions, and -40 as -40 with the word for millions. Zero
// gets a plus.
std::string eventMoney(double x) {
  const std::string sign = x >= 0 ? "+" : "-";
  const double a = std::abs(x);
  if (a >= 1'000'000) return sign + oneDecimal(a / 1'000'000) + " تريليون";
  if (a >= 1000) return sign + oneDecimal(a / 1000) + " مليار";
  return sign + (a >= 10 ? wholeNumber(a) : oneDecimal(a)) + " مليون";
}

// Reads the same catalogue keys as applyEffect but changes nothing, so a new effect type needs a
// branch in both. Types without a branch here, such as "news", "throne", "marry" and "heir", add
// no line, and the player is not told of them in advance.
std::vector<ChoiceLine> EventSystem::describeChoice(const EventChoiceDef& choice, int country) const {
  const CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  std::vector<ChoiceLine> lines;
  for (const json::object& effect : choice.effects) {
    const std::string_view type = fieldText(effect, "type");
    const double v = fieldNumber(effect, "value");
    // For figures where more is better; falling is the reverse. A value of 0 counts as good in
    // both.
    auto rising = [&](const char* label) { lines.emplace_back(label + eventSigned(v), v >= 0); };
    auto falling = [&](const char* label, const char* unit = "") {
      lines.emplace_back(label + eventSigned(v) + unit, v <= 0);
    };
    if (type == "treasury") {
      lines.emplace_back("الخزينة " + eventMoney(v), v >= 0);
    } else if (type == "treasuryGdpPct") {
      // The share is turned into money at today's GDP, so the line can differ from what is paid if
      // GDP moves before the answer. With a GDP of 50000 and a value of 2 it shows 1000 million,
      // written in billions.
      lines.emplace_back("الخزينة " + eventMoney(c.gdp * v / 100), v >= 0);
    } else if (type == "gdpPct") {
      lines.emplace_back("الناتج " + eventSigned(v) + "%", v >= 0);
    } else if (type == "approval") {
      rising("الرضا ");
    } else if (type == "stability") {
      rising("الاستقرار ");
    } else if (type == "legitimacy") {
      rising("الشرعية ");
    } else if (type == "corruption") {
      falling("الفساد ");
    } else if (type == "unemployment") {
      falling("البطالة ", "%");
    } else if (type == "inflation") {
      falling("التضخم ", "%");
    } else if (type == "relationsNeighbor") {
      rising("العلاقة مع الجار ");
    } else if (type == "relationsAll") {
      rising("العلاقات الدولية ");
    } else if (type == "relationsBloc") {
      rising("علاقات التكتل ");
    } else if (type == "reputation") {
      rising("السمعة ");
    } else if (type == "influence") {
      rising("النفوذ ");
    } else if (type == "researchPoints") {
      lines.emplace_back("بحث +" + eventNumber(v), true);
    } else if (type == "population") {
      lines.emplace_back("السكان " + eventSigned(v) + "%", v >= 0);
    } else if (type == "buildingDamage") {
      // Damage is a fraction in the catalogue, so 0.3 is shown as 30 percent, while the other
      // percentage effects already hold percent.
      lines.emplace_back("أضرار " + wholeNumber(v * 100) + "%", false);
    } else if (type == "discoverDeposit") {
      lines.emplace_back("اكتشاف موارد", true);
    } else if (type == "unrest") {
      falling("الاضطرابات ");
    } else if (type == "militaryReadiness") {
      rising("الجاهزية ");
    } else if (type == "manpower") {
      lines.emplace_back("متطوعون +" + eventNumber(v), true);
    } else if (type == "priceShock") {
      const std::optional<Good> good = fromName<Good>(fieldText(effect, "good"));
      // An unknown good leaves the name blank but keeps the line.
      const std::string name = good ? goodDef(*good).name : std::string();
      lines.emplace_back("سعر " + name + " " + eventSigned(fieldNumber(effect, "pct")) + "%", true);
    } else if (type == "borderIncident") {
      lines.emplace_back("توتر حدودي", false);
    } else if (type == "casusBelli") {
      lines.emplace_back("مبرر حرب", true);
    } else if (type == "modifier") {
      lines.emplace_back(std::string(fieldText(effect, "nameAr")),
                         v >= 0 || (fieldText(effect, "key") == "corruption" && v < 0));
    } else if (type == "stock") {
      rising("مخزون ");
    } else if (type == "refugees") {
      lines.emplace_back("لاجئون +" + eventNumber(v), false);
    }
  }
  return lines;
}

}  // namespace dravik
