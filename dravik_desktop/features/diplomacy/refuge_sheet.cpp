/*
 * Shows which countries have lost their land and live in the refuge, and how far the liberation of
 * each homeland has come. refugeView collects the refugees and refugeCounterView the figures of
 * one homeland, both reading game state without changing it. Refuge draws the first and places a
 * RefugeSheetCounter, which computes the second, in the player's own box and in each card. On a
 * change signal Refuge throws its content away and builds it anew, and that is how the counters
 * inside get fresh numbers.
 */
#include "features/diplomacy/refuge_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/country/letters_thread.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/war_system.h"
#include "model/country_state.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Gives the atlas id that CountryFlag draws from, or an empty string when the index lies outside
// the atlas. The sign is tested before the cast, because a negative index would turn into a huge
// unsigned one.
QString _refugeFlag(const GameState& state, int country) {
  const WorldAtlas& atlas = state.atlasRef();
  return country >= 0 && static_cast<std::size_t>(country) < atlas.countries.size()
             ? qtext(atlas.countries[static_cast<std::size_t>(country)].id)
             : QString();
}

QString _refugeCount(std::int64_t n) {
  return QString::number(n);
}

}  // namespace

// Counts the territories of one homeland and lists who freed them. With a homeland of 20, one
// liberator holding 5 undecided and another 3, liberated is 8 and the fraction 0.4.
RefugeCounterView refugeCounterView(const GameController& controller, int country) {
  const GameState& state = controller.state();
  const WarSystem& wars = controller.sim().war();
  RefugeCounterView view;
  view.homeland = static_cast<std::int64_t>(wars.homeland(country).size());
  const auto liberators = wars.liberators(country);
  for (const auto& [liberator, n] : liberators) {
    // The total sums just the territories whose liberator has not decided yet. Those already given
    // back or annexed get rows below but are not added here.
    view.liberated += n;
    view.rows.push_back({.liberator = liberator,
                         .flag = _refugeFlag(state, liberator),
                         .text = qtext(state.nameOf(liberator)) + QStringLiteral(": تحرر ") +
                                 _refugeCount(n) + QStringLiteral(" إقليم، ولم تقرر بعد"),
                         .color = Kit::amber});
  }
  // Each deal is a pair: first counts the territories given back, second those annexed. A
  // liberator that did both gets two rows, and a third above if it still holds undecided land, so
  // a liberator index does not identify a row.
  for (const auto& [liberator, deal] : wars.refugeDeals(country)) {
    const QString name = qtext(state.nameOf(liberator));
    // A zero half of the pair gets no row, so a liberator that gave back 2 and kept none shows the
    // green row alone.
    if (deal.first > 0)
      view.rows.push_back(
          {.liberator = liberator,
           .flag = _refugeFlag(state, liberator),
           .text = name + QStringLiteral(": أعادت ") + _refugeCount(deal.first) + QStringLiteral(" إقليم"),
           .color = Kit::green});
    if (deal.second > 0)
      view.rows.push_back({.liberator = liberator,
                           .flag = _refugeFlag(state, liberator),
                           .text = name + QStringLiteral(": ضمّت ") + _refugeCount(deal.second) +
                                   QStringLiteral(" إقليم لنفسها"),
                           .color = Kit::red});
  }
  view.line = QStringLiteral("حُرِّر من أرضه الآن ") + _refugeCount(view.liberated) + QStringLiteral(" من ") +
              _refugeCount(view.homeland) + QStringLiteral(" إقليم");
  // A country without any homeland territory gets an empty bar instead of a division by zero.
  view.fraction =
      view.homeland > 0 ? static_cast<double>(view.liberated) / static_cast<double>(view.homeland) : 0;
  return view;
}

// Walks all countries once in index order, which is also the order of the cards. The player's own
// country sets a flag instead of getting a card, because Refuge shows it in a separate box.
RefugeView refugeView(const GameController& controller) {
  const GameState& state = controller.state();
  const int player = state.player;
  RefugeView view;
  int refugees = 0;
  for (int c = 0; c < state.n(); ++c) {
    if (!state.countries[static_cast<std::size_t>(c)].refugee) continue;
    // Counted before the player is singled out, so the section title includes the player. If the
    // player is the sole refugee, the title says 1, there are no cards and empty stays false.
    ++refugees;
    if (c == player) {
      view.refugee = true;
      continue;
    }
    view.cards.push_back({.country = c, .flag = _refugeFlag(state, c), .sender = forumSender(controller, c)});
  }
  view.empty = refugees == 0;
  view.section = QStringLiteral("اللاجئون الآن (") + QString::number(refugees) + QStringLiteral(")");
  // These texts explain the rules of return and final defeat to players in words, so a change of
  // those rules has to be carried over here by hand, in both variants.
  view.text =
      view.refugee
          ? QStringLiteral("أنت لاجئ سياسي: سقطت ") + qtext(state.nameOf(player)) +
                QStringLiteral(
                    " ولا يستطيع أحد مهاجمتك هنا. اكتب في المنبر وراسل القادة واطلب من حلفائك تحرير أرضك. من "
                    "يحرر أي إقليم منها (ولو إقليماً واحداً) يختار في ما حرره: يعيده إليك فتعود دولتك، أو "
                    "يضمه لنفسه. وإن أعاد لك أي محرِّر شيئاً تعود، ولا تخرج من الجولة نهائياً إلا إن ضمّ كل "
                    "المحرِّرين ما حرروه.")
          : QStringLiteral(
                "ليست دولة على الخريطة بل ملجأ لا يُهاجَم: كل لاعب يخسر كل أراضيه ينتقل إليه لاجئاً سياسياً "
                "بدل أن يخرج من الجولة. يكتب في المنبر باسم «لاجئ سياسي - دولته» ويراسل القادة. وكل من يحرر "
                "جزءاً من أرضه (ولو إقليماً واحداً) تصله بطاقة لما حرره: إعادته لصاحبه أو ضمه لنفسه. إن أعاد "
                "أي محرِّر شيئاً تعود دولة اللاجئ، ويبقى ما ضمّه غيره لمن ضمّه. ولا يخرج اللاجئ من الجولة "
                "نهائياً إلا إن ضمّ كل المحرِّرين ما حرروه.");
  return view;
}

// The view is computed once during construction and the widget listens to no signal. To refresh
// the numbers, build a new counter, as Refuge::rebuild does.
RefugeSheetCounter::RefugeSheetCounter(GameController& controller, int country, QWidget* parent)
    : QWidget(parent), view_(refugeCounterView(controller, country)) {
  // The country index is part of each object name, because one sheet can hold several counters and
  // their names would otherwise clash.
  setObjectName(QStringLiteral("refuge-counter-") + QString::number(country));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  head->addWidget(new IconView(iconNamed("flag"), 18, argb(Kit::teal), this));
  QLabel* line = plainLabel(view_.line, 13, 800, argb(Kit::teal), this);
  line->setObjectName(QStringLiteral("refuge-line-") + QString::number(country));
  line->setWordWrap(true);
  head->addWidget(line, 1);
  column->addLayout(head);
  auto* bar = new MeterBar(view_.fraction, argb(Kit::teal), 6, this);
  bar->setObjectName(QStringLiteral("refuge-bar-") + QString::number(country));
  column->addWidget(bar);
  // Tests the rows and not the liberated count: after all liberators have decided that count is 0,
  // yet their deals still fill rows, and saying that nobody freed anything would be untrue.
  if (view_.rows.empty()) {
    column->addWidget(wrappedLabel(QStringLiteral("لم يحرر أحد شيئاً من أرضه بعد."), 12, 500, Kit::grey,
                                   QStringLiteral("refuge-nobody-") + QString::number(country), this));
  }
  for (std::size_t i = 0; i < view_.rows.size(); ++i) {
    const RefugeRow& r = view_.rows[i];
    auto* row = new QWidget(this);
    // Rows are named by position, since the same liberator can appear in more than one of them.
    row->setObjectName(QStringLiteral("refuge-row-") + QString::number(country) + QLatin1Char('-') +
                       QString::number(i));
    auto* items = new QHBoxLayout(row);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(6);
    items->addWidget(new CountryFlag(r.flag, 14, argb(Kit::grey), std::nullopt, row));
    QLabel* text = plainLabel(r.text, 12, 700, argb(r.color), row);
    text->setWordWrap(true);
    items->addWidget(text, 1);
    column->addWidget(row);
  }
}

// Sets up the lasting frame and the connection once, then fills the frame through rebuild.
Refuge::Refuge(GameController& controller, QWidget* parent) : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("refuge"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // The signal is bound to the lifetime of this widget, and a controller that is already disposed
  // is not read again.
  connect(&controller, &GameController::changed, this, [this] {
    if (controller_ && !controller_->disposed()) rebuild();
  });
  rebuild();
}

namespace {

/// Our own refuge: the text, our counter, and the ways to speak to the world.
QWidget* _refugeOwnBox(GameController& controller, const QString& text, QWidget* from, QWidget* body) {
  // The contents are built in a widget without a parent, which is then handed to the GlassPanel
  // that frames it.
  auto* inner = new QWidget;
  auto* lines = new QVBoxLayout(inner);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(10);
  lines->addWidget(wrappedLabel(text, 13, 600, 0xFFFFFFFF, QStringLiteral("refuge-own-text"), inner));
  lines->addWidget(new RefugeSheetCounter(controller, controller.state().player, inner));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  // Navigation starts from the lasting Refuge widget and not from this box, because the box is
  // replaced on each rebuild. Both pointers are guarded, as a button's action may run after either
  // object has gone.
  QPointer<QWidget> self(from);
  QPointer<GameController> target(&controller);
  auto* forum = new PrimaryButton({.label = QStringLiteral("المنبر الدولي"),
                                   .action =
                                       [self, target] {
                                         if (self && target) navigate(self, target.data(), ShowWorldChat{});
                                       },
                                   .icon = iconNamed("campaign"),
                                   .color = argb(Kit::teal),
                                   .compact = true},
                                  inner);
  forum->setObjectName(QStringLiteral("refuge-forum"));
  auto* letters = new GhostButton({.label = QStringLiteral("الرسائل"),
                                   .action =
                                       [self, target] {
                                         if (self && target) navigate(self, target.data(), ShowLetters{});
                                       },
                                   .icon = iconNamed("mail"),
                                   .color = argb(Kit::teal),
                                   .compact = true},
                                  inner);
  letters->setObjectName(QStringLiteral("refuge-letters"));
  buttons->addWidget(forum);
  buttons->addWidget(letters);
  buttons->addStretch(1);
  lines->addLayout(buttons);
  auto* box = new GlassPanel(inner, {.padding = 14, .border = argb(Kit::teal)}, body);
  box->setObjectName(QStringLiteral("refuge-own"));
  return box;
}

/// A refugee leader's card: flag, name and counter.
QWidget* _refugeCard(GameController& controller, const RefugeCard& card, QWidget* body) {
  // The card takes flag and label from the view but lets the counter query the game itself, so its
  // figures come from the controller at the moment of the rebuild.
  auto* inner = new QWidget;
  auto* lines = new QVBoxLayout(inner);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new CountryFlag(card.flag, 20, argb(Kit::grey), std::nullopt, inner));
  QLabel* sender = plainLabel(card.sender, 14, 800, Qt::white, inner);
  sender->setObjectName(QStringLiteral("refuge-sender-") + QString::number(card.country));
  head->addWidget(sender, 1);
  lines->addLayout(head);
  lines->addWidget(new RefugeSheetCounter(controller, card.country, inner));
  auto* box = new GlassPanel(inner, {.padding = 12, .color = eraCardColor()}, body);
  box->setObjectName(QStringLiteral("refuge-card-") + QString::number(card.country));
  return box;
}

}  // namespace

void Refuge::rebuild() {
  if (!controller_) return;
  // Deletion waits for the event loop because a rebuild can start from a handler of a widget
  // inside this content. Without a parent, the old tree leaves the layout before the new one is
  // added.
  if (content_) {
    content_->hide();
    content_->setParent(nullptr);
    content_->deleteLater();
  }
  // Refreshed before any widget is made, since the rest of the method and the view accessor read
  // from it.
  view_ = refugeView(*controller_);
  GameController& controller = *controller_;
  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 14, this);
  content_ = scroll;
  column->setSpacing(10);
  QWidget* body = column->parentWidget();

  // A refugee player gets the framed box with counter and buttons, while others get the plain
  // explanation. The list of refugees follows in both cases.
  if (view_.refugee) {
    column->addWidget(_refugeOwnBox(controller, view_.text, this, body));
  } else {
    column->addWidget(wrappedLabel(view_.text, 12.5, 500, Kit::grey, QStringLiteral("refuge-explain"), body));
  }

  auto* section = new SectionTitle(view_.section, iconNamed("groups"), nullptr, argb(Kit::teal), body);
  section->setObjectName(QStringLiteral("refuge-section"));
  column->addWidget(section);
  // This hint depends on the empty flag and not on missing cards, so a player who is the sole
  // refugee does not read that there are none.
  if (view_.empty) {
    auto* hint = new EmptyHint(QStringLiteral("لا لاجئين الآن."), iconNamed("night_shelter"), body);
    hint->setObjectName(QStringLiteral("refuge-empty"));
    column->addWidget(hint);
  }
  for (const RefugeCard& card : view_.cards) column->addWidget(_refugeCard(controller, card, body));
  column->addStretch(1);
  layout()->addWidget(scroll);
}

// The Refuge is built in the callback, from the controller passed to it, and becomes the child of
// the named sheet.
void showRefuge(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.8,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("refuge-sheet"), {.title = QStringLiteral("دولة اللجوء السياسي"),
                                                               .icon = iconNamed("night_shelter"),
                                                               .iconColor = argb(Kit::teal),
                                                               .child = new Refuge(controller)});
      },
      std::move(done));
}

// Connects the ShowRefuge entry to showRefuge, so that other screens can open the sheet by
// navigating without calling this code directly.
void registerRefuge(Navigator& navigator) {
  addGameEntry<ShowRefuge>(navigator, showRefuge);
}

}  // namespace dravik
