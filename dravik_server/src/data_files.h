#pragma once
// Reading and writing the files of a round server's data folder. Every write
// goes through writeAtomic, so a reader never sees half a file.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/json_fwd.h"

namespace dravik {

/// Replaces the file with the bytes, or leaves it as it was: the bytes go to a
/// temporary file of a unique name beside it (mode 0600), which is flushed to
/// disk and renamed over the target, and the folder is flushed too. The parent
/// folders are created. Writes of one file run one after the other. Throws
/// std::runtime_error naming the file and the system's reason.
void writeAtomic(const std::filesystem::path& file, std::string_view bytes);

/// Replaces the files of the folder (plain names, with their bytes) together:
/// a start after a crash at any moment sees all of them old or all new. The
/// new files go to temporary files on the disk, a journal naming them is
/// written, the renames follow and the journal goes. Throws like writeAtomic.
void writeTogether(const std::filesystem::path& folder,
                   const std::vector<std::pair<std::string, std::string>>& files);

/// At start, before a file of the folder is read: finishes the renames of a
/// writeTogether that a crash cut short and removes the temporary files that
/// killed writes left. What it did, one line each, for the log.
std::vector<std::string> recoverDataFolder(const std::filesystem::path& folder);

/// The whole file; throws std::runtime_error when it cannot be read.
std::string readFileBytes(const std::filesystem::path& file);

/// The JSON object of the file; an empty object when the file is missing,
/// unreadable, not JSON or not an object. Never throws.
json::object readJsonMap(const std::filesystem::path& file);

/// The JSON list of the file; an empty list when the file is missing. Throws
/// when it cannot be read, is not JSON or is not a list.
json::array readJsonList(const std::filesystem::path& file);

/// JSON text indented with two spaces, as the hand-edited settings files are.
std::string writeIndentedJson(const json::value& v);

}  // namespace dravik
