#pragma once
// Futures contracts on goods.

namespace dravik {

class Sim;

class FuturesSystem {
 public:
  explicit FuturesSystem(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
