#pragma once
// Nuclear programmes, permits and strikes.

#include <optional>
#include <string>

namespace dravik {

class Sim;
struct Resolution;

class NuclearSystem {
 public:
  explicit NuclearSystem(Sim& sim);

  void daily();
  static std::string peopleAr(double count);
  /// The council's answer to a permit request: granted when it passed.
  void onPermitVoted(const Resolution& permit);
  /// A computer member's vote on the country's permit: +1, 0 or -1.
  int aiPermitVote(int member, int country) const;
  /// The round owner's tool: no programme, no warheads, no permit.
  void cancelProgram(int country);
  std::optional<std::string> requestPermit(int country);
  std::optional<std::string> startProgram(int country);
  std::optional<std::string> strike(int country, int province);

 private:
  Sim& sim_;
};

}  // namespace dravik
