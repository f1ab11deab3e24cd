#pragma once
// A count the player taps to change, and the dialog that asks for it.

#include <QAbstractButton>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace dravik {

class DialogRoute;

/// The whole number typed in `text` (see `readNumber`), clamped to 0 … `maximum`; nothing when it is not one.
std::optional<qint64> readCount(const QString& text, qint64 maximum);

/// The count dialog: cancel gives nothing, the "all" action the maximum, "تم" or Enter the
/// reading of the field. `done` is called once when it closes; nullptr (and no call) without an overlay.
DialogRoute* askCount(QWidget* context, const QString& title, qint64 current, qint64 maximum,
                      std::function<void(std::optional<qint64>)> done);

struct CountTapOptions {
  qint64 value = 0;
  qint64 maximum = 0;
  QString dialogTitle;
  std::function<void(qint64)> onChanged;
  bool showMaximum = false;
};

/// The count with an edit mark; a tap opens the count dialog while the maximum is above 0.
class CountTap : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CountTap(CountTapOptions options, QWidget* parent = nullptr);

  QString shownText() const;
  qint64 value() const { return options_.value; }
  /// Shows another count; the maximum stays.
  void setValue(qint64 value);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QString shownText(const CountTapOptions& options);
  /// The width the count is drawn in.
  int textRoom_() const;

  CountTapOptions options_;
};

}  // namespace dravik
