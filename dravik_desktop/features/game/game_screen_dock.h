#pragma once
// The row of large buttons at the foot of the game screen, each opening one of the country's affairs.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace dravik {

class GameController;

/// The row of large buttons at the foot of the game screen; its badges follow each rebuild.
class Dock : public QWidget {
  Q_OBJECT

 public:
  Dock(GameController& controller, std::function<void()> openMenu, QWidget* parent = nullptr);
  void rebuild();

 private:
  QPointer<GameController> controller_;
  std::vector<QWidget*> buttons_;
};

}  // namespace dravik
