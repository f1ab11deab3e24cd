/*
 * Paints the tabs of a bar and builds a row of them from specs. The checked state alone decides a
 * tab's colours and its line; a tap goes through clicked to the caller's onTap with the tab's
 * index.
 */
#include "ui/underlined_tab.h"

#include <QBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/sounds.h"
#include "ui/widgets.h"

namespace dravik {

UnderlinedTab::UnderlinedTab(const char* icon, unsigned int accent, QWidget* parent)
    : QAbstractButton(parent), icon_(iconNamed(icon)), accent_(accent) {
  setCheckable(true);
  // Tabs do not uncheck one another: a click flips just the one tapped, so keeping a single tab
  // checked is up to the caller.
  setAutoExclusive(false);
  setCursor(Qt::PointingHandCursor);
}

QSize UnderlinedTab::sizeHint() const {
  // The icon's 20, a gap of 6 and 28 of margin: a 60 px label gives 114, of which paintEvent
  // offers the text 114 - 42 = 72.
  return {static_cast<int>(KitText(13.5, 800).advance(text())) + 20 + 6 + 28, 44};
}

void UnderlinedTab::setLabel(const QString& label) {
  if (label == text()) return;
  setText(label);
  updateGeometry();
}

void UnderlinedTab::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = argb(isChecked() ? accent_ : Kit::grey);
  const Qt::LayoutDirection dir = layoutDirection();
  const QRect whole = rect();
  auto visual = [&](QRectF r) { return QRectF(QStyle::visualRect(dir, whole, r.toRect())); };
  paintIcon(p, visual(QRectF(10, (whole.height() - 20) / 2.0 - 1, 20, 20)), icon_, 18, color);
  QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
  option.setTextDirection(dir);
  option.setWrapMode(QTextOption::NoWrap);
  p.setPen(isChecked() ? QColor(Qt::white) : color);
  KitText(13.5, 800).draw(p, visual(QRectF(36, 0, whole.width() - 42, whole.height() - 2)), text(), option);
  if (isChecked()) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The line is the same distance from both sides, so it needs no mirroring.
    p.drawRoundedRect(QRectF(6, whole.height() - 3, whole.width() - 12, 3), 1.5, 1.5);
  }
}

std::vector<UnderlinedTab*> addUnderlinedTabs(QWidget* bar, QBoxLayout* row, const std::vector<TabSpec>& tabs,
                                              unsigned int accent, const std::function<void(int)>& onTap) {
  std::vector<UnderlinedTab*> buttons;
  buttons.reserve(tabs.size());
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    auto* button = new UnderlinedTab(tabs[i].icon, accent, bar);
    button->setObjectName(tabs[i].name);
    button->setLabel(tabs[i].label);
    // onTap and the index are copied, so the caller's arguments need not outlive the call. onTap
    // is called without a check and must not be empty.
    QObject::connect(button, &QAbstractButton::clicked, bar, [onTap, i] {
      sfx(Sfx::tap);
      onTap(static_cast<int>(i));
    });
    buttons.push_back(button);
    row->addWidget(button);
  }
  return buttons;
}

}  // namespace dravik
