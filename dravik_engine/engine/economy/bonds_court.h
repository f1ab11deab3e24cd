#pragma once
// Government bonds, and the international court that judges breaches between countries.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravik {

class Sim;
struct Bond;

class BondSystem {
 public:
  explicit BondSystem(Sim& sim);

  void daily();

  // ---- queries of the bonds panel ----
  std::vector<const Bond*> issuedBy(int country) const;
  /// The issues still on sale.
  std::vector<const Bond*> market() const;
  /// Millions as the players read them: millions, billions or trillions.
  static std::string _money(double millions);

  // ---- reached by the player's commands ----
  std::optional<std::string> issue(int country, int days, double total, double coupon);
  std::optional<std::string> buy(int country, std::int64_t bondId, double amount);
  std::optional<std::string> cancel(int country, std::int64_t bondId);

 private:
  void _mature(std::int64_t bondId);

  Sim& sim_;
};

class CourtSystem {
 public:
  explicit CourtSystem(Sim& sim);

  void daily();
  /// Recorded by treaty breaches and declarations of war.
  void grievance(int victim, int offender, std::string_view kind, std::string_view text);
  /// The round administrator withdraws an open case.
  std::optional<std::string> cancel(std::int64_t caseId);

  // ---- queries of the court panel ----
  /// (kind, text) of every grievance the victim may still bring against the offender.
  std::vector<std::pair<std::string, std::string>> grievances(int victim, int offender) const;
  std::vector<int> defendants(int victim) const;
  double claimFor(int defendant) const;

  // ---- reached by the player's commands ----
  std::optional<std::string> file(int plaintiff, int defendant, std::string_view kind);
  std::optional<std::string> vote(int country, std::int64_t caseId, bool guilty);

 private:
  void _verdict(std::int64_t caseId);

  Sim& sim_;
  // The texts of recorded grievances; not saved, a loaded world falls back on
  // the default text of each kind.
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace dravik
