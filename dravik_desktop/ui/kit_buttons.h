#pragma once
// The kit's painted buttons: the base that draws a look (fill, border, icon and label) and the
// tapping kinds panels use, each with its own look.

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>

#include "ui/icons.h"

namespace dravik {

/// A painted button: optional fill and border, the icon and then the label.
class KitButton : public QAbstractButton {
  Q_OBJECT

 public:
  struct Look {
    QColor fill;     // invalid: none
    QColor border;   // invalid: none
    QColor content;  // icon and label
    int iconSize = 18;
    int labelSize = 14;
    int weight = 800;
    int padX = 16;
    int padY = 13;
  };

  KitButton(const QString& label, Icon icon, QWidget* parent = nullptr);

  QString label() const { return text(); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  /// The look in the button's current state (enabled or not).
  virtual Look look() const = 0;
  void paintEvent(QPaintEvent* event) override;

 private:
  Icon icon_;
};

struct ButtonOptions {
  QString label;
  std::function<void()> action;  // none: disabled
  Icon icon;
  QColor color;  // invalid: the button's own default
  bool expand = false;
  bool compact = false;
};

/// The kit's buttons: a light haptic (none on the desktop) and the tap sound come before the action.
class TapButton : public KitButton {
  Q_OBJECT

 public:
  TapButton(const ButtonOptions& options, QColor defaultColor, QWidget* parent);

 protected:
  QColor color_;
  bool compact_;

 private:
  std::function<void()> action_;
};

class PrimaryButton : public TapButton {
  Q_OBJECT

 public:
  explicit PrimaryButton(const ButtonOptions& options, QWidget* parent = nullptr);

 protected:
  Look look() const override;
};

class GhostButton : public TapButton {
  Q_OBJECT

 public:
  explicit GhostButton(const ButtonOptions& options, QWidget* parent = nullptr);

 protected:
  Look look() const override;
};

/// A label in its colour, without fill or border: the action of a card's header or a tile.
class TextButton : public TapButton {
  Q_OBJECT

 public:
  explicit TextButton(const ButtonOptions& options, QWidget* parent = nullptr);

 protected:
  Look look() const override;
};

/// A red label in bold, grey while disabled: the stop of work under way on a card.
class StopTextButton : public TapButton {
  Q_OBJECT

 public:
  explicit StopTextButton(const ButtonOptions& options, QWidget* parent = nullptr);

 protected:
  Look look() const override;
};

}  // namespace dravik
