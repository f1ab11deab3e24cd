#pragma once
// The static web site under the assets folder: which file a request path
// names, and its content type and caching.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dravik {

struct SiteFile {
  std::filesystem::path file;
  int status = 200;  // 404 when the site's 404.html stands in for a missing page
};

/// The path with its percent-escapes decoded; none for a malformed escape.
std::optional<std::string> percentDecoded(std::string_view path);

/// The file that the request path names in the site folder, or none (the
/// caller answers its JSON 404). The path is decoded first; dot segments,
/// backslashes and control characters are refused, and the file found must
/// lie inside the site folder after links are followed.
std::optional<SiteFile> siteFileFor(const std::filesystem::path& siteDir, std::string_view path);

/// The Content-Type of a file by the text after its last ".".
std::string siteContentType(const std::filesystem::path& file);
/// "public, max-age=60" for html, else "public, max-age=3600".
std::string siteCacheControl(const std::filesystem::path& file);

}  // namespace dravik
