/*
 * Carries out each talent on the player's country of a new world. A caller takes an entry from the
 * static table and calls its function pointer with the level; the effect finds the player's
 * country through one shared lookup and changes it in place. Nothing records that a talent was
 * applied, so a second call grants the bonus again.
 */
#include "game/services/talents.h"

#include <algorithm>

#include "engine/core/sim.h"
#include "rules/research.h"

namespace dravik {
namespace {

CountryState& player(Sim& sim) {
  return sim.state.countries.at(static_cast<std::size_t>(sim.state.player));
}

void treasury(Sim& sim, int level) {
  // Linear in the level, not compounded: level 3 multiplies by 1.24. A treasury of zero stays
  // zero.
  player(sim).treasury *= 1 + 0.08 * level;
}

void influence(Sim& sim, int level) {
  player(sim).influence += 20.0 * level;
}

void army(Sim& sim, int level) {
  CountryState& c = player(sim);
  // Capped, so a readiness of 92 at level 3 ends at 100, not 107.
  c.readiness = std::min(100.0, c.readiness + 5.0 * level);
}

// Each level raises the weakest branch of the era, the earliest on a tie.
void science(Sim& sim, int level) {
  CountryState& c = player(sim);
  const auto& branches = eraTechBranches();
  // The weakest is sought afresh for each level: branches at 1, 1, 2 become 2, 2, 2 after two
  // levels and 3, 2, 2 after the third.
  for (int i = 0; i < level && !branches.empty(); ++i) {
    TechBranch weakest = branches.front();
    for (TechBranch b : branches) {
      if (c.techLevel(b) < c.techLevel(weakest)) weakest = b;
    }
    c.tech.insertOrAssign(weakest, c.techLevel(weakest) + 1);
  }
}

void people(Sim& sim, int level) {
  CountryState& c = player(sim);
  c.approval = std::min(100.0, c.approval + 4.0 * level);
  c.stability = std::min(100.0, c.stability + 4.0 * level);
}

}  // namespace

const std::vector<TalentDef>& talentDefs() {
  static const std::vector<TalentDef> defs = {
      {QStringLiteral("treasury"), QStringLiteral("خزانة عامرة"),
       QStringLiteral("+8% خزينة في بداية كل حملة"), 0xe850 /* account_balance_wallet */, 0xFF22C55E,
       &treasury},
      {QStringLiteral("influence"), QStringLiteral("شبكة دبلوماسية"), QStringLiteral("+20 نفوذ في البداية"),
       0xebcb /* handshake */, 0xFFA78BFA, &influence},
      {QStringLiteral("army"), QStringLiteral("جيش محترف"), QStringLiteral("+5 جاهزية عسكرية في البداية"),
       0xe9e0 /* shield */, 0xFFEF4444, &army},
      {QStringLiteral("science"), QStringLiteral("أكاديمية العلوم"),
       QStringLiteral("+1 مستوى في أضعف فروع البحث"), 0xea4b /* science */, 0xFF38BDF8, &science},
      {QStringLiteral("people"), QStringLiteral("محبوب الجماهير"),
       QStringLiteral("+4 رضا و+4 استقرار في البداية"), 0xe87d /* favorite */, 0xFFF472B6, &people},
  };
  return defs;
}

}  // namespace dravik
