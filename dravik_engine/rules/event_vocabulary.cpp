/*
 * Checks a loaded event catalogue against the known condition and effect types and gathers one
 * text line per fault, in catalogue order. Both public checks walk the events, make a fault
 * collector for each one and let it append to a shared list. The type is tested first, because it
 * decides which other keys must name something. The full check also covers effects and chains,
 * while the lighter one stops at condition types.
 */
#include "rules/event_vocabulary.h"

#include <algorithm>

#include "model/enums.h"
#include "model/json_util.h"
#include "rules/events.h"
#include "rules/goods.h"

namespace dravik {

namespace {

// Taking the array by reference lets the compiler deduce its length, so a type added to a
// vocabulary list needs no count changed here.
template <std::size_t N>
bool among(const std::string_view (&list)[N], std::string_view type) {
  return std::find(std::begin(list), std::end(list), type) != std::end(list);
}

// Gives nullptr both for an absent key and for a value that is not a string, so callers report the
// two alike. The pointer aims into the object and lasts only as long as it does.
const json::string* textAt(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v ? v->if_string() : nullptr;
}

// Reads the event's own faults into out, each line starting with the event's id.
class EventFaults {
 public:
  // Keeps a reference to out, which must outlive this object.
  EventFaults(const EventDef& event, std::vector<std::string>& out)
      : prefix_("event " + event.id + ": "), out_(out) {}

  void add(const std::string& what) { out_.push_back(prefix_ + what); }

  // The type of one condition or effect; none when it is missing or unknown (and then reported).
  std::optional<std::string> type(const json::object& o, std::string_view kind,
                                  bool known(std::string_view)) {
    // A "type" holding a number, say, is reported as missing too.
    const json::string* t = textAt(o, "type");
    if (!t) {
      add(std::string(kind) + " without a type");
      return std::nullopt;
    }
    if (!known(*t)) {
      add("unknown " + std::string(kind) + " type \"" + std::string(*t) + "\"");
      return std::nullopt;
    }
    return std::string(*t);
  }

  // E is the enum whose names are accepted. A minTech condition without a usable "branch" yields:
  // minTech needs "branch" naming a research branch.
  template <class E>
  void names(const json::object& o, std::string_view key, std::string_view type, std::string_view what) {
    const json::string* t = textAt(o, key);
    if (!t || !fromName<E>(*t))
      add(std::string(type) + " needs \"" + std::string(key) + "\" naming a " + std::string(what));
  }

  void deposit(const json::object& o, std::string_view key, std::string_view type) {
    const json::string* t = textAt(o, key);
    if (!t || !goodForDeposit(*t))
      add(std::string(type) + " needs \"" + std::string(key) + "\" naming a deposit");
  }

 private:
  std::string prefix_;
  std::vector<std::string>& out_;
};

void conditionFaults(EventFaults& f, const json::object& c) {
  const std::optional<std::string> type = f.type(c, "condition", knownEventCondition);
  // Without a known type there is no telling which keys are required, so one line is enough.
  if (!type) return;
  if (*type == "terrain") f.names<Terrain>(c, "value", *type, "terrain");
  if (*type == "hasBuilding") f.names<BuildingType>(c, "value", *type, "building type");
  if (*type == "minTech") f.names<TechBranch>(c, "branch", *type, "research branch");
  if (*type == "deposit" || *type == "noDeposit") f.deposit(c, "value", *type);
}

void effectFaults(EventFaults& f, const json::object& e) {
  const std::optional<std::string> type = f.type(e, "effect", knownEventEffect);
  if (!type) return;
  if (*type == "priceShock" || *type == "stock") f.names<Good>(e, "good", *type, "good");
  // Tested apart from the good above, so a price shock lacking both keys yields two lines.
  if (*type == "priceShock") {
    const json::value* pct = e.if_contains("pct");
    if (!pct || !isJsonNumber(*pct)) f.add("priceShock needs a numeric \"pct\"");
  }
  if (*type == "discoverDeposit") f.deposit(e, "resource", *type);
}

}  // namespace

bool knownEventCondition(std::string_view type) {
  return among(kEventConditionTypes, type);
}
bool knownEventEffect(std::string_view type) {
  return among(kEventEffectTypes, type);
}

std::vector<std::string> eventCatalogFaults(const EventCatalog& catalog) {
  std::vector<std::string> out;
  for (const EventDef& event : catalog.events) {
    EventFaults f(event, out);
    for (const json::object& c : event.conditions) conditionFaults(f, c);
    for (const EventChoiceDef& choice : event.choices) {
      for (const json::object& e : choice.effects) effectFaults(f, e);
    }
    if (event.chain) {
      if (!catalog.find(event.chain->eventId))
        f.add("chain to a missing event \"" + event.chain->eventId + "\"");
      const std::optional<int> on = event.chain->onChoice;
      // Choices count from 0: with three of them 0 to 2 pass, and 3 is reported as "chain on
      // choice 3 of 3". In an event without choices, any onChoice is a fault.
      if (on && (*on < 0 || *on >= static_cast<int>(event.choices.size()))) {
        f.add("chain on choice " + std::to_string(*on) + " of " + std::to_string(event.choices.size()));
      }
    }
  }
  return out;
}

std::vector<std::string> unknownEventConditions(const EventCatalog& catalog) {
  std::vector<std::string> out;
  for (const EventDef& event : catalog.events) {
    EventFaults f(event, out);
    // The returned type is dropped, since only the line that the call may add to out matters. A
    // known type with a bad value goes unreported here.
    for (const json::object& c : event.conditions) f.type(c, "condition", knownEventCondition);
  }
  return out;
}

}  // namespace dravik
