/*
 * Builds JSON answers in layers: the error form wraps its text in an object, and both sending
 * forms fill the reply through the same setter before they move it into the callback.
 */
#include "net/json_reply.h"

#include <boost/json/object.hpp>

#include "model/json_util.h"

namespace dravik {

void setJsonBody(HttpReply& reply, const json::value& value, int status) {
  reply.status = status;
  reply.set("Content-Type", "application/json; charset=utf-8");
  reply.body = writeJson(value);
  reply.file.clear();
}

void replyJson(HttpReply& reply, const ReplyTo& done, const json::value& value, int status) {
  setJsonBody(reply, value, status);
  done(std::move(reply));
}

void replyError(HttpReply& reply, const ReplyTo& done, const std::string& text, int status) {
  replyJson(reply, done, json::object{{"error", text}}, status);
}

}  // namespace dravik
