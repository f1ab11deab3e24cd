#pragma once
// The ruling team's role dialog: the working selection of an assistant's roles, the dialog's body
// with a check row per role, and the picker that shows it.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace dravik {

class PrimaryButton;

/// The role dialog's working selection: ordered, each name once.
class RoleSelection {
 public:
  explicit RoleSelection(const std::vector<QString>& current);
  bool has(const QString& name) const;
  /// Adds the name at the end, or takes it out.
  void toggle(const QString& name);
  bool canSave() const { return !names_.empty(); }
  const std::vector<QString>& names() const { return names_; }

 private:
  std::vector<QString> names_;
};

/// The role dialog's body: the six roles as check rows, "إلغاء" and "حفظ".
class RoleDialog : public QWidget {
  Q_OBJECT

 public:
  RoleDialog(const QString& name, const std::vector<QString>& current,
             std::function<void(std::optional<std::vector<QString>>)> done, QWidget* parent = nullptr);
  const RoleSelection& selection() const { return selection_; }

 private:
  RoleSelection selection_;
  PrimaryButton* save_ = nullptr;
};

/// Answers the chosen roles, or none when cancelled.
using RolePicker =
    std::function<void(QWidget* context, const QString& name, const std::vector<QString>& current,
                       std::function<void(std::optional<std::vector<QString>>)> done)>;
/// The dialog on the context's overlay.
RolePicker standardRolePicker();

}  // namespace dravik
