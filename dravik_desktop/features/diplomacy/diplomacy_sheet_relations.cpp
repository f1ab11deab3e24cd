// The diplomacy sheet's relations tab: every country a row of one list model, drawn by one
// delegate, with the search and the filter above it.
#include <QAbstractListModel>
#include <QBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/diplomacy/diplomacy_sheet.h"
#include "features/diplomacy/proposal_card.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/services/audio_service.h"
#include "ui/card_list.h"
#include "ui/dialog_route.h"
#include "ui/era_card.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/sheet_body.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "model/game_state.h"

namespace dravik {

// ---- The relations list ------------------------------------------------------------------------

/// The rows of the relations tab. A redraw that keeps the same countries in the same order only
/// changes the rows' data, so the list keeps its place and draws no new rows.
class RelationsModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // Decides between two kinds of update by comparing countries position by position. If just B's
  // number changed in A, B, C, a single dataChanged goes out for row 1; if the new order is A, C,
  // B, the whole model resets.
  void setRows(std::vector<RelationRowView> rows) {
    // The sizes are compared first because this form of std::equal reads as many items from rows_
    // as rows holds, and would run past the end of a shorter rows_. Two empty lists count as the
    // same.
    const bool same =
        rows.size() == rows_.size() &&
        std::equal(rows.begin(), rows.end(), rows_.begin(),
                   [](const RelationRowView& a, const RelationRowView& b) { return a.country == b.country; });
    if (!same) {
      // Qt requires the data to change between these two calls. Views drop their selection and
      // indexes on a reset, which is why it is kept for a changed set or order of countries.
      beginResetModel();
      rows_ = std::move(rows);
      endResetModel();
      return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // An equal row sends no signal, so the view has no reason to repaint it. The comparison must
      // come before the move below, which empties the new row.
      if (rows[i] == rows_[i]) continue;
      rows_[i] = std::move(rows[i]);
      const QModelIndex at = index(static_cast<int>(i));
      Q_EMIT dataChanged(at, at);
    }
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat list has no children, so a valid parent must report zero rows, as Qt's models expect.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const RelationRowView& r = row(index.row());
    // The delegate paints straight from row(), so these roles serve other readers of the model,
    // such as accessibility tools.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return r.name;
    if (role == Qt::UserRole) return r.country;
    return {};
  }
  // A bad index, negative ones included, throws std::out_of_range here instead of reading stray
  // memory. The reference holds until the next setRows(), so don't keep it across a redraw.
  const RelationRowView& row(int at) const { return rows_.at(static_cast<std::size_t>(at)); }

 private:
  std::vector<RelationRowView> rows_;
};

namespace {

constexpr int kDipRowHeight = 58;
// The gap belongs to the row's own height: each item takes 58 + 6 = 64 pixels, and paint() leaves
// the lowest 6 empty.
constexpr int kDipRowGap = 6;

/// One country: flag, name over its standing, and the relation's meter and number at the end.
class RelationRow : public QStyledItemDelegate {
 public:
  // Rows are read from this model by row number, so the list must show this very model. A sorting
  // or filtering proxy between them would make index.row() point at another country.
  RelationRow(const RelationsModel& model, QWidget* list) : QStyledItemDelegate(list), model_(model) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {200, kDipRowHeight + kDipRowGap};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const RelationRowView& r = model_.row(index.row());
    const Qt::LayoutDirection dir = option.direction;
    const QRect whole = option.rect.adjusted(0, 0, 0, -kDipRowGap);
    // Boxes below are worked out as if the row ran left to right, then mirrored inside it when it
    // doesn't. In a row 300 wide starting at 0, a box at 12 that is 28 wide moves to 300 - 12 - 28
    // = 260. Any new element must pass through this too.
    const auto visual = [&](QRectF box) { return QRectF(QStyle::visualRect(dir, whole, box.toRect())); };
    // The view paints its rows with a shared painter, so the pen and font set here must not leak
    // into the next row.
    painter->save();
    paintEraCardRow(*painter, option, whole);

    const int left = whole.left();
    const int top = whole.top();
    const QPixmap& flag = flagOf(r.flag, painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
    // Measured in logical pixels, so a flag drawn at double density still takes its normal space
    // in the row.
    const QSizeF fs = flag.deviceIndependentSize();
    const QRectF flagBox =
        visual(QRectF(left + 12, top + (whole.height() - fs.height()) / 2.0, fs.width(), fs.height()));
    painter->drawPixmap(flagBox.topLeft(), flag);

    constexpr double kEnd = 90;
    const double textLeft = left + 12 + fs.width() + 10;
    // The text gets what is left between the flag and the 90 pixel end column. With left 0, right
    // 359 and a flag 28 wide, textLeft is 50 and the width is 359 - 12 - 90 - 10 - 50 = 197.
    // Changing kEnd moves both parts together.
    const double textWidth = whole.right() - 12 - kEnd - 10 - textLeft;
    QTextOption line(Qt::AlignLeading | Qt::AlignVCenter);
    line.setTextDirection(dir);
    line.setWrapMode(QTextOption::NoWrap);
    const KitText nameText(14.5, 800);
    painter->setPen(Qt::white);
    nameText.draw(*painter, visual(QRectF(textLeft, top + 7, textWidth, 24)),
                  nameText.elided(r.name, textWidth), line);
    const QFont subFont = kitFont(12, 600);
    painter->setFont(subFont);
    painter->setPen(argb(r.subtitleColor));
    painter->drawText(visual(QRectF(textLeft, top + 31, textWidth, 20)),
                      QFontMetricsF(subFont).elidedText(r.subtitle, Qt::ElideRight, textWidth), line);

    const double endLeft = whole.right() - 12 - kEnd;
    const QColor tone = argb(r.numberColor);
    painter->setFont(kitFont(15, 900));
    painter->setPen(tone);
    QTextOption centred(Qt::AlignCenter);
    // Fixed left to right so that any sign keeps its side of the digits in an Arabic layout.
    centred.setTextDirection(Qt::LeftToRight);
    painter->drawText(visual(QRectF(endLeft, top + 8, kEnd, 24)), r.number, centred);
    paintMeter(*painter, visual(QRectF(endLeft, top + 38, kEnd, 5)), r.meter, tone, dir);
    painter->restore();
  }

 private:
  /// Each country's flag painted once into a picture the rows draw: the kit's flag is a widget.
  const QPixmap& flagOf(const QString& id, double ratio) const {
    // Rendering a widget for every paint would be costly, so each id is rendered on first use and
    // found here afterwards. Map entries don't move when others are added, so references already
    // returned stay valid.
    auto it = flags_.find(id);
    if (it != flags_.end()) return it->second;
    CountryFlag flag(id, 20, argb(Kit::grey));
    flag.resize(flag.sizeHint());
    // The pixmap is sized in device pixels: a 30 by 20 flag at ratio 2 needs 60 by 40. The ratio
    // is set before rendering so that the widget's drawing scales to fill it.
    QPixmap picture(flag.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // DrawChildren alone leaves out the widget's window background, so the transparent fill
    // survives around the flag.
    flag.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return flags_.emplace(id, std::move(picture)).first->second;
  }

  const RelationsModel& model_;
  mutable std::map<QString, QPixmap> flags_;
};

}  // namespace

// ---- Relations -----------------------------------------------------------------------------------

QWidget* DiplomacySheet::relationsPage_() {
  // Runs once, from the constructor, and leaves the list empty; the redraw() that follows there
  // fills it through refilter_().
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(14, 6, 14, 8);
  column->setSpacing(8);
  search_ = addSearchBox(column, body, QStringLiteral("dip-search-box"), QStringLiteral("dip-search"),
                         QStringLiteral("ابحث عن دولة"));
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { setSearch(text); });

  auto* chipScroll = new QScrollArea(body);
  chipScroll->setObjectName(QStringLiteral("dip-filters"));
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the chip row widen to the viewport while keeping its minimum width, so it scrolls when
  // the chips don't fit.
  chipScroll->setWidgetResizable(true);
  chipScroll->setStyleSheet(QStringLiteral(
      "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }"));
  chipScroll->viewport()->setAutoFillBackground(false);
  chipScroll->setFixedHeight(40);
  auto* chipRow = new QWidget;
  chipRow->setAutoFillBackground(false);
  auto* across = new QHBoxLayout(chipRow);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(6);
  // A chip's position is its filter number, used for its label, its selected state and the value
  // handed to setFilter(). The labels must keep the same order as the filters.
  for (int i = 0; i < static_cast<int>(chips_.size()); ++i) {
    auto* chip = new ChoiceChip({.label = relationFilterLabels()[static_cast<std::size_t>(i)],
                                 .selected = i == relations_.filter,
                                 .onTap = [this, i] { setFilter(i); },
                                 .color = argb(Kit::violet)},
                                chipRow);
    chip->setObjectName(QStringLiteral("dip-filter-") + QString::number(i));
    chips_[static_cast<std::size_t>(i)] = chip;
    across->addWidget(chip);
  }
  across->addStretch(1);
  chipScroll->setWidget(chipRow);
  column->addWidget(chipScroll);

  // Created before the list and its delegate because both are given it.
  model_ = new RelationsModel(body);
  // The height given here must match the delegate's sizeHint(), so both use the same sum.
  auto* list = new CardList(kDipRowHeight + kDipRowGap, body);
  list->setObjectName(QStringLiteral("dip-relations"));
  list->setModel(model_);
  list->setItemDelegate(new RelationRow(*model_, list));
  const RelationsModel* model = model_;
  connect(list, &QListView::clicked, this, [this, model](const QModelIndex& index) {
    if (!controller_ || !index.isValid()) return;
    sfx(Sfx::tap);
    // The country is looked up at the moment of the tap, so it is the one now shown in that row.
    navigate(this, controller_.data(), ShowCountrySheet{.country = model->row(index.row()).country});
  });
  list_ = list;
  column->addWidget(list, 1);
  return body;
}

void DiplomacySheet::refilter_() {
  // Builds the full set of rows from the current search and filter, and leaves it to setRows() to
  // find what changed. Until relationsPage_() has made the model this does nothing.
  if (controller_ && model_) model_->setRows(relationRows(*controller_, relations_));
}

}  // namespace dravik
