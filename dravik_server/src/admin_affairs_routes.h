#pragma once
// The administration's routes that steer the running world's affairs: the
// round's players, a clean slate, the wars and a white peace, one bloc per
// player, the council and the owner's truce, the lifting of every sanction.

#include "admin_desk.h"
#include "net/route_table.h"

namespace dravik {

class AffairsRoutes {
 public:
  using Wiring = AdminDesk;

  explicit AffairsRoutes(Wiring wiring);

  void addRoutes(RouteTable& routes);

 private:
  void _roundView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _cleanRound(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _warsView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _makePeace(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _oneBloc(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _seatCouncil(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _dissolveCouncil(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _setOwnerTruce(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _liftAllSanctions(const HttpRequest& request, HttpReply reply, ReplyTo done);

  Wiring w_;
};

}  // namespace dravik
