// The top bar: the figures and their colours, the goods and how long they
// last, the head row's buttons, the speeds, the chips' tap and hold, the alert
// counts of the controller and the breaking banner.
#include <QLabel>
#include <QSignalSpy>
#include <QStyleHints>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "features/game/game_hud.h"
#include "features/game/game_hud_top.h"
#include "features/tutorial/tutorial_targets.h"
#include "game/guidance_fixture.h"
#include "support/arabic_text_rules.h"
#include "support/light_pixels.h"
#include "ui/animation.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "model/enum_table.h"
#include "model/proposals.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runFrame;

/// A country the advisor has nothing to say about, with no goods at all.
GameState calm() {
  GameState s = fixtureState();
  CountryState& c = s.countries[static_cast<std::size_t>(s.player)];
  c.treasury = 1000;
  c.gdp = 100000;
  c.debt = 0;
  c.approval = c.legitimacy = c.stability = 60;
  c.readiness = 80;
  c.unemployment = 0.06;
  c.election = -1;
  c.research.push_back(ResearchSlot{});
  c.factions[enumIndex(Faction::military)] = 60;
  c.stock.fill(0);
  c.produced.fill(0);
  c.consumed.fill(0);
  c.civilDemand.fill(0);
  c.industryDemand.fill(0);
  c.shortage.fill(0);
  c.militaryFuel = 0;
  c.powerRatio = 1;
  return s;
}

const HudFigure* chip(const std::vector<HudFigure>& chips, const QString& name) {
  for (const HudFigure& c : chips)
    if (c.name == name) return &c;
  return nullptr;
}

class TopBarTest : public test::GuidanceTest {
 protected:
  GameTopHud* bar(GameState state, bool onGameScreen = true, bool online = false) {
    open(std::move(state));
    if (online) {
      session.info = RoundInfo{.id = 7, .mpd = 10};
      controller->online().setSession(&session);
    }
    auto* hud = new GameTopHud(
        *controller, onGameScreen, [this] { ++menuOpened; }, page);
    hud->setGeometry(0, 0, page->width(), 200);
    hud->show();
    runFrame();
    return hud;
  }

  test::FakeOnlineSession session;
  int menuOpened = 0;
};

TEST_F(TopBarTest, FiguresTakeTheirColourFromTheUnroundedValue) {
  using Edit = void (*)(CountryState&);
  const struct {
    const char* name;
    Edit edit;
    const char* chip;
    std::optional<unsigned int> color;  // none: no chip
    const char* value;
  } cases[] = {
      {"growth 0", [](CountryState& c) { c.growth = 0; }, "chip-growth", Kit::green, "0.0%"},
      {"growth falling", [](CountryState& c) { c.growth = -0.013; }, "chip-growth", Kit::red, "-1.3%"},
      {"growth a fall too small to show", [](CountryState& c) { c.growth = -0.0004; }, "chip-growth",
       Kit::red, "0.0%"},
      {"approval 50", [](CountryState& c) { c.approval = 50; }, "chip-approval", Kit::green, "50%"},
      {"approval 30", [](CountryState& c) { c.approval = 30; }, "chip-approval", Kit::amber, "30%"},
      {"approval 29.6", [](CountryState& c) { c.approval = 29.6; }, "chip-approval", Kit::red, "30%"},
      {"stability", [](CountryState& c) { c.stability = 44.5; }, "chip-stability", Kit::sky, "45"},
      {"influence rounds down", [](CountryState& c) { c.influence = 12.9; }, "chip-influence",
       HudColor::violet, "12"},
      {"research", [](CountryState& c) { c.researchPerDay = 3.25; }, "chip-research", HudColor::teal, "3.3"},
      {"power at 0.97", [](CountryState& c) { c.powerRatio = 0.97; }, "chip-power", std::nullopt, ""},
      {"power at 0.964", [](CountryState& c) { c.powerRatio = 0.964; }, "chip-power", Kit::red, "96%"},
      {"food short by 0.05", [](CountryState& c) { c.shortage[enumIndex(Good::food)] = 0.05; }, "chip-food",
       std::nullopt, ""},
      {"food short by 0.126", [](CountryState& c) { c.shortage[enumIndex(Good::food)] = 0.126; }, "chip-food",
       Kit::red, "13%"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = calm();
    k.edit(own(s));
    const std::vector<HudFigure> chips = figureChips(open(std::move(s)));
    const HudFigure* c = chip(chips, QString::fromLatin1(k.chip));
    ASSERT_EQ(c != nullptr, k.color.has_value());
    if (!c) continue;
    EXPECT_EQ(c->color, *k.color);
    EXPECT_EQ(c->value, QString::fromUtf8(k.value));
  }
}

TEST_F(TopBarTest, TheTreasuryCarriesTheDaysBalanceAndTheWarningsNoExplanation) {
  GameState s = calm();
  own(s).lastDayBalance = -12;
  own(s).powerRatio = 0.5;
  const std::vector<HudFigure> chips = figureChips(open(std::move(s)));
  ASSERT_NE(chip(chips, QStringLiteral("chip-treasury")), nullptr);
  EXPECT_EQ(chip(chips, QStringLiteral("chip-treasury"))->change, -12.0);
  EXPECT_TRUE(chip(chips, QStringLiteral("chip-power"))->explain.isEmpty());
  EXPECT_EQ(HudChip::changeText(0), QStringLiteral("+") + Fmt::moneyShort(0));
  EXPECT_EQ(HudChip::changeText(-12), Fmt::moneyShort(-12));
}

TEST_F(TopBarTest, AGoodsChipShowsHowLongItsStockLasts) {
  struct Flow {
    double stock, produced, consumed;
  };
  const struct {
    const char* name;
    Flow flow;
    std::optional<unsigned int> color;  // none: no chip
    std::optional<QString> lasts;       // none: no " · يكفي " part
  } cases[] = {
      {"a trace of stock, nothing moving", {0.01, 0, 0}, std::nullopt, std::nullopt},
      {"made, not stocked", {0, 1, 0}, Kit::amber, std::nullopt},
      {"not falling", {50, 10, 5}, Kit::amber, std::nullopt},
      {"lasting 1000 days", {1000, 0, 1}, Kit::amber, QStringLiteral("طويلاً")},
      {"lasting 999 days", {999, 0, 1}, Kit::amber, Fmt::days(999)},
      {"lasting 7 days", {7, 0, 1}, Kit::amber, Fmt::days(7)},
      {"lasting 6.5 days", {6.5, 0, 1}, Kit::red, Fmt::days(6.5)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = calm();
    const std::size_t i = enumIndex(Good::steel);
    own(s).stock[i] = k.flow.stock;
    own(s).produced[i] = k.flow.produced;
    own(s).consumed[i] = k.flow.consumed;
    const std::vector<HudFigure> chips = goodChips(open(std::move(s)));
    const HudFigure* c = chip(chips, QStringLiteral("good-steel"));
    ASSERT_EQ(c != nullptr, k.color.has_value());
    if (!c) continue;
    EXPECT_EQ(c->color, *k.color);
    EXPECT_TRUE(c->explain.endsWith(QStringLiteral(". اضغط للتفاصيل والشراء"))) << c->explain.toStdString();
    if (k.lasts) {
      EXPECT_TRUE(c->explain.contains(QStringLiteral(" · يكفي ") + *k.lasts + QStringLiteral(". ")))
          << c->explain.toStdString();
    } else {
      EXPECT_FALSE(c->explain.contains(QStringLiteral(" · يكفي ")));
    }
  }
}

TEST_F(TopBarTest, TheGoodsRowFollowsNineGoodsInItsOrderAndATapOpensTheGood) {
  GameState s = calm();
  for (std::size_t i = 0; i < enumCount<Good>; ++i) own(s).stock[i] = 5;
  GameTopHud* hud = bar(std::move(s));
  std::vector<QString> names;
  for (const HudFigure& c : goodChips(*controller)) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<QString>{"good-food", "good-fuel", "good-oil", "good-gas", "good-munitions",
                                         "good-medicine", "good-steel", "good-cement", "good-electronics"}));
  auto* cement = findByName<HudChip>(hud, QStringLiteral("good-cement"));
  ASSERT_NE(cement, nullptr);
  QTest::mouseClick(cement, Qt::LeftButton);
  EXPECT_EQ(navigator.last<ShowGoodSheet>().good, Good::cement);
}

TEST_F(TopBarTest, OnlyAdviceAboveATipLightsTheAdvisor) {
  const struct {
    const char* name;
    void (*edit)(GameState&);
    unsigned int color;
    int badge;
  } cases[] = {
      {"tips only",
       [](GameState& s) {
         Proposal p;
         p.from = country::kestria;
         p.to = s.player;
         s.proposals.push_back(p);
       },
       Kit::grey, 0},
      {"one warning", [](GameState& s) { own(s).approval = 39.9; }, Kit::amber, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = calm();
    k.edit(s);
    GameTopHud* hud = bar(std::move(s));
    auto* advisor = findByName<HudIcon>(hud, QStringLiteral("hud-advisor"));
    ASSERT_NE(advisor, nullptr);
    EXPECT_EQ(advisor->color(), k.color);
    EXPECT_EQ(advisor->badge(), k.badge);
    EXPECT_EQ(advisor->badgeRect().isEmpty(), k.badge == 0);
    advisor->click();
    EXPECT_EQ(navigator.requests.back().name, ShowAdvisorSheet::name);
    delete hud;
  }
}

TEST_F(TopBarTest, TheBadgeSitsAtTheTopEndCorner) {
  HudIcon icon(iconNamed("lightbulb"), Kit::amber, QStringLiteral("المستشار"), {}, 3);
  icon.setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(icon.badgeRect().topLeft(), QPoint(0, 0));
  icon.setLayoutDirection(Qt::LeftToRight);
  EXPECT_EQ(icon.badgeRect().topRight(), QPoint(HudIcon::kSize - 1, 0));
  EXPECT_EQ(icon.toolTip(), QStringLiteral("المستشار"));
}

TEST_F(TopBarTest, TheRankShowsOnlyOnTheMapScreenOfASinglePlayerGame) {
  const struct {
    const char* name;
    bool onGameScreen;
    bool online;
    std::int64_t rank;
    bool shown;
  } cases[] = {
      {"map screen, ranked", false, false, 4, true},
      {"map screen, unranked", false, false, 0, false},
      {"game screen", true, false, 4, false},
      {"online map screen", false, true, 4, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = calm();
    own(s).rank = k.rank;
    GameTopHud* hud = bar(std::move(s), k.onGameScreen, k.online);
    auto* rank = hud->findChild<QLabel*>(QStringLiteral("hud-rank"));
    EXPECT_EQ(rank && rank->isVisible(), k.shown);
    if (k.shown) {
      EXPECT_EQ(rank->text(), QStringLiteral("#4"));
    }
    // The menu and advisor buttons belong to the game screen.
    EXPECT_EQ(hud->findChild<QWidget*>(QStringLiteral("open-side-menu")) != nullptr, k.onGameScreen);
    delete hud;
    controller.reset();
  }
}

TEST_F(TopBarTest, TheCountryAreaOpensThePlayersCountry) {
  GameTopHud* hud = bar(calm());
  auto* name = findByName<LineText>(hud, QStringLiteral("hud-country-name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(
      name->text().toStdString(),
      controller->state().atlasRef().countries[static_cast<std::size_t>(controller->state().player)].nameAr);
  QTest::mouseClick(findByName(hud, QStringLiteral("hud-country")), Qt::LeftButton);
  EXPECT_EQ(navigator.last<ShowCountrySheet>().country, controller->state().player);
}

TEST_F(TopBarTest, OnlineTheClockStandsWhereTheSpeedsWere) {
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "single player");
    GameTopHud* hud = bar(calm(), true, online);
    EXPECT_EQ(hud->findChild<OnlineClock*>() != nullptr, online);
    EXPECT_EQ(hud->findChild<SpeedControl*>() != nullptr, !online);
    QWidget* pace = online ? static_cast<QWidget*>(hud->findChild<OnlineClock*>())
                           : static_cast<QWidget*>(hud->findChild<SpeedControl*>());
    EXPECT_EQ(TutorialTargets::find(hud, TutorialTargets::speed()), pace);
    EXPECT_NE(TutorialTargets::find(hud, TutorialTargets::stats()), nullptr);
    delete hud;
    controller.reset();
  }
}

TEST_F(TopBarTest, TheSpeedsReadLeftToRightAndATapOnTheCurrentOneDoesNothing) {
  GameTopHud* hud = bar(calm());
  ASSERT_TRUE(hud->isRightToLeft());
  auto* speeds = hud->findChild<SpeedControl*>();
  auto* pause = findByName<QAbstractButton>(speeds, QStringLiteral("speed-0"));
  auto* fastest = findByName<QAbstractButton>(speeds, QStringLiteral("speed-4"));
  EXPECT_LT(pause->x(), fastest->x());
  EXPECT_TRUE(pause->property("current").toBool());

  QSignalSpy changes(controller.get(), &GameController::changed);
  pause->click();
  EXPECT_EQ(changes.count(), 0);
  findByName<QAbstractButton>(speeds, QStringLiteral("speed-2"))->click();
  EXPECT_EQ(controller->clock().speed(), 2);
  hud->rebuild();
  EXPECT_TRUE(findByName<QAbstractButton>(speeds, QStringLiteral("speed-2"))->property("current").toBool());
  EXPECT_FALSE(pause->property("current").toBool());
}

TEST_F(TopBarTest, ATapRunsTheChipAHeldPressExplainsItForFiveSeconds) {
  GameTopHud* hud = bar(calm());
  auto* growth = findByName<HudChip>(hud, QStringLiteral("chip-growth"));
  ASSERT_NE(growth, nullptr);
  QTest::mouseClick(growth, Qt::LeftButton);
  EXPECT_EQ(navigator.last<ShowEconomySheet>().tab, 0);
  EXPECT_EQ(growth->explanation(), nullptr);

  const std::size_t opened = navigator.requests.size();
  QTest::mousePress(growth, Qt::LeftButton);
  clock.advance(QGuiApplication::styleHints()->mousePressAndHoldInterval());
  QTest::mouseRelease(growth, Qt::LeftButton);
  EXPECT_EQ(navigator.requests.size(), opened) << "a held press is no tap";
  QLabel* explain = growth->explanation();
  ASSERT_NE(explain, nullptr);
  EXPECT_TRUE(explain->isVisible());
  EXPECT_EQ(explain->textFormat(), Qt::PlainText);
  EXPECT_TRUE(explain->text().startsWith(QStringLiteral("نمو الاقتصاد السنوي.")));
  EXPECT_GE(explain->mapTo(growth->window(), QPoint()).y(),
            growth->mapTo(growth->window(), QPoint(0, growth->height())).y());
  clock.advance(HudChip::kExplainMs - 1);
  EXPECT_NE(growth->explanation(), nullptr);
  clock.advance(1);
  EXPECT_EQ(growth->explanation(), nullptr);
}

TEST_F(TopBarTest, AChipWithoutExplanationOnlyTaps) {
  GameState s = calm();
  own(s).powerRatio = 0.5;
  GameTopHud* hud = bar(std::move(s));
  auto* power = findByName<HudChip>(hud, QStringLiteral("chip-power"));
  ASSERT_NE(power, nullptr);
  QTest::mousePress(power, Qt::LeftButton);
  clock.advance(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 10);
  EXPECT_EQ(power->explanation(), nullptr);
  QTest::mouseRelease(power, Qt::LeftButton);
  EXPECT_EQ(navigator.last<ShowEconomySheet>().tab, 1);
}

TEST_F(TopBarTest, ANewValueSlidesInAndTheSameValueStays) {
  GameTopHud* hud = bar(calm());
  auto* approval = findByName<HudChip>(hud, QStringLiteral("chip-approval"));
  ASSERT_NE(approval, nullptr);
  own().approval = 60.2;  // still "60%"
  hud->rebuild();
  EXPECT_EQ(findByName<HudChip>(hud, QStringLiteral("chip-approval")), approval) << "the chip is kept";
  EXPECT_FALSE(approval->swap().isAnimating());
  own().approval = 45;
  hud->rebuild();
  EXPECT_TRUE(approval->swap().isAnimating());
  EXPECT_EQ(approval->figure().value, QStringLiteral("45%"));
  EXPECT_EQ(approval->figure().color, Kit::amber);
  clock.advance(HudChip::kSwapMs);
  EXPECT_FALSE(approval->swap().isAnimating());
  EXPECT_DOUBLE_EQ(approval->swap().value(), 1);
}

TEST_F(TopBarTest, ASignedFigureKeepsItsSignBeforeItsNumberAndZeroHasNone) {
  using Edit = void (*)(CountryState&);
  const struct {
    const char* name;
    Edit edit;
    const char* chip;
    const char* value;
    const char* change;  // "": none shown
  } cases[] = {
      {"growth falling", [](CountryState& c) { c.growth = -0.15; }, "chip-growth", "-15.0%", ""},
      {"growth rising", [](CountryState& c) { c.growth = 0.021; }, "chip-growth", "2.1%", ""},
      {"growth a fall too small to show", [](CountryState& c) { c.growth = -0.0004; }, "chip-growth", "0.0%",
       ""},
      {"a treasury in debt losing money",
       [](CountryState& c) {
         c.treasury = -185;
         c.lastDayBalance = -12;
       },
       "chip-treasury", "-185م", "-12م"},
      {"a loss too small to show",
       [](CountryState& c) {
         c.treasury = -0.0004;
         c.lastDayBalance = -0.0004;
       },
       "chip-treasury", "0م", "+0م"},
      {"a gain",
       [](CountryState& c) {
         c.treasury = 250;
         c.lastDayBalance = 7;
       },
       "chip-treasury", "250م", "+7م"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = calm();
    k.edit(own(s));
    GameTopHud* hud = bar(std::move(s));
    auto* chip = findByName<HudChip>(hud, QString::fromLatin1(k.chip));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->figure().value, QString::fromUtf8(k.value));
    EXPECT_TRUE(test::signFaults(HudChip::drawnText(chip->figure().value)).empty())
        << HudChip::drawnText(chip->figure().value).toStdString();
    if (*k.change) {
      ASSERT_TRUE(chip->figure().change);
      const QString change = HudChip::changeText(*chip->figure().change);
      EXPECT_EQ(change, QString::fromUtf8(k.change));
      EXPECT_TRUE(test::signFaults(HudChip::drawnText(change)).empty()) << change.toStdString();
    }
    delete hud;
  }
}

// The chip's pixels of its value: the value alone is drawn light, the icon, change and border in colour.
int valuePixels(QWidget* chip) {
  return test::lightPixels(chip->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(TopBarTest, AChipShowsAValueInEveryFrameOfADaysSwap) {
  GameTopHud* hud = bar(calm());
  auto* approval = findByName<HudChip>(hud, QStringLiteral("chip-approval"));
  ASSERT_NE(approval, nullptr);
  const int settled = valuePixels(approval);
  ASSERT_GT(settled, 20);
  // At the top speed a new day, and a new value, comes every 280 ms: the swap is seen from its start.
  for (int day = 0; day < 3; ++day) {
    own().approval = 41 + 7 * day;
    hud->rebuild();
    for (int step = 0, elapsed = 0; step <= 4; ++step) {
      const int at = HudChip::kSwapMs * step / 4;
      clock.advance(at - elapsed);
      elapsed = at;
      EXPECT_GT(valuePixels(approval), settled / 3) << "day " << day << ", " << at << " ms into the swap";
    }
  }
}

TEST_F(TopBarTest, ASwapDrawsOneValueAtATime) {
  GameTopHud* hud = bar(calm());
  auto* approval = findByName<HudChip>(hud, QStringLiteral("chip-approval"));
  ASSERT_NE(approval, nullptr);
  // Two values of one width: a frame that drew both would hold about twice the light of either.
  own().approval = 44;
  hud->rebuild();
  clock.advance(HudChip::kSwapMs);
  const int first = valuePixels(approval);
  own().approval = 88;
  hud->rebuild();
  clock.advance(HudChip::kSwapMs);
  const int second = valuePixels(approval);
  ASSERT_GT(std::min(first, second), 20);
  own().approval = 44;
  hud->rebuild();
  for (int step = 0, elapsed = 0; step <= 4; ++step) {
    const int at = HudChip::kSwapMs * step / 4;
    clock.advance(at - elapsed);
    elapsed = at;
    EXPECT_LT(valuePixels(approval), std::max(first, second) * 5 / 4) << at << " ms into the swap";
  }
}

// A day's swap is drawn in its few steps, not in every display frame: at the top speed most chips swap
// every day, and each chip drawn at every frame took a good part of a core.
TEST_F(TopBarTest, ASwapIsDrawnInItsStepsOnly) {
  struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      return false;
    }
  };
  GameTopHud* hud = bar(calm());
  auto* approval = findByName<HudChip>(hud, QStringLiteral("chip-approval"));
  ASSERT_NE(approval, nullptr);
  for (const double from : {41.0, 60.0}) {
    Paints paints;
    approval->installEventFilter(&paints);
    own().approval = from + 7;
    hud->rebuild();
    for (int elapsed = 0; elapsed < 2 * HudChip::kSwapMs; elapsed += 16) {
      clock.advance(16);
      runFrame();
    }
    approval->removeEventFilter(&paints);
    EXPECT_GE(paints.count, HudChip::kSwapSteps);
    EXPECT_LE(paints.count, HudChip::kSwapSteps + 2);
  }
  const struct {
    double t;
    int step;
  } steps[] = {{-1, 0}, {0, 0}, {0.24, 0}, {0.25, 1}, {0.99, 3}, {1, 4}, {2, 4}};
  for (const auto& s : steps) EXPECT_EQ(HudChip::swapStep(s.t), s.step) << s.t;
}

TEST_F(TopBarTest, UnreadReportsAndWarAlerts) {
  session.info = RoundInfo{.id = 7};
  GameController& c = open(calm());
  c.online().setSession(&session);
  std::vector<SimNotice> notices;
  for (int i = 0; i < 150; ++i) notices.emplace_back(NoticeKind::info, "n" + std::to_string(i));
  notices.emplace_back(NoticeKind::war, "war", NoticeOptions{.alert = true, .topic = "war"});
  notices.emplace_back(NoticeKind::info, "plain", NoticeOptions{.alert = true});
  notices.emplace_back(NoticeKind::war, "nuclear", NoticeOptions{.alert = true, .topic = "nuclear"});
  c.replaceState(calm(), std::move(notices));
  ASSERT_EQ(c.alerts().log().size(), 153u);

  const struct {
    int read;
    int unread;
  } cases[] = {{0, 99}, {3, 99}, {100, 53}, {153, 0}, {200, 0}};
  for (const auto& k : cases) {
    c.alerts().setReadForTests(k.read);
    EXPECT_EQ(c.alerts().unread(), k.unread) << k.read;
  }
  std::vector<std::string> war;
  for (const AlertEntry& e : c.alerts().warAlerts()) war.push_back(e.notice->text);
  EXPECT_EQ(war, (std::vector<std::string>{"plain", "war"}));
}

TEST_F(TopBarTest, TheBannerReplaysOnlyForANewItem) {
  BreakingBanner banner(page);
  const NewsItem first(3, NewsKind::war, "اندلاع حرب");
  banner.setItem(first);
  EXPECT_TRUE(banner.entrance().isAnimating());
  EXPECT_DOUBLE_EQ(banner.opacity(), 0);
  EXPECT_DOUBLE_EQ(banner.scale(), 0.9);
  clock.advance(BreakingBanner::kEntranceMs);
  EXPECT_DOUBLE_EQ(banner.opacity(), 1);
  EXPECT_DOUBLE_EQ(banner.scale(), 1);
  EXPECT_EQ(findByName<QLabel>(&banner, QStringLiteral("breaking-title"))->textFormat(), Qt::PlainText);

  banner.setItem(first);
  EXPECT_FALSE(banner.entrance().isAnimating());
  banner.setItem(NewsItem(4, NewsKind::war, "هدنة"));
  EXPECT_TRUE(banner.entrance().isAnimating());
  // The overshoot peaks above 1 on the way in; the opacity never leaves 0 … 1.
  double peak = 0;
  for (int t = 0; t < BreakingBanner::kEntranceMs; t += 16) {
    clock.advance(16);
    peak = std::max(peak, banner.scale());
    EXPECT_LE(banner.opacity(), 1);
    EXPECT_GE(banner.opacity(), 0);
  }
  EXPECT_GT(peak, 1);
  EXPECT_EQ(findByName<QLabel>(&banner, QStringLiteral("breaking-title"))->text(), QStringLiteral("هدنة"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
