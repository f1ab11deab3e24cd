#pragma once
// Loans of the World Bank.

namespace dravik {

class Sim;

class BankSystem {
 public:
  explicit BankSystem(Sim& sim);

  void daily();
  bool inDefault(int country) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
