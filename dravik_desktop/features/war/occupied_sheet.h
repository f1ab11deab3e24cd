#pragma once
// The land we hold that belongs to another living country, occupied in war or
// annexed, each with the way to give it back; and our own land in other hands.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace dravik {

class GameController;
class Navigator;

struct HeldProvinceRow {
  int province = -1;
  bool occupied = false;  // else annexed
  int rightful = -1;      // the owner when occupied, else the home country
  QString name;
  QString line;
};

struct LostProvinceRow {
  int province = -1;
  QString name;
  QString line;
};

struct OccupiedView {
  QString heldTitle;
  QString lostTitle;
  std::vector<HeldProvinceRow> held;
  std::vector<LostProvinceRow> ours;
};
OccupiedView occupiedView(const GameController& controller);

/// The sheet's body: follows every change of the game.
class OccupiedSheet : public QWidget {
  Q_OBJECT

 public:
  explicit OccupiedSheet(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const OccupiedView& view() const { return view_; }

 private:
  QWidget* _row(const HeldProvinceRow& row, QWidget* parent);
  /// Asks before the province goes back to `rightful`.
  void _give(int province, int rightful);

  QPointer<GameController> controller_;
  OccupiedView view_;
  QWidget* content_ = nullptr;
};

void showOccupiedSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerOccupiedSheet(Navigator& navigator);

}  // namespace dravik
