#pragma once
// The kit's on-and-off controls: a row with a switch, a row with a check box
// and a chip that is chosen or not. Each shows what it was given and reports a
// tap through its callback; the caller keeps the value and rebuilds or calls
// setOn / setChecked / setSelected.

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>

namespace dravik {

struct SwitchRowOptions {
  QString title;
  QString subtitle;  // empty: none
  bool on = false;
  bool enabled = true;  // false: drawn at 0.45 and ignores taps
  std::function<void(bool)> onChanged;
  QColor color;  // invalid: the kit's green
};

/// Title and subtitle at the start, a switch at the end; a tap anywhere on the row flips it.
class SwitchRow : public QAbstractButton {
  Q_OBJECT

 public:
  explicit SwitchRow(SwitchRowOptions options, QWidget* parent = nullptr);

  bool on() const { return isChecked(); }
  void setOn(bool on);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SwitchRowOptions options_;
};

struct CheckRowOptions {
  QString title;
  QString subtitle;      // empty: none
  QColor subtitleColor;  // invalid: grey
  bool checked = false;
  bool enabled = true;  // false: the box cannot change; drawn at 0.45
  std::function<void(bool)> onChanged;
  QColor color;  // invalid: the kit's green
};

/// A compact row with a check box at the start, then title and subtitle.
class CheckRow : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CheckRow(CheckRowOptions options, QWidget* parent = nullptr);

  void setChecked(bool checked);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CheckRowOptions options_;
};

struct ChoiceChipOptions {
  QString label;
  bool selected = false;
  bool enabled = true;
  std::function<void()> onTap;
  QColor color;  // invalid: the kit's sky
};

/// A rounded label; chosen it is filled in its colour, else outlined.
class ChoiceChip : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ChoiceChip(ChoiceChipOptions options, QWidget* parent = nullptr);

  bool selected() const { return options_.selected; }
  void setSelected(bool selected);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ChoiceChipOptions options_;
};

}  // namespace dravik
