/*
 * Builds the draw dialog, shows it over the given widget and lets the country's name swing in.
 * Closing the route, by its button for instance, runs `closed`; when the route cannot be shown,
 * the function runs `closed` itself.
 */
#include "features/online/country_reveal_dialog.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/dialog_route.h"
#include "ui/flags.h"
#include "ui/widgets.h"

namespace dravik {

void revealCountry(QWidget* context, const QString& countryAr, std::function<void()> closed) {
  auto* route = new DialogRoute(false, [closed](const QVariant&) {
    if (closed) closed();
  });
  route->setObjectName(QStringLiteral("lobby-draw"));
  QWidget* box = route->box();
  QBoxLayout* content = route->content();
  content->addWidget(new IconView(iconNamed("flag"), 44, argb(Kit::amber), box), 0, Qt::AlignHCenter);
  content->addWidget(centredLabel(plainLabel(qtext("قرعة الزنتار"), 18, 900, Qt::white, box)));
  content->addWidget(centredLabel(plainLabel(qtext("أوكل إليك الشعب قيادة"), 13, 600, argb(Kit::grey), box)));
  QLabel* country = centredLabel(plainLabel(countryAr, 30, 900, argb(Kit::amber), box));
  country->setObjectName(QStringLiteral("draw-country"));
  // Keeps the row at least 52 high while the font is still small, so the texts below move less as
  // the name grows.
  country->setMinimumHeight(52);
  content->addWidget(country);
  // The name grows from 0.6 of its size with an elastic swing.
  auto* grow = new QVariantAnimation(country);
  grow->setStartValue(0.6);
  grow->setEndValue(1.0);
  grow->setDuration(700);
  grow->setEasingCurve(QEasingCurve::OutElastic);
  QObject::connect(grow, &QVariantAnimation::valueChanged, country, [country](const QVariant& v) {
    // The size runs from 30 × 0.6 = 18 to 30, and the elastic curve passes 30 briefly before it
    // settles. The floor of 0.1 keeps the size at 3 or more.
    country->setFont(kitFont(30 * std::max(0.1, v.toDouble()), 900));
  });
  content->addWidget(
      dialogText(qtext("العالم يتحرك حتى وأنت غائب. ابنِ وتحالف وتصدّر الترتيب قبل نهاية الجولة!"),
                 QStringLiteral("draw-text"), box));
  // The button's action may run when the route is already gone, so it holds a guarded pointer.
  QPointer<DialogRoute> guard = route;
  auto* go = new PrimaryButton({.label = qtext("إلى القيادة"),
                                .action =
                                    [guard] {
                                      if (guard) guard->close();
                                    },
                                .icon = iconNamed("play_arrow"),
                                .color = argb(Kit::amber),
                                .expand = true},
                               box);
  go->setObjectName(QStringLiteral("draw-go"));
  content->addWidget(go);
  if (!showDialogRoute(context, route)) {
    // Tells the caller even though nothing appeared, so a flow that waits for `closed` goes on.
    if (closed) closed();
    return;
  }
  route->growIn();
  // The animation deletes itself after its 700 ms; if the dialog goes earlier, it goes with the
  // label that owns it.
  grow->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace dravik
