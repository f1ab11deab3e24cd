/*
 * Draws three goals for the player from a fixed catalogue, measures them against the live game and
 * pays them out when they are met. Each slot is saved as three statistics: the kind's index, the
 * value measured at the draw and the target. goalsCard asks Goals::active() for the slots, which
 * fills any that are unusable, and builds a row for each. A finished row's button leads to
 * Goals::claim(), which sends a command and, once that succeeds, draws the slot's next goal and
 * refreshes the controller. Progress is never saved; it is worked out from the baseline, the
 * target and a new measurement.
 */
#include "features/game/goals.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <string>

#include "features/game/dashboard_cards.h"
#include "features/game/focus_actions.h"
#include "game/game_controller.h"
#include "game/services/profile_service.h"
#include "ui/celebration.h"
#include "ui/format.h"
#include "ui/icons.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "engine/war/military_system.h"
#include "model/game_state.h"
#include "model/rng.h"

namespace dravik {
namespace {

// Must equal the number of entries in goalKinds(): assign() draws below it and active() redraws
// saved indices from it upwards. Too large a value would index past the catalogue, and too small a
// one would hide its last entries.
constexpr int kKinds = 11;

// Builds the statistic's name from slot and suffix: slot 1 with "_k" gives "goal1_k". The suffixes
// are _k for the kind, _b for the baseline and _t for the target.
std::string key(int slot, const char* suffix) {
  return "goal" + std::to_string(slot) + suffix;
}

// Counts the messages whose sender is the player. It returns a double so that it can stand in the
// catalogue as a measure like the lambdas there.
double sentByPlayer(const GameController& c) {
  const GameState& s = c.state();
  return static_cast<double>(std::count_if(s.messages.begin(), s.messages.end(),
                                           [&](const LeaderMessage& m) { return m.from == s.player; }));
}

}  // namespace

// The functions of an entry are plain pointers, so its lambdas can't capture and must take all
// they need from their arguments. Since saves hold positions, inserting or reordering entries
// would turn a saved goal into another kind while keeping its old baseline and target; new entries
// belong at the end, with kKinds raised to match.
const std::vector<GoalKind>& goalKinds() {
  static const std::vector<GoalKind> kinds = {
      {.icon = "trending_up",
       .focus = MissionFocus::economy,
       .measure = [](const GameController& c) { return ownCountry(c).gdp; },
       .targetOf = [](const GameController&, double b) { return b * 1.05; },
       .titleOf = [](double t, double) { return QStringLiteral("ارفع الناتج المحلي إلى ") + Fmt::money(t); }},
      {.icon = "account_balance_wallet",
       .focus = MissionFocus::economy,
       .measure = [](const GameController& c) { return ownCountry(c).treasury; },
       .targetOf = [](const GameController& c,
                      double b) { return std::max(b, 0.0) + std::max(ownCountry(c).gdp * 0.01, 200.0); },
       .titleOf =
           [](double t, double) {
             // A debt counts as zero when the target is set, and the step up is at least 200. With
             // a treasury of -500 and a GDP of 10,000 the target is 0 + max(100, 200) = 200; with
             // 3,000 and 50,000 it is 3,000 + 500 = 3,500.
             return QStringLiteral("اجمع ") + Fmt::money(t) + QStringLiteral(" في الخزينة");
           }},
      {.icon = "leaderboard",
       .focus = MissionFocus::ranking,
       .measure = [](const GameController& c) { return static_cast<double>(ownCountry(c).rank); },
       .targetOf = [](const GameController&, double b) { return std::max(b - 1, 1.0); },
       .titleOf =
           [](double t, double) {
             // The target is one place up, so rank 8 aims for 7. The condition below keeps the
             // leader from drawing this goal, whose target would equal the rank already held.
             return QStringLiteral("تقدّم إلى المركز #") + wholeText(t) + QStringLiteral(" عالمياً");
           },
       .lowerBetter = true,
       .when = [](const GameController& c) { return !c.state().settings.online && ownCountry(c).rank > 1; }},
      {.icon = "construction",
       .focus = MissionFocus::build,
       .measure = [](const GameController& c) { return c.state().statOf("built"); },
       .targetOf = [](const GameController&, double b) { return b + 2; },
       .titleOf = [](double, double) { return QStringLiteral("أنجز مشروعي بناء جديدين"); }},
      {.icon = "science",
       .focus = MissionFocus::research,
       .measure =
           [](const GameController& c) { return static_cast<double>(SeasonSystem::_tech(ownCountry(c))); },
       .targetOf = [](const GameController&, double b) { return b + 1; },
       .titleOf = [](double, double) { return QStringLiteral("أكمل تقنية جديدة في البحث العلمي"); }},
      {.icon = "description",
       .focus = MissionFocus::diplomacy,
       .measure =
           [](const GameController& c) { return c.state().statOf("treaties") + c.state().statOf("peace"); },
       .targetOf = [](const GameController&, double b) { return b + 1; },
       .titleOf = [](double, double) { return QStringLiteral("وقّع معاهدة جديدة مع أي دولة"); },
       .hintOf = [](double, double) { return QStringLiteral("تجارة، دفاع، عدم اعتداء… أو سلام ينهي حرباً"); }},
      {.icon = "sentiment_satisfied",
       .focus = MissionFocus::events,
       .measure = [](const GameController& c) { return ownCountry(c).approval; },
       .targetOf = [](const GameController&, double b) { return std::min(b + 5, 92.0); },
       .titleOf =
           [](double t, double) {
             // Five points up, but no higher than 92: 60 gives 65, and 87.5 gives 92 instead of
             // 92.5. Drawing it only below 88 keeps the target more than four points above the
             // start.
             return QStringLiteral("ارفع الرضا الشعبي إلى ") + wholeText(t) + QStringLiteral("%");
           },
       .when = [](const GameController& c) { return ownCountry(c).approval < 88; }},
      {.icon = "shield",
       .focus = MissionFocus::military,
       .measure =
           [](const GameController& c) { return c.sim().military().nationalPower(c.state().player, true); },
       .targetOf = [](const GameController&, double b) { return b * 1.08 + 50; },
       .titleOf =
           [](double t, double) {
             // The fixed 50 keeps the goal meaningful for a tiny army: a power of 0 asks for 50,
             // and 1,000 asks for 1,130.
             return QStringLiteral("قوِّ جيشك إلى ") + Fmt::count(t) + QStringLiteral(" نقطة قوة");
           },
       .hintOf =
           [](double present, double) {
             // Unlike titleOf, which gets the target, hintOf gets the present measurement first,
             // so this number moves with the army while the title stays put.
             return QStringLiteral("قوتك الآن ") + Fmt::count(present) + QStringLiteral(": جنّد أو صنّع أسلحة");
           }},
      {.icon = "campaign",
       .focus = MissionFocus::diplomacy,
       .measure = [](const GameController& c) { return ownCountry(c).influence; },
       .targetOf = [](const GameController&, double b) { return b + 40; },
       .titleOf = [](double t,
                     double) { return QStringLiteral("اجمع ") + wholeText(t) + QStringLiteral(" نفوذ"); }},
      {.icon = "military_tech",
       .focus = MissionFocus::armies,
       .measure = [](const GameController& c) { return c.state().statOf("opsWon"); },
       .targetOf = [](const GameController&, double b) { return b + 1; },
       .titleOf = [](double, double) { return QStringLiteral("انتصر في عملية عسكرية"); },
       .when = [](const GameController& c) { return c.state().atWarAny(c.state().player); }},
      {.icon = "forum",
       .focus = MissionFocus::diplomacy,
       .measure = sentByPlayer,
       .targetOf = [](const GameController&, double b) { return b + 2; },
       .titleOf = [](double, double) { return QStringLiteral("راسل قادة العالم (رسالتان)"); }},
  };
  return kinds;
}

// Gives the share of the way from baseline to target, from 0 to 1. done() is simply this reaching
// 1, so the bar and the claim button follow the same rule.
double ActiveGoal::progress(const GameController& controller) const {
  const double present = kind->measure(controller);
  if (kind->lowerBetter) {
    if (present <= target) return 1;
    // Both differences are turned round because a falling value is the gain. From rank 8 towards
    // 7, staying at 8 gives 0/1 = 0, and slipping to 9 gives -1, which is held at 0.
    if (target < baseline) return std::clamp((baseline - present) / (baseline - target), 0.0, 1.0);
    return 1;
  }
  // From 1,000 towards 1,050, a present value of 1,020 gives 20/50 = 0.4. A value that falls below
  // the baseline shows as 0, not as a negative share.
  if (baseline < target) return std::clamp((present - baseline) / (target - baseline), 0.0, 1.0);
  // With no distance between baseline and target the division above would have a zero divisor, so
  // the goal is then either met or not. A GDP of 0, for instance, yields a target of 0.
  return present >= target ? 1 : 0;
}

// Statistics are doubles, so the count is rounded to a whole number before the chest's remainder
// is taken.
int Goals::completed() const {
  return static_cast<int>(std::round(controller_.state().stat("goalsDone")));
}

Goals::Reward Goals::rewardOf() const {
  // Looks at the goal about to be claimed, hence the plus one: with 4 completed, the next is the
  // fifth and opens the chest.
  const bool chest = (completed() + 1) % 5 == 0;
  const double gdp = ownCountry(controller_).gdp;
  // An ordinary goal pays 0.4% of GDP and a chest 1.2%, kept between 40 and 60,000. A GDP of
  // 1,000,000 gives 4,000 or 12,000; an ordinary reward sits at the floor below 10,000 and at the
  // cap above 15,000,000. Of these figures claim() itself applies only the experience; goalsCard
  // shows all three.
  return Reward{.money = std::clamp(gdp * (chest ? 0.012 : 0.004), 40.0, 60000.0),
                .influence = chest ? 40.0 : 12.0,
                .experience = chest ? 120 : 30};
}

// Overwrites the slot without asking whether its goal was met, so callers decide when that is
// right. The slot's own old kind isn't excluded and may be drawn again with a new baseline.
void Goals::assign(int slot) {
  const GameState& s = controller_.state();
  std::vector<int> taken;
  // Kinds held by the other two slots are left out so that the three goals differ. A slot that has
  // no saved kind yet blocks nothing.
  for (int other = 0; other < 3; ++other)
    if (other != slot)
      if (const double* k = s.stats.get(key(other, "_k"))) taken.push_back(static_cast<int>(std::round(*k)));
  const std::vector<GoalKind>& kinds = goalKinds();
  std::vector<int> candidates;
  for (int i = 0; i < kKinds; ++i) {
    if (std::find(taken.begin(), taken.end(), i) != taken.end()) continue;
    // A kind without a condition can be drawn at any time. Eight of the eleven have none and at
    // most two are taken, so at least six candidates remain and the draw below never works on an
    // empty list.
    if (kinds[static_cast<std::size_t>(i)].when && !kinds[static_cast<std::size_t>(i)].when(controller_))
      continue;
    candidates.push_back(i);
  }
  // A generator of its own: drawing a goal must never move the world's.
  GameRng rng(static_cast<std::uint64_t>(s.day * 31 + slot * 7 + completed()));
  // The seed comes from the day, the slot and the completed count: day 10, slot 1 and 3 completed
  // give 310 + 7 + 3 = 320. The same state thus draws the same goal again, and the slot's share
  // gives each slot filled in one pass its own seed.
  const int pick =
      candidates[static_cast<std::size_t>(rng.nextInt(static_cast<std::int64_t>(candidates.size())))];
  const GoalKind& kind = kinds[static_cast<std::size_t>(pick)];
  // Measured at the moment of the draw, so what was achieved earlier doesn't count towards the new
  // goal. The three keys must be written together, since a target means nothing without its kind
  // and baseline.
  const double base = kind.measure(controller_);
  controller_.ownStats().set(key(slot, "_k"), pick);
  controller_.ownStats().set(key(slot, "_b"), base);
  controller_.ownStats().set(key(slot, "_t"), kind.targetOf(controller_, base));
}

// Not a plain read: it may write statistics, because a slot that can't be used is drawn on the
// spot.
std::vector<ActiveGoal> Goals::active() {
  std::vector<ActiveGoal> out;
  for (int slot = 0; slot < 3; ++slot) {
    const double* k = controller_.state().stats.get(key(slot, "_k"));
    // Written as a negated comparison so that NaN is rejected too, along with negative values. The
    // upper check rounds first, as the lookup below does: 10.6 would become index 11, past the
    // last entry, and is redrawn.
    if (!k || !(*k >= 0) || std::round(*k) >= kKinds) assign(slot);
    // The slot is read only after a possible assign(), so a new draw is returned in the same pass.
    // The pointer k is from before that write and isn't used again.
    const GameState& s = controller_.state();
    const auto kind = static_cast<std::size_t>(std::round(s.stat(key(slot, "_k"))));
    out.push_back(ActiveGoal{.slot = slot,
                             .kind = &goalKinds()[kind],
                             .baseline = s.stat(key(slot, "_b")),
                             .target = s.stat(key(slot, "_t"))});
  }
  return out;
}

void Goals::claim(const ActiveGoal& goal, ClaimDone done) {
  // Checked against the present state again, because a value such as the treasury can have dropped
  // since the row with its button was built.
  if (!goal.done(controller_)) {
    done(false, QStringLiteral("لم يكتمل الهدف بعد"));
    return;
  }
  const Reward reward = rewardOf();
  // Count, reward and chest are fixed before the command goes out, since in single player it
  // raises the count itself. With 4 completed this claim opens the chest; worked out afterwards
  // from 5, it would seem not to.
  const int before = completed();
  const bool chest = (before + 1) % 5 == 0;
  const int slot = goal.slot;
  const QPointer<GameController> target(&controller_);
  // The reply is bound to the application object rather than to a widget, so it still arrives if
  // the card is closed or rebuilt in the meantime.
  controller_.act(GameCommand::goalReward)
      .then(QCoreApplication::instance(), [target, reward, before, chest, slot, done](CommandResult result) {
        // If the controller has gone, the claim ends here without calling done.
        if (!target) return;
        if (!result.ok) {
          // A refusal without a reason, or with an empty one, gets a general text. Nothing has
          // been changed at this point, so the goal keeps its slot.
          const std::string msg = result.msg.value_or(std::string());
          done(false, msg.empty() ? QStringLiteral("تعذر استلام المكافأة") : QString::fromStdString(msg));
          return;
        }
        // Single player the command itself raised the count, so the chest goes by one count;
        // online the client keeps its own forecast of the round's.
        if (target->online().session()) target->ownStats().set("goalsDone", before + 1);
        // Comes after the count is up to date, because the count is part of the draw's seed. A new
        // Goals is made here since the one that started the claim may no longer exist.
        Goals(*target).assign(slot);
        target->profile().addXp(reward.experience);
        // Runs once the slot and the experience are in place, so whoever redraws on it sees the
        // new goal.
        target->refresh();
        done(chest, std::nullopt);
      });
}

namespace {

/// A row that opens its goal's panel when tapped, tinted when done.
class GoalRowView : public QWidget {
 public:
  GoalRowView(bool done, QWidget* parent) : QWidget(parent), done_(done) {}
  // The hand cursor comes with the action, so a row that was given no tap doesn't look clickable.
  void setTap(std::function<void()> tap) {
    tap_ = std::move(tap);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!done_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = QColor::fromRgba(Kit::amber);
    tint.setAlphaF(0.14);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(rect()), 10, 10);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acts on release, and only inside the row, so pressing and then dragging away cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && tap_) tap_();
  }

 private:
  std::function<void()> tap_;
  bool done_;
};

}  // namespace

// Builds a row as a snapshot of the goal: the state done or not done is settled here and needs a
// new row to change. An unfinished goal gets a tap, a possible hint and a percentage; a finished
// one gets the tint and the claim button.
QWidget* goalRow(GameController& controller, const ActiveGoal& goal, Goals& goals, QWidget* parent) {
  const bool done = goal.done(controller);
  const double progress = goal.progress(controller);
  const QColor accent = QColor::fromRgba(done ? Kit::amber : Kit::sky);
  const QPointer<GameController> target(&controller);
  const QString name = QStringLiteral("goal-") + QString::number(goal.slot);
  auto* row = new GoalRowView(done, parent);
  if (!done) {
    const MissionFocus focus = goal.kind->focus;
    // The row can be captured as a bare pointer because the row itself owns this closure; the
    // controller lives apart from it and is therefore guarded.
    row->setTap([row, target, focus] {
      if (target) openFocus(row, *target, focus);
    });
  }
  row->setObjectName(name);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(8, 8, 8, 8);
  line->setSpacing(10);
  line->addWidget(new IconView(iconNamed(goal.kind->icon), 22, accent, row), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  QLabel* title = plainLabel(goal.titleAr(), 13, done ? 900 : 700, Qt::white, row);
  title->setObjectName(name + QStringLiteral("-title"));
  title->setWordWrap(true);
  texts->addWidget(title);
  texts->addWidget(new MeterBar(progress, accent, 5, row));
  if (!done && goal.kind->hintOf) {
    QLabel* hint = plainLabel(goal.kind->hintOf(goal.kind->measure(controller), goal.baseline), 11, 500,
                              QColor::fromRgba(Kit::grey), row);
    hint->setObjectName(name + QStringLiteral("-hint"));
    hint->setWordWrap(true);
    texts->addWidget(hint);
  }
  line->addLayout(texts, 1);
  if (done) {
    // Copied because goal refers to an element of the caller's list, which in goalsCard is gone
    // long before the button is pressed.
    const ActiveGoal claimed = goal;
    const QString claimedTitle = goal.titleAr();
    auto* button = new PrimaryButton(
        {.label = QStringLiteral("استلم"),
         .action =
             [row, target, claimed, claimedTitle] {
               if (!target) return;
               // The reply may come after the row was destroyed, so from here on the row is held
               // through a guarded pointer.
               const QPointer<QWidget> shown(row);
               Goals(*target).claim(
                   claimed, [shown, target, claimedTitle](bool chest, std::optional<QString> error) {
                     if (error) {
                       // The error needs a widget to appear on and is dropped if the row is no
                       // longer shown.
                       if (stillShown(shown)) showToast(shown, *error, true);
                       return;
                     }
                     if (!target) return;
                     const QColor amber = QColor::fromRgba(Kit::amber);
                     // The celebration goes through the controller and not the row, since claim()
                     // has already refreshed by now and the row may have been replaced. The title
                     // was taken beforehand, as the slot now holds another goal.
                     target->celebrate(chest ? Celebration{QStringLiteral("فتحت صندوق الجوائز!"),
                                                           QStringLiteral("مكافأة مضاعفة لإنجاز 5 أهداف"),
                                                           iconNamed("card_giftcard"), amber}
                                             : Celebration{QStringLiteral("أنجزت الهدف"), claimedTitle,
                                                           iconNamed("flag"), amber});
                   });
             },
         .color = QColor::fromRgba(Kit::amber),
         .compact = true},
        row);
    button->setObjectName(name + QStringLiteral("-claim"));
    line->addWidget(button, 0, Qt::AlignVCenter);
  } else {
    QLabel* pct = plainLabel(wholeText(progress * 100) + QStringLiteral("%"), 12, 700,
                             QColor::fromRgba(Kit::grey), row);
    pct->setObjectName(name + QStringLiteral("-pct"));
    line->addWidget(pct, 0, Qt::AlignVCenter);
  }
  (void)goals;
  return row;
}

QWidget* goalsCard(GameController& controller, QWidget* parent) {
  Goals goals(controller);
  // Fetched before any row is built, so empty slots are filled first and the rows only read.
  const std::vector<ActiveGoal> active = goals.active();
  const bool chest = goals.chestNext();
  const Goals::Reward reward = goals.rewardOf();
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const QColor chestColor = QColor::fromRgba(chest ? Kit::amber : Kit::grey);
  auto* chestRow = new QHBoxLayout;
  chestRow->setSpacing(8);
  chestRow->addWidget(new IconView(iconNamed("card_giftcard"), 18, chestColor, body));
  // The counted line appears only when at least two goals are missing: 7 completed leave 5 - 2 =
  // 3, while 4 or 9 completed leave one and give the announcement instead.
  QLabel* chestLine = plainLabel(chest ? QStringLiteral("الهدف القادم يفتح صندوق الجوائز!")
                                       : QStringLiteral("صندوق الجوائز بعد ") +
                                             QString::number(goals.toChest()) + QStringLiteral(" أهداف"),
                                 12.5, 800, chestColor, body);
  chestLine->setObjectName(QStringLiteral("goals-chest"));
  chestRow->addWidget(chestLine, 1);
  column->addLayout(chestRow);
  QString rewardText = QStringLiteral("مكافأة الهدف: ") + Fmt::moneyShort(reward.money) +
                       QStringLiteral(" · ") + wholeText(reward.influence) + QStringLiteral(" نفوذ · ") +
                       QString::number(reward.experience) + QStringLiteral(" خبرة");
  if (chest) rewardText += QStringLiteral(" · والصندوق يقدّم كل أبحاثك الجارية الربع");
  QLabel* rewardLine = plainLabel(rewardText, 11, 500, QColor::fromRgba(Kit::grey), body);
  rewardLine->setObjectName(QStringLiteral("goals-reward"));
  rewardLine->setWordWrap(true);
  column->addWidget(rewardLine);
  // Rows follow slot order. The local goals object and list end with this function, so a row
  // copies whatever its later actions need.
  for (const ActiveGoal& goal : active) column->addWidget(goalRow(controller, goal, goals, body));
  QWidget* card = dashboardCard({.title = QStringLiteral("أهداف القائد"),
                                 .icon = iconNamed("flag"),
                                 .child = body,
                                 .color = QColor::fromRgba(Kit::amber)},
                                parent);
  card->setObjectName(QStringLiteral("goals-card"));
  return card;
}

}  // namespace dravik
