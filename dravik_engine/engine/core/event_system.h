#pragma once
// Chained and random events and their choices: the daily draw, the conditions
// that decide who an event happens to and what it refers to, firing it (a
// pending decision for a player, an instant choice for a computer country) and
// the effects of a choice.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/json_fwd.h"

namespace dravik {

class Sim;
struct EventChoiceDef;
struct GameSettings;
struct EventDef;
struct PendingEvent;

/// What one firing of an event refers to.
struct EventContext {
  std::optional<int> province;
  std::optional<int> neighbor;
  std::optional<std::string> city;

  bool operator==(const EventContext&) const = default;
};

/// One line of a choice's description: (Arabic text, good for the country).
using ChoiceLine = std::pair<std::string, bool>;

class EventSystem {
 public:
  explicit EventSystem(Sim& sim);

  void daily();
  /// Removes the pending event, counts the answer and applies the choice. The
  /// command checks the choice against the catalogue first; here an out-of-range
  /// index applies nothing.
  void choose(const PendingEvent& pending, int choice);

  std::string fillText(std::string text, int country, const EventContext& context) const;
  static EventContext contextFor(const PendingEvent& pending);
  std::vector<ChoiceLine> describeChoice(const EventChoiceDef& choice, int country) const;
  void applyEffect(const json::object& effect, int country, const EventContext& context);

  /// A human country's daily chance of a random event: 1/24, or mpd/90 when an
  /// online round's minutes per day make that smaller.
  static double _humanChance(const GameSettings& settings);
  void _tryRandom(int country);
  void _fire(const EventDef& event, int country, EventContext context);
  bool _check(const json::object& condition, int country, EventContext& context);
  bool _pickProvince(int country, const std::function<bool(int)>& filter, EventContext& context);
  std::optional<std::string> _cityFor(int country, std::optional<int> province) const;
  void _apply(const EventDef& event, int choice, int country, const EventContext& context);

 private:
  Sim& sim_;
  std::vector<int> picks_;  // working buffer of _pickProvince
};

/// n(x) of the choice lines: thousands with one decimal and " ألف", whole from 10, else one decimal.
std::string eventNumber(double x);
/// "+" then eventNumber above 0, else eventNumber alone.
std::string eventSigned(double x);
/// Millions with a sign, as " مليون", " مليار" or " تريليون".
std::string eventMoney(double x);

}  // namespace dravik
