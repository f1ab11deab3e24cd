#include "ui/share_card.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/dialog_route.h"
#include "ui/flags.h"
#include "ui/icons.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr unsigned int kPale = 0xFFFDE68A;
constexpr unsigned int kFlagGrey = 0xFF64748B;

}  // namespace

QString shareCardText(const QString& title, const QString& subtitle, const ShareFigures& figures) {
  QStringList lines{subtitle + qtext(" — ") + title + qtext(" في لعبة زنتار")};
  for (const auto& [label, value] : figures) lines << label + qtext(": ") + value;
  return lines.join(QLatin1Char('\n'));
}

QString withAddress(const QString& text, const QString& address) {
  return address.isEmpty() ? text : text + QLatin1Char('\n') + address;
}

QString addressWithoutScheme(const QString& address) {
  for (const QLatin1String scheme : {QLatin1String("https://"), QLatin1String("http://")})
    if (address.startsWith(scheme, Qt::CaseInsensitive)) return address.mid(scheme.size());
  return address;
}

std::vector<ShareCardItem> shareCardItems(int figures, bool hasAddress) {
  using K = ShareCardItem::Kind;
  std::vector<ShareCardItem> items = {{K::brand, 0}, {K::flag, 10}, {K::title, 8}, {K::subtitle, 6}};
  // A figure row has 2 pixels above and below it.
  for (int i = 0; i < figures; ++i) items.push_back({K::figure, i == 0 ? 12 + 2 : 2 + 2});
  if (hasAddress) items.push_back({K::address, figures > 0 ? 2 + 12 : 12});
  return items;
}

ShareCard::ShareCard(const ShareCardOptions& o, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("share-card"));
  setFixedWidth(kWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 18, 18, 18);
  column->setSpacing(0);
  using K = ShareCardItem::Kind;
  int figure = 0;
  for (const ShareCardItem& item : shareCardItems(static_cast<int>(o.figures.size()), !o.address.isEmpty())) {
    column->addSpacing(item.spaceAbove);
    switch (item.kind) {
      case K::brand: {
        auto* brand = centredLabel(plainLabel(qtext("زنتار"), 22, 900, argb(Kit::amber), this));
        QFont spaced = brand->font();
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        brand->setFont(spaced);
        brand->setObjectName(QStringLiteral("share-brand"));
        column->addWidget(brand);
        break;
      }
      case K::flag: {
        auto* flag = new CountryFlag(o.country, 54, argb(kFlagGrey), std::nullopt, this);
        flag->setObjectName(QStringLiteral("share-flag"));
        column->addWidget(flag, 0, Qt::AlignHCenter);
        break;
      }
      case K::title: {
        auto* title = centredLabel(plainLabel(o.title, 18, 900, Qt::white, this));
        title->setObjectName(QStringLiteral("share-title"));
        column->addWidget(title);
        break;
      }
      case K::subtitle: {
        auto* subtitle = centredLabel(plainLabel(o.subtitle, 16, 800, argb(kPale), this));
        subtitle->setObjectName(QStringLiteral("share-subtitle"));
        column->addWidget(subtitle);
        break;
      }
      case K::figure: {
        const auto& [label, value] = o.figures[static_cast<std::size_t>(figure)];
        auto* row = new QHBoxLayout;
        row->addWidget(plainLabel(label, 13, 500, argb(Kit::grey), this), 1);
        auto* shown = plainLabel(value, 14, 900, Qt::white, this);
        shown->setObjectName(QStringLiteral("share-figure-%1").arg(figure++));
        row->addWidget(shown);
        column->addLayout(row);
        break;
      }
      case K::address: {
        auto* address =
            centredLabel(plainLabel(addressWithoutScheme(o.address), 12, 500, argb(Kit::sky), this));
        address->setObjectName(QStringLiteral("share-address"));
        column->addWidget(address);
        break;
      }
    }
  }
}

QImage ShareCard::render(double ratio) const {
  const QSize logical = size().isEmpty() ? sizeHint() : size();
  QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  const_cast<ShareCard*>(this)->QWidget::render(&image, QPoint(), QRegion(),
                                                QWidget::DrawChildren | QWidget::DrawWindowBackground);
  return image;
}

void ShareCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  QLinearGradient gradient(box.topRight(), box.bottomLeft());
  gradient.setColorAt(0, argb(0xFF3B2A06));
  gradient.setColorAt(1, argb(0xFF0B1220));
  QColor edge = argb(Kit::amber);
  edge.setAlphaF(0.7f);
  painter.setPen(QPen(edge, 1.5));
  painter.setBrush(gradient);
  painter.drawRoundedRect(box, 18, 18);
}

void shareText(const QString& text, const QString& address) {
  QGuiApplication::clipboard()->setText(withAddress(text, address));
}

PngSaver standardPngSaver() {
  return [](QWidget* context, const QByteArray& png, std::function<void()> done) {
    auto* dialog = new QFileDialog(context ? context->window() : nullptr, qtext("حفظ البطاقة"), QString(),
                                   QStringLiteral("PNG (*.png)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->selectFile(QStringLiteral("dravik-share.png"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [png](const QString& path) {
      QFile file(path);
      if (file.open(QIODevice::WriteOnly)) file.write(png);
    });
    QObject::connect(dialog, &QObject::destroyed, [done = std::move(done)] { done(); });
    dialog->open();
  };
}

ShareDialog::ShareDialog(ShareCardOptions options, PngSaver saver, std::function<void()> close,
                         QWidget* parent)
    : QWidget(parent), options_(std::move(options)), saver_(std::move(saver)) {
  setObjectName(QStringLiteral("share-dialog"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 14, 14, 14);
  column->setSpacing(12);
  card_ = new ShareCard(options_, this);
  column->addWidget(card_, 0, Qt::AlignHCenter);
  auto* actions = new QHBoxLayout;
  auto* closeButton =
      new GhostButton({.label = qtext("إغلاق"), .action = std::move(close), .compact = true}, this);
  closeButton->setObjectName(QStringLiteral("share-close"));
  actions->addWidget(closeButton);
  actions->addStretch(1);
  share_ = new PrimaryButton({.label = qtext("شارك"),
                              .action = [this] { shareCard(); },
                              .icon = iconNamed("share"),
                              .compact = true},
                             this);
  share_->setObjectName(QStringLiteral("share-button"));
  actions->addWidget(share_);
  column->addLayout(actions);
}

void ShareDialog::setBusy_(bool busy) {
  busy_ = busy;
  share_->setEnabled(!busy);
  share_->setText(busy ? qtext("…") : qtext("شارك"));
}

void ShareDialog::shareCard() {
  if (busy_) return;
  setBusy_(true);
  const QString text = shareCardText(options_.title, options_.subtitle, options_.figures);
  shareText(text, options_.address);
  QByteArray png;
  QBuffer buffer(&png);
  const QImage image = card_->render(3);
  const bool encoded = buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG");
  QPointer<ShareDialog> self(this);
  if (!encoded || !saver_) {
    // The text is on the clipboard already; the image is given up without a message.
    setBusy_(false);
    return;
  }
  saver_(this, png, [self] {
    if (self) self->setBusy_(false);
  });
}

bool shareAchievement(QWidget* context, ShareCardOptions options, std::function<void()> closed,
                      PngSaver saver) {
  auto* route = new DialogRoute(true, [closed = std::move(closed)](const QVariant&) {
    if (closed) closed();
  });
  route->setObjectName(QStringLiteral("share-route"));
  QPointer<DialogRoute> guard(route);
  auto* dialog = new ShareDialog(
      std::move(options), std::move(saver),
      [guard] {
        if (guard) guard->close();
      },
      route->box());
  route->content()->addWidget(dialog);
  return showDialogRoute(context, route);
}

}  // namespace dravik
