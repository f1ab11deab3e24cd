/*
 * Turns the game state into the war tab and carries the player's choices back as commands. Plain
 * functions first reduce state to view structs, which the widgets then lay out. The tab sorts wars
 * into the player's own, others still running and recently ended ones, and gives each of the
 * player's wars a card holding its own copy of the war. From a card the player can open a target
 * sheet that leads to the coalition planner, or a peace sheet whose draft feeds both the shown
 * odds and the final offer. Callbacks capture guarded pointers and test them, since a widget or
 * the controller may be gone by the time one runs.
 */
#include "features/panels/war_wars_tab.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/act.h"
#include "features/game/game_controller.h"
#include "features/game/sheet_body.h"
#include "features/panels/war_army_rows.h"
#include "ui/chip_wrap.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/game_sheet_panel.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#undef slots
#include "data/world_atlas.h"
#include "engine/sim.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Upper bound on the ended wars listed; warsTabView stops collecting once it has this many.
constexpr std::size_t kEndedShown = 8;

// Joins the names with the Arabic comma. An empty list gives an empty string, so the caller's
// prefix then stands alone.
QString _names(const GameState& state, const std::vector<std::int64_t>& countries) {
  QStringList names;
  for (std::int64_t c : countries) names << qtext(state.nameOf(static_cast<int>(c)));
  return names.join(QStringLiteral("، "));
}

// An index outside the atlas falls back to the state's text for country -1 instead of reading past
// the end of the vector.
QString _provinceName(const GameState& state, int province) {
  const auto& provinces = state.atlasRef().provinces;
  if (province < 0 || static_cast<std::size_t>(province) >= provinces.size()) return qtext(state.nameOf(-1));
  return qtext(provinces[static_cast<std::size_t>(province)].nameAr);
}

// Adds up losses for one side only. A country with no entry in the losses table counts as 0, so
// members that have not yet lost anyone need no special case.
std::int64_t _sum(const War& war, const std::vector<std::int64_t>& countries) {
  std::int64_t total = 0;
  for (std::int64_t c : countries) total += war.losses.valueOr(c, 0);
  return total;
}

// The war keeps country ids as 64-bit values while occupiedBy is called with ints, so the side
// lists are narrowed here.
std::vector<int> _asInts(const std::vector<std::int64_t>& countries) {
  return {countries.begin(), countries.end()};
}

bool _contains(const std::vector<std::int64_t>& list, std::int64_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

/// Who leads the other side against the player.
int _enemyLeader(const War& war, int player) {
  // A player who is not on the attacking side takes the second branch and gets the attackers'
  // leader, so the answer means an enemy only for a war the player takes part in.
  return static_cast<int>(war.onAttackerSide(player) ? war.leaderD() : war.leaderA());
}

/// The scrolling body of the peace sheet: rebuilt after a tick or a switch, while the
/// reparations slider only refreshes the lines that follow it, so a drag is never cut.
class _PeaceBody : public QWidget {
 public:
  // The war and the setup are held as copies, so later changes to the state's war list cannot
  // leave this widget with a dangling reference. The draft starts from its defaults.
  _PeaceBody(GameController& controller, War war, PeaceSetup setup, QPointer<QWidget> answer, SheetRoute& route)
      : controller_(&controller), war_(std::move(war)), setup_(std::move(setup)), answer_(std::move(answer)),
        route_(&route) {
    setObjectName(QStringLiteral("peace-body"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // Has to follow the creation of the frame layout, because rebuild() ends by adding its scroll
    // area to layout().
    rebuild();
  }

  // Throws away the whole content and builds it again from draft_. The controls hold no state of
  // their own that matters: whatever the player chose is already in the draft, so it survives the
  // rebuild.
  void rebuild() {
    if (!controller_) return;
    if (content_) {
      // This often runs inside the callback of a switch or check row that lives in the old
      // content. Deleting that content directly would destroy the object whose handler is still
      // running, so it is hidden and detached now and deleted once control is back in the event
      // loop.
      content_->hide();
      content_->setParent(nullptr);
      content_->deleteLater();
    }
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = scrollingColumn(column, 14, this);
    content_ = scroll;
    column->setSpacing(10);
    QWidget* body = column->parentWidget();
    const GameState& state = controller_->state();

    QPointer<_PeaceBody> self(this);
    auto* white = new SwitchRow({.title = QStringLiteral("سلام أبيض (العودة لحدود ما قبل الحرب)"),
                                 .on = draft_.white,
                                 .onChanged = [self](bool on) {
                                   if (!self) return;
                                   // The draft must change before rebuild(), which reads it to
                                   // decide what to show. Annexations and reparations stay in the
                                   // draft while a white peace hides their controls, so switching
                                   // back brings them up as they were.
                                   self->draft_.white = on;
                                   self->rebuild();
                                 }},
                                body);
    white->setObjectName(QStringLiteral("peace-white"));
    column->addWidget(white);

    // The previous label belonged to the discarded content. With a white peace no new one is made,
    // and refresh_() takes null as the sign that there is no title to update; a stale pointer
    // would be written to after deletion.
    reparationsTitle_ = nullptr;
    if (!draft_.white) {
      auto* annexTitle = new SectionTitle(QStringLiteral("ضم أقاليم نحتلها"), iconNamed("flag"), nullptr,
                                          argb(Kit::green), body);
      annexTitle->setObjectName(QStringLiteral("peace-annex-title"));
      column->addWidget(annexTitle);
      if (setup_.annexable.empty()) {
        column->addWidget(wrappedLabel(QStringLiteral("لا نحتل أي إقليم حالياً."), 13, 500, Kit::grey,
                                       QStringLiteral("peace-no-land"), body));
      }
      for (int p : setup_.annexable) {
        // The tick is derived from the draft and not from the old row, which no longer exists
        // after a rebuild.
        const bool ticked = std::find(draft_.annex.begin(), draft_.annex.end(), p) != draft_.annex.end();
        auto* row = new CheckRow({.title = _provinceName(state, p),
                                  .subtitle = Fmt::people(state.provinces[static_cast<std::size_t>(p)].population),
                                  .checked = ticked,
                                  .onChanged = [self, p](bool on) {
                                    if (!self) return;
                                    // Updates the list of demanded provinces first, then rebuilds
                                    // so that both the row and the acceptance estimate follow the
                                    // new draft.
                                    self->draft_.toggle(p, on);
                                    self->rebuild();
                                  }},
                                 body);
        row->setObjectName(QStringLiteral("peace-annex-") + QString::number(p));
        column->addWidget(row);
      }
      auto* titleRow = new QWidget(body);
      auto* titleLine = new QHBoxLayout(titleRow);
      titleLine->setContentsMargins(0, 4, 0, 0);
      titleLine->setSpacing(8);
      titleLine->addWidget(new IconView(iconNamed("payments"), 18, argb(Kit::green), titleRow));
      // Created empty; the amount is filled in by refresh_(), which also runs for each slider
      // change.
      reparationsTitle_ = plainLabel(QString(), 14, 800, argb(Kit::green), titleRow);
      reparationsTitle_->setObjectName(QStringLiteral("peace-reparations-title"));
      titleLine->addWidget(reparationsTitle_, 1);
      column->addWidget(titleRow);
      auto* slider = new QSlider(Qt::Horizontal, body);
      slider->setObjectName(QStringLiteral("peace-reparations"));
      // Whole units from 0 up to the rounded limit. peaceSetup keeps that limit at 1000 or more,
      // so the slider has room to move even against a very poor enemy.
      slider->setRange(0, static_cast<int>(std::lround(setup_.maxReparations)));
      // The value is restored before valueChanged is connected. The other way round, restoring a
      // non-zero amount would call refresh_() while human_, chance_ and meterSlot_ are still null
      // or point into the discarded content.
      slider->setValue(static_cast<int>(std::lround(draft_.reparations)));
      QObject::connect(slider, &QSlider::valueChanged, this, [self](int value) {
        if (!self) return;
        self->draft_.reparations = value;
        self->refresh_();
      });
      column->addWidget(slider);
      auto* vassal = new SwitchRow({.title = QStringLiteral("دولة تابعة"),
                                    .on = draft_.vassal,
                                    .onChanged = [self](bool on) {
                                      if (!self) return;
                                      self->draft_.vassal = on;
                                      self->rebuild();
                                    }},
                                   body);
      vassal->setObjectName(QStringLiteral("peace-vassal"));
      column->addWidget(vassal);
    }

    // Two alternative endings are built side by side: this line for an enemy led by a player, and
    // the chance label with its meter for the rest. refresh_() decides which of them is visible.
    human_ = wrappedLabel(QString(), 14, 800, 0xFFFFFFFF, QStringLiteral("peace-human"), body);
    column->addWidget(human_);
    chance_ = plainLabel(QString(), 22, 900, Qt::white, body);
    chance_->setObjectName(QStringLiteral("peace-chance"));
    column->addWidget(chance_);
    meterSlot_ = new QWidget(body);
    auto* meterLine = new QVBoxLayout(meterSlot_);
    meterLine->setContentsMargins(0, 0, 0, 0);
    column->addWidget(meterSlot_);
    // The old meter went away with the old content. Without this reset refresh_() would try to
    // hide and detach it again, possibly after its deletion.
    meter_ = nullptr;

    auto* send = new PrimaryButton({.label = QStringLiteral("إرسال العرض"),
                                    .action = [self] {
                                      if (self) self->send_();
                                    },
                                    .icon = iconNamed("send"),
                                    .color = argb(Kit::green),
                                    .expand = true},
                                   body);
    send->setObjectName(QStringLiteral("peace-send"));
    column->addWidget(send);
    column->addStretch(1);
    layout()->addWidget(scroll);
    // Comes last because it writes to the labels and the meter slot made above.
    refresh_();
  }

  const PeaceDraft& draft() const { return draft_; }

 private:
  // Recomputes the view from the stored war, the setup and the current draft, then updates the
  // existing labels in place. The controls are left untouched, which is why the slider may call it
  // in the middle of a drag.
  void refresh_() {
    if (!controller_) return;
    const PeaceView view = peaceView(*controller_, war_, setup_, draft_);
    if (reparationsTitle_) reparationsTitle_->setText(view.reparationsTitle);
    // Exactly one of the two endings shows: a human line hides the chance and its meter, and its
    // absence brings them back.
    human_->setVisible(view.humanLine.has_value());
    chance_->setVisible(!view.humanLine);
    meterSlot_->setVisible(!view.humanLine);
    if (view.humanLine) {
      human_->setText(*view.humanLine);
      // With a human leader there is no estimate, so the chance text and the meter are left as
      // they are; they have just been hidden.
      return;
    }
    chance_->setText(view.chanceText);
    QPalette palette = chance_->palette();
    palette.setColor(QPalette::WindowText, argb(view.chanceColor));
    chance_->setPalette(palette);
    // The bar gets its value and colour at construction, so a new chance means a new bar. Hiding
    // and detaching the old one takes it out of the slot's layout at once, while the deletion
    // itself waits for the event loop.
    if (meter_) {
      meter_->hide();
      meter_->setParent(nullptr);
      meter_->deleteLater();
    }
    meter_ = new MeterBar(view.chance, argb(view.meterColor), 8, meterSlot_);
    meter_->setObjectName(QStringLiteral("peace-chance-meter"));
    meterSlot_->layout()->addWidget(meter_);
  }

  // Builds the command from the same terms that the estimate used, closes the sheet and then runs
  // the command.
  void send_() {
    if (!controller_) return;
    const GameCommand command = GameCommand::offerPeace(war_.id, peaceTerms(draft_));
    // What is needed after the sheet closes is copied into locals first. Closing the route may
    // take this widget with it, so no member is read past that point.
    QPointer<GameController> target = controller_;
    QPointer<QWidget> answer = answer_;
    if (route_) route_->close();
    // The outcome is reported through the widget handed in when the sheet was opened, because this
    // body sits in the sheet that is being closed.
    if (target) runAct(answer ? answer.data() : nullptr, *target, command);
  }

  QPointer<GameController> controller_;
  // The war as it stood when the sheet was opened; the estimates are made against this copy.
  War war_;
  PeaceSetup setup_;
  // The single source of the player's choices. The controls write to it, and both rebuild() and
  // refresh_() read from it.
  PeaceDraft draft_;
  // Context for the reply to the offer, picked outside the sheet so that it can outlast it.
  QPointer<QWidget> answer_;
  QPointer<SheetRoute> route_;
  QWidget* content_ = nullptr;
  // Null while a white peace is chosen.
  QLabel* reparationsTitle_ = nullptr;
  QLabel* human_ = nullptr;
  QLabel* chance_ = nullptr;
  QWidget* meterSlot_ = nullptr;
  // Replaced on each refresh that shows a chance, and null between a rebuild and its first such
  // refresh.
  MeterBar* meter_ = nullptr;
};

}  // namespace

// ---- View models --------------------------------------------------------------------------------

WarsTabView warsTabView(const GameState& state) {
  // The player's active wars are passed on as bare ids, because each card needs the full war and
  // looks it up later. Active wars of others are reduced to finished text here, as their rows show
  // nothing more.
  WarsTabView view;
  const int player = state.player;
  for (const War& war : state.wars) {
    if (!war.active) continue;
    if (war.involves(player)) {
      view.ours.push_back(war.id);
      continue;
    }
    // The row needs only the id for its mediation button and two texts. A war begun on day 10 and
    // viewed on day 25 reads as 15 days old. The score is shown as stored, from the attackers'
    // side, and rounded to a whole number: 12.6 appears as 13.
    view.world.push_back({.war = war.id,
                          .name = qtext(war.name),
                          .line = QStringLiteral("منذ ") + QString::number(state.day - war.startDay) +
                                  QStringLiteral(" يوماً · النتيجة ") + QString::number(std::lround(war.score))});
  }
  // Walks the list from its end, so the wars stored last come first, and stops when the cap is
  // reached. Wars the player fought and wars of others are mixed here.
  for (auto it = state.wars.rbegin(); it != state.wars.rend() && view.ended.size() < kEndedShown; ++it) {
    if (it->active) continue;
    // A war that ended without a recorded result shows its name and the colon with nothing after
    // it.
    view.ended.push_back(QStringLiteral("• ") + qtext(it->name) + QStringLiteral(": ") +
                         (it->result ? qtext(*it->result) : QString()));
  }
  return view;
}

// Rewrites the war from the player's point of view, so the card itself never has to ask which side
// the player is on. It expects a war that involves the player.
WarCardView warCardView(const GameController& controller, const War& war) {
  const GameState& state = controller.state();
  WarSystem& wars = controller.sim().war();
  const int player = state.player;
  const bool attacking = war.onAttackerSide(player);
  const std::vector<std::int64_t>& ours = war.alliesOf(player);
  const std::vector<std::int64_t>& enemies = war.enemiesOf(player);
  WarCardView view;
  view.title = qtext(war.name);
  const auto goals = warGoalNames();
  // A goal missing from the table gives null, and the line then keeps its prefix and the duration
  // with no goal name.
  const std::string* goal = goals.get(war.goal);
  view.goalLine = QStringLiteral("الهدف: ") + (goal ? qtext(*goal) : QString()) + QStringLiteral(" · منذ ") +
                  counted(state.day - war.startDay, nouns::day, CountCase::after);
  // The last day of a ceasefire still counts: with ceasefireUntil at 40 the note shows on day 40
  // and is gone on day 41.
  if (war.ceasefireUntil >= state.day) view.goalLine += QStringLiteral(" · هدنة سارية");
  view.ourSide = QStringLiteral("معسكرنا: ") + _names(state, ours);
  view.enemySide = QStringLiteral("العدو: ") + _names(state, enemies);
  // The stored score is positive when the attackers are ahead, so it is negated for a defender. A
  // score of 30 becomes -30 for a defending player, which gives the text "-30" and a meter of (100
  // - 30) / 200 = 0.35.
  const double x = attacking ? war.score : -war.score;
  view.scoreGood = x >= 0;
  // QString::number writes a minus but no plus, so the plus is added by hand. An exact zero counts
  // as good and reads "+0".
  view.scoreText = view.scoreGood ? QStringLiteral("+") + QString::number(std::lround(x)) : QString::number(std::lround(x));
  // Maps -100 to an empty bar, 0 to half and 100 to a full one; scores beyond that range are
  // clamped.
  view.meter = std::clamp((100 + x) / 200, 0.0, 1.0);
  // Both counts cover a whole side: provinces taken by any country in our list, then those taken
  // by the enemies' list.
  const std::size_t held = wars.occupiedBy(war, _asInts(ours)).size();
  const std::size_t lost = wars.occupiedBy(war, _asInts(enemies)).size();
  // The player id is checked before it is used as an index, and exhaustion falls back to 0 when it
  // matches no country.
  const double exhaustion = player >= 0 && static_cast<std::size_t>(player) < state.countries.size()
                                ? state.countries[static_cast<std::size_t>(player)].exhaustion
                                : 0;
  const std::int64_t won = attacking ? war.attackerWins : war.defenderWins;
  // The order matters: the war card pairs these entries with its icon list by position, so a new
  // entry or a swap here needs the same change there. The last entry shows battles won out of all
  // decided ones, so 3 won and 2 lost reads "3 / 5".
  view.stats = {
      {QStringLiteral("خسائرنا"), Fmt::count(static_cast<double>(_sum(war, ours)))},
      {QStringLiteral("خسائر العدو"), Fmt::count(static_cast<double>(_sum(war, enemies)))},
      {QStringLiteral("أقاليم نحتلها"), QString::number(held)},
      {QStringLiteral("أقاليمنا المحتلة"), QString::number(lost)},
      {QStringLiteral("إنهاك الحرب"), QString::number(std::lround(exhaustion)) + QStringLiteral("%")},
      {QStringLiteral("معارك مكسوبة"),
       QString::number(won) + QStringLiteral(" / ") + QString::number(war.attackerWins + war.defenderWins)},
  };
  // Decides which way out the card offers: a side's leader negotiates peace, any other member can
  // only leave alone.
  view.leads = war.leaderA() == player || war.leaderD() == player;
  return view;
}

// Collects targets from two sources: enemy-held provinces next to land the player controls, then
// the enemies' capitals. Front provinces come first in the result, and a province found twice is
// listed once.
std::vector<int> jointTargets(const GameController& controller, const War& war) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const std::vector<std::int64_t>& front = war.onAttackerSide(player) ? war.defenders : war.attackers;
  std::vector<int> targets;
  // One flag per province. The same province can border several of the player's own, and a capital
  // may also lie on the front, so add() needs a quick test for duplicates that leaves the order of
  // discovery alone.
  std::vector<char> taken(state.provinces.size(), 0);
  auto add = [&targets, &taken](int p) {
    // Indexes without a range check, so both loops below validate the id before they call add().
    if (taken[static_cast<std::size_t>(p)]) return;
    taken[static_cast<std::size_t>(p)] = 1;
    targets.push_back(p);
  };
  if (war.involves(player)) {
    // Goes by who controls a province now: land the player has taken extends the front, and a
    // neighbour counts when its present controller is on the opposing side, whoever owned it
    // before.
    for (int own : sim.index.controlled(player))
      for (int next : sim.index.provinceNeighbors(own)) {
        // Neighbour ids outside the province list are skipped, which also keeps the index into the
        // flags valid.
        if (next < 0 || static_cast<std::size_t>(next) >= state.provinces.size()) continue;
        if (_contains(front, state.provinces[static_cast<std::size_t>(next)].controller())) add(next);
      }
  }
  const auto& countries = state.atlasRef().countries;
  for (std::int64_t enemy : war.enemiesOf(player)) {
    if (enemy < 0 || static_cast<std::size_t>(enemy) >= countries.size()) continue;
    const int capital = countries[static_cast<std::size_t>(enemy)].capitalProvince;
    if (capital < 0 || static_cast<std::size_t>(capital) >= state.provinces.size()) continue;
    // A capital is offered only while its own country still holds it. If country 5 has its capital
    // in province 40 and controls it, 40 is added however far it is from the front; once someone
    // else holds it, this loop passes it over.
    if (state.provinces[static_cast<std::size_t>(capital)].controller() == enemy) add(capital);
  }
  return targets;
}

// Uses the given indices unchecked for both the state and the atlas, so they must be valid for
// both, as the ones from jointTargets are expected to be.
std::vector<JointTargetRow> jointTargetRows(const GameState& state, const std::vector<int>& targets) {
  std::vector<JointTargetRow> rows;
  rows.reserve(targets.size());
  for (int p : targets) {
    const ProvinceState& site = state.provinces[static_cast<std::size_t>(p)];
    // A capital gets a marker in place of its population, so the two kinds of subtitle never
    // appear together.
    const bool capital = state.atlasRef().provinces[static_cast<std::size_t>(p)].capital;
    rows.push_back({.province = p,
                    .title = _provinceName(state, p) + QStringLiteral(" — ") + qtext(state.nameOf(site.controller())),
                    .subtitle = capital ? QStringLiteral("عاصمة!") : Fmt::people(site.population)});
  }
  return rows;
}

// Works out the limits of the peace sheet: whom to ask, which land can be demanded and how much
// money. Nothing here depends on the draft, so it is computed once per opening.
PeaceSetup peaceSetup(const GameController& controller, const War& war) {
  const GameState& state = controller.state();
  const int player = state.player;
  PeaceSetup setup;
  setup.enemyLeader = _enemyLeader(war, player);
  // occupiedBy answers for the whole allied list, and the test on occupier then keeps only what
  // the player holds. Land taken by an ally is therefore not on offer.
  for (int p : controller.sim().war().occupiedBy(war, _asInts(war.alliesOf(player))))
    if (state.provinces[static_cast<std::size_t>(p)].occupier == player) setup.annexable.push_back(p);
  // An enemy leader with no matching country gives a GDP of 0, and the floor below then sets the
  // limit.
  const double gdp = setup.enemyLeader >= 0 && static_cast<std::size_t>(setup.enemyLeader) < state.countries.size()
                         ? state.countries[static_cast<std::size_t>(setup.enemyLeader)].gdp
                         : 0;
  // A fifth of the enemy leader's GDP, but at least 1000. A GDP of 20000 allows 4000; a GDP of
  // 3000 would give 600 and is raised to 1000.
  setup.maxReparations = std::max(1000.0, 0.2 * gdp);
  return setup;
}

// Repeating the same call changes nothing: a province already listed is not added again, and
// removing an absent one has no effect. The list keeps the order in which provinces were ticked.
void PeaceDraft::toggle(int province, bool on) {
  const auto at = std::find(annex.begin(), annex.end(), province);
  if (on && at == annex.end()) annex.push_back(province);
  if (!on && at != annex.end()) annex.erase(at);
}

// The estimate and the sent offer both go through this conversion, so the chance on screen belongs
// to the very terms that are sent. Demilitarisation is fixed at false, as the draft has no such
// choice.
PeaceTerms peaceTerms(const PeaceDraft& draft) {
  return {.annex = draft.annex,
          .reparations = draft.reparations,
          .vassal = draft.vassal,
          .demilitarize = false,
          .white = draft.white};
}

// Computes everything in the sheet that follows the draft, without touching a widget.
PeaceView peaceView(const GameController& controller, const War& war, const PeaceSetup& setup,
                    const PeaceDraft& draft) {
  const GameState& state = controller.state();
  PeaceView view;
  const QString leader = qtext(state.nameOf(setup.enemyLeader));
  view.title = QStringLiteral("شروط السلام مع ") + leader;
  view.reparationsTitle = QStringLiteral("تعويضات: ") + Fmt::money(draft.reparations);
  // A human opponent decides freely, so no chance is calculated. The titles are set above this
  // return because they are needed in either case, and the presence of humanLine tells the sheet
  // which ending to show.
  if (state.isPlayer(setup.enemyLeader)) {
    view.humanLine = QStringLiteral("قائد ") + leader + QStringLiteral(" يقرر بنفسه: يصله عرضك ويقبله أو يرفضه.");
    return view;
  }
  // The chance is a fraction and becomes a percentage only for the text: 0.456 reads as 46%, while
  // the meter receives the unrounded value.
  view.chance = controller.sim().war().acceptance(war, peaceTerms(draft), setup.enemyLeader);
  view.chanceText = QStringLiteral("احتمال القبول: ") + QString::number(std::lround(100 * view.chance)) + QStringLiteral("%");
  const ChanceTone tone = peaceChanceTone(view.chance);
  view.chanceColor = tone.text;
  view.meterColor = tone.bar;
  return view;
}

// The limits are exclusive: exactly 0.6 is amber and exactly 0.3 is already red. Only the text
// turns red; at 0.2 the text is red while the bar stays amber.
ChanceTone peaceChanceTone(double chance) {
  return {.text = chance > 0.6 ? Kit::green : chance > 0.3 ? Kit::amber : Kit::red,
          .bar = chance > 0.6 ? Kit::green : Kit::amber};
}

// ---- The tab ------------------------------------------------------------------------------------

_Wars::_Wars(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller), view_(warsTabView(controller.state())) {
  // view_ was computed once in the initialiser list, so the widgets below show the state as it was
  // at construction.
  setObjectName(QStringLiteral("war-wars"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // scrollingColumn sets this pointer to the layout inside the scroll area. The layout's parent
  // widget is then the scrolled body, which is used as parent for the rows.
  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 14, this);
  scroll->setObjectName(QStringLiteral("war-wars-scroll"));
  column->setSpacing(12);
  QWidget* body = column->parentWidget();
  const GameState& state = controller.state();

  if (view_.ours.empty()) {
    auto* hint = new EmptyHint(QStringLiteral("لسنا في حالة حرب. السلام أيضاً قوة."), iconNamed("flag"), body);
    hint->setObjectName(QStringLiteral("wars-empty"));
    column->addWidget(hint);
  }
  for (std::int64_t id : view_.ours) {
    // The ids came from this same state in the initialiser list, so the search finds its war and
    // the iterator can be dereferenced without a test against end().
    const auto war = std::find_if(state.wars.begin(), state.wars.end(), [id](const War& w) { return w.id == id; });
    // The card takes the war by value and so does not depend on the state's vector staying in
    // place.
    column->addWidget(new _WarCard(controller, *war, body));
  }

  if (!view_.world.empty()) {
    auto* title = new SectionTitle(QStringLiteral("حروب في العالم"), iconNamed("public"), nullptr, argb(Kit::red), body);
    title->setObjectName(QStringLiteral("wars-world-title"));
    column->addWidget(title);
  }
  // Guarded pointers shared by the mediation buttons below. A click that arrives after the tab or
  // the controller is gone does nothing.
  QPointer<QWidget> self(this);
  QPointer<GameController> target(&controller);
  for (const WorldWarRow& row : view_.world) {
    auto* box = new QWidget(body);
    const QString name = QStringLiteral("world-war-") + QString::number(row.war);
    box->setObjectName(name);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed("local_fire_department"), 22, argb(Kit::red), box));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(wrappedLabel(row.name, 14, 800, 0xFFFFFFFF, name + QStringLiteral("-name"), box));
    texts->addWidget(wrappedLabel(row.line, 12, 500, Kit::grey, name + QStringLiteral("-line"), box));
    line->addLayout(texts, 1);
    // Copied so that the callback carries the plain id and no reference to the row.
    const std::int64_t id = row.war;
    auto* mediate = new TextButton({.label = QStringLiteral("وساطة (30 نفوذ)"),
                                    .action = [self, target, id] {
                                      if (self && target) runAct(answerContext(self), *target, GameCommand::mediate(id));
                                    },
                                    .color = argb(Kit::sky),
                                    .compact = true},
                                   box);
    mediate->setObjectName(QStringLiteral("mediate-") + QString::number(id));
    line->addWidget(mediate);
    column->addWidget(new GlassPanel(box, {.padding = 12}, body));
  }

  if (!view_.ended.empty()) {
    auto* title = new SectionTitle(QStringLiteral("حروب منتهية"), iconNamed("history"), nullptr, argb(Kit::grey), body);
    title->setObjectName(QStringLiteral("wars-ended-title"));
    column->addWidget(title);
  }
  for (std::size_t i = 0; i < view_.ended.size(); ++i)
    column->addWidget(wrappedLabel(view_.ended[i], 12, 500, Kit::grey, QStringLiteral("ended-war-") + QString::number(i), body));
  // Takes up the spare height, so a short list stays at the top.
  column->addStretch(1);
  frame->addWidget(scroll);
}

// ---- A war card ---------------------------------------------------------------------------------

_WarCard::_WarCard(GameController& controller, War war, QWidget* parent)
    : QWidget(parent), controller_(&controller), war_(std::move(war)), view_(warCardView(controller, war_)) {
  // view_ is built from war_ and not from the parameter, which has been moved from by then. That
  // relies on war_ being declared before view_, since members are initialised in declaration
  // order.
  const QString name = QStringLiteral("war-card-") + QString::number(war_.id);
  setObjectName(name);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(wrappedLabel(view_.title, 16, 900, 0xFFFFFFFF, name + QStringLiteral("-title"), box));
  column->addWidget(wrappedLabel(view_.goalLine, 12, 500, Kit::grey, name + QStringLiteral("-goal"), box));
  column->addWidget(wrappedLabel(view_.ourSide, 12.5, 700, Kit::amber, name + QStringLiteral("-ours"), box));
  column->addWidget(wrappedLabel(view_.enemySide, 12.5, 700, Kit::red, name + QStringLiteral("-enemies"), box));

  // The score text and the meter share one colour, so both tell at a glance whether the war
  // favours the player.
  const QColor tone = argb(view_.scoreGood ? Kit::green : Kit::red);
  auto* scoreRow = new QHBoxLayout;
  scoreRow->addWidget(plainLabel(QStringLiteral("مؤشر الحرب"), 13, 700, Qt::white, box), 1);
  QLabel* score = plainLabel(view_.scoreText, 15, 900, tone, box);
  score->setObjectName(name + QStringLiteral("-score"));
  scoreRow->addWidget(score);
  column->addLayout(scoreRow);
  auto* meter = new MeterBar(view_.meter, tone, 8, box);
  meter->setObjectName(name + QStringLiteral("-meter"));
  column->addWidget(meter);

  // Matched by position with the entries that warCardView puts into stats. The modulo used below
  // keeps the index in range if the two lists ever differ in length, though the icons would then
  // repeat.
  static constexpr const char* kStatIcons[] = {"personal_injury", "skull", "flag", "warning", "battery_alert",
                                               "military_tech"};
  std::vector<QWidget*> tiles;
  for (std::size_t i = 0; i < view_.stats.size(); ++i) {
    auto* tile = new StatTile({.label = view_.stats[i].label,
                               .value = view_.stats[i].value,
                               .icon = iconNamed(kStatIcons[i % std::size(kStatIcons)]),
                               .color = argb(i % 2 == 0 ? Kit::amber : Kit::red)},
                              box);
    tile->setObjectName(name + QStringLiteral("-stat-") + QString::number(i));
    tiles.push_back(tile);
  }
  column->addWidget(new StatGrid(tiles, 130, box));

  QPointer<_WarCard> self(this);
  QPointer<GameController> target(&controller);
  const std::int64_t id = war_.id;
  auto* buttons = new ChipWrap(8, box);
  // Only the leader of a side gets the peace sheet; other members get a button that sends leaveWar
  // straight away. The buttons that follow are the same for both.
  if (view_.leads) {
    auto* peace = new PrimaryButton({.label = QStringLiteral("عرض سلام"),
                                     .action = [self] {
                                       if (self) self->_peace();
                                     },
                                     .icon = iconNamed("handshake"),
                                     .color = argb(Kit::green),
                                     .compact = true},
                                    buttons);
    peace->setObjectName(QStringLiteral("war-peace-") + QString::number(id));
  } else {
    auto* leave = new GhostButton({.label = QStringLiteral("سلام منفرد"),
                                   .action = [self, target, id] {
                                     if (self && target) runAct(answerContext(self), *target, GameCommand::leaveWar(id));
                                   },
                                   .icon = iconNamed("logout"),
                                   .color = argb(Kit::grey),
                                   .compact = true},
                                  buttons);
    leave->setObjectName(QStringLiteral("war-leave-") + QString::number(id));
  }
  auto* call = new GhostButton({.label = QStringLiteral("استدعاء الحلفاء"),
                                .action = [self, target, id] {
                                  if (self && target) runAct(answerContext(self), *target, GameCommand::callAllies(id));
                                },
                                .icon = iconNamed("campaign"),
                                .color = argb(Kit::amber),
                                .compact = true},
                               buttons);
  call->setObjectName(QStringLiteral("war-call-") + QString::number(id));
  auto* joint = new GhostButton({.label = QStringLiteral("عملية مشتركة"),
                                 .action = [self] {
                                   if (self) self->_operation();
                                 },
                                 .icon = iconNamed("groups"),
                                 .color = argb(Kit::sky),
                                 .compact = true},
                                buttons);
  joint->setObjectName(QStringLiteral("war-joint-") + QString::number(id));
  column->addWidget(buttons);
  // Opens the general attack planner and passes no war id, unlike the joint operation, which names
  // both the war and the province.
  auto* plan = new PrimaryButton({.label = QStringLiteral("خطة هجوم: طيران ثم صواريخ ثم بحر ثم مشاة"),
                                  .action = [self, target] {
                                    if (self && target) navigate(self, target.data(), ShowOperationPlanner{});
                                  },
                                  .icon = iconNamed("military_tech"),
                                  .color = argb(Kit::red),
                                  .expand = true},
                                 box);
  plan->setObjectName(QStringLiteral("war-plan-") + QString::number(id));
  column->addWidget(plan);
  frame->addWidget(new GlassPanel(box, {.padding = 14}, this));
}

// Targets are worked out at the moment of the click from the current state, so provinces that
// changed hands since the card was built are taken into account. Which countries count as enemies
// still comes from the card's copy of the war.
void _WarCard::_operation() {
  if (!controller_) return;
  const std::vector<JointTargetRow> rows = jointTargetRows(controller_->state(), jointTargets(*controller_, war_));
  // With nothing to choose from, a short message replaces what would be an empty sheet.
  if (rows.empty()) {
    showToast(this, QStringLiteral("لا توجد أقاليم معادية على خط الجبهة"), true);
    return;
  }
  QPointer<QWidget> self(this);
  QPointer<GameController> target = controller_;
  const std::int64_t war = war_.id;
  // The builder passed to the sheet may be copied; a shared constant list lets the copies use one
  // set of rows and needs nothing from the card.
  auto shared = std::make_shared<const std::vector<JointTargetRow>>(rows);
  showGameSheet(
      this,
      [shared, self, target, war](SheetRoute& sheet) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        scroll->setObjectName(QStringLiteral("joint-targets"));
        column->setSpacing(8);
        QWidget* body = column->parentWidget();
        column->addWidget(wrappedLabel(
            QStringLiteral("اختر الهدف، ثم جيوشك ويوم الهجوم. يُدعى حلفاؤك ليختاروا جيوشهم، وتصل كل الجيوش معاً."), 12.5,
            500, Kit::grey, QStringLiteral("joint-targets-help"), body));
        // Each button closes the sheet through this guarded pointer, which turns null if the route
        // is destroyed first.
        QPointer<SheetRoute> route(&sheet);
        for (const JointTargetRow& row : *shared) {
          const int province = row.province;
          auto* button = new EraCardButton(
              [route, self, target, war, province] {
                // The sheet closes before navigation starts, so the planner does not open beneath
                // it. The card and the controller are tested only after that, in case closing has
                // removed one of them.
                if (route) route->close();
                if (self && target)
                  navigate(self, target.data(), ShowCoalitionPlanner{.war = war, .province = province});
              },
              body);
          button->setObjectName(QStringLiteral("joint-target-") + QString::number(province));
          button->setText(row.title);
          button->setCursor(Qt::PointingHandCursor);
          auto* line = new QHBoxLayout(button);
          line->setContentsMargins(12, 10, 12, 10);
          line->setSpacing(10);
          line->addWidget(new IconView(iconNamed("my_location"), 22, argb(Kit::red), button));
          auto* texts = new QVBoxLayout;
          texts->setSpacing(2);
          texts->addWidget(new LineText(row.title, kitFont(14, 800), Qt::white, button));
          auto* sub = new LineText(row.subtitle, kitFont(12, 500), argb(Kit::grey), button);
          sub->setObjectName(button->objectName() + QStringLiteral("-sub"));
          texts->addWidget(sub);
          line->addLayout(texts, 1);
          column->addWidget(button);
        }
        column->addStretch(1);
        return namedGameSheet(QStringLiteral("joint-target-sheet"),
                              {.title = QStringLiteral("عملية مشتركة: اختر الهدف"),
                               .icon = iconNamed("groups"),
                               .iconColor = argb(Kit::red),
                               .child = scroll});
      },
      0.7);
}

// Prepares everything the peace sheet needs and captures it by value, so the builder does not
// refer to this card.
void _WarCard::_peace() {
  if (!controller_) return;
  const PeaceSetup setup = peaceSetup(*controller_, war_);
  QPointer<GameController> target = controller_;
  // Resolved from the card before the sheet opens, so the reply to an offer has a place to appear
  // once the sheet is closed.
  QPointer<QWidget> answer(answerContext(this));
  const War war = war_;
  const QString title = QStringLiteral("شروط السلام مع ") + qtext(controller_->state().nameOf(setup.enemyLeader));
  showGameSheet(
      this,
      [target, answer, war, setup, title](SheetRoute& sheet) -> QWidget* {
        // The builder has to return a widget, so an empty one stands in when the controller is
        // already gone.
        if (!target) return new QWidget;
        auto* body = new _PeaceBody(*target, war, setup, answer, sheet);
        return namedGameSheet(
            QStringLiteral("peace-sheet"),
            {.title = title, .icon = iconNamed("flag"), .iconColor = argb(Kit::green), .child = body});
      },
      0.88);
}

}  // namespace dravik
