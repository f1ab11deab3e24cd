#pragma once
// The royal court's view model: the player's house and crown, its vassals and overlords, the sieges
// that concern it, the leading houses' rulers and the houses that would marry into it.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/commands/game_command.h"

namespace dravik {

class GameController;

inline constexpr unsigned int kCourtInk = 0xFF3B2412;    // text on the crown's parchment
inline constexpr unsigned int kCourtHeart = 0xFF9B1C1C;  // the marriages' dark red
inline constexpr unsigned int kCourtBrown = 0xFF7A4A1E;

inline constexpr std::size_t kBridesShown = 40;
inline constexpr std::size_t kFealtyCandidatesShown = 6;
inline constexpr std::size_t kRulersListed = 25;
inline constexpr double kFealtyRatio = 2;

inline constexpr const char* kNoBrideText = "لا بيت يقبل الآن: حسّن علاقاتك أولاً.";
inline constexpr const char* kNoFealtyText = "لا تابعين لك ولا جار ضعيف يكفي لطلب طاعته الآن.";

struct CrownView {
  QString head;  // "العرش شاغر" during a throne crisis, else title and ruler
  bool vacant = false;
  QString house;  // dynasty · country
  std::optional<QString> age;
  std::optional<QString> regency;
  std::optional<QString> crisis;
  std::optional<QString> heir;
  std::optional<QString> noHeir;
};

/// What the end of a country row does.
enum class CourtAction { none, revolt, release, fealty };

struct CourtRowView {
  int country = -1;
  QString flag;
  QString name;
  QString line;
  unsigned int color = 0;  // of the icon, and of the line unless it is the neutral grey
  const char* icon = "";
  CourtAction action = CourtAction::none;
  QString button;  // the action's label
  std::optional<GameCommand> command;
  std::int64_t treaty = -1;  // the vassal treaty the action concerns
};

struct SiegeView {
  int province = -1;
  bool ours = false;  // the player besieges
  QString title;
  QString line;
};

struct CourtView {
  std::optional<CrownView> crown;
  std::optional<QString> noMarriage;
  std::vector<CourtRowView> marriages;
  std::optional<CourtRowView> overlord;
  std::vector<CourtRowView> vassals;
  std::vector<CourtRowView> candidates;
  std::optional<QString> noFealty;
  std::vector<SiegeView> sieges;
  std::vector<CourtRowView> rulers;
};

CourtView courtView(const GameController& controller);

/// Whether a neighbour is weak enough to be asked for fealty: (own + 1) / (theirs + 1) of 2 or more.
bool fealtyOffered(double ownPower, double theirPower);

/// The houses the player's house may marry into, best relation first.
std::vector<int> marriageCandidates(const GameController& controller);

struct BrideRowView {
  int country = -1;
  QString flag;
  QString name;
  QString line;  // ruler · relation
};
/// The first 40 candidates as the choice shows them.
std::vector<BrideRowView> brideRows(const GameController& controller);

}  // namespace dravik
