#pragma once
// The land command's rows: a war alert, the supply box, and the picker of an army that can take orders.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/game_controller.h"
#include "ui/icons.h"

namespace dravik {

struct Army;

/// Shows the armies that can take orders at 0.6 of the window; `done` gets the chosen id, none when closed.
void pickCommandable(QWidget* context, GameController& controller, const QString& title, Icon icon,
                     std::function<void(std::optional<std::int64_t>)> done);

/// One war alert: its text and date, a map icon when it names a province.
class AlertRow : public QWidget {
  Q_OBJECT

 public:
  /// `name` names the row; its text is `name` + "-text".
  AlertRow(GameController& controller, AlertEntry entry, const QString& name, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<GameController> controller_;
  AlertEntry entry_;
};

/// The supply box of the tab, built from the field armies of the build.
class SupplyOrders : public QWidget {
  Q_OBJECT

 public:
  SupplyOrders(GameController& controller, const std::vector<const Army*>& field, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor border_;
};

}  // namespace dravik
