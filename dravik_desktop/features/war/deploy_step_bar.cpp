/*
 * Builds a row of three custom-painted buttons that show how far the player has come and let him
 * step back. Each box compares its own step with the current one, both fixed when it is built, and
 * takes its colours, its check mark and whether it can be pressed from that. A change of step
 * therefore needs a new bar.
 */
#include "features/war/deploy_step_bar.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/icons.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

/// One box of the step bar: the current one in amber, a done one with a check and tappable, a later one
/// dimmed.
class DeployStepBox : public QAbstractButton {
 public:
  DeployStepBox(int step, int current, QWidget* parent)
      : QAbstractButton(parent), step_(step), current_(current) {
    // `step` indexes this array directly, so it must stay within 0 to 2, as the loop in
    // deployStepBar keeps it.
    static const char* const kLabels[] = {"الدولة", "المدينة", "الطريقة"};
    setText(QString::number(step + 1) + QStringLiteral(". ") + QString::fromUtf8(kLabels[step]));
    setObjectName(QStringLiteral("deploy-step-") + QString::number(step));
    // The current box is disabled as well as the later ones, and a disabled button emits no click,
    // so `back` only ever gets an earlier step.
    setEnabled(step < current);
    setCursor(step < current ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {90, 38}; }
  QSize minimumSizeHint() const override { return {40, 38}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor amber = argb(Kit::amber);
    const bool now = step_ == current_;
    const bool done = step_ < current_;
    // The inset of 1 leaves room for the outer half of the 2 px pen, which would otherwise be cut
    // off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(now || done ? QPen(amber, now ? 2 : 1.2) : QPen(withOpacity(argb(Kit::grey), 0.25), 1));
    p.setBrush(now ? withOpacity(amber, 0.22) : eraCardColor());
    if (!now && !done) p.setOpacity(0.55);
    p.drawRoundedRect(box, 10, 10);
    const QFont font = kitFont(12.5, 800);
    const QFontMetricsF fm(font);
    const double check = done ? 18 : 0;
    // At 90 px wide the box measures 88, so a done step has 88 - 16 - 18 = 54 px for its text, and
    // longer text is elided. The lower bound of 0 covers a very narrow box.
    const double textW = std::max(0.0, std::min(fm.horizontalAdvance(text()) + 1, box.width() - 16 - check));
    const double start = box.center().x() - (textW + check) / 2;
    const Qt::LayoutDirection dir = layoutDirection();
    // Positions are worked out left to right and mirrored here for Arabic: in a 90 px box an icon
    // spanning 10 to 26 moves to 64 to 80.
    const auto visual = [&](QRectF r) {
      return dir == Qt::RightToLeft ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r;
    };
    if (done)
      paintIcon(p, visual(QRectF(start, box.center().y() - 8, 16, 16)), iconNamed("check"), 16,
                argb(Kit::green));
    p.setFont(font);
    p.setPen(now || done ? QColor(Qt::white) : argb(Kit::grey));
    QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
    option.setTextDirection(dir);
    option.setWrapMode(QTextOption::NoWrap);
    p.drawText(visual(QRectF(start + check, box.top(), textW, box.height())),
               fm.elidedText(text(), Qt::ElideRight, textW), option);
  }

 private:
  int step_;
  int current_;
};

}  // namespace

QWidget* deployStepBar(const DeploySheetSteps& steps, QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("deploy-steps"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  for (int step = 0; step < 3; ++step) {
    auto* box = new DeployStepBox(step, steps.current, bar);
    // The callback and the step are copied into the lambda, so `steps` need not outlive this call.
    // An empty callback makes the press do nothing.
    QObject::connect(box, &QAbstractButton::clicked, bar, [back = steps.back, step] {
      if (back) back(step);
    });
    row->addWidget(box, 1);
  }
  return bar;
}

}  // namespace dravik
