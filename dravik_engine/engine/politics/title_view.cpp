/*
 * Adapts the running simulation to the narrow view the title rules take, then answers title
 * queries by building a fresh view for each call.
 */
#include "engine/politics/title_view.h"

#include <utility>

#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/politics/honour_system.h"

namespace dravik {

// The president is read now, but the two callbacks read the simulation when called, through a
// captured reference.
TitleView titleView(const Sim& sim) {
  return TitleView{
      .state = sim.state,
      .president = sim.council().president(),
      .controlledCount =
          [&sim](int country) { return static_cast<int>(sim.index.controlled(country).size()); },
      .honours =
          [&sim](int country) {
            std::vector<PlayerTitle> out;
            // Strings are moved out of each honour, so honoursOf must return a list of its own.
            for (Honour& h : sim.honours().honoursOf(country))
              out.push_back({std::move(h.id), std::move(h.icon), std::move(h.title), std::move(h.description),
                             h.weight});
            return out;
          },
  };
}

std::vector<PlayerTitle> titlesOf(const Sim& sim, int country) {
  return titlesOf(titleView(sim), country);
}

std::optional<PlayerTitle> topTitleOf(const Sim& sim, int country) {
  return topTitleOf(titleView(sim), country);
}

}  // namespace dravik
