/*
 * Keeps the agreements by which one country bases its air wings on another's airfields. An
 * agreement begins in grant(), which request() calls at once for a willing computer-run host,
 * while a player host gets a proposal instead. It ends through _close(), called by end() on a
 * country's order and by daily() when war or the death of either side makes it void. The list
 * state.airHosts is the shared record, and basesFor() reads it to offer a wing its hosts'
 * airfields beside its own.
 */
#include "engine/navy_air/airspace_system.h"

#include <algorithm>

#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/war/military_system.h"
#include "model/game_state.h"

namespace dravik {

namespace {

constexpr int kRequestDays = 15;

}  // namespace

AirspaceSystem::AirspaceSystem(Sim& sim) : sim_(sim) {}

// Direction matters: A hosting B says nothing about B hosting A.
bool AirspaceSystem::hosts(int host, int guest) const {
  const auto& list = sim_.state.airHosts;
  return std::any_of(list.begin(), list.end(),
                     [&](const AirHost& a) { return a.host == host && a.guest == guest; });
}

// Returns (refusal, message): a refusal fills the first part and leaves the message empty, and
// success does the reverse. The checks run from plain impossibilities to the state of relations,
// and nothing changes until all of them pass.
std::pair<std::optional<std::string>, std::string> AirspaceSystem::request(int asker, int host) {
  GameState& s = sim_.state;
  const std::string hostName = s.nameOf(host);
  if (asker == host) return {"غير ممكن", ""};
  if (host < 0 || host >= s.n() || !s.countries[static_cast<std::size_t>(host)].alive)
    return {"الدولة غير موجودة", ""};
  if (s.atWar(asker, host)) return {"لا طلب من دولة في حرب معنا", ""};
  if (hosts(host, asker)) return {hostName + " تستضيف طيراننا بالفعل", ""};
  if (sim_.index.airBases(host).empty()) return {hostName + " لا تملك قاعدة جوية", ""};
  if (s.relation(asker, host) < 0) return {"العلاقات مع " + hostName + " لا تسمح", ""};
  // A request still waiting for an answer blocks a second one, so a player host is not flooded
  // with copies.
  const bool pending = std::any_of(s.proposals.begin(), s.proposals.end(), [&](const Proposal& p) {
    return p.type == ProposalType::airHost && p.from == asker && p.to == host;
  });
  if (pending) return {"طلبك السابق ما زال بانتظار الرد", ""};

  // Success here means only that the question was sent; no agreement exists yet.
  if (s.isPlayer(host)) {
    sim_.diplomacy().proposeTo(
        "تنقل أسرابها إلى قواعدنا الجوية وتنطلق منها لضرباتها، فتعبر أجواءنا بإذن. يُبلغنا كل هجوم ينطلق من "
        "أرضنا، "
        "ونستطيع إنهاء الاستضافة متى شئنا. انتبه: من تضربه قد يغضب منا.",
        asker, s.nameOf(asker) + " تطلب استضافة طيرانها في مطاراتنا", host, ProposalType::airHost, {},
        kRequestDays);
    return {std::nullopt, "أُرسل الطلب إلى " + hostName};
  }
  // The earlier check looked at the asker's view of the host; this one needs an alliance and the
  // host's own view of the asker. An ally at 29 refuses, at 30 it accepts.
  if (!s.allied(host, asker) || s.relation(host, asker) < 30)
    return {"رفضت " + hostName + " استضافة طيراننا", ""};
  grant(host, asker);
  return {std::nullopt, "وافقت " + hostName + ": انقل أسرابك إلى مطاراتها من بطاقة السرب"};
}

void AirspaceSystem::grant(int host, int guest) {
  GameState& s = sim_.state;
  // A repeated grant stops here, before it could report a second violation to the council, add a
  // duplicate record or notify the guest again.
  if (hosts(host, guest)) return;
  sim_.council().violate(host, guest, "air", "استضافت طيران " + s.nameOf(guest) + " في مطاراتها");
  s.airHosts.push_back(AirHost{guest, host, static_cast<int>(s.day)});
  sim_.notify(guest,
              SimNotice(NoticeKind::diplomacy,
                        s.nameOf(host) + " تستضيف طيراننا: انقل الأسراب إلى مطاراتها من بطاقة كل سرب"));
}

std::optional<std::string> AirspaceSystem::end(int actor, int other) {
  const auto& list = sim_.state.airHosts;
  auto it = std::find_if(list.begin(), list.end(), [&](const AirHost& a) {
    return (a.host == actor && a.guest == other) || (a.guest == actor && a.host == other);
  });
  if (it == list.end()) return "لا استضافة بيننا";
  _close(*it, sim_.state.nameOf(actor) + " أنهت استضافة الطيران");
  return std::nullopt;
}

// Removes the agreement first, then clears the guest's wings off the host's airfields, and tells
// both sides last.
void AirspaceSystem::_close(const AirHost& record, const std::string& reason) {
  GameState& s = sim_.state;
  const AirHost closing = record;  // the reference dies with the erase below
  s.airHosts.erase(std::find_if(s.airHosts.begin(), s.airHosts.end(), [&](const AirHost& a) {
    return a.guest == closing.guest && a.host == closing.host;
  }));
  // Airfields of the guest itself; when there are none, its wings cannot be rebased and are broken
  // up below.
  const std::vector<int>& home = sim_.index.airBases(closing.guest);
  std::vector<std::int64_t> disbanded;
  for (AirWing& wing : s.airWings) {
    if (wing.owner != closing.guest) continue;
    // Wings on ground the host does not control are left where they are, even if the guest owns
    // them.
    if (s.provinces[static_cast<std::size_t>(wing.base)].controller() != closing.host) continue;
    // The old order was given from the foreign base, so the wing goes home with a neutral mission
    // and no target.
    wing.mission = AirMission::support;
    wing.target.reset();
    if (!home.empty()) {
      wing.base = home.front();
    } else {
      // With no home airfield the aircraft return to the owner's depot, so the wing is lost but
      // its aircraft are not.
      for (const auto& [type, count] : wing.units)
        s.countries[static_cast<std::size_t>(wing.owner)].addDepot(type, count);
      // Only the id is noted, because erasing from airWings inside the loop over it would break
      // the iteration.
      disbanded.push_back(wing.id);
    }
  }
  std::erase_if(s.airWings, [&](const AirWing& w) {
    return std::find(disbanded.begin(), disbanded.end(), w.id) != disbanded.end();
  });
  sim_.military().invalidatePower();
  sim_.notify(closing.guest, SimNotice(NoticeKind::warning, reason + ": عادت أسرابنا من " +
                                                                s.nameOf(closing.host) + " إلى الوطن"));
  sim_.notify(closing.host,
              SimNotice(NoticeKind::info, reason + ": غادرت أسراب " + s.nameOf(closing.guest) + " مطاراتنا"));
}

void AirspaceSystem::daily() {
  const GameState& s = sim_.state;
  if (s.medieval()) return;
  const auto alive = [&s](int c) {
    return c >= 0 && c < s.n() && s.countries[static_cast<std::size_t>(c)].alive;
  };
  // A copy is walked because _close() erases from state.airHosts.
  const std::vector<AirHost> agreements = s.airHosts;
  for (const AirHost& a : agreements) {
    if (!alive(a.host) || !alive(a.guest) || s.atWar(a.host, a.guest)) _close(a, "انتهت استضافة الطيران");
  }
}

// A wing must fit as a whole. With capacity 100 and 80 aircraft present, 20 more fit and 21 do
// not.
bool AirspaceSystem::_hasRoom(int province, std::int64_t aircraft) const {
  return sim_.military().airBaseCapacity(province) -
             static_cast<double>(sim_.military().aircraftAt(province)) >=
         static_cast<double>(aircraft);
}

std::vector<int> AirspaceSystem::basesFor(const AirWing& wing) const {
  std::vector<int> fields = sim_.index.airBases(wing.owner);
  for (const AirHost& a : sim_.state.airHosts) {
    if (a.guest != wing.owner) continue;
    const auto& theirs = sim_.index.airBases(a.host);
    fields.insert(fields.end(), theirs.begin(), theirs.end());
  }
  std::vector<int> out;
  for (int p : fields) {
    // Skips the wing's present base and any airfield already listed, while keeping own airfields
    // ahead of the hosts'.
    if (p == wing.base || std::find(out.begin(), out.end(), p) != out.end()) continue;
    if (_hasRoom(p, wing.total())) out.push_back(p);
  }
  return out;
}

}  // namespace dravik
