#pragma once
// The small live views of the game page, each on a timer of its own that runs
// only while the view is on screen: the round's clock, the time strip with
// the date (and online the length of a day and the countdown to the next),
// and one tile of the toast column that leaves after 5 s.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

#include "game/game_controller.h"

namespace dravik {

class UiTimer;

/// A view whose timer runs every `periodMs` while it is shown and stops when it leaves the screen.
class LiveView : public QWidget {
  Q_OBJECT

 public:
  LiveView(int periodMs, QWidget* parent);
  ~LiveView() override;

  bool timerRunning() const;

 protected:
  virtual void onTick() = 0;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int periodMs_;
  std::unique_ptr<UiTimer> timer_;
};

/// True while `view` is shown and no full page covers its game page.
bool tickersEnabledFor(const QWidget* view);

/// The time left in the round, in a pill; only placed in an online round.
class OnlineClock : public LiveView {
  Q_OBJECT

 public:
  static constexpr int kPeriodMs = 20000;

  explicit OnlineClock(GameController& controller, QWidget* parent = nullptr);

  /// Whole days + "ي", else whole hours + "س", else whole minutes + "د".
  static QString label(std::chrono::milliseconds remaining);
  /// What a tap shows.
  QString tipText() const;
  void rebuild();

 protected:
  void onTick() override { rebuild(); }
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<GameController> controller_;
  QString label_;
  bool online_ = true;
};

/// The date under the top bar; online also the day's length and the countdown to the next day.
class TimeStrip : public LiveView {
  Q_OBJECT

 public:
  static constexpr int kPeriodMs = 1000;

  explicit TimeStrip(GameController& controller, QWidget* parent = nullptr);

  /// Minutes, padded to two digits, ":" and the seconds left over: 75 s → "01:15".
  static QString countdown(std::chrono::milliseconds left);
  /// The round's real minutes per day online, else the game settings'.
  double minutesPerDay() const;
  void rebuild();

 protected:
  void onTick() override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPointer<GameController> controller_;
  bool tickersAtBuild_ = true;
  bool builtOnline_ = false;  // whether the pieces on screen are the online ones
};

/// The text of the time explanation; without online figures while a day has no real length.
QString pauseExplanation(const GameController& controller, double minutesPerDay);
/// The dialog "الوقت في اللعبة" with its single button "فهمت"; false without an overlay.
bool explainPause(QWidget* context, const GameController& controller, double minutesPerDay);

/// One notice of the toast column; `onExpire` runs once, 5 s after the tile was made.
class ToastTile : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLifeMs = 5000;

  ToastTile(NoticePtr notice, std::function<void()> onTap, std::function<void()> onExpire,
            QWidget* parent = nullptr);
  ~ToastTile() override;

  const NoticePtr& notice() const { return notice_; }
  /// Redraws for the same notice; the deadline stays the first one.
  void rebuild();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  NoticePtr notice_;
  std::function<void()> onTap_;
  std::function<void()> onExpire_;
  std::unique_ptr<UiTimer> timer_;
};

/// The icon name and colour of a notice kind.
struct NoticeLook {
  const char* icon;
  unsigned int color;
};
NoticeLook noticeLook(NoticeKind kind);

}  // namespace dravik
