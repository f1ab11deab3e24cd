#pragma once
// The dossier's view model: what one country's dossier shows, filtered by what the player may know
// of it, and the questions its actions ask, worked out afresh from the world at each rebuild.

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/dialog_service.h"

#include "engine/commands/game_command.h"
#include "model/enums.h"
#include "rules/titles.h"

namespace dravik {

class GameController;
class Sim;

/// The longest description the engine keeps.
inline constexpr int kBioLimit = 500;

struct DossierTileView {
  QString key;  // the tile's object name
  QString label;
  QString value;
  QString sub;  // empty: none
  const char* icon = "";
  unsigned int color = 0;
};

struct DossierBioView {
  QString heading;
  QString text;                      // empty for an own description not yet written
  std::optional<QString> hint;       // the own empty description's invitation
  std::optional<QString> editLabel;  // "عدّل" or "اكتب", own country only
};

struct DossierRelationView {
  double value = 0;  // −100 … 100
  double fill = 0;   // (100 + value) / 200
  QString number;    // rounded
  QString text;      // `relationText`
  bool war = false;  // the text in red
  QString knowledge;
};

struct DossierTraitView {
  QString id;
  QString label;  // name: effect
  QString tooltip;
  const char* icon = "";
  bool negative = false;
};

struct DossierTreatyView {
  std::int64_t id = 0;
  QString name;
  QString until;                      // "دائمة" or "حتى <date>"
  std::optional<GameCommand> cancel;  // none for a ceasefire or reparations
  std::optional<ConfirmAsk> endAsk;   // asked before the cancel goes: a player is on the other side
};

/// What a diplomacy button does.
enum class DossierAct { message, access, base, unmute, command, treatyBuilder, transfer, loan };

struct DossierButtonView {
  QString label;
  DossierAct act = DossierAct::command;
  std::optional<GameCommand> command;  // for DossierAct::command
  std::optional<QString> success;      // the toast of a successful command, when not the engine's own
};

struct DossierIntelView {
  IntelOpType op{};
  QString key;    // "intel-<op>"
  QString label;  // name (N%)
  QString name;
  QString effect;
  double cost = 0;
  int days = 0;
  int chance = 0;  // rounded percent
};

struct DossierWarView {
  bool atWar = false;              // only the war line shows
  std::optional<QString> refusal;  // `WarSystem.canDeclare`'s answer; the button is then disabled
};

/// The three sections toward another country.
struct DossierActionsView {
  std::vector<DossierButtonView> diplomacy;
  std::vector<DossierIntelView> intel;
  DossierWarView war;
};

struct CountrySheetView {
  int country = -1;
  QString title;  // the Arabic name
  QString flag;   // the country id
  // Viewer facts.
  bool own = false;
  bool onlineOther = false;
  bool statsSecret = false;
  bool forcesSecret = false;
  double knowledge = 0;

  QString leaderLine;
  std::vector<PlayerTitle> titles;
  std::optional<DossierBioView> bio;
  std::optional<DossierRelationView> relation;  // another country only
  std::vector<DossierTileView> tiles;
  std::vector<QString> locks;
  bool nuclear = false;
  std::vector<QString> strengths;
  std::vector<QString> weaknesses;
  std::optional<std::vector<DossierTraitView>> traits;  // none: the section is left out
  std::vector<QString> resources;
  std::vector<QString> blocs;
  std::vector<DossierTreatyView> treaties;
  std::optional<DossierActionsView> actions;  // another country only
  std::optional<QString> identity;            // own country only
};

/// What the declaration dialog shows, asked once when it opens.
struct DeclareView {
  QString title;
  bool claim = false;
  QString claimLine;
  QString balance;
  std::optional<QString> defenders;
  std::vector<std::pair<WarGoalType, QString>> goals;
};

inline constexpr const char* kForcesNotice = "أرقام جيشها ورضا شعبها سرية حتى عن حلفائها.";
inline constexpr const char* kStatsNotice =
    "هذه دولة لاعب: ناتجها المحلي وقوتها العسكرية سرية لا يراها أي لاعب آخر، ولا حلفاؤها.";
inline constexpr const char* kAtWarLine = "أنتم في حرب. أدِرها من غرفة الحرب.";

/// In war with us, allied with us, or the treaties, sanctions and claim between us joined by " · ".
QString relationText(const GameController& controller, int country);
/// A resource chip: the good of the deposit key (the key itself when no good has it) and its richness.
QString dossierResource(std::string_view key, int level);
/// The country's warships of the era's warship types, wherever they are.
std::int64_t shipCount(const Sim& sim, int country);
/// The operations that may be run in this world, in their order, with their odds against the country.
std::vector<DossierIntelView> dossierIntelOps(const GameController& controller, int country);
/// The confirmation text of an operation.
QString confirmOpText(const GameController& controller, int country, const DossierIntelView& op);
DeclareView declareView(const GameController& controller, int country);

CountrySheetView countrySheetView(const GameController& controller, int country);

}  // namespace dravik
