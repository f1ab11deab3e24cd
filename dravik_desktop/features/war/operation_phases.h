#pragma once
// The row of an operation's phases as chips: what each chip reads, which phases the era fights, and
// the wrapping row the card and the report draw.

#include <QString>
#include <QWidget>

#include <vector>

#include "rules/doctrines.h"

namespace dravik {

struct PhaseChipView {
  QString text;  // the label, then " N ي" for a phase with planned days
  const char* icon = "";
  unsigned int color = 0;
  bool done = false;
  bool current = false;  // filled stronger than the others
};
/// Chips of the phases: before `current` done, at it current, after it to come; -1 previews them all.
/// Whether the game's era fights `phase`: 1200 has no cyber, air or missile phase.
bool phaseOfTheEra(OpPhase phase);
/// The chips of the phases the era fights, `current` counted among all of them.
std::vector<PhaseChipView> phaseChips(const std::vector<PhaseDef>& phases, int current);

/// The phases as a wrapping row of chips with a chevron between two; the row is named `name`,
/// its chips `name`-0, `name`-1 …
class PhaseTimeline : public QWidget {
  Q_OBJECT

 public:
  PhaseTimeline(const std::vector<PhaseDef>& phases, int current, QWidget* parent = nullptr,
                const QString& name = QStringLiteral("phase-timeline"));

  const std::vector<PhaseChipView>& chips() const { return chips_; }

 private:
  std::vector<PhaseChipView> chips_;
};

}  // namespace dravik
