#pragma once
// The force estimate shown beside an army choice: what the defence of a
// province looks like from what we know of it, what a clear win needs and
// our odds with the strength chosen.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace dravik {

class GameController;
struct ForceAssessment;

/// What the box shows of an assessment.
struct AssessmentView {
  QColor color;
  QString result;                      // "دفاعهم سري" or the win chance
  std::optional<QString> defenseLine;  // none while secret
  QString strengthLine;
  std::optional<double> meter;  // 0 … 1; none while secret
  std::vector<QString> notes;   // each "• " + note
};
AssessmentView assessmentView(const ForceAssessment& assessment);

/// The estimate of `CoalitionSystem::assess` for the player against `province` with `strength`.
class AssessmentBox : public QWidget {
  Q_OBJECT

 public:
  AssessmentBox(GameController& controller, int province, double strength, QWidget* parent = nullptr);

  const AssessmentView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AssessmentView view_;
};

}  // namespace dravik
