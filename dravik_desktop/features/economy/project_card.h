#pragma once
// A building under way as the economy and buildings sheets list it: the icon,
// title and line, the cancel button, the progress bar and, online, the rush.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace dravik {

class GameController;
enum class BuildingType : std::uint8_t;

struct ProjectCardParts {
  /// Starts every part's name: `prefix` + "cancel-" + `key`, and so on; the card itself is `prefix` + `key`.
  QString prefix;
  QString key;
  BuildingType type{};
  QString title;
  QString line;
  /// The figure beside the texts; none when empty.
  QString percent;
  double progress = 0;
  QString cancelTip;
  std::optional<QString> rushKey;  // online only
};

/// Fills `card`, which frames it, and names it; `cancel` runs on the cancel button.
void fillProjectCard(QWidget* card, GameController& controller, const ProjectCardParts& parts,
                     std::function<void()> cancel);

}  // namespace dravik
