#pragma once
// What the main server runs on a node's machine over SSH, and how the text
// of a tool's answer is cut down before it goes into a node's log.

#include <cstddef>
#include <filesystem>
#include <string>

namespace dravik {

/// A value spliced into a remote command, as one word of the remote shell.
std::string shellWord(const std::string& value);
/// The file's SHA-256 digest in lower-case hex.
std::string fileSha256(const std::filesystem::path& file);
/// Unpacks the uploaded bundle once its digest matches the main server's copy, and installs it; with
/// intoRounds the uploaded "app.json" goes to every extra round too.
std::string installCommand(const std::string& digest, bool intoRounds);
/// Puts the uploaded "app.json" into the server and every extra round, and nothing else.
extern const char* const kAppOnlyCommand;

/// The text with "TOKEN=..." values and the secret (when given) blanked out.
std::string redactedOutput(const std::string& text, const std::string& secret = {});
/// The last n characters (UTF-8 code points) of the text.
std::string lastChars(const std::string& text, std::size_t n);

}  // namespace dravik
