#pragma once
// What the war room's wars tab shows, read from the world: the world's other wars, a card for each
// war of ours, the joint targets, and the peace dialog's setup, terms, chance and view.

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/commands/game_command.h"
#include "engine/war/war_system.h"
#include "model/wars.h"

namespace dravik {

class GameController;
class GameState;

struct WorldWarRow {
  std::int64_t war = 0;
  QString name;
  QString line;  // "منذ … يوماً · النتيجة …"
};

struct WarsTabView {
  std::vector<std::int64_t> ours;  // active wars of the player, in the world's order
  std::vector<WorldWarRow> world;  // the other active wars
  std::vector<QString> ended;      // the newest ended wars first, at most 8
};
WarsTabView warsTabView(const GameState& state);

struct WarStat {
  QString label;
  QString value;
};

struct WarCardView {
  QString title;
  QString goalLine;
  QString ourSide;
  QString enemySide;
  QString scoreText;
  bool scoreGood = true;  // our score is 0 or better
  double meter = 0.5;     // (100 + our score) / 200, clamped
  std::vector<WarStat> stats;
  bool leads = false;  // first of its side: offers peace, else leaves alone
};
WarCardView warCardView(const GameController& controller, const War& war);

/// Enemy provinces next to ours held by the front enemies, then enemy capitals their owners still hold.
std::vector<int> jointTargets(const GameController& controller, const War& war);

struct JointTargetRow {
  int province = -1;
  QString title;     // name — holder
  QString subtitle;  // "عاصمة!" or the population
};
std::vector<JointTargetRow> jointTargetRows(const GameState& state, const std::vector<int>& targets);

/// What the peace dialog fixes when it opens.
struct PeaceSetup {
  int enemyLeader = -1;
  std::vector<int> annexable;  // occupied by the player itself, in province order
  double maxReparations = 1000;
};
PeaceSetup peaceSetup(const GameController& controller, const War& war);

/// The dialog's choices; the annexed provinces in the order they were ticked.
struct PeaceDraft {
  std::vector<int> annex;
  double reparations = 0;
  bool vassal = false;
  bool white = false;

  void toggle(int province, bool on);
};
PeaceTerms peaceTerms(const PeaceDraft& draft);

/// The colours of an acceptance chance: the text's and the bar's.
struct ChanceTone {
  unsigned int text = 0;
  unsigned int bar = 0;
};
ChanceTone peaceChanceTone(double chance);

struct PeaceView {
  QString title;
  QString reparationsTitle;
  std::optional<QString> humanLine;  // the enemy leader is a player: no chance shown
  QString chanceText;
  unsigned int chanceColor = 0;
  unsigned int meterColor = 0;
  double chance = 0;
};
PeaceView peaceView(const GameController& controller, const War& war, const PeaceSetup& setup,
                    const PeaceDraft& draft);

}  // namespace dravik
