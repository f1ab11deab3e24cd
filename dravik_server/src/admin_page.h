#pragma once
// The administration web page, compiled into the server from
// dravik_server/admin/admin.html so it is served without a file on disk.

#include <string_view>

namespace dravik {

/// The page's bytes, UTF-8 HTML.
std::string_view adminPage();

}  // namespace dravik
