// Enacting a law: every check first, then the influence is paid and the option
// takes effect at once, with no wait between two changes.

#include <cstdint>

#include "engine/core/sim.h"
#include "engine/politics/politics_system.h"
#include "model/json_util.h"
#include "rules/laws.h"

namespace dravik {

std::optional<std::string> PoliticsSystem::enactLaw(int country, std::string_view law, int option) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const LawDef& def = lawDef(law);  // the command row refuses an unknown id first
  if (option < 0 || static_cast<std::size_t>(option) >= def.options.size() ||
      !offeredIn(def.options[static_cast<std::size_t>(option)], sim_.state.era))
    return std::string("خيار غير صالح");
  if (option == c.lawOption(def)) return std::string("القانون مفعل بالفعل");
  const LawOption& chosen = def.options[static_cast<std::size_t>(option)];
  if (chosen.wartimeOnly && !sim_.state.atWarAny(country))
    return std::string("هذا الخيار متاح وقت الحرب فقط");
  if (c.influence < chosen.influenceCost)
    return "تحتاج " + std::to_string(static_cast<std::int64_t>(roundHalfAway(chosen.influenceCost))) +
           " نفوذاً";

  c.influence -= chosen.influenceCost;
  c.laws.insertOrAssign(def.id, option);
  sim_.recomputeModifiers(c);
  _computeTargets();
  return std::nullopt;
}

}  // namespace dravik
