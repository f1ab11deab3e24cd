#include "features/menu/main_menu_model.h"

#include "game/services/profile_service.h"

// The engine has a field named "slots"; Qt's keyword macro must not rewrite it.
#undef slots
#include "rules/achievements.h"

namespace dravik {
namespace {

QString _u(const char* text) { return QString::fromUtf8(text); }

RankCardModel _rankCard(const MenuProfile& p) {
  RankCardModel card;
  card.title = _u("رتبة القائد: ") + p.rankName;
  const auto [inside, span] = rankProgress(p.xp);
  card.meter = span == 0 ? 1.0 : static_cast<double>(inside) / static_cast<double>(span);
  card.figures = QString::number(p.xp) + _u(" خبرة · ") + QString::number(p.achievements) + _u(" إنجاز · ") +
                 QString::number(p.flags) + _u(" علم");
  if (p.freeTalentPoints < 1) {
    card.hint = _u("اضغط لعرض مواهب القائد");
    card.hintColor = MenuColors::sky;
  } else {
    card.hint = _u("لديك ") + QString::number(p.freeTalentPoints) + _u(" نقطة موهبة: اضغط لتوزيعها");
    card.hintColor = MenuColors::amber;
  }
  return card;
}

using Kind = MenuEntry::Kind;

void _modeChoice(std::vector<MenuEntry>& out, const std::vector<SaveInfo>& saves) {
  out.push_back({.kind = Kind::modeButton,
                 .key = QStringLiteral("mode-online"),
                 .icon = "wifi_tethering",
                 .accent = MenuColors::sky,
                 .title = _u("لعب أونلاين"),
                 .subtitle = _u("المحاكاة والمودات الجديدة ضد لاعبين حقيقيين على جوائز"),
                 .tap = MenuCommand::openOnline,
                 .longPress = MenuCommand::openAdminChat});
  out.push_back({.kind = Kind::modeButton,
                 .key = QStringLiteral("mode-offline"),
                 .icon = "person",
                 .accent = MenuColors::amber,
                 .title = _u("لعب أوفلاين"),
                 .subtitle = saves.empty() ? _u("حملتك الخاصة، تحدي اليوم، أو العب ضد صديقك")
                                           : _u("تابع ") + saves.front().name + _u(" أو ابدأ حملة جديدة"),
                 .tap = MenuCommand::goOffline});
  out.push_back({.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-help"),
                 .icon = "menu_book",
                 .accent = MenuColors::green,
                 .title = _u("كيف ألعب؟"),
                 .subtitle = _u("دليل مختصر لكل شيء في اللعبة"),
                 .tap = MenuCommand::help});
}

void _offlineEntries(std::vector<MenuEntry>& out, const std::vector<SaveInfo>& saves) {
  out.push_back({.kind = Kind::backButton,
                 .key = QStringLiteral("mode-back"),
                 .icon = "arrow_forward",
                 .title = _u("رجوع · لعب أوفلاين"),
                 .tap = MenuCommand::goBack});
  if (!saves.empty()) {
    out.push_back({.kind = Kind::primaryButton,
                   .key = QStringLiteral("menu-continue"),
                   .icon = "play_arrow",
                   .title = _u("متابعة: ") + saves.front().name + _u(" — ") + saves.front().date,
                   .tap = MenuCommand::continueSave});
  }
  out.push_back({.kind = Kind::primaryButton,
                 .key = QStringLiteral("menu-new-campaign"),
                 .icon = "public",
                 .accent = saves.empty() ? MenuColors::amber : MenuColors::teal,
                 .title = _u("حملة جديدة"),
                 .tap = MenuCommand::newCampaign});
  out.push_back({.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-friends"),
                 .icon = "sports_esports",
                 .accent = MenuColors::rose,
                 .title = _u("العب ضد صديقك"),
                 .subtitle = _u("بدون سيرفر: على نفس الواي فاي أو الهوتسبوت"),
                 .tap = MenuCommand::friends});
  out.push_back({.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-daily"),
                 .icon = "today",
                 .accent = MenuColors::amber,
                 .title = _u("تحدي اليوم"),
                 .subtitle = _u("نفس العالم لكل اللاعبين"),
                 .tap = MenuCommand::daily,
                 .inGrid = true});
  MenuEntry load{.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-load"),
                 .icon = "folder_open",
                 .accent = MenuColors::teal,
                 .title = _u("تحميل"),
                 .inGrid = true};
  if (saves.empty()) {
    load.subtitle = _u("لا توجد ألعاب محفوظة");
  } else {
    load.subtitle = QString::number(saves.size()) + _u(" حفظ");
    load.tap = MenuCommand::showSaves;
  }
  out.push_back(std::move(load));
  out.push_back({.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-achievements"),
                 .icon = "emoji_events",
                 .accent = MenuColors::violet,
                 .title = _u("الإنجازات"),
                 .subtitle = _u("سجل القائد والأعلام"),
                 .tap = MenuCommand::achievements,
                 .inGrid = true});
  out.push_back({.kind = Kind::menuTile,
                 .key = QStringLiteral("menu-help"),
                 .icon = "menu_book",
                 .accent = MenuColors::green,
                 .title = _u("كيف ألعب؟"),
                 .subtitle = _u("دليل لكل شيء"),
                 .tap = MenuCommand::help,
                 .inGrid = true});
  out.push_back({.kind = Kind::modeButton,
                 .key = QStringLiteral("mode-medieval"),
                 .icon = "castle",
                 .accent = MenuColors::gold,
                 .title = _u("العصور الوسطى 1200"),
                 .subtitle = _u("ممالك وسلطنات، فرسان ومجانيق، ملوك وورثة وزواج سياسي — ضد الكمبيوتر"),
                 .tap = MenuCommand::medieval});
}

}  // namespace

MenuProfile MenuProfile::of(const ProfileService& profile) {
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
  if (!saves.empty()) model.continueSlot = saves.front().slot;
  return model;
}

std::vector<SaveRow> saveRows(const std::vector<SaveInfo>& saves) {
  std::vector<SaveRow> rows;
  rows.reserve(saves.size());
  for (const SaveInfo& save : saves) {
    const bool automatic = save.slot == QStringLiteral("auto");
    const QString label = automatic ? _u("حفظ تلقائي") : _u("الخانة ") + save.slot.mid(4);
    rows.push_back({.slot = save.slot,
                    .icon = automatic ? "autorenew" : "save",
                    .title = save.name + _u(" — ") + save.date,
                    .subtitle = label + _u(" · الترتيب #") + QString::number(save.rank)});
  }
  return rows;
}

}  // namespace dravik
