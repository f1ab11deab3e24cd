#pragma once
// The war room: one sheet with eight tabs (land, air, sea, live operations,
// air defence, wars, missile strikes, ready operations), live counters on the
// tab bar, and the choice of the tab it opens on.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "ui/lazy_tabs.h"
#include "ui/navigator.h"

namespace dravik {

class GameController;
class GameState;
class TallPageStack;
class UnderlinedTab;

inline constexpr int kWarTabLand = 0;
inline constexpr int kWarTabLive = 3;
inline constexpr int kWarTabAirDefense = 4;
inline constexpr int kWarTabWars = 5;
inline constexpr int kWarTabReadyOps = 7;
inline constexpr int kWarTabCount = 8;

/// The tab the war room opens on: the section's, else the number's (0 … 4: land, live, air defence,
/// wars, strikes), else the wars tab while an active war involves the player, else the land tab.
int warRoomFirstTab(const GameState& state, std::optional<WarTab> section, std::optional<int> tab);
/// Whether the tab is in the era's bar: 1200 has no aircraft, air defence or missiles.
bool warTabShown(int tab);

struct WarRoomCounters {
  int live = 0;  // running operations of or against the player, and its armies on the move or at sea
  int wars = 0;  // active wars of the player
};
WarRoomCounters warRoomCounters(const GameState& state);

struct WarTabView {
  QString label;
  QString key;  // the tab's object name: its stable key where it has one
  const char* icon;
};
/// The eight tabs in bar order, with the counters in the live and wars labels.
std::array<WarTabView, kWarTabCount> warTabs(const WarRoomCounters& counters);

/// One tappable row of the ready operations.
struct ReadyOpCard {
  QString title;
  QString subtitle;
  const char* icon;
};
const std::vector<ReadyOpCard>& readyOpCards();

/// The war room's body. A change of the game rebuilds the counters and the tab on screen; the
/// other built tabs are marked stale and rebuilt when they are shown.
class WarRoom : public QWidget {
  Q_OBJECT

 public:
  WarRoom(GameController& controller, int firstTab, QWidget* parent = nullptr);

  int current() const { return lazy_.current(); }
  void switchTo(int index);
  const WarRoomCounters& counters() const { return counters_; }
  /// True while tab `index` has not been built or missed a change.
  bool stale(int index) const;

 private:
  void onChange_();
  void refreshBar_();
  void build_(int index);
  /// Builds tab `index` inside its slot: a tab filled aside and moved in is restyled whole again.
  QWidget* make_(int index, QWidget* slot);

  QPointer<GameController> controller_;
  LazyTabs lazy_{kWarTabCount, [this](int index) { build_(index); }};
  WarRoomCounters counters_;
  std::array<UnderlinedTab*, kWarTabCount> buttons_{};
  std::array<QWidget*, kWarTabCount> pages_{};
  TallPageStack* stack_ = nullptr;
};

/// The eighth tab.
class ReadyOps : public QWidget {
  Q_OBJECT

 public:
  explicit ReadyOps(GameController& controller, QWidget* parent = nullptr);
};

/// Switches the war room around `inside` to tab `index`; nothing outside one.
void switchWarRoomTab(QWidget* inside, int index);

/// Records the visit "war" and opens the war room at 0.94 of the window; `done` when it closes.
void showWarRoom(QWidget* context, GameController& controller, std::optional<WarTab> section,
                 std::optional<int> tab, std::function<void()> done = {});

void registerWarRoom(Navigator& navigator);

}  // namespace dravik
