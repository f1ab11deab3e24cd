#pragma once
// The owner's hands in the running world: nuclear arms and their sanctions,
// output boosts, start protection for everyone and a shield for one country,
// the guardian countries, welcome gifts, press posts and court cases, held
// payments and reversed transfers.

#include "admin_desk.h"
#include "net/route_table.h"

namespace dravik {

class InterventionRoutes {
 public:
  using Wiring = AdminDesk;

  explicit InterventionRoutes(Wiring wiring);

  void addRoutes(RouteTable& routes);

 private:
  void _armNukes(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _liftNukes(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _boostOutput(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _endBoost(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _setProtection(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _shieldCountry(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _guardiansView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _setGuardian(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _welcomeView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _giveWelcome(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _affairsView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _removeAffair(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _heldView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _settleHeld(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _transfersView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _undoTransfer(const HttpRequest& request, HttpReply reply, ReplyTo done);

  Wiring w_;
};

}  // namespace dravik
