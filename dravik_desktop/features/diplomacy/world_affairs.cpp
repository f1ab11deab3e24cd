// The world press and the world court, the views their sheets and the bonds
// sheet share, and the entries of the three sheets.
#include "features/diplomacy/world_affairs.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextDocument>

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
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/press_system.h"
#include "engine/economy/bonds_court.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "model/money.h"
#include "model/press_post.h"
#include "ui/counted.h"

namespace dravik {
namespace {

constexpr int kWaFieldLinesLeast = 2;
constexpr int kWaFieldLinesMost = 5;

QLabel* _waGrey(const QString& text, const QString& name, QWidget* parent) {
  return wrappedLabel(text, 12.5, 500, Kit::grey, name, parent);
}

}  // namespace

// ---- Shared views ---------------------------------------------------------------------------------

QWidget* worldAffairsFlaggedLine(const QString& before, const QString& flag, const QString& name, const QString& after,
                        const QString& objectName, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(objectName);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  if (!before.isEmpty()) line->addWidget(plainLabel(before, 13, 800, Qt::white, row));
  FlaggedText* who = flagged(flag, name, 13, row);
  who->label()->setFont(kitFont(13, 800));
  line->addWidget(who);
  if (!after.isEmpty()) {
    QLabel* rest = plainLabel(after, 13, 800, Qt::white, row);
    rest->setObjectName(objectName + QStringLiteral("-rest"));
    line->addWidget(rest);
  }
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

QWidget* affairsCard(const std::vector<QWidget*>& lines, QColor border, QWidget* parent) {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  for (QWidget* line : lines) column->addWidget(line);
  auto* holder = new QWidget(parent);
  auto* frame = new QVBoxLayout(holder);
  frame->setContentsMargins(0, 0, 0, 10);
  frame->addWidget(new GlassPanel(
      inner, {.padding = 12, .radius = 12, .color = eraCardColor(), .border = border.isValid() ? border : QColor(Qt::transparent)},
      holder));
  return holder;
}

QString worldAffairsName(const GameController& controller, std::int64_t country) {
  const GameState& s = controller.state();
  if (country < 0 || country >= s.n()) return QStringLiteral("أرض محايدة");
  return qtext(s.atlasRef().countries.at(static_cast<std::size_t>(country)).nameAr);
}

QString worldAffairsFlag(const GameController& controller, std::int64_t country) {
  const GameState& s = controller.state();
  if (country < 0 || country >= s.n()) return {};
  return qtext(s.atlasRef().countries.at(static_cast<std::size_t>(country)).id);
}

// ---- The world press ----------------------------------------------------------------------------

PressView pressView(const GameController& controller) {
  const GameState& s = controller.state();
  PressView v;
  v.hours = controller.sim().press().hoursLeft(s.player);
  v.canPost = v.hours < 1;
  const QString hours = counted(v.hours, nouns::hour, CountCase::after);
  v.hint = v.canPost ? QStringLiteral("نص البيان الرسمي لدولتك") : QStringLiteral("بيانك القادم بعد ") + hours;
  v.buttonLabel = v.canPost ? QStringLiteral("انشر البيان") : QStringLiteral("بعد ") + hours;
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

WorldAffairsPress::WorldAffairsPress(GameController& controller, QWidget* parent) : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("press"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  makeClearScroll(scroll);
  scroll->setObjectName(QStringLiteral("press-scroll"));
  frame->addWidget(scroll);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("press-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(8);
  column->addWidget(affairsNote(QStringLiteral("بيان رسمي واحد لدولتك كل يوم حقيقي، يقرؤه كل اللاعبين. الكلمات النابية تُخفى، وللإدارة حذف أي "
                                         "بيان."),
                          page));

  // The field lives as long as the sheet: what is typed survives every rebuild.
  field_ = new QPlainTextEdit(page);
  field_->setObjectName(QStringLiteral("press-field"));
  field_->setFont(kitFont(14, 500));
  field_->setTabChangesFocus(true);
  field_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  const int line = QFontMetrics(field_->font()).lineSpacing();
  const int chrome = 2 * static_cast<int>(field_->document()->documentMargin()) + 2 * field_->frameWidth();
  auto fit = [this, line, chrome] {
    const int lines = std::clamp(static_cast<int>(field_->document()->size().height()), kWaFieldLinesLeast, kWaFieldLinesMost);
    field_->setFixedHeight(lines * line + chrome);
  };
  counter_ = plainLabel(QStringLiteral("0/") + QString::number(kPressLimit), 11.5, 600, argb(Kit::grey), page);
  counter_->setObjectName(QStringLiteral("press-counter"));
  counter_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
  connect(field_, &QPlainTextEdit::textChanged, this, [this, fit] {
    const QString text = field_->toPlainText();
    if (text.size() > kPressLimit) {
      const QSignalBlocker block(field_);
      field_->setPlainText(text.left(kPressLimit));
      field_->moveCursor(QTextCursor::End);
    }
    counter_->setText(QString::number(field_->toPlainText().size()) + QStringLiteral("/") + QString::number(kPressLimit));
    fit();
  });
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
  if (!controller_) return;
  view_ = pressView(*controller_);
  field_->setPlaceholderText(view_.hint);
  QWidget* next = dynamic_();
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
    const QString name = QStringLiteral("press-post-") + QString::number(post.id);
    QLabel* text = wrappedLabel(post.text, 13.5, 500, 0xFFE2E8F0, name + QStringLiteral("-text"), nullptr);
    QLabel* age = plainLabel(post.age, 11.5, 500, argb(Kit::grey));
    age->setObjectName(name + QStringLiteral("-age"));
    QWidget* card = affairsCard({worldAffairsFlaggedLine({}, post.flag, post.name, {}, name + QStringLiteral("-who"), nullptr), text, age}, {}, box);
    card->setObjectName(name);
    column->addWidget(card);
  }
  return box;
}

void WorldAffairsPress::publishStatement() {
  if (!controller_) return;
  QPointer<WorldAffairsPress> self(this);
  const std::string typed = field_->toPlainText().toStdString();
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

// ---- The world court ----------------------------------------------------------------------------

QString worldCourtStatus(const GameController& controller, const CourtCase& c) {
  if (c.status == "guilty") return QStringLiteral("أُدينت");
  if (c.status == "innocent") return QStringLiteral("بُرّئت");
  if (c.status == "cancelled") return QStringLiteral("ألغتها الإدارة");
  const GameState& s = controller.state();
  return QStringLiteral("تنتهي بعد ") +
         durations::durationLeft(s.settings, static_cast<double>(c.deadline - s.day));
}

namespace {

WorldCourtCaseView _waCaseView(const GameController& controller, const CourtCase& c, bool vote) {
  const int player = controller.state().player;
  WorldCourtCaseView v;
  v.id = c.id;
  v.open = c.status == "open";
  v.status = worldCourtStatus(controller, c);
  v.parties = worldAffairsName(controller, c.plaintiff) + QStringLiteral(" ضد ") + worldAffairsName(controller, c.defendant);
  v.line = qtext(c.evidence) + QStringLiteral(" · مذنبة ") + QString::number(c.guilty()) + QStringLiteral(" · بريئة ") +
           QString::number(c.innocent()) + QStringLiteral(" · ") + v.status;
  v.vote = vote;
  if (vote) {
    const bool* mine = c.votes.get(player);
    const bool guilty = mine && *mine;
    const bool innocent = mine && !*mine;
    v.guiltyLabel = guilty ? QStringLiteral("صوتك: مذنبة") : QStringLiteral("مذنبة");
    v.innocentLabel = innocent ? QStringLiteral("صوتك: بريئة") : QStringLiteral("بريئة");
    v.guiltyEnabled = !guilty;
    v.innocentEnabled = !innocent;
  }
  return v;
}

}  // namespace

WorldCourtView worldCourtView(const GameController& controller) {
  const GameState& s = controller.state();
  const CourtSystem& court = controller.sim().court();
  const int player = s.player;
  WorldCourtView v;
  const std::vector<int> defendants = court.defendants(player);
  v.filingTitle = QStringLiteral("ارفع قضية (") + QString::number(defendants.size()) + QStringLiteral(")");
  for (int d : defendants) {
    const QString claim = Fmt::money(court.claimFor(d));
    for (const auto& [kind, text] : court.grievances(player, d))
      v.filings.push_back({.defendant = d,
                           .flag = worldAffairsFlag(controller, d),
                           .name = worldAffairsName(controller, d),
                           .kind = qtext(kind),
                           .evidenceLine = QStringLiteral("الدليل: ") + qtext(text) + QStringLiteral(" · التعويض المطلوب ") + claim});
  }
  std::vector<const CourtCase*> closed;
  for (const CourtCase& c : s.courtCases) {
    if (c.status == "open")
      v.open.push_back(_waCaseView(controller, c, c.plaintiff != player && c.defendant != player));
    else
      closed.push_back(&c);
  }
  v.openTitle = QStringLiteral("القضايا المنظورة (") + QString::number(v.open.size()) + QStringLiteral(")");
  for (auto it = closed.rbegin(); it != closed.rend() && v.past.size() < kPastCasesShown; ++it)
    v.past.push_back(_waCaseView(controller, **it, false));
  return v;
}

WorldAffairsCourt::WorldAffairsCourt(GameController& controller, QWidget* parent) : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("court"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("court-scroll"));
  frame->addWidget(scroll_);
  connect(&controller, &GameController::changed, this, &WorldAffairsCourt::rebuild);
  rebuild();
}

void WorldAffairsCourt::rebuild() {
  if (!controller_) return;
  view_ = worldCourtView(*controller_);
  scroll_->setPage(build_());
}

QWidget* WorldAffairsCourt::build_() {
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("court-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(8);
  QPointer<WorldAffairsCourt> self(this);
  column->addWidget(affairsNote(QStringLiteral("من ظلمته دولة (نقضت معاهدة معه من طرف واحد، أو هاجمته بعد انتهاء معاهدة بينهما بقليل) يرفع عليها "
                                         "قضية خلال أسبوع حقيقي بالدليل الذي سجلته اللعبة. يصوّت كل اللاعبين يوماً حقيقياً، وإن أدانها "
                                         "أكثرهم (3 أصوات على الأقل) دفعت تعويضاً حتى 5% من ناتجها (بحد نصف تريليون). قضية واحدة لكل "
                                         "لاعب كل يوم حقيقي."),
                          page));

  auto* filing = new SectionTitle(view_.filingTitle, iconNamed("gavel"), nullptr, argb(Kit::violet), page);
  filing->setObjectName(QStringLiteral("court-file-title"));
  column->addWidget(filing);
  if (view_.filings.empty())
    column->addWidget(_waGrey(QStringLiteral("لا مظلمة مسجلة لك الآن."), QStringLiteral("court-no-grievance"), page));
  for (const WorldCourtFilingView& f : view_.filings) {
    const QString name = QStringLiteral("court-file-") + QString::number(f.defendant) + QLatin1Char('-') + f.kind;
    const std::int64_t defendant = f.defendant;
    const std::string kind = f.kind.toStdString();
    auto* button = new PrimaryButton({.label = QStringLiteral("ارفع القضية"),
                                      .action =
                                          [self, defendant, kind] {
                                            if (self && self->controller_)
                                              runAct(answerContext(self), *self->controller_,
                                                     GameCommand::courtFile(static_cast<int>(defendant), kind));
                                          },
                                      .icon = iconNamed("gavel"),
                                      .color = argb(Kit::violet),
                                      .compact = true});
    button->setObjectName(name + QStringLiteral("-send"));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    line->addWidget(button);
    QWidget* card = affairsCard({worldAffairsFlaggedLine(QStringLiteral("ضد "), f.flag, f.name, {}, name + QStringLiteral("-against"), nullptr),
                           _waGrey(f.evidenceLine, name + QStringLiteral("-evidence"), nullptr), row},
                          {}, page);
    card->setObjectName(name);
    column->addWidget(card);
  }

  auto* open = new SectionTitle(view_.openTitle, iconNamed("how_to_vote"), nullptr, argb(Kit::amber), page);
  open->setObjectName(QStringLiteral("court-open-title"));
  column->addWidget(open);
  if (view_.open.empty()) column->addWidget(_waGrey(QStringLiteral("لا قضايا الآن."), QStringLiteral("court-no-case"), page));
  for (const WorldCourtCaseView& c : view_.open) column->addWidget(_case(c, page));
  if (!view_.past.empty()) {
    auto* past = new SectionTitle(QStringLiteral("أحكام سابقة"), iconNamed("history"), nullptr, argb(Kit::grey), page);
    past->setObjectName(QStringLiteral("court-past-title"));
    column->addWidget(past);
    for (const WorldCourtCaseView& c : view_.past) column->addWidget(_case(c, page));
  }
  column->addStretch(1);
  return page;
}

QWidget* WorldAffairsCourt::_case(const WorldCourtCaseView& c, QWidget* parent) {
  const QString name = QStringLiteral("court-case-") + QString::number(c.id);
  QLabel* parties = wrappedLabel(c.parties, 13.5, 800, 0xFFFFFFFF, name + QStringLiteral("-parties"), nullptr);
  QLabel* line = _waGrey(c.line, name + QStringLiteral("-line"), nullptr);
  std::vector<QWidget*> lines{parties, line};
  if (c.vote) {
    QPointer<WorldAffairsCourt> self(this);
    const std::int64_t id = c.id;
    auto voteFor = [self, id](bool guilty) -> std::function<void()> {
      return [self, id, guilty] {
        if (self && self->controller_)
          runAct(answerContext(self), *self->controller_, GameCommand::courtVote(id, guilty));
      };
    };
    auto* row = new QWidget;
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    auto* guilty = new TextButton({.label = c.guiltyLabel,
                                   .action = c.guiltyEnabled ? voteFor(true) : std::function<void()>{},
                                   .color = argb(Kit::red),
                                   .compact = true},
                                  row);
    guilty->setObjectName(name + QStringLiteral("-guilty"));
    auto* innocent = new TextButton({.label = c.innocentLabel,
                                     .action = c.innocentEnabled ? voteFor(false) : std::function<void()>{},
                                     .color = argb(Kit::green),
                                     .compact = true},
                                    row);
    innocent->setObjectName(name + QStringLiteral("-innocent"));
    buttons->addWidget(guilty);
    buttons->addWidget(innocent);
    lines.push_back(row);
  }
  QWidget* card = affairsCard(lines, c.open ? withAlpha(Kit::violet, 0.5) : QColor(), parent);
  card->setObjectName(name);
  return card;
}

void showWorldCourt(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("court-sheet"), {.title = QStringLiteral("المحكمة الدولية"),
                                                              .icon = iconNamed("balance"),
                                                              .iconColor = argb(Kit::violet),
                                                              .child = new WorldAffairsCourt(controller)});
      },
      std::move(done));
}

// ---- The entries --------------------------------------------------------------------------------

void registerWorldAffairs(Navigator& navigator) {
  addGameEntry<ShowPressSheet>(navigator, showPressSheet);
  addGameEntry<ShowWorldCourt>(navigator, showWorldCourt);
  addGameEntry<ShowBondsSheet>(navigator, showBondsSheet);
}

}  // namespace dravik
