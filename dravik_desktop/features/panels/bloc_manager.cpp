/*
 * Draws the management sheet of one bloc and carries out what the player decides there. rebuild()
 * asks blocManagerView for a snapshot of the game and builds a new frame from it, with one of four
 * tab builders filling the scrolling part; this repeats whenever the controller reports a change.
 * Button handlers keep copies of ids or prepared commands, since the snapshot is gone once the
 * frame is built. Larger decisions first go through dialogs, and commands leave through send_,
 * which can run a follow-up with the result. Between rebuilds the panel keeps just the open tab,
 * the scroll position and the announcement draft, so what else is drawn must come from the
 * snapshot.
 */
#include "features/panels/bloc_manager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/act.h"
#include "features/game/game_controller.h"
#include "ui/counted.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/game_sheet_panel.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#undef slots
#include "data/world_atlas.h"
#include "engine/bloc_affairs.h"
#include "engine/sim.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Counted as QString::size() counts, in UTF-16 units, so an emoji outside the basic plane uses two
// of the 300.
constexpr int kBlocNoteMax = 300;
// The chosen text itself is sent as the note of a support command, not its index, so rewording an
// entry changes what later commands carry.
const char* const kBlocPurposes[] = {"شراء أرض", "حماية", "دعم عام"};

// Builds object names that stay unique among siblings: "bloc-member-" with 7 gives
// "bloc-member-7". The prefix is read as Latin-1, so it has to stay plain ASCII or Latin text.
QString _bmKey(const char* prefix, qint64 id) { return QString::fromLatin1(prefix) + QString::number(id); }

/// A card in the era's colour holding `inner`.
QWidget* _bmCard(QWidget* inner, const QString& name, QWidget* parent) {
  auto* card = new GlassPanel(inner, {.padding = 12, .color = eraCardColor()}, parent);
  card->setObjectName(name);
  return card;
}

/// The flag named `key`: a country may stand on several rows of one tab.
CountryFlag* _bmFlag(const QString& flag, const QString& key, QWidget* parent) {
  auto* w = new CountryFlag(flag, 20, argb(Kit::grey), std::nullopt, parent);
  w->setObjectName(key);
  return w;
}

/// A flag, then the name over the line.
QHBoxLayout* _bmFlagRow(const QString& flag, const QString& key, const QString& name, QLabel* line, QWidget* parent) {
  // The row is returned without belonging to a widget, so the caller must install it or add it to
  // a layout. The text column takes the stretch, which pushes whatever the caller appends, such as
  // accept and refuse buttons, to the trailing edge. A null `line` leaves the name alone in its
  // column.
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addWidget(_bmFlag(flag, key, parent));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(plainLabel(name, 14, 800, Qt::white, parent));
  if (line) texts->addWidget(line);
  row->addLayout(texts, 1);
  return row;
}

/// A member's row: a tappable card with a trailing three-dot mark, or an inert one.
class _BlocMemberRow : public EraCardButton {
 public:
  // The tap handler is replaced by an empty function when the row is inert, so the caller can pass
  // one for each member without checking. `row` is read during construction and not kept, which
  // matters because it refers into a view that soon goes away.
  _BlocMemberRow(const BlocMemberRow& row, std::function<void()> tap, QWidget* parent)
      : EraCardButton(row.tappable ? std::move(tap) : [] {}, parent) {
    setText(row.name);
    // An inert row takes no tap; its labels keep their colours.
    setEnabled(row.tappable);
    if (row.tappable) setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 10, 12, 10);
    QLabel* post = plainLabel(row.post, 12.5, 700, argb(row.postColor), this);
    post->setObjectName(_bmKey("bloc-member-post-", row.country));
    // The stretch of 1 gives the flag and texts the free width, leaving the three-dot mark its own
    // size at the end.
    line->addLayout(_bmFlagRow(row.flag, _bmKey("bloc-member-flag-", row.country), row.name, post, this), 1);
    if (row.tappable) line->addWidget(new IconView(iconNamed("more_vert"), 20, argb(Kit::grey), this));
  }
};

}  // namespace

// ---- The panel ---------------------------------------------------------------------------------

_Manager::_Manager(GameController& controller, std::string blocId, QWidget* parent)
    : QWidget(parent), controller_(&controller), blocId_(std::move(blocId)) {
  setObjectName(QStringLiteral("bloc-manager"));
  // rebuild() puts each new frame in through layout(), so this column must be installed before the
  // first rebuild below.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Having `this` as the context ends the connection with the panel. The disposed check keeps a
  // late signal from building a view out of a controller that has already been shut down.
  connect(&controller, &GameController::changed, this, [this] {
    if (controller_ && !controller_->disposed()) rebuild();
  });
  rebuild();
}

void _Manager::switchTo(int tab) {
  // A tap on the chip that is already selected stops here and costs no rebuild.
  if (tab == tab_) return;
  tab_ = tab;
  scrollAt_ = 0;
  rebuild();
}

// Replaces the whole frame instead of updating widgets in place. The order matters: the draft's
// cursor is read from the old frame before that frame is detached, and focus is given back after
// the new one is in the layout.
void _Manager::rebuild() {
  if (!controller_) return;
  // A fresh snapshot for this one build. It is a local, so a handler that outlives this call must
  // copy what it needs from it and not hold a reference.
  const BlocManagerView view = blocManagerView(*controller_, blocId_);
  // The set of tabs can shrink between two builds, for instance when the bloc is gone. With three
  // tabs left, a remembered index of 3 falls back to the overview.
  if (tab_ < 0 || tab_ >= static_cast<int>(view.tabs.size())) tab_ = kBlocTabOverview;

  // The announcement being typed survives the rebuild, with its cursor and focus.
  int cursorAt = -1;
  // A cursor of -1 means the box did not have the focus, and then the new box does not take it
  // either. Without this test a change in the game could pull the keyboard away from another
  // widget.
  if (announceBox_ && announceBox_->hasFocus()) cursorAt = announceBox_->textCursor().position();
  // Cleared before the old frame goes, and set again only by overview_() when it builds a box. On
  // another tab it therefore stays null, and the code that uses it tests for that.
  announceBox_ = nullptr;
  if (frame_) {
    if (auto* scroll = frame_->findChild<QScrollArea*>(QStringLiteral("bloc-scroll")))
      scrollAt_ = scroll->verticalScrollBar()->value();
    // Out of the tree at once, so a lookup by name finds only the new frame.
    frame_->hide();
    frame_->setParent(nullptr);
    // Deletion waits for the event loop because a rebuild can start inside a handler of this same
    // frame: a tapped chip calls switchTo(), which comes here. Deleting at once would destroy the
    // chip while its tap is still being handled.
    frame_->deleteLater();
  }

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // With the bloc gone there is no summary, no chips and no tab content, just the hint, so the tab
  // builders can count on a bloc that existed when the view was made.
  if (view.missing) {
    auto* hint = new EmptyHint(QStringLiteral("لم يعد هذا التكتل موجوداً"), iconNamed("groups_off"), body);
    hint->setObjectName(QStringLiteral("bloc-missing"));
    column->addWidget(hint, 1);
  } else {
    const QColor color = argb(view.color);
    // The summary card, tinted with the bloc's colour.
    auto* summary = new QWidget;
    auto* lines = new QHBoxLayout(summary);
    lines->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(wrappedLabel(view.kindLine, 13, 600, Kit::grey, QStringLiteral("bloc-kind-line"), summary));
    texts->addWidget(wrappedLabel(view.postLine, 13.5, 800, Kit::amber, QStringLiteral("bloc-post-line"), summary));
    lines->addLayout(texts, 1);
    auto* money = new QVBoxLayout;
    money->setSpacing(2);
    money->addWidget(plainLabel(QStringLiteral("الخزينة"), 12, 600, argb(Kit::grey), summary), 0, Qt::AlignTrailing);
    QLabel* treasury = plainLabel(view.treasury, 16, 900, Qt::white, summary);
    treasury->setObjectName(QStringLiteral("bloc-summary-treasury"));
    money->addWidget(treasury, 0, Qt::AlignTrailing);
    lines->addLayout(money);
    auto* card = new GlassPanel(summary, {.padding = 12, .color = mixColor(eraCardColor(), color, 0.22), .border = withOpacity(color, 0.6)}, body);
    card->setObjectName(QStringLiteral("bloc-summary"));
    auto* cardRow = new QVBoxLayout;
    cardRow->setContentsMargins(14, 0, 14, 0);
    cardRow->addWidget(card);
    column->addLayout(cardRow);

    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(14, 0, 14, 0);
    tabs->setSpacing(6);
    // The position in view.tabs is both the value kept in tab_ and the one the switch below
    // compares with the kBlocTab constants, so the view has to list its tabs in the order of those
    // constants.
    for (int i = 0; i < static_cast<int>(view.tabs.size()); ++i) {
      auto* chip = new ChoiceChip({.label = view.tabs[static_cast<std::size_t>(i)].label,
                                   .selected = i == tab_,
                                   .onTap = [this, i] { switchTo(i); },
                                   .color = color},
                                  body);
      chip->setObjectName(view.tabs[static_cast<std::size_t>(i)].key);
      tabs->addWidget(chip);
    }
    tabs->addStretch(1);
    column->addLayout(tabs);

    // The scroll area holds just the tab's content; the summary card and the chips sit above it in
    // `column` and stay in place while a long list scrolls.
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("bloc-scroll"));
    makeClearScroll(scroll);
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(14, 4, 14, 14);
    QWidget* content = nullptr;
    // The overview is the default branch, so an index without a case of its own still gives a
    // page, and `content` is not null when it is added below.
    switch (tab_) {
      case kBlocTabMembers:
        content = members_(view, page);
        break;
      case kBlocTabTreasury:
        content = treasury_(view, page);
        break;
      case kBlocTabWars:
        content = wars_(view, page);
        break;
      default:
        content = overview_(view, page);
    }
    pageColumn->addWidget(content);
    // The stretch after the content keeps a short tab at the top instead of letting it spread over
    // the height of the page.
    pageColumn->addStretch(1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);
    scroll->verticalScrollBar()->setValue(scrollAt_);
  }

  frame_ = new GameSheet({.title = view.title,
                          .icon = iconNamed("groups"),
                          .iconColor = view.missing ? argb(Kit::grey) : argb(view.color),
                          .child = body},
                         this);
  frame_->setObjectName(QStringLiteral("bloc-frame"));
  layout()->addWidget(frame_);
  // Both conditions are needed: the old box had the focus, and this build made a new one. If the
  // player may no longer announce, there is nothing to give the focus to.
  if (announceBox_ && cursorAt >= 0) {
    announceBox_->setFocus();
    QTextCursor cursor = announceBox_->textCursor();
    // The position is capped by the length of the new text, because a cursor cannot stand past its
    // end. A cursor at 12 in a text of 5 characters goes to 5.
    cursor.setPosition(std::min(cursorAt, static_cast<int>(announceBox_->toPlainText().size())));
    announceBox_->setTextCursor(cursor);
  }
}

// The view's flags decide which parts appear: the goal, the rename button, the announcement box
// and the leave button are independent of each other, so the tab may hold any mix of them or none.
// Rights are not worked out here.
QWidget* _Manager::overview_(const BlocManagerView& view, QWidget* parent) {
  auto* tab = new QWidget(parent);
  tab->setObjectName(QStringLiteral("bloc-overview"));
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  const BlocOverviewView& o = view.overview;
  if (o.goal) {
    auto* inner = new QWidget;
    auto* lines = new QVBoxLayout(inner);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(wrappedLabel(o.goal->heading, 15, 900, Kit::gold, QStringLiteral("bloc-goal-heading"), inner));
    lines->addWidget(wrappedLabel(o.goal->text, 13.5, 700, 0xFFFFFFFF, QStringLiteral("bloc-goal-text"), inner));
    lines->addWidget(wrappedLabel(o.goal->line, 12.5, 500, Kit::grey, QStringLiteral("bloc-goal-line"), inner));
    column->addWidget(_bmCard(inner, QStringLiteral("bloc-goal"), tab));
  }
  if (o.rename) {
    auto* rename = new GhostButton(
        {.label = QStringLiteral("تغيير اسم التكتل"), .action = [this] { rename_(); }, .icon = iconNamed("edit"), .compact = true}, tab);
    rename->setObjectName(QStringLiteral("bloc-rename"));
    column->addWidget(rename, 0, Qt::AlignLeading);
  }
  if (o.announce) {
    column->addWidget(new SectionTitle(QStringLiteral("بيان لكل الأعضاء"), iconNamed("campaign"), nullptr, {}, tab));
    auto* box = new QPlainTextEdit(tab);
    box->setObjectName(QStringLiteral("bloc-announce-box"));
    box->setPlaceholderText(QStringLiteral("نص البيان"));
    box->setFont(kitFont(14, 500));
    // The height follows the font: with a line spacing of 20 pixels the box is at least 56 high
    // (two lines plus 16) and at most 96 (four lines plus 16), after which its text scrolls inside
    // it.
    const int line = box->fontMetrics().lineSpacing();
    box->setMinimumHeight(2 * line + 16);
    box->setMaximumHeight(4 * line + 16);
    // The draft is put in before textChanged is connected, so filling a new box does not run the
    // handler below. The draft lives in state_ because this widget is replaced at each rebuild.
    box->setPlainText(state_.announcement);
    QLabel* count = plainLabel(QString::number(state_.announcement.size()) + QStringLiteral("/") + QString::number(kBlocNoteMax),
                               11.5, 600, argb(Kit::grey), tab);
    count->setObjectName(QStringLiteral("bloc-announce-count"));
    // Enforces the limit after the edit, so a paste is cut as well as typing. Pasting up to 310
    // characters leaves the first 300 in the box and in the draft, and the counter shows 300/300.
    connect(box, &QPlainTextEdit::textChanged, this, [this, box, count] {
      QString text = box->toPlainText();
      if (text.size() > kBlocNoteMax) {
        text.truncate(kBlocNoteMax);
        // setPlainText() would emit textChanged and enter this handler again, so the box is
        // silenced for the replacement. The block ends with these braces, and the draft and
        // counter are then updated once with the shortened text.
        const QSignalBlocker quiet(box);
        box->setPlainText(text);
        // Replacing the text sends the cursor to the start; moving it to the end lets the player
        // go on from the cut.
        box->moveCursor(QTextCursor::End);
      }
      state_.announcement = text;
      count->setText(QString::number(text.size()) + QStringLiteral("/") + QString::number(kBlocNoteMax));
    });
    // Lets rebuild() carry the cursor over and announce_() empty the box after a successful send.
    announceBox_ = box;
    column->addWidget(box);
    auto* row = new QHBoxLayout;
    row->addWidget(count);
    row->addStretch(1);
    auto* send = new PrimaryButton({.label = QStringLiteral("أرسل للأعضاء"),
                                    .action = [this] { announce_(); },
                                    .icon = iconNamed("send"),
                                    .color = argb(Kit::sky),
                                    .compact = true},
                                   tab);
    send->setObjectName(QStringLiteral("bloc-announce-send"));
    row->addWidget(send);
    column->addLayout(row);
  }
  if (o.leave) {
    auto* leave = new PrimaryButton(
        {.label = o.leaveLabel, .action = [this] { _leave(); }, .icon = iconNamed("logout"), .color = argb(Kit::red), .expand = true},
        tab);
    leave->setObjectName(QStringLiteral("bloc-leave"));
    column->addSpacing(6);
    column->addWidget(leave);
  }
  return tab;
}

// Up to three parts: open applications, the members, and the posts with their powers. The first
// and last depend on flags in the view, while the list of members is drawn in any case.
QWidget* _Manager::members_(const BlocManagerView& view, QWidget* parent) {
  auto* tab = new QWidget(parent);
  tab->setObjectName(QStringLiteral("bloc-members"));
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const BlocMembersView& m = view.members;
  if (m.applications) {
    column->addWidget(new SectionTitle(m.applicationsTitle, iconNamed("how_to_reg"), nullptr, {}, tab));
    if (m.applicants.empty())
      column->addWidget(wrappedLabel(QStringLiteral("لا طلبات الآن."), 13, 500, Kit::grey, QStringLiteral("bloc-no-applications"), tab));
    for (const BlocApplicantCard& a : m.applicants) {
      auto* inner = new QWidget;
      auto* row = _bmFlagRow(a.flag, _bmKey("bloc-applicant-flag-", a.country), a.name, plainLabel(a.line, 12, 500, argb(Kit::grey), inner), inner);
      // The command is copied into the handler because `a` refers into the view, which is
      // destroyed when rebuild() returns, long before a tap. It also keeps the button tied to the
      // applicant drawn on its card, whatever the list looks like by then.
      auto* accept = new PrimaryButton(
          {.label = QStringLiteral("قبول"), .action = [this, c = a.accept] { send_(c); }, .color = argb(Kit::green), .compact = true},
          inner);
      accept->setObjectName(_bmKey("bloc-accept-", a.country));
      auto* refuse = new GhostButton(
          {.label = QStringLiteral("رفض"), .action = [this, c = a.refuse] { send_(c); }, .color = argb(Kit::red), .compact = true},
          inner);
      refuse->setObjectName(_bmKey("bloc-refuse-", a.country));
      row->addWidget(accept);
      row->addWidget(refuse);
      // _bmFlagRow() gives back a loose layout, so `inner` gets one of its own to hold it. The
      // margins are zero because the card already adds padding.
      auto* holder = new QVBoxLayout(inner);
      holder->setContentsMargins(0, 0, 0, 0);
      holder->addLayout(row);
      column->addWidget(_bmCard(inner, _bmKey("bloc-applicant-", a.country), tab));
    }
  }
  column->addWidget(new SectionTitle(m.membersTitle, iconNamed("groups"), nullptr, argb(view.color), tab));
  for (const BlocMemberRow& r : m.members) {
    // A copy of the number for the handler, since `r` is gone by the time of a tap. The member's
    // sheet is then built from the state of that moment, not from this row.
    const int country = r.country;
    auto* row = new _BlocMemberRow(r, [this, country] { _openMember(country); }, tab);
    row->setObjectName(_bmKey("bloc-member-", country));
    column->addWidget(row);
  }
  if (m.roles) {
    column->addSpacing(6);
    column->addWidget(new SectionTitle(QStringLiteral("المناصب والصلاحيات"), iconNamed("badge"), nullptr, {}, tab));
    column->addWidget(wrappedLabel(QStringLiteral("أنشئ مناصب (نائب القائد، وزير الدفاع…) وحدد صلاحيات كل منها، ثم امنحها للأعضاء من قائمة الأعضاء."),
                               12.5, 500, Kit::grey, QStringLiteral("bloc-roles-help"), tab));
    for (const BlocRoleCard& role : m.roleCards) {
      auto* inner = new QWidget;
      auto* row = new QHBoxLayout(inner);
      row->setContentsMargins(0, 0, 0, 0);
      auto* texts = new QVBoxLayout;
      texts->setSpacing(3);
      texts->addWidget(plainLabel(role.name, 14, 800, Qt::white, inner));
      texts->addWidget(wrappedLabel(role.powers, 12, 500, Kit::grey, _bmKey("bloc-role-powers-", role.id), inner));
      texts->addWidget(wrappedLabel(role.holders, 12, 600, Kit::amber, _bmKey("bloc-role-holders-", role.id), inner));
      row->addLayout(texts, 1);
      // The handler keeps the id and not the role. editRole_() looks it up again on the tap, so a
      // role that has been removed meanwhile opens no editor.
      const std::int64_t id = role.id;
      auto* edit = new IconButton(iconNamed("edit"), 20, inner);
      edit->setObjectName(_bmKey("bloc-role-edit-", id));
      connect(edit, &QAbstractButton::clicked, this, [this, id] { editRole_(id); });
      auto* remove = new IconButton(iconNamed("delete"), 20, inner);
      remove->setObjectName(_bmKey("bloc-role-delete-", id));
      // The card brings its own removal command, which goes out on the tap; this panel puts no
      // question first, as kick_() and _leave() do.
      connect(remove, &QAbstractButton::clicked, this, [this, c = role.remove] { send_(c); });
      row->addWidget(edit, 0, Qt::AlignTop);
      row->addWidget(remove, 0, Qt::AlignTop);
      column->addWidget(_bmCard(inner, _bmKey("bloc-role-", id), tab));
    }
    // The missing id is what tells editRole_() to start a new role instead of opening an existing
    // one.
    auto* add = new PrimaryButton(
        {.label = QStringLiteral("منصب جديد"), .action = [this] { editRole_(std::nullopt); }, .icon = iconNamed("add"), .color = argb(Kit::amber), .compact = true},
        tab);
    add->setObjectName(QStringLiteral("bloc-role-new"));
    column->addWidget(add, 0, Qt::AlignLeading);
  }
  return tab;
}

// Shows the treasury's amount and rules, the buttons that move money and the log. Both buttons
// only open dialogs; the sums are asked for in donate_() and _support().
QWidget* _Manager::treasury_(const BlocManagerView& view, QWidget* parent) {
  auto* tab = new QWidget(parent);
  tab->setObjectName(QStringLiteral("bloc-treasury"));
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // Without treasury data the tab is an empty widget and not null, since rebuild() adds the result
  // to the page without a test.
  if (!view.money) return tab;
  const BlocTreasuryView& t = *view.money;
  column->addWidget(wrappedLabel(t.heading, 16, 900, Kit::amber, QStringLiteral("bloc-treasury-heading"), tab));
  column->addWidget(wrappedLabel(t.explanation, 12.5, 500, Kit::grey, QStringLiteral("bloc-treasury-rules"), tab));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  auto* donate = new PrimaryButton(
      {.label = QStringLiteral("تبرّع للخزينة"), .action = [this] { donate_(); }, .icon = iconNamed("savings"), .color = argb(Kit::amber), .compact = true},
      tab);
  donate->setObjectName(QStringLiteral("bloc-donate"));
  buttons->addWidget(donate);
  // Donating is offered whenever the tab has data, while paying out to a member also needs this
  // flag from the view.
  if (t.support) {
    auto* support = new PrimaryButton({.label = QStringLiteral("دعم عضو من الخزينة"),
                                       .action = [this] { _support(); },
                                       .icon = iconNamed("volunteer_activism"),
                                       .color = argb(Kit::green),
                                       .compact = true},
                                      tab);
    support->setObjectName(QStringLiteral("bloc-support"));
    buttons->addWidget(support);
  }
  buttons->addStretch(1);
  column->addLayout(buttons);
  if (!t.log.empty()) {
    column->addSpacing(6);
    column->addWidget(plainLabel(QStringLiteral("سجل الخزينة"), 14, 800, Qt::white, tab));
    // Entries are drawn in the order the view gives them, and their names come from the position:
    // the first is "bloc-log-0". A name therefore marks a place in the list, not a lasting entry.
    for (std::size_t i = 0; i < t.log.size(); ++i)
      column->addWidget(wrappedLabel(t.log[i].text, 12.5, 600, t.log[i].color, _bmKey("bloc-log-", static_cast<qint64>(i)), tab));
  }
  return tab;
}

// Gathers four matters with separate conditions: war decisions for those with the power, the
// player's own requests, pacts with other blocs, and the election of a leader. An absent part
// leaves no gap, because its spacing is added inside its own block.
QWidget* _Manager::wars_(const BlocManagerView& view, QWidget* parent) {
  auto* tab = new QWidget(parent);
  tab->setObjectName(QStringLiteral("bloc-wars"));
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  if (!view.wars) return tab;
  const BlocWarsView& w = *view.wars;
  column->addWidget(new SectionTitle(QStringLiteral("الحرب"), iconNamed("local_fire_department"), nullptr, argb(Kit::red), tab));
  column->addWidget(wrappedLabel(w.explanation, 12.5, 500, Kit::grey, QStringLiteral("bloc-war-rules"), tab));
  // Covers the ban switch, the requests waiting for an answer and the bloc war button. The
  // player's own requests come after this block, so a member without the power still sees them.
  if (w.warPower) {
    // The new position of the switch is ignored, because the prepared command already stands for
    // the change. The rebuild afterwards runs on success and on refusal alike: a refused command
    // may bring no change signal, and the switch would then go on showing a decision that was not
    // taken.
    auto* ban = new SwitchRow({.title = QStringLiteral("قرار منع الحرب دون موافقة القيادة"),
                               .on = w.ban,
                               .onChanged = [this, c = w.banToggle](bool) { send_(c, [this](bool) { rebuild(); }); },
                               .color = argb(Kit::red)},
                              tab);
    ban->setObjectName(QStringLiteral("bloc-war-ban"));
    column->addWidget(ban);
    for (const BlocWarAskCard& ask : w.asks) {
      // Each request has its own card with both answers as ready commands, so approving one does
      // not depend on its place among the others.
      auto* inner = new QWidget;
      auto* row = new QHBoxLayout(inner);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(8);
      row->addWidget(_bmFlag(ask.flag, _bmKey("bloc-ask-flag-", ask.id), inner));
      row->addWidget(wrappedLabel(ask.line, 13, 700, 0xFFFFFFFF, _bmKey("bloc-ask-line-", ask.id), inner), 1);
      auto* ok = new PrimaryButton(
          {.label = QStringLiteral("موافقة"), .action = [this, c = ask.approve] { send_(c); }, .color = argb(Kit::green), .compact = true},
          inner);
      ok->setObjectName(_bmKey("bloc-ask-ok-", ask.id));
      auto* no = new GhostButton(
          {.label = QStringLiteral("رفض"), .action = [this, c = ask.refuse] { send_(c); }, .color = argb(Kit::red), .compact = true},
          inner);
      no->setObjectName(_bmKey("bloc-ask-no-", ask.id));
      row->addWidget(ok);
      row->addWidget(no);
      column->addWidget(_bmCard(inner, _bmKey("bloc-ask-", ask.id), tab));
    }
    // Nested in the block above, so starting a bloc war takes both the war power and this flag.
    if (w.blocWar) {
      auto* war = new PrimaryButton({.label = QStringLiteral("إعلان حرب التكتل على تكتل آخر"),
                                     .action = [this] { _blocWar(); },
                                     .icon = iconNamed("local_fire_department"),
                                     .color = argb(Kit::red),
                                     .expand = true},
                                    tab);
      war->setObjectName(QStringLiteral("bloc-war-start"));
      column->addWidget(war);
    }
  }
  for (std::size_t i = 0; i < w.ownAsks.size(); ++i)
    column->addWidget(wrappedLabel(w.ownAsks[i], 13, 700, Kit::amber, _bmKey("bloc-own-ask-", static_cast<qint64>(i)), tab));

  if (w.pacts) {
    column->addSpacing(6);
    column->addWidget(new SectionTitle(QStringLiteral("معاهدات عدم الاعتداء مع التكتلات"), iconNamed("handshake"), nullptr, {}, tab));
    column->addWidget(wrappedLabel(QStringLiteral("معاهدة بين تكتلين بموافقة القائدين: تنتهي الحروب بين أعضائهما ولا يعلن أحد حرباً على الآخر. "
                                              "إلغاؤها يسري بعد ساعة حقيقية."),
                               12.5, 500, Kit::grey, QStringLiteral("bloc-pacts-rules"), tab));
    // The other bloc's id names the card, its line and its button; ids here are strings, so the
    // numeric _bmKey() does not fit.
    for (const BlocPactCard& pact : w.pactCards) {
      auto* inner = new QWidget;
      auto* row = new QHBoxLayout(inner);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(8);
      row->addWidget(new CountryDot(argb(pact.color), 12, inner));
      row->addWidget(wrappedLabel(pact.name + pact.status, 13.5, 700, 0xFFFFFFFF, QStringLiteral("bloc-pact-line-") + qtext(pact.other), inner), 1);
      // A pact without a command is shown as plain status with no button.
      if (pact.command) {
        QWidget* button = nullptr;
        // The view supplies the caption and the command; `cancel` chooses just the look, a red
        // outline button for ending or turning down and a filled teal one otherwise.
        if (pact.cancel)
          button = new GhostButton(
              {.label = pact.button, .action = [this, c = *pact.command] { send_(c); }, .color = argb(Kit::red), .compact = true}, inner);
        else
          button = new PrimaryButton(
              {.label = pact.button, .action = [this, c = *pact.command] { send_(c); }, .color = argb(Kit::teal), .compact = true}, inner);
        button->setObjectName(QStringLiteral("bloc-pact-button-") + qtext(pact.other));
        row->addWidget(button);
      }
      column->addWidget(_bmCard(inner, QStringLiteral("bloc-pact-") + qtext(pact.other), tab));
    }
  }

  if (w.election) {
    column->addSpacing(6);
    column->addWidget(new SectionTitle(QStringLiteral("انتخاب قائد جديد"), iconNamed("how_to_vote"), nullptr, argb(Kit::violet), tab));
    column->addWidget(wrappedLabel(w.electionText, 12.5, 500, Kit::grey, QStringLiteral("bloc-election-rules"), tab));
    for (const BlocVoteCard& vote : w.votes) {
      auto* inner = new QWidget;
      // The null line leaves one text beside the flag, as vote.line already says what there is to
      // tell about the candidate.
      auto* row = _bmFlagRow(vote.flag, _bmKey("bloc-voter-flag-", vote.country), vote.line, nullptr, inner);
      // The candidate the player already voted for keeps a button with a different caption and no
      // action, so a second tap sends no command. The other buttons stay active, and a vote can be
      // moved by tapping one of them.
      auto* button = new PrimaryButton({.label = vote.own ? QStringLiteral("صوتك") : QStringLiteral("صوّت"),
                                        .action = vote.own ? std::function<void()>() : [this, c = vote.vote] { send_(c); },
                                        .color = argb(Kit::violet),
                                        .compact = true},
                                       inner);
      button->setObjectName(_bmKey("bloc-vote-", vote.country));
      row->addWidget(button);
      auto* holder = new QVBoxLayout(inner);
      holder->setContentsMargins(0, 0, 0, 0);
      holder->addLayout(row);
      column->addWidget(_bmCard(inner, _bmKey("bloc-voter-", vote.country), tab));
    }
  }
  return tab;
}

// ---- Flows -------------------------------------------------------------------------------------

void _Manager::send_(const GameCommand& command, std::function<void(bool)> after) {
  // The common way out for the panel's commands. `after` is optional and receives true when the
  // act went through and false when it did not; callers that only need the redraw on the
  // controller's change signal leave it out.
  if (!controller_) return;
  // The result can arrive after the sheet is closed. The follow-ups capture the raw panel, so they
  // may run only while this pointer still finds it.
  const QPointer<_Manager> self(this);
  runAct(this, *controller_, command).then(this, [self, after = std::move(after)](bool ok) {
    if (self && after) after(ok);
  });
}

void _Manager::_leave() {
  if (!controller_) return;
  const Bloc* bloc = blocById(controller_->state(), blocId_);
  // Membership is checked again on the tap, because the button reflects the last rebuild and the
  // player may have left the bloc since.
  if (!bloc || !blocAccess(*bloc, controller_->state().player).member) return;
  DialogService::current().confirm(this, blocLeaveAsk(controller_->state(), *bloc), whenShown(this, [this](bool yes) {
    if (!yes) return;
    // The sheet closes only once leaving has succeeded; after a refusal it stays open with the
    // player still a member. The route is tested because the panel need not be inside a sheet.
    send_(GameCommand::leaveBloc(blocId_), [this](bool ok) {
      if (!ok) return;
      if (SheetRoute* route = SheetRoute::of(this)) route->close();
    });
  }));
}

// Opens a smaller sheet with what the player may do to one member. Its content is a snapshot taken
// here: unlike the manager behind it, it does not redraw when the game changes, so its choices
// carry ids and the commands name the bloc and the member afresh.
void _Manager::_openMember(int member) {
  if (!controller_) return;
  const Bloc* bloc = blocById(controller_->state(), blocId_);
  if (!bloc) return;
  const BlocMemberSheetView view = blocMemberSheetView(*controller_, *bloc, member);
  // The manager can be destroyed while the member sheet is open, so the handlers reach it through
  // this pointer and not through `this`.
  const QPointer<_Manager> self(this);
  showGameSheet(
      this,
      [self, view, member](SheetRoute& route) -> QWidget* {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("bloc-member-sheet"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(14, 4, 14, 14);
        column->setSpacing(8);
        QPointer<SheetRoute> sheet(&route);
        // Each choice closes this sheet first, then acts from the manager while it is still shown.
        auto then = [self, sheet](std::function<void(_Manager&)> step) {
          return [self, sheet, step = std::move(step)] {
            if (sheet) sheet->close();
            if (self && self->isVisible()) step(*self);
          };
        };
        if (view.roles) {
          column->addWidget(new SectionTitle(QStringLiteral("المنصب"), iconNamed("badge"), nullptr, {}, body));
          for (const BlocRoleOption& option : view.options) {
            // An empty role is the choice of no post: the row is named "bloc-assign-none" and the
            // command goes out with no role. With role 4 the name is "bloc-assign-4".
            const std::optional<std::int64_t> role = option.role;
            auto* row = new EraCardButton(then([member, role](_Manager& m) {
                                            m.send_(GameCommand::blocAssign(m.blocId(), member, role));
                                          }),
                                          body);
            row->setText(option.name);
            row->setObjectName(role ? _bmKey("bloc-assign-", *role) : QStringLiteral("bloc-assign-none"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(12, 10, 12, 10);
            line->setSpacing(10);
            line->addWidget(new IconView(iconNamed(option.selected ? "radio_button_checked" : "radio_button_unchecked"), 20,
                                         argb(option.selected ? Kit::amber : Kit::grey), row));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(plainLabel(option.name, 14, 800, Qt::white, row));
            if (!option.powers.isEmpty()) texts->addWidget(wrappedLabel(option.powers, 12, 500, Kit::grey, _bmKey("bloc-assign-powers-", *role), row));
            line->addLayout(texts, 1);
            column->addWidget(row);
          }
          if (!view.hint.isEmpty()) column->addWidget(wrappedLabel(view.hint, 12.5, 500, Kit::grey, QStringLiteral("bloc-assign-hint"), body));
        }
        // Handing over the leadership sends its command directly, while the kick below goes
        // through kick_(), which asks for confirmation.
        if (view.handOver) {
          auto* lead = new PrimaryButton({.label = QStringLiteral("تسليم قيادة التكتل لها"),
                                          .action = then([member](_Manager& m) { m.send_(GameCommand::blocLead(m.blocId(), member)); }),
                                          .icon = iconNamed("military_tech"),
                                          .color = argb(Kit::amber),
                                          .expand = true},
                                         body);
          lead->setObjectName(QStringLiteral("bloc-hand-over"));
          column->addWidget(lead);
        }
        if (view.kick) {
          auto* kick = new PrimaryButton({.label = QStringLiteral("طرد من التكتل"),
                                          .action = then([member](_Manager& m) { m.kick_(member); }),
                                          .icon = iconNamed("person_remove"),
                                          .color = argb(Kit::red),
                                          .expand = true},
                                         body);
          kick->setObjectName(QStringLiteral("bloc-kick"));
          column->addWidget(kick);
        }
        column->addStretch(1);
        return new GameSheet({.title = view.title, .icon = iconNamed("person"), .child = body});
      },
      0.6);
}

// The dialog may stay open while the game moves on, so its answer handler keeps the member's
// number and uses blocId_, not the Bloc pointer. That pointer serves only to write the question.
void _Manager::kick_(int member) {
  if (!controller_) return;
  const Bloc* bloc = blocById(controller_->state(), blocId_);
  if (!bloc) return;
  DialogService::current().confirm(this, blocKickAsk(controller_->state(), *bloc, member), whenShown(this, [this, member](bool yes) {
    if (yes) send_(GameCommand::blocKick(blocId_, member));
  }));
}

// Asks for an amount and sends it as entered. The balance in the text is the one at opening and is
// there to inform; no comparison with the amount is made here.
void _Manager::donate_() {
  if (!controller_) return;
  const GameState& s = controller_->state();
  const Bloc* bloc = blocById(s, blocId_);
  if (!bloc) return;
  const QString title = QStringLiteral("تبرّع لخزينة «") + qtext(bloc->name) + QStringLiteral("»");
  const QString text = QStringLiteral("في خزينة دولتك ") +
                       Fmt::money(s.countries[static_cast<std::size_t>(s.player)].treasury) + QStringLiteral(".");
  _askMoney(this, title, text, whenShown(this, [this](std::optional<double> amount) {
    // No amount means the question was given up, and nothing is sent.
    if (amount) send_(GameCommand::blocDonate(blocId_, *amount));
  }));
}

// Three questions in a row: which member, for what purpose, how much. Each answer handler opens
// the next dialog and carries the earlier answers by value, and giving up at any step ends the
// flow without a command.
void _Manager::_support() {
  if (!controller_) return;
  const GameState& s = controller_->state();
  const Bloc* bloc = blocById(s, blocId_);
  if (!bloc) return;
  // `options` is filled in the same order, and the handler keeps its own copy of this list, so the
  // picked index still means what the player saw. With members 4 and 9, picking index 1 gives
  // country 9 even if the bloc has changed since.
  const std::vector<int> members = blocSupportMembers(s, *bloc);
  QStringList options;
  for (int m : members)
    options << withFlag(qtext(s.atlasRef().countries[static_cast<std::size_t>(m)].id), qtext(s.nameOf(m)));
  DialogService::current().choose(this, QStringLiteral("دعم أي عضو؟"), options, whenShown(this, [this, members](std::optional<int> picked) {
    // Covers both a closed dialog, which gives no value, and an index outside the list, before it
    // is used as a subscript.
    if (!picked || *picked < 0 || *picked >= static_cast<int>(members.size())) return;
    const int member = members[static_cast<std::size_t>(*picked)];
    QStringList purposes;
    for (const char* p : kBlocPurposes) purposes << qtext(p);
    DialogService::current().choose(this, QStringLiteral("الغرض من الدعم"), purposes, whenShown(this, [this, member, purposes](std::optional<int> why) {
      // The controller is tested once more because this handler reads from it directly, some time
      // after the first check.
      if (!why || *why < 0 || *why >= purposes.size() || !controller_) return;
      const QString note = purposes[*why];
      // The state is read again so the money question shows current sums and not those from the
      // start of the flow. A bloc that has disappeared meanwhile shows a treasury of zero.
      const GameState& now = controller_->state();
      const Bloc* current = blocById(now, blocId_);
      // What is left today comes from the simulation, while the limit of 1,000,000 is written out
      // here for the text alone. Changing the limit elsewhere needs this figure changed too. The
      // amount entered is compared with neither before it is sent.
      const QString text = QStringLiteral("في خزينة التكتل ") + Fmt::money(current ? current->treasury : 0) +
                           QStringLiteral(". بقي لهذه الدولة اليوم ") + Fmt::money(controller_->sim().blocAffairs().grantLeft(member)) +
                           QStringLiteral(" من حد الدعم (") + Fmt::money(1'000'000) + QStringLiteral(" كل يوم حقيقي).");
      _askMoney(this, QStringLiteral("دعم ") + qtext(now.nameOf(member)), text,
                whenShown(this, [this, member, note](std::optional<double> amount) {
                  if (amount) send_(GameCommand::blocSupport(blocId_, member, note.toStdString(), *amount));
                }));
    }));
  }));
}

// Picks an enemy bloc, then asks for confirmation, then sends the declaration. The confirmation is
// separate because the war draws in members of both blocs, not just the player's country.
void _Manager::_blocWar() {
  if (!controller_) return;
  const GameState& s = controller_->state();
  const Bloc* bloc = blocById(s, blocId_);
  if (!bloc) return;
  const std::vector<std::string> candidates = blocWarCandidates(*controller_, *bloc);
  // With nobody to declare war on, a toast replaces a choice dialog that would have no entries.
  if (candidates.empty()) {
    showToast(this, QStringLiteral("لا يوجد تكتل آخر يمكن إعلان الحرب عليه"), true);
    return;
  }
  // Built in the order of `candidates`, so a picked index leads straight back to the id. The
  // caption adds the number of members to help the player weigh the choice.
  QStringList options;
  for (const std::string& id : candidates) {
    const Bloc* other = blocById(s, id);
    options << qtext(other->name) + QStringLiteral(" · ") + counted(static_cast<long long>(other->members.size()), nouns::member);
  }
  DialogService::current().choose(this, QStringLiteral("الحرب على أي تكتل؟"), options, whenShown(this, [this, candidates](std::optional<int> picked) {
    if (!picked || *picked < 0 || *picked >= static_cast<int>(candidates.size()) || !controller_) return;
    const std::string enemy = candidates[static_cast<std::size_t>(*picked)];
    // Both blocs are looked up again by id, since either may have been dissolved while the list
    // was open; the flow then ends quietly. Pointers from before the dialog could no longer be
    // relied on.
    const Bloc* ours = blocById(controller_->state(), blocId_);
    const Bloc* theirs = blocById(controller_->state(), enemy);
    if (!ours || !theirs) return;
    ConfirmAsk ask;
    ask.title = QStringLiteral("حرب «") + qtext(ours->name) + QStringLiteral("» على «") + qtext(theirs->name) + QStringLiteral("»؟");
    ask.text = QStringLiteral("يدخل الحرب كل عضو في التكتلين يمكنه القتال الآن (من تحت الحماية يبقى خارجها)، وتنتهي المعاهدات بين الطرفين.");
    ask.accept = QStringLiteral("أعلن الحرب");
    ask.cancel = QStringLiteral("تراجع");
    ask.acceptColor = argb(Kit::red);
    ask.icon = iconNamed("local_fire_department");
    ask.iconColor = argb(Kit::red);
    DialogService::current().confirm(this, ask, whenShown(this, [this, enemy](bool yes) {
      if (yes) send_(GameCommand::blocWar(blocId_, enemy));
    }));
  }));
}

// The current name is passed to the question, and an absent answer leaves the bloc as it is. The
// new name is sent as UTF-8, as toStdString() produces it.
void _Manager::rename_() {
  if (!controller_) return;
  const Bloc* bloc = blocById(controller_->state(), blocId_);
  if (!bloc) return;
  askBlocName(this, qtext(bloc->name), whenShown(this, [this](std::optional<QString> name) {
    if (name) send_(GameCommand::blocRename(blocId_, name->toStdString()));
  }));
}

// Sends the draft kept in state_, not the box's text; the two agree because the box's handler
// updates the draft on each edit.
void _Manager::announce_() {
  const QString text = state_.announcement;
  send_(GameCommand::blocAnnounce(blocId_, text.toStdString()), [this](bool ok) {
    // A refusal keeps the text to mend it.
    if (!ok) return;
    // Both have to be emptied. The change signal may have rebuilt the frame before this runs, or
    // another tab may be open with no box at all; if the draft were kept, the next overview would
    // show the sent text again.
    state_.announcement.clear();
    if (announceBox_) announceBox_->clear();
  });
}

// Serves both new and existing roles: no id starts a new one, and an id opens that role for
// editing.
void _Manager::editRole_(std::optional<std::int64_t> role) {
  if (!controller_) return;
  const Bloc* bloc = blocById(controller_->state(), blocId_);
  if (!bloc) return;
  const BlocRole* editing = nullptr;
  if (role)
    for (const BlocRole& r : bloc->roles)
      if (r.id == *role) editing = &r;
  // An id that matches no role means it was removed after the list was drawn. Stopping here
  // matters, because a null `editing` would otherwise open the editor as if for a new role.
  if (role && !editing) return;
  // The `editing` pointer leads into the bloc's own list and is handed over just to open the
  // editor. The handler keeps the id instead, and passes it on as it came, so an empty one still
  // marks a new role when the draft is sent.
  editBlocRole(this, editing, whenShown(this, [this, role](std::optional<BlocRoleDraft> draft) {
    if (draft) send_(GameCommand::blocRole(blocId_, role, draft->name.toStdString(), draft->powers));
  }));
}

void showBlocManager(QWidget* context, GameController& controller, const std::string& blocId, std::function<void()> done) {
  // The builder copies the bloc's id, so it does not depend on the caller's string, and it uses
  // the controller handed to it by the sheet. `done` is moved on to the sheet and not called here.
  showPanelSheet(
      context, controller, 0.94,
      [blocId](GameController& controller) -> QWidget* { return new _Manager(controller, blocId); },
      std::move(done));
}

void registerBlocManager(Navigator& navigator) {
  // Ties the ShowBlocManager entry to this panel, so other code can open it through the navigator
  // by giving a bloc id, without including the panel's class. `done` is passed through so the end
  // of the sheet can be reported to the navigator's side.
  addGameEntry<ShowBlocManager>(
      navigator, [](QWidget* window, GameController& controller, const ShowBlocManager& entry, auto done) {
        showBlocManager(window, controller, entry.bloc, done);
      });
}

}  // namespace dravik
