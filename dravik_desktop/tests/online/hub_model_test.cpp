// The hub's groups, tiles and decisions from hand-made listings at a fixed UTC moment.

#include <boost/json.hpp>

#include <algorithm>

#include <gtest/gtest.h>

#include "core/qt_text.h"
#include "features/online/hub_model.h"
#include "features/online/online_mode.h"
#include "ui/format.h"

namespace dravik {
// Feeds made-up round listings to the functions that decide what the hub shows, with no server or
// window involved. listing() builds one round in a chosen phase around kHubNow, optionally with
// the player's account view, and each test passes such rounds to the model and compares the
// outcome. Groups and candidates come back as indices into the list passed in, so the order of the
// listings in a case matters. Most tests are tables of cases, traced by name so that a failure
// tells which row broke.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Phase times are offsets from this moment and the model is handed it as its "now", so the
// expected texts do not depend on the day the tests run.
const UtcTime kHubNow = *parseUtcTime("2026-05-01T12:00:00Z");

enum class Phase { registration, late, closed, openJoining, finished };

// A null me leaves the listing without token and account. Any other value, even "{}", sets both,
// which lets a test tell a player unknown to the server from one whose account view is empty.
RoundListing listing(const char* name, Phase phase, const char* me = nullptr, std::string mode = "sim") {
  RoundListing l{.server = {qtext(name), QStringLiteral("http://127.0.0.1:9/") + qtext(name)},
                 .api = OnlineApi(QUrl(QStringLiteral("http://127.0.0.1:9"))),
                 .round = {}};
  l.round.id = 4;
  l.round.max = 40;
  // players and regd differ on purpose: a tile showing 10/40 counted players, one showing 30/40
  // counted sign-ups.
  l.round.players = 10;
  l.round.regd = 30;
  l.round.mode = std::move(mode);
  switch (phase) {
    // The only phase with the reg flag set; the round starts in 26 hours.
    case Phase::registration:
      l.round.reg = true;
      l.round.start = kHubNow + 26h;
      l.round.end = l.round.start + 24h * 30;
      break;
    // Started 3 hours ago with a window of 24 hours, so late registration has 21 hours left.
    case Phase::late:
      l.round.start = kHubNow - 3h;
      l.round.end = l.round.start + 24h * 30;
      l.round.regEnd = l.round.start + 24h;
      break;
    // The late window ended nine days ago, and the round has 53 hours to go.
    case Phase::closed:
      l.round.start = kHubNow - 24h * 10;
      l.round.end = kHubNow + 24h * 2 + 5h;
      l.round.regEnd = l.round.start + 24h;
      break;
    // regEnd stays unset, and that alone marks a round that can be joined while it runs, as
    // opposed to one whose late window has passed.
    case Phase::openJoining:
      l.round.start = kHubNow - 24h;
      l.round.end = kHubNow + 24h * 29;
      break;
    case Phase::finished:
      l.round.start = kHubNow - 24h * 31;
      l.round.end = kHubNow - 24h;
      break;
  }
  if (me) {
    // The token's text does not matter here, only that there is one.
    l.token = QStringLiteral("t");
    l.me = json::parse(me).as_object();
  }
  return l;
}

// A new server's round opens running, joined from its lobby: the texts of a registration phase and of a
// late window are told only of rounds that have one.
TEST(HubModel, RegistrationTextsFollowTheRoundsPhases) {
  const OnlineMode& sim = modeById("sim");
  const QString registrationLine =
      qtext("لا توجد جولة مفتوحة للتسجيل الآن. يُفتح التسجيل قبل بدء كل جولة بـ48 ساعة.");
  const QString phaseRule = qtext("يُفتح التسجيل قبل بدء الجولة بـ48 ساعة.");
  const QString lateRule = qtext("بعد انطلاق الجولة يبقى التسجيل مفتوحاً 24 ساعة فقط");
  struct Case {
    const char* name;
    std::vector<RoundListing> listings;
    QString emptyLine;
    bool phaseRuleShown;
    bool lateRuleShown;
    bool joinRuleShown;
  };
  // Where rounds of both kinds are listed, the empty line speaks of the running round, while the
  // rules explain the late window and leave out the joining rule. A round past its late window
  // gives the same texts as one that never had a window.
  const Case cases[] = {
      {"a running round of a new server",
       {listing("a", Phase::openJoining)},
       qtext(kJoinRunningEmptyText),
       false,
       false,
       true},
      {"a running round past its late window",
       {listing("a", Phase::closed)},
       qtext(kJoinRunningEmptyText),
       false,
       false,
       true},
      {"a round in registration, the player's own",
       {listing("a", Phase::registration, R"({"registered":true})")},
       registrationLine,
       true,
       false,
       false},
      {"a late window beside a running round",
       {listing("a", Phase::late), listing("b", Phase::openJoining)},
       qtext(kJoinRunningEmptyText),
       false,
       true,
       false},
      {"a finished round", {listing("a", Phase::finished)}, qtext(kRoundsOverEmptyText), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The roads sum up the listings once, and both the empty line and the rules are drawn from
    // them, so the two cannot disagree about which phases exist.
    const RoundRoads roads = listingRoads(c.listings, kHubNow);
    EXPECT_EQ(hubEmptyLine(false, sim, roads), c.emptyLine);
    const std::vector<RuleLine> lines = howRoundsWorkLines(roads);
    // Matches only the start of a rule, so the rest of its sentence can change without breaking
    // the test.
    auto shown = [&lines](const QString& start) {
      return std::any_of(lines.begin(), lines.end(),
                         [&start](const RuleLine& l) { return l.text.startsWith(start); });
    };
    EXPECT_EQ(shown(phaseRule), c.phaseRuleShown);
    EXPECT_EQ(shown(lateRule), c.lateRuleShown);
    EXPECT_EQ(shown(qtext(kJoinRunningRuleText)), c.joinRuleShown);
    // The rules of every round stay.
    EXPECT_TRUE(lines.back().text.startsWith(qtext("في النهاية يفوز أصحاب أعلى نقاط الموسم")));
  }
  // With no rounds in the mode at all, the line names the mode by its title instead of speaking of
  // registration.
  EXPECT_EQ(hubEmptyLine(true, sim, listingRoads({}, kHubNow)),
            qtext("لا توجد جولات في «") + qtext(sim.title) +
                qtext("» الآن. تُعلن الإدارة الجولة الجديدة حين تُفتح، وتظهر هنا."));
}

TEST(HubModel, GroupsAndTheAutomaticOpening) {
  const char* playing = R"({"playing":true})";
  const char* registered = R"({"registered":true})";
  const char* pending = R"({"pendingAr":"سوندار"})";
  struct Case {
    const char* name;
    std::vector<RoundListing> listings;
    // Positions in listings, in the order the groups should hold them.
    std::vector<std::size_t> mine, open, running;
    bool first = true;
    bool fromLobby = false;
    const char* version = "{}";
    std::optional<std::size_t> opened;
  };
  // A round opens by itself only on the first load, outside a lobby, with no maintenance or
  // outdated build in the way, and when it is the single round the player plays in or is
  // registered for. Most rows after the first two break one of these conditions and expect
  // nullopt. The last two are about grouping: late registration goes to open, not running, and an
  // empty account view does not make a round the player's own.
  const Case cases[] = {
      {"one own playing round opens",
       {listing("a", Phase::closed, playing), listing("b", Phase::registration)},
       {0},
       {1},
       {},
       true,
       false,
       "{}",
       0},
      {"one own registered round opens",
       {listing("a", Phase::registration), listing("b", Phase::registration, registered)},
       {1},
       {0},
       {},
       true,
       false,
       "{}",
       1},
      {"not on a later load",
       {listing("a", Phase::closed, playing)},
       {0},
       {},
       {},
       false,
       false,
       "{}",
       std::nullopt},
      {"not from a lobby",
       {listing("a", Phase::closed, playing)},
       {0},
       {},
       {},
       true,
       true,
       "{}",
       std::nullopt},
      {"not behind maintenance",
       {listing("a", Phase::closed, playing)},
       {0},
       {},
       {},
       true,
       false,
       R"({"maintenance":{"on":true}})",
       std::nullopt},
      {"not for an outdated client",
       {listing("a", Phase::closed, playing)},
       {0},
       {},
       {},
       true,
       false,
       R"({"minBuild":32})",
       std::nullopt},
      {"a pending request alone never",
       {listing("a", Phase::closed, pending)},
       {0},
       {},
       {},
       true,
       false,
       "{}",
       std::nullopt},
      {"two own rounds never",
       {listing("a", Phase::closed, playing), listing("b", Phase::registration, registered)},
       {0, 1},
       {},
       {},
       true,
       false,
       "{}",
       std::nullopt},
      {"a token with an empty account view is not mine",
       {listing("a", Phase::late, "{}"), listing("b", Phase::openJoining)},
       {},
       {0},
       {1},
       true,
       false,
       "{}",
       std::nullopt},
      {"late registration is open, open joining and closed run",
       {listing("a", Phase::openJoining), listing("b", Phase::late), listing("c", Phase::closed)},
       {},
       {1},
       {0, 2},
       true,
       false,
       "{}",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each listing lands in one group at most: the player's own round goes to mine even when its
    // phase would make it open or running.
    const HubGroups groups = hubGroups(c.listings, kHubNow);
    EXPECT_EQ(groups.mine, c.mine);
    EXPECT_EQ(groups.open, c.open);
    EXPECT_EQ(groups.running, c.running);
    EXPECT_EQ(autoOpening(c.listings, c.first, c.fromLobby, json::parse(c.version).as_object()), c.opened);
  }
}

TEST(HubModel, ModeListingsKeepTheirModeAndOrder) {
  // Listing b gets the helper's default mode "sim" and c an empty one, so the two ways of being a
  // simulation round are both covered.
  std::vector<RoundListing> all = {listing("a", Phase::closed, nullptr, "rapid"), listing("b", Phase::closed),
                                   listing("c", Phase::closed, nullptr, ""),
                                   listing("d", Phase::closed, nullptr, "rapid")};
  auto names = [](const std::vector<RoundListing>& ls) {
    QStringList out;
    for (const RoundListing& l : ls) out << l.server.name;
    return out;
  };
  // The filter keeps the listings' order, so a stays ahead of d although others lie between them.
  EXPECT_EQ(names(modeListingsOf(all, "rapid")), (QStringList{"a", "d"}));
  // A round without a mode is a simulation round.
  EXPECT_EQ(names(modeListingsOf(all, "sim")), (QStringList{"b", "c"}));
  EXPECT_TRUE(modeListingsOf(all, "medieval").empty());
}

TEST(HubModel, TilesOfOwnRounds) {
  struct Case {
    const char* me;
    const char* label;
    unsigned int color;
    bool reloads;
  };
  // Playing outranks a pending request: the second row has both and gets the entry label. Only a
  // tile that is merely waiting reloads when pressed, and it alone has its own color; the other
  // three share one.
  const Case cases[] = {
      {R"({"pendingAr":"سوندار"})", "طلبك لفريق سوندار بانتظار موافقة صاحب الدولة · تحديث", 0xFF38BDF8, true},
      {R"({"pendingAr":"سوندار","playing":true})", "ادخل وتابع القيادة", 0xFF22C55E, false},
      {R"({"playing":true,"assistant":true,"countryAr":"بالتورا"})", "ادخل وساعد في حكم بالتورا", 0xFF22C55E,
       false},
      {R"({"registered":true})", "أنت مسجّل · افتح", 0xFF22C55E, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.me);
    const MineTile tile = mineTile(json::parse(c.me).as_object());
    EXPECT_EQ(tile.label, qtext(c.label));
    EXPECT_EQ(tile.color, c.color);
    EXPECT_EQ(tile.reloads, c.reloads);
  }
}

// A team request waits on the hub; what the server answers later decides whether the hub redraws,
// so an approval shows without the player pressing "تحديث".
TEST(HubModel, AWaitingRequestFollowsTheOwnersAnswer) {
  const char* pending = R"({"pendingAr":"سوندار"})";
  const std::vector<RoundListing> shown = {listing("a", Phase::closed, pending),
                                           listing("b", Phase::closed, R"({"playing":true})"),
                                           listing("c", Phase::closed)};
  // Only the first listing waits: the second is already playing and the third has no account.
  EXPECT_EQ(waitingRequests(shown), (std::vector<std::size_t>{0}));
  struct Case {
    const char* name;
    const char* after;
    bool redraws;
    bool mine;
    bool waits;         // the hub keeps asking
    const char* label;  // the tile after, when still the player's own
  };
  // The redraw follows a change in what the tile would say, not any difference in the answer. A
  // request that moved to another country redraws and goes on waiting. In the last row "yes" is
  // not a boolean, so playing counts as unset and the request looks unchanged.
  const Case cases[] = {
      {"taken into the team", R"({"playing":true,"assistant":true,"countryAr":"سوندار"})", true, true, false,
       "ادخل وساعد في حكم سوندار"},
      {"still waiting", pending, false, true, true, "طلبك لفريق سوندار بانتظار موافقة صاحب الدولة · تحديث"},
      {"turned down", R"({"name":"المساعد"})", true, false, false, nullptr},
      {"the server forgot the account", "{}", true, false, false, nullptr},
      {"a request for another country", R"({"pendingAr":"بالتورا"})", true, true, true,
       "طلبك لفريق بالتورا بانتظار موافقة صاحب الدولة · تحديث"},
      {"a field of the wrong kind", R"({"pendingAr":"سوندار","playing":"yes"})", false, true, true,
       "طلبك لفريق سوندار بانتظار موافقة صاحب الدولة · تحديث"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, because followAccount writes the new account into the listing it
    // is given.
    RoundListing l = shown[0];
    EXPECT_EQ(followAccount(l, json::parse(c.after).as_object()), c.redraws);
    // Read after the update: an account with only a name, or an empty one, no longer makes the
    // round the player's own.
    EXPECT_EQ(l.mine(), c.mine);
    if (c.label) {
      EXPECT_EQ(mineTile(l.me).label, qtext(c.label));
    }
    EXPECT_EQ(waitingRequests({l}).size(), c.waits ? 1u : 0u);
  }
  // A round that was never the player's own stays so quietly.
  RoundListing other = shown[2];
  // An empty answer redraws a round that had a request, as in the cases above, but changes nothing
  // for one that had no account before.
  EXPECT_FALSE(followAccount(other, {}));
}

TEST(HubModel, RoundTileCountsBarAndTimeLine) {
  RoundListing full = listing("a", Phase::registration);
  full.round.regd = 55;
  RoundListing noMax = listing("a", Phase::closed);
  // A limit of 0 would be the divisor of the bar's fill, so it has to give 0.0 and not a division
  // by zero.
  noMax.round.max = 0;
  RoundListing over = listing("a", Phase::closed);
  over.round.end = kHubNow - 1h;
  struct Case {
    const char* name;
    RoundListing listing;
    const char* count;
    double fill;
    QString time;
  };
  // The fill is the count over the limit, held at 1: 30/40 gives 0.75, and 55/40 stays at 1.0
  // while the text keeps the real 55. Only the registration phase counts regd; a late round
  // already counts players, 10/40 or 0.25. An end one hour past is shown as zero time left. The
  // expected durations go through remainingText, so these rows fix how the line is put together,
  // not how a duration is worded.
  const Case cases[] = {
      {"registration counts sign-ups", listing("a", Phase::registration), "30/40", 0.75,
       qtext("التسجيل مفتوح · تبدأ بعد ") + remainingText(26h)},
      {"more sign-ups than places fill the bar", full, "55/40", 1.0,
       qtext("التسجيل مفتوح · تبدأ بعد ") + remainingText(26h)},
      {"late registration counts players", listing("a", Phase::late), "10/40", 0.25,
       qtext("بدأت منذ ") + remainingText(3h) + qtext(" · يُغلق التسجيل بعد ") + remainingText(21h)},
      {"closed", listing("a", Phase::closed), "10/40", 0.25,
       qtext("تنتهي بعد ") + remainingText(24h * 2 + 5h) + qtext(" · يُفتح تسجيل الجولة القادمة عندها")},
      {"no limit leaves the bar empty", noMax, "10/0", 0.0,
       qtext("تنتهي بعد ") + remainingText(24h * 2 + 5h) + qtext(" · يُفتح تسجيل الجولة القادمة عندها")},
      {"an ended round never counts below zero", over, "10/40", 0.25,
       qtext("تنتهي بعد ") + remainingText(0us) + qtext(" · يُفتح تسجيل الجولة القادمة عندها")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RoundTileModel m = roundTileModel(c.listing, kHubNow);
    EXPECT_EQ(m.server, QStringLiteral("a"));
    EXPECT_EQ(m.count, QString::fromLatin1(c.count));
    EXPECT_DOUBLE_EQ(m.fill, c.fill);
    EXPECT_EQ(m.timeLine, c.time);
  }
}

TEST(HubModel, EmptyLineAssistCandidatesAndTitle) {
  const OnlineMode& rapid = modeById("rapid");
  // Called without roads, the line falls back to the registration text when the mode has rounds.
  EXPECT_EQ(hubEmptyLine(true, rapid),
            qtext("لا توجد جولات في «حروب سريعة» الآن. تُعلن الإدارة الجولة الجديدة حين تُفتح، وتظهر هنا."));
  EXPECT_EQ(hubEmptyLine(false, rapid),
            qtext("لا توجد جولة مفتوحة للتسجيل الآن. يُفتح التسجيل قبل بدء كل جولة بـ48 ساعة."));
  EXPECT_EQ(hubTitle(rapid), qtext("حروب سريعة: الجولات"));

  // Running and not the player's own; late registration counts as running.
  const std::vector<RoundListing> listings = {listing("a", Phase::registration), listing("b", Phase::late),
                                              listing("c", Phase::closed, R"({"playing":true})"),
                                              listing("d", Phase::openJoining)};
  // Positions 1 and 3 are b and d: a has not started, and c is left out because the player is
  // already in it.
  EXPECT_EQ(assistCandidates(listings), (std::vector<std::size_t>{1, 3}));
  EXPECT_TRUE(assistCandidates({listing("a", Phase::registration)}).empty());
}

// The server names the channel; only an https address gets a button, as the system would open anything.
TEST(HubModel, TheChannelIsAnHttpsAddressOrNone) {
  struct Case {
    const char* version;
    const char* link;  // empty: no button
  };
  // The scheme is compared without regard to case, the host must not be empty, and a space makes
  // the address invalid. A value that is not a string counts as no channel. The javascript row
  // needs the j delimiter, since its text contains a bracket followed by a quote, which would end
  // a plain raw string.
  const Case cases[] = {
      {R"({"telegram":"https://t.me/dravik"})", "https://t.me/dravik"},
      {R"({"telegram":"HTTPS://t.me/dravik"})", "https://t.me/dravik"},
      {R"({"telegram":"file:///etc/passwd"})", ""},
      {R"({"telegram":"FILE:///etc/passwd"})", ""},
      {R"({"telegram":"/etc/passwd"})", ""},
      {R"j({"telegram":"javascript:alert(1)"})j", ""},
      {R"({"telegram":"tg://resolve?domain=dravik"})", ""},
      {R"({"telegram":"smb://host/share"})", ""},
      {R"({"telegram":"http://t.me/dravik"})", ""},
      {R"({"telegram":"https:///no-host"})", ""},
      {R"({"telegram":"https://t.me/a b"})", ""},
      {R"({"telegram":""})", ""},
      {R"({"telegram":5})", ""},
      {"{}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::optional<QUrl> link = channelLink(json::parse(c.version).as_object());
    // No link compares as an empty string. The HTTPS row expects a lowercase scheme because QUrl
    // normalizes it.
    EXPECT_EQ(link ? link->toString().toStdString() : std::string(), c.link);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
