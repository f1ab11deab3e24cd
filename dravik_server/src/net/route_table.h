#pragma once
// The exact routes of the round server: one method and path each, with the
// access class the router checks before the handler runs. Paths and methods
// are compared as exact texts.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "http_types.h"

namespace dravik {

enum class Access {
  Public,     // anyone
  Player,     // the body's "token" names the account; the handler checks it
  OwnerPath,  // the administration token, or the owner key on the owner app's paths
  Admin,      // the administration token (or the owner key on an owner path)
  Page,       // the administration page itself, open; it asks for the token
};

std::string_view accessName(Access access);

/// Gives the reply once, on the round's strand.
using ReplyTo = std::function<void(HttpReply)>;
/// A route's work: the request, the reply with the common headers set, and where to give it.
using RouteHandler = std::function<void(const HttpRequest&, HttpReply, ReplyTo)>;

struct Route {
  std::string method;
  std::string path;
  Access access = Access::Public;
  RouteHandler handler;
};

/// One row of an object's route table: the handler is a member function of Owner.
template <class Owner>
struct MemberRoute {
  const char* method;
  const char* path;
  Access access;
  void (Owner::*handler)(const HttpRequest&, HttpReply, ReplyTo);
};

class RouteTable {
 public:
  /// Adds a route; a method and path that is already there throws.
  void add(std::string method, std::string path, Access access, RouteHandler handler);
  /// The route of exactly that method and path, or null.
  const Route* find(std::string_view method, std::string_view path) const;
  const std::vector<Route>& all() const { return routes_; }

 private:
  std::vector<Route> routes_;
};

/// Adds every row of the table, each calling its member function on owner.
template <class Owner, std::size_t N>
void addMemberRoutes(RouteTable& routes, Owner& owner, const MemberRoute<Owner> (&rows)[N]) {
  for (const MemberRoute<Owner>& row : rows)
    routes.add(row.method, row.path, row.access,
               [&owner, handler = row.handler](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                 (owner.*handler)(request, std::move(reply), std::move(done));
               });
}

}  // namespace dravik
