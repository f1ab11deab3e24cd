/*
 * Builds the memorial sentence for a struck province and a card that shows it under a grey
 * heading. The text is composed once, in the constructor, so a card does not follow later changes
 * to the state or the scar; paintEvent draws only the box behind the labels.
 */
#include "features/navy_air/nuclear_memorial.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/format.h"
#include "ui/icons.h"
#include "ui/widgets.h"

#include "model/game_state.h"
#include "model/province_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

constexpr unsigned int kAsh = 0xFF6B7280;
constexpr unsigned int kNearBlack = 0xFF0B0B0F;

}  // namespace

// The day number is turned into a date through the state's era, so the scar must be read with the
// state it belongs to.
QString nuclearMemorialText(const GameState& state, const NuclearScar& scar) {
  // nameOf already reads a negative attacker as neutral land.
  return QStringLiteral("استُهدفت بالسلاح النووي من ") + qtext(state.nameOf(scar.attacker)) +
         QStringLiteral(" في ") + Fmt::date(dateOfDay(state.era, scar.day)) + QStringLiteral(". قُتل فيها ") +
         Fmt::people(scar.killed) +
         QStringLiteral(
             " إنسان كانوا يعيشون هنا. تبقى هذه الأرض شاهداً على هذا الهجوم الإرهابي النووي، ولا يمكن العيش "
             "فيها أو احتلالها أو البناء عليها.");
}

NuclearMemorial::NuclearMemorial(const GameState& state, const NuclearScar& scar, bool compact,
                                 QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("nuclear-memorial"));
  auto* column = new QVBoxLayout(this);
  const int pad = compact ? 8 : 14;
  column->setContentsMargins(pad, pad, pad, pad);
  column->setSpacing(compact ? 4 : 8);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("dangerous"), compact ? 18 : 22, argb(Kit::grey), this));
  head->addWidget(plainLabel(QStringLiteral("منطقة رمادية"), compact ? 13 : 15, 900, argb(Kit::grey), this));
  // The former population is left out of the compact form, which therefore has no memorial-before
  // label to find.
  if (!compact) {
    QLabel* before = plainLabel(QStringLiteral("كان يسكنها ") + Fmt::people(scar.populationBefore), 12, 600,
                                argb(Kit::grey), this);
    before->setObjectName(QStringLiteral("memorial-before"));
    head->addWidget(before);
  }
  head->addStretch(1);
  column->addLayout(head);
  QLabel* text = wrappedLabel(nuclearMemorialText(state, scar), compact ? kCompactTextSize : kFullTextSize,
                              500, 0xFFD1D5DB, QStringLiteral("memorial-text"), this);
  // Plain text is forced because QLabel otherwise guesses the format and could read a name
  // containing tags as markup.
  text->setTextFormat(Qt::PlainText);
  column->addWidget(text);
}

void NuclearMemorial::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(argb(kAsh), 1.2));
  p.setBrush(argb(kNearBlack));
  // The inset of 0.6 is half the 1.2 pen width, so the outline stays inside the widget instead of
  // being clipped at its edges.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
}

}  // namespace dravik
