#pragma once
// The switch of the year-1200 look: open game screens are counted, and the
// look follows after the current frame, so no view changes during a build.

#include <QColor>
#include <QObject>

#include <cstdint>

#include "core/theme/app_theme.h"

namespace dravik {

class MedievalLook : public QObject {
  Q_OBJECT

 public:
  /// The notifier of `active`.
  static MedievalLook& instance();
  static bool active();
  /// The base theme in the medieval colours and script.
  static ThemeData theme(const ThemeData& base);
  /// A game screen (or the 1200 start screen) opened; its world is medieval or not.
  static void gameOpened(bool medieval);
  /// Such a screen closed; the last one puts the era and the look back to modern.
  static void gameClosed();
  /// The count of open game screens.
  static int openGames();
  /// The colour of a realm in the 1200 era, from its map colour and the hash of its id.
  static QColor realm(int mapColor, std::uint32_t hash);

 Q_SIGNALS:
  void activeChanged(bool active);

 private:
  MedievalLook() = default;
  void setActive_(bool active);

  bool active_ = false;
  int openGames_ = 0;
};

}  // namespace dravik
