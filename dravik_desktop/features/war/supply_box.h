#pragma once
// The provisions an army carries abroad: how long they last, in game days and
// online in real time, the convoy that fills them up again and its price, and
// the switch for automatic supply.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "ui/toggle_rows.h"

#include "engine/commands/game_command.h"

namespace dravik {

class GameController;
struct Army;

struct ProvisionsView {
  bool abroad = false;  // false: only the home note
  QString homeNote;
  unsigned int color = 0;  // green, amber or red
  QString left;            // "تكفي …" or "نفدت!"
  double filled = 0;       // 0 … 1
  QString explanation;
  bool convoy = false;  // the need is not empty: the convoy lines show and the send button works
  QString convoyLine;
  QString surchargeLine;
  GameCommand send;
  bool autoOn = false;
};
ProvisionsView provisionsView(const GameController& controller, const Army& army);

/// A switch row that shows an army's stored flag: a tap sends `send` with the other value and the
/// switch stays where the flag is until the sheet is drawn again.
SwitchRow* flagSwitch(SwitchRowOptions options, std::function<void(bool)> send, QWidget* parent);

/// The box of one army; drawn again with the army sheet, it keeps nothing of its own.
class ProvisionsBox : public QWidget {
  Q_OBJECT

 public:
  ProvisionsBox(GameController& controller, const Army& army, QWidget* parent = nullptr);

  const ProvisionsView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ProvisionsView view_;
};

}  // namespace dravik
