/*
 * Turns the JSON text of an event file into a catalogue that can be searched by id. Parsing
 * requires a list at the top and reads each event with its conditions, choices and optional chain.
 * The catalogue's constructor then indexes the finished list. Conditions and effects are copied as
 * raw objects without a look at their types.
 */
#include "rules/events.h"

#include "model/json_util.h"

namespace dravik {

// The noexcept moves here and in EventDef let a growing vector move its elements instead of
// copying their JSON objects.
EventChoiceDef::EventChoiceDef() = default;
EventChoiceDef::~EventChoiceDef() = default;
EventChoiceDef::EventChoiceDef(const EventChoiceDef&) = default;
EventChoiceDef::EventChoiceDef(EventChoiceDef&&) noexcept = default;
EventChoiceDef& EventChoiceDef::operator=(const EventChoiceDef&) = default;
EventChoiceDef& EventChoiceDef::operator=(EventChoiceDef&&) noexcept = default;

EventDef::EventDef() = default;
EventDef::~EventDef() = default;
EventDef::EventDef(const EventDef&) = default;
EventDef::EventDef(EventDef&&) noexcept = default;
EventDef& EventDef::operator=(const EventDef&) = default;
EventDef& EventDef::operator=(EventDef&&) noexcept = default;

namespace {

// "conditions" and "effects": a list of objects, each copied; absent or null is empty.
std::vector<json::object> readObjects(const JsonIn& in, std::string_view key) {
  const json::array& list = in.listOrEmpty(key);
  return withPath(key, [&] {
    return readList<json::object>(list, [](const json::value& e) {
      if (!e.is_object()) throw JsonFormatError("", "expected an object");
      return e.get_object();
    });
  });
}

EventChainDef readChain(const json::value& v) {
  JsonIn in(v);
  EventChainDef chain;
  chain.eventId = in.text("eventId");
  chain.delayDays = in.int32("delayDays", 30);
  chain.chance = in.real("chance", 1);
  // Left empty when absent, because 0 is a real value: the first choice.
  if (in.has("onChoice")) chain.onChoice = in.int32("onChoice");
  return chain;
}

EventChoiceDef readChoice(const json::value& v) {
  JsonIn in(v);
  EventChoiceDef choice;
  choice.labelAr = in.text("labelAr");
  choice.aiWeight = in.real("aiWeight", 1);
  choice.effects = readObjects(in, "effects");
  return choice;
}

EventDef readEvent(const json::value& v) {
  JsonIn in(v);
  EventDef e;
  if (const json::value* chain = in.find("chain"))
    e.chain = withPath("chain", [&] { return readChain(*chain); });
  // The fallbacks below repeat the member defaults in the header. For a parsed event these are the
  // ones that count, so change both together.
  e.id = in.text("id");
  e.category = in.text("category", "political");
  e.titleAr = in.text("titleAr");
  e.bodyAr = in.text("bodyAr");
  e.icon = in.text("icon", "info");
  e.weight = in.real("weight", 1);
  e.minYear = in.int32("minYear", 2026);
  e.cooldownDays = in.int32("cooldownDays", 720);
  e.once = in.boolean("once", false);
  e.conditions = readObjects(in, "conditions");
  const json::array& choices = in.list("choices");
  e.choices = withPath("choices", [&] { return readList<EventChoiceDef>(choices, readChoice); });
  return e;
}

}  // namespace

EventCatalog::EventCatalog(std::vector<EventDef> list) : events(std::move(list)) {
  byId.reserve(events.size());
  // Reads the member, as the parameter has been moved from. Ids a, b, a index a at 2 and b at 1;
  // the first a stays in events but find no longer reaches it. Storing positions instead of
  // pointers keeps the index right when a catalogue is copied.
  for (std::size_t i = 0; i < events.size(); ++i) byId.insert_or_assign(events[i].id, i);
}

EventCatalog EventCatalog::parse(std::string_view text) {
  json::value root = parseJson(text);
  if (!root.is_array()) throw JsonFormatError("", "expected a list of events");
  return EventCatalog(readList<EventDef>(root.get_array(), readEvent));
}

const EventDef* EventCatalog::find(std::string_view id) const {
  auto it = byId.find(id);
  // The pointer aims into events, so changing that vector can invalidate it.
  return it == byId.end() ? nullptr : &events[it->second];
}

}  // namespace dravik
