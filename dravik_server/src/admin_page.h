#pragma once
// The administration web page, compiled into the server from
// dravik_server/admin/admin.html so it is served without a file on disk.

#include <string>
#include <string_view>

#include "http_types.h"

namespace dravik {

/// The page's bytes, UTF-8 HTML.
std::string_view adminPage();

/// The page's Content-Security-Policy: only its own inline style and script
/// (named by their SHA-256), its inline images, calls to this origin, no
/// framing.
const std::string& adminPagePolicy();

/// Fills a reply with the page and the headers that fence it in.
void adminPageReply(HttpReply& reply);

}  // namespace dravik
