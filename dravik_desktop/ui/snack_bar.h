#pragma once
// A short note floating at the bottom of the window in the theme's inverse
// colours; a new one replaces the one on screen.

#include <QString>
#include <QWidget>

#include <memory>

namespace dravik {

class UiTimer;

class SnackBar : public QWidget {
  Q_OBJECT

 public:
  SnackBar(QString text, QWidget* parent = nullptr);
  ~SnackBar() override;

  const QString& text() const { return text_; }
  /// Places it on its host and takes it away after `durationMs`.
  void start(int durationMs);
  void remove();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place_();

  QString text_;
  std::unique_ptr<UiTimer> timer_;
};

/// Shows `text` for `durationMs` on the overlay of `context`; nothing when none is reachable.
void showSnackBar(QWidget* context, const QString& text, int durationMs);

/// The snack bar now on screen, or nullptr.
SnackBar* currentSnackBar();

}  // namespace dravik
