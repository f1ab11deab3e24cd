// The 1200 campaign stays in 1200: every panel of the Navigator, with all its
// tabs, the land tab's guide, the arms market, the route sheet, a building's
// information and the dashboard, opened on
// the Ayyubids' world, paints no word and no icon of the modern world, and no
// screen of the online rounds. The words and icons refused, and the runs that
// use a word as 1200 does, are listed in support/modern_words; the panels and
// runs excepted here stand below.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <array>
#include <map>

#include "app/kelvora_app.h"
#include "features/game/dashboard.h"
#include "features/war/military_sheet.h"
#include "support/modern_words.h"
#include "support/panel_walk.h"
#include "support/real_world_panel_test.h"
#include "ui/page_stack.h"

#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::PanelSight;
using test::runFrame;
using test::WalkRule;
using test::WalkStop;

// What may name a modern thing, with the reason: a whole panel (no text) or one painted run of it.
struct Exception {
  const char* panel;
  const char* text;  // a painted run that contains this; none: the whole panel
  const char* why;
};
constexpr std::array kExceptions = {
    Exception{"showNuclearSheet", nullptr,
              "the nuclear programme is modern only: no menu or finder entry of 1200 opens it"},
    Exception{"showWondersSheet", nullptr,
              "the wonders are modern only: no menu or finder entry of 1200 opens them"},
    Exception{"showUnionsSheet", nullptr,
              "a screen of modern online rounds: no menu or finder entry of 1200 opens it"},
    Exception{"showBuildingInfo", nullptr,
              "its default is a modern type; 1200 opens it for its own (the lumber camp)"},
    Exception{"showHelpSheet", nullptr,
              "the game's guide explains every world and mode, each topic naming its own"},
    Exception{"showAchievements", nullptr, "achievements belong to the player's profile across both worlds"},
    // Not yet told in 1200's words; each is a screen of its own to rewrite.
    Exception{"showGuide", nullptr, "the beginner's guide has one text for both worlds"},
    Exception{"showMinisters", nullptr, "the ministers' duties have one text for both worlds"},
    Exception{"showEconomySheet", "الكهرباء", "the overview's electricity tile shows in both worlds"},
    Exception{"showPowerSheet", nullptr, "opened only from that tile"},
    Exception{"showLandSale", nullptr, "the land market's bank is the same in both worlds"},
    Exception{"showBazaar", "البنك الدولي", "the land market's bank is the same in both worlds"},
    Exception{"showRaidSheet", nullptr, "the raids' targets are modern in both worlds"},
    Exception{"startBaseAbroad", nullptr, "the base kinds are named as in 2026"},
    Exception{"showMarket", "الدبابات والطائرات والصواريخ",
              "the market's note on arms has one text for both worlds"},
};

std::vector<WalkRule> eraRules() {
  const std::map<char16_t, QString> icons = test::modernIcons();
  return {
      {.name = "modern word",
       .refusesText = test::modernWord,
       .refusesIcon = {},
       .iconName = {},
       .faultsIn = {}},
      {.name = "modern icon",
       .refusesText = {},
       .refusesIcon = [icons](char16_t i) { return icons.contains(i); },
       .iconName = [icons](char16_t i) { return icons.at(i); },
       .faultsIn = {}},
      {.name = "online only",
       .refusesText = test::onlineOnly,
       .refusesIcon = {},
       .iconName = {},
       .faultsIn = {}},
      {.name = "world bank",
       .refusesText = [](const QString& t) { return t.contains(QStringLiteral("البنك الدولي")); },
       .refusesIcon = {},
       .iconName = {},
       .faultsIn = {}},
  };
}

// The finder's stops paint the word typed into its box: the player's own, not the program's.
bool _typedQuery(const test::WalkFinding& f) {
  return f.panel.starts_with("finder ") && f.seen == QString::fromStdString(f.panel.substr(7));
}

bool _excepted(const test::WalkFinding& f) {
  return test::rightIn1200(f.seen) || _typedQuery(f) ||
         std::any_of(kExceptions.begin(), kExceptions.end(), [&](const Exception& e) {
           return f.panel == e.panel && (!e.text || f.seen.contains(QString::fromUtf8(e.text)));
         });
}

class EraWordsTest : public test::RealWorldPanelTest {
 protected:
  /// The screens no entry opens with its defaults: the armed forces and the war room asked for
  /// their modern tabs, the route sheet of our first army to another province of ours, the lumber
  /// camp's information, the finder's results for modern words and the dashboard.
  std::vector<WalkStop> stops() {
    std::vector<WalkStop> out;
    out.push_back({"military-strikes", [this](QWidget* from) {
                     navigate(from, controller.get(), ShowMilitarySheet{.tab = kMilitaryTabStrikes});
                   }});
    for (const auto& [name, section] :
         {std::pair{"war-air", WarTab::air}, std::pair{"war-air-defence", WarTab::airDefense},
          std::pair{"war-strikes", WarTab::strikes}})
      out.push_back({name, [this, section](QWidget* from) {
                       navigate(from, controller.get(), ShowWarRoom{.section = section, .tab = {}});
                     }});
    for (const char* query : {"صواريخ", "طائرة", "كهرباء", "نووي", "بناء", "اتحاد", "هجوم", "حرب"})
      out.push_back({std::string("finder ") + query, [this, query](QWidget* from) {
                       navigate(from, controller.get(), ShowFeatureFinder{});
                       runFrame();
                       for (SheetRoute* sheet : app.findChildren<SheetRoute*>())
                         if (auto* field = findByName<QLineEdit>(sheet, QStringLiteral("finder-search")))
                           field->setText(QString::fromUtf8(query));
                     }});
    const GameState& s = controller->state();
    const auto army =
        std::find_if(s.armies.begin(), s.armies.end(), [&](const Army& a) { return a.owner == s.player; });
    if (army != s.armies.end()) {
      const auto other = std::find_if(s.provinces.begin(), s.provinces.end(), [&](const ProvinceState& p) {
        return p.owner == s.player && p.index != army->province;
      });
      const std::optional<std::int64_t> dest =
          other == s.provinces.end() ? std::nullopt : std::optional<std::int64_t>(other->index);
      const std::int64_t id = army->id;
      out.push_back({"route", [this, id, dest](QWidget* from) {
                       navigate(from, controller.get(), ShowDeploySheet{.army = id, .dest = dest});
                     }});
    }
    // The land tab's guide unfolded, and the arms market with its rules.
    out.push_back({"war-guide", [this](QWidget* from) {
                     navigate(from, controller.get(), ShowWarRoom{.section = WarTab::land, .tab = {}});
                     runFrame();
                     if (auto* head = app.findChild<QAbstractButton*>(QStringLiteral("forces-guide-head")))
                       head->click();
                   }});
    out.push_back({"arms-bazaar",
                   [this](QWidget* from) { navigate(from, controller.get(), ShowBazaar{.arms = true}); }});
    out.push_back({"building-info", [this](QWidget* from) {
                     navigate(from, controller.get(), ShowBuildingInfo{.type = BuildingType::loggingCamp});
                   }});
    out.push_back({"dashboard", [this](QWidget*) { app.pages().push(new Dashboard(*controller)); }});
    return out;
  }

  std::vector<PanelSight> walk() { return test::walkPanels(app, page, *controller, navigator, stops()); }
};

TEST(EraWordsRuleTest, RefusesModernWordsInAnyFormButNotTheirMedievalUses) {
  struct Case {
    const char* text;
    bool refused;
  };
  const Case cases[] = {
      {"جوّاً · الأسرع", true},                    // vowel marks do not hide a word
      {"بالصواريخ", true},                       // nor a joined preposition and the article
      {"طيران الجيش", true},                     //
      {"فرقة مدرّعة", true},                      // armoured as a modern division is
      {"جواسيس البلاط", false},                  // a longer word that starts like one
      {"صلبان الفرنجة", false},                  //
      {"نخبة مدرّعة للاقتحام", false},            // the guard in mail
      {"بلا طيران ولا صواريخ ولا نووي", false},  // saying 1200 has none
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(test::modernWord(text) && !test::rightIn1200(text), c.refused) << c.text;
  }
}

TEST_F(EraWordsTest, The1200CampaignShowsNothingOfTheModernWorld) {
  play("AYY", kMedievalScenario.data());
  ASSERT_TRUE(isMedieval());
  const std::vector<PanelSight> seen = walk();
  ASSERT_GT(seen.size(), 40u);
  std::vector<test::WalkFinding> found = test::check(seen, eraRules());
  std::erase_if(found, _excepted);
  EXPECT_TRUE(found.empty()) << found.size() << " found:\n" << test::describe(found);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
