// The world press and the world court, the views their sheets and the bonds
// sheet share, and the entries of the three sheets.
#include "features/diplomacy/world_affairs.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/answer_context.h"
#include "ui/durations.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/press_system.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "model/money.h"
#include "model/press_post.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Builds the world press sheet and the small builders that the bonds sheet also draws with.
// pressView() copies the posts and the waiting time out of the game state into a PressView, and
// WorldAffairsPress draws that view. Its constructor makes the text field and the counter once;
// after that each GameController::changed runs rebuild(), which replaces just the content under
// holder_. Publishing goes the other way: the button calls publishStatement(), which sends
// GameCommand::pressPost through runAct and leaves the redraw to the next changed signal. The name
// and flag helpers read the state on every call and keep nothing.
constexpr int kWaFieldLinesLeast = 2;
constexpr int kWaFieldLinesMost = 5;

QLabel* _waGrey(const QString& text, const QString& name, QWidget* parent) {
  return wrappedLabel(text, 12.5, 500, Kit::grey, name, parent);
}

}  // namespace

// ---- Shared views ---------------------------------------------------------------------------------

QWidget* worldAffairsFlaggedLine(const QString& before, const QString& flag, const QString& name,
                                 const QString& after, const QString& objectName, QWidget* parent) {
  // The pieces are laid with no spacing, so a caller puts any gap or separator inside its strings,
  // as the bond cards do with a head that starts with " · ". An empty `before` or `after` adds no
  // label.
  auto* row = new QWidget(parent);
  row->setObjectName(objectName);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  if (!before.isEmpty()) line->addWidget(plainLabel(before, 13, 800, Qt::white, row));
  // The flag and name are made at size 13, then the label gets weight 800 to match the labels on
  // both sides.
  FlaggedText* who = flagged(flag, name, 13, row);
  who->label()->setFont(kitFont(13, 800));
  line->addWidget(who);
  if (!after.isEmpty()) {
    QLabel* rest = plainLabel(after, 13, 800, Qt::white, row);
    rest->setObjectName(objectName + QStringLiteral("-rest"));
    line->addWidget(rest);
  }
  // The stretch takes the spare width, which keeps the pieces together at the leading edge instead
  // of spread over the row.
  line->addStretch(1);
  return row;
}

QWidget* affairsNote(const QString& text, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 12);
  QLabel* label = _waGrey(text, QStringLiteral("affairs-note"), box);
  column->addWidget(label);
  return box;
}

// The lines may come without a parent: adding them to the column hands them to `inner`. The widget
// returned is the outer holder, whose bottom margin of 10 makes the gap between cards, so an
// object name set by a caller lands on the holder and not on the glass panel.
QWidget* affairsCard(const std::vector<QWidget*>& lines, QColor border, QWidget* parent) {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  for (QWidget* line : lines) column->addWidget(line);
  auto* holder = new QWidget(parent);
  auto* frame = new QVBoxLayout(holder);
  frame->setContentsMargins(0, 0, 0, 10);
  frame->addWidget(new GlassPanel(inner,
                                  {.padding = 12,
                                   .radius = 12,
                                   .color = eraCardColor(),
                                   .border = border.isValid() ? border : QColor(Qt::transparent)},
                                  holder));
  return holder;
}

QString worldAffairsName(const GameController& controller, std::int64_t country) {
  const GameState& s = controller.state();
  // Both ends are checked before at(), which throws outside its range; the views' default of -1
  // therefore reads as neutral land.
  if (country < 0 || country >= s.n()) return QStringLiteral("أرض محايدة");
  return qtext(s.atlasRef().countries.at(static_cast<std::size_t>(country)).nameAr);
}

QString worldAffairsFlag(const GameController& controller, std::int64_t country) {
  const GameState& s = controller.state();
  // The same bounds as in worldAffairsName(), so a country without a name of its own has no flag
  // either.
  if (country < 0 || country >= s.n()) return {};
  return qtext(s.atlasRef().countries.at(static_cast<std::size_t>(country)).id);
}

// ---- The world press ----------------------------------------------------------------------------

PressView pressView(const GameController& controller) {
  const GameState& s = controller.state();
  PressView v;
  v.hours = controller.sim().press().hoursLeft(s.player);
  // Whole hours decide: 0 left opens the button, while 5 left keeps it closed and puts the counted
  // five hours into both the hint and the button label.
  v.canPost = v.hours < 1;
  const QString hours = counted(v.hours, nouns::hour, CountCase::after);
  v.hint =
      v.canPost ? QStringLiteral("نص البيان الرسمي لدولتك") : QStringLiteral("بيانك القادم بعد ") + hours;
  v.buttonLabel = v.canPost ? QStringLiteral("انشر البيان") : QStringLiteral("بعد ") + hours;
  // The stored posts are walked from back to front, so the last one stored is drawn first. The age
  // is the difference in game days, which gives 0 for a post of the current day.
  for (auto it = s.pressPosts.rbegin(); it != s.pressPosts.rend(); ++it)
    v.posts.push_back({.id = it->id,
                       .country = it->c,
                       .flag = worldAffairsFlag(controller, it->c),
                       .name = worldAffairsName(controller, it->c),
                       .text = qtext(it->x),
                       .age = QStringLiteral("قبل ") +
                              durations::durationLeft(s.settings, static_cast<double>(s.day - it->d))});
  return v;
}

WorldAffairsPress::WorldAffairsPress(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("press"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  makeClearScroll(scroll);
  scroll->setObjectName(QStringLiteral("press-scroll"));
  frame->addWidget(scroll);
  // Made without a parent because the scroll area takes it over in setWidget() below, once its
  // layout is filled.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("press-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(8);
  column->addWidget(affairsNote(
      QStringLiteral(
          "بيان رسمي واحد لدولتك كل يوم حقيقي، يقرؤه كل اللاعبين. الكلمات النابية تُخفى، وللإدارة حذف أي "
          "بيان."),
      page));

  // The field lives as long as the sheet: what is typed survives every rebuild.
  field_ = new QPlainTextEdit(page);
  field_->setObjectName(QStringLiteral("press-field"));
  field_->setFont(kitFont(14, 500));
  field_->setTabChangesFocus(true);
  field_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Measured after setFont() and captured by value in `fit`, so a later change of the field's font
  // would need both figures worked out again.
  const int line = QFontMetrics(field_->font()).lineSpacing();
  const int chrome = 2 * static_cast<int>(field_->document()->documentMargin()) + 2 * field_->frameWidth();
  // A plain text document reports its height in lines, not pixels. One typed line is raised to 2
  // and nine are held at 5, after which the field scrolls; the pixel height is the line count
  // times the line spacing plus margins and frame.
  auto fit = [this, line, chrome] {
    const int lines = std::clamp(static_cast<int>(field_->document()->size().height()), kWaFieldLinesLeast,
                                 kWaFieldLinesMost);
    field_->setFixedHeight(lines * line + chrome);
  };
  counter_ =
      plainLabel(QStringLiteral("0/") + QString::number(kPressLimit), 11.5, 600, argb(Kit::grey), page);
  counter_->setObjectName(QStringLiteral("press-counter"));
  counter_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
  connect(field_, &QPlainTextEdit::textChanged, this, [this, fit] {
    const QString text = field_->toPlainText();
    if (text.size() > kPressLimit) {
      // Without the blocker setPlainText() would fire textChanged and enter this handler again.
      // Nothing is lost by the silence, since the counter and the height are updated below in
      // either case.
      const QSignalBlocker block(field_);
      field_->setPlainText(text.left(kPressLimit));
      // setPlainText() puts the cursor at the start, so it is moved back to the end where typing
      // goes on.
      field_->moveCursor(QTextCursor::End);
    }
    // The text is read again because it may just have been cut: 503 characters pasted in show as
    // 500/500.
    counter_->setText(QString::number(field_->toPlainText().size()) + QStringLiteral("/") +
                      QString::number(kPressLimit));
    fit();
  });
  // Called once by hand, as no textChanged has fired yet for the empty field.
  fit();
  column->addWidget(field_);
  column->addWidget(counter_);

  holder_ = new QWidget(page);
  holder_->setObjectName(QStringLiteral("press-live"));
  auto* inside = new QVBoxLayout(holder_);
  inside->setContentsMargins(0, 0, 0, 0);
  column->addWidget(holder_);
  column->addStretch(1);
  scroll->setWidget(page);

  connect(&controller, &GameController::changed, this, &WorldAffairsPress::rebuild);
  rebuild();
}

void WorldAffairsPress::rebuild() {
  // The pointer turns null when the controller is destroyed; the last content then stays as it is.
  if (!controller_) return;
  view_ = pressView(*controller_);
  field_->setPlaceholderText(view_.hint);
  QWidget* next = dynamic_();
  // The old content is hidden at once, so the layout gives it no room beside the new one, but
  // deleted later, so a rebuild that starts while one of its widgets is still handling an event
  // does not destroy that widget under it.
  if (current_) {
    current_->hide();
    current_->deleteLater();
  }
  holder_->layout()->addWidget(next);
  current_ = next;
}

QWidget* WorldAffairsPress::dynamic_() {
  auto* box = new QWidget(holder_);
  box->setObjectName(QStringLiteral("press-content"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QPointer<WorldAffairsPress> self(this);
  // Stays empty while the player has to wait; the button is still drawn and its label tells the
  // remaining hours.
  std::function<void()> publish;
  if (view_.canPost)
    publish = [self] {
      if (self) self->publishStatement();
    };
  auto* button = new PrimaryButton({.label = view_.buttonLabel,
                                    .action = publish,
                                    .icon = iconNamed("campaign"),
                                    .color = argb(Kit::sky),
                                    .compact = true},
                                   box);
  button->setObjectName(QStringLiteral("press-publish"));
  auto* row = new QHBoxLayout;
  row->addWidget(button);
  row->addStretch(1);
  column->addLayout(row);
  column->addSpacing(6);
  if (view_.posts.empty()) {
    auto* empty = new EmptyHint(QStringLiteral("لا بيانات بعد"), iconNamed("newspaper"), box);
    empty->setObjectName(QStringLiteral("press-empty"));
    column->addWidget(empty);
  }
  for (const PressPostView& post : view_.posts) {
    // Names are built from the post's id, so a post keeps the same object names through every
    // rebuild.
    const QString name = QStringLiteral("press-post-") + QString::number(post.id);
    // This label and the two others of the card are made without a parent and are adopted by
    // affairsCard().
    QLabel* text = wrappedLabel(post.text, 13.5, 500, 0xFFE2E8F0, name + QStringLiteral("-text"), nullptr);
    QLabel* age = plainLabel(post.age, 11.5, 500, argb(Kit::grey));
    age->setObjectName(name + QStringLiteral("-age"));
    QWidget* card = affairsCard(
        {worldAffairsFlaggedLine({}, post.flag, post.name, {}, name + QStringLiteral("-who"), nullptr), text,
         age},
        {}, box);
    card->setObjectName(name);
    column->addWidget(card);
  }
  return box;
}

void WorldAffairsPress::publishStatement() {
  if (!controller_) return;
  QPointer<WorldAffairsPress> self(this);
  const std::string typed = field_->toPlainText().toStdString();
  // The continuation is tied to the application object and not to this widget, so the sheet may be
  // closed by the time the answer comes; `self` is checked for that. A refusal leaves the typed
  // text in place for another try, and a success clears it, which also resets the counter and the
  // height through textChanged.
  runAct(answerContext(this), *controller_, GameCommand::pressPost(typed))
      .then(QCoreApplication::instance(), [self](bool ok) {
        if (ok && self) self->field_->clear();
      });
}

void showPressSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("press-sheet"), {.title = QStringLiteral("صحيفة العالم"),
                                                              .icon = iconNamed("newspaper"),
                                                              .iconColor = argb(Kit::sky),
                                                              .child = new WorldAffairsPress(controller)});
      },
      std::move(done));
}

// ---- The entries --------------------------------------------------------------------------------

void registerWorldAffairs(Navigator& navigator) {
  // One call registers all three sheets, though the bonds sheet and the court are declared in
  // headers of their own.
  addGameEntry<ShowPressSheet>(navigator, showPressSheet);
  addGameEntry<ShowWorldCourt>(navigator, showWorldCourt);
  addGameEntry<ShowBondsSheet>(navigator, showBondsSheet);
}

}  // namespace dravik
