/*
 * Turns the save list and the profile's figures into plain data for the menu: a rank card, an
 * ordered list of entries and the slot to continue. mainMenuModel builds the card, then fills the
 * entries from either the mode choice or the offline list. The entry texts and continueSlot take
 * their save from one shared helper, so they name the same one. The list must arrive newest first,
 * because nothing here sorts it. saveRows is a separate path from that list to the rows of the
 * saves sheet. Nothing is kept between calls, so a changed save or profile shows once the model is
 * built again.
 */
#include "features/menu/main_menu_model.h"

#include <algorithm>

#include "core/qt_text.h"
#include "game/services/profile_service.h"

#include "rules/achievements.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Reads the profile snapshot alone, so the card shows the figures as they stood when
// MenuProfile::of ran.
RankCardModel _rankCard(const MenuProfile& p) {
  RankCardModel card;
  card.title = qtext("رتبة القائد: ") + p.rankName;
  const auto [inside, span] = rankProgress(p.xp);
  // The meter is a fraction: 30 inside a span of 120 gives 0.25. A span of 0 would divide by zero,
  // so it counts as a full bar. Without the casts, integer division would drop the fraction.
  card.meter = span == 0 ? 1.0 : static_cast<double>(inside) / static_cast<double>(span);
  card.figures = QString::number(p.xp) + qtext(" خبرة · ") + QString::number(p.achievements) +
                 qtext(" إنجاز · ") + QString::number(p.flags) + qtext(" علم");
  // With no point to spend the hint only invites a look at the talents; from one point up it
  // states the count and turns amber.
  if (p.freeTalentPoints < 1) {
    card.hint = qtext("اضغط لعرض مواهب القائد");
    card.hintColor = MenuColors::sky;
  } else {
    card.hint = qtext("لديك ") + counted(p.freeTalentPoints, nouns::talentPoint) + qtext(": اضغط لتوزيعها");
    card.hintColor = MenuColors::amber;
  }
  return card;
}

using Kind = MenuEntry::Kind;

// The newest save, ended or not: the game just finished is the one the player comes back to, and skipping it
// offered an older save of some other game, or of this one before its end.
const SaveInfo* _continuable(const std::vector<SaveInfo>& saves) {
  // The pointer goes into the caller's vector, so it is good only while that vector lives
  // unchanged. Null means there is no save, and each caller tests for it.
  return saves.empty() ? nullptr : &saves.front();
}

void _modeChoice(std::vector<MenuEntry>& out, const std::vector<SaveInfo>& saves) {
  const SaveInfo* resume = _continuable(saves);
  out.push_back({.kind = Kind::modeButton,
                 .key = QStringLiteral("mode-online"),
                 .icon = "wifi_tethering",
                 .accent = MenuColors::sky,
                 .title = qtext("لعب أونلاين"),
                 .subtitle = qtext("المحاكاة والمودات الجديدة ضد لاعبين حقيقيين على جوائز"),
                 .tap = MenuCommand::openOnline,
                 .longPress = MenuCommand::openAdminChat});
  // The subtitle names the save that can be continued, or describes the offline games when there
  // is none. The button itself leads to the offline level in both cases and does not open the
  // save.
  out.push_back({.kind = Kind::modeButton,
                 .key = QStringLiteral("mode-offline"),
                 .icon = "person",
                 .accent = MenuColors::amber,
                 .title = qtext("لعب أوفلاين"),
                 .subtitle = !resume ? qtext("حملتك الخاصة، تحدي اليوم، أو العب ضد صديقك")
                                     : qtext("تابع ") + resume->name + qtext(" أو ابدأ حملة جديدة"),
                 .tap = MenuCommand::goOffline});
  out.push_back({.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-help"),
                 .icon = "menu_book",
                 .accent = MenuColors::green,
                 .title = qtext("كيف ألعب؟"),
                 .subtitle = qtext("دليل مختصر لكل شيء في اللعبة"),
                 .tap = MenuCommand::help});
}

// The order of the push_back calls is the order of the menu. The four inGrid entries (daily, load,
// achievements, help) stand together, which fills two rows of a two-column grid; an entry put
// between them would split that run.
void _offlineEntries(std::vector<MenuEntry>& out, const std::vector<SaveInfo>& saves) {
  out.push_back({.kind = Kind::backButton,
                 .key = QStringLiteral("mode-back"),
                 .icon = "arrow_forward",
                 .title = qtext("رجوع · لعب أوفلاين"),
                 .tap = MenuCommand::goBack});
  // Without a save the continue button is left out altogether, while the load tile further down
  // stays and is shown disabled.
  if (const SaveInfo* resume = _continuable(saves)) {
    out.push_back({.kind = Kind::primaryButton,
                   .key = QStringLiteral("menu-continue"),
                   .icon = "play_arrow",
                   .title = qtext("متابعة: ") + resume->name + qtext(" — ") + resume->date,
                   .tap = MenuCommand::continueSave});
  }
  // With no saves this is the first button after the way back and takes amber; once a continue
  // button stands above it, it takes teal.
  out.push_back({.kind = Kind::primaryButton,
                 .key = QStringLiteral("menu-new-campaign"),
                 .icon = "public",
                 .accent = saves.empty() ? MenuColors::amber : MenuColors::teal,
                 .title = qtext("حملة جديدة"),
                 .tap = MenuCommand::newCampaign});
  out.push_back({.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-friends"),
                 .icon = "sports_esports",
                 .accent = MenuColors::rose,
                 .title = qtext("العب ضد صديقك"),
                 .subtitle = qtext("بدون سيرفر: على نفس الواي فاي أو الهوتسبوت"),
                 .tap = MenuCommand::friends});
  out.push_back({.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-daily"),
                 .icon = "today",
                 .accent = MenuColors::amber,
                 .title = qtext("تحدي اليوم"),
                 .subtitle = qtext("نفس العالم لكل اللاعبين"),
                 .tap = MenuCommand::daily,
                 .inGrid = true});
  // Built as a named value because its subtitle and command depend on the save list.
  MenuEntry load{.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-load"),
                 .icon = "folder_open",
                 .accent = MenuColors::teal,
                 .title = qtext("تحميل"),
                 .inGrid = true};
  // Leaving tap unset is what disables the tile; the subtitle then says why. With three saves it
  // shows the count of three and opens the saves sheet.
  if (saves.empty()) {
    load.subtitle = qtext("لا توجد ألعاب محفوظة");
  } else {
    load.subtitle = counted(static_cast<long long>(saves.size()), nouns::save);
    load.tap = MenuCommand::showSaves;
  }
  out.push_back(std::move(load));
  out.push_back({.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-achievements"),
                 .icon = "emoji_events",
                 .accent = MenuColors::violet,
                 .title = qtext("الإنجازات"),
                 .subtitle = qtext("سجل القائد والأعلام"),
                 .tap = MenuCommand::achievements,
                 .inGrid = true});
  // The same key and command as the help tile of the mode choice. The two never meet, since one
  // model holds only one of the two lists.
  out.push_back({.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-help"),
                 .icon = "menu_book",
                 .accent = MenuColors::green,
                 .title = qtext("كيف ألعب؟"),
                 .subtitle = qtext("دليل لكل شيء"),
                 .tap = MenuCommand::help,
                 .inGrid = true});
  out.push_back({.kind = Kind::modeButton,
                 .key = QStringLiteral("mode-medieval"),
                 .icon = "castle",
                 .accent = MenuColors::gold,
                 .title = qtext("العصور الوسطى 1200"),
                 .subtitle = qtext("ممالك وسلطنات، فرسان ومجانيق، ملوك وورثة وزواج سياسي — ضد الكمبيوتر"),
                 .tap = MenuCommand::medieval});
}

}  // namespace

MenuProfile MenuProfile::of(const ProfileService& profile) {
  // The sizes are cast to int because braced initialization does not accept a narrowing
  // conversion.
  return {.xp = profile.xp(),
          .rankName = profile.rankName(),
          .achievements = static_cast<int>(profile.unlocked().size()),
          .flags = static_cast<int>(profile.flags().size()),
          .freeTalentPoints = profile.talentPointsFree()};
}

MainMenuModel mainMenuModel(const std::vector<SaveInfo>& saves, const MenuProfile& profile, bool offline) {
  MainMenuModel model;
  model.rank = _rankCard(profile);
  if (offline)
    _offlineEntries(model.entries, saves);
  else
    _modeChoice(model.entries, saves);
  // Set at both levels of the menu, so the slot is known even while the mode choice is showing. It
  // stays an empty string without a save.
  if (const SaveInfo* resume = _continuable(saves)) model.continueSlot = resume->slot;
  return model;
}

// Keeps the order of the list, one row for each save, so an empty list gives no rows.
std::vector<SaveRow> saveRows(const std::vector<SaveInfo>& saves) {
  std::vector<SaveRow> rows;
  rows.reserve(saves.size());
  for (const SaveInfo& save : saves) {
    const bool automatic = save.slot == QStringLiteral("auto");
    // Any slot but the automatic one is labelled by what follows its first four characters: slot3
    // would read as 3. A slot name of four characters or fewer would leave the number empty.
    const QString label = automatic ? qtext("حفظ تلقائي") : qtext("الخانة ") + save.slot.mid(4);
    rows.push_back({.slot = save.slot,
                    .icon = automatic ? "autorenew" : "save",
                    .title = save.name + qtext(" — ") + save.date,
                    .subtitle = label + qtext(" · الترتيب #") + QString::number(save.rank) + qtext(" · ") +
                                save.saved.toString(QStringLiteral("HH:mm d/M/yyyy"))});
  }
  return rows;
}

}  // namespace dravik
