#pragma once

#include <QWidget>

namespace dravik {

/// The first screen until the main menu exists.
class PlaceholderPage : public QWidget {
  Q_OBJECT

 public:
  explicit PlaceholderPage(QWidget* parent = nullptr);
};

}  // namespace dravik
