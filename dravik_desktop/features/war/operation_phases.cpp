/*
 * Turns an operation's phase list and its position in that list into a wrapping row of coloured
 * chips. phaseChips settles the text, icon, colour and state of each chip and leaves out phases
 * the era does not fight; the timeline keeps that result and makes one painted chip per entry. It
 * is worked out once at construction, so an operation that moves on needs a new timeline.
 */
#include "features/war/operation_phases.h"

#include <QBoxLayout>
#include <QPainter>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/chip_wrap.h"
#include "ui/icons.h"
#include "ui/widgets.h"

#include "rules/era.h"

namespace dravik {
namespace {

struct PhaseLook {
  const char* label;
  const char* icon;
  unsigned int color;
};

// The strings are literals, so the pointers stay valid for the whole run and can be copied into
// chip views. The last return answers for a value outside the listed phases.
PhaseLook _phaseLook(OpPhase phase) {
  switch (phase) {
    case OpPhase::cyber:
      return {"الهجوم السيبراني", "memory", Kit::violet};
    case OpPhase::air:
      return {"الضربات الجوية", "flight_takeoff", Kit::sky};
    case OpPhase::missiles:
      return {"الموجات الصاروخية", "rocket", Kit::amber};
    case OpPhase::naval:
      return {"القصف البحري", "directions_boat", Kit::teal};
    case OpPhase::ground:
      return {"الهجوم البري", "shield", Kit::red};
  }
  return {"", "info", Kit::grey};
}

/// One chip of the timeline: its icon (a check once done) and its text, filled in its colour.
class PhaseChip : public QWidget {
 public:
  PhaseChip(PhaseChipView chip, QWidget* parent) : QWidget(parent), chip_(std::move(chip)) {
    setAccessibleName(chip_.text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    // Edge, icon, gap, text, edge: a text 60 wide gives 10 + 14 + 5 + 60 + 10 = 99. paintEvent
    // uses the same numbers, so change them together or the text gets clipped.
    return {10 + 14 + 5 + KitText(11.5, 700).wholeAdvance(chip_.text) + 10, 26};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = argb(chip_.color);
    p.setPen(QPen(withOpacity(color, chip_.current ? 0.9 : 0.4), 1));
    p.setBrush(withOpacity(color, chip_.current ? 0.3 : 0.14));
    // The half-pixel inset keeps the one-pixel outline inside the widget. At a height of 26 the
    // box is 25 high, and a radius of 12.5 rounds the ends fully.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Mirrored by hand for right-to-left. In a chip 99 wide the icon then starts at 75 and the
    // text fills 10 to 70; otherwise the icon starts at 10 and the text at 29.
    const QRect iconBox(rtl ? width() - 10 - 14 : 10, (height() - 14) / 2, 14, 14);
    paintIcon(p, iconBox, iconNamed(chip_.done ? "check" : chip_.icon), 14, color);
    p.setPen(color);
    const QRect text = rtl ? QRect(10, 0, width() - 10 - 14 - 5 - 10, height())
                           : QRect(10 + 14 + 5, 0, width() - 10 - 14 - 5 - 10, height());
    KitText(11.5, 700).draw(p, text, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, chip_.text);
  }

 private:
  PhaseChipView chip_;
};

}  // namespace

bool phaseOfTheEra(OpPhase phase) {
  // 1200 fights with armies and fleets alone: the engine passes over its cyber, air and missile phases
  // on their first day, and they are neither shown nor told.
  return !isMedieval() || phase == OpPhase::naval || phase == OpPhase::ground;
}

std::vector<PhaseChipView> phaseChips(const std::vector<PhaseDef>& phases, int current) {
  std::vector<PhaseChipView> chips;
  for (std::size_t i = 0; i < phases.size(); ++i) {
    if (!phaseOfTheEra(phases[i].phase)) continue;
    const PhaseLook look = _phaseLook(phases[i].phase);
    PhaseChipView chip;
    chip.text = qtext(look.label);
    // A phase with no planned days shows its label alone.
    if (phases[i].days >= 1)
      chip.text += QStringLiteral(" ") + QString::number(phases[i].days) + QStringLiteral(" ي");
    chip.icon = look.icon;
    // The index in the full list, not among the chips kept, so it can be compared with current.
    // With cyber, air and ground at current 2, the 1200 row holds only the ground chip, and it is
    // rightly the current one.
    const int at = static_cast<int>(i);
    chip.done = current >= 0 && at < current;
    chip.current = at == current;
    // Green for done, grey for still to come, its own colour when current. With current -1 no chip
    // is done or current and all keep their own colours; with current equal to the phase count all
    // are green.
    chip.color = chip.done ? Kit::green : (chip.current || current < 0) ? look.color : Kit::grey;
    chips.push_back(std::move(chip));
  }
  return chips;
}

PhaseTimeline::PhaseTimeline(const std::vector<PhaseDef>& phases, int current, QWidget* parent,
                             const QString& name)
    : QWidget(parent), chips_(phaseChips(phases, current)) {
  setObjectName(name);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* wrap = new ChipWrap(4, this);
  for (std::size_t i = 0; i < chips_.size(); ++i) {
    // One chevron before every chip but the first; the wrap owns it as its parent.
    if (i > 0) new IconView(iconNamed("chevron_left"), 14, argb(Kit::grey), wrap);
    auto* chip = new PhaseChip(chips_[i], wrap);
    chip->setObjectName(name + QStringLiteral("-") + QString::number(i));
  }
  frame->addWidget(wrap);
}

}  // namespace dravik
