#pragma once
// A modal dialog in the middle of the window over a dimming barrier: the kit's
// count and confirmation dialogs are built in one.

#include <QColor>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;

class QBoxLayout;

namespace dravik {

class PrimaryButton;

class DialogRoute : public QWidget {
  Q_OBJECT

 public:
  /// Receives the value the dialog closed with; an invalid value when it was dismissed.
  using Done = std::function<void(const QVariant&)>;

  /// `dismissible`: a tap on the barrier or the Escape key closes it with nothing.
  DialogRoute(bool dismissible, Done done, QWidget* parent = nullptr);

  /// The dialog's box; its layout holds the content, top to bottom.
  QWidget* box() const { return box_; }
  QBoxLayout* content() const;
  /// How long `growIn` takes: the standard dialog transition.
  static constexpr int kEntranceMs = 150;

  /// Shows the box growing from 85% of its size with a slight overshoot while it fades in.
  /// Its controls take input from the start.
  void growIn();
  /// Paints the box in `fill` instead of the theme's dialog colour; an invalid colour goes back to it.
  void setFill(const QColor& fill);
  /// Closes the dialog with `value`; later calls do nothing.
  void close(const QVariant& value = {});
  bool closed() const { return closed_; }
  bool dismissible() const { return dismissible_; }
  void relayout() { place_(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void place_();

  bool dismissible_;
  Done done_;
  bool closed_ = false;
  QWidget* box_;
};

/// Puts `route` on the overlay of `context`, laid out; false (and `route` deleted) when there is none.
bool showDialogRoute(QWidget* context, DialogRoute* route);

/// A dialog's paragraph: plain text in the box, wrapped.
QLabel* dialogText(const QString& text, const QString& objectName, QWidget* box);

/// Adds the closing row of a yes-or-no dialog to its content: a ghost button that
/// closes it with false, then a primary one that closes it with true (returned), in `yesColor`
/// when given.
PrimaryButton* addDialogChoice(DialogRoute* route, const QString& no, const QString& noName,
                               const QString& yes, const QString& yesName, const QColor& yesColor = {});

}  // namespace dravik
