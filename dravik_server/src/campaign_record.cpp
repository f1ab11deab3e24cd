/*
 * Keeps a campaign's log within its limit and turns the record into JSON and back. The short keys
 * written by toJson are the ones fromJson reads, so a key changed in one must change in the other.
 */
#include "campaign_record.h"

#include "model/json_util.h"

namespace dravik {

void Campaign::note(std::int64_t day, const std::string& text) {
  log.push_back("يوم " + std::to_string(day) + ": " + text);
  // With 121 lines the first one goes; a longer log read from a file is cut to size here at its
  // next note.
  if (log.size() > kLogKept) log.erase(log.begin(), log.end() - static_cast<std::ptrdiff_t>(kLogKept));
}

json::object Campaign::toJson() const {
  json::array t;
  for (int p : targets) t.push_back(p);
  json::array lines;
  for (const std::string& line : log) lines.push_back(json::string(line));
  return json::object{{"id", id},
                      {"round", round},
                      {"by", by},
                      {"at", at},
                      {"t", std::move(t)},
                      {"sup", supplied},
                      {"start", writeUtcTime(start)},
                      {"sd", startDay},
                      {"ph", phase},
                      {"nd", nextDay},
                      {"st", status},
                      {"log", std::move(lines)}};
}

Campaign Campaign::fromJson(const json::value& v) {
  const JsonIn in(v);
  Campaign c;
  c.id = in.integer("id");
  c.round = in.integer("round");
  c.by = in.int32("by");
  c.at = in.int32("at");
  c.targets = withPath(
      "t", [&] { return readList<int>(in.list("t"), [](const json::value& p) { return jsonInt32(p); }); });
  // A record without this key counts as supplied.
  c.supplied = in.boolean("sup", true);
  const std::string start = in.text("start");
  const std::optional<UtcTime> when = parseUtcTime(start);
  if (!when) throw JsonFormatError("start", "not an ISO-8601 time");
  c.start = *when;
  c.startDay = in.integer("sd");
  c.phase = in.int32("ph");
  c.nextDay = in.integer("nd");
  c.status = in.text("st");
  // An entry that is not a string is kept as its JSON text instead of failing the load.
  for (const json::value& line : in.listOrEmpty("log"))
    c.log.push_back(line.is_string() ? std::string(line.get_string()) : writeJson(line));
  return c;
}

}  // namespace dravik
