/*
 * Turns a colour scheme into a full set of theme values, and those values into the palette, font
 * and stylesheet of the running application. fromScheme fills the values, ThemeData::palette and
 * styleSheet derive Qt's forms from them, and applyTheme installs the result. The applied theme is
 * kept in one shared object, which appliedTheme exposes and the letter-spacing filter reads
 * whenever a label is polished. A text style therefore reaches a label by two routes: font and
 * colour through the stylesheet, spacing through the filter.
 */
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>

#include <utility>

#include "core/theme/color_mix.h"

namespace dravik {
namespace {

// Alpha is written on the 0 to 255 scale like the other channels: 0xFF475569 becomes rgba(71, 85,
// 105, 255).
QString _css(const QColor& c) {
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Four significant digits without trailing zeros: 1.0 gives 1px and 1.5 gives 1.5px.
QString _px(double v) {
  return QString::number(v, 'g', 4) + QStringLiteral("px");
}

// The colour stays invalid, which makes _textRule fall back to the colour its caller passes.
TextStyle _style(const QString& family, int size, int weight, double letterSpacing = 0,
                 double lineHeight = 0) {
  return TextStyle{family, size, weight, letterSpacing, lineHeight, QColor()};
}

// One text style as a rule for labels carrying it in their "textStyle" property.
QString _textRule(const char* name, const TextStyle& s, const QColor& fallbackColor) {
  // Letter spacing and line height are not part of the rule; LetterSpacing below sets the first on
  // the label's font.
  return QStringLiteral(
             "QLabel[textStyle=\"%1\"] { font-family: \"%2\"; font-size: %3px; font-weight: %4; color: %5; "
             "}\n")
      .arg(QLatin1String(name), s.family)
      .arg(s.pixelSize)
      .arg(s.weight)
      .arg(_css(s.color.isValid() ? s.color : fallbackColor));
}

}  // namespace

ThemeData AppTheme::dark() {
  ColorScheme s;
  s.dark = true;
  s.surface = argb(0xFF080D16);
  s.onSurface = argb(0xFFF8FAFC);
  // This and the container colours below copy fields already set, so each source must be assigned
  // before its copy.
  s.onSurfaceVariant = s.onSurface;
  s.primary = argb(0xFFCBD5E1);
  s.onPrimary = argb(0xFF000000);
  s.primaryContainer = s.primary;
  s.onPrimaryContainer = s.onPrimary;
  s.secondary = argb(0xFF94A3B8);
  s.onSecondary = argb(0xFF000000);
  s.secondaryContainer = s.secondary;
  s.onSecondaryContainer = s.onSecondary;
  s.error = argb(0xFFF87171);
  s.outline = argb(0xFF475569);
  s.outlineVariant = argb(0xFF263244);
  s.surfaceContainerHighest = argb(0xFF182233);
  s.inverseSurface = argb(0xFFF1F5F9);
  s.onInverseSurface = argb(0xFF080D16);
  return fromScheme(true, s);
}

// Only part of the result follows the scheme: the type scale, the card and input fills and the
// filled button's colours are fixed here, so another scheme keeps them.
ThemeData AppTheme::fromScheme(bool dark, const ColorScheme& scheme) {
  ThemeData t;
  t.scheme = scheme;
  // The parameter wins over whatever flag the passed scheme carries.
  t.scheme.dark = dark;
  const QString family = QString::fromLatin1(kBodyFamily);
  t.fontFamily = family;
  t.scaffoldBackground = scheme.surface;
  t.canvas = scheme.surface;

  // The numbers are pixel size, weight, letter spacing in pixels and line height as a multiple of
  // the size, so bodyLarge asks for 16 × 1.45 = 23.2 pixels a line.
  t.displaySmall = _style(family, 36, 700, -0.8);
  t.headlineMedium = _style(family, 28, 700, -0.4);
  t.headlineSmall = _style(family, 24, 400);
  t.titleLarge = _style(family, 22, 700);
  t.titleMedium = _style(family, 16, 600);
  t.titleSmall = _style(family, 14, 500);
  t.labelLarge = _style(family, 14, 600, 0.2);
  t.bodyLarge = _style(family, 16, 400, 0, 1.45);
  t.bodyMedium = _style(family, 14, 400, 0, 1.45);
  t.bodySmall = _style(family, 12, 400);
  t.appBarTitleFamily = family;

  t.cardColor = argb(0xFF111827);
  t.cardRadius = 12;
  t.cardBorder = scheme.outlineVariant;
  t.cardBorderWidth = 1.0;
  // Reads cardColor, so it has to follow its assignment. dialogBorder and iconColor are left
  // invalid on purpose of their fallbacks: no dialog border, and icons in the onSurface colour.
  t.dialogColor = t.cardColor;
  t.dialogRadius = 16;
  t.dialogTitleFamily = family;

  t.divider = scheme.outlineVariant;
  t.chipLabelColor = scheme.onSurface;
  t.chipLabelFamily = family;
  t.inputFill = argb(0xFF182233);
  t.filledButton = argb(0xFFDC2626);
  t.onFilledButton = argb(0xFFFFFFFF);
  return t;
}

// For a width of 2 and the dark theme's primary colour this gives "border: 2px solid rgba(203,
// 213, 225, 255); border-radius: 8px;", ready to stand inside a rule's braces.
QString AppTheme::inputBorder(const QColor& color, double width) {
  return QStringLiteral("border: %1 solid %2; border-radius: 8px;").arg(_px(width), _css(color));
}

QPalette ThemeData::palette() const {
  const ColorScheme& s = scheme;
  QPalette p;
  // Without a colour group, setColor fills the active, inactive and disabled groups alike.
  p.setColor(QPalette::Window, scaffoldBackground);
  p.setColor(QPalette::WindowText, s.onSurface);
  p.setColor(QPalette::Base, inputFill);
  p.setColor(QPalette::AlternateBase, s.surfaceContainerHighest);
  p.setColor(QPalette::Text, s.onSurface);
  p.setColor(QPalette::PlaceholderText, s.onSurfaceVariant);
  p.setColor(QPalette::Button, s.surfaceContainerHighest);
  p.setColor(QPalette::ButtonText, s.onSurface);
  p.setColor(QPalette::BrightText, s.error);
  p.setColor(QPalette::Highlight, s.primary);
  p.setColor(QPalette::HighlightedText, s.onPrimary);
  p.setColor(QPalette::Link, s.primary);
  p.setColor(QPalette::ToolTipBase, s.inverseSurface);
  p.setColor(QPalette::ToolTipText, s.onInverseSurface);
  p.setColor(QPalette::Light, s.outline);
  p.setColor(QPalette::Midlight, s.outlineVariant);
  p.setColor(QPalette::Mid, s.outline);
  p.setColor(QPalette::Dark, s.outlineVariant);
  p.setColor(QPalette::Shadow, QColor(0, 0, 0));
  QColor disabledText = s.onSurface;
  disabledText.setAlphaF(0.38f);
  // Has to come after the general colours above, which would otherwise overwrite these disabled
  // ones.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabledText);
  return p;
}

// Builds the sheet as a run of rules whose order matters: where two selectors are equally
// specific, the later rule wins. Each QString::arg call fills the lowest-numbered markers left, so
// the arguments must stay in marker order.
QString ThemeData::styleSheet() const {
  const ColorScheme& s = scheme;
  const QColor icon = iconColor.isValid() ? iconColor : s.onSurface;
  QColor disabledText = s.onSurface;
  disabledText.setAlphaF(0.38f);
  QColor disabledFill = s.onSurface;
  disabledFill.setAlphaF(0.12f);

  QString css;
  css += QStringLiteral("QWidget { font-family: \"%1\"; }\n").arg(fontFamily);
  css += _textRule("displaySmall", displaySmall, s.onSurface);
  css += _textRule("headlineMedium", headlineMedium, s.onSurface);
  css += _textRule("headlineSmall", headlineSmall, s.onSurface);
  css += _textRule("titleLarge", titleLarge, s.onSurface);
  css += _textRule("titleMedium", titleMedium, s.onSurface);
  css += _textRule("titleSmall", titleSmall, s.onSurface);
  css += _textRule("labelLarge", labelLarge, s.onSurface);
  css += _textRule("bodyLarge", bodyLarge, s.onSurface);
  css += _textRule("bodyMedium", bodyMedium, s.onSurface);
  css += _textRule("bodySmall", bodySmall, s.onSurface);
  // As specific as the textStyle rules, so it must follow them for a heavy titleLarge label to get
  // 800 instead of 700.
  css += QStringLiteral("QLabel[heavy=\"true\"] { font-weight: 800; }\n");
  css += QStringLiteral(
             "QLabel[textStyle=\"appBarTitle\"] { font-family: \"%1\"; font-size: %2px; font-weight: %3; "
             "color: %4; }\n")
             .arg(appBarTitleFamily)
             .arg(titleLarge.pixelSize)
             .arg(titleLarge.weight)
             .arg(_css(s.onSurface));
  css += QStringLiteral("QLabel[textStyle=\"chip\"] { font-family: \"%1\"; color: %2; }\n")
             .arg(chipLabelFamily, _css(chipLabelColor));
  css +=
      QStringLiteral("QFrame[card=\"true\"] { background: %1; border: %2 solid %3; border-radius: %4px; }\n")
          .arg(_css(cardColor), _px(cardBorderWidth), _css(cardBorder))
          .arg(cardRadius);
  // The last marker takes a whole border declaration, or nothing when dialogBorder is invalid.
  css += QStringLiteral("QFrame[dialog=\"true\"] { background: %1; border-radius: %2px; %3 }\n")
             .arg(_css(dialogColor))
             .arg(dialogRadius)
             .arg(dialogBorder.isValid()
                      ? QStringLiteral("border: %1 solid %2;").arg(_px(dialogBorderWidth), _css(dialogBorder))
                      : QString());
  css += QStringLiteral(
             "QLabel[textStyle=\"dialogTitle\"] { font-family: \"%1\"; font-size: %2px; color: %3; }\n")
             .arg(dialogTitleFamily)
             .arg(headlineSmall.pixelSize)
             .arg(_css(s.onSurface));
  // Equal minimum and maximum heights pin the line to one pixel whatever the layout offers.
  css += QStringLiteral(
             "QFrame[divider=\"true\"] { background: %1; max-height: 1px; min-height: 1px; border: none; }\n")
             .arg(_css(divider));
  css += QStringLiteral(
             "QLineEdit, QPlainTextEdit, QTextEdit { background: %1; color: %2; padding: 6px 10px; %3 }\n")
             .arg(_css(inputFill), _css(s.onSurface), AppTheme::inputBorder(s.outlineVariant));
  css += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { %1 }\n")
             .arg(AppTheme::inputBorder(s.primary, 2));
  // The plain error rule ties with the :focus rule above and wins by coming later, so a focused
  // field with an error keeps the error colour; the second rule restores the 2px focus width.
  css += QStringLiteral("QLineEdit[error=\"true\"] { %1 }\nQLineEdit[error=\"true\"]:focus { %2 }\n")
             .arg(AppTheme::inputBorder(s.error, 1), AppTheme::inputBorder(s.error, 2));
  css += QStringLiteral(
             "QPushButton { background: %1; color: %2; border: none; border-radius: %3px; padding: 8px 20px;"
             " font-size: %4px; font-weight: %5; }\n"
             "QPushButton:disabled { background: %6; color: %7; }\n")
             .arg(_css(filledButton), _css(onFilledButton))
             .arg(buttonRadius)
             .arg(labelLarge.pixelSize)
             .arg(labelLarge.weight)
             .arg(_css(disabledFill), _css(disabledText));
  // This rule ties with QPushButton:disabled and comes later, so an outlined button stays
  // transparent when disabled. Its text colour would win the same way, which is why the disabled
  // colour is set again in a more specific rule.
  css +=
      QStringLiteral(
          "QPushButton[variant=\"outlined\"] { background: transparent; color: %1; border: 1px solid %2; }\n"
          "QPushButton[variant=\"outlined\"]:disabled { color: %3; }\n")
          .arg(_css(s.onSurface), _css(s.outline), _css(disabledText));
  // Hovering reuses the 12% tint of the disabled fill.
  css += QStringLiteral(
             "QToolButton { border: none; border-radius: 8px; background: transparent; color: %1; }\n"
             "QToolButton:hover { background: %2; }\n")
             .arg(_css(icon), _css(disabledFill));
  // Thin bars without arrow buttons: pages scroll by drag and wheel, the bar only tells where one is.
  QColor handle = s.onSurface;
  handle.setAlphaF(0.28f);
  QColor handleHover = s.onSurface;
  handleHover.setAlphaF(0.45f);
  // The bar width goes into both directions through the repeated %1. Half of it, 6 / 2 = 3, rounds
  // the handle's ends fully, and the 28px minimums keep the handle from shrinking further on long
  // pages.
  css += QStringLiteral(
             "QScrollBar:vertical { background: transparent; width: %1px; margin: 0; border: none; }\n"
             "QScrollBar:horizontal { background: transparent; height: %1px; margin: 0; border: none; }\n"
             "QScrollBar::handle { background: %2; border-radius: %3px; }\n"
             "QScrollBar::handle:hover { background: %4; }\n"
             "QScrollBar::handle:vertical { min-height: 28px; }\n"
             "QScrollBar::handle:horizontal { min-width: 28px; }\n"
             "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: "
             "none; }\n"
             "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
             .arg(AppTheme::kScrollBarWidth)
             .arg(_css(handle))
             .arg(AppTheme::kScrollBarWidth / 2)
             .arg(_css(handleHover));
  css += QStringLiteral(
             "QToolTip { background: %1; color: %2; border: none; border-radius: 8px; padding: 4px 8px;"
             " font-size: %3px; }\n")
             .arg(_css(s.inverseSurface), _css(s.onInverseSurface))
             .arg(bodySmall.pixelSize);
  return css;
}

namespace {

// Built on first use, so reading the theme before applyTheme has run gives the dark one.
ThemeData& _applied() {
  static ThemeData theme = AppTheme::dark();
  return theme;
}

}  // namespace

// The reference is to the shared object itself, so one that is held shows the new values after the
// next applyTheme; copy it to keep the old ones.
const ThemeData& appliedTheme() {
  return _applied();
}

// The result points into t and is valid only as long as t is. Names that have just a stylesheet
// rule, such as "appBarTitle" and "chip", are not in the table and give null.
const TextStyle* textStyleNamed(const ThemeData& t, const QString& name) {
  const std::pair<const char*, const TextStyle*> styles[] = {
      {"displaySmall", &t.displaySmall},   {"headlineMedium", &t.headlineMedium},
      {"headlineSmall", &t.headlineSmall}, {"titleLarge", &t.titleLarge},
      {"titleMedium", &t.titleMedium},     {"titleSmall", &t.titleSmall},
      {"labelLarge", &t.labelLarge},       {"bodyLarge", &t.bodyLarge},
      {"bodyMedium", &t.bodyMedium},       {"bodySmall", &t.bodySmall},
  };
  for (const auto& [key, style] : styles)
    if (name == QLatin1String(key)) return style;
  return nullptr;
}

namespace {

// Style sheets know no letter spacing: a label that names a text style takes its spacing here,
// once the style sheet has given it the style's font.
class LetterSpacing : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Installed on the application, so it sees events of all kinds of objects and narrows them to
  // labels being polished. The name is read at that moment, so a label needs its textStyle
  // property before then.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish)
      if (auto* label = qobject_cast<QLabel*>(watched)) {
        const QVariant name = label->property("textStyle");
        if (name.isValid())
          if (const TextStyle* style = textStyleNamed(_applied(), name.toString());
              style && label->font().letterSpacing() != style->letterSpacing) {
            // Starts from the label's current font, so that only the spacing changes.
            QFont font = label->font();
            font.setLetterSpacing(QFont::AbsoluteSpacing, style->letterSpacing);
            label->setFont(font);
          }
      }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void applyTheme(const ThemeData& theme) {
  // Stored before Qt is told of the change, so labels polished as a result find the new spacing.
  _applied() = theme;
  // The static's initialiser runs once, so applying a theme again does not stack a second filter.
  // It needs a live QApplication, which also owns the filter.
  static LetterSpacing* spacing = [] {
    auto* filter = new LetterSpacing(qApp);
    qApp->installEventFilter(filter);
    return filter;
  }();
  (void)spacing;
  QFont font(theme.fontFamily);
  // The default size for widgets that no stylesheet rule gives one: 14 pixels in the themes built
  // here.
  font.setPixelSize(theme.bodyMedium.pixelSize);
  font.setHintingPreference(QFont::PreferNoHinting);
  QApplication::setFont(font);
  QApplication::setPalette(theme.palette());
  qApp->setStyleSheet(theme.styleSheet());
}

}  // namespace dravik
