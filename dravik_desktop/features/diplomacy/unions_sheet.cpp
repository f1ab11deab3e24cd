/*
 * Shows the producers' unions for the era's goods and lets the player vote on the price in those
 * they belong to. A rebuild reads the world and the unsent votes in drafts_ into cards_, then
 * makes a new page of widgets from them. Moving a slider takes a shorter path: it recomputes the
 * cards but changes just two texts on the page on show. The vote button sends the value held in
 * cards_, and success drops the draft so that the world's own vote shows again.
 */
#include "features/diplomacy/unions_sheet.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/union_system.h"
#include "engine/economy/economy_system.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/goods.h"

namespace dravik {
namespace {

constexpr unsigned int kUnionsChipDark = 0xFF1E293B;

QString _unPercent(double ratio) {
  return QString::number(std::lround(ratio * 100)) + QStringLiteral("%");
}

// The inverse of unionVoteAt. A vote outside the range lands on an end stop, and one between two
// steps goes to the nearest, so the slider can sit slightly off the percentage written beside it.
int _unSliderAt(double vote) {
  const double within = std::clamp(vote, kUnionVoteLowest, kUnionVoteHighest);
  return static_cast<int>(
      std::lround((within - kUnionVoteLowest) / (kUnionVoteHighest - kUnionVoteLowest) * kUnionVoteSteps));
}

// The good's enum name, not its display name. It goes into the widgets' object names, by which
// slide() finds them again.
QString _unName(Good good) {
  return qtext(toName(good));
}

/// A member's chip: its flag and name, then its share and vote; amber for the player's own.
class UnionChip : public QWidget {
 public:
  UnionChip(const UnionChipView& chip, const QString& name, QWidget* parent)
      : QWidget(parent), own_(chip.own) {
    setObjectName(name);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(0);
    line->addWidget(flagged(chip.flag, chip.name, 11, this));
    QLabel* figures =
        plainLabel(chip.figures, 11, 700, own_ ? argb(Kit::amber) : QColor(0xE2, 0xE8, 0xF0), this);
    figures->setObjectName(name + QStringLiteral("-figures"));
    line->addWidget(figures);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(own_ ? QPen(withAlpha(Kit::amber, 0.7), 1) : Qt::NoPen);
    p.setBrush(own_ ? withAlpha(Kit::amber, 0.18) : argb(kUnionsChipDark));
    // The half-pixel inset keeps the 1-wide outline, which is drawn centred on its path, inside
    // the widget instead of clipped at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }

 private:
  bool own_;
};

/// The frame of a union's card: the era's card colour, an amber border for the player's unions.
class UnionFrame : public QWidget {
 public:
  UnionFrame(bool member, QWidget* parent) : QWidget(parent), member_(member) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(member_ ? argb(Kit::amber) : withAlpha(Kit::grey, 0.25), member_ ? 1.4 : 1));
    p.setBrush(eraCardColor());
    // Inset by 0.7, half of the thicker 1.4 pen, so that the member's border is not clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7), 12, 12);
  }

 private:
  bool member_;
};

}  // namespace

// Turns a slider position into a vote: 0 gives the lowest, kUnionVoteSteps the highest, and
// halfway the middle of the range. Positions outside the scale are held to its ends.
double unionVoteAt(int position) {
  const int at = std::clamp(position, 0, kUnionVoteSteps);
  return kUnionVoteLowest + (kUnionVoteHighest - kUnionVoteLowest) * at / kUnionVoteSteps;
}

std::vector<UnionCardView> unionsView(const GameController& controller,
                                      const std::map<Good, double>& drafts) {
  const GameState& s = controller.state();
  const WorldAtlas& atlas = s.atlasRef();
  const Sim& sim = controller.sim();
  const UnionSystem& unions = sim.unions();
  const int player = s.player;
  // Two lists, each in the order of eraGoods(), are joined at the end so that the player's own
  // unions come first.
  std::vector<UnionCardView> mine, others;
  for (Good good : eraGoods()) {
    const std::vector<UnionShare> members = unions.members(good);
    // A good whose union has no members gets no card; when this skips them all, the sheet shows
    // its empty hint.
    if (members.empty()) continue;
    const GoodDef& def = goodDef(good);
    const double ratio = unions.ratioNow(good);
    // Without a target the current ratio stands in, and the price line then shows the same
    // percentage twice.
    const double target = unions.target(good).value_or(ratio);
    UnionCardView card;
    card.good = good;
    card.icon = qtext(def.icon);
    card.title = QStringLiteral("اتحاد منتجي ") + qtext(def.name);
    card.member = unions.isMember(player, good);
    card.priceLine = QStringLiteral("السعر العالمي الآن ") +
                     qtext(goodUnitPrice(good, sim.economy().price(good))) + QStringLiteral(" (") +
                     _unPercent(ratio) + QStringLiteral(" من الأساسي) · سعر الاتحاد ") + _unPercent(target);
    for (const auto& [country, share] : members) {
      // Tested before the atlas is indexed, since operator[] checks nothing. A country out of
      // range gets an empty flag and a placeholder name instead.
      const bool valid = country >= 0 && country < s.n();
      UnionChipView chip{
          .country = country,
          .flag = valid ? qtext(atlas.countries[static_cast<std::size_t>(country)].id) : QString(),
          .name = valid ? qtext(atlas.countries[static_cast<std::size_t>(country)].nameAr)
                        : QStringLiteral("أرض محايدة"),
          .figures = QStringLiteral(" ") + _unPercent(share),
          .own = country == player};
      // A member that has not voted shows its share alone.
      if (const std::optional<double> vote = unions.voteOf(static_cast<int>(country), good))
        chip.figures += QStringLiteral(" · ") + _unPercent(*vote);
      card.chips.push_back(std::move(chip));
    }
    if (card.member) {
      const auto draft = drafts.find(good);
      // The unsent draft comes first, so a redraw caused by the game does not pull the slider
      // back. Next comes the vote already cast, and last today's ratio, held to the range a vote
      // may take.
      const double shown =
          draft != drafts.end()
              ? draft->second
              : unions.voteOf(player, good).value_or(std::clamp(ratio, kUnionVoteLowest, kUnionVoteHighest));
      card.shown = shown;
      card.voteLine = QStringLiteral("صوتك: ") + _unPercent(shown) + QStringLiteral(" من السعر الأساسي");
      card.voteLabel = QStringLiteral("صوّت بـ") + _unPercent(shown);
      card.sliderAt = _unSliderAt(shown);
    }
    (card.member ? mine : others).push_back(std::move(card));
  }
  // Moves the cards rather than copying their strings and chips; others is not used again.
  mine.insert(mine.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
  return mine;
}

// ---- The sheet ----------------------------------------------------------------------------------

UnionsSheet::UnionsSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("unions"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("unions-scroll"));
  frame->addWidget(scroll_);
  // With the sheet as context object, the connection ends when the sheet is destroyed.
  connect(&controller, &GameController::changed, this, &UnionsSheet::rebuild);
  // The first page is drawn at once, as the signal comes only on a later change. It needs scroll_
  // to exist already.
  rebuild();
}

void UnionsSheet::rebuild() {
  if (!controller_) return;
  // Must come before build_(), which reads cards_ and not the world. Passing drafts_ carries
  // unsent votes over into the new page.
  cards_ = unionsView(*controller_, drafts_);
  scroll_->setPage(build_());
}

QWidget* UnionsSheet::build_() {
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("unions-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  QLabel* about = wrappedLabel(qtext(kUnionsBoxText), 12.5, 500, 0xFFFDE68A,
                               QStringLiteral("unions-about-text"), nullptr);
  auto* box = new GlassPanel(
      about, {.padding = 12, .color = withAlpha(Kit::amber, 0.12), .border = withAlpha(Kit::amber, 0.45)},
      page);
  box->setObjectName(QStringLiteral("unions-about"));
  column->addWidget(box);
  if (cards_.empty()) {
    auto* empty = new EmptyHint(qtext(kUnionsEmptyText), iconNamed("groups"), page);
    empty->setObjectName(QStringLiteral("unions-empty"));
    column->addWidget(empty);
  }
  for (const UnionCardView& card : cards_) column->addWidget(_card(card, page));
  // Takes up the spare height, so a few cards stay at the top instead of spreading out.
  column->addStretch(1);
  return page;
}

// Builds one card, with voting controls for members only. The object names made here are a
// contract with slide(), which looks up the "-vote-line" and "-vote" widgets; change them in both
// places.
QWidget* UnionsSheet::_card(const UnionCardView& card, QWidget* parent) {
  const QString name = QStringLiteral("union-") + _unName(card.good);
  auto* frame = new UnionFrame(card.member, parent);
  frame->setObjectName(name);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  auto* icon = new IconView(iconFor(card.icon.toStdString()), 20, argb(Kit::amber), frame);
  header->addWidget(icon);
  QLabel* title = plainLabel(card.title, 14.5, 800, Qt::white, frame);
  title->setObjectName(name + QStringLiteral("-title"));
  header->addWidget(title, 1);
  if (card.member) {
    QLabel* member = plainLabel(QStringLiteral("عضو"), 12, 800, argb(Kit::amber), frame);
    member->setObjectName(name + QStringLiteral("-member"));
    header->addWidget(member);
  }
  column->addLayout(header);
  column->addWidget(
      wrappedLabel(card.priceLine, 12.5, 500, Kit::grey, name + QStringLiteral("-price"), frame));

  auto* chips = new ChipWrap(6, frame);
  chips->setObjectName(name + QStringLiteral("-chips"));
  for (const UnionChipView& chip : card.chips) {
    // No pointer is kept: the chip belongs to its parent, the wrap, and is deleted with it.
    new UnionChip(chip, name + QStringLiteral("-chip-") + QString::number(chip.country), chips);
  }
  column->addWidget(chips);

  if (card.member) {
    QPointer<UnionsSheet> self(this);
    // The lambdas need their own copy of the good, because card refers into cards_, which slide()
    // and rebuild() replace.
    const Good good = card.good;
    QLabel* line = plainLabel(card.voteLine, 13.5, 800, Qt::white, frame);
    line->setObjectName(name + QStringLiteral("-vote-line"));
    column->addWidget(line);
    auto* slider = new QSlider(Qt::Horizontal, frame);
    slider->setObjectName(name + QStringLiteral("-slider"));
    slider->setRange(0, kUnionVoteSteps);
    // Set before the signal is connected; the other way round, merely drawing the card would call
    // slide() and record a draft the player never made.
    slider->setValue(card.sliderAt);
    connect(slider, &QSlider::valueChanged, this, [self, good](int at) {
      if (self) self->slide(good, at);
    });
    column->addWidget(slider);
    // The button captures no vote. sendVote() looks it up when pressed, so it sends what the
    // slider last set, not the value from when the button was made.
    auto* vote = new PrimaryButton({.label = card.voteLabel,
                                    .action =
                                        [self, good] {
                                          if (self) self->sendVote(good);
                                        },
                                    .icon = iconNamed("how_to_vote"),
                                    .color = argb(Kit::amber),
                                    .compact = true},
                                   frame);
    vote->setObjectName(name + QStringLiteral("-vote"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(vote);
    column->addLayout(row);
  }
  return frame;
}

// Keeps the vote as a draft and refreshes the texts that show it. Nothing is sent to the game from
// here.
void UnionsSheet::slide(Good good, int position) {
  if (!controller_) return;
  drafts_[good] = unionVoteAt(position);
  // Recomputed so that cards_ holds the new vote, which sendVote() later reads, along with both of
  // its texts.
  cards_ = unionsView(*controller_, drafts_);
  // The card's vote is redrawn in place, so the slider keeps the pointer that moves it.
  // The page on show, not one a rebuild has left for deletion.
  QWidget* shown = scroll_->page();
  if (!shown) return;
  const QString name = QStringLiteral("union-") + _unName(good);
  for (const UnionCardView& card : cards_) {
    if (card.good != good) continue;
    if (auto* line = shown->findChild<QLabel*>(name + QStringLiteral("-vote-line")))
      line->setText(card.voteLine);
    if (auto* vote = shown->findChild<PrimaryButton*>(name + QStringLiteral("-vote"))) {
      vote->setText(card.voteLabel);
      // The label's width can change, as from 95% to 100%, so the layout is told to ask for the
      // button's size again.
      vote->updateGeometry();
      vote->update();
    }
  }
}

// Sends the vote shown on the good's card. That need not be a draft: pressing the button without
// touching the slider sends the value it started at.
void UnionsSheet::sendVote(Good good) {
  if (!controller_) return;
  const auto card =
      std::find_if(cards_.begin(), cards_.end(), [good](const UnionCardView& c) { return c.good == good; });
  // Nothing is sent when the good no longer has a card or the player is not a member of its union.
  if (card == cards_.end() || !card->member) return;
  QPointer<UnionsSheet> self(this);
  // The continuation hangs on the application object, not on the sheet, so it can run after the
  // sheet has closed; hence the guarded pointer, tested before use.
  runAct(answerContext(this), *controller_, GameCommand::unionVote(good, card->shown))
      .then(QCoreApplication::instance(), [self, good](bool ok) {
        // On failure the draft stays, so the slider keeps the player's choice for another try.
        if (!ok || !self) return;
        // Erased before the rebuild, as a draft still present would take precedence over the vote
        // the world now holds.
        self->drafts_.erase(good);
        self->rebuild();
      });
}

// The body comes from a factory that captures nothing and receives the controller as its argument,
// so the closure holds no reference to the caller's.
void showUnionsSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.94,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("unions-sheet"), {.title = QStringLiteral("اتحادات المنتجين"),
                                                               .icon = iconNamed("groups"),
                                                               .iconColor = argb(Kit::amber),
                                                               .child = new UnionsSheet(controller)});
      },
      std::move(done));
}

// Ties the ShowUnionsSheet entry to the function above, so the sheet can be opened through the
// navigator.
void registerUnionsSheet(Navigator& navigator) {
  addGameEntry<ShowUnionsSheet>(navigator, showUnionsSheet);
}

}  // namespace dravik
