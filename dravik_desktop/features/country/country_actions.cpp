/*
 * Builds the sheet of actions that a player can take toward another country, and carries out the
 * chosen one. The game state is read once into plain texts and tiles, the body widget lays these
 * out, and a tap closes the sheet before the action opens its own screen, list or command. The spy
 * and army lists share one list builder that hands back a row position, which the callback looks
 * up in the list it captured. Those callbacks run later, so they check their guarded pointers
 * first.
 */
#include "features/country/country_actions.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/country/country_sheet.h"
#include "features/game/country_search.h"
#include "features/war/deploy_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/services/audio_service.h"
#include "ui/counted.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/politics/names.h"
#include "engine/war/army_command.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"

namespace dravik {
namespace {

constexpr double kTileAspect = 1.15;  // width over height

const CountryDef& _def(const GameState& s, int country) {
  // The cast turns a negative index into a huge one, so at() throws for it just as for one past
  // the end.
  return s.atlasRef().countries.at(static_cast<std::size_t>(country));
}

/// A titled list in a sheet; a row's tap closes the sheet with the row's position.
QWidget* _pickList(SheetRoute& route, const QString& title, const char* icon, unsigned int color,
                   const QString& prefix, const std::vector<std::pair<QString, QString>>& rows,
                   const std::vector<QString>& trailing) {
  auto* body = new QWidget;
  auto* frame = new QVBoxLayout(body);
  frame->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 14, body);
  column->setSpacing(8);
  QWidget* inside = column->parentWidget();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int at = static_cast<int>(i);
    // The sheet closes with the position, not the content, of the row. Callers use it as an index
    // into their own vector, so the rows must be in that vector's order.
    auto* row = new EraCardButton([&route, at] { route.close(QVariant(at)); }, inside);
    row->setObjectName(prefix + QString::number(i));
    row->setText(rows[i].first);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(rows[i].first, 14, 800, Qt::white, row));
    QLabel* sub = plainLabel(rows[i].second, 11.5, 500, argb(Kit::grey), row);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    // The list of trailing texts may be shorter than the rows, or empty as for the armies; rows
    // past its end get no label on the right.
    if (i < trailing.size()) line->addWidget(plainLabel(trailing[i], 15, 900, argb(color), row));
    column->addWidget(row);
  }
  column->addStretch(1);
  frame->addWidget(scroll);
  auto* sheet =
      new GameSheet({.title = title, .icon = iconNamed(icon), .iconColor = argb(color), .child = body});
  return sheet;
}

}  // namespace

unsigned int relationLineColor(bool atWar, double relation) {
  // War wins over any relation value. The limits are not symmetric at the edge: exactly -20 is
  // still grey, while exactly 20 is green.
  if (atWar || relation < -20) return Kit::red;
  if (relation >= 20) return Kit::green;
  return Kit::grey;
}

// Takes a snapshot: texts, colour and tiles do not follow later changes of the state. The country
// must be a valid index, because the lookups throw otherwise; showCountryActions turns bad ones
// away before it opens the sheet.
CountryActionsView countryActionsView(const GameController& controller, int country, bool inThread) {
  const GameState& s = controller.state();
  const Sim& sim = controller.sim();
  const int player = s.player;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const CountryDef& def = _def(s, country);
  const bool war = s.atWar(player, country);
  const double relation = s.relation(player, country);
  const std::vector<int> partners = sim.command().aidPartners(player);
  // An ally here is a country in the player's list of aid partners, so the ally mark in the
  // relation line and the aid tile rest on the same test. At war the mark is not shown, but the
  // tile still depends on this test alone.
  const bool ally = std::find(partners.begin(), partners.end(), country) != partners.end();
  const bool real = controller.online().session() && s.isPlayer(country);

  CountryActionsView v;
  v.title = qtext(def.nameAr);
  v.flag = qtext(def.id);
  v.leaderLine = qtext(leaderTitle(c.government)) + u' ' + qtext(c.leader) +
                 (real ? QStringLiteral(" · لاعب حقيقي") : QString()) + QStringLiteral(" · الترتيب #") +
                 QString::number(c.rank);
  v.relationLine = war ? QStringLiteral("نحن في حرب معها")
                       : QStringLiteral("العلاقة ") + QString::number(std::lround(relation)) +
                             (ally ? QStringLiteral(" · حليف") : QString());
  // The colour uses the exact relation and the text the rounded one: -20.4 is written as -20 and
  // is still red.
  v.relationColor = relationLineColor(war, relation);

  // The order of these calls is the order of the tiles in the grid. Tiles are also named by
  // position, so one that is left out shifts the numbers after it. At war with a country that is
  // no ally, opened outside a thread, the list is letter, army, spy, transfer, war room, map and
  // dossier: seven tiles, 0 to 6.
  auto add = [&v](ActionTile tile, const char* label, const char* icon, unsigned int color) {
    v.tiles.push_back({.tile = tile, .label = qtext(label), .icon = icon, .color = color});
  };
  if (!inThread) add(ActionTile::letter, "مراسلة القائد", "forum", Kit::violet);
  if (!war) add(ActionTile::treaty, "اقتراح معاهدة", "handshake", Kit::violet);
  add(ActionTile::sendArmy, "إرسال جيوش", "military_tech", Kit::red);
  if (ally) add(ActionTile::allyAid, "تعزيزات عسكرية", "volunteer_activism", Kit::green);
  add(ActionTile::spy, "تجسس", "visibility", Kit::sky);
  if (!war && !s.canEnter(player, country))
    add(ActionTile::access, "طلب مرور عسكري", "alt_route", Kit::violet);
  add(ActionTile::transfer, "تحويل أموال", "payments", Kit::green);
  if (war) add(ActionTile::warRoom, "غرفة الحرب", "local_fire_department", Kit::red);
  add(ActionTile::showOnMap, "عرضها على الخريطة", "map", Kit::teal);
  add(ActionTile::dossier, "ملف الدولة كاملاً", "description", Kit::amber);
  return v;
}

std::vector<ArmyChoiceView> armyChoices(const GameController& controller) {
  const GameState& s = controller.state();
  const WorldAtlas& atlas = s.atlasRef();
  std::vector<ArmyChoiceView> rows;
  for (const Army* a : controller.sim().index.armiesOf(s.player)) {
    std::int64_t units = 0;
    // Units of different types are added into one number: 300 of one and 40 of another count as
    // 340.
    for (const auto& [type, n] : a->units) units += n;
    // A province outside the atlas gives an empty name; the army is still listed and can be
    // picked.
    const QString where = a->province >= 0 && a->province < static_cast<int>(atlas.provinces.size())
                              ? qtext(atlas.provinces[static_cast<std::size_t>(a->province)].nameAr)
                              : QString();
    // The row keeps the army's id and finished texts, not the pointer, so it does not depend on
    // the army staying in place while a list is open.
    rows.push_back({.army = a->id,
                    .name = qtext(a->name),
                    .line = Fmt::count(static_cast<double>(units)) + QStringLiteral(" قطعة · في ") + where});
  }
  return rows;
}

// ---- The tile ------------------------------------------------------------------------------------

CountryActionsActionTile::CountryActionsActionTile(const ActionTileView& tile, std::function<void()> tap,
                                                   QWidget* parent)
    : QAbstractButton(parent), tile_(tile) {
  // The paint event draws the label from tile_, so this text is not what appears on the screen; it
  // gives the button a name for Qt's accessibility support.
  setText(tile.label);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  connect(this, &QAbstractButton::clicked, this, [tap = std::move(tap)] {
    // The sound comes first because tap can close the sheet that holds this tile. Nothing of the
    // tile is used after tap returns.
    sfx(Sfx::tap);
    tap();
  });
}

int CountryActionsActionTile::heightForWidth(int width) const {
  // A width of 120 gives 120 / 1.15 = 104.35, so a height of 104; sizeHint relies on the same
  // rule.
  return static_cast<int>(std::round(width / kTileAspect));
}

QSize CountryActionsActionTile::sizeHint() const {
  return {120, heightForWidth(120)};
}

void CountryActionsActionTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Pulled in by half a pixel because the pen is centred on the outline, and the outer half of its
  // 1.2 width would otherwise be cut off at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(withAlpha(tile_.color, 0.45), 1.2));
  p.setBrush(withAlpha(tile_.color, isDown() ? 0.2 : 0.1));
  p.drawRoundedRect(box, 14, 14);

  // The icon takes 0.34 of the height but stops at 30, a limit reached at a height of about 88.
  const double iconSize = std::min(30.0, box.height() * 0.34);
  const QRectF iconBox(box.center().x() - iconSize / 2, box.top() + box.height() * 0.2, iconSize, iconSize);
  paintIcon(p, iconBox, iconNamed(tile_.icon), iconSize, argb(tile_.color));

  // The label shrinks until it fits the tile's width on up to two lines.
  const QRectF textBox(box.left() + 6, iconBox.bottom() + 6, box.width() - 12,
                       box.bottom() - iconBox.bottom() - 10);
  double size = 14;
  QFont font = kitFont(size, 800);
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
  // Goes down from 14 in steps of 0.5 and stops at the first size that fits both ways. Size 9 is
  // the floor and is not measured, so a very long label is drawn at 9 even if it does not fit.
  // Measuring and drawing must use the same flags, or the text would wrap differently from what
  // was measured.
  while (size > 9) {
    const QRectF need = QFontMetricsF(font).boundingRect(textBox, flags, tile_.label);
    if (need.width() <= textBox.width() && need.height() <= textBox.height()) break;
    size -= 0.5;
    font = kitFont(size, 800);
  }
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(textBox, flags, tile_.label);
}

// ---- The sheet -----------------------------------------------------------------------------------

CountryActionsActions::CountryActionsActions(GameController& controller, int country, bool inThread,
                                             QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      country_(country),
      view_(countryActionsView(controller, country, inThread)) {
  setObjectName(QStringLiteral("country-actions-body"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 4, 14, 14);
  column->setSpacing(8);
  column->addWidget(
      wrappedLabel(view_.leaderLine, 12.5, 600, Kit::grey, QStringLiteral("actions-leader"), this));
  column->addWidget(wrappedLabel(view_.relationLine, 13, 800, view_.relationColor,
                                 QStringLiteral("actions-relation"), this));
  auto* grid = new QGridLayout;
  grid->setSpacing(8);
  for (std::size_t i = 0; i < view_.tiles.size(); ++i) {
    const ActionTile tile = view_.tiles[i].tile;
    // The tile is captured by value, since the loop variable is gone by the time of a tap.
    auto* t = new CountryActionsActionTile(
        view_.tiles[i], [this, tile] { go_(tile); }, this);
    t->setObjectName(QStringLiteral("action-tile-") + QString::number(i));
    // Three tiles to a row: index 5 goes to row 1, column 2, and index 6 starts row 2.
    grid->addWidget(t, static_cast<int>(i / 3), static_cast<int>(i % 3));
  }
  for (int col = 0; col < 3; ++col) grid->setColumnStretch(col, 1);
  column->addLayout(grid);
  column->addStretch(1);
}

void CountryActionsActions::go_(ActionTile tile) {
  if (!controller_) return;
  GameController* controller = controller_.data();
  // The window, not this body, is passed on as the place for the next screen or sheet, because the
  // sheet around the body is closed first.
  QWidget* window = this->window();
  if (SheetRoute* route = SheetRoute::of(this)) route->close();
  const std::int64_t c = country_;
  const int country = country_;
  // There is no default case, so a compiler with enum warnings on reports an ActionTile that was
  // added without a branch here.
  switch (tile) {
    case ActionTile::letter:
      return navigate(window, controller, ShowLetters{.country = c});
    case ActionTile::treaty:
      return navigate(window, controller, ShowTreatyBuilder{.country = c});
    case ActionTile::sendArmy:
      return sendArmyToCountry(window, *controller, country);
    case ActionTile::allyAid:
      return navigate(window, controller, ShowAllyAid{.ally = c});
    case ActionTile::spy:
      return spyOn(window, *controller, country);
    case ActionTile::access:
      requestAccess(window, *controller, country);
      return;
    case ActionTile::transfer:
      return navigate(window, controller, ShowTransferDialog{.country = c});
    case ActionTile::warRoom:
      return navigate(window, controller, ShowWarRoom{});
    case ActionTile::showOnMap:
      return showCountryOnMap(window, *controller, country);
    case ActionTile::dossier:
      return navigate(window, controller, ShowCountrySheet{.country = c});
  }
}

// Works in three steps, each started by the one before: the list of operations, a question to
// confirm, then the command. Closing the list without a pick, or answering no, ends the chain with
// nothing run.
void spyOn(QWidget* context, GameController& controller, int country) {
  const std::vector<DossierIntelView> ops = dossierIntelOps(controller, country);
  std::vector<std::pair<QString, QString>> rows;
  std::vector<QString> chances;
  for (const DossierIntelView& op : ops) {
    rows.emplace_back(op.name, op.effect + u'\n' + Fmt::money(op.cost) + QStringLiteral(" · ") +
                                   counted(op.days, nouns::day));
    chances.push_back(QString::number(op.chance) + u'%');
  }
  const QString title = QStringLiteral("تجسس على ") + qtext(controller.state().nameOf(country));
  // The window or the game can go away while the list or the question is open. A QPointer turns
  // null when its object is destroyed, so each callback can test both before using them; a plain
  // reference would dangle.
  const QPointer<QWidget> place(context);
  const QPointer<GameController> target(&controller);
  showGameSheet(
      context,
      [title, rows, chances](SheetRoute& route) -> QWidget* {
        QWidget* sheet =
            _pickList(route, title, "visibility", Kit::sky, QStringLiteral("spy-op-"), rows, chances);
        sheet->setObjectName(QStringLiteral("spy-sheet"));
        return sheet;
      },
      0.7,
      [place, target, country, ops](std::optional<QVariant> picked) {
        if (!picked || !stillShown(place) || !target) return;
        // The position refers to the captured copy of the list, so it still fits if the operations
        // on offer have changed since. The question's text is then built from the game as it is
        // now.
        const DossierIntelView op = ops.at(static_cast<std::size_t>(picked->toInt()));
        DialogService::current().confirm(place,
                                         {.title = op.name,
                                          .text = confirmOpText(*target, country, op),
                                          .accept = QStringLiteral("تنفيذ"),
                                          .cancel = QStringLiteral("إلغاء")},
                                         [place, target, country, op](bool yes) {
                                           // Tested once more, because time has passed again while
                                           // the question was open.
                                           if (yes && stillShown(place) && target)
                                             runAct(place, *target, GameCommand::intel(country, op.op));
                                         });
      });
}

// Takes one of three paths: with no army a toast, with one army the deploy sheet at once, with
// several a list to pick from first. Both ways to the deploy sheet use the same destination,
// worked out before the list opens.
void sendArmyToCountry(QWidget* context, GameController& controller, int country) {
  const std::vector<ArmyChoiceView> armies = armyChoices(controller);
  if (armies.empty()) return showToast(context, qtext(kNoArmies), true);
  const std::int64_t anchor = countryAnchor(controller.state(), country);
  if (armies.size() == 1)
    return navigate(context, &controller, ShowDeploySheet{.army = armies.front().army, .dest = anchor});
  std::vector<std::pair<QString, QString>> rows;
  for (const ArmyChoiceView& a : armies) rows.emplace_back(a.name, a.line);
  const QString title =
      QStringLiteral("أي جيش يذهب إلى ") + qtext(controller.state().nameOf(country)) + QStringLiteral("؟");
  const QPointer<QWidget> place(context);
  const QPointer<GameController> target(&controller);
  showGameSheet(
      context,
      [title, rows](SheetRoute& route) -> QWidget* {
        QWidget* sheet =
            _pickList(route, title, "military_tech", Kit::red, QStringLiteral("army-pick-"), rows, {});
        sheet->setObjectName(QStringLiteral("army-pick-sheet"));
        return sheet;
      },
      0.6,
      [place, target, armies, anchor](std::optional<QVariant> picked) {
        // An empty pick means that no row was chosen, and nothing follows.
        if (!picked || !stillShown(place) || !target) return;
        // The id comes from the list as it was shown, so an army that joined or left in the
        // meantime does not shift the choice to another row.
        navigate(place, target.data(),
                 ShowDeploySheet{.army = armies.at(static_cast<std::size_t>(picked->toInt())).army,
                                 .dest = anchor});
      });
}

void showCountryOnMap(QWidget* context, GameController& controller, int country) {
  // The map is opened at the country's anchor province first, and the focus is set on the country
  // after that.
  navigate(context, &controller, OpenMap{.province = countryAnchor(controller.state(), country)});
  focusCountry(controller, country);
}

void showCountryActions(QWidget* context, GameController& controller, int country, bool inThread,
                        std::function<void()> done) {
  const GameState& s = controller.state();
  // The player's own country and any index outside 0 to n - 1 open nothing, yet done still runs,
  // so a caller that waits for the end of the sheet can go on. It is tested first because calling
  // an empty std::function throws.
  if (country == s.player || country < 0 || country >= s.n()) {
    if (done) done();
    return;
  }
  showPanelSheet(
      context, controller, 0.62,
      [country, inThread](GameController& controller) -> QWidget* {
        // The body is built before the sheet around it, since the title and the flag are read from
        // the body's view. The controller here is the one handed in by showPanelSheet and hides
        // the outer name; the builder itself captures just two plain values.
        auto* body = new CountryActionsActions(controller, country, inThread);
        return namedGameSheet(QStringLiteral("country-actions"),
                              {.title = body->view().title, .flagOf = body->view().flag, .child = body});
      },
      std::move(done));
}

void registerCountryActions(Navigator& navigator) {
  addGameEntry<ShowCountryActions>(
      navigator, [](QWidget* window, GameController& controller, const ShowCountryActions& entry, auto done) {
        // Passing done along means that it also runs when the country is turned away and no sheet
        // opens.
        showCountryActions(window, controller, static_cast<int>(entry.country), entry.inThread, done);
      });
}

}  // namespace dravik
