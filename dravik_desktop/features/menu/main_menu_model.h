#pragma once
// What the main menu shows, worked out from the save list, the profile's
// figures and the level of entries: every text, icon, colour, enabled state and
// the command each control sends. The widgets only draw this.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "game/services/save_service.h"

namespace dravik {

class ProfileService;

/// What a menu control asks for when used.
enum class MenuCommand {
  openOnline,
  openAdminChat,
  goOffline,
  goBack,
  help,
  continueSave,
  newCampaign,
  friends,
  daily,
  showSaves,
  achievements,
  medieval,
  talents,
};

struct MenuEntry {
  enum class Kind { modeButton, menuTile, primaryButton, backButton };
  Kind kind = Kind::menuTile;
  QString key;  // the control's object name
  const char* icon = "";
  std::uint32_t accent = 0;  // ARGB
  QString title;
  QString subtitle;
  std::optional<MenuCommand> tap;  // none: drawn faded and does nothing
  std::optional<MenuCommand> longPress;
  bool inGrid = false;  // one of the two-column grid's cells
};

struct RankCardModel {
  QString title;
  double meter = 0;  // 0 … 1
  QString figures;
  QString hint;
  std::uint32_t hintColor = 0;
};

/// The profile's figures the menu reads when it is built.
struct MenuProfile {
  std::int64_t xp = 0;
  QString rankName;
  int achievements = 0;
  int flags = 0;
  int freeTalentPoints = 0;

  static MenuProfile of(const ProfileService& profile);
};

struct MainMenuModel {
  RankCardModel rank;
  std::vector<MenuEntry> entries;  // in order, top to bottom
  QString continueSlot;            // empty without a save
};

/// `saves` newest first; `offline` picks the offline entries over the mode choice.
MainMenuModel mainMenuModel(const std::vector<SaveInfo>& saves, const MenuProfile& profile, bool offline);

/// One row of the saved-games sheet.
struct SaveRow {
  QString slot;
  const char* icon = "";
  QString title;
  QString subtitle;
};

std::vector<SaveRow> saveRows(const std::vector<SaveInfo>& saves);

namespace MenuColors {
inline constexpr std::uint32_t amber = 0xFFF59E0B;
inline constexpr std::uint32_t sky = 0xFF38BDF8;
inline constexpr std::uint32_t green = 0xFF22C55E;
inline constexpr std::uint32_t teal = 0xFF14B8A6;
inline constexpr std::uint32_t rose = 0xFFFB7185;
inline constexpr std::uint32_t violet = 0xFFA78BFA;
inline constexpr std::uint32_t gold = 0xFFD4A84B;
inline constexpr std::uint32_t panel = 0xF2101A2C;
}  // namespace MenuColors

}  // namespace dravik
