/*
 * Loads the font files named here from one folder into Qt's application fonts, then points the
 * theme's two family names at the loaded families. A failed file makes the result false, yet the
 * remaining files and both substitutions still go through.
 */
#include "app/app_fonts.h"

#include <QDebug>
#include <QFont>
#include <QFontDatabase>

#include "core/theme/app_theme.h"

namespace dravik {

bool registerAppFonts(const QString& folder) {
  static const char* const kFiles[] = {
      "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", "Amiri-Regular.ttf", "Amiri-Bold.ttf",
      "MaterialIcons-Regular.ttf",  "NotoColorEmoji.ttf",
  };
  bool all = true;
  for (const char* file : kFiles) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(file);
    // addApplicationFont gives -1 on failure, otherwise an id from 0 up.
    if (QFontDatabase::addApplicationFont(path) < 0) {
      qWarning().noquote() << "fonts: cannot load" << path;
      all = false;
    }
  }
  // The themes name their families by these names; the files carry their own.
  QFont::insertSubstitution(QString::fromLatin1(kBodyFamily), QStringLiteral("Noto Sans Arabic"));
  QFont::insertSubstitution(QString::fromLatin1(kScriptFamily), QStringLiteral("Amiri"));
  return all;
}

}  // namespace dravik
