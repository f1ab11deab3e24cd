// The country dossier on the fixture world: what another country's figures
// show by our knowledge and by the secrecy of online rounds, the description
// box, the relation text, the treaties with us, and the diplomacy,
// intelligence and war sections with their dialogs.
#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>
#include <functional>

#include "core/qt_text.h"
#include "features/country/country_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"

#include "engine/core/sim.h"
#include "engine/war/war_system.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/wars.h"
#include "rules/era.h"
#include "rules/intel_ops.h"
#include "support/fixture_state.h"

namespace dravik {
// Checks the dossier mostly through its computed view and opens the real sheet where layout,
// dialogs or commands matter. A test prepares a state, moves it into the controller with open or
// openOnline, and reads the view or presses widgets by object name. Offline, a command changes the
// state directly; online, the fake session records it and the test supplies the answer, so success
// and refusal can both be played. Changes made to the running state behind the controller's back
// need a refresh before an open sheet follows them.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

constexpr int kUs = country::arvand;
constexpr int kThem = country::baltora;

/// The fixture world with nobody's forces anywhere, no blocs, and our knowledge of Baltora set.
GameState knowing(double knowledge) {
  GameState s = fixtureState();
  s.blocs.clear();
  // Knowledge has a direction: this is what we know of them, not what they know of us.
  s.setKnows(kUs, kThem, knowledge);
  return s;
}

// A missing key records a failure and returns an empty text, so one wrong key does not stop the
// remaining checks.
QString tile(const CountrySheetView& v, const char* key) {
  for (const DossierTileView& t : v.tiles)
    if (t.key == QLatin1String(key)) return t.value;
  ADD_FAILURE() << "no tile " << key;
  return {};
}

// Reads the actions section without testing for it. Our own country has none, so this may be
// called only with the view of a foreign one.
QStringList labels(const CountrySheetView& v) {
  QStringList out;
  for (const DossierButtonView& b : v.actions->diplomacy) out << b.label;
  return out;
}

// The first member becomes the leader, so the list must not be empty. The leader is read from the
// bloc's own list because the parameter has been moved from by then.
Bloc bloc(std::string id, std::string name, std::string kind, std::vector<std::int64_t> members) {
  Bloc b;
  b.id = std::move(id);
  b.name = std::move(name);
  b.kind = std::move(kind);
  b.members = std::move(members);
  b.leader = b.members.front();
  return b;
}

class CountrySheetTest : public test::GuidanceTest {
 protected:
  /// Makes the world an online round in which `humans` play, seen through a fake link.
  void goOnline(GameState& s, std::vector<int> humans) {
    s.settings.online = true;
    // The list is copied here and moved on the next line; in the other order the first field would
    // receive an emptied list.
    s.humans = humans;
    s.players = std::move(humans);
  }
  GameController& openOnline(GameState s, std::vector<int> humans) {
    goOnline(s, std::move(humans));
    open(std::move(s));
    // The session is attached after the world is opened, because it belongs to the controller's
    // online part and that controller must exist first.
    controller->online().setSession(&session);
    return *controller;
  }
  CountrySheetView view(int c = kThem) { return countrySheetView(*controller, c); }

  CountrySheet* show(int c = kThem) {
    showCountrySheet(page, *controller, c);
    runFrame();
    // Earlier dossiers may still be alive, so only a visible one for this country counts;
    // otherwise the result is null.
    for (CountrySheet* s : app.findChildren<CountrySheet*>())
      if (s->isVisible() && s->country() == c) return s;
    return nullptr;
  }
  void press(QWidget* root, const QString& name) {
    auto* b = findByName<QAbstractButton>(root, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    // Qt ignores a click on a disabled button without any sign, so this check turns such a press
    // into a failure.
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    b->click();
    runFrame();
  }
  /// The diplomacy button with that label, by its object name.
  QString buttonNamed(const QString& label) {
    // The index is taken from the view as it is now. It shifts when buttons appear or vanish, so
    // the name must be asked for again before each press. An unknown label gives the index -1 and
    // a name that no button carries.
    const CountrySheetView v = view();
    const QStringList all = labels(v);
    const qsizetype i = all.indexOf(label);
    EXPECT_GE(i, 0) << label.toStdString();
    return QStringLiteral("dossier-button-") + QString::number(i);
  }
  QString toast() {
    // Reads the toast without waiting, so the caller runs a frame first. A toast that was already
    // removed counts as none.
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }

  test::FakeOnlineSession session;
};

TEST_F(CountrySheetTest, FiguresFollowOurKnowledgeOfTheCountry) {
  struct Case {
    double knowledge;
    const char* tanks;
    const char* approval;  // empty: the figures themselves
    bool personality;
  };
  // The steps lie at 35, 50 and 70. Below 35 nothing is known; from 35 a range is shown; from 50
  // the personality is named as well; from 70 the number is exact. For 100 tanks the margin is 80
  // minus the knowledge: 35 gives 45 on either side, so 55 to 145, and 69 gives 11, so 89 to 111.
  const Case cases[] = {
      {34, "غير معروف", "؟", false}, {35, "55 – 145", "", false}, {40, "60 – 140", "", false},
      {49, "69 – 131", "", false},   {50, "70 – 130", "", true},  {69, "89 – 111", "", true},
      {70, "100", "", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.knowledge);
    GameState s = knowing(k.knowledge);
    CountryState& them = s.countries[kThem];
    // Two generations of tanks are added up in one tile: 60 and 40 make the 100 on which the
    // ranges above are centred.
    them.depot.insertOrAssign(UnitType::tankGen3, 60);
    them.depot.insertOrAssign(UnitType::tankGen4, 40);
    // Approval and stability share one tile and are rounded: 61.4 becomes 61% and 47.6 becomes 48.
    them.approval = 61.4;
    them.stability = 47.6;
    them.personality = AiPersonality::mediator;
    open(std::move(s));
    const CountrySheetView v = view();
    EXPECT_EQ(tile(v, "country-tile-tanks"), QString::fromUtf8(k.tanks));
    EXPECT_EQ(tile(v, "country-tile-approval"),
              *k.approval ? QString::fromUtf8(k.approval) : QStringLiteral("61% / 48"));
    EXPECT_TRUE(v.relation->knowledge.endsWith(k.personality ? QStringLiteral("الشخصية: وسيط")
                                                             : QStringLiteral("الشخصية: غير معروفة")))
        << v.relation->knowledge.toStdString();
    // Offline there is no secrecy notice; what is missing from the figures is due to our knowledge
    // alone.
    EXPECT_TRUE(v.locks.empty());
    EXPECT_TRUE(v.traits.has_value());
  }
}

TEST_F(CountrySheetTest, WhatEachViewerSeesOfTheFigures) {
  // Gives a chosen country a few forces of different kinds and known economic figures, so that a
  // figure that should be hidden has a real value behind it.
  auto forces = [](GameState& s, int c) {
    CountryState& x = s.countries[static_cast<std::size_t>(c)];
    x.depot.insertOrAssign(UnitType::tankGen4, 12);
    x.depot.insertOrAssign(UnitType::fighterGen5, 3);
    x.depot.insertOrAssign(UnitType::frigate, 2);
    x.gdp = 2500;
    x.population = 4'000'000;
    x.rank = 3;
  };
  const QString secret = QStringLiteral("سري");
  {
    SCOPED_TRACE("our own country: exact, with our identity");
    // Knowledge 0 concerns the other country and must not blur our own figures.
    GameState s = knowing(0);
    forces(s, kUs);
    open(std::move(s));
    const CountrySheetView v = view(kUs);
    EXPECT_TRUE(v.own);
    EXPECT_EQ(tile(v, "country-tile-tanks"), QStringLiteral("12"));
    EXPECT_EQ(tile(v, "country-tile-ships"), QStringLiteral("2"));
    EXPECT_NE(tile(v, "country-tile-approval"), QStringLiteral("؟"));
    // Relation and actions exist only toward others, while the identity line replaces them for
    // ourselves.
    EXPECT_FALSE(v.relation.has_value());
    EXPECT_FALSE(v.actions.has_value());
    ASSERT_TRUE(v.identity.has_value());
    EXPECT_TRUE(v.nuclear) << "the fixture's Arvand is nuclear";
  }
  {
    SCOPED_TRACE("a computer's country online: its forces secret, its economy too");
    // Full knowledge would show exact numbers offline, so whatever is hidden below is hidden by
    // the online round.
    GameState s = knowing(100);
    forces(s, kThem);
    openOnline(std::move(s), {kUs});
    const CountrySheetView v = view();
    for (const char* key : {"country-tile-gdp", "country-tile-power", "country-tile-tanks",
                            "country-tile-fighters", "country-tile-ships", "country-tile-approval"})
      EXPECT_EQ(tile(v, key), secret) << key;
    // Rank and population stay visible even there.
    EXPECT_EQ(tile(v, "country-tile-rank"), QStringLiteral("#3"));
    EXPECT_NE(tile(v, "country-tile-pop"), secret);
    // The small lines under the tiles must be empty too, since they could tell what the tile
    // itself hides.
    for (const DossierTileView& t : v.tiles) EXPECT_TRUE(t.sub.isEmpty()) << t.key.toStdString();
    EXPECT_FALSE(v.traits.has_value());
    EXPECT_EQ(v.locks, std::vector<QString>{qtext(kForcesNotice)});
    // Strengths and weaknesses are searched for the military industry, because naming it in either
    // list would tell something about the hidden forces.
    for (const QString& line : v.strengths) EXPECT_FALSE(line.contains(QStringLiteral("صناعة عسكرية")));
    for (const QString& line : v.weaknesses) EXPECT_FALSE(line.contains(QStringLiteral("صناعة عسكرية")));
  }
  {
    SCOPED_TRACE("a human player's country online: both notices");
    GameState s = knowing(100);
    openOnline(std::move(s), {kUs, kThem});
    const CountrySheetView v = view();
    // A country in human hands gets the notice about its statistics first and the one about forces
    // second; the computer's country above had only the second.
    EXPECT_EQ(v.locks, (std::vector<QString>{qtext(kStatsNotice), qtext(kForcesNotice)}));
  }
  {
    SCOPED_TRACE("a nuclear country online shows no nuclear chip");
    // The first block saw the chip on Arvand offline, so its absence here comes from the online
    // round and not from the country.
    openOnline(knowing(100), {kThem});
    EXPECT_FALSE(countrySheetView(*controller, kUs).nuclear);
  }
}

TEST_F(CountrySheetTest, RankAndOwnDebtRatioAtTheirEdges) {
  struct Case {
    std::int64_t rank;
    const char* shown;
  };
  // Zero and negative ranks mean no rank and show a dash; 1 is the first value printed with its
  // number.
  for (const Case& k : {Case{0, "-"}, Case{-1, "-"}, Case{1, "#1"}, Case{27, "#27"}}) {
    GameState s = knowing(100);
    s.countries[kThem].rank = k.rank;
    open(std::move(s));
    EXPECT_EQ(tile(view(), "country-tile-rank"), QString::fromUtf8(k.shown)) << k.rank;
  }
  GameState s = knowing(100);
  // With no output there is nothing to divide by, so a debt of 300 must still read as 0% rather
  // than as an endless ratio.
  own(s).gdp = 0;
  own(s).debt = 300;
  // The numbers in the line are rounded: 30.4 goes down to 30, and 59.5, a half, goes up to 60.
  own(s).corruption = 30.4;
  own(s).reputation = 59.5;
  own(s).prestige = 2;
  open(std::move(s));
  EXPECT_EQ(view(kUs).identity,
            QStringLiteral("الدين 0% من الناتج · الفساد 30 · السمعة الدولية 60 · الهيبة 2"));
}

TEST_F(CountrySheetTest, TheDescriptionBoxByOwnerAndRound) {
  {
    SCOPED_TRACE("our empty description offline: no box");
    // With no text and nobody to read it, the box is left out altogether.
    open(knowing(100));
    EXPECT_FALSE(view(kUs).bio.has_value());
  }
  {
    SCOPED_TRACE("our empty description online: the hint and write");
    // Online the same empty description gets a box, because other players can read what is written
    // there.
    openOnline(knowing(100), {kUs});
    const std::optional<DossierBioView> bio = view(kUs).bio;
    ASSERT_TRUE(bio.has_value());
    EXPECT_EQ(bio->heading, QStringLiteral("وصف دولتنا (يراه كل من يفتحها)"));
    EXPECT_EQ(bio->hint, QStringLiteral("اكتب عن دولتك وسياستك وما تريده من الآخرين، حتى 500 حرف."));
    EXPECT_EQ(bio->editLabel, QStringLiteral("اكتب"));
  }
  {
    SCOPED_TRACE("a written one: edit; another's: the leader's word, no editing");
    GameState s = knowing(100);
    own(s).bio = "نحن دولة سلام";
    // The text contains markup on purpose: it comes from another leader and must appear letter by
    // letter, not as bold type.
    s.countries[kThem].bio = "<b>لا</b> للحرب";
    open(std::move(s));
    EXPECT_EQ(view(kUs).bio->editLabel, QStringLiteral("عدّل"));
    EXPECT_FALSE(view(kUs).bio->hint.has_value());
    // Copied out of the view, because the optional belongs to a temporary that ends with this
    // statement.
    const DossierBioView theirs = *view().bio;
    EXPECT_EQ(theirs.heading, QStringLiteral("كلمة القائد"));
    EXPECT_FALSE(theirs.editLabel.has_value());
    CountrySheet* sheet = show();
    ASSERT_NE(sheet, nullptr);
    auto* text = findByName<QLabel>(sheet, QStringLiteral("country-bio-text"));
    ASSERT_NE(text, nullptr);
    // Checks the label's format as well as its text. With automatic detection Qt could take the
    // tags for rich text.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    // Plain, and in the writer's own direction inside the sheet's line.
    EXPECT_EQ(text->text(), QStringLiteral("\u2068<b>لا</b> للحرب\u2069"));
    // Only the owner may edit, so the button must not exist here, not even disabled.
    EXPECT_TRUE(sheet->findChildren<QWidget*>(QStringLiteral("country-bio-edit")).isEmpty());
  }
}

TEST_F(CountrySheetTest, TraitsAndResourceChips) {
  GameState s = knowing(100);
  // A trait id that the rules do not know is skipped without failing, so one chip remains out of
  // two.
  s.countries[kThem].traits = {"no_such_trait", "global_trade_hub"};
  open(std::move(s));
  const CountrySheetView v = view();
  ASSERT_EQ(v.traits->size(), 1u);
  EXPECT_EQ(v.traits->front().id, QStringLiteral("global_trade_hub"));
  EXPECT_TRUE(v.traits->front().label.contains(QStringLiteral(": ")));

  struct Case {
    const char* key;
    int level;
    const char* chip;
  };
  // Levels 0 and 1 share the lowest word, and anything from 4 upwards keeps the highest, so 9
  // reads like 4. A deposit without a name shows its key instead.
  const Case cases[] = {
      {"oil", 0, "نفط خام: قليل"},
      {"oil", 1, "نفط خام: قليل"},
      {"oil", 2, "نفط خام: متوسط"},
      {"oil", 3, "نفط خام: كبير"},
      {"oil", 4, "نفط خام: هائل"},
      {"oil", 9, "نفط خام: هائل"},
      {"no_such_deposit", 2, "no_such_deposit: متوسط"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(dossierResource(k.key, k.level), QString::fromUtf8(k.chip)) << k.key << k.level;
}

TEST_F(CountrySheetTest, TreatiesWithUs) {
  GameState s = knowing(100);
  Treaty& trade = signTreaty(s, TreatyType::freeTrade, kUs, kThem);
  // The end day and the id are taken before another treaty is signed, since the reference points
  // into the state's own list and adding to it may move the entries.
  trade.endDay = 45;
  const std::int64_t tradeId = trade.id;
  // Here they are the first party and we the second; the treaty must be listed all the same.
  const std::int64_t pactId = signTreaty(s, TreatyType::nonAggression, kThem, kUs).id;
  const std::int64_t ceasefire = signTreaty(s, TreatyType::ceasefire, kUs, kThem).id;
  const std::int64_t reparations = signTreaty(s, TreatyType::reparations, kThem, kUs).id;
  signTreaty(s, TreatyType::defensePact, kThem, country::kestria);  // not with us
  // An inactive treaty is not shown. Of the six signed here, this one and the pact with a third
  // country drop out, which leaves four.
  signTreaty(s, TreatyType::intelSharing, kUs, kThem).active = false;
  s.invalidateTreaties();
  open(std::move(s));
  const CountrySheetView v = view();
  ASSERT_EQ(v.treaties.size(), 4u);
  for (const DossierTreatyView& t : v.treaties) {
    SCOPED_TRACE(t.id);
    if (t.id == tradeId) {
      // Only the trade treaty has an end day, so it shows a date in the calendar of the modern
      // era; the others read as permanent.
      EXPECT_EQ(t.until, QStringLiteral("حتى ") + Fmt::date(dateOfDay(Era::modern, 45)));
      EXPECT_TRUE(t.cancel.has_value());
    } else {
      EXPECT_EQ(t.until, QStringLiteral("دائمة"));
    }
    if (t.id == pactId) {
      // The command must carry the treaty's own id, since the two countries have several treaties
      // between them.
      EXPECT_EQ(t.cancel, GameCommand::cancelTreaty(pactId));
    }
    // A ceasefire and reparations cannot be cancelled from the dossier: the view holds no command
    // for them.
    if (t.id == ceasefire || t.id == reparations) {
      EXPECT_FALSE(t.cancel.has_value());
    }
  }

  CountrySheet* sheet = show();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(
      sheet->findChildren<QWidget*>(QStringLiteral("treaty-cancel-") + QString::number(ceasefire)).isEmpty());
  // Offline the press takes effect on the state itself, so the treaty can be looked up right after
  // it.
  press(sheet, QStringLiteral("treaty-cancel-") + QString::number(pactId));
  EXPECT_FALSE(controller->state().hasTreaty(kUs, kThem, TreatyType::nonAggression));
}

TEST_F(CountrySheetTest, TheRelationText) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    const char* text;
  };
  // War replaces everything else. Otherwise the text is put together from its parts in a fixed
  // order, joined by a dot, and a fallback sentence stands in when no part applies.
  const Case cases[] = {
      {"nothing between us", [](GameState&) {}, "لا توجد اتفاقيات خاصة"},
      {"at war, even with a treaty left",
       [](GameState& s) {
         // The trade treaty is there to show that it goes unmentioned once there is a war.
         signTreaty(s, TreatyType::freeTrade, kUs, kThem);
         startWar(s, kThem, kUs);
       },
       "في حالة حرب معنا"},
      {"a defence pact", [](GameState& s) { signTreaty(s, TreatyType::defensePact, kThem, kUs); },
       "حليف عسكري"},
      {"one military bloc",
       [](GameState& s) {
         // Sharing a military bloc counts as an alliance without any pact between the two.
         s.blocs.push_back(bloc("b1", "حلف", "military", {kThem, kUs}));
       },
       "حليف عسكري"},
      {"one economic bloc is no alliance",
       [](GameState& s) {
         s.blocs.push_back(bloc("b1", "سوق", "economic", {kThem, kUs}));
       },
       "لا توجد اتفاقيات خاصة"},
      {"every part, in order",
       [](GameState& s) {
         // Free trade is signed first but printed second, so the order of the text does not follow
         // the order of signing.
         signTreaty(s, TreatyType::freeTrade, kUs, kThem);
         signTreaty(s, TreatyType::nonAggression, kThem, kUs);
         // The key is the country under sanctions. This line makes us one of those who sanction
         // them, and the next makes them sanction us.
         s.sanctions.insertOrAssign(kThem, std::vector<std::int64_t>{country::kestria, kUs});
         s.sanctions.insertOrAssign(kUs, std::vector<std::int64_t>{kThem});
         // The stored value is the last day on which the claim holds, so one that ends today still
         // counts. In the next case it is day 10 and the claim ended on day 9, so it no longer
         // does.
         s.countries[kUs].casusBelli.insertOrAssign(kThem, s.day);
       },
       "عدم اعتداء · تجارة حرة · نفرض عليها عقوبات · تفرض علينا عقوبات · لدينا مبرر حرب"},
      {"a claim that ran out yesterday, a sanction of others",
       [](GameState& s) {
         s.day = 10;
         s.countries[kUs].casusBelli.insertOrAssign(kThem, 9);
         // Another country's sanctions on them are not ours and add nothing to the text.
         s.sanctions.insertOrAssign(kThem, std::vector<std::int64_t>{country::kestria});
       },
       "لا توجد اتفاقيات خاصة"},
  };
  for (const Case& k : cases) {
    GameState s = knowing(100);
    k.setup(s);
    // Done once after the setup, so that the cases need not care whether they touched the
    // treaties.
    s.invalidateTreaties();
    open(std::move(s));
    EXPECT_EQ(relationText(*controller, kThem), QString::fromUtf8(k.text)) << k.what;
    EXPECT_EQ(view().relation->war, controller->state().atWar(kUs, kThem)) << k.what;
  }
}

TEST_F(CountrySheetTest, WarshipsCountTheEraTypesOnly) {
  GameState s = knowing(100);
  s.countries[kThem].depot.insertOrAssign(UnitType::frigate, 2);
  s.countries[kThem].depot.insertOrAssign(UnitType::submarine, 3);
  s.countries[kThem].depot.insertOrAssign(UnitType::carrier, 1);
  s.countries[kThem].depot.insertOrAssign(UnitType::tankGen3, 50);
  open(std::move(s));
  // Two frigates, three submarines and one carrier make six; the fifty tanks are not ships.
  EXPECT_EQ(shipCount(controller->simForTests(), kThem), 6);
  // Only the era changes while the depot stays as it was, so the count falls to the two frigates
  // because of the era's list of types.
  controller->stateForTests().era = Era::medieval;
  EXPECT_EQ(shipCount(controller->simForTests(), kThem), 2) << "no submarines or carriers in 1200";
}

TEST_F(CountrySheetTest, DiplomacyAtWarOffersOnlyWhatWarAllows) {
  GameState s = knowing(100);
  startWar(s, kUs, kThem);
  // Our aircraft are their guests, so even at war there must be a way to end the hosting.
  s.airHosts.push_back({.guest = kUs, .host = kThem, .day = 0});
  s.blocs.push_back(bloc("ours", "حلفنا", "political", {kUs}));
  // The mute is a statistic whose name ends in the country's index; the value 1 means muted and
  // brings up the button that lifts it.
  s.stats.insertOrAssign("mute_" + std::to_string(kThem), 1.0);
  open(std::move(s));
  const CountrySheetView v = view();
  // The whole list is compared, order included, so a button that war should forbid would make it
  // fail.
  EXPECT_EQ(labels(v),
            (QStringList{QStringLiteral("مراسلة القائد"), QStringLiteral("إلغاء الكتم في المنبر"),
                         QStringLiteral("تحويل أموال"), QStringLiteral("أنهِ استضافة طيراننا عندهم"),
                         QStringLiteral("دعوة إلى حلفنا"), QStringLiteral("فرض عقوبات"),
                         QStringLiteral("إدانة رسمية")}));
  EXPECT_TRUE(v.actions->war.atWar);
  // At war there is no reason for refusal to show; the line about the war room takes the place of
  // the button.
  EXPECT_FALSE(v.actions->war.refusal.has_value());

  CountrySheet* sheet = show();
  ASSERT_NE(sheet, nullptr);
  auto* line = findByName<QLabel>(sheet, QStringLiteral("country-war-line"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), QStringLiteral("أنتم في حرب. أدِرها من غرفة الحرب."));
  EXPECT_TRUE(sheet->findChildren<QWidget*>(QStringLiteral("declare-war")).isEmpty());
}

TEST_F(CountrySheetTest, DiplomacyButtonsFollowTreatiesHostingBlocsAndSanctions) {
  // The lists name only the buttons that a case is about, and the others are left unchecked.
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  // Held as a string here because the last case builds its statistic's name from it inside a
  // lambda, which keeps its own copy.
  const std::string them = std::to_string(kThem);
  const Case cases[] = {
      {"nothing between us",
       [](GameState&) {},
       {"طلب إقامة قاعدة عسكرية", "زيارة رسمية (10 نفوذ)", "اقتراح معاهدة", "طلب قرض", "اطلب استضافة طيراننا",
        "فرض عقوبات"},
       {"بناء قاعدة هنا", "إلغاء الكتم في المنبر", "رفع العقوبات"}},
      {"a military-access treaty: no access button",
       [](GameState& s) { signTreaty(s, TreatyType::militaryAccess, kUs, kThem); },
       {},
       {}},
      {"base rights that we hold there",
       [](GameState& s) { signTreaty(s, TreatyType::baseRights, kUs, kThem); },
       {"بناء قاعدة هنا"},
       {"طلب إقامة قاعدة عسكرية"}},
      {"a naval port that we hold there",
       [](GameState& s) { signTreaty(s, TreatyType::navalPort, kUs, kThem); },
       {"بناء قاعدة هنا"},
       {}},
      {"base rights that they hold here",
       [](GameState& s) { signTreaty(s, TreatyType::baseRights, kThem, kUs); },
       {"طلب إقامة قاعدة عسكرية"},
       {"بناء قاعدة هنا"}},
      {"both host each other's aircraft: one button, ours abroad",
       [](GameState& s) {
         // With hosting in both directions only one button is offered, and the one about our
         // aircraft abroad comes first.
         s.airHosts.push_back({.guest = kUs, .host = kThem, .day = 0});
         s.airHosts.push_back({.guest = kThem, .host = kUs, .day = 0});
       },
       {"أنهِ استضافة طيراننا عندهم"},
       {"أنهِ استضافة طيرانهم عندنا", "اطلب استضافة طيراننا"}},
      {"we host theirs",
       [](GameState& s) { s.airHosts.push_back({.guest = kThem, .host = kUs, .day = 0}); },
       {"أنهِ استضافة طيرانهم عندنا", "اطلب استضافة طيراننا"},
       {"أنهِ استضافة طيراننا عندهم"}},
      {"we sanction them",
       [](GameState& s) { s.sanctions.insertOrAssign(kThem, std::vector<std::int64_t>{kUs}); },
       {"رفع العقوبات"},
       {"فرض عقوبات"}},
      {"a mute marker other than 1 does not mute",
       [them](GameState& s) { s.stats.insertOrAssign("mute_" + them, 0.5); },
       {},
       {"إلغاء الكتم في المنبر"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameState s = knowing(100);
    k.setup(s);
    s.invalidateTreaties();
    open(std::move(s));
    const QStringList all = labels(view());
    for (const char* label : k.present) EXPECT_TRUE(all.contains(QString::fromUtf8(label))) << label;
    for (const char* label : k.absent) EXPECT_FALSE(all.contains(QString::fromUtf8(label))) << label;
    // The label goes on after the bracket with details that may vary, so only its beginning is
    // matched. The check runs for every case: the request must be there exactly when we cannot
    // enter their land. The access treaty case relies on this alone, its two lists being empty.
    const bool access = std::any_of(all.begin(), all.end(), [](const QString& l) {
      return l.startsWith(QStringLiteral("طلب مرور عسكري ("));
    });
    EXPECT_EQ(access, !controller->state().canEnter(kUs, kThem));
  }

  {
    SCOPED_TRACE("we lead two blocs and they are in one: one invitation, for the other");
    GameState s = knowing(100);
    // Three blocs for three reasons: they already belong to the first, the second is ours and
    // lacks them, and the third is led by someone else. Only the second may lead to an invitation.
    s.blocs.push_back(bloc("a", "الأول", "military", {kUs, kThem}));
    s.blocs.push_back(bloc("b", "الثاني", "economic", {kUs}));
    s.blocs.push_back(bloc("c", "لغيرنا", "economic", {country::kestria}));
    open(std::move(s));
    const CountrySheetView v = view();
    std::vector<DossierButtonView> invitations;
    for (const DossierButtonView& b : v.actions->diplomacy)
      if (b.label.startsWith(QStringLiteral("دعوة إلى "))) invitations.push_back(b);
    ASSERT_EQ(invitations.size(), 1u);
    EXPECT_EQ(invitations[0].label, QStringLiteral("دعوة إلى الثاني"));
    // The command names the bloc by its id, while the button shows its name.
    EXPECT_EQ(invitations[0].command, GameCommand::inviteToBloc("b", kThem));
  }
}

TEST_F(CountrySheetTest, IntelligenceChipsByRoundAndEra) {
  open(knowing(100));
  std::vector<DossierIntelView> ops = dossierIntelOps(*controller, kThem);
  // The full set of the modern era offline; the two counts below are measured against it.
  ASSERT_EQ(ops.size(), 12u);
  EXPECT_EQ(ops[1].op, IntelOpType::recon);
  for (const DossierIntelView& op : ops) {
    // The label is made of the name and the chance of success, and the key that names the widget
    // comes from the operation's type, so it does not change with the era or the language.
    EXPECT_EQ(op.label, op.name + QStringLiteral(" (") + QString::number(op.chance) + QStringLiteral("%)"));
    EXPECT_EQ(op.key, QStringLiteral("intel-") + qtext(toName(op.op)));
  }

  openOnline(knowing(100), {kUs});
  ops = dossierIntelOps(*controller, kThem);
  // Online reconnaissance is missing, which takes the twelve down to eleven.
  EXPECT_EQ(ops.size(), 11u);
  EXPECT_TRUE(
      std::none_of(ops.begin(), ops.end(), [](const auto& op) { return op.op == IntelOpType::recon; }));

  // The fake link is taken away before the next world opens, so that the round counts as offline
  // again.
  controller->online().setSession(nullptr);
  open(knowing(100));
  // The guard changes the era for as long as it lives, so it must be in scope while the operations
  // are listed. The cyber operations fall out and eight remain.
  const ScopedEra era(Era::medieval);
  ops = dossierIntelOps(*controller, kThem);
  EXPECT_EQ(ops.size(), 8u);
  for (const DossierIntelView& op : ops) EXPECT_FALSE(intelOpDef(op.op)->cyber) << op.name.toStdString();
}

TEST_F(CountrySheetTest, AnOperationIsConfirmedThenSent) {
  test::ScriptedDialogs dialogs;
  openOnline(knowing(100), {kUs});
  CountrySheet* sheet = show();
  ASSERT_NE(sheet, nullptr);
  // The expected name and chance are taken from the same list that the sheet shows. If sabotage
  // were missing, the empty value would fail the comparison of the title below.
  const DossierIntelView sabotage = [&] {
    for (const DossierIntelView& op : dossierIntelOps(*controller, kThem))
      if (op.op == IntelOpType::sabotage) return op;
    return DossierIntelView{};
  }();

  // A declined confirmation is still recorded by the scripted dialogs, which is why the accepted
  // one is found at index 1.
  dialogs.answers = {false};
  press(sheet, QStringLiteral("intel-sabotage"));
  EXPECT_TRUE(session.sent.empty()) << "declined";

  dialogs.answers = {true};
  press(sheet, QStringLiteral("intel-sabotage"));
  ASSERT_EQ(dialogs.confirms.size(), 2u);
  EXPECT_EQ(dialogs.confirms[1].title, sabotage.name);
  EXPECT_EQ(dialogs.confirms[1].accept, QStringLiteral("تنفيذ"));
  EXPECT_EQ(dialogs.confirms[1].text, confirmOpText(*controller, kThem, sabotage));
  EXPECT_TRUE(dialogs.confirms[1].text.endsWith(
      QStringLiteral("خطر الانكشاف يضر العلاقات ويمنح بالتورا مبرراً ضدنا.")));
  // Only the accepted press may send, so there is one command after two confirmations.
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::intel(kThem, IntelOpType::sabotage));
  session.answer(CommandResult::done("بدأت العملية"));
}

TEST_F(CountrySheetTest, TheDeclarationDialogShowsClaimBalanceAndDefenders) {
  {
    SCOPED_TRACE("equal forces, no claim, no defenders");
    open(knowing(100));
    // The balance is a ratio with two decimals, and 1.00 counts as being in our favour.
    const DeclareView v = declareView(*controller, kThem);
    EXPECT_EQ(v.title, QStringLiteral("إعلان الحرب على بالتورا"));
    EXPECT_FALSE(v.claim);
    EXPECT_EQ(v.balance, QStringLiteral("ميزان القوة: 1.00 : 1 لصالحنا"));
    EXPECT_FALSE(v.defenders.has_value());
    // The goals have a fixed order with annexation first, the one preselected in the dialog.
    ASSERT_EQ(v.goals.size(), 4u);
    EXPECT_EQ(v.goals[0].first, WarGoalType::annexProvinces);
    EXPECT_EQ(v.goals[3].first, WarGoalType::liberate);
  }
  {
    SCOPED_TRACE("a claim, weaker than them, a pact and two blocs that defend");
    GameState s = knowing(100);
    // The claim holds for another 30 days, so the dialog can speak of a legitimate cause.
    s.countries[kUs].casusBelli.insertOrAssign(kThem, s.day + 30);
    // The extra tanks tip the balance, and the line must then end in their favour.
    s.countries[kThem].depot.insertOrAssign(UnitType::tankGen4, 400);
    // Whoever has a defence pact with them may step in; the partner in free trade on the next line
    // may not, and is missing from the list.
    signTreaty(s, TreatyType::defensePact, country::sundar, kThem);
    signTreaty(s, TreatyType::freeTrade, kThem, country::kestria);
    // Military and comprehensive blocs defend their members and the economic one does not. The
    // line names the partner of the pact first and then the two blocs in the order in which they
    // were added.
    s.blocs.push_back(bloc("m", "حلف الشمال", "military", {kThem, country::mirel}));
    s.blocs.push_back(bloc("e", "السوق", "economic", {kThem}));
    s.blocs.push_back(bloc("c", "الاتحاد", "comprehensive", {country::kestria, kThem}));
    open(std::move(s));
    const DeclareView v = declareView(*controller, kThem);
    EXPECT_TRUE(v.claim);
    EXPECT_EQ(v.claimLine, QStringLiteral("لدينا مبرر مشروع للحرب."));
    EXPECT_TRUE(v.balance.endsWith(QStringLiteral(" : 1 لصالحهم"))) << v.balance.toStdString();
    EXPECT_EQ(v.defenders, QStringLiteral("قد يتدخل للدفاع عنها: سوندار، أعضاء حلف الشمال، أعضاء الاتحاد"));
  }
  {
    SCOPED_TRACE("online the balance is secret");
    // Both countries are in human hands here. The reason given for the secrecy differs: one text
    // speaks of players, the other, for the computer's Kestria, of all countries.
    openOnline(knowing(100), {kUs, kThem});
    EXPECT_EQ(declareView(*controller, kThem).balance,
              QStringLiteral("ميزان القوة: غير معروف، فالقوة العسكرية للاعبين سرية"));
    EXPECT_EQ(declareView(*controller, country::kestria).balance,
              QStringLiteral("ميزان القوة: غير معروف، فقوات كل الدول وعتادها سرية"));
  }
}

TEST_F(CountrySheetTest, ARefusedDeclarationDisablesTheButton) {
  GameState s = knowing(100);
  // A pact of non-aggression is enough for the rules to refuse a declaration.
  signTreaty(s, TreatyType::nonAggression, kUs, kThem);
  open(std::move(s));
  const std::optional<QString> refusal = view().actions->war.refusal;
  ASSERT_TRUE(refusal.has_value());
  CountrySheet* sheet = show();
  ASSERT_NE(sheet, nullptr);
  auto* line = findByName<QLabel>(sheet, QStringLiteral("country-war-refusal"));
  ASSERT_NE(line, nullptr);
  // The sheet must show the same reason as the view, so that the player learns why the button is
  // disabled.
  EXPECT_EQ(line->text(), *refusal);
  auto* button = findByName<QAbstractButton>(sheet, QStringLiteral("declare-war"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());
}

TEST_F(CountrySheetTest, DeclaringWarAsksAgainKeepsTheGoalAndClosesOnlyOnSuccess) {
  // An online round lets the test hold back the server's answer and choose between refusal and
  // success.
  openOnline(knowing(100), {kUs});
  CountrySheet* sheet = show();
  ASSERT_NE(sheet, nullptr);
  {
    SCOPED_TRACE("the situation changed between the build and the tap");
    // The pact is added without a refresh, so the button is still enabled from the earlier build.
    // The tap has to ask the rules again; it then shows the reason in a toast and opens no dialog.
    signTreaty(controller->stateForTests(), TreatyType::nonAggression, kUs, kThem);
    findByName<QAbstractButton>(sheet, QStringLiteral("declare-war"))->click();
    runFrame();
    EXPECT_EQ(app.findChild<DialogRoute*>(QStringLiteral("declare-dialog")), nullptr);
    EXPECT_EQ(toast(), qtext(*controller->sim().war().canDeclare(kUs, kThem)));
    // The way back takes all three steps: empty the list, tell the state, and refresh so that the
    // dossier offers the button again.
    controller->stateForTests().treaties.clear();
    controller->stateForTests().invalidateTreaties();
    controller->refresh();
    runFrame();
    runDeferredDeletes();
  }
  // Runs one declaration up to the sent command and leaves the answer to the caller. A null goal
  // accepts the preselected one.
  auto declare = [&](const char* goal) {
    runDeferredDeletes();  // the dialog closed before
    press(sheet, QStringLiteral("declare-war"));
    auto* dialog = app.findChild<DialogRoute*>(QStringLiteral("declare-dialog"));
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return;
    // A new dialog must start with annexation, whatever was chosen in the one before.
    EXPECT_TRUE(findByName<ChoiceChip>(dialog, QStringLiteral("declare-goal-annexProvinces"))->selected());
    if (goal) press(dialog, QStringLiteral("declare-goal-") + QLatin1String(goal));
    // The rebuild replaces the widgets below while the dialog stays open. The chosen goal must
    // survive it, which the command sent afterwards proves.
    controller->refresh();  // the dossier rebuilds under the open dialog
    runFrame();
    press(dialog, QStringLiteral("declare-ok"));
  };
  declare("reparations");
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::declare(kThem, WarGoalType::reparations));
  // The refusal comes from the server after the dialog has closed; the dossier must remain so that
  // the player can try again.
  session.answer(CommandResult::fail("رفض الخادم"));
  runFrame();
  EXPECT_TRUE(sheet->isVisible()) << "a refusal keeps the dossier";

  // The second attempt makes no choice, so the command carries annexation and not the reparations
  // of the first attempt.
  declare(nullptr);
  ASSERT_EQ(session.sent.size(), 2u);
  EXPECT_EQ(session.sent[1], GameCommand::declare(kThem, WarGoalType::annexProvinces));
  // A closed sheet may already be deleted when it is checked. The guarded pointer turns null in
  // that case, so both a deleted and a hidden sheet count as closed.
  const QPointer<QWidget> shown(sheet);
  session.answer(CommandResult::done("أُعلنت الحرب"));
  runFrame();
  runDeferredDeletes();
  EXPECT_TRUE(!shown || !shown->isVisible()) << "a declared war closes the dossier";
}

TEST_F(CountrySheetTest, ButtonsSendTheirCommandsAndOpenTheirPanels) {
  GameState s = knowing(100);
  // The player is muted in advance so that the last step finds the button that lifts it.
  s.stats.insertOrAssign("mute_" + std::to_string(kThem), 1.0);
  openOnline(std::move(s), {kUs});
  CountrySheet* sheet = show();
  ASSERT_NE(sheet, nullptr);

  // The name is looked up anew for each press, since an answer may have changed the buttons and
  // their numbers.
  press(sheet, buttonNamed(QStringLiteral("زيارة رسمية (10 نفوذ)")));
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent.back(), GameCommand::visit(kThem));
  // The server's message is a mere "x", yet the toast carries the visit's own sentence, so the
  // text on success comes from the button and not from the answer.
  session.answer(CommandResult::done("x"));
  runFrame();
  EXPECT_EQ(toast(), QStringLiteral("تحسنت العلاقات بعد الزيارة"));

  press(sheet, buttonNamed(QStringLiteral("فرض عقوبات")));
  // The flag tells imposing from lifting; true means impose.
  EXPECT_EQ(session.sent.back(), GameCommand::sanction(kThem, true));
  session.answer(CommandResult::done("x"));
  runFrame();
  EXPECT_EQ(toast(), QStringLiteral("فُرضت العقوبات"));

  press(sheet, buttonNamed(QStringLiteral("اطلب استضافة طيراننا")));
  EXPECT_EQ(session.sent.back(), GameCommand::askAirHost(kThem));
  // A refusal ends this request as well, so the dossier can be used for the next press.
  session.answer(CommandResult::fail("لا"));
  runFrame();

  struct Opened {
    const char* label;
    std::string_view entry;
  };
  // These buttons send no command but ask the navigator for a panel. Only the newest request is
  // looked at, so the earlier ones need not be cleared.
  for (const Opened& o :
       {Opened{"مراسلة القائد", ShowLetters::name}, Opened{"اقتراح معاهدة", ShowTreatyBuilder::name},
        Opened{"تحويل أموال", ShowTransferDialog::name}, Opened{"طلب قرض", ShowLoanRequest::name}}) {
    press(sheet, buttonNamed(QString::fromUtf8(o.label)));
    ASSERT_FALSE(navigator.requests.empty());
    EXPECT_EQ(navigator.requests.back().name, o.entry) << o.label;
  }
  EXPECT_EQ(navigator.last<ShowLoanRequest>().country, kThem);

  // This button is searched for from the frame around the sheet, not from the dossier widget that
  // holds the others.
  auto* message = findByName<QAbstractButton>(app.findChild<QWidget*>(QStringLiteral("country-sheet")),
                                              QStringLiteral("country-message"));
  ASSERT_NE(message, nullptr);
  message->click();
  EXPECT_EQ(navigator.last<ShowLetters>().country, kThem);

  press(sheet, buttonNamed(QStringLiteral("إلغاء الكتم في المنبر")));
  // The marker is removed altogether rather than set to zero, and no answer from the session is
  // needed for it.
  EXPECT_FALSE(controller->state().stats.contains("mute_" + std::to_string(kThem)));
  runFrame();
  EXPECT_FALSE(labels(view()).contains(QStringLiteral("إلغاء الكتم في المنبر")));
}

TEST_F(CountrySheetTest, OurDescriptionIsEditedAndCutAtTheEnginesLimit) {
  GameState s = knowing(100);
  // An existing text makes the dialog open with something to edit, and the field must show it
  // unchanged.
  own(s).bio = "قديم";
  openOnline(std::move(s), {kUs});
  CountrySheet* sheet = show(kUs);
  ASSERT_NE(sheet, nullptr);
  press(sheet, QStringLiteral("country-bio-edit"));
  auto* dialog = app.findChild<DialogRoute*>(QStringLiteral("bio-dialog"));
  ASSERT_NE(dialog, nullptr);
  auto* field = findByName<QPlainTextEdit>(dialog, QStringLiteral("bio-field"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->toPlainText(), QStringLiteral("قديم"));
  EXPECT_TRUE(field->hasFocus());
  // Twenty characters over the limit are cut off at once in the field, and the counter then reads
  // 500/500.
  field->setPlainText(QString(kBioLimit + 20, u'ب'));
  EXPECT_EQ(field->toPlainText().size(), kBioLimit);
  EXPECT_EQ(findByName<QLabel>(dialog, QStringLiteral("bio-count"))->text(), QStringLiteral("500/500"));
  press(dialog, QStringLiteral("bio-save"));
  ASSERT_EQ(session.sent.size(), 1u);
  // The limit counts characters and not bytes: this letter takes two bytes in UTF-8, so 500 of
  // them make a command text of 1,000 bytes.
  EXPECT_EQ(session.sent[0], GameCommand::bio(QString(kBioLimit, u'ب').toStdString()));
  session.answer(CommandResult::done("x"));

  press(sheet, QStringLiteral("country-bio-edit"));
  // The pointer is fetched again because the dialog that was saved is finished and a new one has
  // been opened.
  dialog = app.findChild<DialogRoute*>(QStringLiteral("bio-dialog"));
  ASSERT_NE(dialog, nullptr);
  press(dialog, QStringLiteral("bio-cancel"));
  // The count is still the one from the save above, so cancelling has added nothing.
  EXPECT_EQ(session.sent.size(), 1u) << "cancelled: nothing sent";
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
