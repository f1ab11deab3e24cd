#pragma once
// The dialog that asks for an account's phone and recovery code, shared by
// the hub and the lobby. The texts go on as typed.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace dravik {

struct RecoveryAsk {
  QString phone;
  QString code;
};

inline constexpr const char* kRecoveryTitle = "استرجاع الحساب";

/// Opens the dialog with the phone filled in; `done` gets both texts after "استرجاع", else none.
void askRecovery(QWidget* context, const QString& phone,
                 std::function<void(std::optional<RecoveryAsk>)> done);

/// The toast of a recovered account.
QString recoveredText(const QString& name);

}  // namespace dravik
