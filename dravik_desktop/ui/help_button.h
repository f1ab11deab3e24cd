#pragma once
// The small help button that panels put in their header: it asks the
// navigator for the game's guide on the panel's own topic.

#include <QString>

#include "ui/icons.h"

namespace dravik {

/// The help icon with the tooltip "شرح"; a press opens the sheet on its topic.
class HelpButton : public IconButton {
  Q_OBJECT

 public:
  explicit HelpButton(QString topic, QWidget* parent = nullptr);

  const QString& topic() const { return topic_; }

 private:
  QString topic_;
};

}  // namespace dravik
