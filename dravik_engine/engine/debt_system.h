#pragma once
// Loans between countries.

namespace dravik {

class Sim;
struct Resolution;

class DebtSystem {
 public:
  explicit DebtSystem(Sim& sim);

  void daily();
  /// The council's verdict on a lender's complaint.
  void enforce(Resolution& resolution);

 private:
  Sim& sim_;
};

}  // namespace dravik
