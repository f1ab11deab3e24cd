#include "app/kelvora_app.h"

#include <QPainter>
#include <QVBoxLayout>

#include "app/placeholder_page.h"
#include "core/theme/app_theme.h"
#include "core/theme/medieval_look.h"
#include "ui/animation.h"
#include "ui/overlay.h"
#include "ui/page_stack.h"

namespace dravik {
namespace {

// The old look, fading out over the new one.
class CrossFade : public QWidget {
 public:
  CrossFade(QPixmap old, QWidget* parent)
      : QWidget(parent),
        old_(std::move(old)),
        run_(new AnimationController(KelvoraApp::kThemeChangeMs, this)) {
    setObjectName(QStringLiteral("theme-cross-fade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(parent->rect());
    connect(run_, &AnimationController::valueChanged, this, [this] { update(); });
    connect(run_, &AnimationController::finished, this, [this] { deleteLater(); });
    show();
    raise();
    run_->forward();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setOpacity(1.0 - run_->value());
    painter.drawPixmap(0, 0, old_);
  }

 private:
  QPixmap old_;
  AnimationController* run_;
};

}  // namespace

KelvoraApp::KelvoraApp(const PageFactory& firstScreen, QWidget* parent)
    : QWidget(parent), pages_(new PageStack(this)), overlay_(new Overlay(this)) {
  setObjectName(QStringLiteral("kelvora-app"));
  setWindowTitle(QString::fromUtf8(kTitle));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_);
  applyTheme(currentTheme());
  connect(&MedievalLook::instance(), &MedievalLook::activeChanged, this, &KelvoraApp::lookChanged_);
  pages_->push(firstScreen ? firstScreen() : new PlaceholderPage);
  // The request for the immersive mode on resume has nothing to hide on a desktop window.
}

ThemeData KelvoraApp::currentTheme() {
  // Built afresh each time, so the medieval changes always start from the plain dark theme.
  return MedievalLook::active() ? MedievalLook::theme(AppTheme::dark()) : AppTheme::dark();
}

void KelvoraApp::lookChanged_() {
  if (fade_) delete fade_.data();
  QPixmap old = grab();
  applyTheme(currentTheme());
  fade_ = new CrossFade(std::move(old), this);
}

}  // namespace dravik
