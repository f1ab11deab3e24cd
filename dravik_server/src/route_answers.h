#pragma once
// What the routes of an object beside the server need of it to answer: the
// caller's address, the guard that turns a failure into a reply, and the
// answers that wait for the writes before them.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "model/json_fwd.h"
#include "net/json_reply.h"
#include "net/route_table.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

namespace dravik {

/// What a player hears when the write that would keep the change failed.
inline constexpr const char* kNotWrittenAr = "تعذر تنفيذ الطلب";
/// What a player hears when the server cannot keep changes now and so made none.
inline constexpr const char* kNotKeptAr = "الخادم لا يستطيع حفظ التغييرات الآن، فلم يُنفَّذ طلبك. حاول بعد قليل";

struct RouteAnswers {
  /// Gives a value with its status.
  using Give = std::function<void(const json::value&, int)>;

  /// The caller's address, behind the configured proxies.
  std::function<std::string(const HttpRequest&)> clientIp;
  /// Runs the work; a failure in it becomes the 400 reply.
  std::function<void(const ReplyTo&, const std::function<void()>&)> guard;
  /// A reply given later, through the guard, so a failure still answers.
  std::function<Give(HttpReply, ReplyTo)> later;
  /// Failed writes since the start; never goes down.
  std::function<std::uint64_t()> failedWrites;
  /// Gives out once the writes queued so far have run; when one failed since
  /// since (taken before the change), 503 with the failure text, logged as what.
  std::function<void(std::uint64_t since, Give give, json::value out, std::string what)> giveWhenWritten;
  /// Whether a change can be kept on the disk now; a route refuses one it cannot keep before making it.
  std::function<bool()> canKeep;
  /// "ok", or "failing since " + when saving began to fail.
  std::function<std::string()> savingState;

  /// Refuses with 503 and the clear text when a change cannot be kept now; true when it did.
  bool refusedUnkept(HttpReply& reply, const ReplyTo& done) const {
    if (!canKeep || canKeep()) return false;
    setJsonBody(reply, json::object{{"error", kNotKeptAr}}, 503);
    done(std::move(reply));
    return true;
  }

  /// The same through a reply given later.
  void answerWhenWritten(std::uint64_t since, HttpReply reply, ReplyTo done, json::value out,
                         std::string what) const {
    giveWhenWritten(since, later(std::move(reply), std::move(done)), std::move(out), std::move(what));
  }
};

}  // namespace dravik
