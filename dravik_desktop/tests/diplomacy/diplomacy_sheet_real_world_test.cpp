// The diplomacy sheet on Egypt's 2026 world, through the program's own
// Navigator and the real command executor: a bloc founded for 50 influence
// and listed with Egypt's other blocs ahead of the rest, an application to a
// computer-led bloc answered by its chance, a listed treaty cancelled, and the
// relations tab listing every living country but Egypt.
#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

#include "features/diplomacy/diplomacy_sheet.h"
#include "support/real_world_panel_test.h"
#include "ui/dialog_route.h"
#include "ui/toast.h"

#include "data/world_atlas.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/wars.h"
#include "support/fixture_state.h"

namespace dravik {
// Starts each test by playing Egypt, opens the sheet through a ShowDiplomacySheet request and
// drives it by clicking buttons found by object name. The outcome is then read from three sides:
// the controller's state, the view functions such as blocsTabView and treatyRows, and the widgets
// on screen. Both tests prepare the shared controller state through stateForTests before the sheet
// opens, so its first drawing already shows the prepared world.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class DiplomacySheetRealWorldTest : public test::RealWorldPanelTest {
 protected:
  // Sends the request, lets one frame pass and returns the sheet now on screen, or null when none
  // came up, which callers must assert before use.
  DiplomacySheet* open(int tab) {
    navigate(page, controller.get(), ShowDiplomacySheet{.tab = tab});
    runFrame();
    // A closed sheet can stay a child of the application until its deferred deletion runs, so
    // visibility decides which one counts.
    for (DiplomacySheet* s : app.findChildren<DiplomacySheet*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // The ASSERT leaves this helper alone, not the calling test: a missing button is recorded as a
  // failure and the test goes on.
  void press(QWidget* root, const QString& name) {
    auto* w = findByName<QAbstractButton>(root, name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    w->click();
    runFrame();
    // Widgets dropped by a redraw are destroyed here, so a later findChild that expects null does
    // not meet an old one.
    runDeferredDeletes();
  }
  QString toast() {
    // A toast already removed reads as no text, so an earlier message cannot satisfy a later
    // check.
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
  CountryState& egypt() {
    return controller->stateForTests()
        .countries[static_cast<std::size_t>(controller->stateForTests().player)];
  }
  // Looks the bloc up by id and tells whether the player is among its members; an unknown id gives
  // false.
  bool member(const std::string& id) {
    for (const Bloc& b : controller->state().blocs)
      if (b.id == id) return std::ranges::count(b.members, controller->state().player) > 0;
    return false;
  }
};

TEST_F(DiplomacySheetRealWorldTest, EgyptFoundsABlocAndAsksToJoinAnother) {
  GameController& c = play("EGY");
  const int player = c.state().player;
  // 120 less the founding cost of 50 leaves the 70 checked after the dialog is accepted.
  egypt().influence = 120;
  const std::size_t before = c.state().blocsOf(player).size();

  DiplomacySheet* sheet = open(kDipTabBlocs);
  ASSERT_NE(sheet, nullptr);
  press(sheet, QStringLiteral("dip-found"));
  DialogRoute* dialog = app.findChild<DialogRoute*>(QStringLiteral("dip-found-dialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(findByName<QLineEdit>(dialog, QStringLiteral("dip-found-name"))->text(),
            QStringLiteral("تحالف مصر"));
  press(dialog, QStringLiteral("dip-found-ok"));
  EXPECT_EQ(toast(), QStringLiteral("تأسس التكتل! ادعُ الدول من ملفاتها."));
  EXPECT_DOUBLE_EQ(egypt().influence, 70);
  ASSERT_EQ(c.state().blocsOf(player).size(), before + 1);
  // The new bloc is expected at the end of the world's list, although its card is placed further
  // up in the view.
  const std::string founded = c.state().blocs.back().id;
  EXPECT_EQ(c.state().blocs.back().name, "تحالف مصر");
  EXPECT_EQ(c.state().blocs.back().kind, "military");

  // Egypt's blocs, the new one among them, come before every other bloc.
  const BlocsTabView view = blocsTabView(c);
  ASSERT_EQ(view.cards.size(), c.state().blocs.size());
  bool sawNew = false;
  for (std::size_t i = 0; i < view.cards.size(); ++i) {
    // Comparing the two booleans checks both directions: the first before + 1 cards are Egypt's,
    // and no card after them is.
    EXPECT_EQ(view.cards[i].standing == DipStanding::member, i < before + 1) << i;
    sawNew |= view.cards[i].id == founded && i < before + 1;
  }
  EXPECT_TRUE(sawNew);
  EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("dip-manage-") + QString::fromStdString(founded)),
            nullptr);

  // A computer-led bloc answers the application by the chance its button shows.
  std::optional<BlocCardView> outsider;
  // Keeps the first outsider card and skips the later ones once it is set.
  for (const BlocCardView& card : blocsTabView(c).cards)
    if (card.standing == DipStanding::outsider && !outsider) outsider = card;
  ASSERT_TRUE(outsider);
  // The percentage is read before the click, because the refusal toast must repeat the chance that
  // was shown then.
  const QRegularExpressionMatch shown =
      QRegularExpression(QStringLiteral("\\(فرصة (\\d+)%\\)")).match(outsider->joinLabel);
  ASSERT_TRUE(shown.hasMatch()) << outsider->joinLabel.toStdString();
  const QString key = QString::fromStdString(outsider->id);
  press(sheet, QStringLiteral("dip-join-") + key);
  // The answer is a draw, so either result passes as long as the toast agrees with the membership
  // in the state.
  if (member(outsider->id)) {
    EXPECT_EQ(toast(), QStringLiteral("قُبلت عضويتك في ") + outsider->name);
  } else {
    EXPECT_EQ(toast(),
              QStringLiteral("رفض الأعضاء طلب الانضمام (فرصة ") + shown.captured(1) + QStringLiteral("%)"));
  }
}

TEST_F(DiplomacySheetRealWorldTest, EgyptCancelsAListedTreatyAndSeesEveryOtherLivingCountry) {
  GameController& c = play("EGY");
  const int player = c.state().player;
  // Egypt starts without treaties: one signed with Saudi Arabia to cancel.
  const std::optional<int> saudi = c.state().atlasRef().indexOf(std::string_view("SAU"));
  ASSERT_TRUE(saudi);
  // The treaty is written straight into the state, which is why a refresh follows before the sheet
  // opens.
  signTreaty(c.stateForTests(), TreatyType::freeTrade, player, *saudi);
  c.refresh();

  DiplomacySheet* sheet = open(kDipTabTreaties);
  ASSERT_NE(sheet, nullptr);
  const std::vector<TreatyRowView> rows = treatyRows(c);
  auto cancellable = std::find_if(rows.begin(), rows.end(), [](const TreatyRowView& r) { return r.cancel; });
  ASSERT_NE(cancellable, rows.end());
  const std::int64_t id = cancellable->id;
  press(sheet, QStringLiteral("dip-cancel-") + QString::number(id));
  // Holds whether the ended treaty stays listed as inactive or is gone from the list.
  for (const Treaty& t : c.state().treaties)
    if (t.id == id) {
      EXPECT_FALSE(t.active);
    }
  EXPECT_EQ(treatyRows(c).size(), rows.size() - 1);
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("dip-treaty-") + QString::number(id)), nullptr);

  press(sheet, QStringLiteral("dip-tab-relations"));
  int living = 0;
  // The condition adds one for each living country that is not the player.
  for (int i = 0; i < c.state().n(); ++i)
    living += i != player && c.state().countries[static_cast<std::size_t>(i)].alive;
  auto* list = findByName<QListView>(sheet, QStringLiteral("dip-relations"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->model()->rowCount(), living);
  const std::vector<RelationRowView> all = relationRows(c, {});
  EXPECT_EQ(static_cast<int>(all.size()), living);
  EXPECT_TRUE(std::none_of(all.begin(), all.end(),
                           [player](const RelationRowView& r) { return r.country == player; }));
  // Neighbours with equal relations pass too, since the order fails only where a later row has the
  // higher relation.
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                             [](const auto& a, const auto& b) { return a.relation > b.relation; }));

  // A shot of each tab to look at, when asked for.
  if (const QString folder = qEnvironmentVariable("DRAVIK_SHOT_DIR"); !folder.isEmpty()) {
    for (const char* tab : {"inbox", "relations", "treaties", "blocs"}) {
      press(sheet, QStringLiteral("dip-tab-") + QString::fromLatin1(tab));
      sheet->window()->grab().save(folder + QStringLiteral("/diplomacy-") + QString::fromLatin1(tab) +
                                   QStringLiteral(".png"));
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
