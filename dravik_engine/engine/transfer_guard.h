#pragma once
// Money between online players: first-days lock, weekly cap and held payments.

#include <optional>
#include <string>
#include <string_view>

namespace dravik {

class Sim;

class TransferGuard {
 public:
  explicit TransferGuard(Sim& sim);

  void daily();
  std::optional<std::string> blocker(int payer, int payee, double amount) const;
  bool isLinked(int a, int b) const;
  std::optional<std::string> landBlocker(int country) const;
  /// True when the payment is held for review.
  bool pay(int payer, int payee, std::string_view kind, std::string_view note, double amount);

 private:
  Sim& sim_;
};

}  // namespace dravik
