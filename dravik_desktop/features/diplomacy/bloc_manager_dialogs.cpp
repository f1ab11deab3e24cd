// The bloc manager's own dialogs: an amount with its unit, a new bloc name and
// a role with its powers. Each gives its answer once, none when dismissed.
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/diplomacy/bloc_manager.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/money_unit_chips.h"
#include "ui/number_field.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "model/blocs.h"
#include "model/enum_table.h"

namespace dravik {
namespace {

// Both limits count QChar units, as QLineEdit does.
constexpr int kBlocNameMax = 40;
constexpr int kBlocRoleNameMax = 30;

QLineEdit* _bdField(const QString& text, const QString& name, int maximum, QWidget* box) {
  auto* field = new QLineEdit(text, box);
  field->setObjectName(name);
  field->setFont(kitFont(15, 700));
  // A limit of 0 or less leaves Qt's own default. Setting a limit also cuts text already in the
  // field: with 40, a name of 45 characters opens with its first 40.
  if (maximum > 0) field->setMaxLength(maximum);
  return field;
}

QLabel* _bdTitle(const QString& text, const QString& name, QWidget* box) {
  QLabel* label = plainLabel(text, 17, 900, Qt::white, box);
  label->setObjectName(name);
  return label;
}

/// "إلغاء" closing with nothing and the confirming button, whose action gives the answer.
void _bdButtons(DialogRoute* route, const QString& prefix, const QString& yes,
                std::function<void()> confirm) {
  addDialogActions(route, {.cancelName = prefix + QStringLiteral("-cancel"),
                           .confirm = {.label = yes, .action = std::move(confirm), .color = argb(Kit::amber)},
                           .confirmName = prefix + QStringLiteral("-ok")});
}

// Values are in millions, the measure blocAmount returns. The list is built at the first call and
// kept, so the reference stays good for dialogs that outlive their opener.
const std::vector<MoneyUnit>& _blocUnits() {
  static const std::vector<MoneyUnit> units = {
      {QStringLiteral("مليون"), 1}, {QStringLiteral("مليار"), 1'000}, {QStringLiteral("تريليون"), 1'000'000}};
  return units;
}

}  // namespace

void askMoney(QWidget* context, const QString& title, const QString& text,
              std::function<void(std::optional<double>)> done) {
  // Shared, because this function returns while the dialog is still open. The unit chips and the
  // confirm action hold the same number, and it is read at the moment of confirming.
  auto unit = std::make_shared<double>(1'000);  // "مليار" preselected
  // An invalid QVariant stands for no answer, so a plain dismissal and an unusable amount both
  // reach `done` as an empty optional.
  auto* route = new DialogRoute(true, [done](const QVariant& value) {
    if (done) done(value.isValid() ? std::optional<double>(value.toDouble()) : std::nullopt);
  });
  route->setObjectName(QStringLiteral("bloc-money-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(420);
  QBoxLayout* content = route->content();
  content->addWidget(_bdTitle(title, QStringLiteral("bloc-money-title"), box));
  content->addSpacing(8);
  content->addWidget(wrappedLabel(text, 13, 500, Kit::grey, QStringLiteral("bloc-money-text"), box));
  content->addSpacing(10);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(plainLabel(QStringLiteral("المبلغ"), 13, 700, argb(Kit::grey), box));
  QLineEdit* field = numberField({.objectName = QStringLiteral("bloc-money-field")}, box);
  row->addWidget(field, 1);
  addMoneyUnitChips(row, _blocUnits(), unit, QStringLiteral("bloc-money-unit-"), argb(Kit::amber), box);
  content->addLayout(row);
  content->addSpacing(14);
  _bdButtons(route, QStringLiteral("bloc-money"), QStringLiteral("تأكيد"), [route, field, unit] {
    const std::optional<double> amount = blocAmount(field->text(), *unit);
    // Text that does not read as a number above 0 closes the dialog with no answer. "3" with the
    // preselected unit closes with 3'000, and "abc" closes with nothing.
    route->close(amount ? QVariant(*amount) : QVariant());
  });
  // When the dialog cannot be shown, `done` is called from here, so the caller still hears back
  // and a flow waiting on the answer can end.
  if (showDialogRoute(context, route))
    field->setFocus();
  else if (done)
    done(std::nullopt);
}

void askBlocName(QWidget* context, const QString& current, std::function<void(std::optional<QString>)> done) {
  auto* route = new DialogRoute(true, [done](const QVariant& value) {
    if (done) done(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
  });
  route->setObjectName(QStringLiteral("bloc-name-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(420);
  QBoxLayout* content = route->content();
  content->addWidget(_bdTitle(QStringLiteral("اسم التكتل"), QStringLiteral("bloc-name-title"), box));
  content->addSpacing(10);
  content->addWidget(plainLabel(QStringLiteral("الاسم الجديد"), 12.5, 600, argb(Kit::grey), box));
  QLineEdit* field = _bdField(current, QStringLiteral("bloc-name-field"), kBlocNameMax, box);
  content->addWidget(field);
  content->addSpacing(14);
  _bdButtons(route, QStringLiteral("bloc-name"), QStringLiteral("حفظ"),
             [route, field] { route->close(field->text()); });
  if (showDialogRoute(context, route))
    field->setFocus();
  else if (done)
    done(std::nullopt);
}

// Edits a role or, with a null `role`, creates one. Everything needed is copied from `role` before
// the dialog opens, so the pointer need not stay good afterwards.
void editBlocRole(QWidget* context, const BlocRole* role,
                  std::function<void(std::optional<BlocRoleDraft>)> done) {
  // The working copy shared by the name field, the power rows and the closing callback. The bloc's
  // own role is left alone, so cancelling has nothing to undo.
  auto draft = std::make_shared<BlocRoleDraft>();
  if (role) {
    draft->name = qtext(role->name);
    draft->powers = role->powers;
  }
  auto* route = new DialogRoute(true, [done, draft](const QVariant& value) {
    if (!done) return;
    // The route closes with true or with nothing; the edited values travel in the shared draft,
    // which saves packing a BlocRoleDraft into a QVariant.
    if (value.isValid() && value.toBool())
      done(*draft);
    else
      done(std::nullopt);
  });
  route->setObjectName(QStringLiteral("bloc-role-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(460);
  QBoxLayout* content = route->content();
  content->addWidget(_bdTitle(role ? QStringLiteral("تعديل المنصب") : QStringLiteral("منصب جديد"),
                              QStringLiteral("bloc-role-title"), box));
  content->addSpacing(10);
  content->addWidget(plainLabel(QStringLiteral("اسم المنصب"), 12.5, 600, argb(Kit::grey), box));
  QLineEdit* field = _bdField(draft->name, QStringLiteral("bloc-role-name"), kBlocRoleNameMax, box);
  field->setPlaceholderText(QStringLiteral("مثال: وزير الدفاع، نائب القائد"));
  // Connected after the field has its first text, so that text does not pass through here; the
  // starting name was put in the draft above.
  QObject::connect(field, &QLineEdit::textChanged, box, [draft](const QString& text) { draft->name = text; });
  content->addWidget(field);
  content->addSpacing(10);
  content->addWidget(plainLabel(QStringLiteral("الصلاحيات"), 14, 800, Qt::white, box));
  // The rows come from the enum itself, so a power added there gets its row here without a change
  // to this loop.
  for (BlocPower power : allValues<BlocPower>()) {
    const bool ticked = std::find(draft->powers.begin(), draft->powers.end(), power) != draft->powers.end();
    auto* check = new CheckRow({.title = blocPowerLabel(power),
                                .checked = ticked,
                                .onChanged =
                                    [draft, power](bool on) {
                                      // Removing before adding keeps each power in the draft at
                                      // most once, even if the row reports the same state twice.
                                      // The order follows the ticks: from {A, B}, clearing A and
                                      // ticking it again gives {B, A}.
                                      std::erase(draft->powers, power);
                                      if (on) draft->powers.push_back(power);
                                    },
                                .color = argb(Kit::amber)},
                               box);
    check->setObjectName(QStringLiteral("bloc-role-power-") + qtext(toName(power)));
    content->addWidget(check);
  }
  content->addSpacing(14);
  // Confirming passes just true, since the field and the rows have kept the draft up to date as
  // the user worked.
  _bdButtons(route, QStringLiteral("bloc-role"), QStringLiteral("حفظ"), [route] { route->close(true); });
  if (showDialogRoute(context, route))
    field->setFocus();
  else if (done)
    done(std::nullopt);
}

}  // namespace dravik
