/*
 * Turns a pending game event into a modal card and sends the player's choice back to the game.
 * eventDialogView looks the event up in the simulation's catalog and fills in its texts, and
 * showEventDialog lays them out in a scrolling card with one button per choice. A choice is
 * identified by its position alone, so the order of the list must stay the same from the catalog
 * through the view to the command. An event missing from the catalog is answered with the first
 * choice without showing a card. In each case the caller's done callback follows, once the event
 * is answered or the dialog could not be shown.
 */
#include "features/country/event_dialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>
#include <array>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "game/pending_mirror.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_route.h"
#include "ui/haptics.h"
#include "ui/navigator.h"
#include "ui/navigator_game_entry.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/event_system.h"
#include "engine/core/sim.h"
#include "model/events_state.h"
#include "model/game_state.h"
#include "rules/events.h"

namespace dravik {
namespace {

// This comes to 412 pixels. The card's fixed width and the height measurement in FitScroll both
// use it, and they must agree, or the wrapped text would be measured at one width and drawn at
// another.
constexpr int kContentWidth = 460 - 2 * 24;  // the card's widest, less the dialog box's margins

struct CategoryRow {
  std::string_view key;
  const char* label;
  unsigned int color;
};

// The keys are compared exactly, including case, with the category of an event definition. The
// size has to grow along with the rows: too many rows do not compile, while too large a size
// leaves blank rows at the end.
constexpr std::array<CategoryRow, 8> kCategories = {{
    {"natural", "كارثة طبيعية", 0xFF38BDF8},
    {"economic", "اقتصاد", 0xFFF59E0B},
    {"political", "سياسة داخلية", 0xFFA78BFA},
    {"security", "أمن", 0xFFEF4444},
    {"international", "شؤون دولية", 0xFF14B8A6},
    {"tech", "علوم وتقنية", 0xFF22D3EE},
    {"health", "صحة", 0xFF4ADE80},
    {"culture", "ثقافة ورياضة", 0xFFF472B6},
}};

/// The event's icon on a disc of its category's colour.
class Badge : public QWidget {
 public:
  Badge(Icon icon, QColor color, QWidget* parent) : QWidget(parent), color_(color) {
    setFixedSize(64, 64);
    auto* glyph = new IconView(icon, 32, color, this);
    // The 32 pixel icon is centred in the 64 pixel disc: (64 - 32) / 2 = 16 on each side.
    glyph->setGeometry(16, 16, 32, 32);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = color_;
    fill.setAlphaF(0.18);
    p.setPen(QPen(color_, 1.5));
    p.setBrush(fill);
    // The inset of one pixel leaves room for the outer half of the 1.5 pixel pen, which reaches
    // 0.75 beyond the path.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }

 private:
  QColor color_;
};

/// A scroll area as tall as its content, so the dialog box takes the whole card until the window is too
/// small.
class FitScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // QScrollArea limits its own size hint by the font's size, which would cut a long event short.
  // Here the content is asked for its height at the card's width, since wrapped text has no fixed
  // height of its own.
  QSize sizeHint() const override {
    const QWidget* w = widget();
    if (!w) return QScrollArea::sizeHint();
    const int h = w->hasHeightForWidth() ? w->heightForWidth(kContentWidth) : w->sizeHint().height();
    return {kContentWidth, h};
  }
  // The small minimum height lets a layout squeeze the area in a low window, where the card then
  // scrolls, while the width stays whole.
  QSize minimumSizeHint() const override { return {kContentWidth, 80}; }
};

QLabel* centredText(const QString& text, double size, int weight, const QColor& color, const char* name,
                    QWidget* parent) {
  QLabel* label = plainLabel(text, size, weight, color, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

}  // namespace

EventCategoryLook eventCategory(std::string_view category) {
  for (const CategoryRow& row : kCategories)
    if (row.key == category) return {QString::fromUtf8(row.label), row.color};
  // An unknown category still gives a usable look: an empty label and amber.
  return {QString(), Kit::amber};
}

std::optional<EventDialogView> eventDialogView(const Sim& sim, const PendingEvent& pending) {
  // No catalog, or an id the catalog does not know, gives nullopt, and the caller has to deal with
  // an event that cannot be displayed.
  const EventDef* def = sim.catalog ? sim.catalog->find(pending.eventId) : nullptr;
  if (!def) return std::nullopt;
  const EventSystem& events = sim.events();
  const int country = static_cast<int>(pending.country);
  const EventContext context = EventSystem::contextFor(pending);
  EventDialogView view{.category = eventCategory(def->category),
                       .title = qtext(events.fillText(def->titleAr, country, context)),
                       .body = qtext(events.fillText(def->bodyAr, country, context)),
                       .icon = iconFor(def->icon),
                       .medieval = sim.state.era == Era::medieval};
  // Choices are added in the catalog's order with none skipped, because the index of a row is what
  // is later sent as the answer. If there are none, the single acknowledging row added below
  // answers with index 0.
  for (const EventChoiceDef& choice : def->choices) {
    EventChoiceView row{.label = qtext(events.fillText(choice.labelAr, country, context))};
    for (const auto& [line, good] : events.describeChoice(choice, country))
      row.effects.emplace_back(qtext(line), good);
    view.choices.push_back(std::move(row));
  }
  // Nothing else would close a card without choices.
  if (view.choices.empty()) view.choices.push_back({.label = qtext(kEventAckText)});
  return view;
}

ChoiceButton::ChoiceButton(const EventChoiceView& choice, QColor color, bool medieval,
                           std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), color_(color), medieval_(medieval) {
  setCursor(Qt::PointingHandCursor);
  // The button's own text is not painted by paintEvent; the wrapped label below shows it. Setting
  // it still gives the button a name for accessibility tools.
  setText(choice.label);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Long labels wrap, so the height depends on the width. The parent layout calls heightForWidth
  // only when the size policy announces it, so the flag and the override belong together.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 11, 14, 11);
  column->setSpacing(6);
  QLabel* label = plainLabel(choice.label, 14, 800, Qt::white, this);
  label->setObjectName(QStringLiteral("event-choice-label"));
  label->setWordWrap(true);
  // The label and the chips let mouse events through, so a press anywhere on the card's row
  // reaches the button itself.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(label);
  if (!choice.effects.empty()) {
    auto* chips = new ChipWrap(6, this);
    chips->setObjectName(QStringLiteral("event-choice-effects"));
    chips->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const auto& [line, good] : choice.effects) {
      auto* chip = new EffectChip(line, good, false, chips);
      chip->setObjectName(QStringLiteral("event-chip"));
      chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    column->addWidget(chips);
  }
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

QSize ChoiceButton::sizeHint() const {
  return layout()->sizeHint();
}

int ChoiceButton::heightForWidth(int width) const {
  return layout()->totalHeightForWidth(width);
}

void ChoiceButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The fill follows the era, and a pressed button is drawn 25 percent lighter. The 0.7 inset is
  // half of the 1.4 pen, which keeps the outline inside the widget.
  QColor fill = medieval_ ? argb(kMedievalBrown) : eraCardColor();
  if (isDown()) fill = fill.lighter(125);
  p.setPen(QPen(color_, 1.4));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7), 12, 12);
}

void showEventDialog(QWidget* context, GameController& controller, const PendingEvent& pending,
                     std::function<void()> done) {
  const std::optional<EventDialogView> view = eventDialogView(controller.sim(), pending);
  const QPointer<GameController> target(&controller);
  // Sent, then taken off the local world at once online; single player the engine takes it off.
  auto answer = [target, pending](int choice) {
    // The event was captured by value, as the click comes long after the caller's reference may
    // have ended, and the controller may be gone by then too.
    if (!target) return;
    target->act(GameCommand::chooseEvent(pending, choice));
    dropAnsweredEvent(*target, pending);
  };
  if (!view) {
    // An event that cannot be displayed is answered with choice 0 so that it does not stay
    // pending, and done runs directly because there is no route to call it.
    answer(0);
    if (done) done();
    return;
  }
  haptic(Haptic::medium);

  auto* route = new DialogRoute(false, [done](const QVariant&) {
    if (done) done();
  });
  route->setObjectName(QStringLiteral("event-dialog"));
  QWidget* box = route->box();
  const QColor color = argb(view->category.color);

  auto* scroll = new FitScroll(box);
  makeClearScroll(scroll);
  // The card is made without a parent; setWidget hands it to the scroll area, which then owns it.
  // That happens after the layout is filled, so its size is known.
  auto* card = new QWidget;
  card->setObjectName(QStringLiteral("event-card"));
  card->setFixedWidth(kContentWidth);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new Badge(view->icon, color, card), 0, Qt::AlignHCenter);
  column->addSpacing(10);
  column->addWidget(centredText(view->category.label, 12, 800, color, "event-category", card));
  column->addSpacing(4);
  column->addWidget(centredText(view->title, 19, 900, Qt::white, "event-title", card));
  column->addSpacing(10);
  column->addWidget(centredText(view->body, 13.5, 500, argb(0xFFCBD5E1), "event-body", card));
  column->addSpacing(16);
  for (std::size_t i = 0; i < view->choices.size(); ++i) {
    const int choice = static_cast<int>(i);
    auto* button = new ChoiceButton(
        view->choices[i], color, view->medieval,
        [route, answer, choice] {
          // A second click while the route is already closed must not send another answer. The
          // answer goes out before close, so the event has been dealt with when the route's
          // callback runs done.
          if (route->closed()) return;
          haptic(Haptic::heavy);
          answer(choice);
          route->close();
        },
        card);
    button->setObjectName(QStringLiteral("event-choice-%1").arg(choice));
    if (i > 0) column->addSpacing(8);
    column->addWidget(button);
  }
  scroll->setWidget(card);
  route->content()->addWidget(scroll);
  if (!showDialogRoute(context, route)) {
    // A route that could not be shown leaves the event unanswered, but done still runs so the
    // caller can go on.
    if (done) done();
    return;
  }
  route->growIn();
}

void registerEventDialog(Navigator& navigator) {
  addGameEntry<ShowEventDialog>(
      navigator, [](QWidget* window, GameController& controller, const ShowEventDialog& entry, auto done) {
        showEventDialog(window, controller, entry.event, done);
      });
}

}  // namespace dravik
