#pragma once
// The national nuclear programme: its state, the council's permit, what still
// blocks a start, the running cost and stall, the arsenal and the rules, with
// the permit request, the start and the strike. Every figure is read again on
// each change of the game; the sheet keeps nothing of its own.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "ui/navigator.h"

namespace dravik {

class GameController;
class LivePage;

struct NuclearView {
  QString status;  // the large yellow line
  bool building = false;
  double progress = 0;
  QString stall;  // red; empty unless stalled
  QString legality;
  bool illegal = false;  // the legality line in red
  QString rules;         // the "كيف يعمل" paragraph
  bool permitShown = false;
  bool permitEnabled = false;
  QString permitLabel;
  bool startShown = false;
  bool startEnabled = false;
  bool startGreen = false;  // with a permit
  QString startLabel;
  bool strikeShown = false;
};
NuclearView nuclearView(const GameController& controller);

class NuclearSheet : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kExplosionMs = 1200;
  /// The dark red behind the start without a permit, a refused target and the strike question.
  static constexpr unsigned int kWarningFill = 0xFF4A1414;

  /// `context`: where the sheet was opened from; the strike's picker opens over it.
  NuclearSheet(GameController& controller, QWidget* context, QWidget* parent = nullptr);

  void rebuild();
  const NuclearView& view() const { return view_; }
  void startProgram();
  void pickNuclearTarget();

 private:
  QWidget* build_();

  QPointer<GameController> controller_;
  QPointer<QWidget> context_;
  NuclearView view_;
  LivePage* scroll_ = nullptr;
};

/// Opens the sheet at 0.9 of the window; `done` runs when it closes.
void showNuclearSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerNuclearSheet(Navigator& navigator);

}  // namespace dravik
