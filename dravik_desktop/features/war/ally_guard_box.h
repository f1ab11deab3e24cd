#pragma once
// An army's guard duty for allies in an online round: the switch that sends it
// out by itself to defend an attacked ally while its player is offline, and
// the countries that count as allies now.

#include <QString>
#include <QStringList>
#include <QWidget>

#include "engine/commands/game_command.h"

namespace dravik {

class GameController;
class GameState;
struct Army;

inline constexpr int kAlliesNamed = 6;

struct AllyGuardView {
  bool on = false;
  QString subtitle;
  QString allies;
  GameCommand toggle;  // switches the flag to the other value
};
AllyGuardView allyGuardView(const GameController& controller, const Army& army);
/// The allies of the player's country: alive, bound by a defence pact or a shared military bloc, in list
/// order.
QStringList allyNames(const GameState& state);
/// "حلفاؤنا الآن: …" with at most six names, or the line for a country without allies.
QString alliesLine(const QStringList& names);

class AllyGuardBox : public QWidget {
  Q_OBJECT

 public:
  AllyGuardBox(GameController& controller, const Army& army, QWidget* parent = nullptr);

  const AllyGuardView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AllyGuardView view_;
};

}  // namespace dravik
