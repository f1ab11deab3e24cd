/*
 * Turns a request path into a file of the site folder and picks its headers. The path is decoded
 * before its checks, so they see the name that will be opened, and the file found is then checked
 * again with its links resolved. Type and caching both depend on the lower-cased extension alone.
 */
#include "net/site_files.h"

#include <algorithm>
#include <cctype>

namespace dravik {

namespace {

int _hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string _key(const std::filesystem::path& file) {
  const std::string text = file.string();
  const auto dot = text.rfind('.');
  std::string key = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  // Taking unsigned char matters, as tolower is undefined for negative values.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

// canonical fails for a path that does not exist, which counts as outside. Comparing path parts
// instead of text keeps a sibling out: /site2/x seen from /site is ../site2/x.
bool _inside(const std::filesystem::path& folder, const std::filesystem::path& file) {
  std::error_code ec;
  const auto root = std::filesystem::canonical(folder, ec);
  if (ec) return false;
  const auto real = std::filesystem::canonical(file, ec);
  if (ec) return false;
  const auto rel = real.lexically_relative(root);
  return !rel.empty() && *rel.begin() != ".." && std::filesystem::is_regular_file(real, ec);
}

}  // namespace

std::optional<std::string> percentDecoded(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      out.push_back(path[i]);
      continue;
    }
    // Both digits must be there: "%4" ends too soon, while "%41" gives 4 * 16 + 1 = 65, "A".
    if (i + 2 >= path.size()) return std::nullopt;
    const int hi = _hex(path[i + 1]);
    const int lo = _hex(path[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

std::optional<SiteFile> siteFileFor(const std::filesystem::path& siteDir, std::string_view rawPath) {
  std::error_code ec;
  if (!std::filesystem::is_directory(siteDir, ec)) return std::nullopt;
  const std::optional<std::string> path = percentDecoded(rawPath);
  if (!path || path->empty() || (*path)[0] != '/') return std::nullopt;
  std::string name = *path == "/" ? std::string("index.html") : path->substr(1);
  // This refuses two dots anywhere, so a name such as "a..b.css" is turned down too.
  if (name.find("..") != std::string::npos || name.find('\\') != std::string::npos) return std::nullopt;
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return std::nullopt;
  // "/about" names about.html; a dot anywhere, even in a folder's name, prevents the suffix.
  if (name.find('.') == std::string::npos) name += ".html";
  const std::filesystem::path file = siteDir / name;
  if (std::filesystem::exists(file, ec)) {
    // A path such as "//etc/x" leaves an absolute name, which replaces siteDir in the join; this
    // check refuses it.
    if (!_inside(siteDir, file)) return std::nullopt;
    return SiteFile{file, 200};
  }
  const std::filesystem::path missing = siteDir / "404.html";
  if (name.ends_with(".html") && _inside(siteDir, missing)) return SiteFile{missing, 404};
  return std::nullopt;
}

std::string siteContentType(const std::filesystem::path& file) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {"html", "text/html; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"js", "application/javascript; charset=utf-8"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"svg", "image/svg+xml"},
      {"webp", "image/webp"},
      {"ico", "image/x-icon"},
      {"json", "application/json"},
      {"mp4", "video/mp4"},
      {"txt", "text/plain; charset=utf-8"},
      {"xml", "application/xml"},
  };
  const std::string key = _key(file);
  for (const auto& [k, type] : kTypes)
    if (key == k) return type;
  return "application/octet-stream";
}

std::string siteCacheControl(const std::filesystem::path& file) {
  return _key(file) == "html" ? "public, max-age=60" : "public, max-age=3600";
}

}  // namespace dravik
