// The dossier's widget: its body rebuilt from the view model on every change
// of the game, the sections toward another country and their dialogs.
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>

#include <memory>
#include <string>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/country/country_sheet.h"
#include "features/navy_air/bases_sheet.h"
#include "features/war/deploy_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/treaty_end.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/game_sheet.h"
#include "ui/kit_text.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/palette.h"
#include "ui/still_shown.h"
#include "ui/title_badge.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/war_system.h"
#include "model/enum_table.h"
#include "model/game_state.h"

namespace dravik {
namespace {

/// A trait: its icon and label in a rounded outline, the effect as its tooltip.
class TraitChip : public QWidget {
 public:
  // The trait's sign picks one colour, red when negative and amber otherwise, and that colour
  // serves the icon, the outline and the fill. It is kept in color_ because paintEvent needs it
  // long after the trait view is gone.
  TraitChip(const DossierTraitView& trait, QWidget* parent)
      : QWidget(parent), color_(trait.negative ? Kit::red : Kit::amber) {
    setToolTip(trait.tooltip);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(9, 5, 9, 5);
    line->setSpacing(6);
    line->addWidget(new IconView(iconFor(trait.icon), 16, argb(color_), this));
    line->addWidget(plainLabel(trait.label, 12, 600, Qt::white, this));
  }
  // The size comes straight from the row layout, so the chip is as wide as its icon, its label,
  // the 6 pixel gap and the margins. A wrapping parent can then place it by its natural width.
  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  // The outline is a one pixel pen centred on its path, so the rectangle is pulled in by half a
  // pixel on each side. In a chip 100 wide the path runs from 0.5 to 99.5 and the stroke covers 0
  // to 100, with nothing clipped at the edge.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withAlpha(color_, 0.5), 1));
    p.setBrush(withAlpha(color_, 0.1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }

 private:
  unsigned int color_;
};

/// A line led by a small icon.
QWidget* _iconLine(const char* icon, unsigned int iconColor, const QString& text, double size,
                   unsigned int color, const QString& name, QWidget* parent) {
  // The name goes on the row, and the label gets the same name with "-text" added, so
  // "country-lock-0" holds "country-lock-0-text". Callers must pass a name that is unique within
  // the page if both are to be found by name.
  auto* row = new QWidget(parent);
  row->setObjectName(name);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  // The icon is sized three above the text and held to the top, so it stays beside the first line
  // when the label wraps. The label has the stretch factor and takes the remaining width.
  line->addWidget(new IconView(iconNamed(icon), size + 3, argb(iconColor), row), 0, Qt::AlignTop);
  QLabel* label = plainLabel(text, size, 500, argb(color), row);
  label->setWordWrap(true);
  label->setObjectName(name + QStringLiteral("-text"));
  line->addWidget(label, 1);
  return row;
}

// Chips join the wrap by being constructed with it as their parent. None of the callers adds them
// to a layout, so a chip built with another parent would not end up in this wrap.
ChipWrap* _wrap(const QString& name, QWidget* parent) {
  auto* wrap = new ChipWrap(8, parent);
  wrap->setObjectName(name);
  return wrap;
}

/// The relation's meter with its number, what it means and what we know of the country.
void _csRelation(const DossierRelationView& relation, QVBoxLayout* column, QWidget* page) {
  // The tone is derived from the relation's value and shared by the bar and the number, so the two
  // agree in colour. The bar's length comes separately from fill, which the view model has already
  // worked out.
  const QColor tone = GamePalette::relation(relation.value);
  auto* row = new QWidget(page);
  row->setObjectName(QStringLiteral("country-relation"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  line->addWidget(plainLabel(QStringLiteral("العلاقة: "), 13, 700, Qt::white, row));
  auto* bar = new MeterBar(relation.fill, tone, 6, row);
  bar->setObjectName(QStringLiteral("country-relation-bar"));
  line->addWidget(bar, 1);
  QLabel* number = plainLabel(relation.number, 13, 800, tone, row);
  number->setObjectName(QStringLiteral("country-relation-value"));
  line->addWidget(number);
  column->addWidget(row);
  // The sentence turns red when the view says the two countries are at war and is grey otherwise,
  // independent of the meter's tone.
  column->addWidget(wrappedLabel(relation.text, 12.5, 700, relation.war ? Kit::red : Kit::grey,
                                 QStringLiteral("country-relation-text"), page));
  column->addWidget(
      wrappedLabel(relation.knowledge, 12, 500, Kit::grey, QStringLiteral("country-knowledge"), page));
}

/// The chip sections: the national traits, the riches and the blocs, each only when it has chips.
void _csChipSections(const CountrySheetView& v, QVBoxLayout* column, QWidget* page) {
  // Traits are tested for presence, while riches and blocs are tested for being empty. The view
  // model therefore has to leave traits unset when there are none, since a set but empty list
  // would still bring up the heading.
  if (v.traits) {
    column->addWidget(new SectionTitle(QStringLiteral("السمات الوطنية"), iconNamed("stars"), nullptr,
                                       argb(Kit::amber), page));
    auto* wrap = _wrap(QStringLiteral("country-traits"), page);
    for (std::size_t i = 0; i < v.traits->size(); ++i)
      (new TraitChip((*v.traits)[i], wrap))
          ->setObjectName(QStringLiteral("country-trait-") + QString::number(i));
    column->addWidget(wrap);
  }

  // Each chip's name ends in its position in the list, starting at 0, so the first is
  // "country-resource-0". The number follows the display order and does not identify the resource
  // itself.
  if (!v.resources.empty()) {
    column->addWidget(
        new SectionTitle(QStringLiteral("الثروات"), iconNamed("diamond"), nullptr, argb(Kit::teal), page));
    auto* wrap = _wrap(QStringLiteral("country-resources"), page);
    for (std::size_t i = 0; i < v.resources.size(); ++i)
      (new EffectChip(v.resources[i], false, true, wrap))
          ->setObjectName(QStringLiteral("country-resource-") + QString::number(i));
    column->addWidget(wrap);
  }

  if (!v.blocs.empty()) {
    column->addWidget(
        new SectionTitle(QStringLiteral("التكتلات"), iconNamed("hub"), nullptr, argb(Kit::violet), page));
    auto* wrap = _wrap(QStringLiteral("country-blocs"), page);
    for (std::size_t i = 0; i < v.blocs.size(); ++i)
      (new EffectChip(v.blocs[i], false, true, wrap))
          ->setObjectName(QStringLiteral("country-bloc-") + QString::number(i));
    column->addWidget(wrap);
  }
}

}  // namespace

// The scroll area is created before the first rebuild because rebuild places its page inside it.
// The connection to the controller's changed signal then repeats the same full rebuild, so no
// widget on the page needs updating by hand. Being tied to this widget, the connection ends when
// the sheet is destroyed.
CountrySheet::CountrySheet(GameController& controller, int country, QWidget* parent)
    : QWidget(parent), controller_(&controller), country_(country) {
  setObjectName(QStringLiteral("country"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("country-scroll"));
  frame->addWidget(scroll_);
  connect(&controller, &GameController::changed, this, &CountrySheet::rebuild);
  rebuild();
}

// Everything shown is read afresh from a view that lives only for this call. Button callbacks run
// later, so the section methods copy the command, button or operation they need into the callback
// and never keep a reference into the view. Without a controller, or with a disposed one, the call
// returns early and the page already shown stays as it is.
void CountrySheet::rebuild() {
  if (!controller_ || controller_->disposed()) return;
  const CountrySheetView v = countrySheetView(*controller_, country_);
  // The new page is filled completely before setPage receives it at the end, so a half-built page
  // is not handed over. An early return added between the two would leave the sheet on its
  // previous content.
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("country-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(10);

  column->addWidget(wrappedLabel(v.leaderLine, 14, 700, Kit::grey, QStringLiteral("country-leader"), page));

  if (!v.titles.empty()) {
    auto* titles = _wrap(QStringLiteral("country-titles"), page);
    for (std::size_t i = 0; i < v.titles.size(); ++i) {
      auto* badge = new TitleBadge(v.titles[i], 11, titles);
      badge->setObjectName(QStringLiteral("country-title-") + QString::number(i));
    }
    column->addWidget(titles);
  }

  if (v.bio) _bio(page, column, *v.bio);

  if (v.relation) _csRelation(*v.relation, column, page);

  // The tiles are made without a parent and collected first, because the grid takes the whole list
  // at once. The key from the view becomes the object name, and the value becomes the accessible
  // name.
  std::vector<QWidget*> tiles;
  for (const DossierTileView& t : v.tiles) {
    auto* tile = new StatTile({.label = t.label,
                               .value = t.value,
                               .icon = iconNamed(t.icon),
                               .color = argb(t.color),
                               .sub = t.sub});
    tile->setObjectName(t.key);
    tile->setAccessibleName(t.value);
    tiles.push_back(tile);
  }
  column->addWidget(new StatGrid(tiles, 150, page));

  // Each lock is a grey line with its reason, placed directly under the figures. An empty list
  // adds nothing, and the same holds for the strengths and weaknesses further down, though their
  // shared heading appears regardless.
  for (std::size_t i = 0; i < v.locks.size(); ++i)
    column->addWidget(_iconLine("lock", Kit::grey, v.locks[i], 11.5, Kit::grey,
                                QStringLiteral("country-lock-") + QString::number(i), page));
  if (v.nuclear) {
    auto* chip = new EffectChip(QStringLiteral("قوة نووية — ردع استراتيجي"), false, true, page);
    chip->setObjectName(QStringLiteral("country-nuclear"));
    column->addWidget(chip, 0, Qt::AlignLeading);
  }

  column->addWidget(new SectionTitle(QStringLiteral("نقاط القوة والضعف"), iconNamed("balance"), nullptr,
                                     argb(Kit::sky), page));
  for (std::size_t i = 0; i < v.strengths.size(); ++i)
    column->addWidget(_iconLine("add_circle", Kit::green, v.strengths[i], 12.5, 0xFFFFFFFF,
                                QStringLiteral("country-strength-") + QString::number(i), page));
  for (std::size_t i = 0; i < v.weaknesses.size(); ++i)
    column->addWidget(_iconLine("remove_circle", Kit::red, v.weaknesses[i], 12.5, 0xFFFFFFFF,
                                QStringLiteral("country-weakness-") + QString::number(i), page));

  // The order of these calls is the order on screen, since each section appends to the same
  // column. Treaties, actions and identity are skipped entirely when the view leaves them out,
  // heading included.
  _csChipSections(v, column, page);

  if (!v.treaties.empty()) _treaties(page, column, v.treaties);

  if (v.actions) _actions(page, column, *v.actions);

  if (v.identity) {
    column->addWidget(
        new SectionTitle(QStringLiteral("هويتك"), iconNamed("badge"), nullptr, argb(Kit::amber), page));
    column->addWidget(
        wrappedLabel(*v.identity, 12.5, 500, Kit::grey, QStringLiteral("country-identity"), page));
  }
  // The stretch takes up any spare height, so a short page keeps its sections packed at the top
  // and does not spread them apart.
  column->addStretch(1);
  scroll_->setPage(page);
}

// The heading, the optional edit button and the text sit together in one glass panel. Whether the
// bio can be edited is decided by the view model: without an edit label there is no button, and
// the title receives a null widget in its place.
void CountrySheet::_bio(QWidget* page, QVBoxLayout* column, const DossierBioView& bio) {
  auto* box = new QWidget(page);
  auto* inside = new QVBoxLayout(box);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->setSpacing(4);
  QWidget* edit = nullptr;
  if (bio.editLabel) {
    edit = new TextButton({.label = *bio.editLabel,
                           .action = [this] { editBio(); },
                           .icon = iconNamed("edit"),
                           .color = argb(Kit::amber),
                           .compact = true},
                          page);
    edit->setObjectName(QStringLiteral("country-bio-edit"));
  }
  inside->addWidget(new SectionTitle(bio.heading, iconNamed("format_quote"), edit, argb(Kit::amber), box));
  // A hint replaces the bio text; the two are not shown together. It is up to the view model to
  // set the hint only when the text should give way to it.
  if (bio.hint)
    inside->addWidget(wrappedLabel(*bio.hint, 12.5, 500, Kit::grey, QStringLiteral("country-bio-hint"), box));
  else
    inside->addWidget(
        wrappedLabel(ownWords(bio.text), 13, 500, 0xFFFFFFFF, QStringLiteral("country-bio-text"), box));
  auto* panel = new GlassPanel(box, {.padding = 12}, page);
  panel->setObjectName(QStringLiteral("country-bio"));
  column->addWidget(panel);
}

void CountrySheet::_treaties(QWidget* page, QVBoxLayout* column,
                             const std::vector<DossierTreatyView>& treaties) {
  column->addWidget(new SectionTitle(QStringLiteral("المعاهدات معنا"), iconNamed("handshake"), nullptr,
                                     argb(Kit::violet), page));
  // Names here end in the treaty's own id and not its position, so treaty 12 gives
  // "country-treaty-12" and "treaty-cancel-12" however the list is sorted or shortened between
  // rebuilds.
  for (const DossierTreatyView& t : treaties) {
    auto* row = new QWidget(page);
    row->setObjectName(QStringLiteral("country-treaty-") + QString::number(t.id));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 2, 4, 2);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(plainLabel(t.name, 13, 700, Qt::white, row));
    texts->addWidget(plainLabel(t.until, 11, 500, argb(Kit::grey), row));
    line->addLayout(texts, 1);
    if (t.cancel) {
      // The command and the question text are copied because the callback outlives the view they
      // came from. A click does not send the command directly: askThenSend gets the question
      // together with the callback that sends it. A treaty without a cancel command has no button.
      const GameCommand command = *t.cancel;
      auto* cancel =
          new TextButton({.label = QStringLiteral("إلغاء"),
                          .action =
                              [this, command, ask = t.endAsk] {
                                askThenSend(this, ask, [this, command] { _send(command, std::nullopt); });
                              },
                          .color = argb(Kit::red),
                          .compact = true},
                         row);
      cancel->setObjectName(QStringLiteral("treaty-cancel-") + QString::number(t.id));
      line->addWidget(cancel);
    }
    column->addWidget(row);
  }
}

// Three sections follow one another: diplomacy, intelligence and war. The last one ends in one of
// two forms, a line saying that war is already on, or the declare button with an optional refusal
// above it.
void CountrySheet::_actions(QWidget* page, QVBoxLayout* column, const DossierActionsView& actions) {
  column->addWidget(new SectionTitle(QStringLiteral("الدبلوماسية"), iconNamed("handshake"), nullptr,
                                     argb(Kit::violet), page));
  auto* buttons = _wrap(QStringLiteral("country-diplomacy"), page);
  for (std::size_t i = 0; i < actions.diplomacy.size(); ++i) {
    // Each callback holds its own copy of the button's description, and _press decides from that
    // copy what to do. The loop variable and the view may be gone by the time the button is
    // clicked.
    const DossierButtonView button = actions.diplomacy[i];
    auto* b = new GhostButton({.label = button.label,
                               .action = [this, button] { _press(button); },
                               .color = argb(Kit::violet),
                               .compact = true},
                              buttons);
    b->setObjectName(QStringLiteral("dossier-button-") + QString::number(i));
  }
  column->addWidget(buttons);

  column->addWidget(new SectionTitle(QStringLiteral("الاستخبارات"), iconNamed("visibility"), nullptr,
                                     argb(Kit::sky), page));
  auto* chips = _wrap(QStringLiteral("country-intel"), page);
  for (const DossierIntelView& op : actions.intel) {
    // A tap does not start the operation. It opens the confirmation in confirmOp, with the whole
    // operation copied into the callback.
    auto* chip = new ChoiceChip(
        {.label = op.label, .onTap = [this, op] { confirmOp(op); }, .color = argb(Kit::sky)}, chips);
    chip->setObjectName(op.key);
  }
  column->addWidget(chips);

  column->addWidget(new SectionTitle(QStringLiteral("الخيار العسكري"), iconNamed("local_fire_department"),
                                     nullptr, argb(Kit::red), page));
  // The early return keeps the refusal and the declare button off the page during a war. Anything
  // added after this block is therefore missing while the countries are at war.
  if (actions.war.atWar) {
    column->addWidget(
        wrappedLabel(qtext(kAtWarLine), 13, 800, Kit::red, QStringLiteral("country-war-line"), page));
    return;
  }
  if (actions.war.refusal)
    column->addWidget(wrappedLabel(*actions.war.refusal, 12.5, 700, Kit::amber,
                                   QStringLiteral("country-war-refusal"), page));
  // With a refusal the button is still shown, but it receives an empty action, so the player sees
  // both the option and the reason it is closed. Without one, the action opens the dialog through
  // declareWar.
  std::function<void()> declare;
  if (!actions.war.refusal) declare = [this] { declareWar(); };
  auto* button = new PrimaryButton({.label = QStringLiteral("إعلان الحرب"),
                                    .action = declare,
                                    .icon = iconNamed("local_fire_department"),
                                    .color = argb(Kit::red),
                                    .expand = true},
                                   page);
  button->setObjectName(QStringLiteral("declare-war"));
  column->addWidget(button);
}

// The common way out for treaty, button, intelligence and bio commands. The success text is
// optional, and callers with no message of their own pass nullopt. The controller is checked here
// again because dialog answers arrive some time after the dialog was opened.
void CountrySheet::_send(const GameCommand& command, std::optional<QString> success) {
  if (!controller_) return;
  runAct(this, *controller_, command, {.success = std::move(success)});
}

// Each kind of act either opens another screen, starts a flow of its own or sends a command. The
// switch has no default branch, so a compiler with enum warnings on can point out a newly added
// act that is not handled here.
void CountrySheet::_press(const DossierButtonView& button) {
  if (!controller_) return;
  GameController& controller = *controller_;
  const std::int64_t c = country_;
  switch (button.act) {
    case DossierAct::message:
      return navigate(this, &controller, ShowLetters{.country = c});
    case DossierAct::access:
      // The sheet is rebuilt whichever answer comes back, as the result is ignored. The request
      // finishes later, so the callback is wrapped in whenShown for this sheet.
      requestAccess(this, controller, country_).then(this, whenShown(this, [this](bool) { rebuild(); }));
      return;
    case DossierAct::base:
      return startBaseAbroad(this, controller, country_);
    case DossierAct::unmute:
      // The mute is kept under a key made from the country's number, "mute_7" for country 7. It
      // has to be cleared before refresh, because the rebuild that refresh sets off reads the
      // state again.
      controller.ownStats().clear("mute_" + std::to_string(country_));
      controller.refresh();  // rebuilds this sheet too
      return;
    case DossierAct::command:
      // A button of this kind without a command does nothing when pressed.
      if (button.command) _send(*button.command, button.success);
      return;
    case DossierAct::treatyBuilder:
      return navigate(this, &controller, ShowTreatyBuilder{.country = c});
    case DossierAct::transfer:
      return navigate(this, &controller, ShowTransferDialog{.country = c});
    case DossierAct::loan:
      return navigate(this, &controller, ShowLoanRequest{.country = c});
  }
}

void CountrySheet::confirmOp(const DossierIntelView& op) {
  if (!controller_) return;
  // The country and the operation type are copied into locals so the answer does not depend on the
  // op reference, which belongs to the chip that was tapped. The controller is held through a
  // QPointer, which turns null if it is destroyed while the question is open.
  const QPointer<GameController> target(controller_);
  const int country = country_;
  const IntelOpType type = op.op;
  DialogService::current().confirm(this,
                                   {.title = op.name,
                                    .text = confirmOpText(*controller_, country_, op),
                                    .accept = QStringLiteral("تنفيذ"),
                                    .cancel = QStringLiteral("إلغاء")},
                                   whenShown(this, [this, target, country, type](bool yes) {
                                     if (yes && target)
                                       _send(GameCommand::intel(country, type), std::nullopt);
                                   }));
}

// The engine is asked again whether war may be declared, even though the button was drawn with an
// action only when there was no refusal. The game can move on between drawing and clicking; a
// refusal found now becomes a toast and no dialog opens.
void CountrySheet::declareWar() {
  if (!controller_) return;
  GameController& controller = *controller_;
  if (std::optional<std::string> refusal =
          controller.sim().war().canDeclare(controller.state().player, country_)) {
    showToast(this, qtext(*refusal), true);
    return;
  }
  const DeclareView view = declareView(controller, country_);
  // The chosen goal lives in shared storage because the chips write it and the dialog's answer
  // reads it after this method has returned. It starts as the first goal of the view, so the view
  // must list at least one.
  auto goal = std::make_shared<WarGoalType>(view.goals.front().first);
  const QPointer<QWidget> self(this);
  auto* route = new DialogRoute(
      true, whenShown(this, [this, goal](const QVariant& value) {
        // An invalid value, as from a dialog closed without an answer, and a false one both stop
        // here. Only an explicit yes sends the declaration, with the goal selected at that moment.
        if (!value.isValid() || !value.toBool() || !controller_) return;
        const QPointer<QWidget> me(this);
        runAct(this, *controller_, GameCommand::declare(country_, *goal)).then(this, [me](bool ok) {
          // The result may arrive after the sheet has gone, so the sheet is reached through a
          // guarded pointer and checked first. When the command fails the sheet stays open; when
          // it succeeds the route holding the sheet is closed.
          if (!ok || !stillShown(me)) return;
          if (SheetRoute* sheet = SheetRoute::of(me)) sheet->close();
        });
      }));
  route->setObjectName(QStringLiteral("declare-dialog"));
  QWidget* box = route->box();
  box->setMaximumWidth(440);  // the route narrows it to the window
  QBoxLayout* content = route->content();
  content->addWidget(plainLabel(view.title, 17, 900, Qt::white, box));
  content->addSpacing(8);
  QLabel* claim = dialogText(view.claimLine, QStringLiteral("declare-claim"), box);
  // The claim line is green when the player has a claim and red when not.
  claim->setStyleSheet(QStringLiteral("color: %1").arg(argb(view.claim ? Kit::green : Kit::red).name()));
  content->addWidget(claim);
  content->addWidget(dialogText(view.balance, QStringLiteral("declare-balance"), box));
  if (view.defenders) {
    QLabel* defenders = dialogText(*view.defenders, QStringLiteral("declare-defenders"), box);
    defenders->setStyleSheet(QStringLiteral("color: %1").arg(argb(Kit::amber).name()));
    content->addWidget(defenders);
  }
  content->addSpacing(6);
  content->addWidget(plainLabel(QStringLiteral("هدف الحرب:"), 13, 800, Qt::white, box));
  auto* goals = _wrap(QStringLiteral("declare-goals"), box);
  // The list is shared by the callbacks of all the goal chips and is still being filled while they
  // are created. With goals A, B and C, the callback for A is made when the list is empty, yet a
  // tap on it later sees all three chips.
  auto chips = std::make_shared<std::vector<std::pair<WarGoalType, ChoiceChip*>>>();
  for (const auto& [g, label] : view.goals) {
    // The callback needs its own copy of the goal, since the view's list ends with this method.
    const WarGoalType pick = g;
    auto* chip = new ChoiceChip({.label = label,
                                 .selected = pick == *goal,
                                 .onTap =
                                     [goal, chips, pick] {
                                       *goal = pick;
                                       // Each chip is set again on a tap, which leaves exactly the
                                       // tapped goal selected and makes the chips work as a single
                                       // choice.
                                       for (const auto& [k, c] : *chips) c->setSelected(k == pick);
                                     },
                                 .color = argb(Kit::red)},
                                goals);
    chip->setObjectName(QStringLiteral("declare-goal-") + qtext(toName(g)));
    chips->emplace_back(g, chip);
  }
  content->addWidget(goals);
  content->addSpacing(10);
  addDialogChoice(route, QStringLiteral("تراجع"), QStringLiteral("declare-back"),
                  QStringLiteral("إعلان الحرب"), QStringLiteral("declare-ok"), argb(Kit::red));
  showDialogRoute(this, route);
}

void CountrySheet::editBio() {
  if (!controller_) return;
  const GameState& s = controller_->state();
  // The text is always that of the player's own country, taken from the state's player index and
  // not from the country this sheet was opened for. An index outside the list makes at() throw.
  const QString current = qtext(s.countries.at(static_cast<std::size_t>(s.player)).bio);
  auto* route = new DialogRoute(true, whenShown(this, [this](const QVariant& value) {
                                  // An empty text still arrives as a valid value, so saving a
                                  // cleared field sends an empty bio. Only a dialog closed without
                                  // a value sends nothing.
                                  if (value.isValid() && controller_)
                                    _send(GameCommand::bio(value.toString().toStdString()), std::nullopt);
                                }));
  route->setObjectName(QStringLiteral("bio-dialog"));
  QWidget* box = route->box();
  box->setMaximumWidth(440);  // the route narrows it to the window
  QBoxLayout* content = route->content();
  content->addWidget(plainLabel(QStringLiteral("وصف دولتنا"), 17, 900, Qt::white, box));
  content->addSpacing(8);
  auto* field = new QPlainTextEdit(box);
  field->setObjectName(QStringLiteral("bio-field"));
  field->setPlaceholderText(QStringLiteral("عن دولتك وسياستك وتحالفاتك وما تريده من الآخرين"));
  field->setFont(kitFont(14, 500));
  field->setPlainText(current.left(kBioLimit));
  const int lineHeight = QFontMetrics(field->font()).lineSpacing();
  // The height fits four lines of the chosen font, the document's margin above and below, and six
  // pixels more. With a line spacing of 20 and a margin of 4 that is 80 + 8 + 6 = 94. The font
  // must be set before this is measured.
  field->setFixedHeight(4 * lineHeight + 2 * static_cast<int>(field->document()->documentMargin()) + 6);
  content->addWidget(field);
  QLabel* counter = plainLabel(QString(), 11, 600, argb(Kit::grey), box);
  counter->setObjectName(QStringLiteral("bio-count"));
  counter->setAlignment(Qt::AlignTrailing);
  content->addWidget(counter);
  // The length is counted in UTF-16 units, as QString does, so many emoji count as two. The
  // callback uses raw pointers to the field and the counter, which are both children of the same
  // dialog box.
  auto count = [field, counter] {
    const QString text = field->toPlainText();
    if (text.size() > kBioLimit) {
      // Typing or pasting past the limit keeps the first characters only.
      field->setPlainText(text.left(kBioLimit));
      // Replacing the text puts the cursor back at the start, so it is moved to the end for typing
      // to go on. The replacement also emits textChanged, and that nested call has already written
      // the counter; returning here keeps the old, longer length from being shown.
      field->moveCursor(QTextCursor::End);
      return;
    }
    counter->setText(QString::number(text.size()) + u'/' + QString::number(kBioLimit));
  };
  QObject::connect(field, &QPlainTextEdit::textChanged, counter, count);
  // The first text was set before the signal was connected, so the counter is filled once by hand.
  count();
  content->addSpacing(8);
  addDialogActions(route, {.cancelName = QStringLiteral("bio-cancel"),
                           .confirm = {.label = QStringLiteral("احفظ"),
                                       .action = [route, field] { route->close(field->toPlainText()); },
                                       .color = argb(Kit::amber)},
                           .confirmName = QStringLiteral("bio-save")});
  // The field takes the focus only if the dialog was really shown.
  if (showDialogRoute(this, route)) field->setFocus();
}

// ---- Opening -------------------------------------------------------------------------------------

void showCountrySheet(QWidget* context, GameController& controller, int country, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.92,
      [country](GameController& controller) -> QWidget* {
        // The sheet is put together inside the builder, from the controller passed to it. A
        // country number below 0 or not below the number of countries finds no definition, and an
        // empty widget is returned, so no CountrySheet is made for a number outside the atlas.
        const QPointer<GameController> target(&controller);
        const GameState& s = target->state();
        const CountryDef* def = country >= 0 && country < s.n()
                                    ? &s.atlasRef().countries[static_cast<std::size_t>(country)]
                                    : nullptr;
        if (!def) return new QWidget;
        auto* body = new CountrySheet(*target, country);
        std::vector<QWidget*> actions;
        // The message button is left out on the player's own dossier. On another country's it
        // opens the letters with that country from the sheet's body, with the country number
        // copied into the callback.
        if (country != s.player) {
          const std::int64_t c = country;
          auto* message = new TextButton(
              {.label = QStringLiteral("مراسلة"),
               .action = [body, target, c] { navigate(body, target.data(), ShowLetters{.country = c}); },
               .icon = iconNamed("forum"),
               .color = argb(Kit::violet),
               .compact = true});
          message->setObjectName(QStringLiteral("country-message"));
          actions.push_back(message);
        }
        return namedGameSheet(QStringLiteral("country-sheet"), {.title = qtext(def->nameAr),
                                                                .flagOf = qtext(def->id),
                                                                .child = body,
                                                                .actions = std::move(actions)});
      },
      std::move(done));
}

void registerCountrySheet(Navigator& navigator) {
  addGameEntry<ShowCountrySheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowCountrySheet& entry, auto done) {
        // The entry's number is narrowed to int here, and its range is checked later in the
        // builder of showCountrySheet.
        showCountrySheet(window, controller, static_cast<int>(entry.country), done);
      });
}

}  // namespace dravik
