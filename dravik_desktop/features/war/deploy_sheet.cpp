/*
 * Keeps a few choices (country, destination, search text) and redraws the planner from them when
 * one changes or the game reports a change; the step on screen is derived from those choices, not
 * stored. Each rebuild looks the army up by id, asks the planning functions for fresh rows and
 * cards, builds the page for the current step and swaps the new sheet into the frame. Taps lead
 * back into the choosing methods, which alter the choices and rebuild, so control runs in a
 * circle. The march, the access request and the map pick answer later, so their callbacks hold
 * guarded pointers and check them before touching the planner. Typing in the search box is the
 * exception: it refills the country list in place.
 */
#include "features/war/deploy_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/strike_target_sheet.h"
#include "features/war/deploy_sheet_view.h"
#include "features/war/deploy_step_bar.h"
#include "game/act.h"
#include "game/assessment_box.h"
#include "game/game_controller.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/haptics.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

QString _deployCountryName(const GameState& state, int country) {
  return qtext(state.nameOf(country));
}

Icon _deployModeIcon(DeployMode mode) {
  // 1200 marches on foot and sails; it has no air way.
  if (isMedieval()) return iconNamed(mode == DeployMode::sea ? "sailing" : "directions_walk");
  switch (mode) {
    case DeployMode::land:
      return iconNamed("directions_car");
    case DeployMode::sea:
      return iconNamed("directions_boat");
    case DeployMode::air:
      return iconNamed("flight");
  }
  // Reached only by a value outside the three enumerators; it then gets the land icon.
  return iconNamed("directions_car");
}

/// A rounded card in the plan's colour; the fastest one has the thicker border.
class DeployPlanFrame : public QWidget {
 public:
  DeployPlanFrame(QColor color, bool strong, QWidget* parent)
      : QWidget(parent), color_(color), strong_(strong) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = strong_ ? 2 : 1;
    p.setPen(QPen(withOpacity(color_, strong_ ? 0.9 : 0.45), w));
    p.setBrush(withOpacity(color_, 0.08));
    // A pen is centred on its path, so the rectangle shrinks by half the pen width on each side.
    // With the 2 px border it moves in by 1 px; without that the outer half of the line would be
    // cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 14, 14);
  }

 private:
  QColor color_;
  bool strong_;
};

// The mode's name goes into the object names of the card and its labels, so they stay distinct as
// long as no two cards share a mode. `go` is used only for a feasible plan and is dropped
// otherwise.
QWidget* _deployPlanCard(const PlanCard& card, std::function<void()> go, QWidget* parent) {
  const QString key = QStringLiteral("deploy-plan-") + qtext(toName(card.plan.mode));
  auto* frame = new DeployPlanFrame(card.color, card.fastest, parent);
  frame->setObjectName(key);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  auto* tile = new QLabel(frame);
  tile->setFixedSize(40, 40);
  tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;")
                          .arg(withOpacity(card.color, 0.18).name(QColor::HexArgb)));
  auto* tileRow = new QHBoxLayout(tile);
  tileRow->setContentsMargins(0, 0, 0, 0);
  tileRow->addWidget(new IconView(_deployModeIcon(card.plan.mode), 24, card.color, tile), 0, Qt::AlignCenter);
  // Top alignment keeps the tile beside the heading when the optional lines make the card taller.
  row->addWidget(tile, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(plainLabel(card.label, 15, 800, Qt::white, frame));
  if (card.fastest) {
    QLabel* badge = plainLabel(QStringLiteral("الأسرع"), 11, 800, argb(Kit::amber), frame);
    badge->setObjectName(key + QStringLiteral("-fastest"));
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px; padding: 1px 6px;")
                             .arg(withOpacity(argb(Kit::amber), 0.18).name(QColor::HexArgb)));
    head->addWidget(badge);
  }
  head->addStretch(1);
  texts->addLayout(head);
  // Captures by reference, which holds because it is called only while this function runs; it must
  // not be handed to a signal.
  const auto line = [&](const QString& text, unsigned int colour, const QString& name) {
    QLabel* label = wrappedLabel(text, 12.5, 600, colour, key + name, frame);
    texts->addWidget(label);
  };
  // An infeasible plan still gets its card, with this line in grey, and the optional lines below
  // are added only when the plan has them.
  line(card.line, card.feasible() ? 0xFFFFFFFF : Kit::grey, QStringLiteral("-line"));
  if (card.tripsLine) line(*card.tripsLine, Kit::sky, QStringLiteral("-trips"));
  if (card.suppliesLine) line(*card.suppliesLine, Kit::amber, QStringLiteral("-supplies"));
  if (card.shortLine) line(*card.shortLine, Kit::red, QStringLiteral("-short"));
  row->addLayout(texts, 1);

  // Without the button an infeasible card has no way to start the march.
  if (card.feasible()) {
    auto* button = new PrimaryButton(
        {.label = QStringLiteral("انطلق"), .action = std::move(go), .color = card.color, .compact = true},
        frame);
    button->setObjectName(QStringLiteral("deploy-go-") + qtext(toName(card.plan.mode)));
    row->addWidget(button, 0, Qt::AlignVCenter);
  }
  return frame;
}

Icon _deployPlaceIcon(DeployPlaceRow::Icon icon) {
  switch (icon) {
    case DeployPlaceRow::Icon::base:
      return iconNamed("flag");
    case DeployPlaceRow::Icon::capital:
      return iconNamed("account_balance");
    case DeployPlaceRow::Icon::city:
      return iconNamed("location_city");
  }
  return iconNamed("location_city");
}

QColor _deployPlaceColor(DeployPlaceRow::Icon icon) {
  switch (icon) {
    case DeployPlaceRow::Icon::base:
      return argb(Kit::teal);
    case DeployPlaceRow::Icon::capital:
      return argb(Kit::amber);
    case DeployPlaceRow::Icon::city:
      return argb(Kit::sky);
  }
  return argb(Kit::sky);
}

/// A tappable card row: a leading view, a bold name over a small line, an optional trailing icon.
EraCardButton* _deployRow(QWidget* lead, const QString& name, const QString& line,
                          std::optional<std::pair<Icon, QColor>> trail, std::function<void()> choose,
                          QWidget* parent) {
  auto* card = new EraCardButton(std::move(choose), parent);
  card->setText(name);
  card->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(12, 9, 12, 9);
  row->setSpacing(10);
  // Callers create the leading view without a parent; from here on the card owns it and deletes
  // it.
  lead->setParent(card);
  row->addWidget(lead);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(name, kitFont(14.5, 800), Qt::white, card));
  texts->addWidget(new LineText(line, kitFont(12, 500), argb(Kit::grey), card));
  row->addLayout(texts, 1);
  if (trail) row->addWidget(new IconView(trail->first, 20, trail->second, card));
  return card;
}

}  // namespace

// ---- The planner ----------------------------------------------------------------------------------

DeployState::DeployState(Deploy deploy, SheetRoute* route, QWidget* parent)
    : QWidget(parent), deploy_(std::move(deploy)), route_(route) {
  setObjectName(QStringLiteral("deploy-sheet"));
  frame_ = new QVBoxLayout(this);
  frame_->setContentsMargins(0, 0, 0, 0);
  if (deploy_.dest && deploy_.controller) {
    // The destination is taken as given, even when the province turns out to have no usable
    // country. step() is then 2 and the planner opens on the ways.
    destination_ = deploy_.dest;
    const GameState& state = deploy_.controller->state();
    const int p = *deploy_.dest;
    // Nobody's land leaves the country unchosen: the places need a real country.
    country_ = p >= 0 && static_cast<std::size_t>(p) < state.provinces.size()
                   ? state.provinces[static_cast<std::size_t>(p)].controller()
                   : -1;
  }
  if (deploy_.controller)
    connect(deploy_.controller.data(), &GameController::changed, this, [this] {
      // The controller may still exist but already be disposed, and rebuild() itself checks only
      // that it exists, so both conditions are tested here.
      if (deploy_.controller && !deploy_.controller->disposed()) rebuild();
    });
  rebuild();
}

int DeployState::step() const {
  // The destination is tested first, so it wins over the country. Opened on nobody's land,
  // country_ is -1 and the step is still 2; going back to step 1 clears the destination, and with
  // no country the result is step 0, the country list.
  return destination_ ? 2 : country_ >= 0 ? 1 : 0;
}

const Army* DeployState::liveArmy() const {
  // Returns a pointer for use within the current call only. No member or callback keeps it, since
  // the army can be gone by the next game change; callbacks keep the id and ask again.
  return deploy_.controller ? deploy_.controller->sim().index.armyById(deploy_.army) : nullptr;
}

void DeployState::chooseCountry(int country) {
  country_ = country;
  // A destination left standing would hold step() at 2 and skip the places of the newly chosen
  // country.
  destination_.reset();
  rebuild();
}

void DeployState::chooseDestination(int province) {
  // Leaves country_ alone: the place rows and the map's validator offer only places that go with
  // the country already chosen.
  destination_ = province;
  rebuild();
}

void DeployState::back(int step) {
  // Only a real step back counts. On step 1, back(1) and back(2) do nothing, while back(0) clears
  // the country and returns to the list.
  if (step >= this->step()) return;
  if (step == 0) country_ = -1;
  destination_.reset();
  rebuild();
}

void DeployState::setSearch(const QString& text) {
  search_ = text.trimmed();
  // While the country list is on screen only its rows are replaced, so the field being typed in,
  // with its caret and focus, is left untouched. A full rebuild would create a new field at every
  // keystroke.
  if (const Army* army = liveArmy(); army && countryList_ && step() == 0)
    _fillCountries(*army);
  else
    rebuild();
}

QSize DeployState::sizeHint() const {
  // The large height makes the sheet fill up to the limit it is opened with; only the width comes
  // from the layout.
  return {QWidget::sizeHint().width(), 4000};
}

void DeployState::rebuild() {
  if (!deploy_.controller) return;
  // A game day may arrive while the player types: the new field takes the focus back.
  auto* typing = qobject_cast<QLineEdit*>(focusWidget());
  const bool searching = typing && typing->objectName() == QStringLiteral("deploy-search");
  // Read before the new sheet is built, because the old field is replaced along with its sheet.
  const int cursor = searching ? typing->cursorPosition() : 0;

  const Army* army = liveArmy();
  // A null army is passed on as it is. The other branch below dereferences `army`, so it relies on
  // the header reporting `gone` whenever there is none.
  const DeployHeader header = deployHeader(*deploy_.controller, army);
  // The pointer refers to a layout inside the old sheet. It is cleared here and set again only by
  // _countries(), so on the other steps setSearch() cannot write into a list that no longer
  // belongs to the page.
  countryList_ = nullptr;
  QWidget* body = nullptr;
  if (header.gone) {
    auto* hint = new EmptyHint(QStringLiteral("الجيش لم يعد موجوداً"), iconNamed("search_off"));
    hint->setObjectName(QStringLiteral("deploy-gone"));
    body = hint;
  } else {
    body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(14, 0, 14, 8);
    column->setSpacing(10);
    auto* where = new QHBoxLayout;
    where->setSpacing(6);
    where->addWidget(new IconView(iconNamed("place"), 16, argb(Kit::grey), body));
    auto* whereLine = new LineText(header.whereLine, kitFont(12.5, 600), argb(Kit::grey), body);
    whereLine->setObjectName(QStringLiteral("deploy-where"));
    where->addWidget(whereLine, 1);
    column->addLayout(where);
    QPointer<DeployState> self(this);
    column->addWidget(deployStepBar({.current = step(),
                                     .back =
                                         [self](int s) {
                                           if (self) self->back(s);
                                         }},
                                    body));
    // Each page is built without a parent and joins the body right after. The step is read afresh,
    // so the page always matches the choices held at this moment.
    QWidget* page = step() == 2 ? _options(*army) : step() == 1 ? _cities(*army) : _countries(*army);
    page->setParent(body);
    column->addWidget(page, 1);
  }
  auto* sheet = new GameSheet({.title = header.title,
                               .icon = iconNamed(header.gone ? "directions_walk" : "near_me"),
                               .iconColor = argb(Kit::amber),
                               .child = body});
  sheet->setObjectName(QStringLiteral("deploy-sheet-frame"));
  swapStepSheet(frame_, shown_, sheet, isVisible());
  if (searching)
    if (auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("deploy-search"))) {
      // Done after the swap, when the new field is in place. The caret comes second to return to
      // where the player was typing; QLineEdit limits it to the text's length. On steps without a
      // search box findChild gives null and nothing happens.
      field->setFocus();
      field->setCursorPosition(cursor);
    }
}

QWidget* DeployState::_countries(const Army& army) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("deploy-countries"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLineEdit* field = addSearchBox(column, page, QStringLiteral("deploy-search-box"),
                                  QStringLiteral("deploy-search"), QStringLiteral("ابحث عن دولة"));
  // Must come before the connection below. The list is not set yet at this point, so a textChanged
  // from this call would send setSearch() into rebuild(), which would build this page again and
  // repeat without end.
  field->setText(search_);
  QPointer<DeployState> self(this);
  connect(field, &QLineEdit::textChanged, this, [self](const QString& text) {
    if (self) self->setSearch(text);
  });
  QVBoxLayout* list = nullptr;
  QScrollArea* scroll = scrollingColumn(list, 0, page);
  scroll->setObjectName(QStringLiteral("deploy-country-list"));
  list->setSpacing(6);
  // Has to be set before _fillCountries(), which reads the list from this member.
  countryList_ = list;
  column->addWidget(scroll, 1);
  _fillCountries(army);
  return page;
}

void DeployState::_fillCountries(const Army& army) {
  QVBoxLayout* list = countryList_;
  QWidget* inner = list->parentWidget();
  // takeAt() hands the layout item over, and deleting it does not delete the widget it holds, so
  // the two are released separately. The trailing stretch has no widget and goes here too;
  // otherwise one more would pile up at each refill.
  while (QLayoutItem* item = list->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // deleteLater() acts only once control is back in the event loop. Until then a visible old
      // row would still be drawn, over the new ones.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  QPointer<DeployState> self(this);
  for (const DeployCountryRow& row : deployCountryRows(*deploy_.controller, army, search_)) {
    // A row with a header yields only the group's label and no card.
    if (row.header) {
      QLabel* header = plainLabel(*row.header, 12.5, 800, argb(Kit::grey), inner);
      header->setObjectName(QStringLiteral("deploy-group-") + QString::number(static_cast<int>(row.group)));
      list->addWidget(header);
      continue;
    }
    // Copied because the row belongs to a list that ends with this loop, while the card's callback
    // lives on.
    const int country = row.country;
    // The lock is only a sign: the card can still be tapped and leads to the country's places like
    // the others, and the ways page can then offer the access request.
    const bool locked = row.group == DeployGroup::other;
    EraCardButton* card = _deployRow(
        new CountryFlag(row.id, 20, argb(Kit::grey)), row.name, row.subtitle,
        std::pair{iconNamed(locked ? "lock" : "chevron_left"), deployGroupColor(row.group)},
        [self, country] {
          if (self) self->chooseCountry(country);
        },
        inner);
    card->setObjectName(QStringLiteral("deploy-country-") + row.id);
    list->addWidget(card);
  }
  list->addStretch(1);
}

// Called on step 1 only, so country_ is not negative here.
QWidget* DeployState::_cities(const Army& army) {
  const GameState& state = deploy_.controller->state();
  const int country = country_;
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("deploy-places"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel* title = plainLabel(QStringLiteral("اختر المدينة في ") + _deployCountryName(state, country), 15, 800,
                             Qt::white, page);
  title->setObjectName(QStringLiteral("deploy-places-title"));
  column->addWidget(title);
  QPointer<DeployState> self(this);
  auto* fromMap = new GhostButton({.label = QStringLiteral("اختر من الخريطة"),
                                   .action =
                                       [self, country] {
                                         if (self) self->_pickOnMap(country);
                                       },
                                   .icon = iconNamed("map"),
                                   .compact = true},
                                  page);
  fromMap->setObjectName(QStringLiteral("deploy-from-map"));
  // Leading alignment keeps the button at its own width and follows the layout direction: on the
  // right in a right-to-left layout, on the left otherwise.
  column->addWidget(fromMap, 0, Qt::AlignLeading);
  QVBoxLayout* list = nullptr;
  QScrollArea* scroll = scrollingColumn(list, 0, page);
  scroll->setObjectName(QStringLiteral("deploy-place-list"));
  list->setSpacing(6);
  QWidget* inner = list->parentWidget();
  for (const DeployPlaceRow& row : deployPlaceRows(*deploy_.controller, army, country)) {
    const int province = row.province;
    EraCardButton* card = _deployRow(
        new IconView(_deployPlaceIcon(row.icon), 22, _deployPlaceColor(row.icon)), row.name, row.subtitle,
        std::nullopt,
        [self, province] {
          if (self) self->chooseDestination(province);
        },
        inner);
    card->setObjectName(QStringLiteral("deploy-place-") + QString::number(province));
    list->addWidget(card);
  }
  list->addStretch(1);
  column->addWidget(scroll, 1);
  return page;
}

QWidget* DeployState::_options(const Army& army) {
  // Requires a destination; rebuild() calls this only when step() is 2, which means one is set.
  const int destination = *destination_;
  // Planned anew at each rebuild, so the cards follow the game as the days pass.
  const DeployWays ways = deployWays(*deploy_.controller, army, destination);
  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 0);
  scroll->setObjectName(QStringLiteral("deploy-ways"));
  column->setSpacing(10);
  QWidget* inner = column->parentWidget();
  QLabel* line = plainLabel(ways.destinationLine, 16, 800, Qt::white, inner);
  line->setWordWrap(true);
  line->setObjectName(QStringLiteral("deploy-destination"));
  column->addWidget(line);
  if (ways.assessStrength)
    column->addWidget(new AssessmentBox(*deploy_.controller, destination, *ways.assessStrength, inner));
  QPointer<DeployState> self(this);
  const std::int64_t armyId = army.id;
  for (const PlanCard& card : ways.cards) {
    // The callback takes the mode, destination and army id by value, since the card and the army
    // reference may not outlive this call.
    const DeployMode mode = card.plan.mode;
    column->addWidget(_deployPlanCard(
        card,
        [self, armyId, destination, mode] {
          if (!self) return;
          // The army is looked up again at the moment of the tap; if it has gone since the card
          // was drawn, the tap does nothing.
          if (const Army* a = self->liveArmy(); a && a->id == armyId) self->_go(*a, destination, mode);
        },
        inner));
  }
  if (!ways.access.empty()) {
    auto* title = new SectionTitle(QStringLiteral("افتح الطريق"), iconNamed("lock_open"), nullptr,
                                   argb(Kit::violet), inner);
    title->setObjectName(QStringLiteral("deploy-open-way"));
    column->addWidget(title);
    column->addWidget(wrappedLabel(
        isMedieval() ? QStringLiteral("اتفاق المرور العسكري يسمح لجيوشك بعبور أرض الدولة.")
                     : QStringLiteral("اتفاق المرور العسكري يسمح لجيوشك بعبور أرض الدولة والهبوط فيها جواً."),
        12, 500, Kit::grey, QStringLiteral("deploy-open-way-text"), inner));
    const GameState& state = deploy_.controller->state();
    for (const DeployAccessRow& row : ways.access) {
      const int country = row.country;
      auto* ask = new GhostButton({.label = row.label,
                                   .action =
                                       [self, country] {
                                         if (self) self->_ask(country);
                                       },
                                   .icon = iconNamed("handshake"),
                                   .color = argb(Kit::violet)},
                                  inner);
      // The country's atlas id is used in the name only when the index lies in the list. An index
      // of -1 falls back to the number and gives "deploy-access--1" instead of reading outside the
      // list.
      const bool known =
          country >= 0 && static_cast<std::size_t>(country) < state.atlasRef().countries.size();
      ask->setObjectName(QStringLiteral("deploy-access-") +
                         (known ? qtext(state.atlasRef().countries[static_cast<std::size_t>(country)].id)
                                : QString::number(country)));
      column->addWidget(ask);
    }
  }
  column->addStretch(1);
  return scroll;
}

void DeployState::_go(const Army& army, int destination, DeployMode mode) {
  if (!deploy_.controller) return;
  haptic(Haptic::medium);
  QPointer<DeployState> self(this);
  // Copied out of the member so that the completion can test the route without going through the
  // planner, which may be gone by then.
  QPointer<SheetRoute> route = route_;
  // No success text of ours: the engine's "… تتحرك …" or its refusal is the toast.
  runAct(this, *deploy_.controller, GameCommand::deploy(army.id, destination, mode))
      .then(this, [self, route](bool ok) {
        // Closes only after an accepted order. A refusal leaves the planner open on the same ways,
        // and a planner that is hidden when the answer comes stays as it is.
        if (ok && route && self && self->isVisible()) route->close();
      });
}

void DeployState::_ask(int country) {
  if (!deploy_.controller) return;
  QPointer<DeployState> self(this);
  requestAccess(this, *deploy_.controller, country).then(this, [self](bool) {
    // The result is ignored on purpose of the redraw: whatever the answer, the ways are planned
    // again from the current state. A hidden planner is skipped.
    if (self && self->isVisible()) self->rebuild();
  });
}

void DeployState::_pickOnMap(int country) {
  if (!deploy_.controller) return;
  const GameState& state = deploy_.controller->state();
  // at() checks the index and throws for one outside the list. The button that leads here exists
  // only on step 1, where a country is chosen.
  const CountryDef& def = state.atlasRef().countries.at(static_cast<std::size_t>(country));
  const QString name = qtext(def.nameAr);
  const QPointer<GameController> target(deploy_.controller);
  MapPick pick{.prompt = QStringLiteral("اختر الوجهة في ") + name,
               .validator = [target, country, name](std::int64_t province) -> std::optional<QString> {
                 // Reads the state at the time of each check, so a province that changed hands
                 // while the map is open is judged by its present controller. An empty result
                 // accepts the place; a vanished controller, an index outside the list or another
                 // country's province gets the message. With 500 provinces, -1 and 500 are both
                 // refused.
                 const GameState* s = target ? &target->state() : nullptr;
                 if (s && province >= 0 && static_cast<std::size_t>(province) < s->provinces.size() &&
                     s->provinces[static_cast<std::size_t>(province)].controller() == country)
                   return std::nullopt;
                 return QStringLiteral("اختر مكاناً داخل ") + name;
               },
               .confirmLabel = QStringLiteral("هنا")};
  // The map is a page below the sheet: the planner steps aside while it is open and comes back as it was.
  QPointer<SheetRoute> route(route_);
  QPointer<DeployState> self(this);
  if (route) route->hide();
  // The map opens from the screen below when that still exists, because the planner's own sheet
  // has just been hidden; the planner itself is the fallback.
  QWidget* from = deploy_.context ? deploy_.context.data() : this;
  navigate(from, deploy_.controller.data(),
           OpenMap{.province = def.capitalProvince, .zoom = 3, .pick = std::move(pick)},
           [route, self](std::optional<std::int64_t> province) {
             if (!route || !self) return;
             // The sheet is shown first, since the visibility test below would fail on a hidden
             // one. Leaving the map without a pick brings the planner back with its choices
             // unchanged.
             route->show();
             route->raise();
             if (province && self->isVisible()) self->chooseDestination(static_cast<int>(*province));
           });
}

void showDeploySheet(QWidget* context, GameController& controller, std::int64_t army,
                     std::optional<std::int64_t> dest, std::function<void()> done) {
  // The caller's 64-bit province is narrowed to int here, and an absent one stays absent, which
  // opens the planner on the countries.
  Deploy deploy{.controller = &controller,
                .army = army,
                .dest = dest ? std::optional<int>(static_cast<int>(*dest)) : std::nullopt,
                .context = context};
  // The content is built by the callback because the planner needs the route it sits in, both to
  // close it after an order and to hide it during a map pick. The settings are captured by value,
  // as this function may have returned by then.
  showGameSheetThen(
      context, [deploy](SheetRoute& sheet) -> QWidget* { return new DeployState(deploy, &sheet); }, 0.92,
      std::move(done));
}

void registerDeploySheet(Navigator& navigator) {
  // Lets other screens open the planner by navigating to an entry; `done` is passed through, so
  // the navigation completes when the sheet closes.
  addGameEntry<ShowDeploySheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowDeploySheet& entry, auto done) {
        showDeploySheet(window, controller, entry.army, entry.dest, done);
      });
}

}  // namespace dravik
