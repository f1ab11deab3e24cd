#pragma once
// The small widgets the buildings sheet's tabs share: the category chip, the tinted box, the folding
// header, the city chip, and the helpers that label, add and open from them.

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <functional>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/buildings_sheet.h"
#include "features/economy/capacity_panel.h"
#include "game/game_controller.h"
#include "ui/icons.h"
#include "ui/widgets.h"

#include "model/enum_table.h"
#include "rules/buildings.h"

namespace dravik {

inline QString buildingsKey(BuildingType type) {
  return qtext(toName(type));
}

inline QString buildingsKey(BuildingCategory category) {
  return qtext(toName(category));
}

inline QLabel* buildingsLabel(const QString& text, double size, int weight, const QColor& color,
                              QWidget* parent) {
  QLabel* label = plainLabel(text, size, weight, color, parent);
  label->setWordWrap(true);
  return label;
}

/// A category chip: icon and label; the chosen one filled teal with both in black.
class BuildingsChip : public QAbstractButton {
 public:
  BuildingsChip(const BuildingsChipView& chip, QWidget* parent)
      : QAbstractButton(parent),
        icon_(chip.category ? capacityCategoryIcon(*chip.category) : iconNamed("grid_view")),
        selected_(chip.selected) {
    setObjectName(QStringLiteral("buildings-chip-") + chip.key);
    setText(chip.label);
    setCheckable(true);
    setChecked(chip.selected);
    setCursor(Qt::PointingHandCursor);
  }
  QSize sizeHint() const override {
    return {static_cast<int>(KitText(12.5, 700).advance(text())) + 12 + 18 + 6 + 14, 34};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(selected_ ? argb(Kit::teal) : withAlpha(Kit::teal, 0.45), 1));
    p.setBrush(selected_ ? argb(Kit::teal) : withAlpha(Kit::teal, 0.06));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor content = selected_ ? QColor(Qt::black) : argb(Kit::teal);
    const Qt::LayoutDirection dir = layoutDirection();
    const QRect whole = rect();
    auto visual = [&](QRectF r) { return QRectF(QStyle::visualRect(dir, whole, r.toRect())); };
    paintIcon(p, visual(QRectF(12, (whole.height() - 18) / 2.0, 18, 18)), icon_, 16, content);
    QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
    option.setTextDirection(dir);
    option.setWrapMode(QTextOption::NoWrap);
    p.setPen(selected_ ? QColor(Qt::black) : QColor(Qt::white));
    KitText(12.5, 700).draw(p, visual(QRectF(36, 0, whole.width() - 46, whole.height())), text(), option);
  }

 private:
  Icon icon_;
  bool selected_;
};

/// A rounded box tinted with a colour, around its layout.
class BuildingsBox : public QWidget {
 public:
  BuildingsBox(QColor fill, QColor border, QWidget* parent)
      : QWidget(parent), fill_(std::move(fill)), border_(std::move(border)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border_.isValid() ? QPen(border_, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill_.isValid() ? fill_ : eraCardColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }

 private:
  QColor fill_;
  QColor border_;
};

/// A header that folds its body in and out, with a chevron at the end. The body is filled by `fill` when
/// it first opens, so a folded group of a large country builds none of its rows. The header's content is
/// filled in place (`content()`), not built elsewhere and moved in: a move restyles the moved tree again.
class BuildingsFold : public QAbstractButton {
 public:
  BuildingsFold(QWidget* body, bool open, std::function<void()> fill, std::function<void(bool)> toggled,
                QWidget* parent)
      : QAbstractButton(parent),
        body_(body),
        open_(open),
        fill_(std::move(fill)),
        toggled_(std::move(toggled)) {
    // A button's own policy would make its full width its least: the header must shrink with the sheet.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    content_ = new QWidget(this);
    row->addWidget(content_, 1);
    chevron_ = new IconView(iconNamed(open ? "expand_less" : "expand_more"), 22, argb(Kit::grey), this);
    row->addWidget(chevron_, 0, Qt::AlignVCenter);
    show_();
    connect(this, &QAbstractButton::clicked, this, [this] {
      open_ = !open_;
      show_();
      chevron_->setIcon(iconNamed(open_ ? "expand_less" : "expand_more"));
      if (toggled_) toggled_(open_);
    });
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }
  QSize minimumSizeHint() const override { return layout()->minimumSize(); }
  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent*) override {}

 private:
  // Filled while still hidden: the new rows are then shown, and styled, with their body in one pass.
  void show_() {
    if (open_ && fill_) std::exchange(fill_, nullptr)();
    body_->setVisible(open_);
  }

  QWidget* content_ = nullptr;
  QWidget* body_;
  bool open_;
  std::function<void()> fill_;
  std::function<void(bool)> toggled_;
  IconView* chevron_ = nullptr;
};

/// A small chip of a city card: the type's icon and its text.
class CityChip : public QWidget {
 public:
  CityChip(int province, const CityChipView& chip, QWidget* parent)
      : QWidget(parent), icon_(buildingIcon(chip.type)), text_(chip.text) {
    setObjectName(QStringLiteral("city-chip-") + QString::number(province) + u'-' + buildingsKey(chip.type));
  }
  QSize sizeHint() const override {
    return {static_cast<int>(QFontMetricsF(kitFont(12, 600)).horizontalAdvance(text_)) + 10 + 16 + 4 + 10,
            26};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withAlpha(Kit::teal, 0.3), 1));
    p.setBrush(withAlpha(Kit::teal, 0.08));
    p.drawRoundedRect(box, 8, 8);
    const Qt::LayoutDirection dir = layoutDirection();
    const QRect whole = rect();
    auto visual = [&](QRectF r) { return QRectF(QStyle::visualRect(dir, whole, r.toRect())); };
    paintIcon(p, visual(QRectF(8, (whole.height() - 16) / 2.0, 16, 16)), icon_, 15, argb(Kit::teal));
    QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
    option.setTextDirection(dir);
    option.setWrapMode(QTextOption::NoWrap);
    p.setFont(kitFont(12, 600));
    p.setPen(Qt::white);
    p.drawText(visual(QRectF(28, 0, whole.width() - 34, whole.height())), text_, option);
  }

 private:
  Icon icon_;
  QString text_;
};

/// Adds `w` above the column's closing stretch.
inline void addBuildingsRow(QVBoxLayout* column, QWidget* w) {
  column->insertWidget(column->count() - 1, w);
}

/// The province's sheet from a tap on its name.
inline void openBuildingsProvince(QWidget* from, GameController* controller, int province) {
  navigate(from, controller, ShowProvinceSheet{.province = province});
}

}  // namespace dravik
