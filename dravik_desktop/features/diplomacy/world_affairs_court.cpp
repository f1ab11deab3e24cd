// The world court: the filings the player may make, the open cases with their votes and the
// closed ones, and the sheet that files, votes and follows the game live.
#include "features/diplomacy/world_affairs_court.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/diplomacy/world_affairs.h"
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
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/economy/bonds_court.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "model/money.h"
#include "model/press_post.h"

namespace dravik {
namespace {

// Keeps the sheet's small grey text in one style. The parent may be null, as it is where build_()
// and _case() hand the label on to affairsCard().
QLabel* _wcGrey(const QString& text, const QString& name, QWidget* parent) {
  return wrappedLabel(text, 12.5, 500, Kit::grey, name, parent);
}

}  // namespace

// Matches the three closing words first; every other status falls through to the time left, so a
// new closing status needs its own line here or it will read as still running. _waCaseView()
// decides `open` separately, by comparing with "open".
QString worldCourtStatus(const GameController& controller, const CourtCase& c) {
  if (c.status == "guilty") return QStringLiteral("أُدينت");
  if (c.status == "innocent") return QStringLiteral("بُرّئت");
  if (c.status == "cancelled") return QStringLiteral("ألغتها الإدارة");
  const GameState& s = controller.state();
  // The days left are the deadline minus today: a deadline of 120 on day 113 passes 7.0. The
  // settings go along because durationLeft() words the time by them.
  return QStringLiteral("تنتهي بعد ") +
         durations::durationLeft(s.settings, static_cast<double>(c.deadline - s.day));
}

namespace {

// Flattens one case into texts and flags, so _case() can draw it without touching the game state.
// The caller decides `vote`, since this function does not check whether the player is a party to
// the case.
WorldCourtCaseView _waCaseView(const GameController& controller, const CourtCase& c, bool vote) {
  const int player = controller.state().player;
  WorldCourtCaseView v;
  v.id = c.id;
  v.open = c.status == "open";
  v.status = worldCourtStatus(controller, c);
  v.parties = worldAffairsName(controller, c.plaintiff) + QStringLiteral(" ضد ") +
              worldAffairsName(controller, c.defendant);
  // Ends with v.status, so the status has to be filled in before this line is built.
  v.line = qtext(c.evidence) + QStringLiteral(" · مذنبة ") + QString::number(c.guilty()) +
           QStringLiteral(" · بريئة ") + QString::number(c.innocent()) + QStringLiteral(" · ") + v.status;
  v.vote = vote;
  if (vote) {
    // The lookup has three outcomes: null when the player has not voted, otherwise a pointer to
    // true for guilty or false for innocent. Testing the pointer before reading it keeps "no vote
    // yet" apart from "innocent".
    const bool* mine = c.votes.get(player);
    const bool guilty = mine && *mine;
    const bool innocent = mine && !*mine;
    v.guiltyLabel = guilty ? QStringLiteral("صوتك: مذنبة") : QStringLiteral("مذنبة");
    v.innocentLabel = innocent ? QStringLiteral("صوتك: بريئة") : QStringLiteral("بريئة");
    // Only the side already chosen is switched off. After a guilty vote, guiltyEnabled is false
    // and innocentEnabled stays true, so the opposite vote is still offered; with no vote both are
    // true.
    v.guiltyEnabled = !guilty;
    v.innocentEnabled = !innocent;
  }
  return v;
}

}  // namespace

// Builds the whole sheet's data from the present state in one pass. It changes nothing, so it can
// be called again on each game change.
WorldCourtView worldCourtView(const GameController& controller) {
  const GameState& s = controller.state();
  const CourtSystem& court = controller.sim().court();
  const int player = s.player;
  WorldCourtView v;
  const std::vector<int> defendants = court.defendants(player);
  // The number counts countries that can be sued, not cards: a country with two grievances adds 1
  // here and two entries to v.filings.
  v.filingTitle = QStringLiteral("ارفع قضية (") + QString::number(defendants.size()) + QStringLiteral(")");
  for (int d : defendants) {
    // Worked out once per defendant, because the claim depends on the country and not on which
    // grievance is used.
    const QString claim = Fmt::money(court.claimFor(d));
    for (const auto& [kind, text] : court.grievances(player, d))
      v.filings.push_back({.defendant = d,
                           .flag = worldAffairsFlag(controller, d),
                           .name = worldAffairsName(controller, d),
                           .kind = qtext(kind),
                           .evidenceLine = QStringLiteral("الدليل: ") + qtext(text) +
                                           QStringLiteral(" · التعويض المطلوب ") + claim});
  }
  // Holds pointers into s.courtCases, which stay good because the state is not altered before the
  // function returns. The closed cases are gathered first so they can be read backwards below.
  std::vector<const CourtCase*> closed;
  for (const CourtCase& c : s.courtCases) {
    // A party to the case gets no vote buttons: the vote flag is true only when the player is
    // neither plaintiff nor defendant.
    if (c.status == "open")
      v.open.push_back(_waCaseView(controller, c, c.plaintiff != player && c.defendant != player));
    else
      closed.push_back(&c);
  }
  v.openTitle = QStringLiteral("القضايا المنظورة (") + QString::number(v.open.size()) + QStringLiteral(")");
  // Walks from the back so the cases added last come first, and stops at the limit: of 20 closed
  // cases, the last 15 are shown and the first 5 are dropped. Past cases never carry vote buttons.
  for (auto it = closed.rbegin(); it != closed.rend() && v.past.size() < kPastCasesShown; ++it)
    v.past.push_back(_waCaseView(controller, **it, false));
  return v;
}

WorldAffairsCourt::WorldAffairsCourt(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("court"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // The scroll area must exist before the rebuild() at the end of the constructor, which puts the
  // first page into it.
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("court-scroll"));
  frame->addWidget(scroll_);
  // With `this` as the receiver, Qt drops the connection when the sheet is destroyed, so a later
  // change cannot call into a deleted widget.
  connect(&controller, &GameController::changed, this, &WorldAffairsCourt::rebuild);
  // The signal tells only of later changes, so the first page has to be built by hand.
  rebuild();
}

void WorldAffairsCourt::rebuild() {
  // The QPointer turns null if the controller is destroyed before this widget; the last page then
  // simply stays.
  if (!controller_) return;
  // The view is replaced before build_() runs, because build_() reads view_ and not the
  // controller.
  view_ = worldCourtView(*controller_);
  scroll_->setPage(build_());
}

// Makes a complete new page from view_ each time rather than updating widgets in place, so widgets
// and references from an earlier page must not be kept across a rebuild.
QWidget* WorldAffairsCourt::build_() {
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("court-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(8);
  // Button actions hold this guarded pointer instead of `this`, so an action that runs after the
  // sheet has closed finds null and does nothing.
  QPointer<WorldAffairsCourt> self(this);
  // The figures in this note (3 votes, 5%, half a trillion, one case a day) are typed into the
  // text, not read from the engine. A change to the court's rules has to be made here too.
  column->addWidget(affairsNote(
      QStringLiteral(
          "من ظلمته دولة (نقضت معاهدة معه من طرف واحد، أو هاجمته بعد انتهاء معاهدة بينهما بقليل) يرفع عليها "
          "قضية خلال أسبوع حقيقي بالدليل الذي سجلته اللعبة. يصوّت كل اللاعبين يوماً حقيقياً، وإن أدانها "
          "أكثرهم (3 أصوات على الأقل) دفعت تعويضاً حتى 5% من ناتجها (بحد نصف تريليون). قضية واحدة لكل "
          "لاعب كل يوم حقيقي."),
      page));

  auto* filing = new SectionTitle(view_.filingTitle, iconNamed("gavel"), nullptr, argb(Kit::violet), page);
  filing->setObjectName(QStringLiteral("court-file-title"));
  column->addWidget(filing);
  if (view_.filings.empty())
    column->addWidget(
        _wcGrey(QStringLiteral("لا مظلمة مسجلة لك الآن."), QStringLiteral("court-no-grievance"), page));
  for (const WorldCourtFilingView& f : view_.filings) {
    // The grievance is part of the name because one country can have several cards: defendant 4
    // sued over "breach" gives court-file-4-breach. The child widgets extend the same name.
    const QString name =
        QStringLiteral("court-file-") + QString::number(f.defendant) + QLatin1Char('-') + f.kind;
    // Copied by value for the action below: `f` refers into view_, which the next rebuild()
    // replaces.
    const std::int64_t defendant = f.defendant;
    const std::string kind = f.kind.toStdString();
    auto* button =
        new PrimaryButton({.label = QStringLiteral("ارفع القضية"),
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
    QWidget* card = affairsCard({worldAffairsFlaggedLine(QStringLiteral("ضد "), f.flag, f.name, {},
                                                         name + QStringLiteral("-against"), nullptr),
                                 _wcGrey(f.evidenceLine, name + QStringLiteral("-evidence"), nullptr), row},
                                {}, page);
    card->setObjectName(name);
    column->addWidget(card);
  }

  auto* open = new SectionTitle(view_.openTitle, iconNamed("how_to_vote"), nullptr, argb(Kit::amber), page);
  open->setObjectName(QStringLiteral("court-open-title"));
  column->addWidget(open);
  if (view_.open.empty())
    column->addWidget(_wcGrey(QStringLiteral("لا قضايا الآن."), QStringLiteral("court-no-case"), page));
  for (const WorldCourtCaseView& c : view_.open) column->addWidget(_case(c, page));
  // Unlike the two sections above, this one has no line for the empty case: its heading is left
  // out altogether.
  if (!view_.past.empty()) {
    auto* past =
        new SectionTitle(QStringLiteral("أحكام سابقة"), iconNamed("history"), nullptr, argb(Kit::grey), page);
    past->setObjectName(QStringLiteral("court-past-title"));
    column->addWidget(past);
    for (const WorldCourtCaseView& c : view_.past) column->addWidget(_case(c, page));
  }
  // Takes up the spare height at the bottom, so a short page keeps its cards at the top.
  column->addStretch(1);
  return page;
}

// Draws open and past cases alike; the vote row appears only when c.vote is set, which
// worldCourtView() never does for a past case.
QWidget* WorldAffairsCourt::_case(const WorldCourtCaseView& c, QWidget* parent) {
  const QString name = QStringLiteral("court-case-") + QString::number(c.id);
  QLabel* parties =
      wrappedLabel(c.parties, 13.5, 800, 0xFFFFFFFF, name + QStringLiteral("-parties"), nullptr);
  QLabel* line = _wcGrey(c.line, name + QStringLiteral("-line"), nullptr);
  std::vector<QWidget*> lines{parties, line};
  if (c.vote) {
    QPointer<WorldAffairsCourt> self(this);
    const std::int64_t id = c.id;
    // Makes the action for either verdict. It captures the case id and not `c`, which belongs to
    // view_ and may be gone by the time a button is pressed.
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
    // The side already voted for gets an empty action, so pressing it cannot send the same vote
    // again.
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
  // An open case is marked with half-transparent violet; a closed one passes an invalid QColor,
  // meaning no colour of its own.
  QWidget* card = affairsCard(lines, c.open ? withAlpha(Kit::violet, 0.5) : QColor(), parent);
  card->setObjectName(name);
  return card;
}

// The builder captures nothing and takes the controller as its argument, so it holds no reference
// to this call's locals. The court widget is made without a parent and handed over as the sheet's
// child.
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

}  // namespace dravik
