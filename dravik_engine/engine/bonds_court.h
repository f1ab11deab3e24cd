#pragma once
// Government bonds, and the international court that judges breaches between countries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravik {

class Sim;

class BondSystem {
 public:
  explicit BondSystem(Sim& sim);

  void daily();

  // ---- reached by the player's commands ----
  std::optional<std::string> issue(int country, int days, double total, double coupon);
  std::optional<std::string> buy(int country, std::int64_t bondId, double amount);
  std::optional<std::string> cancel(int country, std::int64_t bondId);

 private:
  Sim& sim_;
};

class CourtSystem {
 public:
  explicit CourtSystem(Sim& sim);

  void daily();
  /// Recorded by treaty breaches and declarations of war.
  void grievance(int victim, int offender, std::string_view kind, std::string_view text);
  std::optional<std::string> cancel(int country, std::int64_t caseId);

  // ---- reached by the player's commands ----
  std::optional<std::string> file(int plaintiff, int defendant, std::string_view kind);
  std::optional<std::string> vote(int country, std::int64_t caseId, bool guilty);

 private:
  Sim& sim_;
};

}  // namespace dravik
