#pragma once
// The standings of the blocs of an online round by their best players' points.

#include <vector>

namespace dravik {

class Sim;
struct Bloc;

struct BlocStanding {
  const Bloc* bloc = nullptr;
  std::vector<int> members;  // counted members, most points first
  double score = 0;
  int place = 0;  // from 1
};

class BlocBoard {
 public:
  explicit BlocBoard(const Sim& sim);

  /// Best first; a bloc without a living player member has no row.
  std::vector<BlocStanding> standings() const;

 private:
  const Sim& sim_;
};

}  // namespace dravik
