/*
 * Draws the page where a campaign's scenario and difficulty are picked, then passes both on to the
 * country selection. The screen keeps just the two choices; newGameModel turns them into display
 * data afresh whenever something has to be drawn. A new scenario replaces the whole column, while
 * a new difficulty only touches the segments and the explanation already on the page. Taps come
 * back through choose and setDifficulty, which ignore a choice that is already in force.
 */
#include "features/menu/new_game_screen.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/menu/main_menu_model.h"
#include "game/services/audio_service.h"
#include "ui/layout_reset.h"
#include "ui/navigator.h"
#include "ui/page_stack.h"
#include "ui/palette.h"
#include "ui/widgets.h"

#include "engine/core/scenario.h"
#include "model/enum_table.h"

namespace dravik {
namespace {

constexpr int kNewGameColumnWidth = 720;

// One scenario: icon, title and description; the chosen one in faint amber.
class NewGameScreenScenarioCard : public QAbstractButton {
 public:
  // The chosen state is copied from the model and stays fixed for the card's life, so marking
  // another scenario takes new cards, which is why choose rebuilds the column.
  NewGameScreenScenarioCard(const ScenarioCard& card, std::function<void()> onTap, QWidget* parent)
      : QAbstractButton(parent), chosen_(card.chosen) {
    setObjectName(QStringLiteral("scenario-") + QString::fromStdString(card.id));
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    // paintEvent does not draw this text, as the labels show the title; it gives the button its
    // accessible name.
    setText(card.title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(14);
    row->addWidget(new IconView(card.icon, 30, argb(MenuColors::amber), this), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(plainLabel(card.title, 15, 900, Qt::white, this));
    auto* description = plainLabel(card.description, 12, 500, argb(Kit::grey), this);
    description->setWordWrap(true);
    column->addWidget(description);
    row->addLayout(column, 1);
    // Presses on the text go to the card itself. findChildren sees only the labels that exist by
    // now, so this has to come after both were created.
    for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The sound plays for the card that is already chosen too, where choose then returns without
    // doing anything.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
      sfx(Sfx::tap);
      onTap();
    });
  }
  bool chosen() const { return chosen_; }
  QSize sizeHint() const override { return layout()->sizeHint(); }
  bool hasHeightForWidth() const override { return true; }
  // The description wraps, so a narrower column needs a taller card; the card's own layout works
  // out the height.
  int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is half the 1.5 pen, so the stroke is not cut off at the widget's edge: on a card
    // 100 wide its centre line runs from 0.75 to 99.25 and the stroke covers 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setBrush(chosen_ ? withAlpha(MenuColors::amber, 0.13) : eraCardColor());
    painter.setPen(QPen(chosen_ ? argb(MenuColors::amber) : GamePalette::border(), 1.5));
    painter.drawRoundedRect(box, 14, 14);
  }

 private:
  bool chosen_;
};

// One segment of the difficulty control.
class Segment : public QAbstractButton {
 public:
  Segment(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // All segments have the same width hint and stretch alike, so they share the row evenly, while
    // the height stays at the hint's 40.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {80, 40}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(isChecked() ? argb(MenuColors::amber) : GamePalette::border(), 1.2));
    painter.setBrush(isChecked() ? withAlpha(MenuColors::amber, 0.22) : eraCardColor());
    painter.drawRoundedRect(box, 10, 10);
    painter.setFont(kitFont(14, isChecked() ? 900 : 600));
    painter.setPen(isChecked() ? argb(MenuColors::amber) : QColor(Qt::white));
    painter.drawText(rect(), Qt::AlignCenter, text());
  }
};

}  // namespace

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. Its order is the order in which the segments are added, and difficultyText relies on
// normal standing at index 1.
const std::array<DifficultyText, 4>& difficultyTexts() {
  static const std::array<DifficultyText, 4> texts = {{
      {Difficulty::easy, "سهل", "الدول أكثر تسامحاً وقبولاً للمعاهدات، وحروب الذكاء الاصطناعي نادرة."},
      {Difficulty::normal, "عادي", "عالم واقعي متوازن."},
      {Difficulty::hard, "صعب", "دول أكثر طموحاً، تحالفات أصعب، وحروب أكثر."},
      {Difficulty::nightmare, "كابوس", "العالم يتكتل ضد من يتصدر. للخبراء فقط."},
  }};
  return texts;
}

const DifficultyText& difficultyText(Difficulty difficulty) {
  for (const DifficultyText& t : difficultyTexts())
    if (t.difficulty == difficulty) return t;
  // A value without a row falls back to normal, so the caller gets a usable reference in any case.
  // Reordering the table means changing this index.
  return difficultyTexts()[1];
}

// Depends only on its arguments and the scenario table. A card is chosen when its id equals the
// given one; an id that matches no row leaves every card unchosen.
NewGameModel newGameModel(std::string_view scenario, Difficulty difficulty) {
  NewGameModel model;
  for (const ScenarioDef& row : scenarioDefs()) {
    model.cards.push_back({.id = std::string(row.id),
                           .title = qtext(row.title),
                           .description = qtext(row.description),
                           .icon = iconFor(row.icon),
                           .chosen = row.id == scenario});
  }
  model.difficulty = difficulty;
  model.explanation = QString::fromUtf8(difficultyText(difficulty).explanation);
  return model;
}

// The profile is held by reference and later handed on as a pointer, so it must outlive this
// screen.
NewGameScreen::NewGameScreen(GameAssetsPtr assets, ProfileService& profile, QWidget* parent)
    : QWidget(parent), assets_(std::move(assets)), profile_(profile) {
  setObjectName(QStringLiteral("new-game-screen"));
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("new-game-bar"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(8, 8, 16, 8);
  auto* back = new IconButton(iconNamed("arrow_forward"), 24, bar);
  back->setObjectName(QStringLiteral("new-game-back"));
  connect(back, &QAbstractButton::clicked, this, [this] {
    // Outside a page stack the lookup gives null and the button does nothing.
    if (PageStack* stack = PageStack::of(this)) stack->pop();
  });
  barRow->addWidget(back);
  auto* title = plainLabel(QStringLiteral("حملة جديدة"), 19, 800, Qt::white, bar);
  title->setObjectName(QStringLiteral("new-game-title"));
  barRow->addWidget(title, 1);
  page->addWidget(bar);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("new-game-scroll"));
  makeClearScroll(scroll);
  // One centred column, as wide as a phone's page at most, so long lines stay readable on a wide window.
  auto* holder = new QWidget;
  auto* centre = new QHBoxLayout(holder);
  centre->setContentsMargins(0, 0, 0, 0);
  list_ = new QWidget(holder);
  list_->setObjectName(QStringLiteral("new-game-list"));
  list_->setMaximumWidth(kNewGameColumnWidth);
  centre->addStretch(1);
  // The list takes 100 of 102 parts until it reaches its maximum width, and the rest goes to the
  // sides. A holder 510 wide gives it 500 and 5 on either side; at 1000 its share would be 980, so
  // it stops at 720 and leaves 140 on either side.
  centre->addWidget(list_, 100);
  centre->addStretch(1);
  scroll->setWidget(holder);
  page->addWidget(scroll, 1);
  // The layout installs itself on list_ and must be there before rebuild_, which fetches it from
  // the widget and casts it unchecked.
  new QVBoxLayout(list_);
  rebuild_();
}

void NewGameScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), GamePalette::oceanDeep());
}

// The id comes by value, so it does not depend on the tapped card, whose lambda holds the source
// and which rebuild_ takes away.
void NewGameScreen::choose(std::string scenario) {
  if (scenario == scenario_) return;
  scenario_ = std::move(scenario);
  rebuild_();
}

void NewGameScreen::setDifficulty(Difficulty difficulty) {
  if (difficulty == difficulty_) return;
  difficulty_ = difficulty;
  showDifficulty_();
}

void NewGameScreen::showDifficulty_() {
  const NewGameModel model = newGameModel(scenario_, difficulty_);
  // The order of the loop does not matter, because the group is exclusive. Going from normal to
  // hard, unchecking normal is refused while it is the group's checked button; checking hard then
  // releases it. setChecked does not emit clicked, so this cannot call setDifficulty again.
  for (const auto& [d, segment] : segments_)
    if (segment) segment->setChecked(d == model.difficulty);
  if (explanation_) explanation_->setText(model.explanation);
}

void NewGameScreen::rebuild_() {
  const NewGameModel model = newGameModel(scenario_, difficulty_);
  // The old rows may hold the control that asked for this: they go after the event.
  auto* column = static_cast<QVBoxLayout*>(list_->layout());
  clearLayout(column);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(0);

  column->addWidget(
      new SectionTitle(QStringLiteral("اختر السيناريو"), iconNamed("auto_stories"), nullptr, {}, list_));
  column->addSpacing(8);
  for (const ScenarioCard& card : model.cards) {
    // The id is copied into the lambda because card refers into the local model, which is gone
    // once this method returns.
    column->addWidget(new NewGameScreenScenarioCard(
        card, [this, id = card.id] { choose(id); }, list_));
    column->addSpacing(8);
  }
  column->addSpacing(12);
  column->addWidget(new SectionTitle(QStringLiteral("مستوى الصعوبة"), iconNamed("tune"), nullptr, {}, list_));
  column->addSpacing(8);

  auto* segments = new QWidget(list_);
  segments->setObjectName(QStringLiteral("difficulty-control"));
  auto* row = new QHBoxLayout(segments);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  // Without this, each scenario change would add another set of entries behind those of the
  // removed segments.
  segments_.clear();
  // The group belongs to the row widget and goes away with it. Being exclusive, it also keeps a
  // second tap on the checked segment from unchecking it.
  auto* group = new QButtonGroup(segments);
  group->setExclusive(true);
  for (const DifficultyText& t : difficultyTexts()) {
    auto* segment = new Segment(QString::fromUtf8(t.label), segments);
    segment->setObjectName(QStringLiteral("difficulty-") +
                           QString::fromLatin1(toName(t.difficulty).data(),
                                               static_cast<qsizetype>(toName(t.difficulty).size())));
    segment->setChecked(t.difficulty == model.difficulty);
    group->addButton(segment);
    connect(segment, &QAbstractButton::clicked, this, [this, d = t.difficulty] { setDifficulty(d); });
    row->addWidget(segment);
    segments_.emplace_back(t.difficulty, segment);
  }
  column->addWidget(segments);
  column->addSpacing(8);
  auto* explanation = plainLabel(model.explanation, 12, 500, argb(Kit::grey), list_);
  explanation->setObjectName(QStringLiteral("difficulty-explanation"));
  explanation->setWordWrap(true);
  // Kept so that showDifficulty_ can change the text without a rebuild.
  explanation_ = explanation;
  column->addWidget(explanation);
  column->addSpacing(18);
  // The action captures only the screen and reads the choices when pressed, so a difficulty
  // changed after this button was built still counts.
  auto* go = new PrimaryButton({.label = QString::fromUtf8(kButtonLabel),
                                .action = [this] { chooseCountry_(); },
                                .icon = iconNamed("public"),
                                .expand = true},
                               list_);
  go->setObjectName(QStringLiteral("choose-country"));
  column->addWidget(go);
  // Takes up spare height, so the rows stay together at the top of a tall window.
  column->addStretch(1);
}

// The assets are not moved out of the screen, so the button can be pressed again after coming back
// to this page.
void NewGameScreen::chooseCountry_() {
  navigate(this, nullptr,
           ShowCountrySelect{
               .scenario = scenario_, .difficulty = difficulty_, .assets = assets_, .profile = &profile_});
}

}  // namespace dravik
