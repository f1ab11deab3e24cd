/*
 * Lets the player aim, size and launch missile and drone strikes, then reports how the strike
 * went. User choices live in state_; each change ends in rebuild(), which drops an aim that no
 * longer holds, derives view_ from the game state and draws a whole new page from it. The drawing
 * code reads view_ and does not work out game rules itself. A launch filters the salvo by range,
 * sends a command, clears the salvo once the answer arrives, and then looks in the game's strike
 * reports for the one with the same text. The dialog shows the figures if that report turns up, or
 * the bare sentence if it does not.
 */
#include "features/panels/strikes_panel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/game_controller.h"
#include "features/panels/live_page.h"
#include "game/services/audio_service.h"
#include "ui/chip_wrap.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/haptics.h"
#include "ui/icons.h"
#include "ui/later.h"
#include "ui/still_shown.h"
#include "ui/strike_animation.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#undef slots
#include "data/world_atlas.h"
#include "engine/game_command.h"
#include "engine/sim.h"
#include "model/game_state.h"
#include "rules/era.h"
#include "rules/units.h"
#include "engine/agreement.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Upper limit on the player's own past strikes listed at the foot of the page.
constexpr std::size_t kRecentShown = 5;
// The order here is the order of the target chips on the page.
constexpr std::array<StrikeTarget, 7> kKinds = {StrikeTarget::infrastructure, StrikeTarget::military,
                                                StrikeTarget::airBase,        StrikeTarget::energy,
                                                StrikeTarget::industry,       StrikeTarget::army,
                                                StrikeTarget::airDefense};

// Gate for using a stored province id as an index: negative ids are refused before the cast to an
// unsigned type, and ids past the end after it.
bool _validProvince(const GameState& state, std::int64_t province) {
  return province >= 0 && static_cast<std::size_t>(province) < state.provinces.size();
}

// Gives -1 for an invalid province, so callers test for a negative holder before using it as a
// country index.
int _holder(const GameState& state, std::int64_t province) {
  return _validProvince(state, province) ? state.provinces[static_cast<std::size_t>(province)].controller() : -1;
}

// Indexes the country list with the player's id unchecked, so the state must already have a valid
// player.
std::int64_t _depot(const GameState& state, UnitType type) {
  return state.countries[static_cast<std::size_t>(state.player)].depotCount(type);
}

// A type the player has not touched has no entry in the map and counts as zero.
std::int64_t _salvoCount(const UnitMap& salvo, UnitType type) {
  return salvo.valueOr(type, 0);
}

// Ends up in widget object names, such as the "salvo-" and "stock-" ones, so two types must not
// share a name.
QString _typeKey(UnitType type) { return qtext(toName(type)); }

// The widget takes ownership of the effect. Qt keeps one graphics effect per widget, so calling
// this on a widget that already has one replaces it.
void _dim(QWidget* widget) {
  auto* faded = new QGraphicsOpacityEffect(widget);
  faded->setOpacity(0.5);
  widget->setGraphicsEffect(faded);
}

}  // namespace

// What one press of plus or minus changes: two presses from zero ask for 100 loitering munitions,
// but 10 of another weapon.
std::int64_t strikeStep(UnitType type) { return type == UnitType::loiteringMunition ? 50 : 5; }

// Air defence leaves the switch by break, so the final return serves it as well as a value outside
// the enum.
QString strikeTargetLabel(StrikeTarget kind) {
  switch (kind) {
    case StrikeTarget::infrastructure:
      return QStringLiteral("البنية التحتية");
    case StrikeTarget::military:
      return QStringLiteral("القواعد والمواقع العسكرية");
    case StrikeTarget::airBase:
      return QStringLiteral("القواعد الجوية");
    case StrikeTarget::energy:
      return QStringLiteral("منشآت الطاقة");
    case StrikeTarget::industry:
      return QStringLiteral("المصانع");
    case StrikeTarget::army:
      return QStringLiteral("الجيوش المتمركزة");
    case StrikeTarget::airDefense:
      break;
  }
  return QStringLiteral("الدفاع الجوي والرادارات");
}

// ---- View model ---------------------------------------------------------------------------------

std::vector<int> strikeEnemies(const GameState& state) {
  // The set spots repeats while the vector keeps the order of first meeting: a country that fights
  // the player in two active wars is listed once, at its first place.
  std::set<int> seen;
  std::vector<int> enemies;
  for (const War* war : state.warsOf(state.player)) {
    if (!war->active) continue;
    for (std::int64_t c : war->enemiesOf(state.player))
      if (seen.insert(static_cast<int>(c)).second) enemies.push_back(static_cast<int>(c));
  }
  return enemies;
}

// Must run before the view is derived, because the aimed province can change hands or its war can
// end between two rebuilds. Clears just the place: the chosen kind and the salvo counts stay for
// the next aim.
void settleStrikesState(const GameController& controller, _StrikesState& state) {
  if (!state.place) return;
  const GameState& world = controller.state();
  const int holder = _holder(world, state.place->province);
  // A ceasefire still in force ends the aim as well: atWar says no to it.
  if (holder < 0 || !world.atWar(world.player, holder)) state.place.reset();
}

// Steps are cut off at both ends. With a stock of 12 and a step of 5, plus goes 0, 5, 10, 12 and
// minus goes 12, 7, 2, 0. A count above the stock, left from before the stock shrank, drops to the
// stock on the next plus.
std::int64_t salvoStepped(std::int64_t count, std::int64_t step, std::int64_t stock, bool plus) {
  return plus ? std::min(stock, count + step) : std::max<std::int64_t>(0, count - step);
}

// Describes one weapon against the current aim. The count is passed through as the player set it,
// even for a weapon out of range; strikeWeapons is where such a weapon is left out of the command.
StrikeSalvoRow _salvoRow(const GameController& controller, const StrikeAim& place, UnitType type, std::int64_t count) {
  const GameState& state = controller.state();
  const UnitDef& def = unitDef(type);
  const std::int64_t stock = _depot(state, type);
  StrikeSalvoRow row;
  row.type = type;
  row.name = qtext(def.name);
  row.inRange = controller.sim().strikes().inRange(state.player, static_cast<int>(place.province), type);
  row.count = count;
  // A maximum of 0 keeps the count of an out-of-range weapon from being raised, whatever the depot
  // holds.
  row.maximum = row.inRange ? stock : 0;
  row.dialogTitle = QStringLiteral("كم ") + row.name + QStringLiteral("؟");
  row.line = row.inRange ? QStringLiteral("المدى ") + Fmt::count(def.range) + QStringLiteral(" كم · متوفر ") +
                               Fmt::count(static_cast<double>(stock))
                         : QStringLiteral("الهدف خارج مدى هذا السلاح");
  return row;
}

namespace {

// Indexes the provinces without a check, so the caller must have tested the aim with
// _validProvince, as strikesView does.
_AimCard _aimCardOf(const GameController& controller, const StrikeAim& place) {
  const GameState& state = controller.state();
  const StrikeSystem& strikes = controller.sim().strikes();
  const int province = static_cast<int>(place.province);
  const int holder = _holder(state, province);
  _AimCard card;
  card.capital = place.capital;
  card.name = place.name;
  card.holderLine = qtext(state.nameOf(holder)) + QStringLiteral(" · إقليم ") +
                    qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
  QString info;
  // A distance that is not finite cannot be printed as kilometres, so the whole phrase is left
  // out, together with its separator.
  const double km = strikes.distanceFrom(state.player, province);
  if (std::isfinite(km))
    info += QStringLiteral("يبعد ") + Fmt::count(km) + QStringLiteral(" كم عن أقرب أراضينا") + QStringLiteral(" · ");
  // The share is a fraction and is rounded to a whole percentage: 0.256 is shown as 26%.
  const auto [word, share] = strikes.defenseLevel(province);
  info += qtext(word) + QStringLiteral(" (يعترض نحو ") + QString::number(std::lround(share * 100)) + QStringLiteral("%)");
  // Online the holder's stock is hidden from us.
  if (!controller.session() && holder >= 0 && static_cast<std::size_t>(holder) < state.countries.size())
    info += QStringLiteral(" · لديهم ") +
            Fmt::count(static_cast<double>(state.countries[static_cast<std::size_t>(holder)].depotCount(UnitType::interceptor))) +
            QStringLiteral(" صاروخ اعتراضي");
  info += QStringLiteral(" · ") +
          counted(static_cast<long long>(state.provinces[static_cast<std::size_t>(province)].buildings.size()), nouns::facility);
  card.info = info;
  return card;
}

}  // namespace

// Turns the game state and the player's choices into plain data for build_. The stock and the
// recent strikes are filled in each case; between them comes the no-war hint, a full aim with
// kinds and salvo, or neither, which build_ takes as the cue to offer the target picker. It
// changes nothing, so settleStrikesState has to be called beforehand.
StrikesView strikesView(const GameController& controller, const _StrikesState& state) {
  const GameState& world = controller.state();
  StrikesView view;
  for (UnitType type : kStrikeStockTypes)
    view.stock.push_back({type, qtext(unitDef(type).plural) + QStringLiteral(": ") +
                                    Fmt::count(static_cast<double>(_depot(world, type)))});

  // With no enemy the aim is not even looked at, so noWarHint and aim are never both set.
  if (strikeEnemies(world).empty()) {
    view.noWarHint = QStringLiteral("الضربات متاحة فقط ضد دول في حالة حرب معك.");
  } else if (state.place && _validProvince(world, state.place->province)) {
    const StrikeAim& place = *state.place;
    const int province = static_cast<int>(place.province);
    view.aim = _aimCardOf(controller, place);
    const StrikeSystem& strikes = controller.sim().strikes();
    for (StrikeTarget kind : kKinds) {
      // Kinds with no targets still get a chip, showing (0), so the player can see what the city
      // lacks.
      const int targets = strikes.targetsOfKind(province, kind);
      view.kinds.push_back({kind, strikeTargetLabel(kind) + QStringLiteral(" (") + QString::number(targets) +
                                      QStringLiteral(")"),
                            kind == state.kind});
      // Only the chosen kind raises the warning, and the warning does not turn off the launch
      // button.
      if (kind == state.kind && targets == 0)
        view.noTargets = QStringLiteral("لا توجد أهداف من هذا النوع هنا، فالضربة ستضيع. اختر نوعاً آخر.");
    }
    // Weapons the depot lacks get no row. Stock out of range still counts here, so the "nothing in
    // stock" text appears just when the depot holds none of the strike types.
    bool anyStock = false;
    for (UnitType type : kStrikeTypes) {
      if (_depot(world, type) <= 0) continue;
      anyStock = true;
      view.salvo.push_back(_salvoRow(controller, place, type, _salvoCount(state.salvo, type)));
    }
    if (!anyStock)
      view.noStock = QStringLiteral("لا تملك صواريخ أو مسيرات. صنّعها أو اشترها من تبويب \"الإنتاج والصفقات\".");
    view.launchLabel = QStringLiteral("إطلاق الضربة على ") + place.name;
    // One positive count is enough to enable the launch; an empty salvo, or one stepped back down
    // to zeros, leaves the button without an action.
    for (const auto& [type, count] : state.salvo)
      if (count > 0) view.launchEnabled = true;
  }

  // These pointers reach into the game's own report list, so they must not be kept beyond this
  // call.
  std::vector<const StrikeReport*> ours;
  for (const StrikeReport& r : world.strikeReports)
    if (r.attacker == world.player) ours.push_back(&r);
  // Walks from the last report backwards, so the latest added comes first. With eight of ours, the
  // eighth down to the fourth are shown.
  for (auto it = ours.rbegin(); it != ours.rend() && view.recent.size() < kRecentShown; ++it)
    view.recent.push_back(QStringLiteral("• ") + Fmt::date(dateOfDay(world.era, (*it)->day)) + QStringLiteral(": ") +
                          qtext((*it)->text));
  return view;
}

// Picks out of the salvo what can really reach the target, measured from the launch point for each
// type. The result can be empty. Counts are copied as they are, without comparing them with the
// stock.
UnitMap strikeWeapons(const GameController& controller, const StrikeAim& place, const UnitMap& salvo) {
  const GameState& state = controller.state();
  const StrikeSystem& strikes = controller.sim().strikes();
  UnitMap weapons;
  for (const auto& [type, count] : salvo) {
    if (count <= 0) continue;
    // The launch point is asked for per type because some weapons need a launch site and others do
    // not, so two weapons in one salvo can start from different provinces and distances.
    const LaunchPoint from =
        strikes.launchPoint(state.player, static_cast<int>(place.province), StrikeSystem::needsLaunchSite(type));
    // A negative province means there is nowhere to launch this type from, so its distance must
    // not be compared.
    if (from.province < 0) continue;
    // The limit is inclusive: a weapon with a range of 300 km still goes to a target exactly 300
    // km away.
    if (from.km <= unitDef(type).range) weapons.insertOrAssign(type, count);
  }
  return weapons;
}

// ---- The report ---------------------------------------------------------------------------------

namespace {

/// One look at the world for the player's newest report with the text.
const StrikeReport* _matching(const GameState& state, const std::string& text) {
  // Searches from the end because the same sentence can occur in older reports, and the latest one
  // belongs to the strike just sent. The returned pointer is good only until the report list
  // changes.
  for (auto it = state.strikeReports.rbegin(); it != state.strikeReports.rend(); ++it)
    if (it->attacker == state.player && it->text == text) return &*it;
  return nullptr;
}

// State of one wait for a report, shared between the timed looks. Both QPointers turn null when
// their object is destroyed, which lets a late look notice and stop.
struct _Poll {
  QPointer<QWidget> guard;
  QPointer<GameController> controller;
  std::string text;
  // Counts looks, not delays: if kPolls were 3 there would be up to three looks with two waits
  // between them.
  int left = StrikesPanel::kPolls;
  std::function<void(StrikeFigures)> done;
};

// Ends in one of three ways: silently when the guard or controller is gone or no longer shown,
// with figures when the report is found, or with the text alone when the looks run out. Otherwise
// it books the next look.
void _look(const std::shared_ptr<_Poll>& poll) {
  if (!stillShown(poll->guard) || !poll->controller) return;
  const QString text = qtext(poll->text);
  if (const StrikeReport* r = _matching(poll->controller->state(), poll->text))
    return poll->done({.ok = true, .measured = true, .launched = r->launched, .intercepted = r->intercepted, .text = text});
  // The command itself succeeded, so this is still ok; measured = false tells the dialog to draw
  // no numbers.
  if (--poll->left <= 0) return poll->done({.ok = true, .measured = false, .text = text});
  // The lambda holds its own shared pointer, which keeps the poll alive between looks and frees it
  // once no further look is booked.
  runLater(poll->guard, StrikesPanel::kPollMs, [poll] { _look(poll); });
}

}  // namespace

// Brings a command's answer to done, either at once or after polling. The message text is the only
// link between the answer and its report, so an ok answer with an empty message is handled like a
// refusal: there is nothing to search for.
void _report(QWidget* guard, GameController& controller, const CommandResult& result,
             std::function<void(StrikeFigures)> done) {
  const std::string msg = result.msg.value_or(std::string());
  if (!result.ok || msg.empty()) {
    // A refusal needs no polling, but the guard must still be on screen for it to be told.
    if (stillShown(QPointer<QWidget>(guard)) && done)
      done({.ok = false, .text = msg.empty() ? QStringLiteral("لم تنطلق الضربة") : qtext(msg)});
    return;
  }
  auto poll = std::make_shared<_Poll>();
  poll->guard = guard;
  poll->controller = &controller;
  poll->text = msg;
  poll->done = std::move(done);
  // The first look happens right here, so when the report is already in the state, done runs
  // before this function returns.
  _look(poll);
}

// Common frame for strike dialogs, from top to bottom: icon, title, whatever middle adds, text,
// and a closing button. Returns null when the route could not be shown, so callers must test the
// result before using it.
DialogRoute* showStrikeNotice(QWidget* context, const StrikeNotice& notice, const QString& text,
                              const std::function<void(QBoxLayout* content, QWidget* box)>& middle) {
  auto* route = new DialogRoute(true, {});
  route->setObjectName(notice.name);
  // Zero stands for "not set" here: the route keeps its own background.
  if (notice.fill != 0) route->setFill(argb(notice.fill));
  QBoxLayout* content = route->content();
  QWidget* box = route->box();
  content->addWidget(new IconView(iconNamed(notice.icon), notice.iconSize, argb(notice.iconColor), box), 0,
                     Qt::AlignHCenter);
  if (notice.afterIcon > 0) content->addSpacing(notice.afterIcon);
  QLabel* heading = centredLabel(plainLabel(notice.title, notice.titleSize, 900, Qt::white, box));
  heading->setObjectName(QStringLiteral("dialog-title"));
  content->addWidget(heading);
  content->addSpacing(notice.afterTitle);
  // Called at once, while the dialog is being built, so middle may hold references to the caller's
  // locals.
  if (middle) middle(content, box);
  QLabel* body = centredLabel(plainLabel(text, 13, 500, Qt::white, box));
  body->setObjectName(QStringLiteral("dialog-text"));
  // Without this, QLabel guesses the format and could read a message containing tags as rich text.
  body->setTextFormat(Qt::PlainText);
  content->addWidget(body);
  content->addSpacing(notice.afterText);
  auto* ok = new PrimaryButton({.label = QStringLiteral("حسناً"), .action = [route] { route->close(); }}, box);
  ok->setObjectName(QStringLiteral("dialog-ok"));
  content->addWidget(ok, 0, Qt::AlignHCenter);
  return showDialogRoute(context, route) ? route : nullptr;
}

// Draws three outcomes with one dialog: a refusal in red with its reason, a sent strike with
// animation and tiles, and a sent strike whose figures never came, with its sentence alone.
QWidget* showStrikeReport(QWidget* context, const QString& place, const StrikeFigures& figures) {
  const StrikeNotice notice{
      .name = QStringLiteral("strike-report"),
      .icon = figures.ok ? "local_fire_department" : "block",
      .iconColor = figures.ok ? Kit::amber : Kit::red,
      .title = figures.ok ? QStringLiteral("تقرير الضربة: ") + place : QStringLiteral("لم تنطلق الضربة"),
      .afterIcon = 6,
      .afterTitle = 10,
      .afterText = 16,
  };
  // Capturing figures by reference works because showStrikeNotice calls this before it returns; a
  // deferred call would need a copy.
  return showStrikeNotice(context, notice, figures.text, [&figures](QBoxLayout* content, QWidget* box) {
    // Figures nobody measured are not drawn: only the engine's sentence stands then.
    if (figures.ok && figures.measured && figures.launched > 0) {
      auto* scene = new StrikeAnimation(static_cast<int>(figures.launched), static_cast<int>(figures.intercepted), 150, box);
      scene->setObjectName(QStringLiteral("strike-animation"));
      scene->setMinimumWidth(320);
      content->addWidget(scene);
      content->addSpacing(10);
      auto tile = [box](const QString& name, const QString& label, std::int64_t value, const char* icon, unsigned int color) {
        auto* t = new StatTile({.label = label, .value = Fmt::count(static_cast<double>(value)), .icon = iconNamed(icon),
                                .color = argb(color)},
                               box);
        t->setObjectName(name);
        // Gives assistive tools and lookups the bare number, without the label.
        t->setAccessibleName(Fmt::count(static_cast<double>(value)));
        return t;
      };
      auto* tiles = new QHBoxLayout;
      tiles->setSpacing(8);
      tiles->addWidget(tile(QStringLiteral("strike-launched"), QStringLiteral("أُطلق"), figures.launched, "rocket_launch", Kit::amber));
      tiles->addWidget(tile(QStringLiteral("strike-intercepted"), QStringLiteral("اعتُرض"), figures.intercepted, "shield", 0xFF7DD3FC));
      // Hits are not reported but derived: 20 launched with 7 intercepted gives 13.
      tiles->addWidget(tile(QStringLiteral("strike-hit"), QStringLiteral("أصاب"), figures.launched - figures.intercepted,
                            "gps_fixed", Kit::red));
      content->addLayout(tiles);
      content->addSpacing(10);
    }
  });
}

// ---- The panel ----------------------------------------------------------------------------------

StrikesPanel::StrikesPanel(GameController& controller, QWidget* parent) : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("strikes-panel"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("strikes-scroll"));
  frame->addWidget(scroll_);
  // Must come last, as rebuild hands its page to scroll_.
  rebuild();
}

// The single way the page is refreshed. The order matters: settling may drop the aim, the view is
// read from the settled state, and build_ reads the finished view_. All widgets of the former page
// are replaced, so nothing should keep a raw pointer to one across this call.
void StrikesPanel::rebuild() {
  if (!controller_) return;
  settleStrikesState(*controller_, state_);
  view_ = strikesView(*controller_, state_);
  scroll_->setPage(build_());
}

// Keeps the kind and the salvo, so a new target starts with the numbers already entered.
void StrikesPanel::choosePlace(const StrikeAim& place) {
  state_.place = place;
  rebuild();
}

void StrikesPanel::setKind(StrikeTarget kind) {
  state_.kind = kind;
  rebuild();
}

// Guards just the lower end; the upper limit comes from the row, through salvoStepped or the
// maximum given to CountTap. A zero stays in the map as an entry, which is why readers test for
// positive counts instead of an empty map.
void StrikesPanel::setCount(UnitType type, std::int64_t count) {
  state_.salvo.insertOrAssign(type, std::max<std::int64_t>(0, count));
  rebuild();
}

void StrikesPanel::_choose() {
  if (!controller_) return;
  // The answer comes after this method has returned, when the panel may be gone, so the callback
  // holds a QPointer and not this.
  QPointer<StrikesPanel> self(this);
  // An empty answer means no place was picked, and the earlier aim stays.
  navigate(this, controller_.data(), PickStrikeTarget{}, whenShown(this, [self](std::optional<StrikeAim> place) {
             if (place && self) self->choosePlace(*place);
           }));
}

void StrikesPanel::_launch() {
  if (!controller_ || !state_.place) return;
  // Copied, because the aim in state_ may be changed or dropped before the answer arrives, and the
  // report must name the place that was fired at.
  const StrikeAim place = *state_.place;
  const UnitMap weapons = strikeWeapons(*controller_, place, state_.salvo);
  const std::string name = place.name.toStdString();
  QPointer<StrikesPanel> self(this);
  // The continuation is given the application object as context, so it runs on that object's
  // thread, where widgets may be touched.
  controller_->act(GameCommand::strike(static_cast<int>(place.province), weapons, state_.kind, name))
      .then(QCoreApplication::instance(), whenShown(this, [self, place](CommandResult result) {
              if (!self || !self->controller_) return;
              // Cleared for a refused strike too, so the next one starts from zero. This and the
              // rebuild come before the report, so the page behind the dialog is already up to
              // date.
              self->state_.salvo = UnitMap();
              self->rebuild();
              _report(self, *self->controller_, result, [self, place](StrikeFigures figures) {
                if (self) self->showReport_(place.name, figures);
              });
            }));
}

// Last step of a launch: effects first, then the dialog. A refusal, or a measured strike with zero
// launched, opens the dialog without sound or haptics.
void StrikesPanel::showReport_(const QString& place, const StrikeFigures& figures) {
  // A sent strike (ok) launched at least one weapon, measured or not.
  if (figures.ok && (!figures.measured || figures.launched > 0)) {
    haptic(Haptic::heavy);
    sfx(Sfx::launch);
    // The lambda captures nothing, so playing the second sound does not depend on the panel or its
    // figures still existing.
    runLater(window(), kExplosionMs, [] { sfx(Sfx::explosion); });
  }
  showStrikeReport(this, place, figures);
}

// Creates the page from view_ alone and returns it for setPage to install. The stock and recent
// strikes frame the middle part, which shows the no-war hint or the numbered steps.
QWidget* StrikesPanel::build_() {
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("strikes-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  // Handlers below run long after this method, hence the guarded pointer that each of them tests
  // before use.
  QPointer<StrikesPanel> self(this);

  column->addWidget(new SectionTitle(QStringLiteral("المخزون الصاروخي"), iconNamed("inventory_2"), nullptr, argb(Kit::amber), page));
  auto* stock = new ChipWrap(6, page);
  stock->setObjectName(QStringLiteral("strikes-stock"));
  // Unlike the salvo rows, these chips also cover types with a stock of zero.
  for (const StrikeStockChip& chip : view_.stock) {
    auto* box = new QWidget(stock);
    box->setObjectName(QStringLiteral("stock-") + _typeKey(chip.type));
    box->setAccessibleName(chip.label);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(6);
    line->addWidget(new IconView(unitIcon(chip.type), 16, argb(Kit::amber), box));
    line->addWidget(plainLabel(chip.label, 12, 600, Qt::white, box));
  }
  column->addWidget(stock);

  // Without a war the planner, nuclear and raid buttons are left out along with the aiming steps.
  if (!view_.noWarHint.isEmpty()) {
    auto* hint = new EmptyHint(view_.noWarHint, iconNamed("gpp_maybe"), page);
    hint->setObjectName(QStringLiteral("strikes-no-war"));
    hint->setAccessibleName(view_.noWarHint);
    column->addWidget(hint);
  } else {
    auto* planBox = new QWidget(page);
    auto* planLine = new QHBoxLayout(planBox);
    planLine->setContentsMargins(0, 0, 0, 0);
    planLine->addWidget(wrappedLabel(QStringLiteral("تريد هجوماً متكاملاً؟ خطة الهجوم تنسّق الطيران والصواريخ والأسطول ثم المشاة تلقائياً."),
                                     12.5, 500, Kit::grey, QStringLiteral("strikes-plan-hint"), planBox),
                        1);
    auto* plan = new TextButton({.label = QStringLiteral("خطة هجوم"),
                                 .action = [self] {
                                   if (self && self->controller_) navigate(self, self->controller_.data(), ShowOperationPlanner{});
                                 },
                                 .icon = iconNamed("account_tree"),
                                 .color = argb(Kit::sky)},
                                planBox);
    plan->setObjectName(QStringLiteral("strikes-plan"));
    planLine->addWidget(plan);
    column->addWidget(new GlassPanel(planBox, {.padding = 10}, page));

    auto* nuclear = new GhostButton({.label = QStringLiteral("البرنامج النووي"),
                                     .action = [self] {
                                       if (self && self->controller_) navigate(self, self->controller_.data(), ShowNuclearSheet{});
                                     },
                                     .icon = iconNamed("warning"),
                                     .color = QColor(0xFFFACC15),
                                     .expand = true},
                                    page);
    nuclear->setObjectName(QStringLiteral("strikes-nuclear"));
    column->addWidget(nuclear);
    auto* raid = new GhostButton({.label = QStringLiteral("غارة قوات خاصة خلف خطوط العدو"),
                                  .action = [self] {
                                    if (self && self->controller_) navigate(self, self->controller_.data(), ShowRaidSheet{});
                                  },
                                  .icon = iconNamed("nightlight"),
                                  .color = argb(Kit::teal),
                                  .expand = true},
                                 page);
    raid->setObjectName(QStringLiteral("strikes-raid"));
    column->addWidget(raid);

    column->addWidget(new SectionTitle(QStringLiteral("1. الدولة والمدينة المستهدفة"), iconNamed("public"), nullptr, {}, page));
    // Steps 2 and 3 depend on the city, so they do not appear until an aim is set; choosing one
    // rebuilds the page with them.
    if (!view_.aim) {
      auto* choose = new PrimaryButton({.label = QStringLiteral("اختر الدولة ثم المدينة"),
                                        .action = [self] {
                                          if (self) self->_choose();
                                        },
                                        .icon = iconNamed("gps_fixed"),
                                        .expand = true},
                                       page);
      choose->setObjectName(QStringLiteral("strikes-choose"));
      column->addWidget(choose);
    } else {
      column->addWidget(_aimCard(*view_.aim, page));

      column->addWidget(new SectionTitle(QStringLiteral("2. ماذا تستهدف في المدينة؟"), iconNamed("my_location"), nullptr, {}, page));
      auto* kinds = new ChipWrap(6, page);
      kinds->setObjectName(QStringLiteral("strikes-kinds"));
      for (const StrikeKindChip& k : view_.kinds) {
        // Copied out of the chip because the tap calls setKind, whose rebuild replaces view_ and
        // the list k refers to.
        const StrikeTarget kind = k.kind;
        auto* chip = new ChoiceChip({.label = k.label,
                                     .selected = k.selected,
                                     .onTap = [self, kind] {
                                       if (self) self->setKind(kind);
                                     },
                                     .color = argb(Kit::red)},
                                    kinds);
        chip->setObjectName(QStringLiteral("kind-") + qtext(toName(kind)));
      }
      column->addWidget(kinds);
      if (!view_.noTargets.isEmpty())
        column->addWidget(wrappedLabel(view_.noTargets, 12.5, 700, Kit::amber, QStringLiteral("strikes-no-targets"), page));

      column->addWidget(new SectionTitle(QStringLiteral("3. حجم الرشقة"), iconNamed("rocket_launch"), nullptr, {}, page));
      for (const StrikeSalvoRow& row : view_.salvo) column->addWidget(_row(row, page));
      if (!view_.noStock.isEmpty())
        column->addWidget(wrappedLabel(view_.noStock, 12.5, 500, Kit::grey, QStringLiteral("strikes-no-stock"), page));

      // Left empty when the launch is not enabled: the button is still drawn with its label, but
      // has no action to run.
      std::function<void()> launch;
      if (view_.launchEnabled)
        launch = [self] {
          if (self) self->_launch();
        };
      auto* fire = new PrimaryButton({.label = view_.launchLabel,
                                      .action = launch,
                                      .icon = iconNamed("rocket_launch"),
                                      .color = argb(Kit::red),
                                      .expand = true},
                                     page);
      fire->setObjectName(QStringLiteral("strikes-launch"));
      column->addWidget(fire);
    }
  }

  if (!view_.recent.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("آخر ضرباتنا"), iconNamed("history"), nullptr, {}, page));
    for (std::size_t i = 0; i < view_.recent.size(); ++i) {
      QLabel* line = wrappedLabel(view_.recent[i], 12, 500, Kit::grey, QStringLiteral("strikes-recent-") + QString::number(i), page);
      // Report sentences come from the game state and are shown literally, with no markup read
      // from them.
      line->setTextFormat(Qt::PlainText);
      column->addWidget(line);
    }
  }
  // Takes up spare height, so a short page stays at the top instead of spreading out.
  column->addStretch(1);
  return page;
}

// Builds the contents first, without a parent, then hands them to the glass panel, which is what
// the caller adds to the page.
QWidget* StrikesPanel::_aimCard(const _AimCard& card, QWidget* parent) {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new IconView(iconNamed(card.capital ? "account_balance" : "location_city"), 28, argb(Kit::red), inner));
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  QLabel* name = plainLabel(card.name, 17, 900, Qt::white, inner);
  name->setObjectName(QStringLiteral("aim-name"));
  name->setTextFormat(Qt::PlainText);
  names->addWidget(name);
  QLabel* holder = plainLabel(card.holderLine, 12, 600, argb(Kit::grey), inner);
  holder->setObjectName(QStringLiteral("aim-holder"));
  names->addWidget(holder);
  head->addLayout(names, 1);
  QPointer<StrikesPanel> self(this);
  // Reopens the same picker as the first choice; leaving it without a pick keeps this card.
  auto* change = new TextButton({.label = QStringLiteral("تغيير"),
                                 .action = [self] {
                                   if (self) self->_choose();
                                 },
                                 .icon = iconNamed("edit"),
                                 .color = argb(Kit::sky)},
                                inner);
  change->setObjectName(QStringLiteral("aim-change"));
  head->addWidget(change);
  column->addLayout(head);
  column->addWidget(wrappedLabel(card.info, 12, 500, Kit::grey, QStringLiteral("aim-info"), inner));
  auto* panel = new GlassPanel(inner, {.padding = 12}, parent);
  panel->setObjectName(QStringLiteral("strikes-aim"));
  return panel;
}

// One weapon's line with its minus, count and plus. Controls do not update the row themselves:
// each reports to setCount, and the rebuild draws a new row with the new number.
QWidget* StrikesPanel::_row(const StrikeSalvoRow& row, QWidget* parent) {
  const QString key = QStringLiteral("salvo-") + _typeKey(row.type);
  auto* box = new QWidget(parent);
  box->setObjectName(key);
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(4, 4, 4, 4);
  line->setSpacing(8);
  line->addWidget(new IconView(unitIcon(row.type), 22, argb(row.inRange ? Kit::amber : Kit::grey), box));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(plainLabel(row.name, 13.5, 800, Qt::white, box));
  QLabel* sub = wrappedLabel(row.line, 11.5, 600, row.inRange ? Kit::grey : Kit::red, key + QStringLiteral("-line"), box);
  texts->addWidget(sub);
  line->addLayout(texts, 1);

  QPointer<StrikesPanel> self(this);
  const UnitType type = row.type;
  const std::int64_t step = strikeStep(type);
  const std::int64_t count = row.count;
  const std::int64_t stock = row.maximum;
  // Makes a click handler for the given direction. The count, step and stock are frozen as drawn,
  // which holds up because each change replaces the row and its handlers.
  auto press = [self, type, count, step, stock](bool plus) {
    return [self, type, count, step, stock, plus] {
      if (self) self->setCount(type, salvoStepped(count, step, stock, plus));
    };
  };
  // Out of range, both step buttons get an empty function and so do nothing when pressed.
  auto* minus = new GhostButton({.label = QStringLiteral("−"),
                                 .action = row.inRange ? std::function<void()>(press(false)) : std::function<void()>(),
                                 .compact = true},
                                box);
  minus->setObjectName(key + QStringLiteral("-minus"));
  line->addWidget(minus);
  // Sets an exact number through its dialog instead of stepping; an out-of-range row passes 0 as
  // the maximum.
  auto* tap = new CountTap({.value = row.count,
                            .maximum = row.maximum,
                            .dialogTitle = row.dialogTitle,
                            .onChanged = [self, type](qint64 value) {
                              if (self) self->setCount(type, value);
                            }},
                           box);
  tap->setObjectName(key + QStringLiteral("-count"));
  line->addWidget(tap);
  auto* plus = new GhostButton({.label = QStringLiteral("+"),
                                .action = row.inRange ? std::function<void()>(press(true)) : std::function<void()>(),
                                .compact = true},
                               box);
  plus->setObjectName(key + QStringLiteral("-plus"));
  line->addWidget(plus);
  // Applied to the box, so the fading covers the icon, texts and buttons together.
  if (!row.inRange) _dim(box);
  return box;
}

}  // namespace dravik
