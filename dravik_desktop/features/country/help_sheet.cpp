/*
 * Turns the guide's catalogue into a searchable, scrolling list of foldable cards. The search text
 * and topic are first reduced to a flat run of heading and card lines, which the sheet then makes
 * into widgets batch by batch as the reader scrolls. Each change of the text drops the widgets and
 * starts again from the first line. Lines and cards hold pointers to catalogue entries, not
 * copies, so the catalogue must outlive them and stay unchanged.
 */
#include "features/country/help_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>

#include <utility>

#include "core/theme/accent_colors.h"
#include "game/services/audio_service.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

namespace dravik {

const HelpEntry* helpEntry(const QString& key) {
  for (const HelpEntry& e : helpCatalogue())
    if (e.key == key) return &e;
  return nullptr;
}

std::vector<HelpLine> helpLines(const QString& search, const std::optional<QString>& topic) {
  const QString text = search.trimmed();
  std::vector<HelpLine> lines;
  // Points at the section of the last entry listed, not the last one looked at. If the search
  // drops every entry of a section standing between two runs of another, those runs join under one
  // heading.
  const QString* section = nullptr;
  for (const HelpEntry& e : helpCatalogue()) {
    if (!text.isEmpty() && !e.title.contains(text) && !e.body.contains(text)) continue;
    // A section comes back under its heading whenever another one came between.
    if (!section || *section != e.section) lines.push_back({.heading = e.section});
    section = &e.section;
    lines.push_back({.entry = &e, .unfolded = topic && *topic == e.key});
  }
  return lines;
}

// ---- The card -----------------------------------------------------------------------------------

namespace {

// Cards built as the guide opens, and each time the reader nears the end of what is built.
constexpr int kHelpCardsFirst = 14;
constexpr int kHelpCardsMore = 14;

/// The card's header: the press that folds and unfolds it.
class HelpCardHead : public QWidget {
 public:
  HelpCardHead(std::function<void()> toggle, QWidget* parent) : QWidget(parent), toggle_(std::move(toggle)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Only a release inside the header counts, so a press can be taken back by dragging off it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle_();
  }

 private:
  std::function<void()> toggle_;
};

}  // namespace

HelpCard::HelpCard(const HelpEntry& entry, bool unfolded, QWidget* parent)
    : QWidget(parent), entry_(&entry), unfolded_(false) {
  setObjectName(QStringLiteral("help-card-") + entry.key);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);
  auto* head = new HelpCardHead(
      [this] {
        sfx(Sfx::tap);
        setUnfolded(!unfolded_);
      },
      this);
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->addWidget(new IconView(entry.icon(), 20, QColor::fromRgba(Kit::amber), head));
  QLabel* title = plainLabel(entry.title, 14, 800, Qt::white, head);
  title->setWordWrap(true);
  row->addWidget(title, 1);
  chevron_ = new IconView(iconNamed("expand_more"), 20, QColor::fromRgba(Kit::grey), head);
  row->addWidget(chevron_);
  column->addWidget(head);
  // Comes last because setUnfolded uses chevron_ without a check and adds the body to the layout
  // below the header.
  setUnfolded(unfolded);
}

void HelpCard::setUnfolded(bool unfolded) {
  unfolded_ = unfolded;
  // The body is laid out when first unfolded: the sheet lists every entry and opens with all but one folded.
  if (unfolded && !body_) {
    body_ = wrappedLabel(entry_->body, 13, 500, 0xFFCBD5E1, QStringLiteral("help-body-") + entry_->key, this);
    layout()->addWidget(body_);
  }
  if (body_) body_->setVisible(unfolded);
  chevron_->setIcon(iconNamed(unfolded ? "expand_less" : "expand_more"));
}

void HelpCard::paintEvent(QPaintEvent*) {
  paintThemeCard(this);
}

// ---- The sheet ----------------------------------------------------------------------------------

HelpSheet::HelpSheet(std::optional<QString> topic, QWidget* parent)
    : QWidget(parent), topic_(std::move(topic)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 4, 14, 12);
  column->setSpacing(10);
  field_ = addSearchBox(column, this, QStringLiteral("help-search-box"), QStringLiteral("help-search"),
                        QStringLiteral("ابحث: كهرباء، معركة، معاهدة…"));
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("help-scroll"));
  makeClearScroll(scroll_);
  column->addWidget(scroll_, 1);
  whenNearScrollEnd(scroll_, this, [this] {
    // list_ is null until the first rebuild_, and add_ would dereference it.
    if (list_ && next_ < lines_.size()) add_(kHelpCardsMore);
  });
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    search_ = text.trimmed();
    rebuild_();
  });
  rebuild_();
}

void HelpSheet::rebuild_() {
  // takeWidget hands the old list over to the caller. It is hidden at once because deleteLater
  // only frees it when control returns to the event loop.
  if (QWidget* old = scroll_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  list_ = new QWidget(scroll_->viewport());  // built in place: a move would restyle every card again
  list_->setObjectName(QStringLiteral("help-list"));
  auto* column = new QVBoxLayout(list_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  // Takes up the spare height, so a short result stays at the top. add_ counts on it being the
  // last item.
  column->addStretch(1);
  lines_ = helpLines(search_, topic_);
  // next_ indexes lines_, so the two are replaced together.
  next_ = 0;
  headings_ = 0;
  // The first screenful, and the topic's card wherever it stands.
  std::size_t through = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].unfolded) through = i + 1;
  add_(kHelpCardsFirst);
  while (next_ < through) add_(1);
  scroll_->setWidget(list_);
}

void HelpSheet::add_(int cards) {
  auto* column = static_cast<QVBoxLayout*>(list_->layout());
  // Only cards count towards the batch: 14 cards spread over two new sections make 16 rows. The
  // loop stops right after the last card, so a heading that follows waits for the next batch along
  // with its first card.
  for (; next_ < lines_.size() && cards > 0; ++next_) {
    const HelpLine& line = lines_[next_];
    QWidget* row = nullptr;
    if (line.entry) {
      row = new HelpCard(*line.entry, line.unfolded, list_);
      --cards;
    } else {
      row = new SectionTitle(line.heading, iconNamed("bookmark"), nullptr, {}, list_);
      row->setObjectName(QStringLiteral("help-section-") + QString::number(headings_++));
    }
    column->insertWidget(column->count() - 1, row);  // before the closing stretch
  }
}

// ---- The opening --------------------------------------------------------------------------------

void showHelpSheet(QWidget* context, std::optional<QString> topic, std::function<void()> done) {
  showGameSheetThen(
      context,
      [topic = std::move(topic)](SheetRoute&) -> QWidget* {
        return new GameSheet({.title = QStringLiteral("دليل اللعبة"),
                              .icon = iconNamed("menu_book"),
                              .iconColor = QColor::fromRgba(Kit::amber),
                              .child = new HelpSheet(topic)});
      },
      0.92, std::move(done));
}

}  // namespace dravik
