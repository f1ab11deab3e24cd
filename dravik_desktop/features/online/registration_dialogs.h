#pragma once
// The sign-up page's card and dialogs: the card that shows an account's recovery code, the sheet of
// countries of residence, and the success dialog.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "features/online/registration_model.h"

namespace dravik {

struct WorldAtlas;

/// The text colour of the sign-up page and its cards.
inline constexpr unsigned int kRegText = 0xFFE2E8F0;

/// A recovery code, large and selectable, with its copy button.
class RecoveryCodeBox : public QWidget {
  Q_OBJECT

 public:
  explicit RecoveryCodeBox(const QString& code, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

/// The sheet of countries of residence; `done` gets the chosen id, or none.
void pickResidence(QWidget* context, std::shared_ptr<const WorldAtlas> atlas,
                   std::function<void(std::optional<QString>)> done);

/// One success dialog, with the recovery card under its text when a code came; `closed` runs once it is
/// closed.
void showSuccessDialog(QWidget* context, const SuccessDialog& dialog, const std::optional<QString>& recovery,
                       std::function<void()> closed);

}  // namespace dravik
