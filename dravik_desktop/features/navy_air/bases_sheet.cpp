/*
 * Shows the player's bases as one scrolling page: those abroad, foreign ones on home soil when
 * there are some, and the base buildings at home. BasesSheet derives a plain view from the
 * controller, builds the page from that view alone, and repeats both steps whenever the controller
 * signals a change. Buttons leave through the navigator, a chooser sheet, a confirm dialog or a
 * command run with runAct. Cards are replaced while such a flow may still be open, so callbacks
 * hold ids and QPointers, and flows start from the long-lived sheet instead of a card.
 */
#include "features/navy_air/bases_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/bases_sheet_parts.h"
#include "features/navy_air/strike_target_sheet.h"
#include "features/navy_air/strikes_panel.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/rush.h"
#include "ui/chip_wrap.h"
#include "ui/count_slider.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/deploy_system.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "model/wars.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/units.h"

namespace dravik {
namespace {

// Building types other than the three tested here get the shield, so a new type still shows an
// icon.
const char* _basesBuildingIcon(BuildingType type) {
  if (type == BuildingType::airBase) return "local_airport";
  if (type == BuildingType::navalBase) return "anchor";
  if (type == BuildingType::missileSilo) return "rocket_launch";
  return "shield";
}

}  // namespace

// The frame and the LivePage are made once and stay for the sheet's life; only the page inside the
// LivePage is made anew by rebuild(). scroll_ must therefore exist before the first rebuild().
BasesSheet::BasesSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("bases"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("bases-scroll"));
  frame->addWidget(scroll_);
  // Passing this as the context ends the connection with the sheet. A disposed controller is not
  // read again, and the page then stays as it was last built.
  connect(&controller, &GameController::changed, this, [this] {
    if (controller_ && !controller_->disposed()) rebuild();
  });
  // The signal only covers later changes, so the first page is built by hand.
  rebuild();
}

// view_ must be refreshed before build_() runs, because build_() takes its titles, texts and cards
// from it. Widgets of an earlier page must not be kept across this call; callbacks that need the
// sheet hold a QPointer to the sheet itself.
void BasesSheet::rebuild() {
  if (!controller_) return;
  view_ = basesView(*controller_);
  scroll_->setPage(build_());
}

// Only asks for the host country; the treaty question, the new-base sheet and the command follow
// in startBaseAbroad.
void BasesSheet::newBase() {
  if (!controller_) return;
  QPointer<BasesSheet> self(this);
  navigate(this, controller_.data(), PickCountry{.title = QStringLiteral("في أي دولة؟")},
           [self](std::optional<std::int64_t> country) {
             // Runs after the player has answered, perhaps much later. No country means the choice
             // was cancelled; the sheet may also be gone or no longer shown, and self has to be
             // tested before its controller_ is read.
             if (!country || !self || !stillShown(QPointer<QWidget>(self.data())) || !self->controller_)
               return;
             startBaseAbroad(self, *self->controller_, static_cast<int>(*country));
           });
}

// Works in two steps: a sheet lists the armies and closes with the chosen id, then the deploy
// sheet opens with that army and this province filled in. No command is sent from here, so the
// player can still back out in the deploy sheet.
void BasesSheet::sendArmyTo(QWidget* context, int province) {
  if (!controller_) return;
  const std::vector<BaseArmyChoice> choices = baseArmyChoices(*controller_, province);
  // An empty list would open a sheet with nothing to tap, so a message says where to form an army
  // instead.
  if (choices.empty()) {
    showToast(context, QStringLiteral("لا جيوش متاحة. شكّل جيشاً من شاشة الجيش"), true);
    return;
  }
  // The sheet's answer comes after this method has returned, so the opener and the controller are
  // watched rather than assumed to be alive.
  const QPointer<QWidget> guard(context);
  const QPointer<GameController> target = controller_;
  showGameSheet(
      context,
      [choices](SheetRoute& route) -> QWidget* {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("bases-armies"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(14, 10, 14, 18);
        column->setSpacing(8);
        // The rows close the route through a QPointer, since a tap could otherwise reach a route
        // that is already gone.
        QPointer<SheetRoute> sheet(&route);
        for (const BaseArmyChoice& c : choices) {
          // The id is copied out of the choice because the tap comes after this builder has
          // returned.
          const std::int64_t id = c.army;
          auto* row = new EraCardButton(
              [sheet, id] {
                // Stored as qlonglong so that toLongLong() below reads the same 64-bit id back.
                if (sheet) sheet->close(QVariant::fromValue<qlonglong>(id));
              },
              body);
          row->setObjectName(QStringLiteral("bases-army-") + QString::number(id));
          row->setText(c.title);
          auto* texts = new QVBoxLayout(row);
          texts->setContentsMargins(12, 10, 12, 10);
          texts->setSpacing(2);
          texts->addWidget(plainLabel(c.title, 14, 800, Qt::white, row));
          texts->addWidget(plainLabel(c.line, 12, 500, argb(Kit::grey), row));
          column->addWidget(row);
        }
        column->addStretch(1);
        return namedGameSheet(QStringLiteral("bases-armies-sheet"), {.title = QStringLiteral("أي جيش؟"),
                                                                     .icon = iconNamed("groups"),
                                                                     .iconColor = argb(Kit::amber),
                                                                     .child = body});
      },
      0.6,
      [guard, target, province](std::optional<QVariant> chosen) {
        // An empty answer means the sheet was closed without choosing an army.
        if (!chosen || !stillShown(guard) || !target) return;
        navigate(guard, target.data(), ShowDeploySheet{.army = chosen->toLongLong(), .dest = province});
      });
}

// Builds a complete new page from view_, with the sections in a fixed order: abroad, hosted, home.
// The controller is only passed on to the cards, which need it for their commands. A new section
// belongs in the view first, then here.
QWidget* BasesSheet::build_() {
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("bases-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  QPointer<BasesSheet> self(this);
  GameController& controller = *controller_;

  column->addWidget(wrappedLabel(
      isMedieval()
          ? QStringLiteral("الحامية في الخارج تمد جيوشك القريبة بالإمداد، وتسمح بإرسال "
                           "الجنود إليها بحراً.")
          : QStringLiteral("القاعدة في الخارج تمد جيوشك القريبة بالإمداد، وتسمح بإرسال الجنود إليها جواً أو "
                           "بحراً، والقاعدة الجوية تقرّب ضرباتك."),
      12.5, 500, Kit::grey, QStringLiteral("bases-intro"), page));
  auto* add = new PrimaryButton({.label = QStringLiteral("قاعدة جديدة في دولة أخرى"),
                                 .action =
                                     [self] {
                                       if (self) self->newBase();
                                     },
                                 .icon = iconNamed("add_business"),
                                 .color = argb(Kit::teal),
                                 .expand = true},
                                page);
  add->setObjectName(QStringLiteral("bases-new"));
  column->addWidget(add);

  auto* abroad = new SectionTitle(view_.abroadTitle, iconNamed("public"), nullptr, {}, page);
  abroad->setObjectName(QStringLiteral("bases-abroad-title"));
  column->addWidget(abroad);
  // The view decides whether there is an empty text; this code does not compare it with the list
  // of cards.
  if (!view_.abroadEmpty.isEmpty())
    column->addWidget(
        wrappedLabel(view_.abroadEmpty, 12.5, 500, Kit::grey, QStringLiteral("bases-abroad-empty"), page));
  for (const AbroadBaseView& v : view_.abroad) {
    // Copied by value, as v refers into view_.abroad, which the next rebuild() overwrites.
    const int province = v.province;
    // The card gets this sheet as its opener, because the card itself goes away with the page at
    // the next change while its flows must go on.
    column->addWidget(new AbroadBase(
        controller, this, v,
        [self, province] {
          if (self) self->sendArmyTo(self, province);
        },
        page));
  }

  // The hosted section disappears with its title and hint when the view gives no title, unlike the
  // other two, whose titles are added on every build.
  if (!view_.hostedTitle.isEmpty()) {
    auto* hosted = new SectionTitle(view_.hostedTitle, iconNamed("flag"), nullptr, argb(Kit::violet), page);
    hosted->setObjectName(QStringLiteral("bases-hosted-title"));
    column->addWidget(hosted);
    column->addWidget(wrappedLabel(
        QStringLiteral("نُبلَّغ بكل هجوم ينطلق منها. يمكنك منع الهجمات منها، وإن خالفت الدولة المنع يحق لك "
                       "إغلاق القاعدة فتعود قواتها إلى بلادها."),
        12.5, 500, Kit::grey, QStringLiteral("bases-hosted-hint"), page));
    for (const HostedBaseView& v : view_.hosted) column->addWidget(new HostedBase(controller, this, v, page));
  }

  auto* home = new SectionTitle(view_.homeTitle, iconNamed("fort"), nullptr, {}, page);
  home->setObjectName(QStringLiteral("bases-home-title"));
  column->addWidget(home);
  if (!view_.homeEmpty.isEmpty())
    column->addWidget(
        wrappedLabel(view_.homeEmpty, 12.5, 500, Kit::grey, QStringLiteral("bases-home-empty"), page));
  // Home rows are named by position, not by id: the first is bases-home-0, the second
  // bases-home-1. A row's name can therefore shift when the list changes, while the cards above
  // keep names made from their base's id.
  int i = 0;
  for (const BaseRowView& r : view_.home) {
    const QString key = QStringLiteral("bases-home-") + QString::number(i++);
    column->addWidget(homeRow_(r, key, page));
  }
  // Takes up the spare height, so a short page stays at the top instead of spreading out.
  column->addStretch(1);
  return page;
}

/// A base building at home, with the way to it on the map and an army sent there.
QWidget* BasesSheet::homeRow_(const BaseRowView& r, const QString& key, QWidget* page) {
  QPointer<BasesSheet> self(this);
  auto* body = new QWidget;
  body->setObjectName(key);
  auto* line = new QHBoxLayout(body);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);
  // The icon depends on the building type alone; title and subtitle come ready from the view.
  line->addWidget(new IconView(iconNamed(_basesBuildingIcon(r.type)), 24, argb(Kit::teal), body));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* title = plainLabel(r.title, 14, 800, Qt::white, body);
  title->setObjectName(key + QStringLiteral("-title"));
  texts->addWidget(title);
  QLabel* sub = plainLabel(r.subtitle, 12, 500, argb(Kit::grey), body);
  sub->setObjectName(key + QStringLiteral("-subtitle"));
  texts->addWidget(sub);
  line->addLayout(texts, 1);
  // r refers into view_.home, so the buttons below keep the province number and not the row.
  const int province = r.province;
  const QPointer<GameController> target = controller_;
  auto* map = new TextButton({.label = QStringLiteral("على الخريطة"),
                              .action =
                                  [self, target, province] {
                                    if (self && target)
                                      navigate(self, target.data(),
                                               OpenMap{.province = province, .zoom = kBasesMapZoom});
                                  },
                              .icon = iconNamed("map"),
                              .color = argb(Kit::sky),
                              .compact = true},
                             body);
  map->setObjectName(key + QStringLiteral("-map"));
  line->addWidget(map);
  auto* send = new TextButton({.label = QStringLiteral("أرسل جيشاً إلى هنا"),
                               .action =
                                   [self, province] {
                                     if (self) self->sendArmyTo(self, province);
                                   },
                               .icon = iconNamed("groups"),
                               .color = argb(Kit::amber),
                               .compact = true},
                              body);
  send->setObjectName(key + QStringLiteral("-send"));
  line->addWidget(send);
  return basesCard(body, Kit::teal, page);
}

// ---- A foreign base on our soil -----------------------------------------------------------------

HostedBase::HostedBase(GameController& controller, QWidget* opener, const HostedBaseView& view,
                       QWidget* parent)
    : QWidget(parent), controller_(&controller), opener_(opener), view_(view) {
  // The base's id makes the name unique among the hosted cards, and the title, chips and buttons
  // extend it, as in bases-hosted-7-ban for id 7.
  const QString key = QStringLiteral("bases-hosted-") + QString::number(view.id);
  setObjectName(key);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel* title = plainLabel(view.title, 14, 800, Qt::white, body);
  title->setObjectName(key + QStringLiteral("-title"));
  column->addWidget(title);
  column->addWidget(basesChips(view.chips, key, body));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  const QPointer<GameController> target(&controller);
  QPointer<HostedBase> self(this);
  // Commands run from the opener, not from this card: a command that changes the world can trigger
  // a rebuild, which replaces the card.
  const QPointer<QWidget> from(opener);
  const std::int64_t id = view.id;
  // The button sends the opposite of the state the card was built with: a card with banned true
  // sends banBase(id, false) and lifts the ban. The next rebuild brings a card with the new state.
  const bool banned = view.banned;
  auto* ban = new GhostButton({.label = view.banLabel,
                               .action =
                                   [from, target, id, banned] {
                                     if (from && target)
                                       runAct(from, *target, GameCommand::banBase(id, !banned));
                                   },
                               .icon = iconNamed(banned ? "lock_open" : "block"),
                               .color = argb(banned ? Kit::green : Kit::amber),
                               .compact = true},
                              body);
  ban->setObjectName(key + QStringLiteral("-ban"));
  buttons->addWidget(ban);
  // Stays an empty function when the view does not allow closing, so this button then has no way
  // to reach close_(). The label still comes from the view in both cases.
  std::function<void()> closeIt;
  if (view.closeEnabled)
    closeIt = [self] {
      if (self) self->close_();
    };
  auto* close = new PrimaryButton({.label = view.closeLabel,
                                   .action = closeIt,
                                   .icon = iconNamed("gavel"),
                                   .color = argb(Kit::red),
                                   .compact = true},
                                  body);
  close->setObjectName(key + QStringLiteral("-close"));
  buttons->addWidget(close);
  buttons->addStretch(1);
  column->addLayout(buttons);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // Red marks a base under the ban and violet one without it, matching the violet of the section
  // title.
  frame->addWidget(basesCard(body, view.banned ? Kit::red : Kit::violet, this));
}

// Closing asks first and sends the command only on a yes. The owner's name is looked up by base id
// in the current state when the question is put, and appears twice in the text.
void HostedBase::close_() {
  if (!controller_ || !opener_) return;
  const GameState& s = controller_->state();
  QString owner;
  for (const ForeignBase& b : s.bases)
    if (b.id == view_.id) owner = qtext(s.nameOf(b.owner));
  // The answer works on these copies and not on the card, which may have been replaced while the
  // dialog was open.
  const QPointer<GameController> target = controller_;
  const std::int64_t id = view_.id;
  QWidget* from = opener_;
  DialogService::current().confirm(
      from,
      {.title = QStringLiteral("إغلاق القاعدة"),
       .text = QStringLiteral("تُغلق قاعدة ") + owner +
               QStringLiteral(" وتعود قواتها وصواريخها إلى بلادها. ستغضب ") + owner + QStringLiteral("."),
       .accept = QStringLiteral("أغلقها"),
       .cancel = QStringLiteral("تراجع"),
       .acceptColor = argb(Kit::red)},
      whenShown(from, [from, target, id](bool yes) {
        // A refusal does nothing; the base is closed by the command alone, and the page follows
        // through the changed signal.
        if (yes && target) runAct(from, *target, GameCommand::closeBase(id));
      }));
}

// ---- The flows ----------------------------------------------------------------------------------

void showBasesSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  // The builder captures nothing because it is handed the controller as an argument. The done
  // callback passes to the panel sheet, which outlasts this call.
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("bases-sheet"), {.title = QStringLiteral("قواعدنا العسكرية"),
                                                              .icon = iconNamed("fort"),
                                                              .iconColor = argb(Kit::teal),
                                                              .child = new BasesSheet(controller)});
      },
      std::move(done));
}

// Lets other screens open these flows by entry type through the navigator, without including this
// feature. It has to run before such an entry is used.
void registerBasesSheet(Navigator& navigator) {
  addGameEntry<ShowBasesSheet>(navigator, showBasesSheet);
  // The entry's country is narrowed to the int that startBaseAbroad takes, and done is handed
  // along so that it reports the end of the whole flow.
  addGameEntry<StartBaseAbroad>(
      navigator, [](QWidget* window, GameController& controller, const StartBaseAbroad& entry, auto done) {
        startBaseAbroad(window, controller, static_cast<int>(entry.country), done);
      });
}

}  // namespace dravik
