#pragma once
// The root view: the window's title, the theme, the page stack with the first
// screen, and the overlay for sheets and toasts. It follows the medieval look,
// cross-fading from the old look to the new one.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace dravik {

class Overlay;
class PageStack;
struct ThemeData;

class KelvoraApp : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "زنتار — Kelvora";
  static constexpr int kThemeChangeMs = 200;
  using PageFactory = std::function<QWidget*()>;

  /// `firstScreen` builds the bottom page (the program gives the main menu); a plain page when empty.
  explicit KelvoraApp(const PageFactory& firstScreen = {}, QWidget* parent = nullptr);

  PageStack& pages() const { return *pages_; }
  Overlay& overlay() const { return *overlay_; }
  /// The cross-fade of a theme change while it runs, else nullptr.
  QWidget* crossFade() const { return fade_.data(); }

  /// The theme in use: the dark theme, in the medieval look while that is active.
  static ThemeData currentTheme();

 private:
  void lookChanged_();

  PageStack* pages_;
  Overlay* overlay_;
  QPointer<QWidget> fade_;
};

}  // namespace dravik
