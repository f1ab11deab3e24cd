// The owner's player list: every account taking part in the running round or
// banned, with its details, country, standing and what the owner may do with
// it; beside it the accounts ready to take a country over and the free countries.

#include "admin_players.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/navy_air/nuclear_system.h"
#include "engine/season/season_system.h"
#include "player_registry.h"
#include "round_broadcast.h"
#include "rules/era.h"
#include "seating.h"
#include "teams.h"

namespace dravik {

namespace {

// Countries past this count are left out of the answer, with no mark that the list was cut.
constexpr std::size_t kFreeListed = 60;

}  // namespace

AdminPlayers::AdminPlayers(Wiring wiring) : w_(std::move(wiring)) {}

// Builds one row for each listed account, paired with its points as a sort key; the key is dropped
// once the rows are in order.
json::array AdminPlayers::_adminPlayers() const {
  const GameState& world = w_.round->state();
  ScopedEra era(world.era);
  Sim& sim = *w_.round->sim;
  const std::int64_t current = w_.round->id;
  const UtcTime now = w_.clock();
  std::vector<std::pair<double, json::object>> rows;
  for (const auto& owned : w_.players->all()) {
    const PlayerRecord& a = *owned;
    // The team country: the one assisted in this round, else the one asked for.
    std::optional<std::int64_t> team;
    bool assisting = false;
    // The team fields count only when they belong to the running round, and a country being
    // assisted wins over one still asked for.
    if (a.aRnd == current) {
      if (a.aOf) {
        team = a.aOf;
        assisting = true;
      } else {
        team = a.aPen;
      }
    }
    const bool ours = a.round == current;
    // A country or registration left from another round does not count: with round 7 running, an
    // account whose round is 6 and which has no team is listed only if banned.
    const bool inRound = team || (ours && (a.reg || a.country));
    if (!inRound && !a.ban) continue;
    const std::optional<int> country =
        ours && a.country ? std::optional<int>(static_cast<int>(*a.country)) : std::nullopt;
    // The country is used as an index below, so its range is checked first. One outside it still
    // gets a row, with null points and rank and no nuclear figures.
    const bool inWorld = country && *country >= 0 && *country < world.n();

    json::object row{{"token", a.token}};
    for (const auto& [key, value] : a.contactJson()) row[key] = value;
    if (team)
      row["teamAr"] = std::string(assisting ? "مساعد في" : "ينتظر قبوله في") + " " +
                      world.nameOf(static_cast<int>(*team));
    // Stands for no score, so that these accounts sort after a country with 0 points.
    double points = -1;
    if (country) {
      row["countryAr"] = world.nameOf(*country);
      if (inWorld) {
        // Rounded before it becomes the sort key, so the order follows the numbers shown: 10.4 and
        // 9.6 both count as 10 and tie.
        points = static_cast<double>(std::llround(sim.season().points(*country)));
        row["points"] = static_cast<std::int64_t>(points);
        row["rank"] = world.countries[static_cast<std::size_t>(*country)].rank;
      } else {
        row["points"] = nullptr;
        row["rank"] = nullptr;
      }
    } else {
      row["countryAr"] = nullptr;
      row["points"] = nullptr;
      row["rank"] = nullptr;
    }
    row["online"] = w_.members.online(a.token);
    row["seen"] = writeUtcTime(a.seen);
    row["gold"] = a.gold;
    row["supporter"] = a.sup;
    row["idleExempt"] = a.ie;
    row["banned"] = a.ban;
    row["suspended"] = a.susp;
    row["banReason"] = a.banR;
    row["inRound"] = inRound;
    if (country) row["canHandover"] = !w_.teams.handoverBlocker(a).has_value();
    if (inWorld) {
      const double progress = world.countries[static_cast<std::size_t>(*country)].nuclearProgress;
      // Sent only while the work is under way. Rounding down keeps an unfinished one below 100:
      // 0.999 shows as 99.
      if (progress > 0 && progress < 1) {
        row["nuke"] = static_cast<std::int64_t>(std::floor(progress * 100));
        row["nukeLeft"] = static_cast<std::int64_t>(std::llround(sim.nuclear().timeLeft(*country)));
      }
    }
    // A code that has run out is left off the row, and one ending exactly now counts as run out.
    if (!a.tvC.empty() && a.tvU && *a.tvU > now) {
      row["takeoverCode"] = a.tvC;
      row["takeoverUntil"] = writeUtcTime(*a.tvU);
    }
    rows.emplace_back(points, std::move(row));
  }
  // Highest points first; the stable sort leaves ties, among them the accounts without a score, in
  // the order the registry gave them.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  json::array out;
  out.reserve(rows.size());
  for (auto& [points, row] : rows) out.push_back(std::move(row));
  return out;
}

json::object AdminPlayers::playersJson() const {
  json::array free;
  // During registration the free list stays empty, though its key is still sent.
  if (!w_.round->registration) {
    const GameState& world = w_.round->state();
    for (int c : w_.seating.freeCountries()) {
      if (free.size() >= kFreeListed) break;
      // One index reads the id from the atlas and the name from the world, so both must hold the
      // countries in the same order.
      free.push_back(
          json::object{{"id", w_.atlas->countries[static_cast<std::size_t>(c)].id}, {"ar", world.nameOf(c)}});
    }
  }
  return json::object{{"list", _adminPlayers()},
                      {"spare", w_.teams.spareLeaders()},
                      {"awayLimit", w_.settings.autopilotHours},
                      {"free", std::move(free)}};
}

}  // namespace dravik
