#include "model/wonder_state.h"

#include <algorithm>

#include "model/json_util.h"

namespace dravik {

double WonderProject::fraction() const {
  if (n < 1) return 1;
  return std::clamp(p / n, 0.0, 1.0);
}

json::object WonderProject::toJson() const {
  json::object o(jsonStorage());
  o.reserve(7);
  o["c"] = c;
  o["w"] = toName(w);
  o["sd"] = sd;
  o["n"] = n;
  o["pd"] = finiteOr0(pd);
  o["p"] = finiteOr0(p);
  if (h) o["h"] = true;
  return o;
}

WonderProject WonderProject::fromJson(const json::value& v) {
  JsonIn in(v);
  WonderProject r;
  r.c = in.int32("c");
  r.w = in.enumeration<WonderType>("w");
  r.sd = in.int32("sd");
  r.n = in.int32("n");
  r.pd = in.real("pd");
  r.p = in.real("p");
  r.h = in.flag("h");
  return r;
}

json::object WonderState::toJson() const {
  json::object owned(jsonStorage());
  for (const auto& [type, owner] : owners) {
    owned[toName(type)] = json::array{owner, completedOn.valueOr(type, 0)};
  }
  json::array running(jsonStorage());
  for (const WonderProject& p : projects) running.push_back(p.toJson());
  json::object o(jsonStorage());
  o["o"] = std::move(owned);
  o["p"] = std::move(running);
  return o;
}

WonderState WonderState::fromJson(const json::value& v) {
  WonderState r;
  if (!v.is_object()) return r;
  JsonIn in(v);
  if (in.has("o")) {
    withPath("o", [&] {
      for (const auto& kv : in.obj("o")) {
        withPath(kv.key(), [&] {
          auto type = fromName<WonderType>(kv.key());
          if (!type) throw JsonFormatError("", "unknown WonderType \"" + std::string(kv.key()) + "\"");
          if (!kv.value().is_array()) throw JsonFormatError("", "expected a list");
          const json::array& pair = kv.value().get_array();
          if (pair.size() < 2) throw JsonFormatError("", "expected [owner, day]");
          int owner = withPath("[0]", [&] { return jsonInt32(pair[0]); });
          std::int64_t day = withPath("[1]", [&] { return jsonInt(pair[1]); });
          r.owners.insertOrAssign(*type, owner);
          r.completedOn.insertOrAssign(*type, day);
        });
      }
    });
  }
  r.projects = in.optRecords<WonderProject>("p");
  return r;
}

}  // namespace dravik
