// What the main menu shows for a save list and a profile: the entries of both
// levels with their texts, colours, enabled states and commands, the rank card
// and the rows of the saved-games sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "features/menu/main_menu_model.h"
#include "ui/counted.h"

#include "rules/achievements.h"

namespace dravik {
// Builds MainMenuModel from hand-made saves and profiles and checks the entries, the rank card and
// the saved-games rows without any widget. The last argument of mainMenuModel chooses the level:
// false gives the choice of mode, true the offline menu. The helpers save, entry and keys make the
// input and look entries up by key. The save list is taken in the order given, with its first item
// as the newest, so the order in a test's list is part of its input.
inline namespace DRAVIK_UNITY_ID {

QString u(const char* text) {
  return QString::fromUtf8(text);
}

// The defaults let a test name just what it checks; a save made without a rank has rank 0, which
// the rows print as it is.
SaveInfo save(const char* slot, const char* name, const char* date, std::int64_t rank = 0,
              const char* saved = "2026-12-29T10:00:00") {
  SaveInfo s;
  s.slot = QString::fromLatin1(slot);
  s.name = u(name);
  s.date = QString::fromLatin1(date);
  s.rank = rank;
  s.saved = QDateTime::fromString(QString::fromLatin1(saved), Qt::ISODate);
  return s;
}

// Returns a pointer into the model's own list, or null for an unknown key. The model has to
// outlive the pointer: a temporary model serves only within one expression, as in the subtitle
// checks below, while a kept pointer needs a named model.
const MenuEntry* entry(const MainMenuModel& model, const char* key) {
  const auto it = std::find_if(model.entries.begin(), model.entries.end(),
                               [&](const MenuEntry& e) { return e.key == QLatin1String(key); });
  return it == model.entries.end() ? nullptr : &*it;
}

std::vector<QString> keys(const MainMenuModel& model) {
  std::vector<QString> out;
  for (const MenuEntry& e : model.entries) out.push_back(e.key);
  return out;
}

TEST(MainMenuModelTest, TheModeChoiceOffersOnlineOfflineAndTheGuide) {
  // An empty save list and an empty profile are enough here, as the keys and commands checked do
  // not depend on them.
  const MainMenuModel model = mainMenuModel({}, {}, false);
  EXPECT_EQ(keys(model), (std::vector<QString>{"mode-online", "mode-offline", "menu-help"}));
  const MenuEntry* online = entry(model, "mode-online");
  EXPECT_EQ(online->tap, MenuCommand::openOnline);
  EXPECT_EQ(online->longPress, MenuCommand::openAdminChat);
  EXPECT_EQ(online->title, u("لعب أونلاين"));
  EXPECT_EQ(entry(model, "mode-offline")->tap, MenuCommand::goOffline);
  // The long press is optional, and of the two modes just the online one has it.
  EXPECT_FALSE(entry(model, "mode-offline")->longPress);
  EXPECT_EQ(entry(model, "menu-help")->tap, MenuCommand::help);
}

TEST(MainMenuModelTest, TheSaveListDecidesTheSaveDependentTexts) {
  struct Case {
    const char* name;
    std::vector<SaveInfo> saves;
    QString offlineSubtitle;
    // No value means that the entry must be missing altogether, unlike the load entry, which stays
    // in the menu but loses its command.
    std::optional<QString> continueLabel;
    std::uint32_t newCampaignColour;
    QString loadSubtitle;
    bool loadEnabled;
  };
  const std::vector<SaveInfo> three = {save("auto", "مصر", "3/4/2026"), save("slot1", "كندا", "1/2/2026"),
                                       save("slot2", "اليابان", "9/1/2026")};
  // With no save the new campaign is the highlighted choice in amber. With three saves the first
  // one, مصر, gives its name to the offline subtitle and the continue entry, and the new campaign
  // steps back to teal.
  const Case cases[] = {
      {"no save",
       {},
       u("حملتك الخاصة، تحدي اليوم، أو العب ضد صديقك"),
       std::nullopt,
       MenuColors::amber,
       u("لا توجد ألعاب محفوظة"),
       false},
      {"three saves, the first is the newest", three, u("تابع مصر أو ابدأ حملة جديدة"),
       u("متابعة: مصر — 3/4/2026"), MenuColors::teal, u("3 ملفات حفظ"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entry(mainMenuModel(c.saves, {}, false), "mode-offline")->subtitle, c.offlineSubtitle);
    const MainMenuModel offline = mainMenuModel(c.saves, {}, true);
    const MenuEntry* resume = entry(offline, "menu-continue");
    // Checks presence against the case before the pointer is used, since a missing entry is the
    // right result when there are no saves.
    ASSERT_EQ(resume != nullptr, c.continueLabel.has_value());
    if (resume) {
      EXPECT_EQ(resume->title, *c.continueLabel);
      EXPECT_EQ(resume->tap, MenuCommand::continueSave);
      EXPECT_EQ(offline.continueSlot, QStringLiteral("auto"));
    }
    EXPECT_EQ(entry(offline, "menu-new-campaign")->accent, c.newCampaignColour);
    const MenuEntry* load = entry(offline, "menu-load");
    EXPECT_EQ(load->subtitle, c.loadSubtitle);
    // An entry without a tap command is the disabled state, so this covers loadEnabled.
    EXPECT_EQ(load->tap.has_value(), c.loadEnabled);
  }
}

TEST(MainMenuModelTest, ContinuingOffersTheNewestSaveEvenOfAGameThatEnded) {
  // Takes the save by value and returns the changed copy, so it can wrap a save inside the tables
  // below.
  const auto ended = [](SaveInfo s) {
    s.finished = true;
    return s;
  };
  struct Case {
    const char* name;
    std::vector<SaveInfo> saves;
    QString continueSlot;
    QString offlineSubtitle;
    QString continueTitle;
  };
  // In the first case an unfinished game follows the ended one and must not be preferred: the slot
  // stays "auto", the first of the list. The second case shows that the continue entry remains
  // even when no game is still running.
  const Case cases[] = {
      {"the newest ended, an older game goes on",
       {ended(save("auto", "مصر", "1/1/2036")), save("slot1", "كندا", "1/2/2026")},
       QStringLiteral("auto"),
       u("تابع مصر أو ابدأ حملة جديدة"),
       u("متابعة: مصر — 1/1/2036")},
      {"every game ended",
       {ended(save("auto", "مصر", "1/1/2036")), ended(save("slot2", "تشاد", "5/5/2030"))},
       QStringLiteral("auto"),
       u("تابع مصر أو ابدأ حملة جديدة"),
       u("متابعة: مصر — 1/1/2036")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entry(mainMenuModel(c.saves, {}, false), "mode-offline")->subtitle, c.offlineSubtitle);
    const MainMenuModel offline = mainMenuModel(c.saves, {}, true);
    EXPECT_EQ(offline.continueSlot, c.continueSlot);
    const MenuEntry* resume = entry(offline, "menu-continue");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->title, c.continueTitle);
    // An ended game still counts among the saves the player can load.
    EXPECT_EQ(entry(offline, "menu-load")->subtitle, counted(2, nouns::save));
    EXPECT_EQ(entry(offline, "menu-new-campaign")->accent, MenuColors::teal);
  }
}

TEST(MainMenuModelTest, TheOfflineEntriesComeInTheirOrderWithTheGridAfterTheFriendsTile) {
  const MainMenuModel model = mainMenuModel({save("slot1", "كندا", "1/2/2026")}, {}, true);
  // The order of the keys is the order on the screen, so a new offline entry has to be added here
  // in its place.
  EXPECT_EQ(keys(model), (std::vector<QString>{"mode-back", "menu-continue", "menu-new-campaign",
                                               "menu-friends", "menu-daily", "menu-load", "menu-achievements",
                                               "menu-help", "mode-medieval"}));
  const MenuEntry* back = entry(model, "mode-back");
  EXPECT_EQ(back->title, u("رجوع · لعب أوفلاين"));
  EXPECT_EQ(back->tap, MenuCommand::goBack);
  // Counts by the inGrid flag and not by position, so it holds only while four entries carry the
  // flag.
  const int inGrid = static_cast<int>(
      std::count_if(model.entries.begin(), model.entries.end(), [](const MenuEntry& e) { return e.inGrid; }));
  EXPECT_EQ(inGrid, 4);
  EXPECT_EQ(entry(model, "menu-daily")->tap, MenuCommand::daily);
  EXPECT_EQ(entry(model, "menu-achievements")->tap, MenuCommand::achievements);
  EXPECT_EQ(entry(model, "mode-medieval")->tap, MenuCommand::medieval);
  EXPECT_EQ(entry(model, "menu-friends")->tap, MenuCommand::friends);
  EXPECT_EQ(entry(model, "menu-help")->subtitle, u("دليل لكل شيء"));
}

TEST(MainMenuModelTest, TheRankCardShowsTheRankTheFiguresAndTheTalentHint) {
  // The thresholds come from the rules instead of being written out, so the cases stay on the
  // boundaries if the ranks are retuned.
  const std::int64_t top = commanderRanks().back().threshold;
  const std::int64_t second = commanderRanks()[1].threshold;
  struct Case {
    const char* name;
    MenuProfile profile;
    double meter;
    QString figures;
    QString hint;
    std::uint32_t hintColour;
  };
  // The meter measures progress from the current rank's threshold to the next one, so XP exactly
  // at the second threshold gives 0 again and not 1. Above the last threshold there is no next
  // rank, and the meter is full. A count of -1 free points gives the same hint and colour as 0.
  const Case cases[] = {
      {"no free point",
       {.xp = 0, .rankName = u("جندي"), .achievements = 0, .flags = 0, .freeTalentPoints = 0},
       0,
       u("0 خبرة · 0 إنجاز · 0 علم"),
       u("اضغط لعرض مواهب القائد"),
       MenuColors::sky},
      {"two free points",
       {.xp = second, .achievements = 3, .flags = 1, .freeTalentPoints = 2},
       0,
       QString::number(second) + u(" خبرة · 3 إنجاز · 1 علم"),
       u("لديك نقطتا موهبة: اضغط لتوزيعها"),
       MenuColors::amber},
      {"the top rank fills the meter",
       {.xp = top + 12345, .freeTalentPoints = -1},
       1,
       QString::number(top + 12345) + u(" خبرة · 0 إنجاز · 0 علم"),
       u("اضغط لعرض مواهب القائد"),
       MenuColors::sky},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RankCardModel card = mainMenuModel({}, c.profile, false).rank;
    // Cases that leave rankName out expect the bare prefix.
    EXPECT_EQ(card.title, u("رتبة القائد: ") + c.profile.rankName);
    EXPECT_DOUBLE_EQ(card.meter, c.meter);
    EXPECT_EQ(card.figures, c.figures);
    EXPECT_EQ(card.hint, c.hint);
    EXPECT_EQ(card.hintColor, c.hintColour);
  }
  // Halfway through the first rank.
  EXPECT_DOUBLE_EQ(mainMenuModel({}, {.xp = second / 2}, false).rank.meter,
                   static_cast<double>(second / 2) / static_cast<double>(second));
}

TEST(MainMenuModelTest, SaveRowsNameTheSlotTheRankAndWhenTheyWereSaved) {
  // The first two hold one game day of one country: only the slot and the time of saving tell them apart.
  const std::vector<SaveRow> rows =
      saveRows({save("auto", "مصر", "3/4/2026", 5, "2026-12-29T14:35:00"),
                save("slot1", "مصر", "3/4/2026", 5, "2026-12-29T09:05:00"), save("slot2", "كندا", "1/2/2026"),
                save("slot3", "تشاد", "2/2/2026", 12, "2025-01-07T23:59:00")});
  ASSERT_EQ(rows.size(), 4u);
  struct Expected {
    const char* icon;
    QString title;
    QString subtitle;
  };
  // The title carries the date inside the game, the subtitle the slot, the rank and the real time
  // of saving. Hours and minutes have two digits, while day and month have no leading zero:
  // 2025-01-07T23:59:00 reads "23:59 7/1/2025". The automatic slot has its own icon and name, and
  // "slot3" becomes "الخانة 3". Rows keep the order of the saves passed in.
  const Expected expected[] = {
      {"autorenew", u("مصر — 3/4/2026"), u("حفظ تلقائي · الترتيب #5 · 14:35 29/12/2026")},
      {"save", u("مصر — 3/4/2026"), u("الخانة 1 · الترتيب #5 · 09:05 29/12/2026")},
      {"save", u("كندا — 1/2/2026"), u("الخانة 2 · الترتيب #0 · 10:00 29/12/2026")},
      {"save", u("تشاد — 2/2/2026"), u("الخانة 3 · الترتيب #12 · 23:59 7/1/2025")},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(rows[i].icon, expected[i].icon);
    EXPECT_EQ(rows[i].title, expected[i].title);
    EXPECT_EQ(rows[i].subtitle, expected[i].subtitle);
  }
  // The row also keeps the raw slot id next to its display text, so the save can still be
  // identified from the row.
  EXPECT_EQ(rows[2].slot, QStringLiteral("slot2"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
