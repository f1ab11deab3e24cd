// The treaty builder and the proposal cards on Egypt's 2026 world, through the
// program's own Navigator and the real command executor: offers to computer
// countries signed or refused with the engine's sentence, a supply contract
// at the top price, and a computer's proposals answered from their cards.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "features/diplomacy/proposal_card.h"
#include "features/diplomacy/treaty_builder.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/real_world_panel_test.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/economy_system.h"
#include "model/wars.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class DiplomacyPanelsRealWorldTest : public test::RealWorldPanelTest {
 protected:
  GameController& egypt() { return play("EGY"); }
  // Skips sheets that are hidden but not yet destroyed. Null means that no sheet is open, which
  // the tests use as proof that one has closed.
  SheetRoute* sheet() {
    for (SheetRoute* s : app.findChildren<SheetRoute*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // A missing widget ends only this helper, not the calling test, which goes on with its next
  // line. Deferred deletes run before returning, so widget pointers taken before a press may be
  // dangling after it.
  void press(QWidget* root, const QString& name) {
    auto* w = findByName<QWidget>(root, name);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    runFrame();
    runDeferredDeletes();
  }
  // Does not wait: it reads the toast showing right now and gives an empty string when there is
  // none or it has been removed.
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
  double influence() {
    return controller->state().countries[static_cast<std::size_t>(controller->state().player)].influence;
  }
  QString name(int country) { return QString::fromStdString(controller->state().nameOf(country)); }

  /// The living computer countries without a treaty of the type with the player, likeliest first.
  std::vector<int> partners(TreatyType type) {
    const GameState& s = controller->state();
    std::vector<std::pair<double, int>> ranked;
    for (int i = 0; i < s.n(); ++i) {
      if (i == s.player || !s.countries[static_cast<std::size_t>(i)].alive || s.hasTreaty(s.player, i, type))
        continue;
      // Every country is scored on the same draft of five years without terms, so the ranking is
      // an estimate for the type, not for the exact offer made later.
      ranked.push_back({controller->sim().diplomacy().acceptance(s.player, i, TreatyDraft{type, 5, {}}), i});
    }
    // A stable sort leaves countries with equal acceptance in index order, so the sequence of
    // offers is the same on each run.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> out;
    for (const auto& r : ranked) out.push_back(r.second);
    return out;
  }
};

TEST_F(DiplomacyPanelsRealWorldTest, EgyptOffersFreeTradeAndASupplyContract) {
  GameController& c = egypt();
  const int player = c.state().player;

  // Free trade with the likeliest partners until one signs; each offer costs 12 and is answered at once.
  std::optional<int> signedWith;
  // The ranking is computed once, before the first offer, and is not redone after a refusal.
  for (int partner : partners(TreatyType::freeTrade)) {
    SCOPED_TRACE(name(partner).toStdString());
    navigate(page, &c, ShowTreatyBuilder{.country = partner});
    runFrame();
    ASSERT_NE(sheet(), nullptr);
    const double before = influence();
    press(sheet(), QStringLiteral("treaty-send"));
    EXPECT_EQ(sheet(), nullptr);  // the offer was made: the sheet closes whatever the answer
    EXPECT_DOUBLE_EQ(influence(), before - 12);
    // The answer is read from the state and then decides which toast is expected, so either reply
    // passes as long as state and message agree.
    const bool signedNow = c.state().hasTreaty(player, partner, TreatyType::freeTrade);
    EXPECT_EQ(toast(), name(partner) + (signedNow ? QStringLiteral(" وافقت على تجارة حرة")
                                                  : QStringLiteral(" رفضت العرض")));
    if (signedNow) {
      signedWith = partner;
      break;
    }
    // More than 24 must remain after a refusal, which covers one more offer at 12 and the supply
    // contract at 8.
    ASSERT_GT(influence(), 24);
  }
  ASSERT_TRUE(signedWith);
  // Opening the builder again for the same partner must block a second identical treaty, with the
  // reason given on the button itself.
  navigate(page, &c, ShowTreatyBuilder{.country = *signedWith});
  runFrame();
  auto* send = findByName<PrimaryButton>(sheet(), QStringLiteral("treaty-send"));
  EXPECT_EQ(send->label(), QStringLiteral("المعاهدة قائمة بالفعل"));
  EXPECT_FALSE(send->isEnabled());

  // A supply contract of Egypt's gas at 140% of the market: offered, charged and, when signed, at that price.
  press(sheet(), QStringLiteral("treaty-type-supplyContract"));
  // Fetched only after the type was pressed, because that press can replace the sheet's controls.
  auto* goods = findByName<QComboBox>(sheet(), QStringLiteral("treaty-good"));
  const int gas = goods->findData(static_cast<int>(enumIndex(Good::gas)));
  goods->setCurrentIndex(gas);
  // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the signal is
  // sent by hand to let the builder see the choice.
  Q_EMIT goods->activated(gas);
  runFrame();
  runDeferredDeletes();
  // The slider counts in steps of ten percent: 14 stands for 140%.
  findByName<QSlider>(sheet(), QStringLiteral("treaty-ratio"))->setValue(14);
  runDeferredDeletes();
  EXPECT_TRUE(findByName<QLabel>(sheet(), QStringLiteral("treaty-price-line"))
                  ->text()
                  .startsWith(QStringLiteral("السعر: 140%")));
  // Price, treaty count and influence are read before sending, as the offer itself may change
  // them.
  const double market = c.sim().economy().price(Good::gas);
  const std::size_t treaties = c.state().treaties.size();
  const double before = influence();
  press(sheet(), QStringLiteral("treaty-send"));
  EXPECT_EQ(sheet(), nullptr);
  EXPECT_DOUBLE_EQ(influence(), before - 8);
  // A longer treaty list means the offer was signed, and the new contract is its last entry. A
  // refusal adds nothing but still costs the 8 influence.
  if (c.state().treaties.size() > treaties) {
    const Treaty& t = c.state().treaties.back();
    EXPECT_EQ(t.type, TreatyType::supplyContract);
    // At a market price of 2, for example, the contract would have to say 2.8. The small tolerance
    // allows for rounding in the multiplication.
    EXPECT_NEAR(t.terms.at("price").as_double(), market * 1.4, 1e-12);
    EXPECT_EQ(t.terms.at("seller").as_int64(), player);
    EXPECT_EQ(toast(), name(*signedWith) + QStringLiteral(" وافقت على عقد توريد"));
  } else {
    EXPECT_EQ(toast(), name(*signedWith) + QStringLiteral(" رفضت العرض"));
  }
}

TEST_F(DiplomacyPanelsRealWorldTest, AComputersProposalsAreAnsweredFromTheirCards) {
  GameController& c = egypt();
  GameState& s = c.stateForTests();
  const int player = s.player;
  const std::vector<int> pact = partners(TreatyType::nonAggression);
  // Two different countries are needed: the first signs a pact below and so could not propose the
  // same one again.
  ASSERT_GE(pact.size(), 2u);
  const int from = pact.front();
  // The proposal is put through the engine directly, so the test need not wait for a computer
  // country to make one.
  c.simForTests().diplomacy().proposeTo(
      "عرض", from, "عرض عدم اعتداء", player, ProposalType::treaty,
      json::object{{"type", "nonAggression"}, {"years", 5}, {"terms", json::object{}}});
  ASSERT_EQ(s.proposals.back().from, from);
  auto* card = new ProposalCard(c, s.proposals.back(), page);
  // The card is given its full preferred height so that its buttons lie inside it and can take a
  // real mouse click.
  card->resize(560, card->sizeHint().height());
  card->show();
  runFrame();
  press(card, QStringLiteral("proposal-accept"));
  EXPECT_TRUE(s.hasTreaty(player, from, TreatyType::nonAggression));
  EXPECT_EQ(toast(), QStringLiteral("وُقعت معاهدة عدم اعتداء"));
  delete card;

  // A sum asked of a computer proposer is judged at once: paid and signed, or refused.
  const int payer = pact[1];
  c.simForTests().diplomacy().proposeTo(
      "عرض", payer, "عرض عدم اعتداء", player, ProposalType::treaty,
      json::object{{"type", "nonAggression"}, {"years", 5}, {"terms", json::object{}}});
  // The id is copied because the proposal leaves the list once it is answered.
  const std::int64_t id = s.proposals.back().id;
  card = new ProposalCard(c, s.proposals.back(), page);
  card->show();
  runFrame();
  const double treasury = s.countries[static_cast<std::size_t>(player)].treasury;
  press(card, QStringLiteral("proposal-counter"));
  DialogRoute* dialog = nullptr;
  // A closed dialog can linger among the children until it is deleted, so only one still open is
  // accepted.
  for (DialogRoute* d : app.findChildren<DialogRoute*>())
    if (!d->closed()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  findByName<QLineEdit>(dialog, QStringLiteral("counter-field"))->setText(QStringLiteral("5"));
  press(dialog, QStringLiteral("counter-send"));
  // The counter-offer uses the proposal up whether the sum is paid or refused.
  EXPECT_TRUE(
      std::none_of(s.proposals.begin(), s.proposals.end(), [id](const Proposal& p) { return p.id == id; }));
  if (s.hasTreaty(player, payer, TreatyType::nonAggression)) {
    // The treasury counts in millions, so the 5 typed into the field adds exactly 5 to the
    // player's balance.
    EXPECT_DOUBLE_EQ(s.countries[static_cast<std::size_t>(player)].treasury, treasury + 5);
    EXPECT_EQ(toast(), QStringLiteral("دفعت ") + name(payer) + QStringLiteral(" 5 ملايين ووُقعت عدم اعتداء"));
  } else {
    EXPECT_EQ(toast(), QStringLiteral("رفضت ") + name(payer) + QStringLiteral(" دفع 5 ملايين"));
  }
  delete card;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
