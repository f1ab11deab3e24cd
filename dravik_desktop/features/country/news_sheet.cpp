/*
 * Turns the game's news into a scrollable column of cards. newsView filters state.news into plain
 * NewsCard values, and NewsSheet::rebuild_ lays that view out, replacing the chip row and the card
 * list as a whole instead of patching widgets. The two filter flags live in the sheet: a chip
 * flips its flag and calls rebuild_, which also runs once at the end of the constructor. A
 * breaking sheet has no chips, so its filter stays fixed.
 */
#include "features/country/news_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/country/feed_chip.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"

#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {

// The colours carry their own alpha byte, because paintEvent reads them with QColor::fromRgba; a
// new one written without the leading FF would be transparent. The switch has no default, so a
// compiler can warn about a kind without a colour, and the last return covers values outside the
// enum.
unsigned int newsEdge(NewsKind kind) {
  switch (kind) {
    case NewsKind::war:
    case NewsKind::military:
      return Kit::red;
    case NewsKind::peace:
      return Kit::green;
    case NewsKind::diplomacy:
    case NewsKind::council:
      return Kit::violet;
    case NewsKind::economy:
      return Kit::amber;
    case NewsKind::science:
      return Kit::sky;
    case NewsKind::politics:
      return 0xFFF472B6;
    case NewsKind::disaster:
    case NewsKind::world:
      return Kit::grey;
  }
  return Kit::grey;
}

// The filters add up: an item must pass each one that is on. The order of state.news is kept, so
// the cards come out in the same order.
NewsView newsView(const GameState& state, bool breaking, bool ownOnly, bool importantOnly) {
  NewsView view{.title = breaking ? QStringLiteral("الأخبار العاجلة") : QStringLiteral("الأخبار العالمية"),
                .chips = !breaking};
  for (const NewsItem& item : state.news) {  // newest first
    // An item is ours when its country list holds the player's index; one with an empty list drops
    // out under this filter.
    if (ownOnly &&
        std::find(item.countries.begin(), item.countries.end(), state.player) == item.countries.end())
      continue;
    // Importance 1 is dropped here, while 2 and 3 stay. The breaking test below then drops 2 as
    // well.
    if (importantOnly && item.importance < 2) continue;
    if (breaking && item.importance < 3) continue;
    // The two thresholds nest: importance 2 gives a heavy title alone, 3 gives a heavy title, the
    // badge and the red ground.
    view.cards.push_back({.title = qtext(item.titleAr),
                          .body = qtext(item.bodyAr),
                          .date = Fmt::date(dateOfDay(state.era, item.day)),
                          .edge = newsEdge(item.kind),
                          .breaking = item.importance >= 3,
                          .heavy = item.importance >= 2});
  }
  return view;
}

namespace {

/// One news card: the coloured start edge and, for breaking news, a red ground.
class NewsCardView : public QWidget {
 public:
  // The card is copied into card_, since painting goes on long after the NewsView in rebuild_ has
  // gone out of scope.
  NewsCardView(const NewsCard& card, QWidget* parent) : QWidget(parent), card_(card) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 12, 10);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    if (card.breaking) {
      QLabel* badge = plainLabel(QStringLiteral("عاجل"), 11, 900, QColor::fromRgba(Kit::red), this);
      badge->setObjectName(QStringLiteral("news-breaking"));
      top->addWidget(badge, 0, Qt::AlignTop);
    }
    QLabel* title = plainLabel(card.title, 14, card.heavy ? 800 : 600, Qt::white, this);
    title->setWordWrap(true);
    top->addWidget(title, 1);
    column->addLayout(top);
    if (!card.body.isEmpty()) {
      QLabel* body = plainLabel(card.body, 12.5, 500, QColor::fromRgba(Kit::grey), this);
      body->setWordWrap(true);
      column->addWidget(body);
    }
    column->addWidget(plainLabel(card.date, 11, 500, QColor::fromRgba(Kit::grey), this));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ground = eraCardColor();
    if (card_.breaking) {
      // At 14% alpha the red only tints what lies behind, so the white title and grey body stay
      // readable on it.
      ground = QColor::fromRgba(Kit::red);
      ground.setAlphaF(0.14);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    const QRectF box = QRectF(rect());
    p.drawRoundedRect(box, 12, 12);
    // The edge at the start of the reading direction.
    const QRect edge = QStyle::visualRect(layoutDirection(), rect(), QRect(0, 6, 4, height() - 12));
    // visualRect mirrors the strip for right-to-left layouts: in a card 300 wide, x 0 becomes x
    // 296. It stops 6 pixels short of the top and bottom, clear of the rounded corners.
    p.setBrush(QColor::fromRgba(card_.edge));
    p.drawRoundedRect(QRectF(edge), 2, 2);
  }

 private:
  NewsCard card_;
};

}  // namespace

NewsSheet::NewsSheet(GameController& controller, bool breaking, QWidget* parent)
    : QWidget(parent), controller_(&controller), breaking_(breaking) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(14, 4, 14, 12);
  column_->setSpacing(10);
  scroll_ = new FeedScroll(this);
  scroll_->setObjectName(QStringLiteral("news-scroll"));
  makeClearScroll(scroll_);
  column_->addWidget(scroll_, 1);
  // Must come last, as rebuild_ uses both column_ and scroll_.
  rebuild_();
}

void NewsSheet::rebuild_() {
  if (!controller_) return;
  const NewsView view = newsView(controller_->state(), breaking_, ownOnly_, importantOnly_);
  if (chips_) {
    // A chip's own tap handler leads here, so the old row must outlive this call: deleteLater
    // waits for the event loop. Unparenting takes it out of the layout at once, so the old and new
    // rows never share the column.
    chips_->hide();
    chips_->setParent(nullptr);
    chips_->deleteLater();
    chips_ = nullptr;
  }
  if (view.chips) {
    chips_ = new QWidget(this);
    auto* row = new QHBoxLayout(chips_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* own = new FeedChip(
        QStringLiteral("أخبارنا"), iconNamed("flag"), ownOnly_,
        [this] {
          ownOnly_ = !ownOnly_;
          rebuild_();
        },
        chips_);
    own->setObjectName(QStringLiteral("news-chip-own"));
    row->addWidget(own);
    auto* important = new FeedChip(
        QStringLiteral("المهمة فقط"), iconNamed("star"), importantOnly_,
        [this] {
          importantOnly_ = !importantOnly_;
          rebuild_();
        },
        chips_);
    important->setObjectName(QStringLiteral("news-chip-important"));
    row->addWidget(important);
    row->addStretch(1);
    // Index 0 puts the new row above the scroll area, which has been in the column since the
    // constructor.
    column_->insertWidget(0, chips_);
  }

  // takeWidget hands ownership back to us, so the old list has to be deleted here; otherwise each
  // rebuild would leak one.
  if (QWidget* old = scroll_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("news-list"));
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  // The hint also shows when there is news but the filters let none of it through.
  if (view.cards.empty()) {
    auto* hint = new EmptyHint(qtext(kNoNewsText), iconNamed("newspaper"), list);
    hint->setObjectName(QStringLiteral("news-empty"));
    column->addWidget(hint);
  }
  int index = 0;
  for (const NewsCard& card : view.cards) {
    auto* w = new NewsCardView(card, list);
    w->setObjectName(QStringLiteral("news-card-") + QString::number(index++));
    column->addWidget(w);
  }
  // The stretch takes the spare height, so a few cards stay at the top at their own size.
  column->addStretch(1);
  // Set only once the list has its layout, as QScrollArea requires; the scroll area then owns it.
  scroll_->setWidget(list);
}

// The heading is chosen here and not read from NewsView::title, so a change of wording has to be
// made in both places.
void showNewsSheet(QWidget* context, GameController& controller, bool breaking, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.9,
      [breaking](GameController& controller) -> QWidget* {
        return new GameSheet(
            {.title = breaking ? QStringLiteral("الأخبار العاجلة") : QStringLiteral("الأخبار العالمية"),
             .icon = iconNamed("newspaper"),
             .iconColor = QColor::fromRgba(Kit::sky),
             .child = new NewsSheet(controller, breaking)});
      },
      std::move(done));
}

}  // namespace dravik
