// The season sheet of a Syrian player in an online round of 2026 (start
// protection left, a site held, a board of 24 with two players out of the
// prizes, three blocs), the hall of fame, and the ruling team as its leader
// with a request and a member and as an assistant. The round's HTTP routes
// are stand-ins on loopback; the world is the real one.
#include "onlineshots/round_sheet_shots.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include <boost/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "app/kelvora_app.h"
#include "features/game/game_screen.h"
#include "features/online/hall_sheet.h"
#include "features/online/season_invite_card.h"
#include "features/online/season_sheet.h"
#include "features/online/team_sheet.h"
#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "game/services/game_assets.h"
#include "game/services/profile_service.h"
#include "onlineshots/shot_waits.h"
#include "support/fake_http_server.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"
#include "ui/toast.h"

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "engine/season/strategic_points.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "model/season_record.h"
#include "online/protocol.h"

namespace dravik::shots {
namespace {

namespace json = boost::json;

/// A round link that only tells its summary and the token.
class ShotSession final : public OnlineSession {
 public:
  // The summary is taken by value and moved into `info_`, so the session keeps its own copy and
  // later edits to the caller's `RoundInfo` do not reach it. The token goes on to the base class,
  // and the socket address is on loopback.
  ShotSession(RoundInfo info, const QString& token)
      : OnlineSession(QUrl(QStringLiteral("ws://127.0.0.1:9/ws")), nullptr, QString(), token),
        info_(std::move(info)) {}
  // Hands out a fresh copy on each call, and there is always a value, so a caller that asks for
  // the round finds one from the moment the session is set.
  std::optional<RoundInfo> round() const override { return info_; }

 private:
  RoundInfo info_;
};

/// Answers each path from `routes`, 404 otherwise.
test::FakeHttpServer::Script routesOf(std::map<QByteArray, std::string> routes) {
  // The map is captured by value because the server calls the script long after `routesOf` has
  // returned and its parameter is gone.
  return [routes](const test::SeenRequest& seen) {
    // The query is cut off before the lookup: a request for "/api/round?x=1" is answered as
    // "/api/round".
    const auto it = routes.find(seen.target.split('?').front());
    return it == routes.end() ? test::httpAnswer(404, R"({"error":"not found"})")
                              : test::httpAnswer(200, QByteArray::fromStdString(it->second));
  };
}

// Closes sheets and dialogs, then takes the toast away, so that the next picture starts from the
// bare game screen. The pause lets the closing run out and deletes what was closed. Without it, a
// later `findChild` by name could still meet the old sheet.
void closeAll(KelvoraApp& window) {
  for (SheetRoute* s : window.findChildren<SheetRoute*>()) s->close();
  for (DialogRoute* d : window.findChildren<DialogRoute*>()) d->close();
  if (currentToast()) currentToast()->remove();
  pause(300);
}

/// Scrolls the sheet's list so that the widget named `name` stands at its top.
void scrollTo(KelvoraApp& window, const char* list, const char* name) {
  // When the list, the target or the list's content is missing, the position stays as it was and
  // the shot is still taken from there.
  auto* scroll = window.findChild<QScrollArea*>(QString::fromLatin1(list));
  QWidget* target = window.findChild<QWidget*>(QString::fromLatin1(name));
  if (!scroll || !target || !scroll->widget()) return;
  // The target's top is measured in the coordinates of the scrolled content, so the present scroll
  // position does not matter. Eight pixels are left above it: a widget at 500 gives 492. One at 3
  // gives -5, which the scroll bar raises to its minimum.
  scroll->verticalScrollBar()->setValue(target->mapTo(scroll->widget(), QPoint(0, 0)).y() - 8);
  pause(200);
}

}  // namespace

// Dresses up the state of a fresh Sim first, then hands the Sim to a controller and opens a game
// screen on it. Each sheet reads from its own loopback server, is waited for, shot and closed. A
// sheet that does not load is counted, but its picture is still taken, so there is something to
// look at.
int shootRoundSheets(KelvoraApp& window, const std::shared_ptr<GameAssets>& assets,
                     const std::function<void(const char*)>& shoot) {
  int failures = 0;
  // Declared before the profile, so the folder outlives the settings file inside it. The profile
  // is written there and not among the user's own settings.
  QTemporaryDir home;
  ProfileService profile(
      std::make_unique<QSettings>(home.filePath(QStringLiteral("profile.ini")), QSettings::IniFormat));
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "SYR", "world2026", 7);
  GameState& s = sim->state;
  const WorldAtlas& atlas = s.atlasRef();
  s.settings.online = true;
  s.settings.protectDays = 3;
  s.settings.minutesPerDay = 90;
  s.settings.pace = 1;
  const int me = s.player;
  const char* ids[] = {"EGY", "TUR", "IRN", "SAU", "IRQ", "JOR", "LBN", "ISR", "ARE", "QAT", "KWT", "OMN",
                       "YEM", "DZA", "MAR", "TUN", "LBY", "SDN", "PAK", "AFG", "IND", "CHN", "RUS"};
  const char* names[] = {"سالم", "رامي", "هدى",  "ليلى", "زيد",  "نور",  "كريم", "سارة",
                         "مازن", "دانة", "فهد",  "جود",  "علي",  "منى",  "يوسف", "ريم",
                         "عمر",  "هالة", "طارق", "لينا", "باسل", "سلمى", "وليد"};
  std::vector<int> players = {me};
  // A country the atlas does not know is left out, which moves the later ones forward. With all 23
  // found, the list has 24 entries and position 0 is the player. The blocs below pick their
  // members by these positions.
  for (const char* id : ids)
    if (const std::optional<int> c = atlas.indexOf(std::string_view(id))) players.push_back(*c);
  s.players = players;
  s.humans = players;
  // Each player's starting GDP is set at 97% of the present one, so the sheet has a growth of
  // about 3.1% to show (1 / 0.97). The province count is taken before the site below is occupied.
  for (int c : players)
    s.seasonRecords.insertOrAssign(
        c, SeasonRecord{
               .country = c,
               .joinDay = static_cast<int>(s.day),
               .startGdp = s.countries[static_cast<std::size_t>(c)].gdp * 0.97,
               .startProvinces = static_cast<int>(sim->index.controlled(c).size()),
               .startTech = static_cast<int>(SeasonSystem::_tech(s.countries[static_cast<std::size_t>(c)]))});
  // A site held: the player occupies the first province site.
  for (const StrategicPoint& site : sim->strategic().points())
    if (site.kind != StrategicKind::strait) {
      s.provinces[static_cast<std::size_t>(site.province)].occupier = me;
      break;
    }
  // Sets only the id, name, colour and members of a bloc; the other fields, its leader among them,
  // keep their defaults.
  const auto bloc = [&](const char* id, const char* name, std::int64_t color, std::vector<int> members) {
    Bloc b;
    b.id = id;
    b.name = name;
    b.color = color;
    for (int m : members) b.members.push_back(m);
    return b;
  };
  // By position the first bloc is the player with TUR, IRQ and JOR, the second SAU, ARE, QAT, KWT
  // and OMN, the third DZA, MAR and TUN. These positions hold as long as every country above was
  // found.
  s.blocs = {bloc("levant", "حلف المشرق", 0xFF14B8A6, {me, players[2], players[5], players[6]}),
             bloc("gulf", "مجلس الخليج", 0xFFF59E0B,
                  {players[4], players[9], players[10], players[11], players[12]}),
             bloc("maghreb", "اتحاد المغرب", 0xFFA78BFA, {players[14], players[15], players[16]})};

  RoundInfo info;
  info.id = 7;
  info.players = 41;
  info.mode = "sim";
  for (std::size_t i = 0; i < players.size(); ++i) {
    // Rows 0 and 3 swap countries, so the player stands fourth with 5200 - 3 * 173 = 4681 points
    // and IRN leads with 5200. There are 23 names for 24 rows, so the last row wraps round to the
    // first name.
    const CountryDef& def = atlas.countries[static_cast<std::size_t>(players[i == 0 ? 3 : (i == 3 ? 0 : i)])];
    info.board.push_back(LeaderEntry{.name = i == 3 ? "أنا" : names[i % 23],
                                     .country = def.id,
                                     .countryAr = def.nameAr,
                                     .points = 5200.0 - static_cast<double>(i) * 173,
                                     .online = i % 3 == 0,
                                     .supporter = i == 1 || i == 6,
                                     .eligible = i != 2 && i != 8});
  }
  profile.setTutorialDone();
  // Ownership of the Sim moves to the controller here and `sim` is null from now on. The Sim
  // itself stays where it was in memory, so changes made through `s` are what the controller sees.
  auto controller = std::make_unique<GameController>(assets, profile, std::move(sim));
  ShotSession session(info, QStringLiteral("shot-token"));
  controller->online().setSession(&session);
  auto* game = new GameScreen(*controller);
  window.pages().push(game);
  pause(400);

  // The season sheet.
  json::array full;
  for (const LeaderEntry& e : info.board) full.push_back(e.toJson());
  json::object round = info.toJson();
  test::FakeHttpServer seasonRoutes(routesOf({
      {"/api/round", json::serialize(round)},
      {"/api/announce",
       R"({"title":"جوائز الموسم","body":"للأوائل جوائز ذهبية في نهاية الجولة.","prizes":["المركز الأول: 5000 ذهبة","المركز الثاني: 3000 ذهبة","المركز الثالث: 1000 ذهبة"]})"},
      {"/api/me", R"({"invite":{"code":"K7QX2M","gold":25,"days":3,"invited":2,"paid":1}})"},
  }));
  showSeason(game, *controller, {}, OnlineApi::at(seasonRoutes.address()));
  auto* season = window.findChild<SeasonSheet*>(QStringLiteral("season"));
  // The invite card is looked up only once both reads are done, since `&&` stops at the first
  // false. After 20 seconds the wait gives up.
  if (!season ||
      !waitUntil([&] { return season->readsDone() == 2 && season->findChild<InviteCard*>()->view(); },
                 20000)) {
    std::fprintf(stderr, "onlineshots: the season sheet did not read its routes\n");
    ++failures;
  }
  pause(700);
  shoot("season-top.png");
  scrollTo(window, "season-list", "season-protection");
  shoot("season-protection.png");
  scrollTo(window, "season-list", "season-sites-title");
  shoot("season-sites.png");
  scrollTo(window, "season-list", "season-ranking-title");
  shoot("season-ranking.png");
  scrollTo(window, "season-list", "season-bloc-table");
  shoot("season-blocs.png");
  closeAll(window);

  // The hall of fame.
  test::FakeHttpServer hallRoutes(routesOf({{"/api/hall", R"({"rounds":[
    {"name":"الجولة 6","ended":"2026-11-30T20:00:00Z",
     "top":[{"name":"سالم","countryAr":"مصر","score":5120},{"name":"هدى","countryAr":"تركيا","score":4870},{"name":"رامي","countryAr":"إيران","score":4410}],
     "bloc":{"name":"حلف المشرق","leader":"سالم"},
     "battles":[{"a":"مصر","d":"ليبيا","place":"برقة","lost":214},{"a":"تركيا","d":"سوريا","place":"حلب","lost":167}]},
    {"name":"الجولة 5","ended":"2026-10-12T20:00:00Z",
     "top":[{"name":"ليلى","countryAr":"السعودية","score":3990},{"name":"زيد","countryAr":"العراق","score":3650}],
     "bloc":{"name":"مجلس الخليج"},"battles":[]}]})"}}));
  showHallOfFame(game, {}, OnlineApi::at(hallRoutes.address()));
  auto* hall = window.findChild<HallSheet*>(QStringLiteral("hall"));
  // The wait ends on an answer of either sort, so `failed()` is asked afterwards to tell a loaded
  // hall from a refused one.
  if (!hall || !waitUntil([&] { return !hall->pending(); }, 20000) || hall->failed()) {
    std::fprintf(stderr, "onlineshots: the hall of fame did not load\n");
    ++failures;
  }
  pause(600);  // the sheet grows with what came
  shoot("hall.png");
  closeAll(window);

  // The ruling team, as its leader and as an assistant.
  const struct {
    const char* view;
    const char* file;
  } teams[] = {
      {R"({"role":"owner","countryAr":"سوريا","code":"T4K9QZ","max":4,
           "members":[{"id":"a1","name":"كريم","roles":["military","economy"],"online":true,"seen":0}],
           "requests":[{"id":"r1","name":"سامر","age":27,"residence":"SYR"}]})",
       "team-leader.png"},
      {R"({"role":"assistant","countryAr":"سوريا","ownerName":"سالم","roles":["military","economy","intel"],
           "members":[{"id":"a2","name":"نور","roles":["diplomacy"],"online":false,"seen":0}]})",
       "team-assistant.png"},
  };
  for (const auto& t : teams) {
    // A new server for each view, because both use the same path. It lives until the end of the
    // turn, after `closeAll`, so the sheet is gone before the server it reads from.
    test::FakeHttpServer teamRoutes(routesOf({{"/api/team", t.view}}));
    showTeamSheet(game, *controller, {}, OnlineApi::at(teamRoutes.address()));
    auto* team = window.findChild<TeamSheet*>(QStringLiteral("team"));
    // Leaving `waiting` can also mean an error, which counts as a failure just as running out of
    // time does.
    if (!team || !waitUntil([&] { return team->view().kind != TeamSheetView::Kind::waiting; }, 20000) ||
        team->view().kind == TeamSheetView::Kind::error) {
      std::fprintf(stderr, "onlineshots: the team sheet did not load\n");
      ++failures;
    }
    pause(600);  // the sheet grows with what came
    shoot(t.file);
    closeAll(window);
  }

  // The game screen was built on the controller, so its page is popped, and given time to go,
  // before the controller is destroyed.
  window.pages().pop();
  pause(200);
  controller->dispose();
  // Reset by hand because the controller was given a pointer to `session`. `session` was declared
  // later, so at the end of the scope it would be destroyed first and leave the controller with a
  // dead pointer.
  controller.reset();
  // Counts sheets that did not load, at most four: season, hall and two team views. `shoot`
  // returns nothing, so a picture that could not be saved does not show up here.
  return failures;
}

}  // namespace dravik::shots
