#pragma once
// A fixture world for the message tests: Arvand played, a bloc of Arvand and
// Kestria, Arvand and Sundar on the council, and helpers that fill channels.

#include <string>
#include <string_view>

#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik::test {

namespace country = fixture::country;

inline std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

inline constexpr char kTooMany[] = "أرسلت رسائل كثيرة اليوم، انتظر حتى الغد";
inline constexpr char kEmptyText[] = "اكتب نص الرسالة";

struct MessageWorld {
  Sim sim{fixtureState(), nullptr};
  GameState& s = sim.state;
  MessageSystem& m = sim.messages();

  MessageWorld() {
    s.day = 50;
    Bloc bloc;
    bloc.id = "north";
    bloc.name = "الشمال";
    bloc.members = {country::arvand, country::kestria};
    s.blocs.push_back(bloc);
    s.council.permanent = {country::arvand, country::sundar};
    const char* leaders[] = {"رستم", "بلقيس", "كسرى", "سندباد", "ميرا"};
    for (int c = 0; c < country::count; ++c) s.countries[static_cast<std::size_t>(c)].leader = leaders[c];
  }

  /// An online round at one real hour per game day: a real day is 24 game days.
  void goOnline(std::vector<int> humans) {
    s.settings.online = true;
    s.settings.minutesPerDay = 60;
    s.humans = humans;
    s.players = std::move(humans);
  }

  /// Stores a message of an earlier day without going through the checks.
  LeaderMessage& stored(std::int64_t from, std::int64_t to, std::string text = "قديم",
                        std::optional<std::string> bloc = std::nullopt) {
    LeaderMessage msg;
    msg.id = s.newId();
    msg.day = s.day - 1;
    msg.from = from;
    msg.to = to;
    msg.text = std::move(text);
    msg.bloc = std::move(bloc);
    s.messages.push_back(std::move(msg));
    return s.messages.back();
  }

  double stat(const std::string& key) const { return s.stats.valueOr(key, -1); }
  std::vector<std::string> noticeTexts() const {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices) out.push_back(n.text);
    return out;
  }
};

}  // namespace dravik::test
