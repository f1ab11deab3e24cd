/*
 * Appends one line per answered request to a file held open for the object's lifetime. The
 * callback made by around() calls write() just before it passes the reply on, and the mutex keeps
 * lines from different threads from mixing.
 */
#include "request_log.h"

#include <stdexcept>
#include <string>

namespace dravik {

RequestLog::RequestLog(const std::filesystem::path& file, ServerClock clock) : clock_(std::move(clock)) {
  file_ = std::fopen(file.c_str(), "a");
  if (!file_) throw std::runtime_error("cannot open the request log " + file.string());
}

RequestLog::~RequestLog() {
  if (file_) std::fclose(file_);
}

void RequestLog::write(std::string_view method, std::string_view target, int status) {
  std::string line = "[" + writeUtcTime(clock_()) + "] ";
  line += method;
  line += ' ';
  line += target;
  line += ' ' + std::to_string(status) + '\n';
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  // Flushed per line: a reader (an operator's tail, a test) sees each request as it is answered.
  std::fflush(file_);
}

ReplyTo RequestLog::around(const HttpRequest& request, ReplyTo done) {
  std::string target = request.path;
  if (!request.query.empty()) target += "?" + request.query;
  // Method and target are captured by value, as the request may be gone when the reply comes. The
  // log itself must outlive this callback.
  return
      [this, method = request.method, target = std::move(target), done = std::move(done)](HttpReply reply) {
        write(method, target, reply.upgrade ? 101 : reply.status);
        done(std::move(reply));
      };
}

}  // namespace dravik
