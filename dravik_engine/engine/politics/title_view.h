#pragma once
// The titles of a running world: its council, world index and honours behind
// the narrow view that the title rules read.

#include <optional>
#include <vector>

#include "rules/titles.h"

namespace dravik {

class Sim;

/// A view of the simulation for the title rules; valid while the Sim lives.
TitleView titleView(const Sim& sim);

/// The country's titles in the running world, best first.
std::vector<PlayerTitle> titlesOf(const Sim& sim, int country);
/// The country's best title in the running world, or none.
std::optional<PlayerTitle> topTitleOf(const Sim& sim, int country);

}  // namespace dravik
