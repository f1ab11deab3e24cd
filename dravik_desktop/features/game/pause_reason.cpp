/*
 * Shows in the top bar why the clock stopped by itself, with a switch for that kind of stop where
 * one exists. pauseReasonView derives a plain view from the clock and the settings; refresh keeps
 * the last view and compares the new one against it, so the text and the switch are replaced only
 * when they differ. A flip of the switch goes through changeSetting rather than altering the view
 * here.
 */
#include "features/game/pause_reason.h"

#include <QHBoxLayout>
#include <QPainter>

#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "game/setting_switches.h"
#include "ui/icons.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

namespace dravik {

PauseReasonView pauseReasonView(const GameController& controller) {
  PauseReasonView view;
  const std::optional<PauseCause>& cause = controller.clock().pauseCause();
  if (!cause || controller.clock().speed() != 0) return view;
  view.shown = true;
  view.text = cause->text;
  // A cause with an empty key matches no setting, so the title stays empty and refresh shows the
  // text alone.
  for (const SettingSwitch& s : settingSwitches(controller)) {
    if (cause->key.isEmpty() || s.key != cause->key) continue;
    view.switchTitle = s.title;
    view.switchOn = s.on;
  }
  return view;
}

PauseReason::PauseReason(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("hud-pause-reason"));
  // No taller than the clock beside it: the rows under the bar stay where they are when it shows.
  setFixedHeight(30);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(6);
  row->addWidget(new IconView(iconNamed("pause_circle"), 16, argb(Kit::amber), this));
  text_ = new LineText(QString(), 12, 700, Qt::white, this);
  text_->setObjectName(QStringLiteral("hud-pause-text"));
  row->addWidget(text_, 1);
  hide();
  refresh();
}

void PauseReason::refresh() {
  if (!controller_) return;
  PauseReasonView view = pauseReasonView(*controller_);
  // The old view is kept aside, since both comparisons below need it after view_ holds the new
  // one.
  const PauseReasonView before = std::exchange(view_, std::move(view));
  setVisible(view_.shown);
  setToolTip(view_.text);
  auto* row = static_cast<QHBoxLayout*>(layout());
  // The switch may be the one being tapped: it is only set, or let go once control is back in the loop.
  if (view_.text != before.text) {
    auto* text = new LineText(view_.text, 12, 700, Qt::white, this);
    text->setObjectName(QStringLiteral("hud-pause-text"));
    // replaceWidget hands back the old layout item, which the caller owns; deleting it leaves the
    // old label itself alive.
    delete row->replaceWidget(text_, text);
    text_->hide();
    // The old label lives until the event loop runs, so it gives up its name and a lookup finds
    // the new one.
    text_->setObjectName(QString());
    text_->deleteLater();
    text_ = text;
  }
  if (switch_ && view_.switchTitle == before.switchTitle) {
    switch_->setOn(view_.switchOn);
    return;
  }
  if (switch_) {
    switch_->hide();
    switch_->setObjectName(QString());
    switch_->deleteLater();
    switch_ = nullptr;
  }
  if (view_.switchTitle.isEmpty()) return;
  const QPointer<GameController> target = controller_;
  // The cause is present here: a title is set only from a cause whose key matched a setting.
  const QString key = controller_->clock().pauseCause()->key;
  switch_ = new SwitchRow({.title = view_.switchTitle,
                           .on = view_.switchOn,
                           .onChanged =
                               [target, key](bool on) {
                                 if (target) changeSetting(*target, key, on);
                               },
                           .color = argb(Kit::amber)},
                          this);
  switch_->setObjectName(QStringLiteral("hud-pause-switch"));
  switch_->setFixedHeight(26);
  row->addWidget(switch_);
}

void PauseReason::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(argb(Kit::amber), 1));
  p.setBrush(QColor(0x33, 0x26, 0x0a, 0xcc));
  // Half a pixel in on each side keeps the one-pixel outline inside the widget: a height of 30
  // gives 29, and round ends of radius 14.5.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

}  // namespace dravik
