#pragma once
// The client's dark theme as plain values, and how one becomes the
// application's palette and stylesheet. Widgets pick a text style through the
// dynamic property "textStyle" (for example "titleMedium"), a card through
// "card" = true, an outlined button through "variant" = "outlined".

#include <QColor>
#include <QPalette>
#include <QString>

namespace dravik {

/// The body family and the 1200 script family, as the themes name them.
inline constexpr const char* kBodyFamily = "NotoSansArabic";
inline constexpr const char* kScriptFamily = "ArefRuqaa";

struct ColorScheme {
  bool dark = true;
  QColor surface, onSurface, onSurfaceVariant;
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor error, outline, outlineVariant, surfaceContainerHighest;
  QColor inverseSurface, onInverseSurface;
};

struct TextStyle {
  QString family;
  int pixelSize = 14;
  int weight = 400;
  double letterSpacing = 0.0;
  double lineHeight = 0.0;  // a multiple of the size; 0 keeps the font's own
  QColor color;             // invalid: the surface text colour
};

struct ThemeData {
  ColorScheme scheme;
  QString fontFamily;
  QColor scaffoldBackground;
  QColor canvas;

  TextStyle displaySmall, headlineMedium, headlineSmall, titleLarge, titleMedium, titleSmall;
  TextStyle labelLarge, bodyLarge, bodyMedium, bodySmall;
  QString appBarTitleFamily;

  QColor cardColor;
  int cardRadius = 12;
  QColor cardBorder;
  double cardBorderWidth = 1.0;

  QColor dialogColor;
  int dialogRadius = 16;
  QColor dialogBorder;  // invalid: none
  double dialogBorderWidth = 0.0;
  QString dialogTitleFamily;

  QColor divider;
  QColor iconColor;  // invalid: the surface text colour
  QColor chipLabelColor;
  QString chipLabelFamily;

  QColor inputFill;
  QColor filledButton, onFilledButton;
  int buttonRadius = 8;
  int tooltipDelayMs = 240;

  /// The application palette of this theme.
  QPalette palette() const;
  /// The application stylesheet of this theme; it never names a side.
  QString styleSheet() const;
};

class AppTheme {
 public:
  /// The thickness of every scroll bar, in pixels.
  static constexpr int kScrollBarWidth = 6;
  /// The theme every screen uses.
  static ThemeData dark();
  static ThemeData fromScheme(bool dark, const ColorScheme& scheme);
  /// The outlined text-field border (corner radius 8) as a stylesheet declaration.
  static QString inputBorder(const QColor& color, double width = 1.0);
};

/// Makes `theme` the application's palette, font and stylesheet.
void applyTheme(const ThemeData& theme);
/// The text style a label names in its "textStyle" property ("titleMedium" …); none for other names.
const TextStyle* textStyleNamed(const ThemeData& theme, const QString& name);
/// The theme last applied (the dark one before any): painted boxes such as dialogs read it.
const ThemeData& appliedTheme();

}  // namespace dravik
