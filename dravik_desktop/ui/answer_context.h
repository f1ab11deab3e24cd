#pragma once
// Where a panel's command answer is shown.

class QWidget;

namespace dravik {

/// Where a command's answer is toasted: the sheet around `view`, else its window, so the toast
/// still shows when the rebuild that the command causes has replaced `view`.
QWidget* answerContext(QWidget* view);

}  // namespace dravik
