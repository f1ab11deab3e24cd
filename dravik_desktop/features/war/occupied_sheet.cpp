/*
 * Lists the foreign provinces the player holds and the player's own provinces that another country
 * occupies, and sends the order that gives a held one back. occupiedView turns the game state into
 * plain rows and titles, and the widget draws them again from scratch on each change signal of the
 * controller. A tap on a card leads to the province's own sheet, while the button on a held card
 * goes through a confirming dialog before a command runs. Callbacks that fire later hold guarded
 * pointers and plain numbers, because the cards and rows they came from are replaced at every
 * rebuild.
 */
#include "features/war/occupied_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/war/war_system.h"
#include "model/game_state.h"
#include "model/province_state.h"

namespace dravik {
namespace {

// The number is a direct index into the atlas with no range check, so callers must pass an
// existing province; the cast would turn a negative one into a huge index.
QString _name(const GameState& state, int province) {
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
}

/// A card that opens the province's sheet when tapped anywhere but its button.
EraCardButton* _card(QWidget* context, GameController& controller, int province, const char* icon,
                     unsigned int tone, const QString& name, const QString& line, QWidget* parent) {
  // The tap may come after the context or the controller is gone. QPointer turns null when its
  // object is destroyed, so both are tested at the time of the tap.
  QPointer<QWidget> self(context);
  QPointer<GameController> target(&controller);
  auto* card = new EraCardButton(
      [self, target, province] {
        if (self && target) navigate(self, target.data(), ShowProvinceSheet{.province = province});
      },
      parent);
  card->setText(name);
  card->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  row->addWidget(new IconView(iconNamed(icon), 22, argb(tone), card));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(plainLabel(name, 14, 800, Qt::white, card));
  QLabel* sub = plainLabel(line, 12, 500, argb(Kit::grey), card);
  sub->setWordWrap(true);
  // The province number makes the name unique on the sheet, since a province appears at most once
  // in each list and the lists split by who holds it.
  sub->setObjectName(QStringLiteral("occupied-line-") + QString::number(province));
  texts->addWidget(sub);
  // The texts take all the spare width, so a widget added to the row afterwards, as _row does with
  // its button, ends up at the far edge.
  row->addLayout(texts, 1);
  return card;
}

}  // namespace

// Works in two passes: the war system names the foreign provinces in the player's hands, then a
// scan over all provinces finds the player's own under another occupier. Rows carry finished text,
// so drawing them needs no further look at the state.
OccupiedView occupiedView(const GameController& controller) {
  const GameState& state = controller.state();
  const WarSystem& wars = controller.sim().war();
  const int player = state.player;
  OccupiedView view;
  for (int p : wars.heldFromOthers(player)) {
    const ProvinceState& site = state.provinces[static_cast<std::size_t>(p)];
    HeldProvinceRow row;
    row.province = p;
    // Tells occupied from annexed land, which also decides who gets it back. With player 3, a site
    // owned by 7 and occupied by 3 is occupied and goes to 7; a site whose occupier is not 3
    // counts as annexed, and homeOf names the country.
    row.occupied = site.occupier == player;
    row.rightful = row.occupied ? site.owner : wars.homeOf(p);
    row.name = _name(state, p);
    row.line = row.occupied ? QStringLiteral("نحتلها، وهي ملك ") + qtext(state.nameOf(site.owner))
                            : QStringLiteral("ضممناها من ") + qtext(state.nameOf(row.rightful));
    view.held.push_back(std::move(row));
  }
  for (const ProvinceState& site : state.provinces) {
    // A negative occupier means nobody occupies the site. With player 3, owner 3 and occupier 5
    // gives a row, while owner 3 with occupier -1 or 3 is passed over.
    if (site.owner != player || site.occupier < 0 || site.occupier == player) continue;
    view.ours.push_back({.province = site.index,
                         .name = _name(state, site.index),
                         .line = QStringLiteral("تحتلها ") + qtext(state.nameOf(site.occupier)) +
                                 QStringLiteral(": اتفق معها لتعيدها إليك من صفحتها هذه")});
  }
  // The titles come last because they carry the final counts; an empty list reads (0).
  view.heldTitle =
      QStringLiteral("أقاليم لغيرنا بيدنا (") + QString::number(view.held.size()) + QStringLiteral(")");
  view.lostTitle =
      QStringLiteral("أقاليمنا بيد غيرنا (") + QString::number(view.ours.size()) + QStringLiteral(")");
  return view;
}

OccupiedSheet::OccupiedSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("occupied-sheet"));
  // The layout must exist before the first rebuild, which adds the scroll area to it through
  // layout().
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // Passing this as the context ends the connection with the widget. The disposed test covers a
  // controller that still exists as an object but has already been shut down.
  connect(&controller, &GameController::changed, this, [this] {
    if (controller_ && !controller_->disposed()) rebuild();
  });
  rebuild();
}

// Replaces the whole content instead of patching it, so no pointer to a card or title may be kept
// across a change.
void OccupiedSheet::rebuild() {
  if (!controller_) return;
  if (content_) {
    // Deletion waits for the event loop, since the change may have been set off by a button inside
    // this very content whose handler is still running. Hiding and unparenting it first takes it
    // off the screen and out of the layout at once, so old and new content never stand side by
    // side.
    content_->hide();
    content_->setParent(nullptr);
    content_->deleteLater();
  }
  view_ = occupiedView(*controller_);
  // introColumn fills in the scroll area and returns the column inside it. The column's parent
  // widget is the scrolled body, which has to be the parent of the cards below.
  QScrollArea* scroll = nullptr;
  QVBoxLayout* column = introColumn(
      this, scroll, 10,
      QStringLiteral(
          "هنا الأقاليم التي تحتلها أو ضممتها من دولة ما زالت قائمة. تستطيع إعادة أي منها لصاحبه، فتتفقون "
          "بينكم "
          "وتُرجعون الأرض. المحتل يعود فوراً لسيطرة صاحبه، والمضموم يعود ملكاً للدولة التي أُخذ منها."),
      QStringLiteral("occupied-intro"));
  // Remembered so that the next rebuild knows what to remove.
  content_ = scroll;
  QWidget* body = column->parentWidget();

  auto* heldTitle = new SectionTitle(view_.heldTitle, iconNamed("flag"), nullptr, argb(Kit::amber), body);
  heldTitle->setObjectName(QStringLiteral("occupied-held-title"));
  column->addWidget(heldTitle);
  // The title stays even with nothing to list, and the hint takes the place of the cards.
  if (view_.held.empty()) {
    auto* hint = new EmptyHint(QStringLiteral("لا نحتل ولا نضم أرضاً لدولة قائمة"), iconNamed("flag"), body);
    hint->setObjectName(QStringLiteral("occupied-held-empty"));
    column->addWidget(hint);
  }
  for (const HeldProvinceRow& row : view_.held) column->addWidget(_row(row, body));

  auto* lostTitle = new SectionTitle(view_.lostTitle, iconNamed("warning"), nullptr, argb(Kit::red), body);
  lostTitle->setObjectName(QStringLiteral("occupied-lost-title"));
  column->addWidget(lostTitle);
  if (view_.ours.empty()) {
    auto* hint = new EmptyHint(QStringLiteral("لا يحتل أحد شيئاً من أرضنا"), iconNamed("verified_user"), body);
    hint->setObjectName(QStringLiteral("occupied-lost-empty"));
    column->addWidget(hint);
  }
  // These cards have no button of their own: the land is in other hands, so the tap to the
  // province's sheet is the way onward.
  for (const LostProvinceRow& row : view_.ours) {
    EraCardButton* card =
        _card(this, *controller_, row.province, "warning", Kit::red, row.name, row.line, body);
    card->setObjectName(QStringLiteral("occupied-lost-") + QString::number(row.province));
    column->addWidget(card);
  }
  // Takes up the spare height, so a short list stays at the top.
  column->addStretch(1);
  layout()->addWidget(scroll);
}

QWidget* OccupiedSheet::_row(const HeldProvinceRow& row, QWidget* parent) {
  EraCardButton* card = _card(this, *controller_, row.province, row.occupied ? "flag" : "account_balance",
                              row.occupied ? Kit::amber : Kit::sky, row.name, row.line, parent);
  card->setObjectName(QStringLiteral("occupied-held-") + QString::number(row.province));
  QPointer<OccupiedSheet> self(this);
  // Copied out because row refers into view_, whose rows are replaced by the next rebuild, while
  // the button's callback runs later.
  const int province = row.province;
  const int rightful = row.rightful;
  auto* give = new TextButton({.label = QStringLiteral("أعدها"),
                               .action =
                                   [self, province, rightful] {
                                     if (self) self->_give(province, rightful);
                                   },
                               .color = argb(Kit::amber),
                               .compact = true},
                              card);
  give->setObjectName(QStringLiteral("occupied-give-") + QString::number(province));
  // The cast relies on _card giving its card a QHBoxLayout; another layout type there would break
  // this line.
  static_cast<QHBoxLayout*>(card->layout())->addWidget(give);
  return card;
}

// The command names only the province; rightful serves the dialog's sentence alone. Both names are
// read once as the dialog opens, so its text does not follow later changes.
void OccupiedSheet::_give(int province, int rightful) {
  if (!controller_) return;
  const GameState& state = controller_->state();
  const QString name = _name(state, province);
  QPointer<QWidget> self(this);
  QPointer<GameController> target = controller_;
  // Only a valid true counts as consent, so a dialog closed without a choice does nothing. The
  // game goes on existing apart from the dialog, so the sheet and the controller are tested again
  // before the command runs.
  auto* route = new DialogRoute(true, [self, target, province](const QVariant& value) {
    if (!value.isValid() || !value.toBool() || !stillShown(self) || !target) return;
    runAct(self, *target, GameCommand::returnProvince(province));
  });
  route->setObjectName(QStringLiteral("occupied-give-dialog"));
  QBoxLayout* content = route->content();
  QWidget* box = route->box();
  box->setFixedWidth(400);
  QLabel* title = plainLabel(QStringLiteral("إعادة ") + name, 17, 900, Qt::white, box);
  title->setObjectName(QStringLiteral("occupied-give-title"));
  content->addWidget(title);
  content->addSpacing(8);
  content->addWidget(dialogText(QStringLiteral("يعود الإقليم إلى ") + qtext(state.nameOf(rightful)) +
                                    QStringLiteral(" الآن، ولا رجعة في ذلك إلا بحرب أو اتفاق جديد."),
                                QStringLiteral("occupied-give-text"), box));
  content->addSpacing(12);
  addDialogChoice(route, QStringLiteral("تراجع"), QStringLiteral("occupied-give-no"), QStringLiteral("أعده"),
                  QStringLiteral("occupied-give-yes"), argb(Kit::amber));
  showDialogRoute(this, route);
}

// The body is made inside the builder from the controller it is handed, and done is moved along as
// the panel's closing callback.
void showOccupiedSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.85,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("occupied-provinces-sheet"),
                              {.title = QStringLiteral("الأقاليم المحتلة"),
                               .icon = iconNamed("flag"),
                               .iconColor = argb(Kit::amber),
                               .child = new OccupiedSheet(controller)});
      },
      std::move(done));
}

// Ties the ShowOccupiedSheet entry to this sheet, so other screens can open it through the
// navigator without calling it directly.
void registerOccupiedSheet(Navigator& navigator) {
  addGameEntry<ShowOccupiedSheet>(navigator, showOccupiedSheet);
}

}  // namespace dravik
