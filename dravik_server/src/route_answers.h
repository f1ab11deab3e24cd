#pragma once
// What the routes of an object beside the server need of it to answer: the
// caller's address, the guard that turns a failure into a reply, and the
// answers that wait for the writes before them. The server implements it.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "model/json_fwd.h"
#include "net/json_reply.h"
#include "net/route_table.h"
#include "round_interfaces.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

namespace dravik {

/// What a player hears when the write that would keep the change failed.
inline constexpr const char* kNotWrittenAr = "تعذر تنفيذ الطلب";
/// What a player hears when the server cannot keep changes now and so made none.
inline constexpr const char* kNotKeptAr = "الخادم لا يستطيع حفظ التغييرات الآن، فلم يُنفَّذ طلبك. حاول بعد قليل";

/// How a route beside the server answers: through the guard that turns a failure into a
/// reply, and only once what it reports is on the disk. The keeping itself is the keeper's,
/// which an object with routes takes beside this.
class RouteAnswers {
 public:
  /// Gives a value with its status.
  using Give = std::function<void(const json::value&, int)>;

  /// The caller's address, behind the configured proxies.
  virtual std::string clientIp(const HttpRequest& request) const = 0;
  /// Runs the work; a failure in it becomes the 400 reply.
  virtual void guard(const ReplyTo& done, const std::function<void()>& work) = 0;
  /// A reply given later, through the guard, so a failure still answers.
  virtual Give later(HttpReply reply, ReplyTo done) = 0;
  /// Gives out once the writes queued so far have run; when one failed since
  /// since (taken before the change), 503 with the failure text, logged as what.
  virtual void giveWhenWritten(std::uint64_t since, Give give, json::value out, std::string what) = 0;

  /// The same through a reply given later.
  void answerWhenWritten(std::uint64_t since, HttpReply reply, ReplyTo done, json::value out,
                         std::string what) {
    giveWhenWritten(since, later(std::move(reply), std::move(done)), std::move(out), std::move(what));
  }

 protected:
  ~RouteAnswers() = default;
};

/// Refuses with 503 and the clear text when the keeping cannot keep a change now; true when it did.
inline bool refusedUnkept(const RoundKeeping& keeping, HttpReply& reply, const ReplyTo& done) {
  if (keeping.canKeep()) return false;
  setJsonBody(reply, json::object{{"error", kNotKeptAr}}, 503);
  done(std::move(reply));
  return true;
}

}  // namespace dravik
