#pragma once
// The political refuge of online rounds: what it is, the player's own place
// there, and every refugee country with how much of its homeland is free.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/navigator.h"

namespace dravik {

class GameController;

struct RefugeRow {
  int liberator = -1;
  QString flag;  // the liberator's atlas id
  QString text;
  unsigned int color = 0;
};

struct RefugeCounterView {
  std::int64_t liberated = 0;
  std::int64_t homeland = 0;
  QString line;
  double fraction = 0;
  std::vector<RefugeRow> rows;  // the undecided first, then what each liberator gave back or kept
};
RefugeCounterView refugeCounterView(const GameController& controller, int country);

struct RefugeCard {
  int country = -1;
  QString flag;
  QString sender;  // the country's forum label
};

struct RefugeView {
  bool refugee = false;  // the player's own country lives in the refuge
  QString text;          // the player's box, else the explanation
  QString section;
  std::vector<RefugeCard> cards;  // every other refugee, in country order
  bool empty = false;             // no refugee at all
};
RefugeView refugeView(const GameController& controller);

/// The liberation counter of one country.
class RefugeSheetCounter : public QWidget {
  Q_OBJECT

 public:
  RefugeSheetCounter(GameController& controller, int country, QWidget* parent = nullptr);
  const RefugeCounterView& view() const { return view_; }

 private:
  RefugeCounterView view_;
};

/// The sheet's body, rebuilt whenever the game changes.
class Refuge : public QWidget {
  Q_OBJECT

 public:
  explicit Refuge(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const RefugeView& view() const { return view_; }

 private:
  QPointer<GameController> controller_;
  RefugeView view_;
  QWidget* content_ = nullptr;
};

void showRefuge(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerRefuge(Navigator& navigator);

}  // namespace dravik
