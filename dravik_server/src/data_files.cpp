/*
 * Replaces a file by writing a whole temporary copy beside it, flushing that, renaming it over the
 * target and flushing the folder. writeTogether does this for several files, with commit.json as
 * the turning point: before it is in place an error drops the temporary copies, and afterwards
 * recoverDataFolder can finish the renames from it. Writers of one path take turns through a mutex
 * of this process. Recovery takes no lock and deletes temporary files, so it has to run before any
 * write starts.
 */
#include "data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "model/json_util.h"

namespace dravik {

namespace {

std::runtime_error _failure(const std::string& what, const std::filesystem::path& file, int error) {
  return std::runtime_error(what + " " + file.string() + ": " + std::strerror(error));
}

// One lock per file, so two writers of a file keep their order and never race
// over which rename lands last.
std::mutex& _fileLock(const std::filesystem::path& file) {
  // guard covers only the lookup. The returned reference stays valid after it is released, because
  // entries are never removed and each mutex keeps its place on the heap.
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<std::mutex>> locks;
  std::lock_guard lock(guard);
  // The key is compared as text, without a look at the disk: data/./a.json and data/a.json share
  // one lock.
  auto& slot = locks[file.lexically_normal().string()];
  if (!slot) slot = std::make_unique<std::mutex>();
  return *slot;
}

void _writeAll(int fd, std::string_view bytes, const std::filesystem::path& temp) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw _failure("cannot write", temp, errno);
    }
    // write may take fewer bytes than asked, so the loop goes on with the rest: if 4,096 of 10,000
    // bytes are taken, the next call offers 5,904.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The caller has already indented the place where the value starts, so only inner lines and the
// closing bracket get padding here. For {"a":[1,2]} at depth 0 the key stands at two spaces, the
// numbers at four and the closing ] at two again. Empty objects and arrays take the last branch
// and stay on one line.
void _indent(std::ostringstream& out, const json::value& v, int depth) {
  const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
  const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
  if (v.is_object() && !v.get_object().empty()) {
    out << "{\n";
    bool first = true;
    for (const auto& [key, value] : v.get_object()) {
      if (!first) out << ",\n";
      first = false;
      // Serialized as a JSON string, so quotes and control characters in a key are escaped.
      out << inner << json::serialize(json::value(key)) << ": ";
      _indent(out, value, depth + 1);
    }
    out << "\n" << pad << "}";
  } else if (v.is_array() && !v.get_array().empty()) {
    out << "[\n";
    bool first = true;
    for (const auto& value : v.get_array()) {
      if (!first) out << ",\n";
      first = false;
      out << inner;
      _indent(out, value, depth + 1);
    }
    out << "\n" << pad << "]";
  } else {
    out << writeJson(v);
  }
}

}  // namespace

namespace {

std::filesystem::path _folderOf(const std::filesystem::path& file) {
  // A bare file name has an empty parent, which could not be opened for the folder flush; "."
  // names the same place.
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// The bytes in a fresh temporary file beside the target, on the disk; its path.
std::filesystem::path _writeTemp(const std::filesystem::path& file, std::string_view bytes) {
  static std::atomic<unsigned long> serial{0};
  const std::filesystem::path folder = _folderOf(file);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw std::runtime_error("cannot create the folder " + folder.string() + ": " + ec.message());
  // The process id and the counter keep names apart between processes and between calls, as in
  // users.json.tmp.812.3. recoverDataFolder finds leftovers by the ".tmp." part, so the two must
  // change together.
  const std::filesystem::path temp =
      file.string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw _failure("cannot create", temp, errno);
  try {
    _writeAll(fd, bytes, temp);
    // Has to come before the rename: otherwise the new name could reach the disk ahead of the
    // content, and a crash would leave an empty or partial target.
    if (::fsync(fd) != 0) throw _failure("cannot flush", temp, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  // close can still report a write error, so the copy counts as good only after it.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw _failure("cannot close", temp, error);
  }
  return temp;
}

// The temporary file lies in the target's own folder, so the rename stays within one file system
// and swaps the name in one step. On a failure the target is untouched and the copy is removed.
void _replace(const std::filesystem::path& temp, const std::filesystem::path& file) {
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw _failure("cannot replace", file, error);
  }
}

// Renames and removals reach the disk only with their folder.
void _syncFolder(const std::filesystem::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

constexpr const char* kCommitFile = "commit.json";

// A name the journal may hold: a file of the folder itself, nothing above or below it.
bool _plainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

void writeAtomic(const std::filesystem::path& file, std::string_view bytes) {
  std::lock_guard lock(_fileLock(file));
  _replace(_writeTemp(file, bytes), file);
  // The rename itself must reach the disk, or a crash could bring the old file back.
  _syncFolder(_folderOf(file));
}

void writeTogether(const std::filesystem::path& folder,
                   const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  std::sort(names.begin(), names.end());
  // In one order, so two writers of overlapping sets never wait on each other.
  std::vector<std::unique_lock<std::mutex>> locks;
  // Each name may appear only once, and commit.json not at all, since writeAtomic locks that one
  // below: either would lock a mutex this thread already holds.
  for (const auto& name : names) locks.emplace_back(_fileLock(folder / name));
  std::vector<std::filesystem::path> temps;
  json::array journal;
  try {
    for (const auto& [name, bytes] : files) {
      temps.push_back(_writeTemp(folder / name, bytes));
      journal.push_back(json::object{{"file", name}, {"temp", temps.back().filename().string()}});
    }
    // From here a start finishes the renames: every new file is whole on the disk.
    writeAtomic(folder / kCommitFile, writeJson(json::object{{"files", std::move(journal)}}));
  } catch (...) {
    // No target has been renamed yet, so removing the copies leaves the old files in place.
    for (const auto& t : temps) ::unlink(t.c_str());
    throw;
  }
  for (std::size_t i = 0; i < files.size(); ++i) _replace(temps[i], folder / files[i].first);
  // The renames must be on the disk before commit.json goes, or a crash could bring back old files
  // with nothing left to finish them from.
  _syncFolder(folder);
  // Removed for good before the next write's temporary files may take the same names.
  ::unlink((folder / kCommitFile).c_str());
  _syncFolder(folder);
}

std::vector<std::string> recoverDataFolder(const std::filesystem::path& folder) {
  std::vector<std::string> done;
  const std::filesystem::path commit = folder / kCommitFile;
  std::error_code ec;
  // Comes before the sweep below, which would delete the new copies that commit.json still names.
  if (std::filesystem::exists(commit, ec)) {
    try {
      const json::value v = parseJson(readFileBytes(commit));
      for (const auto& entry : v.at("files").as_array()) {
        const std::string file(entry.at("file").as_string());
        const std::string temp(entry.at("temp").as_string());
        if (!_plainName(file) || !_plainName(temp)) continue;
        if (!std::filesystem::exists(folder / temp, ec)) continue;  // renamed before the crash
        std::filesystem::rename(folder / temp, folder / file, ec);
        done.push_back(ec ? "could not finish the write of " + file + ": " + ec.message()
                          : "finished the interrupted write of " + file);
      }
    } catch (const std::exception& e) {
      done.push_back(std::string("ignored an unreadable ") + kCommitFile + ": " + e.what());
    }
    std::filesystem::remove(commit, ec);
    _syncFolder(folder);
  }
  // What a killed write left: whole copies of files, tokens included.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp.") == std::string::npos || !entry.is_regular_file(ec)) continue;
    if (std::filesystem::remove(entry.path(), ec)) done.push_back("removed the stale " + name);
  }
  return done;
}

std::string readFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, so it comes back as an empty string and
  // not as an error.
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + file.string());
  return std::move(text).str();
}

json::object readJsonMap(const std::filesystem::path& file) {
  try {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    json::value v = parseJson(readFileBytes(file));
    if (!v.is_object()) return {};
    return std::move(v.get_object());
  } catch (const std::exception&) {
    return {};
  }
}

json::array readJsonList(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  json::value v = parseJson(readFileBytes(file));
  // Unlike readJsonMap, damaged content throws, so a caller cannot take it for an empty list.
  if (!v.is_array()) throw JsonFormatError(file.filename().string(), "not a JSON list");
  return std::move(v.get_array());
}

std::string writeIndentedJson(const json::value& v) {
  std::ostringstream out;
  _indent(out, v, 0);
  return std::move(out).str();
}

}  // namespace dravik
