#include "engine/diplomacy/peace_offers.h"

#include "data/world_atlas.h"
#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "model/json_util.h"

namespace dravik {

namespace {

constexpr int kOfferDays = 15;
// The letter names this many provinces and counts the rest.
constexpr std::size_t kNamedProvinces = 12;
// The non-aggression treaty that follows every peace, in game days.
constexpr double kTruceDays = 730;

}  // namespace

PeaceTerms offeredPeaceTerms(const GameState& state, int country, const PeaceTerms& terms) {
  PeaceTerms offered;
  offered.white = terms.white;
  if (terms.white) return offered;
  for (int p : terms.annex) {
    // Only land the offering country holds itself can be handed over.
    if (p < 0 || static_cast<std::size_t>(p) >= state.provinces.size()) continue;
    if (state.provinces[static_cast<std::size_t>(p)].occupier == country) offered.annex.push_back(p);
  }
  offered.reparations = terms.reparations;
  offered.vassal = terms.vassal;
  return offered;
}

json::object peaceProposalPayload(const War& war, int country, const PeaceTerms& offered) {
  json::array annex;
  for (int p : offered.annex) annex.push_back(p);
  return json::object{{"war", war.id},
                      {"white", offered.white},
                      {"annex", std::move(annex)},
                      {"reparations", offered.reparations},
                      {"vassal", offered.vassal},
                      {"winnerIsAttacker", war.onAttackerSide(country)}};
}

std::string peaceTermsAr(const GameState& state, const PeaceTerms& terms, int country) {
  std::string name = state.nameOf(country);
  std::vector<std::string> lines;
  if (terms.white) {
    lines.push_back("تقترح " + name +
                    " سلاماً أبيض: تنتهي الحرب، ويعود كل إقليم محتل لصاحبه، بلا تعويضات ولا تبعية.");
  } else {
    lines.push_back("شروط " + name + " للسلام:");
    if (!terms.annex.empty()) {
      const auto n = static_cast<long long>(terms.annex.size());
      // The verb after the count agrees with it: one, two, or a plural of things.
      const char* held = n == 1 ? " تحتله الآن: " : n == 2 ? " تحتلهما الآن: " : " تحتلها الآن: ";
      std::string line = "• ضم " + countedText(n, nouns::province, CountCase::after) + held;
      const auto& provinces = state.atlasRef().provinces;
      for (std::size_t i = 0; i < terms.annex.size() && i < kNamedProvinces; ++i) {
        if (i > 0) line += "، ";
        int p = terms.annex[i];
        if (p >= 0 && static_cast<std::size_t>(p) < provinces.size())
          line += provinces[static_cast<std::size_t>(p)].nameAr;
      }
      if (terms.annex.size() > kNamedProvinces) {
        line += " و" + std::to_string(terms.annex.size() - kNamedProvinces) + " غيرها";
      }
      lines.push_back(std::move(line));
    }
    if (terms.reparations > 0) {
      lines.push_back("• تعويضات حرب: " + actions::wholeMillions(terms.reparations) +
                      " مليون دولار تُدفع من خزينتكم");
    }
    if (terms.vassal) lines.push_back("• تبعية سياسية: تصبح دولتكم تابعة لها");
    lines.push_back("• وكل إقليم محتل غير مذكور يعود لصاحبه.");
  }
  const GameSettings& settings = state.settings;
  double minutes = settings.realMinutesPerDay();
  std::string span =
      settings.online && minutes > 0
          ? "سنتان في اللعبة (حوالي " + DiplomacySystem::realSpanAr(kTruceDays * minutes) + " بالوقت الحقيقي)"
          : "سنتان";
  lines.push_back("بعد السلام: معاهدة عدم اعتداء بين كل أطراف الحرب مدتها " + span + ".");

  std::string letter;
  for (const std::string& line : lines) {
    if (!letter.empty()) letter += "\n";
    letter += line;
  }
  return letter;
}

CommandResult offerPeace(Sim& sim, int country, War& war, const PeaceTerms& terms) {
  GameState& state = sim.state;
  bool attacker = war.onAttackerSide(country);
  const std::vector<std::int64_t>& enemies = attacker ? war.defenders : war.attackers;
  // A war whose other side has emptied has nobody to accept terms.
  if (enemies.empty() || enemies.front() < 0 || enemies.front() >= state.n()) {
    throw MalformedCommand("the war has no enemy leader");
  }
  int enemy = static_cast<int>(enemies.front());
  PeaceTerms offered = offeredPeaceTerms(state, country, terms);

  if (state.isPlayer(enemy)) {
    sim.diplomacy().proposeTo(peaceTermsAr(state, offered, country), country,
                              "عرض سلام من " + state.nameOf(country), enemy, ProposalType::peace,
                              peaceProposalPayload(war, country, offered), kOfferDays);
    return CommandResult::done("أُرسل عرض السلام إلى " + state.nameOf(enemy));
  }
  double chance = sim.war().acceptance(war, offered, enemy);
  // A refused command leaves the world as it was, its generator too: the answer is drawn, and the
  // draw is taken back when the enemy says no (the same terms the same day get the same answer).
  const std::int64_t beforeDraw = state.rng.savedState();
  if (state.rng.nextDouble() < chance) {
    sim.war().makePeace(war, offered, attacker);
    return CommandResult::done("قبل العدو شروط السلام!");
  }
  state.rng.restoreState(beforeDraw);
  return CommandResult::fail("رفض " + state.nameOf(enemy) + " العرض");
}

}  // namespace dravik
