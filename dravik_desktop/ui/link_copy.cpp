/*
 * Cuts the links out of a text with one shared pattern and gives each a button, placed by hand
 * instead of through a Qt layout. The same routine, flow_, measures for heightForWidth and places
 * for resizeEvent, so the height a parent is told matches the rows set at that width.
 */
#include "ui/link_copy.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

#include "core/theme/color_mix.h"
#include "ui/snack_bar.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr int kLinkCopyGap = 6;

const QRegularExpression& _linkPattern() {
  static const QRegularExpression pattern = [] {
    QString source = QStringLiteral("(https?://[^\\s،]+|www\\.[^\\s،]+");
    const QString domain = QString::fromUtf8(kShortLinkDomain);
    // Escaped, since a dot in the domain would otherwise match any character. An empty domain must
    // add nothing: its branch would begin at a bare slash and find "/or" in "and/or".
    if (!domain.isEmpty())
      source += QStringLiteral("|") + QRegularExpression::escape(domain) + QStringLiteral("/[^\\s،]+");
    source += QStringLiteral(")");
    return QRegularExpression(
        source, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  }();
  return pattern;
}

class CopyButton : public KitButton {
 public:
  CopyButton(const QString& label, QWidget* parent) : KitButton(label, iconNamed("content_copy"), parent) {}

 protected:
  Look look() const override {
    Look l;
    l.content = argb(Kit::sky);
    l.iconSize = 16, l.labelSize = 12, l.weight = 800, l.padX = 8, l.padY = 4;
    return l;
  }
};

}  // namespace

QStringList linksIn(const QString& text) {
  static const QString closing = QStringLiteral(".,!?؟)]»");
  QStringList links;
  for (auto it = _linkPattern().globalMatch(text); it.hasNext();) {
    QString link = it.next().captured(0);
    // Trims mark by mark from the end, so "x?)." shrinks to "x", while the same marks inside a
    // link stay.
    qsizetype end = link.size();
    while (end > 0 && closing.contains(link[end - 1])) --end;
    links.push_back(link.left(end));
  }
  return links;
}

LinkCopyButtons::LinkCopyButtons(const QString& text, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("link-copy"));
  const QStringList links = linksIn(text);
  if (links.isEmpty()) setFixedSize(0, 0);
  for (int i = 0; i < links.size(); ++i) {
    const QString& link = links[i];
    const QString label = links.size() == 1 ? QStringLiteral("نسخ الرابط") : QStringLiteral("نسخ ") + link;
    auto* button = new CopyButton(label, this);
    button->setObjectName(QStringLiteral("link-copy-%1").arg(i));
    // The link is captured by value, because the list it refers to is gone by the time of a press.
    connect(button, &QAbstractButton::clicked, this, [this, link] {
      QGuiApplication::clipboard()->setText(link);
      if (isVisible()) showSnackBar(this, QStringLiteral("نُسخ الرابط"), kNoticeMs);
    });
    buttons_.push_back(button);
  }
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Buttons in reading order, wrapping to a new row when the next does not fit.
int LinkCopyButtons::flow_(int width, bool apply) const {
  if (buttons_.isEmpty()) return 0;
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  for (QWidget* button : buttons_) {
    const QSize hint = button->sizeHint();
    const int w = std::min(hint.width(), std::max(0, width));
    // With a width of 200 and buttons 90 wide, the second starts at 96 and ends at 186; the third
    // would end at 282, so it opens a new row.
    if (x > 0 && x + w > width) {
      x = 0;
      y += rowHeight + kLinkCopyGap;
      rowHeight = 0;
    }
    // x counts from the reading side; visualRect mirrors it for a right-to-left layout, where x 0
    // is the right edge.
    if (apply) {
      button->setGeometry(
          QStyle::visualRect(layoutDirection(), QRect(0, 0, width, 1), QRect(x, y, w, hint.height())));
    }
    x += w + kLinkCopyGap;
    rowHeight = std::max(rowHeight, hint.height());
  }
  return y + rowHeight;
}

int LinkCopyButtons::heightForWidth(int width) const {
  return flow_(width, false);
}

QSize LinkCopyButtons::sizeHint() const {
  if (buttons_.isEmpty()) return {0, 0};
  int width = 0;
  // The gap after the last button comes off below, leaving exactly one unwrapped row.
  for (QWidget* button : buttons_) width += button->sizeHint().width() + kLinkCopyGap;
  return {width - kLinkCopyGap, heightForWidth(width - kLinkCopyGap)};
}

void LinkCopyButtons::resizeEvent(QResizeEvent*) {
  flow_(width(), true);
}

}  // namespace dravik
