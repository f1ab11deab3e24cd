#include "engine/commands/deal_warning.h"

#include <algorithm>
#include <limits>

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "model/json_util.h"

namespace dravik {

namespace {

/// The argument as a whole number; none when missing, null or not a number.
std::optional<std::int64_t> idOf(const GameCommand& command, std::string_view key) {
  const json::value* v = command.a.if_contains(key);
  if (!v || !v->is_number()) return std::nullopt;
  double x = v->to_number<double>();
  if (!(x > -9.2e18 && x < 9.2e18)) return std::nullopt;  // no id lies out there
  if (v->is_int64()) return v->get_int64();
  return static_cast<std::int64_t>(x);
}

/// A partner named directly by the argument: -1 when it is missing, which the council answers with nothing.
int partnerOf(const GameCommand& command, std::string_view key) {
  std::optional<std::int64_t> id = idOf(command, key);
  if (!id || *id < 0 || *id > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(*id);
}

template <class Record>
std::optional<int> sellerOf(const std::vector<Record>& records, std::optional<std::int64_t> id) {
  if (!id) return std::nullopt;
  auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == *id; });
  if (it == records.end()) return std::nullopt;
  return static_cast<int>(it->seller);
}

/// The sanction field of accepting a proposal of the type; none for the types that are no dealing.
std::optional<std::string> proposalMeasure(ProposalType type) {
  switch (type) {
    case ProposalType::treaty:
      return "diplomacy";
    case ProposalType::loan:
      return "finance";
    case ProposalType::airHost:
      return "air";
    case ProposalType::armsSale:
      return "arms";
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Dealing> dealOf(const GameState& state, const GameCommand& command) {
  const std::string& type = command.t;
  if (type == "buyArms") return Dealing{partnerOf(command, "from"), {"arms"}};
  if (type == "milAid") return Dealing{partnerOf(command, "c"), {"arms"}};
  if (type == "aid") return Dealing{partnerOf(command, "c"), {"finance"}};
  if (type == "visit" || type == "treaty") return Dealing{partnerOf(command, "c"), {"diplomacy"}};
  if (type == "buyOffer") {
    std::optional<int> seller = sellerOf(state.offers, idOf(command, "id"));
    if (!seller) return std::nullopt;
    return Dealing{*seller, {"trade", "arms", "energy"}};
  }
  if (type == "landBuy" || type == "landBid") {
    std::optional<int> seller = sellerOf(state.landSales, idOf(command, "id"));
    if (!seller) return std::nullopt;
    return Dealing{*seller, {"trade"}};
  }
  if (type == "respond") {
    const json::value* ok = command.a.if_contains("ok");
    if (!ok || !ok->is_bool() || !ok->get_bool()) return std::nullopt;
    std::optional<std::int64_t> id = idOf(command, "id");
    if (!id) return std::nullopt;
    // Whoever it is addressed to: the client asks before the engine checks.
    auto it = std::find_if(state.proposals.begin(), state.proposals.end(),
                           [&](const Proposal& p) { return p.id == *id; });
    if (it == state.proposals.end()) return std::nullopt;
    std::optional<std::string> measure = proposalMeasure(it->type);
    if (!measure) return std::nullopt;
    return Dealing{static_cast<int>(it->from), {*measure}};
  }
  return std::nullopt;
}

std::optional<std::string> dealWarning(const Sim& sim, int country, const GameCommand& command) {
  std::optional<Dealing> dealing = dealOf(sim.state, command);
  if (!dealing) return std::nullopt;
  return sim.council().dealWarning(country, dealing->partner, dealing->measures);
}

}  // namespace dravik
