#pragma once
// What the routes of an object beside the server need of it to answer: the
// caller's address, the guard that turns a failure into a reply, and the
// answers that wait for the writes before them.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "model/json_fwd.h"
#include "net/route_table.h"

#include <boost/json/value.hpp>

namespace dravik {

/// What a player hears when the write that would keep the change failed.
inline constexpr const char* kNotWrittenAr = "تعذر تنفيذ الطلب";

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

  /// The same through a reply given later.
  void answerWhenWritten(std::uint64_t since, HttpReply reply, ReplyTo done, json::value out,
                         std::string what) const {
    giveWhenWritten(since, later(std::move(reply), std::move(done)), std::move(out), std::move(what));
  }
};

}  // namespace dravik
