#pragma once
// The straits and their passage rules: who holds each strait, what it costs us
// to pass, and for a strait of ours the rule of every country whose trade
// passes it. Rules change only by "straitRule" and "straitBloc".

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/navy_air/strait_rules_view.h"
#include "game/game_controller.h"

namespace dravik {

class LivePage;
class Navigator;
class GameState;
struct StraitDef;

/// Asks for one rule: −1 closed, 0 free, or a fee; none when the dialog closes without one.
/// `done` is called once; at once with none when `context` has no overlay.
void askStraitRule(QWidget* context, const QString& title, double current,
                   std::function<void(std::optional<double>)> done);

/// The straits list, redrawn on every change of the game; `done` runs when it closes.
void showStraits(QWidget* context, GameController& controller, std::function<void()> done = {});
/// The rules sheet of `strait`, redrawn on every change of the game; `done` runs when it closes.
void showStraitRules(QWidget* context, GameController& controller, const StraitDef& strait,
                     std::function<void()> done = {});

/// The body of the straits list.
class StraitRulesSheetStraits : public QWidget {
  Q_OBJECT

 public:
  explicit StraitRulesSheetStraits(GameController& controller, QWidget* parent = nullptr);
  void rebuild();

 private:
  QWidget* build_();
  QPointer<GameController> controller_;
  LivePage* scroll_;
};

/// The body of one strait's rules sheet.
class StraitRules : public QWidget {
  Q_OBJECT

 public:
  StraitRules(GameController& controller, std::string strait, QWidget* parent = nullptr);
  void rebuild();

 private:
  QWidget* build_();
  void ask_(std::optional<int> country, const QString& title, double current);
  QPointer<GameController> controller_;
  std::string strait_;
  LivePage* scroll_;
};

void registerStraitSheets(Navigator& navigator);

}  // namespace dravik
