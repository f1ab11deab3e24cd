#pragma once
// The computer opponents and the ministers of human countries.

namespace dravik {

class Sim;

class AiSystem {
 public:
  explicit AiSystem(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
