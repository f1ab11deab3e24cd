#include "features/online/online_modes_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/admin_chat_screen.h"
#include "features/online/online_hub_screen.h"
#include "ui/page_stack.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr int kModeDisc = 46;
constexpr int kModePad = 14;

}  // namespace

ModeCardLook modeCardLook(const OnlineMode& mode) {
  return mode.soon ? ModeCardLook{0.14, 0.5, false} : ModeCardLook{0.32, 1.0, true};
}

QString clampLines(const QString& text, const QFont& font, int width, int lines) {
  if (width <= 0) return text;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList kept;
  int taken = 0;
  int lastStart = 0;
  for (int i = 0; i < lines; ++i) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    kept << text.mid(line.textStart(), line.textLength());
    lastStart = line.textStart();
    taken = line.textStart() + line.textLength();
  }
  layout.endLayout();
  if (taken >= text.size() || kept.isEmpty()) return text;
  const QFontMetrics metrics(font);
  // The last line holds the rest of the text, cut to fit.
  kept.back() = metrics.elidedText(text.mid(lastStart), Qt::ElideRight, width);
  return kept.join(QString());
}

ModeCard::ModeCard(const OnlineMode& mode, std::function<void()> tap, QWidget* parent)
    : QAbstractButton(parent), mode_(mode) {
  setObjectName(QStringLiteral("online-mode-") + qtext(mode.id));
  setCursor(Qt::PointingHandCursor);
  connect(this, &QAbstractButton::clicked, this, [tap = std::move(tap)] { tap(); });
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kModePad, kModePad, kModePad, kModePad);
  row->setSpacing(12);
  row->addSpacing(kModeDisc);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  auto* title = plainLabel(qtext(mode.title), 16, 800, Qt::white, this);
  title->setObjectName(QStringLiteral("mode-title"));
  head->addWidget(title);
  if (mode.soon) {
    auto* badge = plainLabel(qtext("قيد التطوير"), 10.5, 800, argb(Kit::amber), this);
    badge->setObjectName(QStringLiteral("mode-soon"));
    badge->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid #f59e0b; border-radius: 6px; padding: 1px 6px; }"));
    head->addWidget(badge);
  }
  head->addStretch(1);
  texts->addLayout(head);
  subtitle_ = plainLabel(qtext(mode.subtitle), 12.5, 500, argb(0xFFCBD5E1), this);
  subtitle_->setObjectName(QStringLiteral("mode-subtitle"));
  subtitle_->setWordWrap(true);
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);
  auto* chevron = new IconView(iconNamed("chevron_left"), 22, argb(mode.color), this);
  row->addWidget(chevron, 0, Qt::AlignVCenter);
}

int ModeCard::heightForWidth(int width) const {
  return std::max(layout()->heightForWidth(width), kModeDisc + 2 * kModePad);
}

QSize ModeCard::sizeHint() const {
  return {360, heightForWidth(360)};
}

void ModeCard::resizeEvent(QResizeEvent* event) {
  QAbstractButton::resizeEvent(event);
  const int textWidth = subtitle_->width();
  const QString clamped = clampLines(qtext(mode_.subtitle), subtitle_->font(), textWidth, 3);
  if (clamped != subtitle_->text()) subtitle_->setText(clamped);
}

void ModeCard::paintEvent(QPaintEvent*) {
  const ModeCardLook look = modeCardLook(mode_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (look.glow) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(mode_.color, 0.10));
    painter.drawRoundedRect(box, 18, 18);
  }
  painter.setBrush(withAlpha(mode_.color, look.fillAlpha * 0.5));
  painter.setPen(QPen(withAlpha(mode_.color, look.borderAlpha), 1.3));
  painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 16, 16);
  // The disc stands at the start edge, centred on the card's height.
  const QRect disc = QStyle::visualRect(layoutDirection(), rect(),
                                        QRect(kModePad, (height() - kModeDisc) / 2, kModeDisc, kModeDisc));
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(mode_.color, look.fillAlpha));
  painter.drawEllipse(disc);
  paintIcon(painter, QRectF(disc), iconNamed(mode_.icon), 24, argb(mode_.color));
}

SoonScreen::SoonScreen(const OnlineMode& mode, QWidget* parent)
    : OnlinePage(QStringLiteral("online-soon"), qtext(mode.title), parent) {
  QVBoxLayout* column = this->column();
  if (mode.hasNotice()) column->addWidget(new ModeNotice(mode, body()));
  auto* box = new QWidget(body());
  box->setObjectName(QStringLiteral("soon-box"));
  box->setStyleSheet(
      QStringLiteral("#soon-box { border: 1px solid rgba(245,158,11,0.55); border-radius: 14px; }"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(14, 14, 14, 14);
  row->setSpacing(10);
  row->addWidget(new IconView(iconNamed("construction"), 26, argb(Kit::amber), box), 0, Qt::AlignTop);
  row->addWidget(wrappedLabel(qtext(kSoonText), 13.5, 600, 0xFFE2E8F0, QStringLiteral("soon-text"), box), 1);
  column->addWidget(box);
  column->addStretch(1);
}

OnlineModesScreen::OnlineModesScreen(GameAssetsPtr assets, ProfileService& profile, QWidget* parent)
    : OnlinePage(QStringLiteral("online-modes"), qtext("اللعب أونلاين"), parent),
      assets_(std::move(assets)),
      profile_(profile) {
  holdTitleForAdminChat(this);
  QVBoxLayout* column = this->column();
  column->addWidget(wrappedLabel(qtext("اختر طريقة اللعب، ثم الجولة التي تريدها داخلها."), 13.5, 600,
                                 Kit::grey, QStringLiteral("modes-intro"), body()));
  for (const OnlineMode& mode : onlineModes())
    column->addWidget(new ModeCard(
        mode, [this, &mode] { open(mode); }, body()));
  column->addStretch(1);
}

void OnlineModesScreen::open(const OnlineMode& mode) {
  PageStack* stack = PageStack::of(this);
  if (!stack) return;
  if (mode.soon)
    stack->push(new SoonScreen(mode));
  else
    stack->push(new OnlineHubScreen(assets_, profile_, qtext(mode.id), false));
}

}  // namespace dravik
