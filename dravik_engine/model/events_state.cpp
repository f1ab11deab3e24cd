#include "model/events_state.h"

#include "model/int_keyed_json.h"
#include "model/json_util.h"
#include "rules/crises.h"

namespace dravik {

const CrisisDef& Crisis::def() const {
  return crisisDef(kind);
}

namespace {

// The keys a pending event shares with the scheduled event it may come from.
template <class Event>
json::object eventToJson(const Event& e) {
  json::object o(jsonStorage());
  o["e"] = e.eventId;
  o["c"] = e.country;
  o["d"] = e.day;
  o["p"] = orNull(e.province);
  o["n"] = orNull(e.neighbor);
  return o;
}

template <class Event>
Event eventFromJson(const JsonIn& in) {
  Event e;
  e.eventId = in.text("e");
  e.country = in.integer("c");
  e.day = in.integer("d");
  e.province = in.optInteger("p");
  e.neighbor = in.optInteger("n");
  return e;
}

}  // namespace

json::object ScheduledEvent::toJson() const {
  return eventToJson(*this);
}

ScheduledEvent ScheduledEvent::fromJson(const json::value& v) {
  return eventFromJson<ScheduledEvent>(JsonIn(v));
}

json::object PendingEvent::toJson() const {
  json::object o = eventToJson(*this);
  o["ci"] = orNull(city);
  return o;
}

PendingEvent PendingEvent::fromJson(const json::value& v) {
  JsonIn in(v);
  PendingEvent e = eventFromJson<PendingEvent>(in);
  e.city = in.optText("ci");
  return e;
}

json::object Crisis::toJson() const {
  json::object o(jsonStorage());
  o.reserve(6);
  o["id"] = id;
  o["k"] = toName(kind);
  o["s"] = start;
  o["u"] = end;
  o["sv"] = finiteOr0(severity);
  o["r"] = intKeyedToJson(responses, [](const std::string& option) { return json::value(option); });
  return o;
}

Crisis Crisis::fromJson(const json::value& v) {
  JsonIn in(v);
  Crisis c;
  c.id = in.integer("id");
  c.kind = in.enumeration<CrisisKind>("k");
  c.start = in.integer("s");
  c.end = in.integer("u");
  c.severity = in.real("sv");
  c.responses = optIntKeyed<std::string>(in, "r", [](const json::value& x) {
    if (!x.is_string()) throw JsonFormatError("", "expected a text");
    return std::string(x.get_string());
  });
  return c;
}

NewsItem::NewsItem(std::int64_t day, NewsKind kind, std::string titleAr, NewsOptions extra)
    : day(day),
      titleAr(std::move(titleAr)),
      bodyAr(std::move(extra.bodyAr)),
      kind(kind),
      importance(extra.importance),
      countries(std::move(extra.countries)),
      province(extra.province) {}

json::object NewsItem::toJson() const {
  json::object o(jsonStorage());
  o.reserve(7);
  o["d"] = day;
  o["t"] = titleAr;
  o["b"] = bodyAr;
  o["k"] = toName(kind);
  o["i"] = importance;
  o["c"] = intsToJson(countries);
  o["p"] = orNull(province);
  return o;
}

NewsItem NewsItem::fromJson(const json::value& v) {
  JsonIn in(v);
  std::int64_t day = in.integer("d");
  std::string title = in.text("t");
  NewsOptions extra;
  extra.bodyAr = in.text("b");
  NewsKind kind = in.enumeration<NewsKind>("k");
  extra.importance = in.integer("i");
  extra.countries = in.read("c", readInts);
  extra.province = in.optInteger("p");
  return NewsItem(day, kind, std::move(title), std::move(extra));
}

}  // namespace dravik
