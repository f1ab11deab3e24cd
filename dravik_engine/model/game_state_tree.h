#pragma once
// A full state's tree for a cut that writes some of its sections itself,
// from ones it wrote before or kept apart.

#include "model/json_fwd.h"
#include "model/run_jobs.h"

namespace dravik {

struct GameState;

/// The sections of a state's tree; one not asked for is left null in its place.
struct TreeSections {
  bool tables = true;     // "relations" and "knowledge"
  bool provinces = true;  // "provinces"
  bool countries = true;  // "countries"
  bool letters = true;    // "messages"
};

/// GameState::toJson(run) with the sections not asked for left null. The
/// current JSON storage must take nodes from several threads at once.
json::object stateTree(const GameState& state, const RunJobs& run, const TreeSections& sections);

}  // namespace dravik
