// The team's roles: the choice of them for one member, the dialog that makes it, and the picker that opens
// that dialog.

#include <QBoxLayout>
#include <QCheckBox>
#include <QPointer>

#include <algorithm>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/online/team_sheet_roles.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/icons.h"
#include "ui/widgets.h"

#include "model/json_util.h"
#include "rules/team_roles.h"

namespace dravik {
namespace {

constexpr int kRoleDialogWidth = 380;

}  // namespace

RoleSelection::RoleSelection(const std::vector<QString>& current) {
  // Drops repeats and keeps the first place of each name, so a, b, a becomes a, b. toggle relies
  // on this: it erases a single entry, which is enough to take the name out.
  for (const QString& n : current)
    if (!has(n)) names_.push_back(n);
}

bool RoleSelection::has(const QString& name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

// Order follows the clicks rather than the role list: with a, b selected, toggling a twice leaves
// b, a.
void RoleSelection::toggle(const QString& name) {
  const auto at = std::find(names_.begin(), names_.end(), name);
  if (at == names_.end())
    names_.push_back(name);
  else
    names_.erase(at);
}

// ---- The role dialog ----------------------------------------------------------------------------

RoleDialog::RoleDialog(const QString& name, const std::vector<QString>& current,
                       std::function<void(std::optional<std::vector<QString>>)> done, QWidget* parent)
    : QWidget(parent), selection_(current) {
  setObjectName(QStringLiteral("team-roles-dialog"));
  setFixedWidth(kRoleDialogWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(plainLabel(QStringLiteral("صلاحيات ") + name, 16, 800, Qt::white, this));
  column->addWidget(
      wrappedLabel(QStringLiteral("اختر ما يستطيع فعله. قرارات الحرب الكبرى والمال تبقى لك ما لم تمنحها له."),
                   12, 500, Kit::grey, QStringLiteral("team-roles-hint"), this));
  // Both buttons share this one callback. Whichever is pressed first swaps it for an empty
  // function before calling it, so a second press finds nothing to call and the dialog answers at
  // most once.
  auto answer = std::make_shared<std::function<void(std::optional<std::vector<QString>>)>>(std::move(done));
  for (TeamRole role : allValues<TeamRole>()) {
    const QString id = qtext(toName(role));
    auto* row = new QHBoxLayout;
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("team-role-") + id);
    // Set before the toggled signal is connected below; the other way round, ticking a current
    // role here would toggle it out of the selection.
    box->setChecked(selection_.has(id));
    row->addWidget(box, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // The label and description tables are read by the role's enum index, so they need an entry
    // for every TeamRole in the enum's order.
    texts->addWidget(plainLabel(qtext(teamRoleNames()[enumIndex(role)]), 13.5, 800, Qt::white, this));
    texts->addWidget(wrappedLabel(qtext(teamRoleDescriptions()[enumIndex(role)]), 11.5, 500, Kit::grey,
                                  QStringLiteral("team-role-about-") + id, this));
    row->addLayout(texts, 1);
    column->addLayout(row);
    // The signal's own checked value is ignored: box and selection start equal and flip together.
    // save_ is still null while this loop runs, and is used only once a box is clicked after
    // construction.
    connect(box, &QCheckBox::toggled, this, [this, id](bool) {
      selection_.toggle(id);
      save_->setEnabled(selection_.canSave());
    });
  }
  auto* buttons = new QHBoxLayout;
  auto* cancel = new GhostButton({.label = QStringLiteral("إلغاء"),
                                  .action =
                                      [answer] {
                                        if (*answer) std::exchange(*answer, {})(std::nullopt);
                                      }},
                                 this);
  cancel->setObjectName(QStringLiteral("team-roles-cancel"));
  save_ = new PrimaryButton({.label = QStringLiteral("حفظ"),
                             .action =
                                 [this, answer] {
                                   // An empty selection is refused here as well as by the disabled
                                   // button, so a saved answer holds at least one name; removing
                                   // every role is not an answer this dialog gives.
                                   if (selection_.canSave() && *answer)
                                     std::exchange(*answer, {})(selection_.names());
                                 },
                             .icon = iconNamed("check")},
                            this);
  save_->setObjectName(QStringLiteral("team-roles-save"));
  save_->setEnabled(selection_.canSave());
  buttons->addWidget(cancel, 1);
  buttons->addWidget(save_, 1);
  column->addLayout(buttons);
}

RolePicker standardRolePicker() {
  return [](QWidget* context, const QString& name, const std::vector<QString>& current,
            std::function<void(std::optional<std::vector<QString>>)> done) {
    // Starts as none and is filled only by the body's answer, so a route closed in some other way
    // reports a cancel to done.
    auto answer = std::make_shared<std::optional<std::vector<QString>>>();
    auto* route = new DialogRoute(true, [answer, done](const QVariant&) {
      if (done) done(*answer);
    });
    route->setObjectName(QStringLiteral("team-roles-route"));
    // The body's callback can only reach the route through this guarded pointer, which turns null
    // if the route is destroyed first.
    const QPointer<DialogRoute> where(route);
    auto* body = new RoleDialog(name, current, [answer, where](std::optional<std::vector<QString>> roles) {
      *answer = std::move(roles);
      // The answer is stored before closing, because the route's callback reads it from the shared
      // slot and ignores the value it is given.
      if (where) where->close();
    });
    route->content()->addWidget(body);
    // A route that could not be shown has no buttons to answer with, so the caller gets its none
    // from here.
    if (!showDialogRoute(context, route) && done) done(std::nullopt);
  };
}
}  // namespace dravik
