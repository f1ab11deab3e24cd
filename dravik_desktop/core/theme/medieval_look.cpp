/*
 * Keeps one program-wide switch between the modern and the medieval look, and builds the medieval
 * theme from a base theme. Opening or closing a game changes the counter at once, but the switch
 * moves in a queued call, so listeners hear of it from the event loop. The theme builder does not
 * read the switch: it copies the base and overwrites colours, fonts and borders.
 */
#include "core/theme/medieval_look.h"

#include <QMetaObject>

#include "core/theme/color_mix.h"
#include "rules/era.h"

namespace dravik {
namespace {

// "After the current frame": the queued call runs once the events already posted are done.
template <class F>
void _afterFrame(F&& f) {
  QMetaObject::invokeMethod(&MedievalLook::instance(), std::forward<F>(f), Qt::QueuedConnection);
}

}  // namespace

MedievalLook& MedievalLook::instance() {
  static MedievalLook look;
  return look;
}

bool MedievalLook::active() {
  return instance().active_;
}
int MedievalLook::openGames() {
  return instance().openGames_;
}

void MedievalLook::setActive_(bool active) {
  // An unchanged value stops here, so a second medieval game sends no activeChanged.
  if (active_ == active) return;
  active_ = active;
  Q_EMIT activeChanged(active_);
}

void MedievalLook::gameOpened(bool medieval) {
  ++instance().openGames_;
  // The screen opened last decides the look, whatever the earlier ones were.
  _afterFrame([medieval] { instance().setActive_(medieval); });
}

void MedievalLook::gameClosed() {
  --instance().openGames_;
  _afterFrame([] {
    // The count is read when the queued call runs, not when the screen closed. If one game closes
    // and the next opens in the same turn, the count goes 1, 0, 1 and nothing is reset in between.
    // The era is set before the signal goes out.
    if (instance().openGames_ < 1) {
      setCurrentEra(Era::modern);
      instance().setActive_(false);
    }
  });
}

ThemeData MedievalLook::theme(const ThemeData& base) {
  const QColor gold = argb(0xFFD4A84B);
  const QColor bronze = argb(0xFF8C6A33);
  const QColor brown = argb(0xFF22160C);
  const QColor parchment = argb(0xFFF2E3C2);
  const QColor wood = argb(0xFF4A3320);
  const QColor darkWood = argb(0xFF6B4423);
  const QString script = QString::fromLatin1(kScriptFamily);

  ThemeData t = base;
  ColorScheme& s = t.scheme;
  s.primary = gold;
  s.onPrimary = brown;
  s.secondary = bronze;
  s.outline = bronze;
  s.surface = brown;
  s.onSurface = parchment;
  s.onPrimaryContainer = parchment;
  s.onSecondaryContainer = parchment;
  s.onSurfaceVariant = argb(0xFFD9C7A2);
  s.surfaceContainerHighest = wood;
  s.secondaryContainer = wood;
  s.primaryContainer = darkWood;
  s.outlineVariant = darkWood;
  t.divider = darkWood;
  t.scaffoldBackground = brown;
  t.canvas = brown;

  for (TextStyle* style :
       {&t.displaySmall, &t.headlineMedium, &t.headlineSmall, &t.titleLarge, &t.titleMedium, &t.titleSmall,
        &t.labelLarge, &t.bodyLarge, &t.bodyMedium, &t.bodySmall})
    style->color = parchment;
  // These four alone change their font; the other styles keep the family of the base and take just
  // the colour.
  for (TextStyle* style : {&t.headlineMedium, &t.headlineSmall, &t.titleLarge, &t.titleMedium})
    style->family = script;

  // The card keeps no navy of the modern look on the parchment: it takes the era's wood.
  t.cardColor = wood;
  t.cardRadius = 10;
  t.cardBorder = bronze;
  t.cardBorderWidth = 1.0;
  t.dialogRadius = 12;
  t.dialogBorder = gold;
  t.dialogBorderWidth = 1.5;
  t.dialogTitleFamily = script;
  t.appBarTitleFamily = script;
  t.iconColor = gold;
  t.chipLabelColor = parchment;
  // A chip font that the base already chose is kept.
  if (t.chipLabelFamily.isEmpty()) t.chipLabelFamily = QString::fromLatin1(kBodyFamily);
  return t;
}

}  // namespace dravik
