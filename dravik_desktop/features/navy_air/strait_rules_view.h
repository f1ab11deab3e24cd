#pragma once
// What the straits' sheets show, read from the world: a card for each strait, one strait's rules with a
// row for every country whose trade passes it, and the rule dialog's fee field.

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_controller.h"

namespace dravik {

class GameState;
struct StraitDef;

/// The highest fee in percent of the passing trade.
inline constexpr double kStraitMostFee = 50;

inline constexpr unsigned int kStraitClosedColor = 0xFFEF4444;
inline constexpr unsigned int kStraitFreeColor = 0xFF22C55E;
inline constexpr unsigned int kStraitFeeColor = 0xFFF59E0B;

/// Red for a closed strait, green for free passage, amber for a fee.
unsigned int straitRuleColor(double rule);

enum class StraitHold { nobody, us, other };

struct StraitCardView {
  std::string strait;
  QString name;
  QString share;  // "N% من تجارة العالم"
  StraitHold hold = StraitHold::nobody;
  QString holderFlag;  // the holder's id when another country holds it
  QString holder;      // the holder line
  unsigned int holderColor = 0;
  QString ours;  // "لنا: …" when another country holds it
  unsigned int oursColor = 0;
  bool rules = false;  // the rules button: held by us
};
/// The atlas's straits, largest share of world trade first.
std::vector<StraitCardView> straitsView(const GameController& controller);

struct StraitCountryRow {
  int country = -1;
  QString flag;  // the country's id
  QString name;
  QString line;
  unsigned int color = 0;
  double rule = -1;
};

struct StraitRulesView {
  QString title;
  bool held = false;
  QString text;  // the held text, or "لا نسيطر على هذا المضيق الآن."
  bool blocSwitch = false;
  QString blocTitle;
  bool blocOn = false;
  QString allRule;  // the rule for every country, as text
  unsigned int allColor = 0;
  double all = -1;
  std::vector<StraitCountryRow> rows;  // largest share first
};
/// The atlas's strait with this id, or none.
const StraitDef* straitById(const GameState& state, std::string_view id);

StraitRulesView straitRulesView(const GameController& controller, const StraitDef& strait);

/// The typed fee, read as the engine keeps it (to one decimal): none when it is not a number above 0
/// and at most 50, or rounds to no fee at all.
std::optional<double> readStraitFee(const QString& text);
/// The field's first text for the rule shown now: the fee without needless decimals, else empty.
QString straitFeeField(double current);

}  // namespace dravik
