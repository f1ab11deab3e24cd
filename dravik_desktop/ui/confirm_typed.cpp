/*
 * Builds a dialog that lists points to read and keeps its accept button disabled until the confirm
 * word is typed. The points and the field share one scroll area, while the heading and the buttons
 * stay outside it and remain in view. The answer reaches the caller through done, not through the
 * return value, which is the open route or null.
 */
#include "ui/confirm_typed.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include "core/theme/color_mix.h"
#include "ui/dialog_route.h"
#include "ui/icons.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr int kContentWidth = 420;

// The points and the field: 420 wide where the window allows, narrower on a narrow one, scrolled when tall.
class ContentScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    const QWidget* inner = widget();
    if (!inner) return QScrollArea::sizeHint();
    // Wrapped text gets taller as it gets narrower, so the height is asked for at the width the
    // content will have.
    const int h =
        inner->hasHeightForWidth() ? inner->heightForWidth(kContentWidth) : inner->sizeHint().height();
    return {kContentWidth, h};
  }
};

QWidget* _points(const QStringList& points, QWidget* parent) {
  auto* body = new QWidget(parent);
  body->setObjectName(QStringLiteral("confirm-points"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  for (const QString& point : points) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // The bullet is a label of its own, held at the top, so the wrapped lines of a point stay
    // indented beside it.
    row->addWidget(plainLabel(QStringLiteral("• "), 12.5, 900, argb(Kit::amber), body), 0, Qt::AlignTop);
    QLabel* text = plainLabel(point, 12.5, 400, Qt::white, body);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    column->addLayout(row);
  }
  column->addSpacing(8);
  // The word is written out in this text, while the button compares with kConfirmWord; change the
  // two together.
  QLabel* prompt =
      plainLabel(QStringLiteral("اقرأ ما سبق، ثم اكتب كلمة «موافق» للمتابعة:"), 12, 800, Qt::white, body);
  prompt->setWordWrap(true);
  column->addWidget(prompt);
  column->addSpacing(6);
  return body;
}

}  // namespace

DialogRoute* confirmTyped(QWidget* context, const QStringList& points, const QString& title,
                          std::function<void(bool)> done, const QString& accept) {
  auto* route = new DialogRoute(false, [done = std::move(done)](const QVariant& value) {
    // Only a valid value that converts to true counts as consent; anything else is passed on as
    // false. An empty done is allowed.
    if (done) done(value.isValid() && value.toBool());
  });
  QBoxLayout* content = route->content();
  QWidget* box = route->box();

  content->addWidget(new IconView(iconNamed("warning_amber"), 36, argb(Kit::amber), box), 0,
                     Qt::AlignHCenter);
  content->addSpacing(8);
  auto* heading = new QLabel(title, box);
  heading->setObjectName(QStringLiteral("confirm-title"));
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  heading->setAlignment(Qt::AlignCenter);
  heading->setProperty("textStyle", QStringLiteral("dialogTitle"));
  content->addWidget(heading);
  content->addSpacing(16);

  auto* scroll = new ContentScroll(box);
  scroll->setObjectName(QStringLiteral("confirm-scroll"));
  makeClearScroll(scroll);
  // Made without a parent because setWidget below hands it to the scroll area, which then owns it.
  auto* inner = new QWidget;
  auto* innerColumn = new QVBoxLayout(inner);
  innerColumn->setContentsMargins(0, 0, 0, 0);
  innerColumn->setSpacing(0);
  innerColumn->addWidget(_points(points, inner));
  auto* field = new QLineEdit(inner);
  field->setObjectName(QStringLiteral("confirm-field"));
  field->setAlignment(Qt::AlignCenter);
  field->setPlaceholderText(QString::fromUtf8(kConfirmWord));
  innerColumn->addWidget(field);
  scroll->setWidget(inner);
  // The maximum stops the expanding policy at the content width, and the minimum of 0 lets a
  // narrow window squeeze the area.
  scroll->setMaximumWidth(kContentWidth);
  scroll->setMinimumWidth(0);
  scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  content->addWidget(scroll, 1);
  content->addSpacing(20);

  PrimaryButton* acceptButton =
      addDialogChoice(route, QStringLiteral("إلغاء"), QStringLiteral("confirm-cancel"), accept,
                      QStringLiteral("confirm-accept"));

  // Every change of the word decides the accept button again.
  auto check = [field, acceptButton] {
    // Spaces around the word are ignored, but the rest must match exactly.
    acceptButton->setEnabled(field->text().trimmed() == QString::fromUtf8(kConfirmWord));
  };
  // textChanged does not fire for the empty field at the start, so this first call sets the
  // button's state.
  check();
  QObject::connect(field, &QLineEdit::textChanged, acceptButton, check);

  // A caller that uses the returned route must first test it for null.
  if (!showDialogRoute(context, route)) return nullptr;
  field->setFocus();
  return route;
}

}  // namespace dravik
