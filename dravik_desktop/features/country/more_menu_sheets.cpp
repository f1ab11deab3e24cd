// The settings sheet and the save slots of a single-player game.
#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/country/more_menu.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/services/background.h"
#include "game/services/profile_service.h"
#include "game/setting_switches.h"
#include "ui/game_sheet.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "model/game_state.h"

namespace dravik {

SettingsBody::SettingsBody(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("settings-body"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(14, 4, 14, 14);
  column_->setSpacing(8);
  // The stretch goes in first and rebuild_ inserts rows ahead of it, which keeps the rows packed
  // at the top however many there are.
  column_->addStretch(1);
  rebuild_();
}

void SettingsBody::rebuild_() {
  if (!controller_) return;
  // Old rows are hidden at once so that they take no space beside the new ones, but deleted only
  // when control is back in the event loop, because Qt may still hold references to them while
  // handling events.
  for (QWidget* row : rows_) {
    row->hide();
    row->deleteLater();
  }
  rows_.clear();
  int at = 0;
  for (const SettingSwitch& s : settingSwitches(*controller_)) {
    // The handler outlives this loop's item, so it captures its own copy of the key.
    const QString key = s.key;
    auto* row = new SwitchRow({.title = s.title,
                               .subtitle = s.subtitle,
                               .on = s.on,
                               .onChanged =
                                   [this, key](bool on) {
                                     if (!controller_) return;
                                     changeSetting(*controller_, key, on);
                                     // Redrawn after the event that flipped the switch is through.
                                     QMetaObject::invokeMethod(
                                         this, [this] { rebuild_(); }, Qt::QueuedConnection);
                                   }},
                              this);
    row->setObjectName(QStringLiteral("setting-") + key);
    // Counting from 0 puts the new rows in the order of the switches, ahead of the stretch and of
    // old rows still awaiting deletion.
    column_->insertWidget(at++, row);
    rows_.push_back(row);
  }
}

void showSettingsSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.7,
      [](GameController& controller) -> QWidget* {
        return new GameSheet({.title = QStringLiteral("الإعدادات"),
                              .icon = iconNamed("settings"),
                              .iconColor = argb(Kit::grey),
                              .child = new SettingsBody(controller)});
      },
      std::move(done));
}

namespace {

/// The three rows and the note; a tap saves into that slot, one save at a time.
QWidget* saveSlots(GameController& controller, SheetRoute& sheet, const QPointer<QWidget>& window) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("save-slots"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(14, 4, 14, 14);
  column->setSpacing(8);
  const QPointer<GameController> target(&controller);
  const QPointer<SheetRoute> route(&sheet);
  // One flag shared by the three rows and the pending continuation. It is reference counted
  // because the sheet can be closed, and its rows destroyed, before a save finishes.
  auto saving = std::make_shared<bool>(false);
  for (const QString& slot : {QStringLiteral("slot1"), QStringLiteral("slot2"), QStringLiteral("slot3")}) {
    auto* row = new EraCardButton(
        [target, route, window, saving, slot] {
          // While any slot is being saved, taps on all three are ignored.
          if (!target || *saving) return;
          *saving = true;
          // The application object is the continuation's context, so it runs on the main thread
          // and still reports the result if the sheet was closed meanwhile. Taking the future
          // rather than a plain result lets it run after a failed save too, so the flag is cleared
          // either way.
          target->saveTo(slot).then(QCoreApplication::instance(),
                                    [route, window, saving](QFuture<void> saved) {
                                      *saving = false;
                                      // An empty text means the save succeeded.
                                      const QString failure = failureText(saved);
                                      if (!failure.isEmpty()) {
                                        // The sheet stays so the player can try another slot.
                                        qWarning("saving the game failed: %s", qUtf8Printable(failure));
                                        showToast(window, qtext(kSaveFailedText), true);
                                        return;
                                      }
                                      // The player may have closed the sheet already, so the route
                                      // is checked. The toast goes to the window, which doesn't
                                      // depend on the sheet.
                                      if (route) route->close();
                                      showToast(window, qtext(kSavedText));
                                    });
        },
        body);
    row->setObjectName(QStringLiteral("save-") + slot);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 12, 14, 12);
    line->setSpacing(10);
    auto* icon = new IconView(iconNamed("save"), 22, argb(Kit::green), row);
    // As the icon and label lie on top of the row's button, they pass the mouse through to it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(icon);
    // Dropping the first four characters leaves the digit: "slot2" gives "2".
    QLabel* label = plainLabel(QStringLiteral("الخانة ") + slot.mid(4), 14, 800, Qt::white, row);
    label->setObjectName(QStringLiteral("save-") + slot + QStringLiteral("-label"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label, 1);
    column->addWidget(row);
  }
  QLabel* note =
      plainLabel(QStringLiteral("الحفظ التلقائي يتم كل شهر في اللعبة."), 12, 500, argb(Kit::grey), body);
  note->setObjectName(QStringLiteral("save-note"));
  note->setWordWrap(true);
  column->addWidget(note);
  column->addStretch(1);
  return body;
}

}  // namespace

void showSaveSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  // Pausing comes before the sheet is opened, so the clock is already stopped while the player
  // picks a slot. Nothing in this function starts it again.
  controller.clock().pause();
  // The top-level window is kept instead of the context because the result toast can appear after
  // the sheet has closed. A null context gives a null window.
  const QPointer<QWidget> window = context ? context->window() : nullptr;
  showPanelSheet(
      context, controller, 0.6,
      [window](GameController& game, SheetRoute& sheet) {
        return new GameSheet({.title = QStringLiteral("حفظ اللعبة"),
                              .icon = iconNamed("save"),
                              .iconColor = argb(Kit::green),
                              .child = saveSlots(game, sheet, window)});
      },
      std::move(done));
}

}  // namespace dravik
