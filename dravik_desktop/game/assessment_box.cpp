/*
 * Turns a force assessment into texts, a colour and a meter value, then lays them out as a box.
 * assessmentView does the conversion without touching any widget; the constructor gets the
 * assessment from the engine, stores the resulting view and builds labels from it once. The
 * optional fields of the view decide which rows exist, and its colour is used again on every
 * repaint.
 */
#include "game/assessment_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "ui/format.h"
#include "ui/icons.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/war/coalition_system.h"
#include "model/game_state.h"

namespace dravik {

AssessmentView assessmentView(const ForceAssessment& a) {
  AssessmentView view;
  // The order matters: secrecy wins over any numbers, then enough power wins over the odds. With
  // 100 needed, a force of 120 is green; a force of 80 is amber at a chance of 0.5 and red at 0.3.
  const unsigned int color = a.hidden                         ? Kit::amber
                             : a.attackPower >= a.powerNeeded ? Kit::green
                             : a.winChance >= 0.45            ? Kit::amber
                                                              : Kit::red;
  view.color = argb(color);
  // A secret defence leaves `defenseLine` and `meter` unset, and the constructor skips those rows,
  // so no estimate of the enemy leaks through the layout.
  if (a.hidden) {
    view.result = QStringLiteral("دفاعهم سري");
    view.strengthLine = QStringLiteral("قوة قواتنا المختارة: ") + Fmt::count(a.attackPower);
  } else {
    // `winChance` is a fraction and is scaled here, so 0.456 reads 46%; `knows` below is printed
    // as a percentage already.
    view.result =
        QStringLiteral("فرصة النصر ") + QString::number(std::lround(a.winChance * 100)) + QStringLiteral("%");
    view.defenseLine = QStringLiteral("دفاع العدو المتوقع: ") + Fmt::count(a.defenseLow) +
                       QStringLiteral(" – ") + Fmt::count(a.defenseHigh) +
                       QStringLiteral(" (دقة معلوماتنا ") + QString::number(std::lround(a.knows)) +
                       QStringLiteral("%)");
    view.strengthLine = QStringLiteral("المطلوب لنصر واضح: ") + Fmt::count(a.powerNeeded) +
                        QStringLiteral(" · قواتنا المختارة: ") + Fmt::count(a.attackPower);
    // Nothing needed means a full meter, which also avoids dividing by zero. Otherwise 80 against
    // 100 gives 0.8, and 150 against 100 stops at 1.
    view.meter = a.powerNeeded <= 0 ? 1.0 : std::clamp(a.attackPower / a.powerNeeded, 0.0, 1.0);
  }
  for (const std::string& note : a.notes)
    view.notes.push_back(QStringLiteral("• ") + QString::fromStdString(note));
  return view;
}

AssessmentBox::AssessmentBox(GameController& controller, int province, double strength, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("assessment-box"));
  const GameState& state = controller.state();
  // The sign is tested before the cast, since -1 as a size_t would become a huge index.
  const bool known = province >= 0 && static_cast<std::size_t>(province) < state.provinces.size();
  ForceAssessment assessment;
  if (known) {
    assessment = controller.sim().coalition().assess(state.player, province, strength);
  } else {
    // A province that is not there: nothing is known of it.
    assessment.hidden = true;
    assessment.attackPower = strength;
  }
  // Kept as a member because paintEvent needs the colour long after the labels are built.
  view_ = assessmentView(assessment);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("analytics"), 20, view_.color, this));
  // The stretch of 1 gives the title the spare width and pushes the result to the far end of the
  // row.
  head->addWidget(new LineText(QStringLiteral("تقدير القوات المطلوبة"), kitFont(14, 800), Qt::white, this),
                  1);
  QLabel* result = plainLabel(view_.result, 13, 800, view_.color, this);
  result->setObjectName(QStringLiteral("assessment-result"));
  head->addWidget(result);
  column->addLayout(head);
  if (view_.defenseLine) {
    QLabel* defense =
        wrappedLabel(*view_.defenseLine, 12, 600, 0xFFE2E8F0, QStringLiteral("assessment-defense"), this);
    column->addWidget(defense);
  }
  QLabel* strengthLine = plainLabel(view_.strengthLine, 12, 700, view_.color, this);
  strengthLine->setObjectName(QStringLiteral("assessment-strength"));
  strengthLine->setWordWrap(true);
  column->addWidget(strengthLine);
  if (view_.meter) {
    auto* meter = new MeterBar(*view_.meter, view_.color, 7, this);
    meter->setObjectName(QStringLiteral("assessment-meter"));
    column->addWidget(meter);
  }
  // Each label carries its index in the object name, from "assessment-note-0" on, so a single note
  // can be found.
  for (std::size_t i = 0; i < view_.notes.size(); ++i) {
    QLabel* note = wrappedLabel(view_.notes[i], 11, 500, Kit::grey,
                                QStringLiteral("assessment-note-") + QString::number(i), this);
    column->addWidget(note);
  }
}

void AssessmentBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(withOpacity(view_.color, 0.45), 1));
  painter.setBrush(withOpacity(view_.color, 0.08));
  // The half-pixel inset puts the centre of the one-pixel pen inside the widget, so the border is
  // not clipped at the edges.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace dravik
