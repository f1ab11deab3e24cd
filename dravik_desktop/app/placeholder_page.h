#pragma once

#include <QWidget>

namespace dravik {

/// The bottom page of an app made without a first screen, as the tests make it; the program starts on the
/// main menu.
class PlaceholderPage : public QWidget {
  Q_OBJECT

 public:
  explicit PlaceholderPage(QWidget* parent = nullptr);
};

}  // namespace dravik
