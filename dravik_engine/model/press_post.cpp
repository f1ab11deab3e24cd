#include "model/press_post.h"

#include "model/json_util.h"

namespace dravik {

json::object PressPost::toJson() const {
  json::object o(jsonStorage());
  o.reserve(4);
  o["id"] = id;
  o["d"] = d;
  o["c"] = c;
  o["x"] = x;
  return o;
}

PressPost PressPost::fromJson(const json::value& v) {
  JsonIn in(v);
  PressPost r;
  r.id = in.integer("id");
  r.d = in.int32("d");
  r.c = in.int32("c");
  r.x = in.text("x", "");
  return r;
}

}  // namespace dravik
