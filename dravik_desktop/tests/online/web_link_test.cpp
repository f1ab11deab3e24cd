// The one check of a server's link: web addresses with a host, in the schemes each use allows, and the
// opener that refuses the rest even when a caller skipped the check.
#include <gtest/gtest.h>

#include "features/online/web_link.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(WebLinkTest, OnlyWebAddressesWithAHost) {
  struct Case {
    const char* text;
    bool https;  // taken where https alone is
    bool http;   // taken where http is too
  };
  const Case cases[] = {
      {"https://t.me/dravik", true, true},
      {"http://10.0.0.2:8080/download/dravik-pc.exe", false, true},
      {"file:///etc/passwd", false, false},
      {"file://host/etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"mailto:a@b.example", false, false},
      {"ftp://host/x", false, false},
      {"https:/relative", false, false},
      {"//t.me/dravik", false, false},
      {"t.me/dravik", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(webLink(QString::fromUtf8(c.text), WebSchemes::httpsOnly).has_value(), c.https);
    EXPECT_EQ(webLink(QString::fromUtf8(c.text), WebSchemes::httpOrHttps).has_value(), c.http);
  }
  // Nothing but a web address reaches the system's opener (which would hand a file to its program).
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "https://"})
    EXPECT_FALSE(openWebLink(QUrl(QString::fromUtf8(refused)))) << refused;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
