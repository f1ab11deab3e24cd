/*
 * Shows one recent headline at a time in a row that collapses when there is none. The timer's tick
 * calls rotate(), which moves on, while follow() takes the list again but keeps its place. Both
 * pick fresh items, compare them with the ones shown, and set the list and the index together
 * before build_() replaces the widgets.
 */
#include "features/game/news_ticker.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "features/game/game_hud_top.h"
#include "game/game_controller.h"
#include "ui/layout_reset.h"
#include "ui/navigator.h"
#include "ui/widgets.h"

#include "model/game_state.h"

namespace dravik {

NewsTicker::NewsTicker(GameController& controller, QWidget* parent)
    : LiveView(kPeriodMs, parent), controller_(&controller) {
  setObjectName(QStringLiteral("news-ticker"));
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 0, 10, 0);
  row->setSpacing(8);
  // The layout above must exist and the items must be picked before the first build, which reads
  // both.
  shown_ = pick_();
  build_();
}

std::vector<NewsItem> NewsTicker::pickItems(const GameState& state, const NewsItem* except) {
  std::vector<NewsItem> out;
  for (const NewsItem& item : state.news) {
    // Stopping here instead of skipping relies on the news being ordered newest first. On day 100
    // an item of day 70 is still taken, and one of day 69 ends the search.
    if (item.day < state.day - 30) break;
    if (item.importance < 3) continue;
    if (except && same(item, *except)) continue;
    out.push_back(item);
    if (out.size() >= kMostShown) break;
  }
  return out;
}

bool NewsTicker::same(const NewsItem& a, const NewsItem& b) {
  return a.day == b.day && a.titleAr == b.titleAr;
}

std::vector<NewsItem> NewsTicker::pick_() const {
  return controller_ ? pickItems(controller_->state(), BreakingBanner::shownItem(*controller_))
                     : std::vector<NewsItem>{};
}

void NewsTicker::rotate() {
  // A hidden ticker keeps its place, and one built with tickers disabled does not move.
  if (!controller_ || !isVisible() || !tickersAtBuild_) return;
  std::vector<NewsItem> fresh = pick_();
  const bool newest = !fresh.empty() && (shown_.empty() || !same(fresh.front(), shown_.front()));
  // A newer headline sends the ticker back to the front; otherwise it advances and wraps, so index
  // 7 of 8 goes to 0. The test for an empty list also keeps the modulo from dividing by zero.
  const int next = newest || fresh.empty() ? 0 : (index_ + 1) % static_cast<int>(fresh.size());
  // A single unchanged headline has nowhere to move, so its widgets are kept.
  if (fresh.size() > 1 || newest || fresh.size() != shown_.size()) {
    shown_ = std::move(fresh);
    index_ = next;
    build_();
  }
}

void NewsTicker::follow() {
  if (!controller_) return;
  std::vector<NewsItem> fresh = pick_();
  if (std::equal(fresh.begin(), fresh.end(), shown_.begin(), shown_.end(), same)) return;
  int next = 0;
  if (!shown_.empty()) {
    const NewsItem& on =
        shown_[static_cast<std::size_t>(std::clamp(index_, 0, static_cast<int>(shown_.size()) - 1))];
    // The headline on show may have shifted in the new list, so it is looked up by content. If it
    // has gone, the index stays 0, the newest.
    for (std::size_t i = 0; i < fresh.size(); ++i)
      if (same(fresh[i], on)) next = static_cast<int>(i);
  }
  shown_ = std::move(fresh);
  index_ = next;
  build_();
}

void NewsTicker::build_() {
  ++generation_;
  // The setting is asked for only when visible; a build made while hidden counts as enabled, so
  // rotation can start once the ticker is shown.
  tickersAtBuild_ = !isVisible() || tickersEnabledFor(this);
  QLayout* row = layout();
  clearLayout(row);
  if (shown_.empty()) {
    // Collapsed by height, not hidden: rotate() does nothing while isVisible() is false, so a
    // hidden ticker could not bring itself back when news arrives.
    setFixedHeight(0);
    return;
  }
  setFixedHeight(26);
  QLabel* badge = plainLabel(QStringLiteral("عاجل"), 11, 900, Qt::white, this);
  badge->setStyleSheet(QStringLiteral("background: #EF4444; border-radius: 4px; padding: 1px 6px;"));
  row->addWidget(badge);
  const NewsItem& item =
      shown_[static_cast<std::size_t>(std::clamp(index_, 0, static_cast<int>(shown_.size()) - 1))];
  auto* title = new LineText(QString::fromStdString(item.titleAr), 12.5, 700, Qt::white, this);
  title->setObjectName(QStringLiteral("news-title"));
  row->addWidget(title);
  static_cast<QHBoxLayout*>(row)->addStretch(1);
  if (shown_.size() >= 2) {
    QLabel* counter =
        plainLabel(QString::number(index_ + 1) + QStringLiteral("/") + QString::number(shown_.size()), 11,
                   700, QColor::fromRgba(Kit::grey), this);
    counter->setObjectName(QStringLiteral("news-counter"));
    // Keeps "2/5" in that order inside a right-to-left layout.
    counter->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(counter);
  }
}

void NewsTicker::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the ticker before release opens nothing.
  if (event->button() == Qt::LeftButton && controller_ && rect().contains(event->position().toPoint()))
    navigate(this, controller_.data(), ShowNewsSheet{.breaking = true});
}

void NewsTicker::paintEvent(QPaintEvent*) {
  if (shown_.empty()) return;
  const bool medieval = controller_ && controller_->state().medieval();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(medieval ? 0xFF8C6A33 : 0xFF26344A), 1));
  p.setBrush(QColor::fromRgba(medieval ? 0xF03A2716 : 0xF0101826));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace dravik
