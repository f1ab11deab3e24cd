/*
 * Builds the player's column of cards in two steps: plan_ reads the game and lists the places, and
 * place_ lays that list out, calling a card's build function only where no shown card has the same
 * name and key. rebuild runs both, and the constructor calls it once the column, its layout and
 * the ticker exist. shown_ carries the cards and their keys from one rebuild to the next. The free
 * functions make single cards and the goals sheet; their handlers hold the controller through a
 * QPointer, which reads null once the controller is gone.
 */
#include "features/game/dashboard.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "features/economy/world_economy_sheet.h"
#include "features/game/advisor.h"
#include "features/game/dashboard_cards.h"
#include "features/game/dashboard_keys.h"
#include "features/game/focus_actions.h"
#include "features/game/goals.h"
#include "features/game/news_ticker.h"
#include "features/game/tap_card.h"
#include "features/tutorial/tutorial_targets.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/harm_card.h"
#include "game/letters_markers.h"
#include "ui/game_sheet.h"
#include "ui/layout_reset.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "model/proposals.h"
#include "rules/era.h"
#include "rules/team_roles.h"

namespace dravik {
namespace {

QString countryNameAr(const GameState& state, int country) {
  return QString::fromStdString(state.nameOf(country));
}

}  // namespace

// The advice is copied into both handlers, because the caller's list may be gone by the time the
// player taps. `name` becomes the object name of the tile and the stem of its title's and action's
// names, so it has to differ between tiles of one column.
QWidget* alertTile(GameController& controller, const Advice& advice, const QString& name, QWidget* parent) {
  const QPointer<GameController> target(&controller);
  const QColor accent = QColor::fromRgba(adviceLevelColor(advice.level));
  // Fill and border are the same level colour at two opacities, 0.13 and 0.5, while the icon and
  // the action button use it unthinned.
  auto* tile = new TapCard(nullptr, withAlpha(adviceLevelColor(advice.level), 0.13),
                           withAlpha(adviceLevelColor(advice.level), 0.5), parent);
  tile->setObjectName(name);
  // The raw `tile` pointer can be captured because the handler is stored in the tile itself; the
  // controller can go first, hence the check.
  tile->setTap([tile, target, advice] {
    if (target) openFocus(tile, *target, advice.focus, advice.buildCategory, advice.id);
  });
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  row->addWidget(new IconView(advice.icon, 22, accent, tile), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* title = plainLabel(advice.title, 13.5, 900, Qt::white, tile);
  title->setObjectName(name + QStringLiteral("-title"));
  title->setWordWrap(true);
  texts->addWidget(title);
  QLabel* text = plainLabel(advice.text, 11.5, 500, QColor::fromRgba(Kit::grey), tile);
  text->setWordWrap(true);
  // Caps the text at two lines of its own font; a longer advice is cut off here instead of
  // stretching the tile.
  text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2);
  texts->addWidget(text);
  row->addLayout(texts, 1);
  auto* action =
      new TextButton({.label = advice.actionLabel,
                      .action =
                          [tile, target, advice] {
                            // Makes the same call as the tap on the tile, so both ways lead to the
                            // same place.
                            if (target)
                              openFocus(tile, *target, advice.focus, advice.buildCategory, advice.id);
                          },
                      .color = accent},
                     tile);
  action->setObjectName(name + QStringLiteral("-action"));
  row->addWidget(action, 0, Qt::AlignVCenter);
  return tile;
}

namespace {

/// The finder bar: a tap opens the feature finder.
QWidget* finderBar(GameController& controller, QWidget* parent) {
  const QPointer<GameController> target(&controller);
  auto* bar = new TapCard(nullptr, eraCardColor(), withAlpha(Kit::sky, 0.35), parent);
  bar->setObjectName(QStringLiteral("dashboard-finder"));
  // ShowFeatureFinder carries no data, so the bar depends on the game only through the era, which
  // sets its colour and hint.
  bar->setTap([bar, target] { navigate(bar, target.data(), ShowFeatureFinder{}); });
  TutorialTargets::attach(bar, TutorialTargets::finder());
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(14, 10, 14, 10);
  row->setSpacing(8);
  row->addWidget(new IconView(iconNamed("search"), 18, QColor::fromRgba(Kit::sky), bar));
  // The hint's last example follows the era: a siege in the medieval one, missiles otherwise.
  row->addWidget(new LineText(isMedieval() ? QStringLiteral("ماذا تريد أن تفعل؟  بناء، سلام، تحالف، حصار…")
                                           : QStringLiteral("ماذا تريد أن تفعل؟  بناء، سلام، تحالف، صواريخ…"),
                              12.5, 500, QColor::fromRgba(Kit::grey), bar),
                 1);
  return bar;
}

}  // namespace

// Order is kept and nothing is sorted, so the caller's order decides which three get in. For tip,
// A, B, tip, C, D, with the letters not tips, the result is A, B, C.
std::vector<Advice> alertAdvice(const std::vector<Advice>& advice) {
  std::vector<Advice> out;
  for (const Advice& a : advice)
    if (a.level != AdviceLevel::tip && out.size() < 3) out.push_back(a);
  // A tip stands in only when nothing more pressing exists, and then just one. With empty advice
  // the result is empty too, and plan_ then adds no tile.
  if (out.empty()) {
    const auto tip = std::find_if(advice.begin(), advice.end(),
                                  [](const Advice& a) { return a.level == AdviceLevel::tip; });
    if (tip != advice.end()) out.push_back(*tip);
  }
  return out;
}

QString rolesText(const std::vector<QString>& roles) {
  std::vector<std::string> names;
  names.reserve(roles.size());
  // parseRoles is given std::string, so the names are converted first; its result, not the input,
  // sets the order and number of labels.
  for (const QString& r : roles) names.push_back(r.toStdString());
  QStringList labels;
  // teamRoleNames is indexed by the enum's position, so the table and TeamRole have to stay in the
  // same order.
  for (TeamRole role : parseRoles(names)) labels << QString::fromStdString(teamRoleNames()[enumIndex(role)]);
  return labels.join(QStringLiteral("، "));
}

QWidget* exileCard(GameController& controller, QWidget* parent) {
  // Reads the player's country without a range check: state.player must be a valid index, which
  // rebuild makes sure of before any card is built. The host's name comes from exileHost, so the
  // card belongs to a country that has one; plan_ adds it only when exileHost is 0 or more.
  const GameState& state = controller.state();
  const CountryState& c = state.countries[static_cast<std::size_t>(state.player)];
  const QPointer<GameController> target(&controller);
  auto* card = new TapCard(nullptr, QColor::fromRgba(0xFF2E1114), withAlpha(Kit::red, 0.6), parent);
  card->setObjectName(QStringLiteral("dashboard-exile"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("outlined_flag"), 20, QColor::fromRgba(Kit::red), card));
  QLabel* title = plainLabel(QStringLiteral("حكومة في المنفى لدى ") + countryNameAr(state, c.exileHost), 15,
                             900, QColor::fromRgba(Kit::red), card);
  title->setObjectName(QStringLiteral("exile-title"));
  title->setWordWrap(true);
  head->addWidget(title, 1);
  column->addLayout(head);
  // The QColor constructor that takes a QRgb ignores alpha, unlike QColor::fromRgba used for the
  // other colours here. The text is opaque either way, as the literal's alpha is FF.
  QLabel* text = plainLabel(
      QStringLiteral(
          "احتُلت كل أراضينا لكننا ما زلنا في اللعبة بفضل حلفائنا. اطلب منهم تحرير أي إقليم لنا لنعود إلى "
          "الحكم، وتابع الدبلوماسية والتحويلات والقروض من هنا. إن لم يبقَ لنا حليف نخسر نهائياً."),
      12.5, 500, QColor(0xFFE2E8F0), card);
  text->setWordWrap(true);
  column->addWidget(text);
  auto* buttons = new QHBoxLayout;
  auto* war = new GhostButton({.label = QStringLiteral("غرفة الحرب"),
                               .action = [card, target] { navigate(card, target.data(), ShowWarRoom{}); },
                               .icon = iconNamed("local_fire_department"),
                               .color = QColor::fromRgba(Kit::red),
                               .compact = true},
                              card);
  war->setObjectName(QStringLiteral("exile-war-room"));
  buttons->addWidget(war);
  auto* letters = new GhostButton({.label = QStringLiteral("راسل الحلفاء"),
                                   .action = [card, target] { navigate(card, target.data(), ShowLetters{}); },
                                   .icon = iconNamed("mail"),
                                   .color = QColor::fromRgba(Kit::amber),
                                   .compact = true},
                                  card);
  letters->setObjectName(QStringLiteral("exile-letters"));
  buttons->addWidget(letters);
  // The stretch takes the spare width, so the two buttons keep their own size at the leading edge.
  buttons->addStretch(1);
  column->addLayout(buttons);
  return card;
}

// `roles` is only read while the card is built, as rolesText turns it into a finished line; the
// card does not follow later changes of the roles.
QWidget* assistantCard(GameController& controller, const std::vector<QString>& roles, QWidget* parent) {
  const QPointer<GameController> target(&controller);
  auto* card = new TapCard(nullptr, withAlpha(Kit::sky, 0x22 / 255.0), withAlpha(Kit::sky, 0.5), parent);
  card->setObjectName(QStringLiteral("dashboard-assistant"));
  card->setTap([card, target] { navigate(card, target.data(), ShowTeamSheet{}); });
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(10);
  row->addWidget(new IconView(iconNamed("groups"), 22, QColor::fromRgba(Kit::sky), card));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  const GameState& state = controller.state();
  QLabel* title = plainLabel(QStringLiteral("أنت مساعد في حكم ") + countryNameAr(state, state.player), 13.5,
                             900, Qt::white, card);
  title->setObjectName(QStringLiteral("assistant-title"));
  title->setWordWrap(true);
  texts->addWidget(title);
  QLabel* rolesLine =
      plainLabel(QStringLiteral("صلاحياتك: ") + rolesText(roles), 12, 500, QColor::fromRgba(Kit::grey), card);
  rolesLine->setObjectName(QStringLiteral("assistant-roles"));
  rolesLine->setWordWrap(true);
  texts->addWidget(rolesLine);
  row->addLayout(texts, 1);
  row->addWidget(new IconView(iconNamed("chevron_left"), 18, QColor::fromRgba(Kit::grey), card));
  return card;
}

// The order matters: place_ takes the layout from column_ and the plan hands out ticker_, so both
// must be there before rebuild. setWidget passes the column to the scroll area, which owns it from
// then on.
Dashboard::Dashboard(GameController& controller, QWidget* parent)
    : QScrollArea(parent), controller_(&controller) {
  setObjectName(QStringLiteral("dashboard"));
  makeClearScroll(this);
  column_ = new QWidget;
  auto* cards = new QVBoxLayout(column_);
  cards->setContentsMargins(10, 8, 10, 16);
  cards->setSpacing(0);
  ticker_ = new NewsTicker(controller, column_);
  setWidget(column_);
  rebuild();
}

// Nothing is built here; the build functions run later in place_, within the same rebuild. That is
// why they may hold the controller as a plain pointer, but must copy locals such as the roles and
// the advice, which end with this call.
std::vector<Dashboard::Place> Dashboard::plan_() {
  GameController& c = *controller_;
  const GameState& state = c.state();
  const CountryState& country = state.countries[static_cast<std::size_t>(state.player)];
  OnlineSession* session = c.online().session();
  std::vector<Place> plan;
  // A place without a build function is a gap; place_ tells the two kinds apart by that alone.
  auto gap = [&plan](int h) { plan.push_back({.gap = h}); };
  // The key has to cover everything the card shows. If a card gains a figure that its key leaves
  // out, place_ keeps the old card when only that figure changes.
  auto card = [&plan](const char* name, std::optional<QByteArray> key,
                      std::function<QWidget*(QWidget*)> build) {
    plan.push_back({.name = QString::fromLatin1(name), .key = std::move(key), .build = std::move(build)});
  };
  GameController* target = &c;

  card("nation", nationKey(c), [target](QWidget* column) { return nationCard(*target, column); });
  // The ticker is one lasting widget: its key is constantly empty, so it matches from the second
  // rebuild on, and the build function returns the existing object.
  card("ticker", QByteArray(), [this](QWidget*) -> QWidget* { return ticker_; });
  gap(8);
  if (session) card("round", roundKey(c), [target](QWidget* column) { return roundCard(*target, column); });
  if (country.exileHost >= 0)
    card("exile", exileKey(c), [target](QWidget* column) { return exileCard(*target, column); });
  // Having a session is not enough: the assistant card also needs teamRoles to hold a value. The
  // roles are copied into the build function because the optional ends with this block.
  if (session)
    if (const std::optional<std::vector<QString>> roles = session->teamRoles())
      card("assistant", assistantKey(*roles),
           [target, roles = *roles](QWidget* column) { return assistantCard(*target, roles, column); });
  card("finder", finderKey(), [target](QWidget* column) { return finderBar(*target, column); });
  gap(8);
  const std::vector<Advice> alerts = alertAdvice(adviseFor(c));
  for (std::size_t i = 0; i < alerts.size(); ++i) {
    // The name follows the position, not the advice. If the first of two alerts disappears, the
    // second takes its name, its key no longer matches what was shown under that name, and the
    // tile is built again.
    const QString name = QStringLiteral("dashboard-alert-") + QString::number(i);
    plan.push_back({.name = name,
                    .key = alertKey(alerts[i]),
                    .build = [target, advice = alerts[i], name](QWidget* column) {
                      return alertTile(*target, advice, name, column);
                    }});
    gap(6);
  }
  card("harm", harmKey(c), [target](QWidget* column) { return new HarmCard(*target, 3, column); });
  // One proposal addressed to the player or one unread letter is enough for the inbox; the gap is
  // added inside the condition so that no double space remains without it.
  const bool waiting = std::any_of(state.proposals.begin(), state.proposals.end(),
                                   [&](const Proposal& p) { return p.to == state.player; });
  if (waiting || unreadLetters(c) > 0) {
    gap(10);
    card("inbox", inboxKey(c), [target](QWidget* column) { return inboxCard(*target, column); });
  }
  gap(10);
  card("quick", quickKey(c), [target](QWidget* column) { return quickActionsCard(*target, column); });
  if (state.atWarAny(state.player)) {
    gap(10);
    card("wars", warsKey(c), [target](QWidget* column) { return warsCard(*target, column); });
  }
  // Uses the same test as visibleOps, so the operations card is planned only when it has at least
  // one operation to list.
  if (opsVisible(state)) {
    gap(10);
    card("ops", opsKey(c), [target](QWidget* column) { return opsCard(*target, column); });
  }
  gap(10);
  card("armies", armiesKey(c), [target](QWidget* column) { return armiesCard(*target, column); });
  gap(10);
  card("projects", projectsKey(c), [target](QWidget* column) { return projectsCard(*target, column); });
  if (session) {
    const std::optional<RoundInfo> round = session->round();
    // Missions need a session, and they are left out only when a round is known and its `ng` is
    // set; a session without round information still shows them.
    if (!round || !round->ng) {
      gap(10);
      card("missions", missionsKey(c), [target](QWidget* column) { return missionsCard(*target, column); });
    }
  }
  // The month card needs at least two history entries; with none or one it is left out together
  // with its gap.
  if (country.history.size() >= 2) {
    gap(10);
    card("month", monthKey(c), [target](QWidget* column) { return monthCard(*target, column); });
  }
  gap(10);
  card("world-economy", worldEconomyKey(c),
       [target](QWidget* column) { return new WorldEconomyCard(*target, column); });
  gap(10);
  card("world-chat", worldChatKey(c), [target](QWidget* column) { return worldChatCard(*target, column); });
  gap(10);
  card("news", newsKey(c), [target](QWidget* column) { return newsCard(*target, column); });
  return plan;
}

// Returns early when the controller is gone or the player has no valid country, leaving the
// present cards as they are. The negative test comes first, as a cast of -1 to size_t would become
// a huge number. plan_ and the card builders rely on this check for their indexing.
void Dashboard::rebuild() {
  if (!controller_) return;
  const GameState& state = controller_->state();
  if (state.player < 0 || static_cast<std::size_t>(state.player) >= state.countries.size()) return;
  place_(plan_());
}

// Deleting a layout item frees only the item, not the widget it held, so every card is still alive
// when the search for reusable ones begins. With A and B shown, a plan of A unchanged, C new and B
// with another key reuses A, builds C and a second B, and then removes the first B.
void Dashboard::place_(const std::vector<Place>& plan) {
  // The column stays and keeps its scroll position; its items are laid again in the plan's order.
  auto* cards = static_cast<QVBoxLayout*>(column_->layout());
  while (QLayoutItem* item = cards->takeAt(0)) delete item;
  std::vector<Shown> next;
  for (const Place& place : plan) {
    // Old spacing went with the layout items, so gaps are created afresh each time and never enter
    // shown_.
    if (!place.build) {
      cards->addSpacing(place.gap);
      continue;
    }
    // Matches the plan's short name, such as "wars", not the widget's object name. A place without
    // a key never matches, and neither does an entry whose card was already taken or destroyed.
    const auto old = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) {
      return s.card && place.key && s.name == place.name && s.key == *place.key;
    });
    QWidget* card = nullptr;
    if (old != shown_.end()) {
      card = old->card;
      // Clearing the entry marks the card as taken; otherwise the clean-up loop below would remove
      // a card that is still in use.
      old->card = nullptr;
    } else {
      card = place.build(column_);
    }
    cards->addWidget(card);
    // Shown at once: a card added to a shown column would wait for the next turn of the event loop.
    card->show();
    next.push_back({.name = place.name, .key = place.key.value_or(QByteArray()), .card = card});
  }
  // Takes up the leftover height, so a short column keeps its cards at the top.
  cards->addStretch(1);
  for (Shown& gone : shown_) {
    // Skips the entries that were reused, and spares the ticker, which ticker_ points to for the
    // dashboard's whole life.
    if (!gone.card || gone.card == ticker_) continue;
    // Out of the column at once, so that nothing looking a card up by its name finds the one going; deleted
    // later, as the tap that changed the world may still be running inside it.
    gone.card->hide();
    gone.card->setParent(nullptr);
    gone.card->deleteLater();
  }
  shown_ = std::move(next);
  // Applies the new layout now, so positions and sizes are right for code that reads them straight
  // after a rebuild.
  cards->activate();
}

QStringList Dashboard::cardNames() const {
  QStringList names;
  if (!column_) return names;
  QLayout* cards = column_->layout();
  // Spacing and stretch are layout items without a widget, so widget() is null for them and they
  // drop out.
  for (int i = 0; i < cards->count(); ++i)
    if (QWidget* w = cards->itemAt(i)->widget()) names << w->objectName();
  return names;
}

void showGoalsSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.7,
      [](GameController& game) {
        const QPointer<GameController> target(&game);
        QVBoxLayout* column = nullptr;
        QWidget* body = scrollingColumn(column, 12);
        // The widget the column is installed in; it parents each card and also bounds the
        // connection below.
        QWidget* holder = column->parentWidget();
        auto* slot = new QVBoxLayout;
        column->addLayout(slot);
        column->addStretch(1);
        // The card is built again on every change, so a claim shows its new goal at once.
        auto build = [holder, slot, target] {
          if (!target) return;
          // Only `slot` is emptied, which is why the card has a layout of its own: the stretch in
          // the outer column stays in place.
          clearLayout(slot, nullptr);
          slot->addWidget(goalsCard(*target, holder));
        };
        build();
        // With `holder` as the context object the connection ends when the sheet's content is
        // destroyed, so build never runs on a deleted layout.
        QObject::connect(&game, &GameController::changed, holder, build);
        return new GameSheet(
            {.title = QStringLiteral("أهداف القائد"), .icon = iconNamed("flag"), .child = body});
      },
      std::move(done));
}

}  // namespace dravik
