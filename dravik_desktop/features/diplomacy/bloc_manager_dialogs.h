#pragma once
// The bloc manager's small dialogs: an amount in millions, a role's name and powers, the bloc's new name.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "model/enums.h"

namespace dravik {

struct BlocRole;

/// The amount dialog: millions above 0, or none.
void askMoney(QWidget* context, const QString& title, const QString& text,
              std::function<void(std::optional<double>)> done);

/// A role as the editor gives it back.
struct BlocRoleDraft {
  QString name;
  std::vector<BlocPower> powers;  // in ticking order
};
/// The role editor, for `role` or a new role (nullptr); none when cancelled or dismissed.
void editBlocRole(QWidget* context, const BlocRole* role,
                  std::function<void(std::optional<BlocRoleDraft>)> done);
/// The rename dialog, filled with the current name; none when cancelled or dismissed.
void askBlocName(QWidget* context, const QString& current, std::function<void(std::optional<QString>)> done);

}  // namespace dravik
