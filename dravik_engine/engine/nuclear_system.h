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
  std::optional<std::string> requestPermit(int country);
  std::optional<std::string> startProgram(int country);
  std::optional<std::string> strike(int country, int province);

 private:
  Sim& sim_;
};

}  // namespace dravik
