#pragma once
// Money between online players: first-days lock, weekly cap and held payments.
// Everything the guard decides lives in the world (the held transfers, the
// weekly windows in the statistics); only the linked accounts are memory.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace dravik {

class Sim;

class TransferGuard {
 public:
  explicit TransferGuard(Sim& sim);

  /// Pair keys of countries whose players share a device or an address. Not
  /// saved: the round server clears and refills it.
  std::set<std::string> linked;

  /// "3_7" for both (3, 7) and (7, 3).
  static std::string pair(int a, int b);
  bool isLinked(int a, int b) const;
  /// True online when both countries are held by accounts, present or away.
  bool _between(int from, int to) const;

  /// Real hours left of the country's first days in the round (game days
  /// without real time); 0 when over or not enrolled.
  std::int64_t newHoursLeft(int country) const;
  /// 10% of the country's GDP.
  double weeklyCap(int country) const;
  /// What the country has sent players in its open window; 0 when none is open.
  double sentThisWeek(int country) const;
  double weeklyLeft(int country) const;
  /// Adds a payment to the country's window, opening one when none is open.
  void count(int country, double amount);

  /// Why a payment may not go ahead, or none. Callers ask before they pay.
  std::optional<std::string> blocker(int payer, int payee, double amount) const;
  /// Why the country may not offer land to players yet, or none.
  std::optional<std::string> landBlocker(int country) const;
  /// Takes the money, logs it and credits it or holds it; true when held.
  bool pay(int payer, int payee, std::string_view kind, std::string_view note, double amount);

  /// Releases the held transfers that are due.
  void daily();
  /// Pays a held transfer now; "التحويل غير موجود" for an unknown id.
  std::optional<std::string> release(std::int64_t id);
  /// Gives a held transfer back to its payer; "التحويل غير موجود" for an unknown id.
  std::optional<std::string> cancel(std::int64_t id);

 private:
  /// "(بقي 22 ساعة)", or the game days without real time.
  std::string _leftText(std::int64_t left) const;

  Sim& sim_;
};

}  // namespace dravik
