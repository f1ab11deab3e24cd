/*
 * Lays out a hub tile once, in the constructor, from the model roundTileModel makes of the listing
 * and the given time, and itself paints only the rounded frame behind it. Nothing is refreshed
 * later: a newer count or time line needs a new tile.
 */
#include "features/online/round_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/hub_model.h"
#include "ui/icons.h"
#include "ui/widgets.h"

namespace dravik {

RoundTile::RoundTile(const RoundListing& listing, UtcTime now, const QString& label, const char* icon,
                     unsigned int color, std::function<void()> action, const QString& buttonName,
                     QWidget* parent)
    : QWidget(parent), color_(color) {
  setObjectName(QStringLiteral("round-tile"));
  const RoundTileModel m = roundTileModel(listing, now);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("public"), 18, argb(Kit::sky), this));
  QLabel* server = plainLabel(m.server, 15, 800, Qt::white, this);
  server->setObjectName(QStringLiteral("tile-server"));
  head->addWidget(server, 1);
  QLabel* count = plainLabel(m.count, 13, 700, argb(0xFFCBD5E1), this);
  count->setObjectName(QStringLiteral("tile-count"));
  // Fixed to left-to-right so the count keeps its reading order whatever direction the tile
  // inherits.
  count->setLayoutDirection(Qt::LeftToRight);
  head->addWidget(count);
  head->addWidget(new IconView(iconNamed("people"), 16, argb(Kit::grey), this));
  column->addLayout(head);
  auto* bar = new MeterBar(m.fill, argb(color), 6, this);
  bar->setObjectName(QStringLiteral("tile-bar"));
  column->addWidget(bar);
  QLabel* time = wrappedLabel(m.timeLine, 12, 500, Kit::grey, QStringLiteral("tile-time"), this);
  // The label picks the form: an empty one puts a compact standings button beside the time line
  // and ignores icon, any other gives an expanded button below it. Only one branch runs, so each
  // may move action away.
  if (label.isEmpty()) {
    auto* row = new QHBoxLayout;
    row->addWidget(time, 1);
    auto* standings = new TextButton(
        {.label = qtext("عرض الترتيب"), .action = std::move(action), .color = argb(color), .compact = true},
        this);
    standings->setObjectName(buttonName);
    row->addWidget(standings);
    column->addLayout(row);
  } else {
    column->addWidget(time);
    // icon is dereferenced to test for an empty string, which falls back to arrow_back, so callers
    // must pass a string and not null.
    auto* button = new PrimaryButton({.label = label,
                                      .action = std::move(action),
                                      .icon = iconNamed(*icon ? icon : "arrow_back"),
                                      .color = argb(color),
                                      .expand = true},
                                     this);
    button->setObjectName(buttonName);
    column->addWidget(button);
  }
}

void RoundTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(eraCardColor());
  painter.setPen(QPen(withAlpha(color_, 0.45), 1.2));
  // Inset by half the 1.2 pen so the stroke stays inside the widget: at width 100 the outline runs
  // from 0.6 to 99.4 and its ink from 0 to 100.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
}

}  // namespace dravik
