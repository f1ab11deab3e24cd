#pragma once
// Medieval royal houses: calendar, crises, births, deaths, marriages, fealty.

#include <optional>
#include <string>
#include <utility>

namespace dravik {

class Sim;
struct Treaty;

class DynastySystem {
 public:
  explicit DynastySystem(Sim& sim);

  void daily();
  std::string breakFealty(int country, Treaty& treaty);
  std::optional<std::string> marriageBlocker(int a, int b) const;
  void marry(int a, int b);
  std::pair<bool, std::string> proposeMarriage(int country, int other);

 private:
  Sim& sim_;
};

}  // namespace dravik
