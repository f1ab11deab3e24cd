#pragma once
// JSON replies of the routes: the body, its type and the status.

#include <string>

#include "model/json_fwd.h"
#include "net/route_table.h"

namespace dravik {

/// Makes the value the reply's body, as JSON, with the status.
void setJsonBody(HttpReply& reply, const json::value& value, int status = 200);
/// The same, then gives the reply.
void replyJson(HttpReply& reply, const ReplyTo& done, const json::value& value, int status = 200);
/// Gives {"error": text} with the status.
void replyError(HttpReply& reply, const ReplyTo& done, const std::string& text, int status);

}  // namespace dravik
