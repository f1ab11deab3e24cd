#pragma once
// The deployment planner's step bar: a box per step, the shown one in amber.

#include <QWidget>

#include <functional>

namespace dravik {

/// The step bar: the step shown (0 … 2); earlier boxes go back, later ones are dead.
struct DeploySheetSteps {
  int current = 0;
  std::function<void(int step)> back;
};
/// The bar of the three steps, named "deploy-steps"; a tap on a done step goes back to it.
QWidget* deployStepBar(const DeploySheetSteps& steps, QWidget* parent);

}  // namespace dravik
