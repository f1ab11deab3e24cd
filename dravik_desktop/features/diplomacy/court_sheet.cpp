/*
 * Shows the royal court as a scrolling page and turns taps on it into game commands. Each change
 * of the controller runs tick, which takes a fresh CourtView from courtView, lays out a whole new
 * page and hands it to the LivePage; rows therefore carry nothing over from one change to the
 * next. Release and fealty buttons send their command straight away, while a marriage or a revolt
 * first goes through a dialog opened on the sheet itself. All these paths end in _send. Callbacks
 * hold the sheet through a QPointer, because a tap or a dialog's answer can arrive after the sheet
 * is gone.
 */
#include "features/diplomacy/court_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "core/theme/wood_frame.h"
#include "features/country/letters_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/wax_seal.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/politics/dynasty_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/medieval_state.h"
#include "model/province_state.h"
#include "model/wars.h"

namespace dravik {

// ---- The widgets ---------------------------------------------------------------------------------

Note::Note(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // Under Qt's default of AutoText a text that looks like markup would be rendered as rich text;
  // plain text shows it as written.
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setFont(kitFont(12, 500));
  // Works on a copy of the current palette, so that only the text colour changes and the other
  // roles stay as inherited.
  QPalette ink = palette();
  ink.setColor(QPalette::WindowText, argb(Kit::grey));
  setPalette(ink);
}

namespace {

/// The crown's first line in the medieval display script.
QLabel* _courtScript(const QString& text, QWidget* parent) {
  QLabel* label = wrappedLabel(text, 24, 700, kCourtInk, QStringLiteral("court-crown-head"), parent);
  // This font starts from the family alone, so size and weight must be given again; the 24 has to
  // match the size passed to wrappedLabel above.
  QFont font(QString::fromLatin1(kScriptFamily));
  font.setPixelSize(24);
  font.setWeight(QFont::Bold);
  label->setFont(font);
  // The application's style sheet names the body family for every widget; the label's own wins.
  label->setStyleSheet(label->styleSheet() + QStringLiteral(" font-family: \"%1\";").arg(font.family()));
  return label;
}

}  // namespace

// Order matters here: scroll_ must exist before the first tick, which builds its page inside it.
// That tick is called by hand, since the signal reports only later changes. With this as the
// receiver, Qt drops the connection when the sheet is destroyed.
CourtSheet::CourtSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("court"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("court-scroll"));
  frame->addWidget(scroll_);
  connect(&controller, &GameController::changed, this, &CourtSheet::tick);
  tick();
}

// controller_ is a QPointer that turns null when the controller is destroyed, so a late tap or
// dialog answer then does nothing.
void CourtSheet::_send(const GameCommand& command) {
  if (controller_) runAct(this, *controller_, command);
}

// Shows whichever optional lines _crownView has set and decides nothing itself. With a ruler on
// the throne that is the age and either the heir or the missing heir; with a vacant throne the
// crisis line takes the place of all three. The regency line is independent of both cases.
QWidget* CourtSheet::_crown(const CrownView& crown, QWidget* parent) {
  auto* inside = new QWidget;
  auto* line = new QHBoxLayout(inside);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  line->addWidget(new WaxSeal(iconNamed("castle"), 52, argb(GameSheet::kSealRed), inside), 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  column->addWidget(_courtScript(crown.head, inside));
  column->addWidget(
      wrappedLabel(crown.house, 13, 700, kCourtBrown, QStringLiteral("court-crown-house"), inside));
  if (crown.age)
    column->addWidget(
        wrappedLabel(*crown.age, 12.5, 600, kCourtInk, QStringLiteral("court-crown-age"), inside));
  if (crown.regency)
    column->addWidget(
        wrappedLabel(*crown.regency, 12.5, 700, 0xFFB91C1C, QStringLiteral("court-crown-regency"), inside));
  if (crown.crisis)
    column->addWidget(
        wrappedLabel(*crown.crisis, 12.5, 800, 0xFFB91C1C, QStringLiteral("court-crown-crisis"), inside));
  if (crown.heir)
    column->addWidget(
        wrappedLabel(*crown.heir, 12.5, 600, kCourtInk, QStringLiteral("court-crown-heir"), inside));
  if (crown.noHeir)
    column->addWidget(
        wrappedLabel(*crown.noHeir, 12.5, 800, 0xFFB91C1C, QStringLiteral("court-crown-no-heir"), inside));
  line->addLayout(column, 1);
  auto* wood = new WoodFrame(inside, 14, 14, parent);
  wood->setObjectName(QStringLiteral("court-crown"));
  return wood;
}

// Lays out the flag, the name over its line, the icon and, for a row with an action, a button. The
// given name becomes the row's object name and the prefix of its flag's, while the button is named
// after its action and country.
QWidget* CourtSheet::_row(const CourtRowView& r, const QString& name, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(name);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(4, 4, 4, 4);
  line->setSpacing(10);
  auto* flag = new CountryFlag(r.flag, 22, argb(Kit::grey), std::nullopt, row);
  flag->setObjectName(name + QStringLiteral("-flag"));
  line->addWidget(flag);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(plainLabel(r.name, 14, 800, Qt::white, row));
  const unsigned int ink = r.color == Kit::grey ? Kit::grey : r.color;
  texts->addWidget(wrappedLabel(r.line, 12, 500, ink, QString(), row));
  line->addLayout(texts, 1);
  // Marriages and rulers end here with the larger icon; the switch below handles only rows that
  // offer something to do.
  if (r.action == CourtAction::none) {
    line->addWidget(new IconView(iconNamed(r.icon), 20, argb(r.color), row));
    return row;
  }
  line->addWidget(new IconView(iconNamed(r.icon), 18, argb(r.color), row));
  // The button's closure must not hold a bare pointer to the sheet, so each tap checks this guard
  // first.
  const QPointer<CourtSheet> self(this);
  std::function<void()> tap;
  QString control;
  switch (r.action) {
    case CourtAction::revolt: {
      control = QStringLiteral("court-revolt");
      // The id and name are copied because r lives in the view local to tick, which is gone by the
      // time the player taps.
      const std::int64_t treaty = r.treaty;
      const QString overlord = r.name;
      // A revolt goes to the confirmation dialog and carries only the treaty id; the command is
      // made there once the player agrees.
      tap = [self, treaty, overlord] {
        if (self) self->revoltAgainst(treaty, overlord);
      };
      break;
    }
    case CourtAction::release:
    case CourtAction::fealty: {
      // The country is part of the name because several vassals and candidates can be listed
      // together, for example court-release-4 beside court-fealty-9. The overlord's button needs
      // no number, as there is at most one.
      control = (r.action == CourtAction::release ? QStringLiteral("court-release-")
                                                  : QStringLiteral("court-fealty-")) +
                QString::number(r.country);
      // Rows for release and fealty must carry a command, since it is dereferenced without a test;
      // courtView sets one for both. The copy keeps it alive for the closure.
      const GameCommand command = *r.command;
      tap = [self, command] {
        if (self) self->_send(command);
      };
      break;
    }
    case CourtAction::none:
      break;
  }
  auto* button = new GhostButton(
      {.label = r.button, .action = std::move(tap), .color = argb(r.color), .compact = true}, row);
  button->setObjectName(control);
  line->addWidget(button);
  return row;
}

namespace {

/// A siege's card: the fort in green when we besiege, red when we are besieged.
QWidget* _courtSiegeCard(const SiegeView& s, QWidget* page) {
  auto* card = new QWidget(page);
  // The province index keeps the name unique on the page, as each province yields at most one
  // siege. For province 12 the card is court-siege-12 and its labels are court-siege-12-title and
  // court-siege-12-line.
  card->setObjectName(QStringLiteral("court-siege-") + QString::number(s.province));
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(4, 4, 4, 4);
  line->setSpacing(10);
  line->addWidget(new IconView(iconNamed("fort"), 24, argb(s.ours ? Kit::green : Kit::red), card), 0,
                  Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(
      wrappedLabel(s.title, 14, 800, 0xFFFFFFFF, card->objectName() + QStringLiteral("-title"), card));
  texts->addWidget(
      wrappedLabel(s.line, 12, 500, Kit::grey, card->objectName() + QStringLiteral("-line"), card));
  line->addLayout(texts, 1);
  return new GlassPanel(card, {.padding = 8}, page);
}

}  // namespace

// Rebuilds everything instead of patching rows, so vanished vassals or ended sieges need no
// handling of their own. It leaves before touching the state when the controller is gone or
// already disposed.
void CourtSheet::tick() {
  if (!controller_ || controller_->disposed()) return;
  // The view lives only for this call; whatever a button needs later has to be copied out of it.
  const CourtView view = courtView(*controller_);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("court-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(10);

  if (view.crown) column->addWidget(_crown(*view.crown, page));

  const QPointer<CourtSheet> self(this);
  // Offered even when no house would accept, in which case pickBride opens with a note in place of
  // the list.
  auto* marry = new GhostButton({.label = QStringLiteral("اطلب مصاهرة"),
                                 .action =
                                     [self] {
                                       if (self) self->pickBride();
                                     },
                                 .icon = iconNamed("favorite"),
                                 .color = argb(kCourtHeart),
                                 .compact = true});
  marry->setObjectName(QStringLiteral("court-marry"));
  column->addWidget(
      new SectionTitle(QStringLiteral("المصاهرات"), iconNamed("favorite"), marry, argb(Kit::gold), page));
  if (view.noMarriage) {
    auto* note = new Note(*view.noMarriage, page);
    note->setObjectName(QStringLiteral("court-no-marriage"));
    column->addWidget(note);
  }
  for (const CourtRowView& r : view.marriages) {
    // One country can stand in several sections at once, such as a vassal that is also related by
    // marriage. The prefix of each list keeps the names apart: court-marriage-7, court-vassal-7,
    // court-ruler-7.
    QWidget* row = _row(r, QStringLiteral("court-marriage-") + QString::number(r.country), page);
    column->addWidget(row);
  }

  column->addWidget(new SectionTitle(QStringLiteral("التبعية والجزية"), iconNamed("account_balance"), nullptr,
                                     argb(Kit::gold), page));
  // The tenth of the income and the three-to-one strength are written into this text by hand. The
  // candidate rows are decided by kFealtyRatio, so a change of that constant does not reach the
  // wording here.
  column->addWidget(
      new Note(QStringLiteral("التابع يدفع لسيده جزية يومية (نحو عُشر خراجه) والسيد يحميه في الحرب. اطلب "
                              "الطاعة من جار أضعف منك بثلاثة أضعاف، أو انتزعها في الصلح بعد نصر كبير."),
               page));
  if (view.overlord) {
    QWidget* row = _row(*view.overlord, QStringLiteral("court-overlord"), page);
    column->addWidget(row);
  }
  for (const CourtRowView& r : view.vassals) {
    QWidget* row = _row(r, QStringLiteral("court-vassal-") + QString::number(r.country), page);
    column->addWidget(row);
  }
  for (const CourtRowView& r : view.candidates) {
    QWidget* row = _row(r, QStringLiteral("court-candidate-") + QString::number(r.country), page);
    column->addWidget(row);
  }
  // Set only when there is no overlord, vassal or candidate, so the note never stands beside a row
  // of this section.
  if (view.noFealty) {
    auto* note = new Note(*view.noFealty, page);
    note->setObjectName(QStringLiteral("court-no-fealty"));
    column->addWidget(note);
  }

  // Unlike the other sections, this one loses its heading too when it has nothing to list.
  if (!view.sieges.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("الحصارات الجارية"), iconNamed("fort"), nullptr,
                                       argb(Kit::red), page));
    for (const SiegeView& s : view.sieges) column->addWidget(_courtSiegeCard(s, page));
  }

  column->addWidget(
      new SectionTitle(QStringLiteral("ملوك العالم"), iconNamed("castle"), nullptr, argb(Kit::gold), page));
  for (const CourtRowView& r : view.rulers) {
    QWidget* row = _row(r, QStringLiteral("court-ruler-") + QString::number(r.country), page);
    column->addWidget(row);
  }
  // The stretch takes up spare height, which keeps the rows packed at the top of a tall sheet.
  column->addStretch(1);
  scroll_->setPage(page);
}

// Lists the houses as they stand at the moment of opening; the dialog is not refreshed when the
// game moves on. A tapped row closes the dialog with the country's index as its result, and the
// route's callback turns that index into the marriage command.
void CourtSheet::pickBride() {
  if (!controller_) return;
  const std::vector<BrideRowView> rows = brideRows(*controller_);
  const QPointer<CourtSheet> self(this);
  auto* route = new DialogRoute(true, [self](const QVariant& value) {
    // An invalid value means no house was chosen. Testing isValid rather than the number matters
    // because country 0 is a real choice: QVariant(0) is valid. The sheet may also have closed in
    // the meantime, and then nothing is sent.
    if (!value.isValid() || !stillShown(self.data())) return;
    self->_send(GameCommand::marry(value.toInt()));
  });
  route->setObjectName(QStringLiteral("court-brides"));
  QBoxLayout* content = route->content();
  QWidget* box = route->box();
  QLabel* title = plainLabel(QStringLiteral("مع أي بيت تتصاهر؟"), 17, 800, Qt::white, box);
  title->setAlignment(Qt::AlignCenter);
  content->addWidget(title);
  content->addSpacing(10);
  auto* list = new QScrollArea(box);
  list->setObjectName(QStringLiteral("court-brides-list"));
  makeClearScroll(list);
  // With a fixed size a long list scrolls inside the dialog instead of stretching it.
  list->setFixedSize(420, 420);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  if (rows.empty()) {
    auto* none = new Note(qtext(kNoBrideText), inner);
    none->setObjectName(QStringLiteral("court-brides-none"));
    column->addWidget(none);
  }
  // The rows' closures reach the dialog through this guard, so a tap after its destruction is
  // ignored.
  const QPointer<DialogRoute> dialog(route);
  for (const BrideRowView& r : rows) {
    // Copied for the closure, since r refers into rows, which ends with this method while the
    // dialog stays open.
    const int country = r.country;
    auto* row = new EraCardButton(
        [dialog, country] {
          if (dialog) dialog->close(QVariant(country));
        },
        inner);
    row->setObjectName(QStringLiteral("court-bride-") + QString::number(country));
    row->setText(r.name);
    row->setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 6, 10, 6);
    line->setSpacing(10);
    auto* flag = new CountryFlag(r.flag, 20, argb(Kit::grey), std::nullopt, row);
    flag->setObjectName(row->objectName() + QStringLiteral("-flag"));
    line->addWidget(flag);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new LineText(r.name, 13.5, 800, Qt::white, row));
    texts->addWidget(new LineText(r.line, 11.5, 500, argb(Kit::grey), row));
    line->addLayout(texts, 1);
    column->addWidget(row);
  }
  column->addStretch(1);
  list->setWidget(inner);
  content->addWidget(list);
  showDialogRoute(this, route);
}

// Uses the same cancelTreaty command as releasing a vassal; only the treaty id tells the game
// which bond is meant. The id is the one the row held when it was built, and the dialog keeps it
// even if the page is rebuilt behind it.
void CourtSheet::revoltAgainst(std::int64_t treaty, const QString& overlord) {
  const QPointer<CourtSheet> self(this);
  DialogService::current().confirm(
      this,
      {.title = QStringLiteral("خلع الطاعة"),
       .text = QStringLiteral("تتوقف الجزية فوراً، لكن ") + overlord +
               QStringLiteral(" تنال حق إعلان الحرب عليك لإعادتك إلى الطاعة. هل أنت متأكد؟"),
       .accept = QStringLiteral("اخلع الطاعة"),
       .cancel = QStringLiteral("تراجع"),
       .acceptColor = argb(Kit::red)},
      [self, treaty](bool yes) {
        // The command needs both a yes and a sheet that is still on screen; declining leaves the
        // treaty untouched.
        if (yes && stillShown(self.data())) self->_send(GameCommand::cancelTreaty(treaty));
      });
}

void showCourtSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  controller.guide().visit(QStringLiteral("court"));
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        // The factory captures nothing and receives the controller as its argument, so it can run
        // after this function's frame has ended.
        return namedGameSheet(QStringLiteral("court-sheet"), {.title = QStringLiteral("البلاط والسلالة"),
                                                              .icon = iconNamed("castle"),
                                                              .iconColor = argb(Kit::gold),
                                                              .child = new CourtSheet(controller)});
      },
      std::move(done));
}

// A default argument is not part of a function's type, so the entry has to pass done itself when
// it calls showCourtSheet.
void registerCourtSheet(Navigator& navigator) {
  addGameEntry<ShowCourtSheet>(navigator, showCourtSheet);
}

}  // namespace dravik
