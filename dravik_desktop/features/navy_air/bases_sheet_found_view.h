#pragma once
// What founding a base abroad asks, read from the world: the treaty question, the fee dialog, and the
// new-base sheet's kinds and places.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/navigator.h"

#include "model/battles.h"

namespace dravik {

class GameController;

/// A button of the treaty question.
struct BaseTreatyOption {
  TreatyType type{};
  QString title;
  QString line;
};
/// The two treaties in the order asked: the naval port first for a country without a coast.
std::vector<BaseTreatyOption> baseTreatyOptions(const GameController& controller, int host);

struct BaseFeePreset {
  double fee = 0;
  QString label;   // name: money يومياً [(N% من صافي دخلنا)]
  QString chance;  // empty when hidden
};
struct BaseFeeAsk {
  QString title;
  QString text;
  std::vector<BaseFeePreset> presets;
  bool chanceHidden = false;
};
BaseFeeAsk baseFeeAsk(const GameController& controller, int host, TreatyType type);

struct NewBaseState {
  std::vector<BaseKind> kinds;
  BaseKind chosenKind = BaseKind::air;
};
/// The kinds the player may build in the host, starting on air where it is one of them.
NewBaseState newBaseStart(const GameController& controller, int host);

struct NewBaseKindChip {
  BaseKind kind{};
  QString label;  // name (cost م)
  bool selected = false;
};
struct NewBasePlace {
  int province = -1;
  bool capital = false;
  QString title;
  QString subtitle;
};
struct NewBaseView {
  QString title;
  std::vector<NewBaseKindChip> kinds;
  QString kindLine;
  QString portLabel;  // empty: no request button
  std::vector<NewBasePlace> places;
};
NewBaseView newBaseView(const GameController& controller, int host, const std::vector<StrikeAim>& places,
                        const NewBaseState& state);

}  // namespace dravik
