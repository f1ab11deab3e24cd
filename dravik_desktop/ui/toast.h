#pragma once
// One short message at the top of the window, green or red, for a time that
// grows with its length. A new toast replaces the one on screen at once.

#include <QString>
#include <QWidget>

#include <functional>

namespace dravik {

class AnimationController;

class Toast : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kEntranceMs = 220;

  Toast(QString text, bool error, std::function<void()> onDone, QWidget* parent = nullptr);

  /// How long a text stays on screen before it leaves: 2200 ms plus 30 per UTF-16 code unit, at most 6000.
  static int displayTimeMs(const QString& text);

  const QString& text() const { return text_; }
  bool error() const { return error_; }
  AnimationController& entrance() const { return *entrance_; }
  AnimationController& life() const { return *life_; }

  QSize sizeHint() const override;

  /// Starts the life and the entrance; called once the toast is on the overlay.
  void start();
  /// Takes the toast off screen at once; its runs are cancelled and do nothing more.
  void remove();
  bool removed() const { return removed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void place_();
  void lifeEnded_(bool completed);
  int boxHeightFor_(int width) const;
  QFont textFont_() const;

  QString text_;
  bool error_;
  std::function<void()> onDone_;
  AnimationController* entrance_;
  AnimationController* life_;
  bool started_ = false;
  bool removed_ = false;
  bool pressed_ = false;
};

/// Shows `text` as the current toast (the failure style when `error`); nothing when no overlay is reachable.
void showToast(QWidget* context, const QString& text, bool error = false);

/// The toast now on screen, or nullptr.
Toast* currentToast();

}  // namespace dravik
