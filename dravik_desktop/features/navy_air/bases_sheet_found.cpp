// Founding a base abroad: the treaty the host is asked for and its fee, then the kind and the place.
#include "features/navy_air/bases_sheet.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QVariant>
#include <QVariantList>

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
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "model/wars.h"
#include "rules/buildings.h"
#include "rules/units.h"

namespace dravik {

// Order matters here: rebuild_() reads state_ through newBaseView and parents its page to
// scroll_->place(), so both must be set before it runs. Building the page in the constructor also
// fills view_ at once, which startBaseAbroad relies on when it reads the sheet title straight
// after creating this widget.
NewBase::NewBase(GameController& controller, int host, std::vector<StrikeAim> places, QWidget* parent)
    : QWidget(parent), controller_(&controller), host_(host), places_(std::move(places)) {
  setObjectName(QStringLiteral("new-base"));
  state_ = newBaseStart(controller, host);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("new-base-scroll"));
  frame->addWidget(scroll_);
  rebuild_();
}

// Rebuilds the whole page rather than just the chips, because the kind also decides the
// description line and which places are listed: inland ones drop out for a naval base or a
// shipyard.
void NewBase::choose(BaseKind kind) {
  state_.chosenKind = kind;
  rebuild_();
}

// Computes a fresh view from the live controller and the stored state, then builds a new page from
// it. With no controller it returns early and whatever page is on show stays.
void NewBase::rebuild_() {
  if (!controller_) return;
  view_ = newBaseView(*controller_, host_, places_, state_);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("new-base-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  // The handlers below hold a guarded pointer instead of a bare this, so a tap that arrives after
  // the widget is destroyed does nothing.
  QPointer<NewBase> self(this);
  // Closes the sheet with a two-item list: the province, then the kind as its index in the enum
  // table. startBaseAbroad unpacks exactly this shape, so a change to the order or the size must
  // be made in both places. Outside a sheet route there is nothing to close and the tap is
  // ignored.
  auto closeWith = [self](int province, BaseKind kind) {
    if (!self) return;
    if (SheetRoute* route = SheetRoute::of(self))
      route->close(QVariantList{province, static_cast<int>(enumIndex(kind))});
  };

  column->addWidget(
      new SectionTitle(QStringLiteral("نوع القاعدة"), iconNamed("category"), nullptr, {}, page));
  auto* kinds = new ChipWrap(6, page);
  kinds->setObjectName(QStringLiteral("new-base-kinds"));
  for (const NewBaseKindChip& k : view_.kinds) {
    const BaseKind kind = k.kind;
    auto* chip = new ChoiceChip({.label = k.label,
                                 .selected = k.selected,
                                 .onTap =
                                     [self, kind] {
                                       if (self) self->choose(kind);
                                     },
                                 .color = argb(Kit::teal)},
                                kinds);
    chip->setObjectName(QStringLiteral("new-base-kind-") + qtext(toName(kind)));
  }
  column->addWidget(kinds);
  column->addWidget(
      wrappedLabel(view_.kindLine, 12.5, 500, Kit::grey, QStringLiteral("new-base-kind-line"), page));
  if (!view_.portLabel.isEmpty()) {
    // A province of -1 is the signal for "request the naval port treaty" instead of "build here".
    // The kind sent with it only fills the second slot, since the receiver branches on the
    // negative province before reading the kind.
    auto* port = new GhostButton({.label = view_.portLabel,
                                  .action = [closeWith] { closeWith(-1, BaseKind::shipyard); },
                                  .icon = iconNamed("directions_boat"),
                                  .color = argb(Kit::sky),
                                  .expand = true},
                                 page);
    port->setObjectName(QStringLiteral("new-base-port"));
    column->addWidget(port);
  }
  column->addWidget(new SectionTitle(QStringLiteral("أين؟"), iconNamed("place"), nullptr, {}, page));
  for (const NewBasePlace& p : view_.places) {
    const int province = p.province;
    auto* row = new EraCardButton(
        [closeWith, self, province] {
          // The kind is read from state_ at the moment of the tap, so the answer carries the
          // current choice.
          if (self) closeWith(province, self->state_.chosenKind);
        },
        page);
    row->setObjectName(QStringLiteral("new-base-place-") + QString::number(province));
    row->setText(p.title);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    line->addWidget(
        new IconView(iconNamed(p.capital ? "account_balance" : "location_city"), 22, argb(Kit::teal), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(p.title, 14, 800, Qt::white, row));
    texts->addWidget(plainLabel(p.subtitle, 12, 500, argb(Kit::grey), row));
    line->addLayout(texts, 1);
    line->addWidget(plainLabel(QStringLiteral("ابنِ هنا"), 13, 800, argb(Kit::teal), row));
    column->addWidget(row);
  }
  // Takes up the spare height, so a short list of places stays packed at the top.
  column->addStretch(1);
  scroll_->setPage(page);
}

// Answers through done with the chosen treaty, or with nullopt when nothing was chosen. A host
// without a coast leaves nothing to ask, as a naval port needs one: done then gets baseRights
// immediately, before this function returns and without a dialog.
void pickBaseTreaty(QWidget* context, GameController& controller, int host,
                    std::function<void(std::optional<TreatyType>)> done) {
  if (!controller.sim().geo().hasCoast(host)) return done(TreatyType::baseRights);
  // The dialog's answer is a position in this list, so the buttons and the close handler must
  // share one order, and the handler keeps its own copy. Position 0 means navalPort for a player
  // without a coast, but baseRights for a player with one.
  const std::vector<BaseTreatyOption> options = baseTreatyOptions(controller, host);
  auto* route = new DialogRoute(true, [options, done](const QVariant& value) {
    // A close without a value, or with a position outside the list, counts as no choice.
    if (!value.isValid()) return done(std::nullopt);
    const int i = value.toInt();
    if (i < 0 || static_cast<std::size_t>(i) >= options.size()) return done(std::nullopt);
    done(options[static_cast<std::size_t>(i)].type);
  });
  route->setObjectName(QStringLiteral("bases-treaty"));
  QWidget* box = route->box();
  box->setFixedWidth(380);
  QBoxLayout* content = route->content();
  content->addWidget(basesDialogTitle(
      QStringLiteral("أي معاهدة مع ") + qtext(controller.state().nameOf(host)) + QStringLiteral("؟"),
      QStringLiteral("bases-treaty-title"), box));
  content->addSpacing(8);
  int i = 0;
  for (const BaseTreatyOption& o : options) {
    // Each button needs its own copy of the position, because i keeps moving as the loop goes on.
    const int index = i++;
    auto* card = new EraCardButton([route, index] { route->close(index); }, box);
    card->setObjectName(QStringLiteral("bases-treaty-") + qtext(toName(o.type)));
    card->setText(o.title);
    auto* texts = new QVBoxLayout(card);
    texts->setContentsMargins(12, 10, 12, 10);
    texts->setSpacing(2);
    texts->addWidget(plainLabel(o.title, 14, 900, Qt::white, card));
    QLabel* line = plainLabel(o.line, 12, 500, argb(Kit::grey), card);
    line->setWordWrap(true);
    texts->addWidget(line);
    content->addWidget(card);
  }
  auto* cancel =
      new TextButton({.label = QStringLiteral("إلغاء"), .action = [route] { route->close(); }}, box);
  cancel->setObjectName(QStringLiteral("bases-treaty-cancel"));
  content->addWidget(cancel);
  // When the dialog cannot be shown its close handler is not relied on, so the caller is answered
  // here and is not left waiting.
  if (!showDialogRoute(context, route)) done(std::nullopt);
}

// Offers the fee presets, sends the chosen one as a treaty proposal, and either continues to the
// new-base sheet or ends with a message. Whichever way it goes, done is called here or handed on
// to startBaseAbroad.
void askBaseRights(QWidget* context, GameController& controller, int host, TreatyType type,
                   std::function<void()> done) {
  // Calling an empty std::function throws, so a missing callback becomes one that does nothing and
  // the paths below need no check.
  if (!done) done = [] {};
  const BaseFeeAsk ask = baseFeeAsk(controller, host, type);
  // Both the dialog's answer and the result of the action arrive later, when the widget or the
  // controller may already be gone. The handlers therefore hold guarded pointers and test them
  // again at each stage.
  const QPointer<QWidget> guard(context);
  const QPointer<GameController> target(&controller);
  // The handler keeps the presets as they were shown, so the fee proposed is the one on the button
  // even if the fee base has moved while the dialog was open.
  const std::vector<BaseFeePreset> presets = ask.presets;
  const bool hidden = ask.chanceHidden;
  auto* route =
      new DialogRoute(true, [guard, target, host, type, presets, hidden, done](const QVariant& value) {
        if (!value.isValid() || !stillShown(guard) || !target) return done();
        const int i = value.toInt();
        if (i < 0 || static_cast<std::size_t>(i) >= presets.size()) return done();
        const double fee = presets[static_cast<std::size_t>(i)].fee;
        // The continuation is tied to the application object and not to the widget, so it can
        // still run, and still call done, after the page has closed.
        runAct(guard, *target, GameCommand::treaty(host, basesDraft(type, fee)), {.quiet = true})
            .then(QCoreApplication::instance(), [guard, target, host, hidden, done](bool ok) {
              // A failed action, a page no longer shown or a lost controller ends the flow here
              // without a toast.
              if (!ok || !stillShown(guard) || !target) return done();
              const int player = target->state().player;
              const QString name = qtext(target->state().nameOf(host));
              if (target->sim().deploy().baseTreaty(player, host)) {
                showToast(guard, name + QStringLiteral(" وافقت! اختر الآن مكان القاعدة"));
                return startBaseAbroad(guard, *target, host, done);
              }
              // With a hidden chance the host is another player in an online session, so having no
              // treaty yet means the reply is still to come, and the message must not call it a
              // refusal.
              if (hidden)
                showToast(guard, QStringLiteral("أُرسل الطلب، انتظر ردهم"));
              else
                showToast(guard, name + QStringLiteral(" رفضت. جرّب رسوماً أعلى أو حسّن العلاقات"), true);
              done();
            });
      });
  route->setObjectName(QStringLiteral("bases-fee"));
  QWidget* box = route->box();
  box->setFixedWidth(400);
  QBoxLayout* content = route->content();
  content->addWidget(basesDialogTitle(ask.title, QStringLiteral("bases-fee-title"), box));
  content->addSpacing(6);
  content->addWidget(dialogText(ask.text, QStringLiteral("bases-fee-text"), box));
  content->addSpacing(8);
  int i = 0;
  for (const BaseFeePreset& p : ask.presets) {
    const int index = i++;
    auto* line = new QHBoxLayout;
    auto* button = new GhostButton(
        {.label = p.label, .action = [route, index] { route->close(index); }, .expand = true}, box);
    button->setObjectName(QStringLiteral("bases-fee-") + QString::number(index));
    line->addWidget(button, 1);
    // An empty chance means it is hidden, and the button then takes the full row.
    if (!p.chance.isEmpty()) {
      QLabel* chance = plainLabel(p.chance, 14, 900, argb(Kit::amber), box);
      chance->setObjectName(QStringLiteral("bases-fee-chance-") + QString::number(index));
      line->addWidget(chance);
    }
    content->addLayout(line);
  }
  auto* cancel =
      new TextButton({.label = QStringLiteral("إلغاء"), .action = [route] { route->close(); }}, box);
  cancel->setObjectName(QStringLiteral("bases-fee-cancel"));
  content->addWidget(cancel);
  if (!showDialogRoute(context, route)) done();
}

// Runs in up to two passes. Without a treaty it asks which one, then the fee, and askBaseRights
// calls back here once a treaty is in place; that second pass opens the sheet. With a treaty
// already held, the sheet opens at once.
void startBaseAbroad(QWidget* context, GameController& controller, int country, std::function<void()> done) {
  if (!done) done = [] {};
  const GameState& s = controller.state();
  // Turns away an id outside the country list and the player's own country. The range test has to
  // come before the id is used for any lookup.
  if (country < 0 || static_cast<std::size_t>(country) >= s.countries.size() || country == s.player)
    return done();
  const QPointer<QWidget> guard(context);
  const QPointer<GameController> target(&controller);
  if (!controller.sim().deploy().baseTreaty(s.player, country)) {
    pickBaseTreaty(context, controller, country,
                   [guard, target, country, done](std::optional<TreatyType> type) {
                     // An empty type means the treaty question was cancelled, and the flow ends
                     // there.
                     if (!type || !stillShown(guard) || !target) return done();
                     askBaseRights(guard, *target, country, *type, done);
                   });
    return;
  }
  // The candidate places are gathered once, when the sheet opens. Switching kinds later filters
  // this same list again instead of collecting a new one.
  std::vector<StrikeAim> places = strikeAimsOf(controller, country);
  showPanelChoice(
      context, controller, 0.85,
      [country, places](GameController& game, SheetRoute&) {
        // The body is created before the sheet around it, because the sheet's title comes from the
        // view the body has just computed.
        auto* body = new NewBase(game, country, places);
        return namedGameSheet(QStringLiteral("new-base-sheet"), {.title = body->view().title,
                                                                 .icon = iconNamed("add_business"),
                                                                 .iconColor = argb(Kit::teal),
                                                                 .child = body});
      },
      [guard, target, country, done](std::optional<QVariant> value) {
        if (!value || !stillShown(guard) || !target) return done();
        const QVariantList pair = value->toList();
        // Anything but the pair sent by NewBase is treated as no answer. The size must be checked
        // before the items are read by position.
        if (pair.size() != 2) return done();
        const int province = pair[0].toInt();
        // The negative province sent by the port button leads back to the fee dialog, this time
        // for the naval port treaty, and skips the treaty question.
        if (province < 0) return askBaseRights(guard, *target, country, TreatyType::navalPort, done);
        // Reverses the enumIndex step in NewBase, so the order of allValues must match the index
        // order. The range test guards the array access below.
        const auto kinds = allValues<BaseKind>();
        const int k = pair[1].toInt();
        if (k < 0 || static_cast<std::size_t>(k) >= kinds.size()) return done();
        // The build order is issued without waiting for its result, unlike the treaty proposal, so
        // done means the flow is over and not that the base was accepted.
        runAct(guard, *target, GameCommand::buildBase(province, kinds[static_cast<std::size_t>(k)]));
        done();
      });
}

}  // namespace dravik
