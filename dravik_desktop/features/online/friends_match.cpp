/*
 * Computes what the friends match page shows from plain values, without widgets or network calls.
 * friendsMatchView is the entry for the whole page: it takes the screen's state and fills the view
 * through the smaller functions for the estimate, the address box, the match card and the
 * country's name. pickerRows serves the country picker separately. The current time comes in as an
 * argument, so the same state can be computed for a chosen moment.
 */
#include "features/online/friends_match.h"

#include <QMessageAuthenticationCode>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "rules/era.h"
#include "ui/counted.h"

namespace dravik {

int friendsMonths(int minutes, int daySeconds) {
  if (daySeconds <= 0) return 0;
  // An hour at 12 s per day is 3600 / 12 = 300 days, so 10 months. The factor 60.0 keeps the
  // divisions fractional until the rounding.
  return static_cast<int>(std::lround(minutes * 60.0 / daySeconds / 30.0));
}

QString friendsEstimate(int speedIndex, int lengthIndex) {
  // Both indexes go straight into the tables, so speed must be 0 to 2 and length 0 to 3.
  const int months = friendsMonths(kFriendsLengths[lengthIndex].minutes, kFriendsSpeeds[speedIndex].seconds);
  return qtext("خلال المباراة يمر نحو ") + counted(months, nouns::month, CountCase::after) +
         qtext(" في اللعبة.");
}

QString friendsAddressWithPort(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty() || text.contains(QLatin1Char(':'))) return text;
  return text + QStringLiteral(":8080");
}

QString friendsDevice(const QString& device, const QString& address) {
  // The address is the message and the device id the key. The same pair gives the same id again,
  // so callers must pass an address in the same form each time; only outer blanks are ignored.
  const QByteArray mac = QMessageAuthenticationCode::hash(address.trimmed().toUtf8(), device.toUtf8(),
                                                          QCryptographicHash::Sha256);
  // Keeps 40 of the 64 hex digits, which is 160 bits of the hash.
  return QString::fromLatin1(mac.toHex().left(40));
}

HostAddressBox hostAddressBox(const QStringList& addresses, int port) {
  HostAddressBox box;
  if (addresses.isEmpty()) {
    box.noNetwork = true;
    return box;
  }
  const QString suffix = QLatin1Char(':') + QString::number(port);
  box.main = addresses.front() + suffix;
  QStringList rest;
  for (qsizetype i = 1; i < addresses.size(); ++i) rest.push_back(addresses[i] + suffix);
  if (!rest.isEmpty()) box.others = qtext(FriendsText::otherAddresses) + rest.join(QStringLiteral("  "));
  return box;
}

MatchCardView matchCardView(const RoundInfo& round, UtcTime now) {
  MatchCardView v;
  v.players = qtext("اللاعبون (") + QString::number(round.players) + QLatin1Char('/') +
              QString::number(round.max) + QLatin1Char(')');
  v.remaining = qtext("باقي ") + remainingText(round.remaining(now));
  // Day 0 is the epoch of the current era itself, so the date shown depends on the era as well as
  // on the round.
  const std::chrono::year_month_day date{eraEpoch() + std::chrono::days(round.day)};
  v.dayLine = qtext("يوم جديد كل ") + dayLengthText(round.mpd) + qtext(" · التاريخ ") + Fmt::date(date);
  for (const LeaderEntry& e : round.board)
    v.rows.push_back({e.online, qtext(e.name) + qtext(" · ") + qtext(e.countryAr), Fmt::count(e.points)});
  if (v.rows.empty()) v.empty = qtext(FriendsText::emptyBoard);
  return v;
}

std::vector<PickerRow> pickerRows(const WorldAtlas& atlas, const QString& search,
                                  const std::vector<std::string>& taken) {
  const QString text = search.trimmed();
  std::vector<PickerRow> rows;
  if (text.isEmpty()) rows.push_back({QString(), qtext(FriendsText::randomCountry), QString(), true});
  std::vector<const CountryDef*> shown;
  for (const CountryDef& c : atlas.countries)
    if (c.pop > 1'000'000 && qtext(c.nameAr).contains(text)) shown.push_back(&c);
  // Stable, so countries of equal population keep the atlas order and do not swap places between
  // rebuilds.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const CountryDef* a, const CountryDef* b) { return a->pop > b->pop; });
  for (const CountryDef* c : shown) {
    const bool isTaken = std::find(taken.begin(), taken.end(), c->id) != taken.end();
    rows.push_back({qtext(c->id), qtext(c->nameAr),
                    isTaken ? qtext(FriendsText::takenCountry)
                            : Fmt::count(static_cast<double>(c->pop) / 1e6) + qtext(" مليون نسمة"),
                    !isTaken});
  }
  return rows;
}

QString chosenCountryName(const WorldAtlas& atlas, const std::optional<std::string>& country) {
  // An id the atlas does not hold falls through to the random country's text, as no choice does.
  if (country)
    for (const CountryDef& c : atlas.countries)
      if (c.id == *country) return qtext(c.nameAr);
  return qtext(FriendsText::randomCountry);
}

FriendsMatchView friendsMatchView(const FriendsMatchState& s, const WorldAtlas& atlas, UtcTime now) {
  FriendsMatchView v;
  v.step = s.step;
  v.error = s.error;
  v.countryName = chosenCountryName(atlas, s.country);
  v.playEnabled = !s.busy;
  if (s.round) v.card = matchCardView(*s.round, now);
  v.speedDescription = qtext(kFriendsSpeeds[s.speed].description);
  v.estimate = friendsEstimate(s.speed, s.length);
  v.startLabel = qtext(s.busy ? "يجهّز العالم…" : "ابدأ الاستضافة");
  v.startEnabled = !s.busy;
  v.hostRunning = s.step == FriendsStep::host && s.hosting;
  if (v.hostRunning) v.box = hostAddressBox(s.addresses, s.hostPort);
  v.matchFound = s.step == FriendsStep::join && s.serverKnown && s.round.has_value();
  // Joining a found match sets busy as well, so the label speaks of searching only while no match
  // is found.
  v.searchLabel = qtext(s.busy && !v.matchFound ? "يبحث…" : "ابحث عن المباراة");
  v.searchEnabled = !s.busy;
  return v;
}

}  // namespace dravik
