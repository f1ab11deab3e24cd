// The cross-server registry: its key, the state of a phone or device in this
// round, and the search for the server where a player plays.

#include "shared_records.h"

#include <algorithm>
#include <memory>

#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/politics/title_view.h"
#include "fleet/node_manager.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/http_client.h"
#include "net/json_reply.h"
#include "net/worker_pool.h"
#include "online/player_name.h"
#include "player_registry.h"
#include "rules/foul_words.h"
#include "seating.h"
#include "security/credentials.h"
#include "security/secret_hash.h"

namespace dravik {

// ---- the registry --------------------------------------------------------------------------------

std::string SharedRecords::storedRegistryKey() const {
  const std::string key = _srField(w_.registry, "key");
  return key.size() >= kSrShortestRegistryKey ? key : std::string();
}

std::string SharedRecords::registryKey() {
  // A stored key that is long enough comes back as it is, without a write, so repeated calls give
  // the same key. A stored text of 23 characters counts as missing and leads to a new draw.
  std::string key = storedRegistryKey();
  if (!key.empty()) return key;
  key = w_.changes.newCode(kSrRegistryKeyLength);
  // The whole record is replaced, so any other field it held, such as a url, is gone after the
  // draw.
  w_.registry = json::object{{"key", key}};
  writeAtomic(_file("registry.json"), writeJson(w_.registry));
  return key;
}

json::object SharedRecords::registryState(const std::string& rawPhone, const std::string& device) const {
  // Cleaned here, so a caller may pass the phone as the player typed it.
  const std::string phone = RoundSeating::cleanPhone(rawPhone);
  bool has = false;
  // A closed server reports "has" as false whatever its accounts hold; the other fields are still
  // filled in.
  if (!w_.status.closed()) {
    for (const auto& a : w_.players->all()) {
      // An account counts only in the current round, with reg or country set, and while the
      // seating does not count it as fallen.
      if (a->round != w_.round->id || !(a->reg || a->country) || w_.seating.fell(*a)) continue;
      // Either value is enough for a match, but an empty one never matches. Without these checks a
      // request with no device would match an account whose device is empty too.
      if ((!phone.empty() && RoundSeating::samePhone(a->ph, phone)) ||
          (!device.empty() && a->device == device)) {
        has = true;
        break;
      }
    }
  }
  const int capacity = w_.members.capacity();
  // "full" compares the seated with the capacity, so 50 seated of 50 is full, while "registered"
  // counts the members separately.
  return json::object{{"has", has},
                      {"open", !w_.round->finished && !w_.status.closed()},
                      {"full", w_.seating.seated() >= capacity},
                      {"registered", static_cast<std::int64_t>(w_.members.registered().size())},
                      {"capacity", capacity},
                      {"mode", w_.settings.mode}};
}

void SharedRecords::findRegistration(const std::string& phone, const std::string& device,
                                     const std::string& from, const std::string& mode,
                                     std::function<void(std::optional<std::string>)> done) {
  // This server is asked first, and its yes calls done directly, before the function returns; the
  // later outcomes are posted to the strand.
  if (w_.settings.mode == mode && registryState(phone, device).at("has").as_bool())
    return done(w_.nodes->mainName());
  // The nodes are copied, so the search keeps its own list while it waits for answers, even if the
  // records change meanwhile.
  auto targets = std::make_shared<std::vector<NodeRecord>>();
  for (const NodeRecord& r : w_.nodes->records()) {
    if (r.status != "ready" || r.domain.empty()) continue;
    if (!from.empty() && from == "https://" + r.domain) continue;  // the asking node itself
    targets->push_back(r);
  }
  const std::string body = writeJson(json::object{{"phone", phone}, {"device", device}});
  // A lambda cannot name itself, so it receives itself as self. Each callback holds a copy, which
  // keeps targets and done alive until the last answer.
  auto step = [this, targets, body, mode, done = std::move(done)](const auto& self, std::size_t i) -> void {
    // With three targets, i = 3 means that none of them said yes.
    if (i >= targets->size()) return w_.strand.post([done] { done(std::nullopt); });
    const NodeRecord& target = (*targets)[i];
    w_.nodes->forward(target, "POST", "/admin/registry/state", body,
                      [this, self, i, mode, done, name = target.name](int status, std::string answer) {
                        if (status == 200) {
                          try {
                            const json::value v = parseJson(answer);
                            const json::object* o = v.if_object();
                            const json::value* has = o ? o->if_contains("has") : nullptr;
                            const json::value* m = o ? o->if_contains("mode") : nullptr;
                            const std::string theirs =
                                m && m->is_string() ? std::string(m->get_string()) : "sim";
                            // An answer without a mode counts as "sim", so it can only match a
                            // search for "sim".
                            if (has && has->is_bool() && has->get_bool() && theirs == mode) {
                              w_.strand.post([done, name] { done(name); });
                              return;
                            }
                          } catch (const std::exception&) {
                          }
                        }
                        // A refusal, an unreadable answer and a no all lead on to the next node;
                        // only a match ends the chain early.
                        self(self, i + 1);
                      });
  };
  step(step, 0);
}

void SharedRecords::registeredElsewhere(const json::object& body,
                                        std::function<void(std::optional<std::string>)> done) {
  const std::string phone = RoundSeating::cleanPhone(_srText(body.if_contains("phone")));
  const std::string device = trimmedText(_srText(body.if_contains("device")));
  if (phone.empty() && device.empty()) return done(std::nullopt);
  // A player found in this server's own round is not elsewhere, so no other server is asked.
  if (registryState(phone, device).at("has").as_bool()) return done(std::nullopt);
  // The hub searches the nodes itself; the empty from means that none is skipped as the asker.
  if (w_.status.isHub()) return findRegistration(phone, device, "", w_.settings.mode, std::move(done));
  const std::string url = _srField(w_.registry, "url");
  const std::string key = _srField(w_.registry, "key");
  if (url.empty() || key.empty()) return done(std::nullopt);
  HttpCall call;
  call.method = "POST";
  call.url = url + "/api/registry/where";
  call.headers = {{"Content-Type", "application/json"}};
  // "from" lets the main server leave this node out of its search, and "mode" limits the search to
  // rounds of the same kind.
  call.body = writeJson(json::object{{"key", key},
                                     {"phone", phone},
                                     {"device", device},
                                     {"from", w_.config.publicUrl},
                                     {"mode", w_.settings.mode}});
  call.connectLimit = std::chrono::seconds(8);
  call.headLimit = std::chrono::seconds(20);
  w_.http.send(std::move(call), [this, done = std::move(done)](HttpResult result) {
    // The result is moved to the strand, where the answer is read and done is called.
    w_.strand.post([this, done, result = std::move(result)] {
      std::optional<std::string> where;
      try {
        // Each failure is thrown to the one handler below, which logs it and answers none. An
        // answer without a text "round" also gives none, but is not logged.
        if (!result.ok()) throw std::runtime_error(result.failure);
        if (result.status != 200) throw std::runtime_error("HTTP " + std::to_string(result.status));
        const json::value v = parseJson(result.body);
        const json::object* o = v.if_object();
        if (!o) throw std::runtime_error("not a JSON object");
        if (const json::value* r = o->if_contains("round"); r && r->is_string())
          where = std::string(r->get_string());
      } catch (const std::exception& e) {
        w_.log(std::string("registry check failed: ") + e.what());
        where.reset();
      }
      done(where);
    });
  });
}

}  // namespace dravik
