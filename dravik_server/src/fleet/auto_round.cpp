/*
 * Opens one more sim round, on the machine with the fewest rounds, once every open sim round known
 * here and on the ready nodes reports itself full. pass collects the states, asking the nodes one
 * after another, and then decides in open. Node answers are posted back to the strand, since the
 * collected states and busy have no lock. An answer other than 200 ends the pass without a new
 * round.
 */
#include "fleet/auto_round.h"

#include <boost/json.hpp>

#include <algorithm>

#include "model/json_util.h"
#include "shared_records.h"
#include "strand_check.h"

namespace dravik {

AutoRounds::AutoRounds(Wiring wiring) : w_(std::move(wiring)) {}

void AutoRounds::pass(std::function<void()> done) {
  DRAVIK_ON_STRAND(*this);
  auto finish = [this, done] {
    // Cleared before done runs, so done may start another pass.
    busy = false;
    if (done) done();
  };
  // These early exits call done and not finish, because busy may belong to a pass still under way.
  if (!w_.settings.autoRounds || !w_.status.isHub() || !w_.nodes->cloudflare() || busy)
    return done ? done() : void();
  for (const NodeRecord& r : w_.nodes->records())
    if (r.status == "installing" || r.status == "updating") return done ? done() : void();
  busy = true;
  // Every continuation ends the pass on a failure, so the flag never sticks.
  auto guarded = [this, finish](const std::function<void()>& work) {
    try {
      work();
    } catch (const std::exception& e) {
      w_.log(std::string("automatic rounds failed: ") + e.what());
      finish();
    }
  };
  guarded([&] {
    auto states = std::make_shared<std::vector<json::object>>();
    states->push_back(w_.records->registryState("", ""));
    auto targets = std::make_shared<std::vector<NodeRecord>>();
    for (const NodeRecord& r : w_.nodes->records())
      if (r.status == "ready") targets->push_back(r);

    auto open = [this, states, finish, guarded] {
      guarded([&] {
        bool anyOpen = false;
        for (const json::object& s : *states) {
          const json::value* o = s.if_contains("open");
          if (!o || !o->is_bool() || !o->get_bool()) continue;
          const json::value* m = s.if_contains("mode");
          // A state without a mode counts as sim, and below one without "full" counts as not full,
          // which ends the pass.
          if ((m && m->is_string() ? std::string(m->get_string()) : std::string("sim")) != "sim") continue;
          anyOpen = true;
          const json::value* full = s.if_contains("full");
          if (!full || !full->is_bool() || !full->get_bool()) return finish();
        }
        // With no sim round open at all, nothing is opened.
        if (!anyOpen) return finish();
        w_.nodes->whenMainIp([this, finish, guarded] {
          guarded([&] {
            json::array machines = w_.nodes->machines();
            if (machines.empty()) return finish();
            std::vector<json::object> sorted;
            for (json::value& m : machines) sorted.push_back(std::move(m.get_object()));
            // Stable, so a tie keeps the order of machines(): with 2, 1 and 1 rounds the second
            // machine is taken.
            std::stable_sort(sorted.begin(), sorted.end(), [](const json::object& a, const json::object& b) {
              return jsonInt(a.at("rounds")) < jsonInt(b.at("rounds"));
            });
            const std::string machine(sorted.front().at("id").as_string());
            const auto [record, refusal] = w_.nodes->addRound(machine, "", "sim");
            if (refusal) {
              w_.log("could not open a new round: " + *refusal);
            } else {
              w_.log("all open rounds are full: opening " + record->name + " (" + record->domain + ") on " +
                     w_.nodes->hostOf(*record));
            }
            finish();
          });
        });
      });
    };
    const std::string body = writeJson(json::object{{"phone", ""}, {"device", ""}});
    // The lambda gets itself as self because it cannot name itself, and each answer handler keeps
    // a copy after pass has returned. With two targets it asks 0 and 1, then calls open at 2.
    auto step = [this, states, targets, body, open, finish, guarded](const auto& self,
                                                                     std::size_t i) -> void {
      if (i >= targets->size()) return open();
      w_.nodes->forward(
          (*targets)[i], "POST", "/admin/registry/state", body,
          [this, self, i, states, finish, guarded](int status, std::string answer) {
            w_.strand.post([self, i, states, finish, guarded, status, answer = std::move(answer)] {
              guarded([&] {
                if (status != 200) return finish();
                json::value v = parseJson(answer);
                // An answer that is no object becomes an empty one, which open skips as not open.
                states->push_back(v.is_object() ? std::move(v.get_object()) : json::object{});
                self(self, i + 1);
              });
            });
          });
    };
    step(step, 0);
  });
}

}  // namespace dravik
