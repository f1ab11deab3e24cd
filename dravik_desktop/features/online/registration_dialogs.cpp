#include "features/online/registration_dialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <boost/json.hpp>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "data/world_atlas.h"
#include "features/online/online_prefs.h"
#include "features/online/online_road.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"
#include "ui/sheet_body.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr unsigned int kRegLightBlue = 0xFF7DD3FC;

}  // namespace

// ---- RecoveryCodeBox -----------------------------------------------------------------------------

RecoveryCodeBox::RecoveryCodeBox(const QString& code, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("recovery-box"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(6);
  column->addWidget(plainLabel(qtext("رمز استرجاع حسابك"), 12, 600, argb(Kit::grey), this));
  auto* row = new QHBoxLayout;
  auto* value = plainLabel(code, 24, 900, argb(kRegLightBlue), this);
  value->setObjectName(QStringLiteral("recovery-code"));
  QFont spaced = value->font();
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 4);
  value->setFont(spaced);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  value->setLayoutDirection(Qt::LeftToRight);
  row->addWidget(value, 1);
  auto* copy = new IconButton(iconNamed("content_copy"), 20, this);
  copy->setObjectName(QStringLiteral("recovery-copy"));
  copy->setToolTip(qtext("نسخ"));
  connect(copy, &QAbstractButton::clicked, this, [this, code] {
    QGuiApplication::clipboard()->setText(code);
    showToast(this, qtext("نُسخ الرمز"));
  });
  row->addWidget(copy);
  column->addLayout(row);
  column->addWidget(
      wrappedLabel(qtext("احتفظ به: مع رقم جوالك يعيد حسابك وذهبك إن حذفت اللعبة أو غيّرت جوالك."), 11.5, 500,
                   kRegText, QStringLiteral("recovery-note"), this));
}

void RecoveryCodeBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(withAlpha(kRegLightBlue, 0.10));
  painter.setPen(QPen(withAlpha(kRegLightBlue, 0.55), 1.2));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
}

// ---- The residence picker and the success dialogs ----------------------------------------------

void pickResidence(QWidget* context, std::shared_ptr<const WorldAtlas> atlas,
                   std::function<void(std::optional<QString>)> done) {
  if (!atlas) return done(std::nullopt);
  const SheetBuilder build = [atlas](SheetRoute& route) -> QWidget* {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(14, 4, 14, 14);
    column->setSpacing(8);
    QLineEdit* search = addSearchBox(column, body, QStringLiteral("residence-search-box"),
                                     QStringLiteral("residence-search"), qtext("ابحث"));
    auto* scroll = new QScrollArea(body);
    makeClearScroll(scroll);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    column->addWidget(scroll, 1);
    QPointer<SheetRoute> sheet = &route;
    auto fill = [atlas, rows, list, sheet](const QString& text) {
      while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
          w->hide();
          w->setParent(nullptr);
          w->deleteLater();
        }
        delete item;
      }
      for (const ResidenceRow& r : residenceRows(*atlas, text)) {
        auto* row = new TextButton({.label = r.name,
                                    .action =
                                        [sheet, id = r.id] {
                                          if (sheet) sheet->close(QVariant(id));
                                        },
                                    .compact = true},
                                   list);
        row->setObjectName(QStringLiteral("residence-") + r.id);
        rows->addWidget(row, 0, Qt::AlignLeading);
      }
      rows->addStretch(1);
    };
    fill({});
    QObject::connect(search, &QLineEdit::textChanged, body, fill);
    return new GameSheet({.title = qtext("بلد الإقامة"), .icon = iconNamed("home"), .child = body});
  };
  if (!showGameSheet(context, build, 0.85, [done](std::optional<QVariant> value) {
        done(value && value->isValid() ? std::optional<QString>(value->toString()) : std::nullopt);
      }))
    done(std::nullopt);
}

void showSuccessDialog(QWidget* context, const SuccessDialog& dialog, const std::optional<QString>& recovery,
                       std::function<void()> closed) {
  auto* route = new DialogRoute(true, [closed](const QVariant&) {
    if (closed) closed();
  });
  route->setObjectName(QStringLiteral("reg-success"));
  route->setFill(argb(0xFF0B1220));
  QWidget* box = route->box();
  QBoxLayout* content = route->content();
  content->addWidget(new IconView(iconNamed(dialog.icon), 46, argb(dialog.color), box), 0, Qt::AlignHCenter);
  QLabel* title = centredLabel(plainLabel(dialog.title, 18, 900, argb(dialog.color), box));
  title->setObjectName(QStringLiteral("reg-success-title"));
  content->addWidget(title);
  QLabel* text = centredLabel(dialogText(dialog.text, QStringLiteral("reg-success-text"), box));
  content->addWidget(text);
  if (recovery) content->addWidget(new RecoveryCodeBox(*recovery, box));
  QPointer<DialogRoute> guard = route;
  auto* ok = new PrimaryButton({.label = dialog.button,
                                .action =
                                    [guard] {
                                      if (guard) guard->close();
                                    },
                                .color = argb(dialog.color),
                                .expand = true},
                               box);
  ok->setObjectName(QStringLiteral("reg-success-ok"));
  content->addWidget(ok);
  if (!showDialogRoute(context, route)) {
    if (closed) closed();
    return;
  }
  route->growIn();
}

}  // namespace dravik
