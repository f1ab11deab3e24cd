/*
 * Turns the current game state into the dashboard's cards for wars, operations, armies, projects,
 * missions, letters, the world forum and news. The card functions share one pattern: gather the
 * entries that concern the player, fill a body with a few named rows, and wrap it with
 * dashboardCard, giving it a title and an action that navigates elsewhere. Rows hold text copied
 * from the state, so a card shows new figures by being built again. Pointers into the state's
 * lists are used only while building; handlers keep ids and a QPointer to the controller.
 */
#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "core/theme/accent_colors.h"
#include "features/game/dashboard_cards.h"
#include "features/game/tap_card.h"
#include "features/war/operation_sheet.h"
#include "game/game_controller.h"
#include "game/letters_markers.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/economy/build_commands.h"
#include "engine/season/mission_system.h"
#include "engine/war/combat_system.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "model/proposals.h"
#include "rules/buildings.h"

namespace dravik {
namespace {

// A negative index or one past the atlas gives an empty string, so a row with no valid province
// shows a blank name and does not read outside the list.
QString provinceAr(const GameState& s, int province) {
  const auto& list = s.atlasRef().provinces;
  if (province < 0 || static_cast<std::size_t>(province) >= list.size()) return {};
  return QString::fromStdString(list[static_cast<std::size_t>(province)].nameAr);
}

// Hands back two things: the body as the result and its layout through the reference, for the
// caller to add rows to. The body has no parent yet; the cards pass it on as the child of
// dashboardCard.
QWidget* column(QVBoxLayout*& layout, int spacing = 6) {
  auto* body = new QWidget;
  layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return body;
}

// Used for the notes that stand in for rows when a card has nothing to list.
QLabel* greyText(const QString& text, const QString& name, QWidget* parent) {
  QLabel* label = plainLabel(text, 12, 500, QColor::fromRgba(Kit::grey), parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

/// A sender's label and a two-line text; a tap opens `open`.
QWidget* messageRow(const QString& who, const QString& text, unsigned int color, const QString& name,
                    std::function<void(QWidget*)> open, QWidget* parent) {
  auto* row = new TapCard(nullptr, QColor(), QColor(), parent);
  row->setObjectName(name);
  // The row passes itself to `open`, because callers write their handler before the row exists and
  // navigate needs a widget as its context.
  row->setTap([row, open] { open(row); });
  auto* line = new QVBoxLayout(row);
  line->setContentsMargins(0, 2, 0, 2);
  line->setSpacing(1);
  auto* sender = new LineText(who + QStringLiteral(": "), kitFont(12, 900), QColor::fromRgba(color), row);
  sender->setObjectName(name + QStringLiteral("-from"));
  line->addWidget(sender);
  QLabel* body = plainLabel(text, 12, 500, QColor(0xFFE2E8F0), row);
  body->setObjectName(name + QStringLiteral("-text"));
  body->setWordWrap(true);
  // Two lines at most, so one long letter cannot push the other rows away.
  body->setMaximumHeight(body->fontMetrics().lineSpacing() * 2);
  line->addWidget(body);
  return row;
}

// Returns the card it was given, so that a dashboardCard call can be named and returned in one
// expression. The name is read as Latin-1, which suits the plain ids used here.
QWidget* named(QWidget* card, const char* name) {
  card->setObjectName(QString::fromLatin1(name));
  return card;
}

}  // namespace

// ---- Wars -----------------------------------------------------------------------------------

QWidget* warsCard(GameController& controller, QWidget* parent) {
  // Lists every war of the player without a cap, under a button for planning a new attack. `index`
  // gives the rows their names, so war-0 is just the first in the order of warsOf.
  const GameState& s = controller.state();
  const QPointer<GameController> target(&controller);
  QVBoxLayout* list = nullptr;
  QWidget* body = column(list, 8);
  auto* plan =
      new PrimaryButton({.label = QStringLiteral("خطة هجوم جديدة"),
                         .action = [body, target] { navigate(body, target.data(), ShowOperationPlanner{}); },
                         .icon = iconNamed("military_tech"),
                         .color = QColor::fromRgba(Kit::red),
                         .expand = true,
                         .compact = true},
                        body);
  plan->setObjectName(QStringLiteral("wars-plan"));
  list->addWidget(plan);
  int index = 0;
  for (const War* war : s.warsOf(s.player)) {
    // The stored score is seen from the attackers, so it is negated when the player is not on
    // their side. A score of 40 reads as +40 for an attacker and -40 for a defender; from here on
    // positive means good for the player, and zero counts as green.
    const double score = war->onAttackerSide(s.player) ? war->score : -war->score;
    const QColor color = QColor::fromRgba(score >= 0 ? Kit::green : Kit::red);
    const QString name = QStringLiteral("war-") + QString::number(index++);
    auto* block = new QWidget(body);
    block->setObjectName(name);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(3);
    auto* title = new LineText(QString::fromStdString(war->name), kitFont(12, 800), Qt::white, block);
    blockColumn->addWidget(title);
    auto* meterRow = new QHBoxLayout;
    // Maps -100 to 100 onto an empty to a full bar, with an even war in the middle: 40 gives 140 /
    // 200 = 0.7, and -40 gives 60 / 200 = 0.3.
    auto* meter = new MeterBar((100 + score) / 200, color, 7, block);
    meter->setObjectName(name + QStringLiteral("-meter"));
    meterRow->addWidget(meter, 1);
    // The plus sign is put in front by hand, for zero as well; a negative score gets nothing
    // added.
    QLabel* figure =
        plainLabel((score >= 0 ? QStringLiteral("+") : QString()) + wholeText(score), 12, 800, color, block);
    figure->setObjectName(name + QStringLiteral("-score"));
    meterRow->addWidget(figure);
    blockColumn->addLayout(meterRow);
    list->addWidget(block);
  }
  return named(dashboardCard({.title = QStringLiteral("حروبنا"),
                              .icon = iconNamed("local_fire_department"),
                              .child = body,
                              .color = QColor::fromRgba(Kit::red),
                              .action = QStringLiteral("غرفة الحرب"),
                              .onAction = [body, target] { navigate(body, target.data(), ShowWarRoom{}); }},
                             parent),
               "dashboard-wars");
}

// ---- Operations -----------------------------------------------------------------------------

namespace {

// The single rule for which operations the player may see. Those that are not active are hidden,
// even the player's own. Another country's operation shows only if it is aimed at the player and
// the player's knowledge of its owner is above 30: at 30 it stays hidden, at 31 it appears. An
// operation between two other countries is not shown, whatever is known of them.
bool visibleOp(const GameState& s, const MilitaryOperation& op) {
  if (op.status != OpStatus::active) return false;
  if (op.owner == s.player) return true;
  return op.defender == s.player && s.knows(s.player, op.owner) > 30;
}

}  // namespace

// Stops at the first match and builds no list, which is enough for deciding whether the card
// appears at all.
bool opsVisible(const GameState& state) {
  return std::any_of(state.militaryOps.begin(), state.militaryOps.end(),
                     [&](const MilitaryOperation& op) { return visibleOp(state, op); });
}

// The pointers refer to elements of state.militaryOps, so they hold only until that list changes;
// use them at once and do not store them. The order is that of the state.
std::vector<const MilitaryOperation*> visibleOps(const GameState& state) {
  std::vector<const MilitaryOperation*> ops;
  for (const MilitaryOperation& op : state.militaryOps)
    if (visibleOp(state, op)) ops.push_back(&op);
  return ops;
}

QWidget* opsCard(GameController& controller, QWidget* parent) {
  const GameState& s = controller.state();
  const QPointer<GameController> target(&controller);
  const std::vector<const MilitaryOperation*> ops = visibleOps(s);
  QVBoxLayout* list = nullptr;
  QWidget* body = column(list);
  // At most three operations get a card, while the title below counts them all: with five visible,
  // three are listed under "(5)".
  for (std::size_t i = 0; i < ops.size() && i < 3; ++i) {
    // The third argument is true when the operation belongs to someone else, which among visible
    // ones means that it is directed at the player.
    auto* card = new OperationCard(controller, *ops[i], ops[i]->owner != s.player, false, true, body);
    card->setObjectName(QStringLiteral("op-") + QString::number(static_cast<int>(i)));
    list->addWidget(card);
  }
  return named(
      dashboardCard(
          {.title = QStringLiteral("العمليات العسكرية (") + QString::number(ops.size()) + QStringLiteral(")"),
           .icon = iconNamed("military_tech"),
           .child = body,
           .color = QColor::fromRgba(Kit::red),
           .action = QStringLiteral("التفاصيل"),
           .onAction = [body, target] { navigate(body, target.data(), ShowOperations{}); }},
          parent),
      "dashboard-ops");
}

// ---- Armies ---------------------------------------------------------------------------------

QWidget* armiesCard(GameController& controller, QWidget* parent) {
  // Shows up to five of the player's armies, each with its place, its organization and two
  // buttons. The title counts all of them, so seven armies give five rows under "(7)".
  const GameState& s = controller.state();
  const QPointer<GameController> target(&controller);
  // Pointers into s.armies, good for this call only; the handlers below take the army's id for
  // that reason.
  std::vector<const Army*> armies;
  for (const Army& a : s.armies)
    if (a.owner == s.player) armies.push_back(&a);
  QVBoxLayout* list = nullptr;
  QWidget* body = column(list);
  // Without armies a note replaces the whole content, the button for the bases included.
  if (armies.empty()) {
    list->addWidget(greyText(QStringLiteral("لا توجد جيوش مشكّلة. شكّل جيشاً من الاحتياط في شاشة الجيش."),
                             QStringLiteral("armies-empty"), body));
  } else {
    // Counts the bases the player owns, for the button's label; the list itself is opened by the
    // tap.
    const auto bases = std::count_if(s.bases.begin(), s.bases.end(),
                                     [&](const ForeignBase& b) { return b.owner == s.player; });
    auto* basesButton =
        new GhostButton({.label = QStringLiteral("قواعدنا العسكرية (") + QString::number(bases) +
                                  QStringLiteral(" في الخارج)"),
                         .action = [body, target] { navigate(body, target.data(), ShowBasesSheet{}); },
                         .icon = iconNamed("flag"),
                         .color = QColor::fromRgba(Kit::teal),
                         .compact = true},
                        body);
    basesButton->setObjectName(QStringLiteral("armies-bases"));
    list->addWidget(basesButton, 0, Qt::AlignLeading);
    for (std::size_t i = 0; i < armies.size() && i < 5; ++i) {
      const Army& a = *armies[i];
      // A seaTarget of 0 or more marks an army at sea. It decides both the text, which then names
      // no current province, and whether the army can be given a move.
      const bool atSea = a.seaTarget >= 0;
      // Asks the combat system, as the answer is not read from the army itself; a battle swaps the
      // icon and turns it from amber to red.
      const bool fighting = controller.sim().combat().inBattle(a);
      const QString name = QStringLiteral("army-") + QString::number(static_cast<int>(i));
      // Copied out because the list of armies can change between building the card and the tap; a
      // reference to the element could then point at another army or at nothing.
      const std::int64_t id = a.id;
      auto* row = new QWidget(body);
      row->setObjectName(name);
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(8);
      line->addWidget(new IconView(iconNamed(fighting ? "local_fire_department" : "shield"), 18,
                                   QColor::fromRgba(fighting ? Kit::red : Kit::amber), row));
      QString where = QString::fromStdString(a.name) + QStringLiteral(" · ") +
                      (atSea ? QStringLiteral("في البحر") : provinceAr(s, a.province));
      // The last step of the path is the destination, and the steps between are left out. An army
      // in A with the path B, C reads as A ← C, the arrow following the Arabic reading direction.
      if (!a.path.empty()) where += QStringLiteral(" ← ") + provinceAr(s, a.path.back());
      auto* text = new LineText(where, kitFont(12, 700), Qt::white, row);
      text->setObjectName(name + QStringLiteral("-where"));
      line->addWidget(text, 1);
      // Organization is stored as a fraction: 0.85 is shown as 85%.
      line->addWidget(plainLabel(wholeText(a.organization * 100) + QStringLiteral("%"), 11.5, 600,
                                 QColor::fromRgba(Kit::grey), row));
      auto* locate = new GhostButton(
          {.label = QString(),
           .action = [row, target, id] { navigate(row, target.data(), ShowArmyOnMap{.army = id}); },
           .icon = iconNamed("my_location"),
           .color = QColor::fromRgba(Kit::sky),
           .compact = true},
          row);
      locate->setObjectName(name + QStringLiteral("-map"));
      locate->setToolTip(QStringLiteral("على الخريطة"));
      line->addWidget(locate);
      std::function<void()> move;
      // For an army at sea the function stays empty, so its button is still there but made without
      // an action.
      if (!atSea) move = [row, target, id] { navigate(row, target.data(), ShowDeploySheet{.army = id}); };
      auto* moveButton = new GhostButton({.label = QStringLiteral("تحريك"),
                                          .action = move,
                                          .color = QColor::fromRgba(Kit::sky),
                                          .compact = true},
                                         row);
      moveButton->setObjectName(name + QStringLiteral("-move"));
      line->addWidget(moveButton);
      list->addWidget(row);
    }
  }
  return named(
      dashboardCard(
          {.title = QStringLiteral("جيوشنا (") + QString::number(armies.size()) + QStringLiteral(")"),
           .icon = iconNamed("shield"),
           .child = body,
           .color = QColor::fromRgba(Kit::red),
           .action = QStringLiteral("إدارة"),
           .onAction = [body, target] { navigate(body, target.data(), ShowMilitarySheet{.tab = 2}); }},
          parent),
      "dashboard-armies");
}

// ---- Projects -------------------------------------------------------------------------------

QWidget* projectsCard(GameController& controller, QWidget* parent) {
  // Shows up to four projects of the player's country, with a bar for progress and the days that
  // remain. state.player is used as an index unchecked, so it has to be valid before this is
  // called.
  const GameState& s = controller.state();
  const CountryState& c = s.countries[static_cast<std::size_t>(s.player)];
  const QPointer<GameController> target(&controller);
  const BuildCommands& build = controller.sim().build();
  QVBoxLayout* list = nullptr;
  QWidget* body = column(list);
  // The note does not end the function: the loop below simply finds nothing to list, and the title
  // with its capacity is shown all the same.
  if (c.construction.empty()) {
    list->addWidget(
        greyText(QStringLiteral("لا مشاريع جارية. اضغط \"مشروع جديد\" لتبني مصنعاً أو محطة أو مزرعة."),
                 QStringLiteral("projects-empty"), body));
  }
  for (std::size_t i = 0; i < c.construction.size() && i < 4; ++i) {
    const ConstructionProject& p = c.construction[i];
    const QString name = QStringLiteral("project-") + QString::number(static_cast<int>(i));
    // Can be null for a type the table does not hold; the title then starts with the separator and
    // the province.
    const BuildingDef* def = buildingDefs().get(p.type);
    auto* row = new QWidget(body);
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new IconView(buildingIcon(p.type), 18, QColor::fromRgba(Kit::teal), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new LineText((def ? QString::fromStdString(def->name) : QString()) + QStringLiteral(" · ") +
                                   provinceAr(s, p.province),
                               kitFont(12, 700), Qt::white, row);
    title->setObjectName(name + QStringLiteral("-title"));
    texts->addWidget(title);
    // `days` is what remains, so progress is the share already gone: 10 left of 40 gives 1 - 0.25
    // = 0.75. The clamp keeps a project with more days left than its total at 0. A total of zero
    // or less counts as finished, which also avoids the division.
    const double progress = p.totalDays > 0 ? std::clamp(1 - p.days / p.totalDays, 0.0, 1.0) : 1.0;
    texts->addWidget(new MeterBar(progress, QColor::fromRgba(Kit::teal), 5, row));
    line->addLayout(texts, 1);
    line->addWidget(plainLabel(Fmt::days(p.days), 11.5, 600, QColor::fromRgba(Kit::grey), row));
    list->addWidget(row);
  }
  // Both numbers come from BuildCommands and not from the length of the list, so the title uses
  // the same counts as the building rules.
  return named(dashboardCard({.title = QStringLiteral("المشاريع (") + QString::number(build.busy(c)) +
                                       QStringLiteral("/") + QString::number(build.constructionCapacity(c)) +
                                       QStringLiteral(")"),
                              .icon = iconNamed("construction"),
                              .child = body,
                              .color = QColor::fromRgba(Kit::teal),
                              .action = QStringLiteral("المنشآت"),
                              .onAction = [body, target] { navigate(body, target.data(), ShowBuildings{}); }},
                             parent),
               "dashboard-projects");
}

// ---- Online missions ------------------------------------------------------------------------

QString missionsText(GameController& controller) {
  // Joins the names of the daily and then the weekly missions into one sentence. An empty list
  // leaves nothing after its label, and the closing line about gold is always there.
  const MissionSystem& missions = controller.sim().missions();
  auto names = [](const std::vector<MissionDef>& list) {
    QStringList out;
    for (const MissionDef& m : list) out << QString::fromStdString(m.name);
    return out.join(QStringLiteral("، "));
  };
  return QStringLiteral("اليوم: ") + names(missions.currentDaily()) + QStringLiteral(". الأسبوع: ") +
         names(missions.current()) + QStringLiteral(". كل مهمة تنجزها تعطيك ذهباً.");
}

QWidget* missionsCard(GameController& controller, QWidget* parent) {
  const QPointer<GameController> target(&controller);
  // Taken once while building; the label does not follow the missions if they change later.
  const QString text = missionsText(controller);
  auto* body = new TapCard(nullptr, QColor(), QColor(), nullptr);
  // The body is a tap target of its own, with the same destination as the card's action.
  body->setTap([body, target] { navigate(body, target.data(), ShowWeeklyMissions{}); });
  auto* line = new QVBoxLayout(body);
  line->setContentsMargins(0, 0, 0, 0);
  QLabel* label = plainLabel(text, 12, 500, QColor(0xFFE2E8F0), body);
  label->setObjectName(QStringLiteral("missions-text"));
  label->setWordWrap(true);
  line->addWidget(label);
  return named(
      dashboardCard({.title = QStringLiteral("مهام اليوم والأسبوع"),
                     .icon = iconNamed("task_alt"),
                     .child = body,
                     .color = QColor::fromRgba(Kit::amber),
                     .action = QStringLiteral("افتح"),
                     .onAction = [body, target] { navigate(body, target.data(), ShowWeeklyMissions{}); }},
                    parent),
      "dashboard-missions");
}

// ---- Inbox ----------------------------------------------------------------------------------

InboxItems inboxItems(const GameState& s) {
  // Collects what waits for the player: proposals in the state's order, and letters from the
  // newest back, as the messages are walked from the end. The result holds pointers into the
  // state, so it must be used before either list changes.
  InboxItems out;
  for (const Proposal& p : s.proposals)
    if (p.to == s.player) out.pending.push_back(&p);
  for (auto m = s.messages.rbegin(); m != s.messages.rend(); ++m) {
    // Drops letters to others and those whose sender is negative, that is, not a country index.
    // The stat names below are built from the sender, so each country has its own two marks.
    if (m->to != s.player || m->from < 0) continue;
    const std::string from = std::to_string(m->from);
    // A letter counts as unread only if its id is above both marks kept for its sender. With ms_7
    // at 12 and mclr_7 at 15, letter 14 from country 7 is skipped and letter 16 is kept. Ids are
    // compared as double to match the stats.
    if (static_cast<double>(m->id) > s.stat("ms_" + from) &&
        static_cast<double>(m->id) > s.stat("mclr_" + from))
      out.unread.push_back(&*m);
  }
  return out;
}

QWidget* inboxCard(GameController& controller, QWidget* parent) {
  const GameState& s = controller.state();
  const QPointer<GameController> target(&controller);
  const auto [pending, unread] = inboxItems(s);
  QVBoxLayout* list = nullptr;
  QWidget* body = column(list, 4);
  // Up to three proposals are shown as plain titles without a tap of their own; the card's action
  // leads to the answer.
  for (std::size_t i = 0; i < pending.size() && i < 3; ++i) {
    auto* line = new LineText(QStringLiteral("• ") + QString::fromStdString(pending[i]->title),
                              kitFont(12, 600), Qt::white, body);
    line->setObjectName(QStringLiteral("inbox-proposal-") + QString::number(static_cast<int>(i)));
    list->addWidget(line);
  }
  for (std::size_t i = 0; i < unread.size() && i < 3; ++i) {
    // The sender's index is copied for the handler, since the pointer to the letter is good only
    // while the card is being built.
    const std::int64_t from = unread[i]->from;
    list->addWidget(messageRow(
        QString::fromStdString(s.nameOf(static_cast<int>(from))), QString::fromStdString(unread[i]->text),
        Kit::violet, QStringLiteral("inbox-letter-") + QString::number(static_cast<int>(i)),
        [target, from](QWidget* row) { navigate(row, target.data(), ShowLetters{.country = from}); }, body));
  }
  // The title counts what the card's condition counts, the administration's letters included.
  const int letters = unreadLetters(controller);
  // One flag picks the title, the action's label and its destination, so the three always agree.
  // Two proposals and three letters give the waiting title with (5) and open the diplomacy sheet;
  // with no proposals the same letters give the new-letters title with (3) and open the letters.
  const bool waiting = !pending.empty();
  const QString title =
      waiting ? QStringLiteral("بانتظار ردك (") +
                    QString::number(static_cast<int>(pending.size()) + letters) + QStringLiteral(")")
              : QStringLiteral("رسائل جديدة (") + QString::number(letters) + QStringLiteral(")");
  return named(dashboardCard({.title = title,
                              .icon = iconNamed("mail"),
                              .child = body,
                              .color = QColor::fromRgba(Kit::violet),
                              .action = waiting ? QStringLiteral("الرد") : QStringLiteral("اقرأ"),
                              .onAction =
                                  [body, target, waiting] {
                                    // `waiting` is captured by value, so the tap does what the
                                    // label on this card says, even if the proposals have changed
                                    // since.
                                    if (waiting)
                                      navigate(body, target.data(), ShowDiplomacySheet{.tab = 0});
                                    else
                                      navigate(body, target.data(), ShowLetters{});
                                  }},
                             parent),
               "dashboard-inbox");
}

// ---- World forum ----------------------------------------------------------------------------

QWidget* worldChatCard(GameController& controller, QWidget* parent) {
  const GameState& s = controller.state();
  const QPointer<GameController> target(&controller);
  // Held as a local vector while the rows are made; messageRow receives the text as a QString of
  // its own, so nothing in the card refers back to it.
  const std::vector<LeaderMessage> thread = controller.sim().messages().worldThread();
  QVBoxLayout* list = nullptr;
  QWidget* body = column(list, 4);
  int shown = 0;
  for (auto m = thread.rbegin(); m != thread.rend() && shown < 3; ++m) {
    // A muted sender is passed over before `shown` is raised, so muted posts take up none of the
    // three places: the loop goes further back until it has three or the thread ends.
    if (s.stat("mute_" + std::to_string(m->from)) == 1) continue;
    // Two senders are handled before the lookup by country: the player, shown as "you", and -2,
    // which has a fixed label and must not be used as a country index.
    const QString who = m->from == s.player ? QStringLiteral("أنت")
                        : m->from == -2     ? QStringLiteral("Owner")
                                            : QString::fromStdString(s.nameOf(static_cast<int>(m->from)));
    list->addWidget(messageRow(
        who, QString::fromStdString(m->text), Kit::sky,
        QStringLiteral("forum-post-") + QString::number(shown++),
        [target](QWidget* row) { navigate(row, target.data(), ShowWorldChat{}); }, body));
  }
  // Tests the rows shown and not the thread, so the note also appears when every post is from a
  // muted sender.
  if (shown == 0)
    list->addWidget(greyText(QStringLiteral("دردشة عامة بين كل الدول. قل شيئاً للعالم!"),
                             QStringLiteral("forum-empty"), body));
  // Counted separately from the rows above, so the title can announce more new posts than the
  // three that fit. Below one, the count is left out of the title.
  const int fresh = unreadWorld(controller);
  return named(dashboardCard({.title = fresh < 1 ? QStringLiteral("المنبر الدولي")
                                                 : QStringLiteral("المنبر الدولي (") +
                                                       QString::number(fresh) + QStringLiteral(" جديد)"),
                              .icon = iconNamed("campaign"),
                              .child = body,
                              .color = QColor::fromRgba(Kit::sky),
                              .action = QStringLiteral("تكلّم"),
                              .onAction = [body, target] { navigate(body, target.data(), ShowWorldChat{}); }},
                             parent),
               "dashboard-world-chat");
}

// ---- News -----------------------------------------------------------------------------------

QWidget* newsCard(GameController& controller, QWidget* parent) {
  // Shows the first five entries of s.news in the order they are stored. Importance sets the look
  // in two steps: from 2 on the line is bold, from 3 on it is also red and marked as breaking.
  const GameState& s = controller.state();
  const QPointer<GameController> target(&controller);
  QVBoxLayout* list = nullptr;
  QWidget* body = column(list, 4);
  int index = 0;
  for (auto n = s.news.begin(); n != s.news.end() && index < 5; ++n, ++index) {  // newest first
    const bool breaking = n->importance >= 3;
    const QString title = QString::fromStdString(n->titleAr);
    // Some titles may already begin with the breaking word, so the prefix is added only when it is
    // missing. An importance of 3 without the word gets it, with the word the title stands
    // unchanged, and an importance of 2 gets a bullet in either case.
    const bool saysBreaking = title.startsWith(QStringLiteral("عاجل"));
    QLabel* line = plainLabel((breaking && !saysBreaking ? QStringLiteral("عاجل: ")
                               : breaking                ? QString()
                                                         : QStringLiteral("• ")) +
                                  title,
                              12, n->importance >= 2 ? 800 : 500,
                              breaking ? QColor::fromRgba(Kit::red) : QColor(0xFFE2E8F0), body);
    line->setObjectName(QStringLiteral("news-") + QString::number(index));
    line->setWordWrap(true);
    // Limits each headline to two lines, so five entries take ten lines at most.
    line->setMaximumHeight(line->fontMetrics().lineSpacing() * 2);
    list->addWidget(line);
  }
  return named(dashboardCard({.title = QStringLiteral("آخر الأخبار"),
                              .icon = iconNamed("newspaper"),
                              .child = body,
                              .color = QColor::fromRgba(Kit::sky),
                              .action = QStringLiteral("الكل"),
                              .onAction = [body, target] { navigate(body, target.data(), ShowNewsSheet{}); }},
                             parent),
               "dashboard-news");
}

}  // namespace dravik
