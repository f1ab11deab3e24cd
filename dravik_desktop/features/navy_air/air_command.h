#pragma once
// The war room's air force: the player's wings at their airfields and in the
// air, and its fleets with aircraft aboard. A landed wing takes a mission or a
// raid target; any wing or carrier fleet sends chosen aircraft on a ferry
// flight to an airfield or to a fleet's carriers.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "features/navy_air/air_command_view.h"
#include "game/game_controller.h"
#include "ui/navigator.h"

#include "model/enums.h"

namespace dravik {

class LivePage;
struct AirWing;
struct GameSettings;

/// One row of a where-to sheet: a card button named objectName with a coloured icon, the title in bold and a
/// grey line beneath it (named objectName + "-line"); a click runs onClick.
QWidget* airPlaceButton(QWidget* parent, const QString& objectName, const QString& title, const QString& line,
                        std::string_view icon, unsigned int color, std::function<void()> onClick);

/// The air force tab. It keeps nothing of the world: `rebuild` reads it again, so a flow it started
/// goes on across the game's days while the tab stays shown.
class AirCommand : public QWidget {
  Q_OBJECT

 public:
  explicit AirCommand(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const AirCommandView& view() const { return view_; }

  /// The card of one wing.
  QWidget* wingCard(const WingCardView& card, QWidget* parent);
  /// Picks a raid target from the wing's airfield and starts the raids on it.
  void raidFromBase(std::int64_t wing, int base);

 private:
  QWidget* build_();
  QWidget* _carrier(const CarrierCardView& card, QWidget* parent);

  QPointer<GameController> controller_;
  AirCommandView view_;
  LivePage* scroll_ = nullptr;
};

/// Asks which of `available` fly and where to, then sends them from the wing or the fleet; every
/// step after a wait goes on only while `context` is still shown.
void moveAircraft(QWidget* context, GameController& controller, const UnitCounts& available, int fromProvince,
                  std::optional<std::int64_t> fromFleet, std::optional<std::int64_t> fromWing);

}  // namespace dravik
