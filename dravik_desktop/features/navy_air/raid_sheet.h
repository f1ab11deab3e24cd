#pragma once
// Special forces behind enemy lines: one army's commandos against one place,
// with the engine's verdict and chance per army, one "raid" command and a
// dialog on how it went.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

#include "engine/commands/commands.h"
#include "engine/war/raid_system.h"

class QVBoxLayout;

namespace dravik {

class GameController;
class LivePage;

struct RaidState {
  std::optional<StrikeAim> place;
  std::optional<std::int64_t> army;
  RaidKind kind = RaidKind::airDefense;
  bool busy = false;
};

struct RaidKindRow {
  RaidKind kind{};
  QString title;
  QString explanation;
  bool chosen = false;
};

struct RaidArmyRow {
  std::int64_t army = 0;
  QString title;  // name · N فوج قوات خاصة
  QString line;   // the refusal, or province · km · chance
  bool refused = false;
  bool chosen = false;
};

struct RaidView {
  QString placeName;    // empty without a place
  QString placeHolder;  // the holder's name
  std::vector<RaidKindRow> kinds;
  QString noArmy;  // the hint when no army carries special forces
  std::vector<RaidArmyRow> armies;
  QString sendLabel;
  bool sendEnabled = false;
};
RaidView raidView(const GameController& controller, const RaidState& state);
RaidArmyRow raidArmyRow(const GameController& controller, const Army& army,
                        const std::optional<StrikeAim>& place, bool chosen);

/// How a raid's answer reads: succeeded, failed in the field, or never started.
enum class RaidOutcome { succeeded, failed, refused };
RaidOutcome raidOutcome(const CommandResult& result);

class Raid : public QWidget {
  Q_OBJECT

 public:
  explicit Raid(GameController& controller, QWidget* parent = nullptr);

  const RaidState& state() const { return state_; }
  const RaidView& view() const { return view_; }
  void rebuild();
  void pickRaidTarget();
  void launchRaid();
  void choosePlace(const StrikeAim& place);
  void chooseArmy(std::int64_t army);
  void chooseKind(RaidKind kind);

 private:
  QWidget* build_();
  void addTarget_(QVBoxLayout* column, QWidget* page);
  void addKinds_(QVBoxLayout* column, QWidget* page);
  void addArmies_(QVBoxLayout* column, QWidget* page);

  QPointer<GameController> controller_;
  RaidState state_;
  RaidView view_;
  LivePage* scroll_ = nullptr;
};

/// The outcome dialog; nullptr without an overlay.
QWidget* showRaidOutcome(QWidget* context, RaidOutcome outcome, const QString& text);

/// Opens the sheet at 0.92 of the window; `done` runs when it closes.
void showRaidSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerRaidSheet(Navigator& navigator);

}  // namespace dravik
