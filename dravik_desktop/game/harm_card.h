#pragma once
// What is costing the player's country growth right now and how to fix it:
// the list, the red card that shows it (all of it or its heaviest rows) and
// the sheet that holds the whole card.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/icons.h"

namespace dravik {

class GameController;

struct Harm {
  Icon icon;
  QString title;
  QString effect;
  QString advice;
  QString actionLabel;
  /// Opens the panel of the remedy; chosen when the list is built.
  using Action = std::function<void(QWidget* context, GameController& controller)>;
  Action action;
  double weight = 0;
};

/// "-" + the yearly loss in percent (two decimals below 0.1 %) + "% من النمو سنوياً".
QString growthLossText(double p);

/// The harms of the player's country, heaviest first (stable among equal weights).
std::vector<Harm> harmsFor(const GameController& controller);

/// The red card; nothing at all without harms. With `limit` it shows that many rows and "الكل".
class HarmCard : public QWidget {
  Q_OBJECT

 public:
  HarmCard(GameController& controller, std::optional<int> limit = std::nullopt, QWidget* parent = nullptr);

  int rows() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int rows_ = 0;
};

/// The sheet "ما يضر دولتك" at 0.8 of the window with the whole card; `done` when it closes.
void showHarms(QWidget* context, GameController& controller, std::function<void()> done = {});

}  // namespace dravik
