#pragma once
// The dialog that reveals the country an open join drew.

#include <QString>
#include <QWidget>

#include <functional>

namespace dravik {

/// The draw dialog after an open join; `closed` runs once it is closed.
void revealCountry(QWidget* context, const QString& countryAr, std::function<void()> closed);

}  // namespace dravik
