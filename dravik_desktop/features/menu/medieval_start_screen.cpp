/*
 * Builds the opening page of the medieval campaign and hands the loaded set and the chosen
 * difficulty on to the country selection. The constructor switches the era and the look, draws the
 * page at once with its start button disabled, and starts the load; when the set arrives, rebuild_
 * draws the page again with the button enabled. medievalStartModel decides the texts and states
 * from the difficulty and from whether the set is there. A change of difficulty does not rebuild:
 * it only marks the chips in place. difficulty_ and assets_ are the state that outlives a rebuild.
 */
#include "features/menu/medieval_start_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "core/theme/medieval_look.h"
#include "core/theme/parchment_painter.h"
#include "core/theme/wood_frame.h"
#include "features/menu/country_select_screen.h"
#include "features/menu/new_game_screen.h"
#include "features/menu/when_done.h"
#include "game/services/audio_service.h"
#include "ui/chip_wrap.h"
#include "ui/icons.h"
#include "ui/layout_reset.h"
#include "ui/page_stack.h"
#include "ui/spaced_text.h"
#include "ui/wax_seal.h"
#include "ui/widgets.h"

#include "engine/core/scenario.h"
#include "model/enum_table.h"
#include "rules/era.h"

namespace dravik {
namespace {

constexpr unsigned int kBackground = 0xFF22160C;
constexpr unsigned int kDarkBrown = 0xFF3A2614;
constexpr unsigned int kDarkRed = 0xFF8E1F1A;
constexpr unsigned int kBrownText = 0xFF6B5034;
constexpr unsigned int kSealBrown = 0xFF6B4423;
constexpr unsigned int kCream = 0xFFF2E3C2;
constexpr unsigned int kParchment = 0xFFD8C08E;
constexpr unsigned int kChipBorder = 0xFF8C6A33;
constexpr int kMedievalColumnWidth = 520;

QFont _script(double pixels) {
  QFont font(QString::fromLatin1(kScriptFamily));
  // The pixel size is a whole number in QFont, so a fraction is cut off: 18.7 would become 18.
  font.setPixelSize(static_cast<int>(pixels));
  return font;
}

QLabel* _text(const QString& text, const QFont& font, unsigned int colour, QWidget* parent,
              bool centred = true) {
  // The label is made with the font's own pixel size, so the font passed in must have been set in
  // pixels; pixelSize() is -1 for one set in points.
  auto* label = plainLabel(text, font.pixelSize(), 500, argb(colour), parent);
  label->setFont(font);
  // The application's style sheet names the body family for every widget; the label's own wins.
  if (font.family() == QLatin1String(kScriptFamily))
    label->setStyleSheet(label->styleSheet() + QStringLiteral(" font-family: \"%1\";").arg(font.family()));
  label->setWordWrap(true);
  if (centred) label->setAlignment(Qt::AlignCenter);
  return label;
}

// A difficulty chip: dark red when chosen, parchment otherwise.
class Chip : public QAbstractButton {
 public:
  // Checkable, so Qt flips the chip by itself on each click. The screen puts the marks right
  // afterwards, which keeps exactly one chosen.
  Chip(const MedievalChip& chip, QWidget* parent) : QAbstractButton(parent) {
    setText(chip.label);
    setCheckable(true);
    setChecked(chip.chosen);
    setCursor(Qt::PointingHandCursor);
  }
  QSize sizeHint() const override {
    // Measured in the same font that paintEvent draws with, or the label would not fit. The 32
    // leaves 16 pixels on each side, and the height of 36 is twice the corner radius of 18, which
    // gives round ends.
    return {QFontMetrics(kitFont(14, 800)).horizontalAdvance(text()) + 32, 36};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(argb(kChipBorder), 1));
    painter.setBrush(argb(isChecked() ? kDarkRed : kParchment));
    // The half pixel puts the one-pixel border on the middle of the pixels, so it is drawn sharp
    // and not cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    painter.setFont(kitFont(14, 800));
    painter.setPen(argb(isChecked() ? kCream : kDarkBrown));
    painter.drawText(rect(), Qt::AlignCenter, text());
  }
};

// The start: dark red with a gold edge, the label in the script font.
class PickButton : public QAbstractButton {
 public:
  explicit PickButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // Grows to the width of the frame and keeps the height of the hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {260, 52}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The custom painting does not fade a disabled button by itself, so the opacity shows that the
    // set is not ready yet.
    painter.setOpacity(isEnabled() ? 1.0 : 0.55);
    painter.setPen(QPen(argb(Kit::gold), 1));
    painter.setBrush(argb(kDarkRed));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // The text is measured in the font it is drawn with, so that icon, gap and label can be
    // centred as one group.
    const QFont font = _script(18);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    const int total = 22 + 8 + textWidth;
    // Right to left: the icon at the start (right), the label after it.
    const int startX = (width() + total) / 2;
    paintIcon(painter, QRectF(startX - 22, (height() - 22) / 2.0, 22, 22), iconNamed("map"), 22,
              argb(kCream));
    painter.setFont(font);
    painter.setPen(argb(kCream));
    painter.drawText(QRect(startX - total, 0, textWidth, height()), Qt::AlignCenter, text());
  }
};

}  // namespace

// Plain data without widgets. The chips follow the order of difficultyTexts(), and the one equal
// to the given difficulty is marked as chosen.
MedievalStartModel medievalStartModel(Difficulty difficulty, bool ready) {
  MedievalStartModel m;
  for (const DifficultyText& t : difficultyTexts())
    m.chips.push_back({t.difficulty, qtext(t.label), t.difficulty == difficulty});
  // The label and the enabled state both follow ready, so the button reads as loading for exactly
  // as long as it cannot be pressed.
  m.pickLabel = qtext(ready ? kMedievalPickText : kMedievalLoadingText);
  m.pickEnabled = ready;
  return m;
}

const std::vector<MedievalFeature>& medievalFeatures() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<MedievalFeature> rows = {
      {"castle", qtext("ممالك سنة 1200"),
       qtext("الأيوبيون والعباسيون والموحدون وسلاجقة الروم والبيزنطيون والخوارزميون، وفرنسا وإنجلترا "
             "والإمبراطورية "
             "الرومانية المقدسة وقشتالة، والهند والصين وغيرها.")},
      {"shield", qtext("سيوف ورماح وفرسان"),
       qtext("مشاة بالسيوف ورماحة ورماة، وفرسان خفيفة وثقيلة، ومجانيق وأبراج حصار، وسفن شراعية وشواني حربية. "
             "البارود "
             "والمدافع الأولى في آخر الأبحاث.")},
      {"fort", qtext("حصار طويل"),
       qtext("المدن المسوّرة والقلاع تصمد شهوراً. المجانيق وأبراج الحصار تقصّر الحصار، والغنائم لمن يفتح "
             "المدينة.")},
      {"workspace_premium", qtext("ملوك وورثة"),
       qtext("الملك يشيخ ويموت فيرثه وليّ عهده. وإن مات بلا وريث اشتعل صراع على العرش.")},
      {"favorite", qtext("زواج سياسي وجزية"),
       qtext("صاهر البيوت المالكة لتقوية التحالف وكسب حق في العرش، واجعل جيرانك الضعفاء تابعين يدفعون "
             "الجزية.")},
      {"local_fire_department", qtext("المغول قادمون"),
       qtext("في سهوب الشرق يوحّد قائد شاب القبائل تحت رايته. استعدّ قبل أن تبلغ خيوله بابك.")},
  };
  return rows;
}

MedievalStartScreen::MedievalStartScreen(ProfileService& profile, Loader load, QWidget* parent)
    : QWidget(parent), profile_(profile) {
  setObjectName(QStringLiteral("medieval-start"));
  setCurrentEra(Era::medieval);
  // Paired with gameClosed() in the destructor; a second call here without another there would
  // upset the pairing.
  MedievalLook::gameOpened(true);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("medieval-scroll"));
  makeClearScroll(scroll);
  auto* holder = new QWidget;
  auto* centre = new QHBoxLayout(holder);
  centre->setContentsMargins(0, 0, 0, 0);
  list_ = new QWidget(holder);
  // The column is held to 520 pixels and centred between two stretches. In a narrow window the 100
  // to 1 ratio gives it nearly all the width; in one of 1000 pixels the rest is shared out as 240
  // on each side.
  list_->setMaximumWidth(kMedievalColumnWidth);
  centre->addStretch(1);
  centre->addWidget(list_, 100);
  centre->addStretch(1);
  scroll->setWidget(holder);
  page->addWidget(scroll);
  // Installs the column's layout. It has to exist before the first rebuild_, which fetches it from
  // list_ and fills it.
  new QVBoxLayout(list_);
  // Draws the page before the load starts, so there is something to read while the set is on its
  // way.
  rebuild_();

  // A caller may pass its own loader; an empty one means the shared medieval set.
  QFuture<GameAssetsPtr> set = load ? load() : GameAssets::medieval();
  whenDone(set, this, [this](QFuture<GameAssetsPtr> done) {
    try {
      // A load cancelled before its result leaves the button as it is, like a failed one.
      if (done.resultCount() == 0) return;
      assets_ = done.result();
    } catch (...) {
      // The button stays as it is: the map cannot be drawn.
      return;
    }
    // A load may finish with a null set. The page then stays as drawn, with its button disabled.
    if (assets_) rebuild_();
  });
}

MedievalStartScreen::~MedievalStartScreen() {
  MedievalLook::gameClosed();
}

void MedievalStartScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The plain colour goes down first and the parchment is painted over it.
  painter.fillRect(rect(), argb(kBackground));
  ParchmentPainter(false).paint(painter, QSizeF(size()));
}

void MedievalStartScreen::setDifficulty(Difficulty difficulty) {
  // Choosing the current difficulty stops here and leaves the chips untouched, which is why the
  // click handler has to restore the mark itself.
  if (difficulty == difficulty_) return;
  difficulty_ = difficulty;
  markChips_();
}

void MedievalStartScreen::markChips_() {
  // Sets every chip and not just the new one, since the earlier choice must lose its mark. The
  // pointers are guarded because a rebuild replaces the chips.
  for (const auto& [d, chip] : chips_)
    if (chip) chip->setChecked(d == difficulty_);
}

// Empties the column and builds the whole page anew from the current difficulty and set. It runs
// once in the constructor and once more when the set has arrived, so whatever must survive belongs
// in a member and not in a widget.
void MedievalStartScreen::rebuild_() {
  const MedievalStartModel model = medievalStartModel(difficulty_, assets_ != nullptr);
  // The cast holds because the constructor gave list_ a QVBoxLayout and nothing here replaces it.
  auto* column = static_cast<QVBoxLayout*>(list_->layout());
  clearLayout(column);
  column->setContentsMargins(20, 12, 20, 28);
  column->setSpacing(10);

  auto* back = new IconButton(iconNamed("arrow_forward"), 24, list_);
  back->setObjectName(QStringLiteral("medieval-back"));
  QPalette brown = back->palette();
  brown.setColor(QPalette::ButtonText, argb(kDarkBrown));
  back->setPalette(brown);
  connect(back, &QAbstractButton::clicked, this, [this] {
    // Without a page stack above it the button does nothing.
    if (PageStack* stack = PageStack::of(this)) stack->pop();
  });
  column->addWidget(back, 0, Qt::AlignLeading);
  column->addWidget(new WaxSeal(iconNamed("castle"), 76, argb(kDarkRed), list_), 0, Qt::AlignHCenter);
  auto* title = _text(qtext("العصور الوسطى"), _script(44), kDarkBrown, list_);
  title->setObjectName(QStringLiteral("medieval-title"));
  column->addWidget(title);
  column->addWidget(_text(qtext("العالم سنة 1200 للميلاد"), _script(20), kDarkRed, list_));
  column->addWidget(_text(qtext("اختر مملكتك واحكمها ضد ممالك العالم كلها: الكمبيوتر يقود كل مملكة أخرى."),
                          kitFont(13, 500), kBrownText, list_));
  int row = 0;
  for (const MedievalFeature& f : medievalFeatures()) {
    auto* line = new QWidget(list_);
    // The rows are numbered from 0, so the six features end at medieval-feature-5.
    line->setObjectName(QStringLiteral("medieval-feature-") + QString::number(row++));
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(12);
    h->addWidget(new WaxSeal(iconNamed(f.icon), 38, argb(kSealBrown), line), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_text(f.title, _script(18), kDarkBrown, line, false));
    auto* body = new SpacedText(f.text, kMedievalFeatureTextSize, 500, argb(kBrownText),
                                kMedievalFeatureLineHeight, line);
    body->setObjectName(line->objectName() + QStringLiteral("-text"));
    texts->addWidget(body);
    h->addLayout(texts, 1);
    column->addWidget(line);
  }

  auto* frameBody = new QWidget;
  auto* inner = new QVBoxLayout(frameBody);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(10);
  inner->addWidget(_text(qtext("الصعوبة"), _script(18), kDarkBrown, frameBody));
  // The chips wrap onto a second row when the frame is too narrow for the four.
  chips_.clear();
  auto* chips = new ChipWrap(6, frameBody);
  chips->setObjectName(QStringLiteral("medieval-difficulty"));
  for (const MedievalChip& c : model.chips) {
    auto* chip = new Chip(c, chips);
    chips_.emplace_back(c.difficulty, chip);
    // The name is passed with its length, so it need not end in a null character.
    chip->setObjectName(QStringLiteral("medieval-difficulty-") +
                        QString::fromLatin1(toName(c.difficulty).data(),
                                            static_cast<qsizetype>(toName(c.difficulty).size())));
    // The difficulty is captured by value, as the model it comes from is gone when rebuild_
    // returns.
    connect(chip, &QAbstractButton::clicked, this, [this, d = c.difficulty] {
      sfx(Sfx::tap);
      // The chosen chip stays chosen: its click unchecked it.
      if (d == difficulty_) markChips_();
      setDifficulty(d);
    });
  }
  inner->addWidget(chips);
  auto* pick = new PickButton(frameBody);
  pick->setObjectName(QStringLiteral("medieval-pick"));
  pick->setText(model.pickLabel);
  pick->setEnabled(model.pickEnabled);
  // Connected even while the button is disabled, since Qt sends no click from a disabled button.
  connect(pick, &QAbstractButton::clicked, this, [this] { pick_(); });
  inner->addWidget(pick);
  column->addWidget(new WoodFrame(frameBody, 12, 12, list_));
  column->addStretch(1);
}

void MedievalStartScreen::pick_() {
  // The country selection needs the set, so nothing is pushed before it is there, whatever the
  // state of the button.
  if (!assets_) return;
  sfx(Sfx::tap);
  pushCountrySelect(this, assets_, profile_, std::string(kMedievalScenario), difficulty_);
}

}  // namespace dravik
