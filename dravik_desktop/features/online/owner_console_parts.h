#pragma once
// What the owner's console files share: its two colours, the readers of the server's answers and the
// letter dialog that the countries' menu opens.

#include <QString>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <functional>
#include <optional>
#include <string_view>

#include "core/theme/accent_colors.h"
#include "model/json_fwd.h"

class QWidget;

namespace dravik {

inline constexpr unsigned int kOcAccent = Kit::amber;
inline constexpr unsigned int kOcPale = 0xFFCBD5E1;

QString consoleText(const json::object& o, std::string_view key);
double consoleNumber(const json::object& o, std::string_view key);
const json::array& consoleList(const json::object& o, std::string_view key);

// The letter dialog: a non-empty trimmed text, or none.
void askOwnerLetter(QWidget* context, const QString& label, std::function<void(std::optional<QString>)> done);

}  // namespace dravik
