/*
 * Shows the offer to buy protection for the player's country and sends the purchase once it is
 * confirmed. protectionView turns game state, season and online session into plain texts and
 * flags, and ProtectionSheet draws whatever that view holds. The sheet rebuilds itself from a
 * fresh view on each change signal of the controller, so its widgets keep no state of their own.
 * The buy button leads to confirmPurchase, which asks through a dialog and then runs the command.
 * The sheet is opened through showProtectionSheet, which registerProtectionSheet ties to its
 * navigator entry.
 */
#include "features/diplomacy/protection_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/counted.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "game/online/online_session.h"
#include "model/country_state.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// The offer as the engine sells it.
constexpr int kProtHours = 6;
// The buy command is sent without price, hours or limit, so these constants shape just the texts,
// the check that enables the button and the warning about the round's end. Changing one here does
// not change what the engine charges or grants.
constexpr double kProtPrice = 1'000'000;
constexpr int kProtPerRound = 2;
constexpr unsigned int kProtBlue = 0xFF7DD3FC;

QString _protHours() {
  return QString::number(kProtHours);
}

/// The real time the round has left: to the start of its next game day, then on to its end. None offline
/// or before the round has said when it ends.
std::optional<std::chrono::microseconds> _roundLeft(const GameController& controller) {
  const OnlineSession* session = controller.online().session();
  if (!session) return std::nullopt;
  const std::optional<RoundInfo> round = session->round();
  if (!round || round->end == UtcTime{} || round->next == UtcTime{}) return std::nullopt;
  // The first part is clamped at zero, so an end that lies before the next day start leaves just
  // the time to that day. With the end 10 hours after the next day start and 20 minutes until it,
  // the result is 10 hours 20 minutes.
  return std::max(round->end - round->next, std::chrono::microseconds{0}) +
         std::chrono::duration_cast<std::chrono::microseconds>(session->nextDay());
}

}  // namespace

// Turns a last day, counted inclusively, into remaining time. With lastDay 12, today 10 and 15
// minutes per day, 3 days are left, which gives 45 minutes. It expects lastDay not to be before
// today, which protectionView checks before calling.
QString protectionLeftText(std::int64_t lastDay, std::int64_t today, double minutesPerDay) {
  const std::int64_t days = lastDay - today + 1;  // today counts whole
  // Written as a negated comparison so that NaN takes the game days branch along with zero and
  // negative values.
  if (!(minutesPerDay > 0)) return QStringLiteral("باقٍ ") + Fmt::days(static_cast<double>(days));
  const double minutes = static_cast<double>(days) * minutesPerDay;
  // A hair below the whole minute is that minute, not the next; the hours and minutes are counted words.
  const auto whole = static_cast<long long>(std::ceil(minutes - 1e-9));
  return QStringLiteral("باقٍ ") + remainingText(std::chrono::minutes(whole));
}

// Computes everything the sheet shows in one pass and changes nothing. The player index must be
// valid, because the treasury is read with at(), which throws when out of range.
ProtectionView protectionView(const GameController& controller) {
  const GameState& state = controller.state();
  const SeasonSystem& season = controller.sim().season();
  const int player = state.player;
  const int bought = season.boughtCount(player);
  const std::int64_t end = season.shieldUntil(player);
  // The last day still counts as shielded, which matches the extra day in protectionLeftText: on
  // the final day one whole day is left, not zero.
  const bool shielded = end >= state.day;
  const bool start = season.protectedNow(player);
  const double treasury = state.countries.at(static_cast<std::size_t>(player)).treasury;

  ProtectionView view;
  view.intro = QStringLiteral("حماية ") + _protHours() + QStringLiteral(" ساعات حقيقية بـ") +
               Fmt::money(kProtPrice) +
               QStringLiteral(
                   ": لا يعلن أحد الحرب عليك ولا تعلنها على أحد حتى تنتهي. الحرب التي تخوضها وحدك تتوقف حتى "
                   "تنتهي الحماية، ومن حرب مع حلفائك تخرج أنت ويكملونها. تشتريها ") +
               counted(kProtPerRound, nouns::repeat, CountCase::after) + QStringLiteral(" فقط في الجولة.");
  view.bought = QString::number(bought) + QStringLiteral(" من ") + QString::number(kProtPerRound);
  // A bought shield wins over start protection here because it has a remaining time to show.
  if (shielded)
    view.now = protectionLeftText(end, state.day, state.settings.realMinutesPerDay());
  else if (start)
    view.now = QStringLiteral("حماية البداية");
  else
    view.now = QStringLiteral("لا حماية");
  view.covered = shielded || start;
  view.buyLabel = QStringLiteral("اشترِ حماية ") + _protHours() + QStringLiteral(" ساعات (") +
                  Fmt::money(kProtPrice) + QStringLiteral(")");
  // The first reason that applies is the one shown, from the broadest to the most particular. A
  // country with two purchases and an empty treasury is told about the limit, not about the money.
  // When no branch applies, blocked stays empty and the button is enabled.
  if (!controller.online().session())
    view.blocked = QStringLiteral("شراء الحماية في جولات الأونلاين فقط");
  else if (start)
    view.blocked = QStringLiteral("أنت تحت حماية البداية الآن");
  else if (shielded)
    view.blocked = QStringLiteral("دولتك تحت الحماية الآن");
  else if (bought >= kProtPerRound)
    view.blocked = QStringLiteral("اشتريت الحماية ") + QString::number(kProtPerRound) +
                   QStringLiteral(" مرات في هذه الجولة");
  else if (!(treasury >= kProtPrice))
    view.blocked = QStringLiteral("الخزينة لا تكفي");
  // Exactly six hours left gives no warning, as the shield then still fits into the round. Without
  // a session _roundLeft is empty, so the text stays empty too.
  if (const auto left = _roundLeft(controller); left && *left < std::chrono::hours(kProtHours))
    view.outlasted = QStringLiteral("تنتهي الجولة بعد ") + remainingText(*left) +
                     QStringLiteral("، قبل أن تنقضي ساعات الحماية، فتنتهي الحماية معها.");
  return view;
}

ProtectionSheet::ProtectionSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("protection"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // With this as the context object, Qt drops the connection when the sheet is destroyed. The
  // disposed test keeps a late signal from reading a game that has been shut down.
  connect(&controller, &GameController::changed, this, [this] {
    if (controller_ && !controller_->disposed()) rebuild();
  });
  rebuild();
}

void ProtectionSheet::rebuild() {
  if (!controller_) return;
  // The old content may hold the very button whose handler led here, so it is deleted later from
  // the event loop. Taking away its parent at once removes it from the layout and from lookups by
  // object name.
  if (content_) {
    content_->hide();
    content_->setParent(nullptr);
    content_->deleteLater();
  }
  view_ = protectionView(*controller_);
  QScrollArea* scroll = nullptr;
  QVBoxLayout* column = introColumn(this, scroll, 12, view_.intro, QStringLiteral("protection-intro"));
  content_ = scroll;
  QWidget* body = column->parentWidget();

  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(8);
  auto* bought = new StatTile({.label = QStringLiteral("اشتريتها"),
                               .value = view_.bought,
                               .icon = iconNamed("shopping_cart"),
                               .color = argb(Kit::amber)},
                              body);
  bought->setObjectName(QStringLiteral("protection-bought"));
  auto* now = new StatTile({.label = QStringLiteral("الحماية الآن"),
                            .value = view_.now,
                            .icon = iconNamed("shield_moon"),
                            .color = argb(view_.covered ? Kit::green : Kit::grey)},
                           body);
  now->setObjectName(QStringLiteral("protection-now"));
  tiles->addWidget(bought, 1);
  tiles->addWidget(now, 1);
  column->addLayout(tiles);

  // The button's action holds a QPointer, so it does nothing if the sheet has gone by the time it
  // runs.
  QPointer<ProtectionSheet> self(this);
  auto* buy = new PrimaryButton({.label = view_.buyLabel,
                                 .action =
                                     [self] {
                                       if (self) self->confirmPurchase();
                                     },
                                 .icon = iconNamed("shield_moon"),
                                 .color = argb(kProtBlue),
                                 .expand = true},
                                body);
  buy->setObjectName(QStringLiteral("protection-buy"));
  buy->setEnabled(!view_.blocked);
  column->addWidget(buy);
  // The reason for a disabled button takes precedence over the warning about the round's end,
  // which matters just when buying is possible.
  if (view_.blocked) {
    QLabel* why = centredLabel(
        wrappedLabel(*view_.blocked, 13, 700, Kit::amber, QStringLiteral("protection-blocked"), body));
    column->addWidget(why);
  } else if (!view_.outlasted.isEmpty()) {
    column->addWidget(centredLabel(
        wrappedLabel(view_.outlasted, 13, 700, Kit::amber, QStringLiteral("protection-outlasted"), body)));
  }
  column->addStretch(1);
  layout()->addWidget(scroll);
}

// Asks with the texts of the last rebuild and returns before the answer is known. The warning
// about the round's end is repeated in the question, since this is the last point where the player
// can still turn back.
void ProtectionSheet::confirmPurchase() {
  if (!controller_) return;
  // The answer can come after the sheet or the game has gone, so the callback gets guarded
  // pointers instead of this.
  QPointer<QWidget> self(this);
  QPointer<GameController> target = controller_;
  DialogService::current().confirm(
      this,
      {.title = QStringLiteral("شراء الحماية"),
       .text = QStringLiteral("يُخصم ") + Fmt::money(kProtPrice) +
               QStringLiteral(" من الخزينة، وتبدأ الحماية فوراً لمدة ") + _protHours() +
               QStringLiteral(" ساعات حقيقية.") +
               (view_.outlasted.isEmpty() ? QString() : QStringLiteral("\n\n") + view_.outlasted),
       .accept = QStringLiteral("اشترِ"),
       .cancel = QStringLiteral("تراجع"),
       .acceptColor = argb(kProtBlue),
       .icon = iconNamed("shield_moon"),
       .iconColor = argb(kProtBlue)},
      [self, target](bool go) {
        // Nothing is bought on a refusal, when the sheet is no longer shown, or when the
        // controller has been destroyed.
        if (!go || !stillShown(self) || !target) return;
        runAct(self, *target, GameCommand::buyProtection);
      });
}

// The body is created inside the callback with the controller that showPanelSheet hands over, and
// done is moved along to it.
void showProtectionSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.6,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("protection-sheet"), {.title = QStringLiteral("شراء حماية"),
                                                                   .icon = iconNamed("shield_moon"),
                                                                   .iconColor = argb(kProtBlue),
                                                                   .child = new ProtectionSheet(controller)});
      },
      std::move(done));
}

void registerProtectionSheet(Navigator& navigator) {
  addGameEntry<ShowProtectionSheet>(navigator, showProtectionSheet);
}

}  // namespace dravik
