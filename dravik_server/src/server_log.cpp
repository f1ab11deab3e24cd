#include "server_log.h"

#include <cstdio>

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

#include "data_files.h"
#include "model/json_util.h"
#include "save_queue.h"

namespace dravik {

namespace {

// Player text reaches these lines: control characters, C1 controls and the Unicode line and
// paragraph separators are written as escapes, so no text starts a line of its own or
// steers the terminal that shows the log. A byte that starts no whole UTF-8 character is
// escaped too.
void appendEscaped(std::string& line, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto byteEscape = [&line](unsigned char b) {
    line += "\\x";
    line += kHex[b >> 4];
    line += kHex[b & 15];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7f) {
      switch (b) {
        case '\n':
          line += "\\n";
          break;
        case '\r':
          line += "\\r";
          break;
        case '\t':
          line += "\\t";
          break;
        default:
          byteEscape(b);
      }
      ++i;
      continue;
    }
    if (b < 0x80) {
      line += static_cast<char>(b);
      ++i;
      continue;
    }
    const std::size_t length = b >= 0xc2 && b <= 0xdf   ? 2
                               : b >= 0xe0 && b <= 0xef ? 3
                               : b >= 0xf0 && b <= 0xf4 ? 4
                                                        : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    if (!whole) {
      byteEscape(b);
      ++i;
      continue;
    }
    const std::string_view character = text.substr(i, length);
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (b == 0xc2 && second < 0xa0) {
      line += "\\u00";
      line += kHex[second >> 4];
      line += kHex[second & 15];
    } else if (character == "\xe2\x80\xa8" || character == "\xe2\x80\xa9") {
      line += character == "\xe2\x80\xa8" ? "\\u2028" : "\\u2029";
    } else {
      line += character;
    }
    i += length;
  }
}

}  // namespace

ServerLog::ServerLog(ServerClock clock, bool toStdout) : clock_(std::move(clock)), toStdout_(toStdout) {}

void ServerLog::operator()(std::string_view text) {
  std::string line = "[" + writeUtcTime(clock_()) + "] ";
  appendEscaped(line, text);
  SaveQueue* saves = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (toStdout_) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    }
    lines_.push_back(std::move(line));
    while (lines_.size() > kKept) lines_.pop_front();
    saves = saves_;
  }
  // A write already waiting takes this line too: it reads the lines when it runs.
  if (saves && !writeQueued_.exchange(true)) saves->push([this] { _write(); });
}

void ServerLog::_write() {
  writeQueued_ = false;
  json::array lines;
  std::filesystem::path file;
  {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_) lines.emplace_back(line);
    file = file_;
  }
  writeAtomic(file, writeJson(lines));
}

void ServerLog::keepIn(std::filesystem::path file, SaveQueue& saves) {
  std::vector<std::string> earlier;
  std::optional<std::string> failure;
  try {
    for (const json::value& v : readJsonList(file))
      if (v.is_string()) earlier.emplace_back(v.get_string());
  } catch (const std::exception& e) {
    failure = e.what();
  }
  {
    std::lock_guard lock(mutex_);
    for (auto it = earlier.rbegin(); it != earlier.rend() && lines_.size() < kKept; ++it)
      lines_.push_front(*it);
    file_ = std::move(file);
    saves_ = &saves;
  }
  if (failure) (*this)("the kept log could not be read: " + *failure);
}

void ServerLog::stopKeeping() {
  std::lock_guard lock(mutex_);
  saves_ = nullptr;
}

std::vector<std::string> ServerLog::lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

}  // namespace dravik
