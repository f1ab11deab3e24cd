/*
 * Shows the beginner's guide as a sheet: a summary with a progress bar, a card for each step and
 * buttons to replay the tour or hide the guide. guideView() turns the game state into plain values
 * and texts, and Guide::rebuild() makes widgets from them, once at the start and again whenever
 * the controller reports a change. StepCard draws one step and GuideSheetLine its wrapped,
 * two-coloured lines. Actions that lead out of the guide close the sheet first, so they copy what
 * they need from the Guide before closing.
 */
#include "features/game/guide_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/accent_colors.h"
#include "features/game/focus_actions.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/layout_reset.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "model/game_state.h"
#include "rules/guide.h"

namespace dravik {
namespace {

// These two numbers only feed the summary's text; the money beside them comes from the rules' own
// functions. Nothing here pays them out, so changing them changes just what the player reads.
constexpr unsigned int kStepInfluence = 10;
constexpr unsigned int kFinaleInfluence = 50;

// Gives each part of a card its own object name: an id of "x" with "-title" becomes
// "guide-x-title".
QString stepName(const GuideMission& d, const char* part) {
  return QStringLiteral("guide-") + d.id + QLatin1String(part);
}

/// The label's and the text's parts of a line, laid out at `width`; the height it takes.
double layoutLine(QTextLayout& layout, double width) {
  layout.beginLayout();
  double y = 0;
  // createLine() returns an invalid line when the text is used up, which ends the loop. The width
  // has to be set before the height is read, because it decides how much text the line takes.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  return y;
}

}  // namespace

// Collects all that the sheet shows without changing the game.
GuideView guideView(const GameController& controller) {
  GuideView v;
  const GameState& s = controller.state();
  // Stays null when the player's index fits no country; then no step counts as paid and both money
  // figures are 0.
  const CountryState* own = s.player >= 0 && static_cast<std::size_t>(s.player) < s.countries.size()
                                ? &s.countries[static_cast<std::size_t>(s.player)]
                                : nullptr;
  const std::vector<GuideMission>& defs = missionDefs();
  auto isPaid = [own](const GuideMission& d) {
    return own && std::find(own->guideDone.begin(), own->guideDone.end(), d.id.toStdString()) !=
                      own->guideDone.end();
  };
  v.total = static_cast<int>(defs.size());
  // Counts rewards received, not steps passed, so it can be lower than the number of green cards
  // below.
  v.paid = static_cast<int>(std::count_if(defs.begin(), defs.end(), isPaid));
  v.title =
      v.paid < v.total ? QStringLiteral("تعلّم القيادة خطوة بخطوة") : QStringLiteral("أتممت الدليل كله!");
  // The share is a fraction for the bar, 3 of 12 giving 0.25; an empty catalogue gives 0 instead
  // of dividing by zero.
  v.progress = v.total > 0 ? static_cast<double>(v.paid) / v.total : 0;
  v.stepMoney = own ? guideStepMoney(*own) : 0;
  v.finaleMoney = own ? guideFinaleMoney(*own) : 0;
  v.summary =
      QStringLiteral("أنجزت ") + QString::number(v.paid) + QStringLiteral(" من ") + QString::number(v.total) +
      QStringLiteral(" خطوة. كل خطوة تمنحك ") + Fmt::money(v.stepMoney) + QStringLiteral(" و") +
      QString::number(kStepInfluence) + QStringLiteral(" نفوذ، وإتمام الدليل يمنحك مكافأة كبرى: ") +
      Fmt::money(v.finaleMoney) + QStringLiteral(" و") + QString::number(kFinaleInfluence) +
      QStringLiteral(" نفوذ. إن تخطيت الدليل ثم استأنفته تكمل من حيث توقفت، وكل مكافأة تُعطى مرة واحدة فقط.");
  const int current = controller.guide().index();
  for (int i = 0; i < v.total; ++i) {
    const GuideMission& d = defs[static_cast<std::size_t>(i)];
    // A step is done if it was paid or lies before the current one. At index 4 with three steps
    // paid, positions 0 to 3 are all done although the summary says 3. An index outside the list
    // leaves no step current.
    GuideStep step{.def = &d, .position = i, .done = isPaid(d) || i < current, .current = i == current};
    // Done is tested first, so a current step that was already paid is green and not amber.
    // StepCard::color() keeps the same order.
    step.color = step.done ? Kit::green : step.current ? Kit::amber : Kit::grey;
    // Finished steps carry no explanation unless they are the current one, so their two texts are
    // left empty.
    if (!step.done || step.current) {
      step.how = d.how(controller);
      step.why = d.why(controller);
    }
    v.steps.push_back(std::move(step));
  }
  v.hidden = controller.guide().hidden();
  v.skipLabel = v.hidden ? QStringLiteral("استأنف الدليل من حيث توقفت") : QStringLiteral("تخطَّ الدليل الآن");
  return v;
}

// ---- GuideSheetLine -------------------------------------------------------------------------------------

GuideSheetLine::GuideSheetLine(QString label, QString text, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), text_(std::move(text)) {
  // The height depends on how the text wraps, so the policy tells the layout to ask
  // heightForWidth(); without it a narrow sheet could give the line too little height.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The text is painted and not held by a label, so assistive tools need it set here.
  setAccessibleName(label_ + QLatin1Char(' ') + text_);
}

namespace {

/// The line's paragraph: the label's range bold and light blue, the rest in the body colour.
void prepare(QTextLayout& layout, const QString& label, Qt::LayoutDirection direction) {
  QTextOption option;
  option.setTextDirection(direction);
  // Breaks at words where possible and inside a word that is wider than the line, so nothing runs
  // out at the side.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Leading follows the text direction: the right edge for right to left, the left edge otherwise.
  option.setAlignment(Qt::AlignLeading);
  layout.setTextOption(option);
  layout.setFont(kitFont(12, 500));
  QTextCharFormat head;
  head.setFont(kitFont(12, 800));
  head.setForeground(QColor::fromRgba(Kit::sky));
  QTextCharFormat body;
  body.setForeground(QColor::fromRgba(0xFFCBD5E1));
  const int headLength = static_cast<int>(label.size());
  // The two ranges must cover the text exactly, so it has to be in the layout before this call.
  // With a label of 5 in a text of 30, the head covers 0 to 5 and the body the other 25, joining
  // space included. The body format sets no font and so keeps the layout's.
  layout.setFormats(
      {{0, headLength, head}, {headLength, static_cast<int>(layout.text().size()) - headLength, body}});
}

}  // namespace

// Lays the text out just as paintEvent does; the joined string and prepare() must stay the same in
// both, or the reserved height would no longer fit what is drawn.
int GuideSheetLine::heightForWidth(int width) const {
  QTextLayout layout(label_ + QLatin1Char(' ') + text_);
  prepare(layout, label_, layoutDirection());
  // Rounded up so that a fraction of a pixel can't cut the last line. Widths below 40 are measured
  // as 40, which keeps a squeezed widget from asking for an enormous height.
  return static_cast<int>(std::ceil(layoutLine(layout, std::max(width, 40))));
}

QSize GuideSheetLine::sizeHint() const {
  return {280, heightForWidth(280)};
}

QSize GuideSheetLine::minimumSizeHint() const {
  // Before the first layout there may be no width yet, so 280 stands in, as in sizeHint().
  return {40, heightForWidth(width() > 0 ? width() : 280)};
}

void GuideSheetLine::paintEvent(QPaintEvent*) {
  QTextLayout layout(label_ + QLatin1Char(' ') + text_);
  prepare(layout, label_, layoutDirection());
  // The lines have to be laid out before draw() has anything to paint; the returned height isn't
  // needed here.
  layoutLine(layout, width());
  QPainter p(this);
  // Right to left, each line starts at the end of its box: the layout places it itself.
  layout.draw(&p, QPointF(0, 0));
}

// ---- StepCard ---------------------------------------------------------------------------------

StepCard::StepCard(const GameController& controller, const GuideMission& def, int position, bool done,
                   bool current, std::function<void()> show, QWidget* parent)
    : QWidget(parent), done_(done), current_(current) {
  setObjectName(QStringLiteral("guide-step-") + def.id);
  // color() reads done_ and current_, which the initialiser list has already set.
  const QColor tint = QColor::fromRgba(color());
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(6);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  // Positions count from 0 and players from 1, so the first open step shows 1.
  QLabel* mark = plainLabel(done ? QStringLiteral("✓") : QString::number(position + 1), 12, 900, tint, this);
  mark->setObjectName(stepName(def, "-mark"));
  mark->setAlignment(Qt::AlignCenter);
  mark->setFixedSize(24, 24);
  QColor ring = tint;
  ring.setAlphaF(0.2F);
  // The colour is written with its alpha, because the short form would lose the 20% set above. A
  // radius of 12 on a 24 pixel square makes a circle.
  mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(ring.name(QColor::HexArgb)));
  head->addWidget(mark);
  head->addWidget(new IconView(def.icon, 18, tint, this));
  head->addWidget(
      wrappedLabel(def.title, 13.5, 800, done ? Kit::grey : 0xFFFFFFFF, stepName(def, "-title"), this), 1);
  if (current) {
    QLabel* now = plainLabel(QStringLiteral("الآن"), 12, 900, QColor::fromRgba(Kit::amber), this);
    now->setObjectName(stepName(def, "-now"));
    head->addWidget(now);
  }
  column->addLayout(head);

  // The same condition as in guideView(), so a card explains itself exactly when the view has
  // texts for it.
  if (!done || current) {
    auto* how = new GuideSheetLine(QStringLiteral("كيف؟"), def.how(controller), this);
    how->setObjectName(stepName(def, "-how"));
    column->addWidget(how);
    auto* why = new GuideSheetLine(QStringLiteral("لماذا؟"), def.why(controller), this);
    why->setObjectName(stepName(def, "-why"));
    column->addWidget(why);
  }
  // Only the current step gets the button; on other cards the show action is never used.
  if (current) {
    auto* button = new PrimaryButton({.label = QStringLiteral("أرني"),
                                      .action = std::move(show),
                                      .icon = iconNamed("touch_app"),
                                      .compact = true},
                                     this);
    button->setObjectName(QStringLiteral("guide-show"));
    column->addWidget(button, 0, Qt::AlignLeading);
  }
}

unsigned int StepCard::color() const {
  return done_ ? Kit::green : current_ ? Kit::amber : Kit::grey;
}

void StepCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor border = QColor::fromRgba(color());
  border.setAlphaF(current_ ? 0.8F : 0.35F);
  const double width = current_ ? 1.6 : 1.0;
  p.setPen(QPen(border, width));
  p.setBrush(current_ ? QColor::fromRgba(0x22F59E0B) : eraCardColor());
  // A stroke lies half on each side of its path, so the path moves in by half the pen, 0.8 for the
  // current card's 1.6. Otherwise the outer half would be cut off at the widget's edge.
  const double inset = width / 2;
  p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);
}

// ---- Guide ------------------------------------------------------------------------------------

Guide::Guide(GameController& controller, QPointer<QWidget> opener, SheetRoute* sheet)
    : controller_(&controller), opener_(std::move(opener)), sheet_(sheet) {
  setObjectName(QStringLiteral("guide"));
  // Has to be installed before the first rebuild(), which clears this layout and casts it back to
  // a QVBoxLayout.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // With this as the context, Qt drops the connection when the sheet's content is destroyed.
  connect(&controller, &GameController::changed, this, [this] { rebuild(); });
  rebuild();
}

void Guide::rebuild() {
  if (!controller_) return;
  // Everything is built anew on each change, so no widget from an earlier pass may be kept in a
  // member or a closure.
  clearLayout(layout());
  QVBoxLayout* column = nullptr;
  // The helper fills in column through its reference argument, and the widgets below are parented
  // to that column's widget so that they scroll with it.
  static_cast<QVBoxLayout*>(layout())->addWidget(scrollingColumn(column, 12, this));
  QWidget* inner = column->parentWidget();
  const GuideView v = guideView(*controller_);

  auto* summary = new QWidget(inner);
  auto* sc = new QVBoxLayout(summary);
  sc->setContentsMargins(0, 0, 0, 0);
  sc->setSpacing(8);
  sc->addWidget(wrappedLabel(v.title, 16, 900, 0xFFFFFFFF, QStringLiteral("guide-heading"), summary));
  auto* meter = new MeterBar(v.progress, QColor::fromRgba(Kit::amber), 8, summary);
  meter->setObjectName(QStringLiteral("guide-meter"));
  sc->addWidget(meter);
  sc->addWidget(wrappedLabel(v.summary, 12.5, 500, 0xFFCBD5E1, QStringLiteral("guide-summary"), summary));
  column->addWidget(new GlassPanel(summary, {.padding = 14, .radius = 14}, inner));

  for (const GuideStep& step : v.steps) {
    // Copied out because the view is local to this call, while the card's action runs later.
    const MissionFocus focus = step.def->focus;
    column->addWidget(new StepCard(
        *controller_, *step.def, step.position, step.done, step.current, [this, focus] { showFocus_(focus); },
        inner));
  }

  auto* buttons = new QHBoxLayout;
  auto* replay = new GhostButton({.label = QStringLiteral("أعد جولة الأزرار"),
                                  .action = [this] { replay_(); },
                                  .icon = iconNamed("touch_app"),
                                  .color = QColor::fromRgba(Kit::sky),
                                  .expand = true},
                                 inner);
  replay->setObjectName(QStringLiteral("guide-replay"));
  buttons->addWidget(replay, 1);
  // The button does what its label said when it was built, even if the guide's state has changed
  // by the time of the click.
  const bool hidden = v.hidden;
  auto* skip =
      new GhostButton({.label = v.skipLabel,
                       .action =
                           [this, hidden] {
                             if (!controller_) return;
                             hidden ? controller_->guide().resume() : controller_->guide().setHidden(true);
                           },
                       .icon = iconNamed(hidden ? "visibility" : "visibility_off"),
                       .color = QColor::fromRgba(Kit::grey),
                       .expand = true},
                      inner);
  skip->setObjectName(QStringLiteral("guide-skip"));
  buttons->addWidget(skip, 1);
  column->addLayout(buttons);
  column->addStretch(1);
}

// The sheet goes first; the step's place opens from where the guide was opened.
void Guide::showFocus_(MissionFocus focus) {
  // Both pointers are copied first: closing the sheet can destroy this object, after which its
  // members must not be read.
  const QPointer<GameController> target = controller_;
  const QPointer<QWidget> opener = opener_;
  sheet_->close();
  if (target) openFocus(opener, *target, focus);
}

void Guide::replay_() {
  const QPointer<GameController> target = controller_;
  // The sheet is out of the way before the walkthrough starts; as above, the controller comes from
  // a local copy taken before closing.
  sheet_->close();
  if (target) target->guide().replayWalkthrough();
}

void showGuide(QWidget* context, GameController& controller, std::function<void()> done) {
  // Guarded because the widget the guide was opened from may be gone when a step is chosen. It
  // becomes the starting point for the place that step leads to.
  const QPointer<QWidget> opener(context);
  showPanelSheet(
      context, controller, 0.92,
      [opener](GameController& game, SheetRoute& sheet) {
        // The content is made inside this callback because Guide needs the route of the very sheet
        // that holds it in order to close it.
        return new GameSheet({.title = QStringLiteral("دليل المبتدئين"),
                              .icon = iconNamed("school"),
                              .iconColor = QColor::fromRgba(Kit::amber),
                              .child = new Guide(game, opener, &sheet)});
      },
      std::move(done));
}

}  // namespace dravik
