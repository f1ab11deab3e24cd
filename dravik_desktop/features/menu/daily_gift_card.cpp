/*
 * Shows the gift cycle as a heading row and seven day cells on a panel that is bright while a gift
 * waits. Data runs one way: the profile gives readiness and the count of claimed days, giftModel
 * turns them into texts and states, and rebuild_ makes fresh widgets from that model. A claim goes
 * back to the profile, and a change the profile signals brings the next rebuild, so the card
 * itself keeps only the flag its painting needs.
 */
#include "features/menu/daily_gift_card.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/services/profile_service.h"
#include "ui/haptics.h"
#include "ui/icons.h"
#include "ui/layout_reset.h"
#include "ui/palette.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr unsigned int kFlatPanel = 0xF2101A2C;

// One day of the cycle: its number, its icon and its experience.
class Cell : public QWidget {
 public:
  Cell(const GiftCell& cell, int index, QWidget* parent) : QWidget(parent), state_(cell.state) {
    setObjectName(QStringLiteral("gift-day-") + QString::number(index));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 6, 2, 6);
    column->setSpacing(2);
    auto* day = plainLabel(cell.day, 10, 500, argb(Kit::grey), this);
    day->setAlignment(Qt::AlignCenter);
    column->addWidget(day);
    // The claimed state wins over the position: a claimed seventh day is green, and until then it
    // is amber.
    const unsigned int colour =
        cell.state == GiftCell::State::claimed ? Kit::green : (index == 6 ? Kit::amber : Kit::violet);
    auto* icon = new IconView(iconNamed(cell.icon), 16, argb(colour), this);
    icon->setObjectName(QStringLiteral("gift-icon-") + QString::number(index));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* xp = plainLabel(cell.xp, 10, 700, Qt::white, this);
    xp->setObjectName(QStringLiteral("gift-xp-") + QString::number(index));
    xp->setAlignment(Qt::AlignCenter);
    column->addWidget(xp);
  }
  GiftCell::State state() const { return state_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insets by half of the 1.5 pen, so that today's outline, which is centred on the edge of the
    // box, is not cut off by the widget's bounds.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    switch (state_) {
      case GiftCell::State::claimed:
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(Kit::green, 0.2));
        break;
      case GiftCell::State::today:
        painter.setPen(QPen(argb(Kit::violet), 1.5));
        painter.setBrush(withAlpha(Kit::violet, 0.35));
        break;
      case GiftCell::State::waiting:
        painter.setPen(Qt::NoPen);
        painter.setBrush(eraCardColor());
        break;
    }
    painter.drawRoundedRect(box, 10, 10);
  }

 private:
  GiftCell::State state_;
};

}  // namespace

// Days below giftDay are claimed, and the one at giftDay is today's only while ready. With giftDay
// 3 and ready, days 1 to 3 are claimed, day 4 is today's and days 5 to 7 wait; without ready, day
// 4 waits too. At 7 the whole row is claimed.
GiftModel giftModel(bool ready, std::int64_t giftDay) {
  GiftModel m;
  m.ready = ready;
  m.heading = ready ? qtext("هدية اليوم بانتظارك!") : qtext("عُد غداً لهديتك التالية");
  for (int i = 0; i < 7; ++i) {
    GiftCell& cell = m.cells[static_cast<std::size_t>(i)];
    cell.day = QString::number(i + 1);
    cell.xp = QString::number(kGiftXp[static_cast<std::size_t>(i)]);
    if (i < giftDay) {
      cell.state = GiftCell::State::claimed;
      cell.icon = "check";
      // Skips the lines below, which would replace the check mark with the icon of an unclaimed
      // day.
      continue;
    }
    cell.state = ready && i == giftDay ? GiftCell::State::today : GiftCell::State::waiting;
    cell.icon = i == 6 ? "redeem" : "bolt";
  }
  return m;
}

QString giftToast(std::int64_t xp) {
  return qtext("حصلت على ") + QString::number(xp) + qtext(" خبرة!");
}

DailyGiftCard::DailyGiftCard(ProfileService& profile, QWidget* parent) : QWidget(parent), profile_(profile) {
  setObjectName(QStringLiteral("daily-gift"));
  // The layout has to exist before the first rebuild, which casts layout() and fills it.
  new QVBoxLayout(this);
  // The card as context ends the connection when the card is deleted, as happens with each new
  // menu column, while the profile lives on.
  connect(&profile_, &ProfileService::changed, this, [this] { rebuild_(); });
  rebuild_();
}

void DailyGiftCard::rebuild_() {
  const GiftModel m = giftModel(profile_.giftReady(), profile_.giftDay());
  ready_ = m.ready;
  // The old button may be the one pressed: the old rows go after the event.
  auto* column = static_cast<QVBoxLayout*>(layout());
  clearLayout(column);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(10);

  auto* head = new QWidget(this);
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(10);
  headRow->addWidget(
      new IconView(iconNamed("card_giftcard"), 22, argb(m.ready ? Kit::violet : Kit::grey), head));
  auto* heading = plainLabel(m.heading, 14, 900, Qt::white, head);
  heading->setObjectName(QStringLiteral("gift-heading"));
  headRow->addWidget(heading, 1);
  if (m.ready) {
    auto* claim = new PrimaryButton({.label = qtext("استلم"),
                                     .action = [this] { claimToday(); },
                                     .color = argb(Kit::violet),
                                     .compact = true},
                                    head);
    claim->setObjectName(QStringLiteral("claim-gift"));
    headRow->addWidget(claim);
  }
  column->addWidget(head);

  auto* days = new QWidget(this);
  auto* dayRow = new QHBoxLayout(days);
  dayRow->setContentsMargins(0, 0, 0, 0);
  dayRow->setSpacing(5);
  for (int i = 0; i < 7; ++i) dayRow->addWidget(new Cell(m.cells[static_cast<std::size_t>(i)], i, days), 1);
  column->addWidget(days);
  // The panel is painted from ready_, not by the child widgets, so a change of that flag needs its
  // own repaint.
  update();
}

void DailyGiftCard::claimToday() {
  const std::int64_t xp = profile_.claimGift();
  haptic(Haptic::heavy);
  // A claim that yields nothing stays silent, and so does one made while the card is not on
  // screen.
  if (xp > 0 && isVisible()) showToast(this, giftToast(xp));
}

void DailyGiftCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  if (ready_) {
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, argb(0xFF4C1D95));
    gradient.setColorAt(1, argb(0xFF1E1B4B));
    painter.setBrush(gradient);
    painter.setPen(QPen(argb(Kit::violet), 1.2));
  } else {
    painter.setBrush(argb(kFlatPanel));
    painter.setPen(QPen(GamePalette::border(), 1.2));
  }
  painter.drawRoundedRect(box, 16, 16);
}

}  // namespace dravik
