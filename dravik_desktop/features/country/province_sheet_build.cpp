// The province sheet's build menu: the category chips and a card a building type, each
// with its cost, its reasons when it cannot be built, and the start button.
#include <QBoxLayout>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <algorithm>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/country/province_sheet.h"
#include "features/economy/land_sheet.h"
#include "features/navy_air/nuclear_memorial.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/services/audio_service.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "model/enum_table.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

/// A rounded box with a border, around its layout.
class PvBox : public QWidget {
 public:
  PvBox(QColor border, QWidget* parent) : QWidget(parent), border_(std::move(border)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An invalid colour gives a box without a border.
    painter.setPen(border_.isValid() ? QPen(border_, 1) : QPen(Qt::NoPen));
    painter.setBrush(eraCardColor());
    // A pen 1 pixel wide is centred on its path, so the half pixel inset keeps the whole stroke
    // inside the widget: at a width of 100 the path runs from 0.5 to 99.5 and the line fills 0 to
    // 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }

 private:
  QColor border_;
};

}  // namespace

// ---- The build menu -------------------------------------------------------------------------------

BuildOption::BuildOption(GameController& controller, const BuildOptionView& option, QWidget* answers,
                         std::function<void()> started, QWidget* parent)
    : QWidget(parent) {
  const QString key = qtext(toName(option.type));
  setObjectName(QStringLiteral("build-card-") + key);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* card =
      new PvBox(option.allowed ? withAlpha(provinceAccent(), 0.75) : withAlpha(Kit::grey, 0.25), this);
  frame->addWidget(card);
  // The card owns the effect once it is set, and the effect fades all that the card holds, the
  // button and the refusal included.
  if (!option.allowed) {
    auto* faded = new QGraphicsOpacityEffect(card);
    faded->setOpacity(0.62);
    card->setGraphicsEffect(faded);
  }
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(12, 10, 12, 10);
  inside->setSpacing(6);

  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  top->addWidget(
      new IconView(buildingIcon(option.type), 24, argb(option.allowed ? provinceAccent() : Kit::grey), card));
  top->addWidget(new LineText(option.name, 14.5, 800, Qt::white, card), 1);
  // A press can come after the controller or the answers' widget is gone, hence the guarded
  // pointers. Command and text are copied because `option` is a reference that need not outlive
  // the constructor.
  const QPointer<GameController> target(&controller);
  const QPointer<QWidget> place(answers);
  const GameCommand command = option.command;
  const QString success = option.success;
  auto* press = new PrimaryButton(
      {.label = option.button,
       .action = option.allowed ? std::function<void()>([target, place, command, success, started] {
         if (!target || !place) return;
         // The continuation is bound to the application object, not to this card, so the answer
         // still arrives when the card has been swapped out meanwhile.
         runAct(place, *target, command, {.success = success})
             .then(QCoreApplication::instance(), [place, started](bool ok) {
               // Reached by a success alone, while the answers' widget is still on show. BuildMenu
               // passes its rebuild as `started`, which may replace this very card.
               if (ok && stillShown(place) && started) started();
             });
       })
                                : std::function<void()>(),
       .icon = iconNamed("construction"),
       .color = argb(provinceAccent()),
       .compact = true},
      card);
  press->setObjectName(QStringLiteral("build-") + key);
  press->setEnabled(option.allowed);
  top->addWidget(press);
  inside->addLayout(top);

  inside->addWidget(
      wrappedLabel(option.description, 12, 500, Kit::grey, QStringLiteral("build-text-") + key, card));
  auto* chips = new ChipWrap(6, card);
  chips->setObjectName(QStringLiteral("build-effects-") + key);
  // A tone that is neither good nor neutral passes false twice. Each chip joins the row by being
  // made its child.
  for (const BuildEffectView& e : option.effects)
    new EffectChip(e.text, e.tone == EffectTone::good, e.tone == EffectTone::neutral, chips);
  inside->addWidget(chips);
  if (option.refusal) {
    auto* why = new QHBoxLayout;
    why->setSpacing(6);
    why->addWidget(new IconView(iconNamed("info_outline"), 16, argb(Kit::amber), card), 0, Qt::AlignTop);
    why->addWidget(
        wrappedLabel(*option.refusal, 12, 600, Kit::amber, QStringLiteral("build-refusal-") + key, card), 1);
    inside->addLayout(why);
  }
}

// Lays out the fixed skeleton of chip row, status line and closing stretch. No card is made here;
// the first rebuild() fills the page.
BuildMenu::BuildMenu(GameController& controller, int province, std::optional<BuildingCategory> category,
                     QWidget* parent)
    : QWidget(parent), controller_(&controller), state_(controller, province, category) {
  setObjectName(QStringLiteral("build-menu"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  page_ = new LivePage(this);
  page_->setObjectName(QStringLiteral("build-menu-scroll"));
  frame->addWidget(page_);
  auto* page = new QWidget(page_->place());
  page->setObjectName(QStringLiteral("build-menu-page"));
  column_ = new QVBoxLayout(page);
  column_->setContentsMargins(14, 8, 14, 18);
  column_->setSpacing(10);
  // An empty placeholder, so that the first rebuild has a widget for _pvSwap to replace.
  chips_ = new QWidget(page);
  column_->addWidget(chips_);
  status_ = wrappedLabel(QString(), 12.5, 600, Kit::grey, QStringLiteral("build-status"), page);
  column_->addWidget(status_);
  column_->addStretch(1);
  page_->setPage(page);
}

void BuildMenu::setCategory(BuildingCategory category) {
  state_.setCategory(category);
  rebuild();
}

// Does nothing while the menu is up to date; rebuild() clears the flag.
void BuildMenu::refresh() {
  if (stale_) rebuild();
}

namespace {

/// Puts `next` where `old` stands in `column`; `old` goes later, as the control whose press
/// started the rebuild may still be on its call stack.
void _pvSwap(QVBoxLayout* column, QWidget* old, QWidget* next) {
  // replaceWidget hands back the layout item of the old widget, which the caller has to delete;
  // the widget itself lives on.
  delete column->replaceWidget(old, next);
  // The old widget remains a child of the page until the event loop deletes it, so it is hidden to
  // keep it from showing outside the layout.
  old->hide();
  old->deleteLater();
  next->show();
}

}  // namespace

void BuildMenu::rebuild() {
  if (!controller_ || controller_->disposed()) return;
  stale_ = false;
  GameController& controller = *controller_;
  BuildMenuView view = state_.view();
  // An unchanged view ends the work here and leaves the widgets in place.
  if (shown_ && *shown_ == view) return;
  QWidget* page = page_->page();

  if (!shown_ || shown_->chips != view.chips) {
    auto* chips = new ChipWrap(6, page);
    chips->setObjectName(QStringLiteral("build-chips"));
    const QPointer<BuildMenu> self(this);
    for (const BuildChipView& chip : view.chips) {
      // Copied because the press comes after `chip`, a reference into the local view, is gone.
      const BuildingCategory category = chip.category;
      auto* button = new ChoiceChip({.label = chip.label,
                                     .selected = chip.selected,
                                     .onTap =
                                         [self, category] {
                                           sfx(Sfx::tap);
                                           // Queued: the chip that was tapped goes with the row it stands in.
                                           if (self)
                                             QMetaObject::invokeMethod(
                                                 self.data(),
                                                 [self, category] {
                                                   if (self) self->setCategory(category);
                                                 },
                                                 Qt::QueuedConnection);
                                         },
                                     .color = argb(provinceAccent())},
                                    chips);
      button->setObjectName(QStringLiteral("build-chip-") + chip.key);
    }
    _pvSwap(column_, chips_, chips);
    chips_ = chips;
  }
  if (status_->text() != view.status) status_->setText(view.status);

  // A card stays while its view is the same; a day that only moves the treasury redraws none.
  const QPointer<BuildMenu> self(this);
  // After a rebuild cards_ and shown_->options have the same length and order. An empty shown_
  // goes with no cards, so testing i against `before` also guards the access to shown_. With 5
  // cards and 3 new options, the first 3 are compared and the last 2 removed below; with 7
  // options, those at 5 and 6 are appended.
  const std::size_t before = cards_.size();
  for (std::size_t i = 0; i < view.options.size(); ++i) {
    if (i < before && shown_->options[i] == view.options[i]) continue;
    auto* card = new BuildOption(
        controller, view.options[i], this,
        [self] {
          if (self) self->rebuild();
        },
        page);
    if (i < before) {
      _pvSwap(column_, cards_[i], card);
      cards_[i] = card;
    } else {
      // With no cards yet the column holds chip row, status and stretch, so count() is 3 and the
      // first card goes in at 2.
      column_->insertWidget(column_->count() - 1, card);  // before the closing stretch
      card->show();
      cards_.push_back(card);
    }
  }
  for (std::size_t i = view.options.size(); i < before; ++i) {
    // removeWidget takes the card out of the layout without deleting it. Deletion waits, because
    // one of these cards may have started this rebuild.
    column_->removeWidget(cards_[i]);
    cards_[i]->hide();
    cards_[i]->deleteLater();
  }
  cards_.resize(view.options.size());
  // Stored last, since the comparisons above need the previous view; `view` must not be read after
  // the move.
  shown_ = std::move(view);
}

}  // namespace dravik
