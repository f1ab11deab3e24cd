/*
 * Keeps routes in the order they were added and finds them by a linear search, which add also uses
 * to refuse a duplicate before it stores anything.
 */
#include "net/route_table.h"

#include <stdexcept>

namespace dravik {

std::string_view accessName(Access access) {
  switch (access) {
    case Access::Public:
      return "public";
    case Access::Player:
      return "player";
    case Access::OwnerPath:
      return "owner";
    case Access::Admin:
      return "admin";
    case Access::Page:
      return "page";
  }
  return "?";
}

void RouteTable::add(std::string method, std::string path, Access access, RouteHandler handler) {
  if (find(method, path)) throw std::logic_error("route added twice: " + method + " " + path);
  routes_.push_back(Route{std::move(method), std::move(path), access, std::move(handler)});
}

// The pointer aims into the vector, so a later add can invalidate it.
const Route* RouteTable::find(std::string_view method, std::string_view path) const {
  for (const Route& r : routes_)
    if (r.method == method && r.path == path) return &r;
  return nullptr;
}

}  // namespace dravik
