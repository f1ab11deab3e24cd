#include "desktop/desktop_frame.h"

#include <QVBoxLayout>

namespace dravik {

DesktopFrame::DesktopFrame(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(child_);
  setWindowTitle(child_->windowTitle());
  resize(1280, 800);
}

}  // namespace dravik
