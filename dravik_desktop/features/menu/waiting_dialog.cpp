#include "features/menu/waiting_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

#include "core/theme/color_mix.h"
#include "features/menu/main_menu_model.h"
#include "ui/dialog_route.h"

namespace dravik {
namespace {

// The ring does not turn: the work it waits for may block the thread.
class WaitingRing : public QWidget {
 public:
  explicit WaitingRing(QWidget* parent) : QWidget(parent) { setFixedSize(36, 36); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(argb(MenuColors::amber), 3.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawArc(QRectF(rect()).adjusted(3, 3, -3, -3), 90 * 16, 270 * 16);
  }
};

}  // namespace

DialogRoute* showWaitingDialog(QWidget* context, const QString& objectName, const QString& text) {
  auto* route = new DialogRoute(false, {});
  route->setObjectName(objectName);
  auto* row = new QHBoxLayout;
  row->setSpacing(14);
  row->addWidget(new WaitingRing(route->box()));
  QLabel* label = dialogText(text, objectName + QStringLiteral("-text"), route->box());
  label->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
  // On one line where the window allows; the dialog wraps it only when it must.
  label->setMinimumWidth(std::min(QFontMetrics(label->font()).horizontalAdvance(label->text()) + 2, 420));
  row->addWidget(label, 1);
  route->content()->addLayout(row);
  return showDialogRoute(context, route) ? route : nullptr;
}

}  // namespace dravik
