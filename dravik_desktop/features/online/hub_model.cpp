/*
 * Turns the listings of one load into what the hub displays, with no widgets, requests or state of
 * its own. The listings are first narrowed to one mode; functions that return positions index that
 * narrowed vector, so it must keep its order while the positions are in use. The button of an own
 * round is derived from the account view by mineTile, which waitingRequests and followAccount
 * reuse, so what is drawn, what is asked again and what triggers a redraw follow one rule.
 */
#include "features/online/hub_model.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/online/online_mode.h"
#include "features/online/server_cards.h"
#include "features/online/web_link.h"
#include "ui/format.h"

namespace dravik {

bool meFlag(const json::object& me, std::string_view key) {
  const json::value* v = me.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

QString meText(const json::object& me, std::string_view key) {
  const json::value* v = me.if_contains(key);
  return v && v->is_string() ? qtext(std::string_view(v->get_string())) : QString();
}

std::vector<RoundListing> modeListingsOf(const std::vector<RoundListing>& all, std::string_view mode) {
  std::vector<RoundListing> kept;
  for (const RoundListing& listing : all) {
    const std::string_view own = listing.round.mode.empty() ? std::string_view("sim") : listing.round.mode;
    if (own == mode) kept.push_back(listing);
  }
  return kept;
}

HubGroups hubGroups(const std::vector<RoundListing>& modeListings, UtcTime now) {
  HubGroups groups;
  for (std::size_t i = 0; i < modeListings.size(); ++i) {
    const RoundListing& listing = modeListings[i];
    // Ownership is tested first, so an own round whose registration is still open goes to mine
    // alone. Each position lands in exactly one group.
    if (listing.mine())
      groups.mine.push_back(i);
    else if (listing.round.canRegister(now))
      groups.open.push_back(i);
    else
      groups.running.push_back(i);
  }
  return groups;
}

std::optional<std::size_t> autoOpening(const std::vector<RoundListing>& modeListings, bool first,
                                       bool fromLobby, const json::object& version) {
  if (!first || fromLobby || gateKind(version) != GateKind::none) return std::nullopt;
  std::optional<std::size_t> only;
  int count = 0;
  for (std::size_t i = 0; i < modeListings.size(); ++i) {
    const RoundListing& listing = modeListings[i];
    if (!listing.mine()) continue;
    // An own round with neither flag set, such as one whose view holds just a pending request,
    // does not count towards the single match.
    if (!meFlag(listing.me, "playing") && !meFlag(listing.me, "registered")) continue;
    only = i;
    ++count;
  }
  // With two matching rounds count is 2 and nothing opens by itself. At that point only holds the
  // last match, so it means something just when count is 1.
  return count == 1 ? only : std::nullopt;
}

std::vector<std::size_t> assistCandidates(const std::vector<RoundListing>& modeListings) {
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < modeListings.size(); ++i)
    if (!modeListings[i].round.reg && !modeListings[i].mine()) kept.push_back(i);
  return kept;
}

MineTile mineTile(const json::object& me) {
  const bool playing = meFlag(me, "playing");
  // The presence of the key marks the request, whatever its type; a value that is not text leaves
  // the team name blank. Once playing is true the key is ignored, so an account already in the
  // game gets the play button and not the waiting one.
  if (me.contains("pendingAr") && !playing)
    return {qtext("طلبك لفريق ") + meText(me, "pendingAr") + qtext(" بانتظار موافقة صاحب الدولة · تحديث"),
            "hourglass_top", Kit::sky, true};
  if (playing) {
    const QString label = meFlag(me, "assistant") ? qtext("ادخل وساعد في حكم ") + meText(me, "countryAr")
                                                  : qtext("ادخل وتابع القيادة");
    return {label, "play_arrow", Kit::green, false};
  }
  return {qtext("أنت مسجّل · افتح"), "play_arrow", Kit::green, false};
}

std::vector<std::size_t> waitingRequests(const std::vector<RoundListing>& modeListings) {
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < modeListings.size(); ++i)
    if (modeListings[i].mine() && mineTile(modeListings[i].me).reloads) kept.push_back(i);
  return kept;
}

bool followAccount(RoundListing& listing, json::object me) {
  const bool wasMine = listing.mine();
  // Built before the move below replaces listing.me; built later, both tiles would describe the
  // new view and no change would be seen.
  const MineTile before = mineTile(listing.me);
  listing.me = std::move(me);
  if (listing.mine() != wasMine) return true;
  // A round that was not the player's and still is not shows no own tile, so its new view is
  // stored without a redraw.
  if (!wasMine) return false;
  const MineTile after = mineTile(listing.me);
  // Icon and colour are fixed for each branch of mineTile, so label and reloads are enough to tell
  // two tiles apart.
  return after.label != before.label || after.reloads != before.reloads;
}

RoundTileModel roundTileModel(const RoundListing& listing, UtcTime now) {
  const RoundInfo& round = listing.round;
  const int n = round.reg ? round.regd : round.players;
  RoundTileModel m;
  m.server = listing.server.name;
  m.count = QString::number(n) + QLatin1Char('/') + QString::number(round.max);
  // The cast avoids integer division: 30 of 120 gives 0.25, not 0. A max of 0 gives an empty bar,
  // and a count above max stops at 1.
  m.fill = round.max > 0 ? std::clamp(static_cast<double>(n) / round.max, 0.0, 1.0) : 0.0;
  if (round.reg)
    m.timeLine = qtext("التسجيل مفتوح · تبدأ بعد ") + remainingText(round.start - now);
  else if (round.canRegister(now))
    m.timeLine = qtext("بدأت منذ ") + remainingText(now - round.start) + qtext(" · يُغلق التسجيل بعد ") +
                 remainingText(*round.regEnd - now);
  else
    m.timeLine = qtext("تنتهي بعد ") + remainingText(round.remaining(now)) +
                 qtext(" · يُفتح تسجيل الجولة القادمة عندها");
  return m;
}

RoundRoads listingRoads(const std::vector<RoundListing>& modeListings, UtcTime now) {
  std::vector<const RoundInfo*> rounds;
  // Must bind by reference, because the address of a loop copy would dangle by the time roundRoads
  // reads it.
  for (const RoundListing& listing : modeListings) rounds.push_back(&listing.round);
  return roundRoads(rounds, now);
}

QString hubEmptyLine(bool modeListingsEmpty, const OnlineMode& mode, const RoundRoads& roads) {
  // The most general case comes first; after it, a registration phase takes precedence over a
  // running round, and the last line is left for when no road is open.
  if (modeListingsEmpty)
    return qtext("لا توجد جولات في «") + qtext(mode.title) +
           qtext("» الآن. تُعلن الإدارة الجولة الجديدة حين تُفتح، وتظهر هنا.");
  if (roads.registration)
    return qtext("لا توجد جولة مفتوحة للتسجيل الآن. يُفتح التسجيل قبل بدء كل جولة بـ48 ساعة.");
  if (roads.running || roads.late) return qtext(kJoinRunningEmptyText);
  return qtext(kRoundsOverEmptyText);
}

std::optional<QUrl> channelLink(const json::object& version) {
  const json::value* telegram = version.if_contains("telegram");
  if (!telegram || !telegram->is_string()) return std::nullopt;
  return webLink(qtext(std::string_view(telegram->get_string())), WebSchemes::httpsOnly);
}

QString hubTitle(const OnlineMode& mode) {
  return qtext(mode.title) + qtext(": الجولات");
}

}  // namespace dravik
