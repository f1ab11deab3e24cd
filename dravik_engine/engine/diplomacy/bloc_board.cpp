/*
 * Ranks the blocs by the season points of their best living player members. standings reads the
 * sim's state afresh on each call and keeps nothing between calls: it gathers the points, sorts
 * them within a bloc, adds up the score, then sorts the rows and numbers them. Rows point at blocs
 * inside the state, so they must not be used after the bloc list changes.
 */
#include "engine/diplomacy/bloc_board.h"

#include <algorithm>

#include "engine/core/sim.h"
#include "engine/season/season_scoring.h"
#include "engine/season/season_system.h"

namespace dravik {

namespace {

constexpr std::size_t kCounted = seasonScoring::kBlocCounted;
constexpr double kPerMember = seasonScoring::kBlocPerMember;

}  // namespace

BlocBoard::BlocBoard(const Sim& sim) : sim_(sim) {}

std::vector<BlocStanding> BlocBoard::standings() const {
  const GameState& s = sim_.state;
  std::vector<BlocStanding> rows;
  for (const Bloc& bloc : s.blocs) {
    std::vector<std::pair<int, double>> counted;
    for (std::int64_t m : bloc.members) {
      const int c = static_cast<int>(m);
      if (s.isPlayer(c) && s.countries.at(static_cast<std::size_t>(c)).alive)
        counted.emplace_back(c, sim_.season().points(c));
    }
    if (counted.empty()) continue;
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    BlocStanding row{.bloc = &bloc};
    const std::size_t best = std::min(kCounted, counted.size());
    for (std::size_t i = 0; i < counted.size(); ++i) {
      row.members.push_back(counted[i].first);
      if (i < best) row.score += counted[i].second;
    }
    // The bonus covers only the members whose points were added, so a bloc gains nothing from
    // members beyond kCounted.
    row.score += kPerMember * static_cast<double>(best);
    rows.push_back(std::move(row));
  }
  // Equal scores go to the larger row, then the earlier founding, then the lower id.
  std::stable_sort(rows.begin(), rows.end(), [](const BlocStanding& a, const BlocStanding& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.members.size() != b.members.size()) return a.members.size() > b.members.size();
    if (a.bloc->founded != b.bloc->founded) return a.bloc->founded < b.bloc->founded;
    return a.bloc->id < b.bloc->id;
  });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].place = static_cast<int>(i) + 1;
  return rows;
}

}  // namespace dravik
