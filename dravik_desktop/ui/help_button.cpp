#include "ui/help_button.h"

#include <utility>

#include "ui/navigator.h"

namespace dravik {

HelpButton::HelpButton(QString topic, QWidget* parent)
    : IconButton(iconNamed("help_outline"), 22, parent), topic_(std::move(topic)) {
  setToolTip(QStringLiteral("شرح"));
  connect(this, &QAbstractButton::clicked, this,
          [this] { navigate(this, nullptr, ShowHelpSheet{.topic = topic_}); });
}

}  // namespace dravik
