#pragma once
// The one check of a link a server hands the player: only a web address with
// a host is opened or copied. A server may name anything (file:///etc/passwd,
// javascript:, an application's own scheme), and the system's opener would
// hand it to whatever program claims it.

#include <QString>
#include <QUrl>

#include <optional>

namespace dravik {

/// Which web schemes a link may use: https alone, or http too where the server may only have that.
enum class WebSchemes { httpsOnly, httpOrHttps };

/// The link a server's text names, when it is a web address with a host in the schemes allowed.
std::optional<QUrl> webLink(const QString& text, WebSchemes schemes);
/// Opens a link outside the program; anything but an http or https address with a host is refused
/// (false, nothing opened). Every opener of the online screens ends here.
bool openWebLink(const QUrl& url);

}  // namespace dravik
