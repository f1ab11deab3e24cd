/*
 * Turns the running game into the drawer's contents, a header and a flat list of rows, and holds
 * the steps that some of those rows start. The row builder reads the era, session, round and world
 * settings once, gathers the badges, then appends rows in display order, so the result is a
 * snapshot that changes only when it is built again. Actions receive their widget and controller
 * when they run, not when the list is made. Leaving pauses the clock first, saves only when there
 * is no session, and closes pages, sheets and dialogs only once the save has succeeded.
 */
#include "features/game/side_menu_rows.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <utility>

#include "game/game_controller.h"
#include "game/letters_markers.h"
#include "game/services/audio_service.h"
#include "game/services/background.h"
#include "game/services/profile_service.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/page_stack.h"
#include "ui/toast.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/union_system.h"
#include "engine/economy/wonder_system.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// These colours follow the groups only loosely: kWarRow also paints the exit row and kRanking the
// store row, so changing one of them reaches beyond its own group. kState and kNews hold the same
// value.
constexpr unsigned int kState = 0xFF38BDF8;
constexpr unsigned int kCourt = 0xFFD4A84B;
constexpr unsigned int kEconomy = 0xFFF59E0B;
constexpr unsigned int kMarket = 0xFF14B8A6;
constexpr unsigned int kWarRow = 0xFFEF4444;
constexpr unsigned int kDiplomacy = 0xFFA78BFA;
constexpr unsigned int kNews = 0xFF38BDF8;
constexpr unsigned int kRanking = 0xFFF5B83D;
constexpr unsigned int kGame = 0xFFCBD5E1;

// Zero becomes the empty string, which a row treats as having no badge; 3 becomes "3". There is no
// upper cap, so large counts show in full.
QString count(std::size_t n) {
  return n > 0 ? QString::number(n) : QString();
}

/// The badges, each empty when nothing waits.
struct Badges {
  // debts and wonder are marks rather than counts: they hold "!" and "1" or stay empty. The other
  // members hold a number.
  QString reports, debts, buildings, wonder, court, unions, wars, letters;
};

// Works in two stages. Reports and letters need no country and are filled first; everything after
// the range check concerns the player's own country and stays empty for a player without one.
Badges badgesOf(GameController& controller) {
  Badges b;
  const GameState& s = controller.state();
  // The clamp comes before the cast because a negative int turned into size_t would become an
  // enormous number and appear as a badge.
  b.reports = count(static_cast<std::size_t>(std::max(controller.alerts().unread(), 0)));
  // Letters and world messages share one badge: 2 unread letters and 3 unread world messages show
  // "5". The sum is clamped, not each part.
  b.letters =
      count(static_cast<std::size_t>(std::max(unreadLetters(controller) + unreadWorld(controller), 0)));
  const int me = s.player;
  // A negative or too large player index means no country. The check also guards the subscript on
  // the next line, so new badges that use `own` belong below it.
  if (me < 0 || static_cast<std::size_t>(me) >= s.countries.size()) return b;
  const CountryState& own = s.countries[static_cast<std::size_t>(me)];
  b.buildings = count(own.construction.size());
  if (std::any_of(s.stateLoans.begin(), s.stateLoans.end(), [me](const StateLoan& l) {
        // Any instalment ever missed counts, not only a running streak: one paid late stays on the record.
        return (l.lender == me || l.debtor == me) && l.missed > 0;
      }))
    b.debts = QStringLiteral("!");
  // Only the presence of a project is tested, so the badge says "1" whatever its progress.
  if (controller.sim().wonders().projectOf(me)) b.wonder = QStringLiteral("1");
  b.court = count(static_cast<std::size_t>(
      std::count_if(s.courtCases.begin(), s.courtCases.end(), [me](const CourtCase& c) {
        // A case counts only while it is open, the player is neither of its parties and has not
        // voted yet. With three open cases, one against the player and one already voted on, the
        // badge shows "1".
        return c.status == "open" && c.plaintiff != me && c.defendant != me && !c.votes.contains(me);
      })));
  b.unions = count(controller.sim().unions().unionsOf(me).size());
  // Both tests matter: the list can hold wars that are no longer active, and wars between other
  // countries.
  b.wars = count(static_cast<std::size_t>(std::count_if(
      s.wars.begin(), s.wars.end(), [me](const War& w) { return w.active && w.involves(me); })));
  return b;
}

}  // namespace

// The name comes from the atlas, not from the state's own country list, so the index is checked
// against the atlas list. The subtitle depends on the session first and the era second; only a
// medieval game without a session adds the year.
SideMenuHeader sideMenuHeader(const GameController& controller) {
  const GameState& s = controller.state();
  const auto& countries = s.atlasRef().countries;
  SideMenuHeader h;
  h.country = s.player >= 0 && static_cast<std::size_t>(s.player) < countries.size()
                  ? QString::fromStdString(countries[static_cast<std::size_t>(s.player)].nameAr)
                  : QStringLiteral("أرض محايدة");
  const bool medieval = s.era == Era::medieval;
  if (controller.online().session())
    h.subtitle = medieval ? QStringLiteral("جولة العصور الوسطى") : QStringLiteral("جولة أونلاين");
  else
    h.subtitle = medieval ? QStringLiteral("حملة العصور الوسطى · ") +
                                QString::number(static_cast<int>(s.date().year()))
                          : QStringLiteral("حملة");
  return h;
}

// Every condition is worked out before the first row is pushed. Rows are appended in the order of
// the calls below, so moving a call moves the entry in the drawer.
std::vector<SideMenuRow> sideMenuRows(GameController& controller, SideMenuInputs inputs) {
  const GameState& s = controller.state();
  const bool medieval = s.era == Era::medieval;
  const bool modern = !medieval;
  OnlineSession* session = controller.online().session();
  const bool online = session != nullptr;
  // Two different questions: `online` asks whether a session exists now, `onlineWorld` what the
  // world's settings say. A world set as online but without a session still gets bonds and the
  // press in a modern era, yet also the save row, and no team row.
  const bool onlineWorld = s.settings.online;
  const std::optional<RoundInfo> round = session ? session->round() : std::nullopt;
  // Without a session or without round data this stays true; only a known round with ng set turns
  // it off. The store row asks for `online` as well, so a game without a session does not show it.
  const bool gold = !(round && round->ng);
  const Badges b = badgesOf(controller);

  std::vector<SideMenuRow> rows;
  auto heading = [&rows](const char* text) {
    rows.push_back({.kind = SideMenuRow::Kind::heading, .label = QString::fromUtf8(text)});
  };
  // `medievalLabel`, when given, replaces the label in the medieval era.
  auto entry = [&rows, medieval](bool shown, const char* key, const char* label, const char* medievalLabel,
                                 const char* icon, unsigned int color, SideMenuRow::Action action,
                                 QString badge = {}) {
    // A hidden entry leaves no gap or disabled row. Its badge and action have already been built
    // by the caller at this point, so those arguments must be valid even when the row is not
    // shown.
    if (!shown) return;
    rows.push_back({.kind = SideMenuRow::Kind::entry,
                    .key = QString::fromLatin1(key),
                    .label = QString::fromUtf8(medieval && medievalLabel ? medievalLabel : label),
                    .icon = iconNamed(icon),
                    .color = color,
                    .badge = std::move(badge),
                    .action = std::move(action)});
  };

  // Headings are pushed without a condition. Each group has at least one entry that is always
  // shown, which keeps a heading from standing alone; a new group needs the same or a condition of
  // its own.
  heading(medieval ? "المملكة" : "الدولة");
  // The medieval label is null because this row exists only in that era and its ordinary label is
  // the one shown.
  entry(medieval, "court", "البلاط والسلالة: العرش والمصاهرة والجزية", nullptr, "castle", kCourt,
        rowTo(ShowCourtSheet{}));
  entry(online, "team", "فريق الحكم: ادعُ مساعدين", nullptr, "groups", kState, rowTo(ShowTeamSheet{}));
  entry(true, "politics", "السياسة الداخلية", nullptr, "account_balance", kState, rowTo(ShowPoliticsSheet{}));
  entry(true, "ministers", "الوزراء ونائب الرئيس", "الوزراء والوزير الأكبر", "account_tree", kState,
        rowTo(ShowMinisters{}));
  entry(true, "research", "البحث والتطوير", "العلوم والصنائع", "science", kState, rowTo(ShowResearchSheet{}));
  entry(true, "reports", "التقارير", nullptr, "description", kState, rowTo(ShowReports{}), b.reports);
  entry(true, "map", "الخريطة", nullptr, "public", kState, rowTo(OpenMap{}));

  heading("الاقتصاد");
  entry(true, "inflation", "التضخم: الأسباب والحلول", nullptr, "trending_up", kEconomy,
        rowTo(ShowInflationSheet{}));
  entry(true, "economy", "الاقتصاد الوطني والميزانية", nullptr, "insights", kEconomy,
        rowTo(ShowEconomySheet{}));
  entry(true, "harms", "ما يضر دولتك وكيف تصلحه", nullptr, "healing", kEconomy, rowTo(ShowHarms{}));
  entry(true, "finance", "البنك والقروض والتحويلات", "بيت المال والقروض", "account_balance_wallet", kEconomy,
        rowTo(ShowFinanceSheet{}), b.debts);
  entry(true, "buildings", "المنشآت", nullptr, "construction", kMarket, rowTo(ShowBuildings{}), b.buildings);
  entry(modern, "wonders", "المشاريع العظمى", nullptr, "diamond", kEconomy, rowTo(ShowWondersSheet{}),
        b.wonder);
  entry(true, "market", "سوق اللعبة", nullptr, "storefront", kMarket, rowTo(ShowMarket{}));
  entry(true, "bazaar", "سوق المواد بين الدول", nullptr, "shopping_cart", kMarket, rowTo(ShowBazaar{}));
  // This row, the materials row above and the lands row further down open the same ShowBazaar;
  // only the flag set here decides which part is meant.
  entry(true, "arms", "سوق السلاح بين الدول", nullptr, "security", kMarket, rowTo(ShowBazaar{.arms = true}));
  // Both conditions are needed: a medieval world hides these four rows even when online, and a
  // modern one hides them when its settings are not online.
  const bool institutions = onlineWorld && modern;
  entry(institutions, "bonds", "السندات الحكومية", nullptr, "receipt_long", kEconomy,
        rowTo(ShowBondsSheet{}));
  entry(institutions, "world-court", "المحكمة الدولية", nullptr, "gavel", kEconomy, rowTo(ShowWorldCourt{}),
        b.court);
  entry(institutions, "press", "صحيفة العالم", nullptr, "newspaper", kEconomy, rowTo(ShowPressSheet{}));
  entry(institutions, "unions", "اتحادات المنتجين والأسعار العالمية", nullptr, "price_change", kEconomy,
        rowTo(ShowUnionsSheet{}), b.unions);
  entry(true, "lands", "سوق الأراضي", nullptr, "landscape", kMarket, rowTo(ShowBazaar{.lands = true}));
  entry(true, "world-economy", "الاقتصاد العالمي والأزمات", "أسواق العالم", "currency_exchange", kEconomy,
        rowTo(ShowWorldEconomy{}));

  heading("الجيش والحرب");
  // War room rows choose their place by tab number or by section. The numbers 0, 3, 1 and 2 are
  // used here in the order of the drawer, not of the tabs, so renumbering the tabs means changing
  // these rows too. The badge for active wars stands on this row, not on the one for wars and
  // peace.
  entry(true, "war-land", "غرفة الحرب: القوات البرية", nullptr, "military_tech", kWarRow,
        rowTo(ShowWarRoom{.tab = 0}), b.wars);
  entry(true, "wars", "الحروب والسلام", nullptr, "flag", kWarRow, rowTo(ShowWarRoom{.tab = 3}));
  entry(true, "live", "العمليات الجارية", nullptr, "gps_fixed", kWarRow, rowTo(ShowWarRoom{.tab = 1}));
  entry(true, "forces", "القوات المسلحة والإنتاج", "الجيوش ودور السلاح", "shield", kWarRow,
        rowTo(ShowMilitarySheet{}));
  entry(modern, "air", "القوات الجوية: الأسراب ونقل الطائرات", nullptr, "flight", kWarRow,
        rowTo(ShowWarRoom{.section = WarTab::air}));
  entry(true, "sea", "القوات البحرية", nullptr, "directions_boat", kWarRow,
        rowTo(ShowWarRoom{.section = WarTab::sea}));
  entry(modern, "air-defense", "الدفاع الجوي والصاروخي", nullptr, "radar", kWarRow,
        rowTo(ShowWarRoom{.tab = 2}));
  // This 3 is a tab of ShowMilitarySheet and has nothing to do with tab 3 of the war room above.
  entry(modern, "strikes", "الضربات الصاروخية", nullptr, "rocket_launch", kWarRow,
        rowTo(ShowMilitarySheet{.tab = 3}));
  entry(true, "bases", "القواعد العسكرية", "الحاميات خارج الحدود", "fort", kWarRow, rowTo(ShowBasesSheet{}));
  entry(modern, "nuclear", "البرنامج النووي", nullptr, "local_fire_department", kWarRow,
        rowTo(ShowNuclearSheet{}));
  // Depends on the map rather than the era: an atlas without straits drops the row.
  entry(!s.atlasRef().straits.empty(), "straits", "المضائق", nullptr, "anchor", kWarRow,
        rowTo(ShowStraits{}));
  entry(online, "protection", "شراء حماية 6 ساعات", nullptr, "gpp_good", kWarRow,
        rowTo(ShowProtectionSheet{}));
  entry(true, "occupied", "الأقاليم المحتلة", nullptr, "outlined_flag", kWarRow, rowTo(ShowOccupiedSheet{}));
  entry(online, "war-fund", "التمويل الحربي", nullptr, "volunteer_activism", kWarRow,
        rowTo(ShowWarFundSheet{}));

  heading("الدبلوماسية");
  entry(true, "diplomacy", "الدبلوماسية والمعاهدات والتكتلات", nullptr, "handshake", kDiplomacy,
        rowTo(ShowDiplomacySheet{}));
  entry(modern, "council", "مجلس الأمن والانتخابات", nullptr, "ballot", kDiplomacy,
        rowTo(ShowCouncilSheet{}));
  entry(true, "intel", "الاستخبارات", "العيون والجواسيس", "fingerprint", kDiplomacy, rowTo(ShowIntelSheet{}));
  entry(online, "refuge", "دولة اللجوء السياسي", nullptr, "night_shelter", kDiplomacy, rowTo(ShowRefuge{}));

  heading("التواصل والأخبار");
  entry(true, "letters", "الرسائل ومحادثات التكتلات", nullptr, "mail", kNews, rowTo(ShowLetters{}),
        b.letters);
  entry(true, "forum", "المنبر الدولي", nullptr, "forum", kNews, rowTo(ShowWorldChat{}));
  entry(true, "news", "الأخبار العالمية", "أخبار الممالك", "newspaper", kNews, rowTo(ShowNewsSheet{}));

  heading("الترتيب والجوائز");
  entry(true, "ranking", "الترتيب العالمي", nullptr, "leaderboard", kRanking, rowTo(ShowRankingSheet{}));
  entry(online, "season", "ترتيب الجولة والجوائز", nullptr, "emoji_events", kRanking, rowTo(ShowSeason{}));

  heading("اللعبة");
  entry(true, "goals", "أهداف القائد", nullptr, "task_alt", kGame, rowTo(ShowGoalsSheet{}));
  entry(true, "advisor", "المستشار", nullptr, "psychology", kGame, rowTo(ShowAdvisorSheet{}));
  entry(true, "guide", "دليل المبتدئين", nullptr, "school", kGame, rowTo(ShowGuide{}));
  // Written out instead of using rowTo because help is opened with a null controller, while rowTo
  // passes the current one.
  entry(true, "help", "كيف ألعب؟", nullptr, "help_outline", kGame,
        [](QWidget* context, GameController&) { navigate(context, nullptr, ShowHelpSheet{}); });
  entry(online && gold, "store", "متجر الزنتار", nullptr, "diamond", kRanking, rowTo(ShowStore{}));
  entry(true, "achievements", "الإنجازات", nullptr, "workspace_premium", kGame,
        [](QWidget* context, GameController& c) {
          // rowTo would fix its entry while the list is built; here the profile pointer and the
          // shared assets are taken from the controller at the tap. The profile is handed over as
          // a plain pointer, not a copy.
          navigate(context, &c, ShowAchievements{.profile = &c.profile(), .assets = c.sharedAssets()});
        });
  entry(!online, "save", "حفظ اللعبة", nullptr, "save", kGame, rowTo(ShowSaveSheet{}));
  entry(!online, "settings", "الإعدادات", nullptr, "settings", kGame, rowTo(ShowSettingsSheet{}));
  const ProfileService& profile = controller.profile();
  // Label and icon show the preference as it was when the list was built, so a toggle becomes
  // visible in the row only after a rebuild. toggleMusic already has the signature of an action
  // and is passed as it is.
  entry(true, "music", profile.music() ? "الموسيقى: تعمل" : "الموسيقى: متوقفة", nullptr,
        profile.music() ? "music_note" : "music_off", kGame, toggleMusic);
  entry(true, "sound", profile.sound() ? "المؤثرات: تعمل" : "المؤثرات: متوقفة", nullptr,
        profile.sound() ? "volume_up" : "volume_off", kGame, toggleSound);

  rows.push_back({.kind = SideMenuRow::Kind::divider});
  // Copied out of `inputs` so that the action, and the completion inside it, own the callback
  // after this function has returned. The completion may run when the menu is gone, so the
  // callback itself has to cope with that.
  auto changed = inputs.leavingChanged;
  entry(true, "leave", online ? "مغادرة (العالم يستمر)" : "القائمة الرئيسية", nullptr, "logout", kWarRow,
        [changed](QWidget* context, GameController& c) {
          // Must come before leaveGame: with a session leaveGame finishes at once and reports
          // false from within the call, and a later true would leave the menu marked as leaving.
          if (changed) changed(true);
          // The result is ignored on purpose of the mark alone: whether the game was left or the
          // save failed, the leaving state ends.
          leaveGame(context, c, [changed](bool) {
            if (changed) changed(false);
          });
        });
  // back() is the exit row because the entry above is always shown. A row added between the two
  // would be the one disabled while a save runs.
  rows.back().enabled = !inputs.leaving;
  return rows;
}

// Works from the outside in: pages first, then sheets, then dialogs. A null window is accepted and
// does nothing, which lets callers pass a QPointer whose window has been destroyed.
void returnToMainMenu(QWidget* window) {
  if (!window) return;
  if (PageStack* stack = window->findChild<PageStack*>())
    while (stack->pop()) {
    }
  // A closing sheet or dialog may run code that closes another: each is looked at again before it closes.
  QList<QPointer<SheetRoute>> sheets;
  for (SheetRoute* sheet : window->findChildren<SheetRoute*>()) sheets << sheet;
  for (const QPointer<SheetRoute>& sheet : sheets)
    if (sheet) sheet->close();
  // Dialogs are collected only after the sheets have closed, so one opened or removed by a closing
  // sheet is seen as it now stands. One that already reports closed() is not closed a second time.
  QList<QPointer<DialogRoute>> dialogs;
  for (DialogRoute* dialog : window->findChildren<DialogRoute*>()) dialogs << dialog;
  for (const QPointer<DialogRoute>& dialog : dialogs)
    if (dialog && !dialog->closed()) dialog->close();
}

void toggleMusic(QWidget* context, GameController& controller) {
  // The window is looked up before anything changes and held weakly; the toast is tied to it
  // rather than to the row or menu that was tapped.
  const QPointer<QWidget> window = context ? context->window() : nullptr;
  ProfileService& profile = controller.profile();
  profile.setMusic(!profile.music());
  // No value is passed along, so the preference has to be flipped before this call.
  AudioService::instance().syncMusic();
  showToast(window, profile.music() ? QStringLiteral("الموسيقى تعمل") : QStringLiteral("توقفت الموسيقى"));
}

void toggleSound(QWidget* context, GameController& controller) {
  const QPointer<QWidget> window = context ? context->window() : nullptr;
  ProfileService& profile = controller.profile();
  profile.setSound(!profile.sound());
  showToast(window, profile.sound() ? QStringLiteral("المؤثرات الصوتية تعمل")
                                    : QStringLiteral("توقفت المؤثرات الصوتية"));
}

// `done` may be empty. It is called before the return when there is a session, and later from the
// event loop otherwise, so callers must be ready for both.
void leaveGame(QWidget* context, GameController& controller, std::function<void(bool left)> done) {
  // The steps after the save belong to the application: the menu may be gone by then.
  const QPointer<QWidget> window = context ? context->window() : nullptr;
  controller.clock().pause();
  // With a session nothing is saved here; the screens close and the call reports success straight
  // away.
  if (controller.online().session()) {
    returnToMainMenu(window);
    if (done) done(true);
    return;
  }
  // The application is the context object, so the continuation runs in its thread and is not
  // cancelled with the menu. It captures the window weakly and no controller, which must stay so
  // because the game may have gone by then.
  controller.autosave().then(QCoreApplication::instance(),
                             [window, done = std::move(done)](QFuture<void> saved) {
                               // Taking the future itself lets this step run after a save that
                               // threw as well; an empty failure text means the save succeeded.
                               const QString failure = failureText(saved);
                               if (!failure.isEmpty()) {
                                 qWarning("autosave before leaving failed: %s", qUtf8Printable(failure));
                                 showToast(window, QStringLiteral("تعذر حفظ اللعبة"), true);
                                 // Returns before anything is closed, so the player stays in the
                                 // game with the same pages open and can try again.
                                 if (done) done(false);
                                 return;
                               }
                               returnToMainMenu(window);
                               if (done) done(true);
                             });
}

}  // namespace dravik
