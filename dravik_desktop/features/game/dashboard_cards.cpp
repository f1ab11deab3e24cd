/*
 * Builds the dashboard's cards as Qt widgets: a generic titled panel, the player's nation, the
 * last month's changes and the online round. The nation, month and round cards each turn game
 * state into a view struct of finished text and flags first, then lay out widgets from that
 * struct. Taps hold a QPointer to the controller and a widget of the card, and hand both to
 * navigate() with the sheet to open. Nothing here refreshes a card after it is built, so it shows
 * the state at construction. The month card needs two history snapshots and the round card a live
 * online session before they are built.
 */
#include "features/game/dashboard_cards.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/game/tap_card.h"
#include "features/tutorial/tutorial_targets.h"
#include "game/game_controller.h"
#include "game/letters_markers.h"
#include "game/online/online_session.h"
#include "ui/counted.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/palette.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/politics/names.h"
#include "engine/season/season_system.h"
#include "engine/war/military_system.h"
#include "model/game_state.h"
#include "rules/traits.h"

namespace dravik {
namespace {

// Colours are 0xAARRGGBB, the layout QColor::fromRgba reads, so the leading FF is what makes them
// opaque.
constexpr unsigned int kBronze = 0xFFD97706;
constexpr unsigned int kSilver = 0xFFCBD5E1;
// The round card's dark blue gradient, brown in 1200.
constexpr unsigned int kRoundTop = 0xFF12305E;
constexpr unsigned int kRoundEnd = 0xFF0B1A33;
constexpr unsigned int kRoundTopMedieval = 0xFF4A3320;
constexpr unsigned int kRoundEndMedieval = 0xFF2A1C10;
constexpr double kNationTint = 0.32;  // how much of the country's colour the nation card starts with

// The sign is chosen after rounding, so 2.6 gives "+3", -2.6 gives "-3" and -0.4 gives "+0". The
// minus comes from QString::number itself.
QString signedWhole(double x) {
  const long long n = static_cast<long long>(std::round(x));
  return (n >= 0 ? QStringLiteral("+") : QString()) + QString::number(n);
}

/// A column of an arrow with a value over a small grey label.
QWidget* deltaCell(const MonthDelta& d, int index, QWidget* parent) {
  // Flat is tested before up here and in the icon choice below, so a flat delta is grey with a
  // dash whatever its up flag says.
  const QColor color = QColor::fromRgba(d.flat ? Kit::grey : d.up ? Kit::green : Kit::red);
  auto* cell = new QWidget(parent);
  // The index is the position in the report, not a fixed figure: offline, month-delta-0 is the
  // rank, while online the rank cell is left out and month-delta-0 is the economy.
  cell->setObjectName(QStringLiteral("month-delta-") + QString::number(index));
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* top = new QHBoxLayout;
  top->setSpacing(2);
  top->addStretch(1);
  top->addWidget(new IconView(iconNamed(d.flat ? "remove"
                                        : d.up ? "arrow_upward"
                                               : "arrow_downward"),
                              14, color, cell));
  QLabel* value = plainLabel(d.value, 12.5, 800, color, cell);
  value->setObjectName(cell->objectName() + QStringLiteral("-value"));
  top->addWidget(value);
  top->addStretch(1);
  column->addLayout(top);
  QLabel* label = plainLabel(d.label, 10.5, 500, QColor::fromRgba(Kit::grey), cell);
  label->setAlignment(Qt::AlignCenter);
  column->addWidget(label);
  return cell;
}

}  // namespace

// Wraps a head row (icon badge, title, optional action) and an optional body in a glass panel. The
// head and body are gathered in a parentless inner widget, which is then passed to the panel
// together with the caller's parent.
QWidget* dashboardCard(const CardOptions& o, QWidget* parent) {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  auto* badge = new TapCard(nullptr, withAlpha(o.color.rgba(), 0.16), QColor(), inner, 9);
  badge->setFixedSize(30, 30);
  auto* badgeLayout = new QHBoxLayout(badge);
  // Margins of 6 on both sides of the fixed 30 leave exactly 18 for the icon, so the three numbers
  // have to change together.
  badgeLayout->setContentsMargins(6, 6, 6, 6);
  badgeLayout->addWidget(new IconView(o.icon, 18, o.color, badge));
  head->addWidget(badge);
  QLabel* title = plainLabel(o.title, 14, 900, Qt::white, inner);
  title->setObjectName(QStringLiteral("card-title"));
  head->addWidget(title, 1);
  // The label decides whether the button exists: with an empty label no button is made and
  // onAction is never used.
  if (!o.action.isEmpty()) {
    auto* action = new TextButton({.label = o.action, .action = o.onAction, .color = o.color}, inner);
    action->setObjectName(QStringLiteral("card-action"));
    head->addWidget(action);
  }
  column->addLayout(head);
  // The child is reparented to the inner widget, so the card owns it from here on and deletes it
  // with itself. The caller must not keep it in another layout.
  if (o.child) {
    o.child->setParent(inner);
    column->addWidget(o.child);
  }
  return new GlassPanel(inner, GlassPanel::Options{.padding = 14, .radius = 14}, parent);
}

// ---- Nation card ----------------------------------------------------------------------------

NationView nationView(GameController& controller) {
  const GameState& state = controller.state();
  const CountryState& c = ownCountry(controller);
  const GovernmentDef* gov = governmentDef(c.government);
  // The player number indexes the atlas's country list directly, so it must be a valid,
  // non-negative index. A government without a definition leaves the text after the dot empty. The
  // approved flag turns on at exactly 50 and later picks green or red for the approval tile.
  return {.online = controller.online().session() != nullptr,
          .id = QString::fromStdString(state.atlasRef().countries[static_cast<std::size_t>(state.player)].id),
          .name = QString::fromStdString(state.nameOf(state.player)),
          .rank = c.rank,
          .leader = QString::fromStdString(std::string(leaderTitle(c.government))) + QStringLiteral(" ") +
                    QString::fromStdString(c.leader) + QStringLiteral(" · ") +
                    (gov ? QString::fromStdString(gov->name) : QString()),
          .gdp = Fmt::money(c.gdp),
          .growth = QStringLiteral("نمو ") + Fmt::pct(c.growth, 1, true),
          .treasury = Fmt::money(c.treasury),
          .balance = QStringLiteral("يومياً ") + Fmt::money(c.lastDayBalance, true),
          .approval = wholeText(c.approval) + QStringLiteral("%"),
          .power = Fmt::count(controller.sim().military().nationalPower(state.player)),
          .readiness = QStringLiteral("جاهزية ") + wholeText(c.readiness) + QStringLiteral("%"),
          .approved = c.approval >= 50};
}

namespace {

// The rank emblem, in its tier's colour; it opens the ranking.
QWidget* _nationEmblem(QWidget* card, const QPointer<GameController>& target, const NationView& view) {
  const std::int64_t rank = view.rank;
  // Rank 1 is amber, 2 and 3 silver, 4 to 10 bronze and 11 onwards sky. The test for above 10 has
  // to come before the test for 4 and up, or rank 15 would come out bronze.
  const unsigned int tier = rank == 1 ? Kit::amber : rank > 10 ? Kit::sky : rank >= 4 ? kBronze : kSilver;
  // The lambda holds the card as a raw pointer, which is sound because the emblem is its child and
  // cannot outlive it. The controller is not tied to the card's lifetime, so it goes through a
  // QPointer that yields null once the controller is destroyed.
  auto* emblem = new TapCard([card, target] { navigate(card, target.data(), ShowRankingSheet{}); },
                             withAlpha(tier, 0.35), QColor::fromRgba(tier), card, 26);
  emblem->setGradient(withAlpha(tier, 0.08), true);
  emblem->setBorderWidth(2);
  emblem->setObjectName(QStringLiteral("nation-emblem"));
  emblem->setFixedSize(52, 52);
  auto* emblemColumn = new QVBoxLayout(emblem);
  emblemColumn->setContentsMargins(2, 6, 2, 6);
  emblemColumn->setSpacing(0);
  // In an online game the country's flag takes the place of the world rank number, and the word
  // below changes from "worldwide" to "ranking". The tier colour still follows the rank in both
  // cases.
  if (view.online) {
    emblemColumn->addWidget(new CountryFlag(view.id, 20, QColor::fromRgba(0xFF64748B)), 0, Qt::AlignHCenter);
  } else {
    QLabel* place =
        plainLabel(QStringLiteral("#") + QString::number(rank), 14, 900, QColor::fromRgba(tier), emblem);
    place->setObjectName(QStringLiteral("nation-rank"));
    place->setAlignment(Qt::AlignCenter);
    emblemColumn->addWidget(place);
  }
  QLabel* word = plainLabel(view.online ? QStringLiteral("الترتيب") : QStringLiteral("عالمياً"), 9, 600,
                            QColor::fromRgba(Kit::grey), emblem);
  word->setAlignment(Qt::AlignCenter);
  emblemColumn->addWidget(word);
  return emblem;
}

// The flag, name and leader; it opens the country's dossier.
QWidget* _nationDossier(QWidget* card, const QPointer<GameController>& target, int player,
                        const NationView& view) {
  auto* who = new TapCard(
      [card, target, player] { navigate(card, target.data(), ShowCountrySheet{.country = player}); },
      QColor(), QColor(), card);
  who->setObjectName(QStringLiteral("nation-dossier"));
  auto* whoRow = new QHBoxLayout(who);
  whoRow->setContentsMargins(0, 0, 0, 0);
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  FlaggedText* name = flagged(view.id, view.name, 20, who);
  name->label()->setFont(kitFont(kNationNameSize, kNationNameWeight));
  name->label()->setObjectName(QStringLiteral("nation-name"));
  names->addWidget(name);
  auto* leader = new LineText(view.leader, kitFont(12, 500), QColor::fromRgba(Kit::grey), who);
  leader->setObjectName(QStringLiteral("nation-leader"));
  names->addWidget(leader);
  // The names take all the spare width, which pushes the chevron to the row's far edge. It points
  // left, the forward direction in right-to-left text.
  whoRow->addLayout(names, 1);
  whoRow->addWidget(new IconView(iconNamed("chevron_left"), 18, QColor::fromRgba(Kit::grey), who));
  return who;
}

// The four figures, each opening its sheet.
QWidget* _nationTiles(QWidget* card, const QPointer<GameController>& target, const NationView& view) {
  // A generic lambda, because each sheet request is a type of its own. The inner lambda keeps its
  // own copy of the request, so it stays valid after this function returns.
  auto open = [card, target](auto entry) {
    return [card, target, entry] { navigate(card, target.data(), entry); };
  };
  const StatTileOptions options[] = {
      {.label = QStringLiteral("الناتج المحلي"),
       .value = view.gdp,
       .icon = iconNamed("trending_up"),
       .color = QColor::fromRgba(Kit::amber),
       .sub = view.growth,
       .onTap = open(ShowEconomySheet{})},
      {.label = QStringLiteral("الخزينة"),
       .value = view.treasury,
       .icon = iconNamed("account_balance"),
       .color = QColor::fromRgba(Kit::green),
       .sub = view.balance,
       .onTap = open(ShowEconomySheet{})},
      {.label = QStringLiteral("الرضا الشعبي"),
       .value = view.approval,
       .icon = iconNamed("groups"),
       .color = QColor::fromRgba(view.approved ? Kit::green : Kit::red),
       .onTap = open(ShowPoliticsSheet{})},
      {.label = QStringLiteral("القوة العسكرية"),
       .value = view.power,
       .icon = iconNamed("shield"),
       .color = QColor::fromRgba(Kit::red),
       .sub = view.readiness,
       .onTap = open(ShowMilitarySheet{})},
  };
  // Runs parallel to the options above: same order, same count. The loop below is bounded by the
  // options alone, so a tile added there without a name here would read past the end of this
  // array.
  const char* tileNames[] = {"nation-gdp", "nation-treasury", "nation-approval", "nation-power"};
  // The columns are as wide as the longest line needs, so a daily balance in dinars stays whole.
  int tileWidth = 140;
  std::vector<QWidget*> tiles;
  // The tiles are made without a parent and measured first, since the grid needs the widest one's
  // width when it is constructed. The grid then receives them all.
  for (std::size_t i = 0; i < std::size(options); ++i) {
    auto* tile = new StatTile(options[i]);
    tile->setObjectName(QString::fromLatin1(tileNames[i]));
    // The grid's columns are its width over this, the gaps between them inside it.
    tileWidth = std::max(tileWidth, tile->neededWidth() + StatGrid::kGap);
    tiles.push_back(tile);
  }
  return new StatGrid(tiles, tileWidth, card);
}

}  // namespace

// Takes one NationView and passes it to the emblem, dossier and tiles, so the three parts agree
// with each other. The card itself has no tap; its parts carry their own.
QWidget* nationCard(GameController& controller, QWidget* parent) {
  const GameState& state = controller.state();
  const NationView view = nationView(controller);
  const CountryDef& def = state.atlasRef().countries[static_cast<std::size_t>(state.player)];
  const QPointer<GameController> target(&controller);
  const QColor tint = GamePalette::country(def);
  // The country's colour fading into the era's dark panel, framed and shadowed in that colour.
  const QColor panel = eraCardColor();
  auto* card = new TapCard(nullptr, mixColor(panel, tint, kNationTint), withOpacity(tint, 0.55), parent);
  card->setGradient(panel);
  card->setShadow(withOpacity(tint, 0.35));
  card->setObjectName(QStringLiteral("dashboard-nation"));
  TutorialTargets::attach(card, TutorialTargets::nation());
  auto* column = new QVBoxLayout(card);
  // The bottom margin is larger by the shadow's depth, so the content keeps 12 clear of the
  // visible panel edge instead of sitting over the shadow.
  column->setContentsMargins(14, 12, 14, 12 + TapCard::kShadowDepth);
  column->setSpacing(10);
  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  top->addWidget(_nationEmblem(card, target, view));
  top->addWidget(_nationDossier(card, target, state.player, view), 1);
  column->addLayout(top);
  column->addWidget(_nationTiles(card, target, view));
  return card;
}

// ---- Month report ---------------------------------------------------------------------------

MonthReport monthReport(const CountrySnapshot& prev, const CountrySnapshot& last, bool online) {
  // Previous minus last, because a smaller rank is better: moving from 7 to 5 gives +2, and a fall
  // in the ranking is negative.
  const double rankChange = static_cast<double>(prev.rank - last.rank);
  // A relative change as a fraction: 200 to 210 gives 0.05. A previous value of zero or less
  // yields 0 instead of a division, so the figure then counts as unchanged. The army figure below
  // follows the same rule.
  const double economy = prev.gdp > 0 ? last.gdp / prev.gdp - 1 : 0;
  const double treasury = last.treasury - prev.treasury;
  const double approval = last.approval - prev.approval;
  const double army = prev.militaryPower > 0 ? last.militaryPower / prev.militaryPower - 1 : 0;
  MonthReport r;
  // Only strict gains count, with no tolerance. An approval change of +0.3 therefore raises the
  // count even though its cell reads "+0" and is drawn flat. The rank change is counted online
  // too, although its cell is hidden there.
  for (double x : {rankChange, economy, treasury, approval, army})
    if (x > 0) ++r.good;
  const bool fell = rankChange < 0;
  // A fall in rank has its own wording and needs three gains to be called good growth; at most
  // four are possible, since the rank is not one of them. Without a fall, 0 or 1 gains is a hard
  // month, 2 or 3 an average one, and 4 or 5 an excellent one.
  if (fell)
    r.verdict = r.good < 3 ? QStringLiteral("شهر صعب، راجع نصائح المستشار")
                           : QStringLiteral("نمو جيد، لكن منافسين سبقونا في الترتيب");
  else
    r.verdict = r.good < 2   ? QStringLiteral("شهر صعب، راجع نصائح المستشار")
                : r.good < 4 ? QStringLiteral("شهر متوسط")
                             : QStringLiteral("شهر ممتاز، استمر!");
  // Green needs four gains and no fall in rank. Fewer than two gains is red, and the rest is
  // amber, including a month with four gains and a fall.
  r.verdictColor = !fell && r.good >= 4 ? Kit::green : r.good < 2 ? Kit::red : Kit::amber;
  if (!online) {
    // The change comes from whole ranks, so the cast loses nothing. An unchanged rank shows the
    // rank itself, such as "#5"; a climb of two shows "+2" and a drop of three "-3".
    const auto change = static_cast<long long>(rankChange);
    r.cells.push_back({.label = QStringLiteral("الترتيب"),
                       .value = change == 0   ? QStringLiteral("#") + QString::number(last.rank)
                                : change >= 1 ? QStringLiteral("+") + QString::number(change)
                                              : QString::number(change),
                       .up = change > 0,
                       .flat = change == 0});
  }
  // Each flat limit is in its figure's own unit: here 0.001 is a tenth of a percent, the treasury
  // uses one unit of money, and the army 0.005, half a percent.
  r.cells.push_back({.label = QStringLiteral("الاقتصاد"),
                     .value = Fmt::pct(economy, 1, true),
                     .up = economy >= 0,
                     .flat = std::abs(economy) < 0.001});
  r.cells.push_back({.label = QStringLiteral("الخزينة"),
                     .value = Fmt::moneyShort(treasury),
                     .up = treasury >= 0,
                     .flat = std::abs(treasury) < 1});
  // Flat uses the same rounding as signedWhole, so a text of "+0" and the flat dash go together:
  // -0.4 rounds to zero and is flat, while -0.6 shows "-1" with a down arrow.
  r.cells.push_back({.label = QStringLiteral("الرضا"),
                     .value = signedWhole(approval),
                     .up = approval >= 0,
                     .flat = std::round(approval) == 0});
  r.cells.push_back({.label = QStringLiteral("الجيش"),
                     .value = Fmt::pct(army, 0, true),
                     .up = army >= 0,
                     .flat = std::abs(army) < 0.005});
  return r;
}

// The history must hold at least two snapshots. With fewer, the size minus two wraps around, as it
// is unsigned, and the index lands outside the vector, so the caller has to check before building
// this card.
QWidget* monthCard(GameController& controller, QWidget* parent) {
  const std::vector<CountrySnapshot>& history = ownCountry(controller).history;
  const QPointer<GameController> target(&controller);
  const MonthReport report =
      monthReport(history[history.size() - 2], history.back(), controller.online().session() != nullptr);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel* verdict = plainLabel(report.verdict, 12, 800, QColor::fromRgba(report.verdictColor), body);
  verdict->setObjectName(QStringLiteral("month-verdict"));
  column->addWidget(verdict);
  auto* cells = new QHBoxLayout;
  for (std::size_t i = 0; i < report.cells.size(); ++i)
    cells->addWidget(deltaCell(report.cells[i], static_cast<int>(i), body), 1);
  column->addLayout(cells);
  // The power line appears from the third snapshot on; with exactly two, the card ends after the
  // delta cells.
  if (history.size() >= 3) {
    column->addWidget(
        plainLabel(QStringLiteral("مؤشر القوة الوطنية"), 10.5, 500, QColor::fromRgba(Kit::grey), body));
    std::vector<double> values;
    // Keeps the newest 24 snapshots, oldest first: 30 entries start at index 6, and 10 entries
    // start at 0. Comparing before subtracting stops the unsigned size from wrapping on a short
    // history.
    for (std::size_t i = history.size() > 24 ? history.size() - 24 : 0; i < history.size(); ++i)
      values.push_back(history[i].score);
    auto* spark = new Sparkline(std::move(values), QColor::fromRgba(Kit::sky), 38, true, body);
    spark->setObjectName(QStringLiteral("month-sparkline"));
    column->addWidget(spark);
  }
  QWidget* card = nullptr;
  // The action captures the body and not the card, because the card does not exist yet while its
  // options are being filled in. The body ends up inside the card, so it serves equally well as
  // the widget to navigate from.
  card = dashboardCard({.title = QStringLiteral("تقرير الشهر"),
                        .icon = iconNamed("insert_chart"),
                        .child = body,
                        .color = QColor::fromRgba(Kit::sky),
                        .action = QStringLiteral("الترتيب"),
                        .onAction = [target, body] { navigate(body, target.data(), ShowRankingSheet{}); }},
                       parent);
  card->setObjectName(QStringLiteral("dashboard-month"));
  return card;
}

// ---- Online round card ----------------------------------------------------------------------

QString roundName(GameController& controller, const std::optional<QString>& roundId) {
  // A non-empty session label wins. With no session, no label or an empty one, the name falls back
  // to the word for "round" followed by the id, or to that word alone when there is no id.
  if (OnlineSession* s = controller.online().session())
    if (const std::optional<QString> label = s->label(); label && !label->isEmpty()) return *label;
  return QStringLiteral("الجولة ") + roundId.value_or(QString());
}

// Requires a live online session: the pointer is used without a test, unlike in nationView and
// monthCard, which only ask whether one exists. Round info may still be absent, and each use below
// allows for that.
RoundView roundView(GameController& controller) {
  OnlineSession* session = controller.online().session();
  const GameState& state = controller.state();
  const std::optional<RoundInfo> info = session->round();
  const std::vector<LeaderEntry> board = session->board();
  // Rows name their country in Arabic; the atlas's names are unique, so each maps to one index.
  const auto& countries = state.atlasRef().countries;
  std::optional<std::size_t> position;
  // Finds the player's own row on the board. The search stops at the first match, and a row whose
  // country name is not in the atlas is skipped. A negative player number leaves the position
  // unset.
  if (state.player >= 0)
    for (std::size_t i = 0; i < board.size() && !position; ++i) {
      const std::string& ca = board[i].countryAr;
      const auto def = std::find_if(countries.begin(), countries.end(),
                                    [&](const CountryDef& d) { return d.nameAr == ca; });
      if (def != countries.end() && def->index == state.player) position = i;
    }
  RoundView view;
  const QString title =
      info && info->friends
          ? QStringLiteral("مباراة الأصدقاء")
          : roundName(controller, info ? std::optional<QString>(QString::number(info->id)) : std::nullopt);
  // The position counts from zero, so a match at index 2 on a board of 40 reads as place 3 of 40.
  // Without a match the line gives the number of players instead.
  const QString where = position ? QStringLiteral("مركزك ") + QString::number(*position + 1) +
                                       QStringLiteral(" من ") + QString::number(board.size())
                                 : counted(static_cast<long long>(board.size()), nouns::player);
  view.line1 = title + QStringLiteral(" · ") + where;
  // The remaining times are turned into text here, so they stand as of this call and do not count
  // down by themselves.
  view.line2 = QStringLiteral("تنتهي بعد ") + remainingText(session->remaining()) +
               QStringLiteral(" · يوم جديد بعد ") + remainingText(session->nextDay());
  const SeasonSystem& season = controller.sim().season();
  view.line3 = QStringLiteral("نقاط الموسم ") + Fmt::count(season.points(state.player));
  // The starting protection is mentioned only while at least 1 is left; below that the line goes
  // straight from the season points to the hint to tap.
  if (season.protectionLeft(state.player) >= 1)
    view.line3 +=
        QStringLiteral(" · حماية البداية: ") + QString::fromStdString(season.protectionText(state.player));
  view.line3 += QStringLiteral(" · اضغط للترتيب");
  view.offline = !session->linkOnline();
  // Leader and gold are optional, and being unset is what tells roundCard to leave their widgets
  // out. An empty board has no leader.
  if (!board.empty()) view.leader = qtext(board.front().name);
  // Gold is also filled in when there is no round info; it stays unset only when the info is
  // present and has ng set.
  if (!info || !info->ng) view.gold = Fmt::count(session->gold());
  return view;
}

// Lays out a RoundView as an outer widget holding one tappable panel, with the text lines on one
// side and the leader and gold on the other. The outer widget and the panel have separate object
// names, so look up the panel when the tap target is wanted.
QWidget* roundCard(GameController& controller, QWidget* parent) {
  const bool medieval = controller.state().medieval();
  const QPointer<GameController> target(&controller);
  const RoundView view = roundView(controller);
  auto* card = new QWidget(parent);
  card->setObjectName(QStringLiteral("dashboard-round"));
  auto* outer = new QVBoxLayout(card);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new TapCard(nullptr, QColor::fromRgba(medieval ? kRoundTopMedieval : kRoundTop),
                            withAlpha(0xFF7DD3FC, 0.55), card);
  panel->setGradient(QColor::fromRgba(medieval ? kRoundEndMedieval : kRoundEnd));
  panel->setObjectName(QStringLiteral("open-season"));
  // The tap is set after construction because the lambda needs the panel's own pointer, which is
  // not available in its constructor call. The gold chip below does the same.
  panel->setTap([panel, target] { navigate(panel, target.data(), ShowSeason{}); });
  outer->addWidget(panel);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  row->addWidget(new IconView(iconNamed("wifi_tethering"), 22, QColor::fromRgba(0xFF7DD3FC), panel), 0,
                 Qt::AlignTop);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(3);
  auto* line1 = new LineText(view.line1, 13.5, 900, Qt::white, panel);
  line1->setObjectName(QStringLiteral("round-line1"));
  lines->addWidget(line1);
  auto* line2 = new LineText(view.line2, kitFont(11, 500), QColor::fromRgba(Kit::grey), panel);
  line2->setObjectName(QStringLiteral("round-line2"));
  lines->addWidget(line2);
  auto* line3 = new LineText(view.line3, kitFont(11, 800), QColor::fromRgba(Kit::amber), panel);
  line3->setObjectName(QStringLiteral("round-line3"));
  lines->addWidget(line3);
  if (view.offline) {
    QLabel* down = plainLabel(QStringLiteral("غير متصل — نحاول إعادة الاتصال"), 11, 800,
                              QColor::fromRgba(Kit::red), panel);
    down->setObjectName(QStringLiteral("round-offline"));
    lines->addWidget(down);
  }
  row->addLayout(lines, 1);
  // This column is added even when both leader and gold are unset; it is then empty and the lines
  // take the width through their stretch.
  auto* end = new QVBoxLayout;
  end->setSpacing(4);
  if (view.leader) {
    end->addWidget(plainLabel(QStringLiteral("المتصدر"), 10, 500, QColor::fromRgba(Kit::grey), panel));
    auto* leader = new LineText(*view.leader, kitFont(12, 800), QColor::fromRgba(Kit::amber), panel);
    leader->setObjectName(QStringLiteral("round-leader"));
    // Caps the leader's name so that a long one cannot squeeze the three text lines beside it.
    leader->setMaximumWidth(110);
    end->addWidget(leader);
  }
  if (view.gold) {
    // The chip has its own tap, leading to the store, inside a panel whose tap leads to the
    // season. It exists only when the view carries gold, so without it the card offers no way to
    // the store.
    auto* chip = new TapCard(nullptr, withAlpha(Kit::amber, 0.2), QColor(), panel, 10);
    chip->setObjectName(QStringLiteral("open-store"));
    chip->setTap([chip, target] { navigate(chip, target.data(), ShowStore{}); });
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(8, 4, 8, 4);
    chipRow->setSpacing(4);
    chipRow->addWidget(new IconView(iconNamed("storefront"), 14, QColor::fromRgba(Kit::amber), chip));
    QLabel* gold = plainLabel(*view.gold, 12, 800, QColor::fromRgba(Kit::amber), chip);
    gold->setObjectName(QStringLiteral("round-gold"));
    chipRow->addWidget(gold);
    end->addWidget(chip);
  }
  row->addLayout(end);
  return card;
}

}  // namespace dravik
