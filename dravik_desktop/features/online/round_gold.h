#pragma once
// What the gold sheets of a running round share: the one toast of a round
// played without gold, and the HTTP routes of the server the round's link
// goes to.

#include <QString>

#include "features/online/online_api.h"

namespace dravik {

class OnlineSession;

/// The toast of the store, the missions and the paid announcement in a round without gold.
inline constexpr const char* kNoGoldText =
    "هذه الجولة بلا ذهب: لا متجر ولا تسريع ولا إعلانات مدفوعة ولا مهام بالذهب، والكل يلعب بنفس الإمكانات";

/// Whether the session's latest round summary marks the round as played without gold.
bool roundWithoutGold(const OnlineSession& session);

/// The routes of the server behind the session's link: http for ws, https for wss. A session
/// without a link gives an address every call fails on.
OnlineApi sessionApi(const OnlineSession& session);

}  // namespace dravik
