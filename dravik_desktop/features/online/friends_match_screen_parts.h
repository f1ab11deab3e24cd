#pragma once
// The friends match page's own pieces, shared by the page and its steps: its text and field makers and
// the painted boxes, choice cards, chips and rows it builds from.

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/icons.h"
#include "ui/widgets.h"

namespace dravik {

inline constexpr unsigned int kFieldFill = 0xFF111C30;

QLabel* matchText(const QString& text, double size, int weight, const QColor& colour, QWidget* parent);
QLineEdit* matchField(const QString& name, const QString& hint, QWidget* parent);
/// A field with its label above it.
QWidget* matchLabelled(const QString& label, Icon icon, QLineEdit* field, QWidget* parent);

/// A rounded box painted in a colour's wash with its edge.
class Tinted : public QWidget {
 public:
  Tinted(QColor colour, double fill, QWidget* parent) : QWidget(parent), colour_(colour), fill_(fill) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, withOpacity(colour_, fill_));
    g.setColorAt(1, withOpacity(colour_, fill_ / 3));
    p.setPen(QPen(withOpacity(colour_, 0.7), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  }

 private:
  QColor colour_;
  double fill_;
};

/// A large choice card (`BigChoice`): icon, title, grey subtitle and a chevron.
class BigChoice : public QAbstractButton {
 public:
  BigChoice(const char* icon, const QString& title, const QString& subtitle, QColor colour, QWidget* parent)
      : QAbstractButton(parent), colour_(colour) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(96);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(new IconView(iconNamed(icon), 40, colour, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(matchText(title, 17, 900, Qt::white, this));
    texts->addWidget(matchText(subtitle, 12.5, 500, argb(Kit::grey), this));
    row->addLayout(texts, 1);
    row->addWidget(new IconView(iconNamed("chevron_left"), 24, argb(Kit::grey), this));
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, withOpacity(colour_, 0.28));
    g.setColorAt(1, withOpacity(colour_, 0.08));
    p.setPen(QPen(withOpacity(colour_, 0.6), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
  }

 private:
  QColor colour_;
};

/// A chip of a row of choices; the chosen one filled in amber.
class Chip : public QAbstractButton {
 public:
  Chip(const QString& text, bool chosen, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setChecked(chosen);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    return {QFontMetrics(kitFont(14, 800)).horizontalAdvance(text()) + 28, 40};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(isChecked() ? argb(Kit::amber) : QColor(0x33, 0x41, 0x55), 1));
    p.setBrush(isChecked() ? withOpacity(argb(Kit::amber), 0.22) : argb(kFieldFill));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setFont(kitFont(14, 800));
    p.setPen(isChecked() ? argb(Kit::amber) : QColor(Qt::white));
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

/// A whole row that acts as one button: its children let the clicks through.
class MainMenuTapRow : public QAbstractButton {
 public:
  explicit MainMenuTapRow(QWidget* parent) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }
  void seal() {
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
  QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

 protected:
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace dravik
