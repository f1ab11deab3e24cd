#pragma once
// The bloc manager: one player bloc at a glance with its weekly goal; its
// members, applications and roles; its treasury and the support paid from it;
// its war ban, war asks and wars on other blocs, its pacts, and the vote for a
// new leader. Rebuilt at every change of the game, the bloc looked up by id
// each time; every action is a command through runAct.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/diplomacy/bloc_manager_asks.h"
#include "features/diplomacy/bloc_manager_dialogs.h"
#include "features/diplomacy/bloc_manager_view.h"
#include "model/enums.h"
#include "ui/dialog_service.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"

class QPlainTextEdit;
class QScrollArea;

namespace dravik {

class GameController;

// ---- The panel -------------------------------------------------------------------------------

/// An object name made of a prefix and an id, as the panel's rows and cards are named.
QString blocManagerKey(const char* prefix, qint64 id);

/// What the panel keeps while it is open: the announcement being typed.
struct ManagerState {
  QString announcement;
};

inline constexpr int kBlocTabOverview = 0;
inline constexpr int kBlocTabMembers = 1;
inline constexpr int kBlocTabTreasury = 2;
inline constexpr int kBlocTabWars = 3;

class Manager : public QWidget {
  Q_OBJECT

 public:
  Manager(GameController& controller, std::string blocId, QWidget* parent = nullptr);

  const std::string& blocId() const { return blocId_; }
  int tab() const { return tab_; }
  void switchTo(int tab);
  const ManagerState& state() const { return state_; }
  /// Builds again from the world.
  void rebuild();
  /// The sheet stands at its cap whatever the tab holds, so a switch of tabs never resizes it.
  QSize sizeHint() const override { return {QWidget::sizeHint().width(), 4000}; }
  bool hasHeightForWidth() const override { return false; }

  /// The flows behind the buttons, open for the tests and the tools.
  void confirmLeave();
  void openMember(int member);
  void askSupport();
  void declareBlocWar();

 private:
  /// The chosen tab's content.
  QWidget* tabContent_(const BlocManagerView& view, QWidget* page);
  QWidget* overview_(const BlocManagerView& view, QWidget* parent);
  QWidget* members_(const BlocManagerView& view, QWidget* parent);
  QWidget* treasury_(const BlocManagerView& view, QWidget* parent);
  QWidget* wars_(const BlocManagerView& view, QWidget* parent);
  QWidget* askCard_(const BlocWarAskCard& ask, QWidget* parent);
  QWidget* pactCard_(const BlocPactCard& pact, QWidget* parent);
  void send_(const GameCommand& command, std::function<void(bool)> after = {});
  void donate_();
  void rename_();
  void announce_();
  void editRole_(std::optional<std::int64_t> role);
  void kick_(int member);

  QPointer<GameController> controller_;
  std::string blocId_;
  ManagerState state_;
  int tab_ = kBlocTabOverview;
  QWidget* frame_ = nullptr;
  QPlainTextEdit* announceBox_ = nullptr;
  int scrollAt_ = 0;
};

/// Opens the manager of bloc `blocId` at 0.94 of the window; `done` when it closes.
void showBlocManager(QWidget* context, GameController& controller, const std::string& blocId,
                     std::function<void()> done = {});

void registerBlocManager(Navigator& navigator);

}  // namespace dravik
