/*
 * Tests scheme and host with one shared check, when text becomes a link and again when a link is
 * opened, so openWebLink also refuses a QUrl that never passed through webLink.
 */
#include "features/online/web_link.h"

#include <QDesktopServices>

namespace dravik {
namespace {

bool _webScheme(const QUrl& url, WebSchemes schemes) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme();
  return scheme == QStringLiteral("https") ||
         (schemes == WebSchemes::httpOrHttps && scheme == QStringLiteral("http"));
}

}  // namespace

std::optional<QUrl> webLink(const QString& text, WebSchemes schemes) {
  const QUrl url(text, QUrl::StrictMode);
  if (!_webScheme(url, schemes)) return std::nullopt;
  return url;
}

bool openWebLink(const QUrl& url) {
  if (!_webScheme(url, WebSchemes::httpOrHttps)) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace dravik
