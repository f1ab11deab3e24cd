// The bloc manager's four tabs: the overview with the announcement, the members and their
// posts, the treasury, and the bloc's wars.
#include "features/diplomacy/bloc_manager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/game_state.h"

namespace dravik {

namespace {

// The limit counts QString units, which are UTF-16 code units, so a character outside the basic
// plane, such as many emoji, uses two of the 300. The counter label and the clipping in overview_
// both read it and have to stay on the same value.
constexpr int kBlocNoteMax = 300;

/// A card in the era's colour holding `inner`.
QWidget* _bmCard(QWidget* inner, const QString& name, QWidget* parent) {
  // Callers build `inner` without a parent and hand it over here, so it becomes part of the tab
  // only through this panel. The name goes on the panel, not on `inner`.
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
QHBoxLayout* _bmFlagRow(const QString& flag, const QString& key, const QString& name, QLabel* line,
                        QWidget* parent) {
  // The row comes back as a loose layout, while its labels already belong to `parent`. The caller
  // may append buttons first, and must then nest the row in a layout of that same `parent`.
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addWidget(_bmFlag(flag, key, parent));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(plainLabel(name, 14, 800, Qt::white, parent));
  // Voter rows pass a null `line`, since their whole text already stands in `name`.
  if (line) texts->addWidget(line);
  // The text column takes all the spare width, which pushes whatever the caller appends afterwards
  // to the trailing edge.
  row->addLayout(texts, 1);
  return row;
}

/// A member's row: a tappable card with a trailing three-dot mark, or an inert one.
class BlocManagerTabsBlocMemberRow : public EraCardButton {
 public:
  // The base class gets a callable in both cases: `tap` when the row is tappable, otherwise a
  // lambda that does nothing. The caller can therefore pass the same kind of handler for every
  // member and leave the choice to `row.tappable`.
  BlocManagerTabsBlocMemberRow(const BlocMemberRow& row, std::function<void()> tap, QWidget* parent)
      : EraCardButton(
            row.tappable ? std::move(tap) : [] {}, parent) {
    setText(row.name);
    // An inert row takes no tap; its labels keep their colours.
    setEnabled(row.tappable);
    if (row.tappable) setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 10, 12, 10);
    QLabel* post = plainLabel(row.post, 12.5, 700, argb(row.postColor), this);
    post->setObjectName(blocManagerKey("bloc-member-post-", row.country));
    line->addLayout(
        _bmFlagRow(row.flag, blocManagerKey("bloc-member-flag-", row.country), row.name, post, this), 1);
    // The flag row above has stretch 1, so this mark sits at the trailing edge. An inert row
    // leaves it out, which is the visible sign that there is nothing to open.
    if (row.tappable) line->addWidget(new IconView(iconNamed("more_vert"), 20, argb(Kit::grey), this));
  }
};

}  // namespace

// ---- The tabs ----------------------------------------------------------------------------------

QWidget* Manager::overview_(const BlocManagerView& view, QWidget* parent) {
  // Each block below appears only when its flag or optional in the view is set, so the rights are
  // decided in _bvOverview and not here. The announcement draft is the one thing read from the
  // manager's own state while building.
  auto* tab = new QWidget(parent);
  tab->setObjectName(QStringLiteral("bloc-overview"));
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  const BlocOverviewView& o = view.overview;
  // The view fills this only in an online game, and only when the bloc has a goal for the week;
  // otherwise the tab starts with the next block.
  if (o.goal) {
    auto* inner = new QWidget;
    auto* lines = new QVBoxLayout(inner);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(
        wrappedLabel(o.goal->heading, 15, 900, Kit::gold, QStringLiteral("bloc-goal-heading"), inner));
    lines->addWidget(
        wrappedLabel(o.goal->text, 13.5, 700, 0xFFFFFFFF, QStringLiteral("bloc-goal-text"), inner));
    lines->addWidget(
        wrappedLabel(o.goal->line, 12.5, 500, Kit::grey, QStringLiteral("bloc-goal-line"), inner));
    column->addWidget(_bmCard(inner, QStringLiteral("bloc-goal"), tab));
  }
  if (o.rename) {
    auto* rename = new GhostButton({.label = QStringLiteral("تغيير اسم التكتل"),
                                    .action = [this] { rename_(); },
                                    .icon = iconNamed("edit"),
                                    .compact = true},
                                   tab);
    rename->setObjectName(QStringLiteral("bloc-rename"));
    column->addWidget(rename, 0, Qt::AlignLeading);
  }
  if (o.announce) {
    column->addWidget(
        new SectionTitle(QStringLiteral("بيان لكل الأعضاء"), iconNamed("campaign"), nullptr, {}, tab));
    auto* box = new QPlainTextEdit(tab);
    box->setObjectName(QStringLiteral("bloc-announce-box"));
    box->setPlaceholderText(QStringLiteral("نص البيان"));
    box->setFont(kitFont(14, 500));
    // The metrics come from the font set just above, so that call has to stay first. With a line
    // spacing of 20 the box may be 56 to 96 high: two to four lines plus 16.
    const int line = box->fontMetrics().lineSpacing();
    box->setMinimumHeight(2 * line + 16);
    box->setMaximumHeight(4 * line + 16);
    // The stored draft goes in before textChanged is connected, so restoring it does not run the
    // handler. That is why the counter below computes its first text from the draft itself.
    box->setPlainText(state_.announcement);
    QLabel* count = plainLabel(
        QString::number(state_.announcement.size()) + QStringLiteral("/") + QString::number(kBlocNoteMax),
        11.5, 600, argb(Kit::grey), tab);
    count->setObjectName(QStringLiteral("bloc-announce-count"));
    // Every edit passes through here, pasted text included. Pasting 50 units into a text of 280
    // makes 330, and the last 30 of the whole text are dropped, which are not the pasted ones if
    // the caret stood in the middle.
    connect(box, &QPlainTextEdit::textChanged, this, [this, box, count] {
      QString text = box->toPlainText();
      if (text.size() > kBlocNoteMax) {
        text.truncate(kBlocNoteMax);
        // setPlainText emits textChanged again, and without the blocker this handler would run a
        // second time inside itself. The blocker ends with the if block, so later typing is
        // noticed as usual.
        const QSignalBlocker quiet(box);
        box->setPlainText(text);
        // Replacing the text puts the cursor back at the start; without this move the next
        // keystroke after a clip would land before the first character.
        box->moveCursor(QTextCursor::End);
      }
      // The draft is stored already clipped and on each change, so the state, the counter and the
      // box agree without a separate save step. A tab built later from state_ starts with the same
      // text.
      state_.announcement = text;
      count->setText(QString::number(text.size()) + QStringLiteral("/") + QString::number(kBlocNoteMax));
    });
    // The box belongs to the tab, and this member is set only when the player may announce. It
    // says nothing about the box once the tab has been destroyed.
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
  // The label comes from the view because it differs for a bloc's last member, whose leaving
  // dissolves the bloc. The button opens confirmLeave and sends no command by itself.
  if (o.leave) {
    auto* leave = new PrimaryButton({.label = o.leaveLabel,
                                     .action = [this] { confirmLeave(); },
                                     .icon = iconNamed("logout"),
                                     .color = argb(Kit::red),
                                     .expand = true},
                                    tab);
    leave->setObjectName(QStringLiteral("bloc-leave"));
    column->addSpacing(6);
    column->addWidget(leave);
  }
  return tab;
}

// Stacks up to three sections: the applications for those who may accept, the member list in every
// case, and the roles for the leader. The cards bring their commands ready-made from the view, so
// the buttons have only to send them.
QWidget* Manager::members_(const BlocManagerView& view, QWidget* parent) {
  auto* tab = new QWidget(parent);
  tab->setObjectName(QStringLiteral("bloc-members"));
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const BlocMembersView& m = view.members;
  if (m.applications) {
    column->addWidget(new SectionTitle(m.applicationsTitle, iconNamed("how_to_reg"), nullptr, {}, tab));
    // The title stays even with no applicants, and this line then takes the place of the cards.
    if (m.applicants.empty())
      column->addWidget(wrappedLabel(QStringLiteral("لا طلبات الآن."), 13, 500, Kit::grey,
                                     QStringLiteral("bloc-no-applications"), tab));
    for (const BlocApplicantCard& a : m.applicants) {
      auto* inner = new QWidget;
      auto* row = _bmFlagRow(a.flag, blocManagerKey("bloc-applicant-flag-", a.country), a.name,
                             plainLabel(a.line, 12, 500, argb(Kit::grey), inner), inner);
      // The command is copied into the closure because `a` is a reference into a view that is only
      // lent for the build; by the time of a click that view may be gone. The other command
      // buttons in these tabs copy theirs for the same reason.
      auto* accept = new PrimaryButton({.label = QStringLiteral("قبول"),
                                        .action = [this, c = a.accept] { send_(c); },
                                        .color = argb(Kit::green),
                                        .compact = true},
                                       inner);
      accept->setObjectName(blocManagerKey("bloc-accept-", a.country));
      auto* refuse = new GhostButton({.label = QStringLiteral("رفض"),
                                      .action = [this, c = a.refuse] { send_(c); },
                                      .color = argb(Kit::red),
                                      .compact = true},
                                     inner);
      refuse->setObjectName(blocManagerKey("bloc-refuse-", a.country));
      row->addWidget(accept);
      row->addWidget(refuse);
      // The buttons had to join the flag row first; this wrapper then makes the finished row the
      // content of `inner`. Its margins are zero because the card adds its own padding.
      auto* holder = new QVBoxLayout(inner);
      holder->setContentsMargins(0, 0, 0, 0);
      holder->addLayout(row);
      column->addWidget(_bmCard(inner, blocManagerKey("bloc-applicant-", a.country), tab));
    }
  }
  column->addWidget(new SectionTitle(m.membersTitle, iconNamed("groups"), nullptr, argb(view.color), tab));
  for (const BlocMemberRow& r : m.members) {
    // The id is copied out of the row so that the tap handler does not hold a reference into the
    // view. Inert rows are given the handler too, but their constructor drops it.
    const int country = r.country;
    auto* row = new BlocManagerTabsBlocMemberRow(
        r, [this, country] { openMember(country); }, tab);
    row->setObjectName(blocManagerKey("bloc-member-", country));
    column->addWidget(row);
  }
  // This section follows leadership, not the power to give posts. A member who holds only that
  // power can still tap rows in the list above, yet sees no role cards here.
  if (m.roles) {
    column->addSpacing(6);
    column->addWidget(
        new SectionTitle(QStringLiteral("المناصب والصلاحيات"), iconNamed("badge"), nullptr, {}, tab));
    column->addWidget(wrappedLabel(QStringLiteral("أنشئ مناصب (نائب القائد، وزير الدفاع…) وحدد صلاحيات كل "
                                                  "منها، ثم امنحها للأعضاء من قائمة الأعضاء."),
                                   12.5, 500, Kit::grey, QStringLiteral("bloc-roles-help"), tab));
    for (const BlocRoleCard& role : m.roleCards) {
      auto* inner = new QWidget;
      auto* row = new QHBoxLayout(inner);
      row->setContentsMargins(0, 0, 0, 0);
      auto* texts = new QVBoxLayout;
      texts->setSpacing(3);
      texts->addWidget(plainLabel(role.name, 14, 800, Qt::white, inner));
      texts->addWidget(
          wrappedLabel(role.powers, 12, 500, Kit::grey, blocManagerKey("bloc-role-powers-", role.id), inner));
      texts->addWidget(wrappedLabel(role.holders, 12, 600, Kit::amber,
                                    blocManagerKey("bloc-role-holders-", role.id), inner));
      row->addLayout(texts, 1);
      // Edit carries only the role's id and goes through the editor flow, while delete carries a
      // finished command and sends it on the click without a question here.
      const std::int64_t id = role.id;
      auto* edit = new IconButton(iconNamed("edit"), 20, inner);
      edit->setObjectName(blocManagerKey("bloc-role-edit-", id));
      connect(edit, &QAbstractButton::clicked, this, [this, id] { editRole_(id); });
      auto* remove = new IconButton(iconNamed("delete"), 20, inner);
      remove->setObjectName(blocManagerKey("bloc-role-delete-", id));
      connect(remove, &QAbstractButton::clicked, this, [this, c = role.remove] { send_(c); });
      row->addWidget(edit, 0, Qt::AlignTop);
      row->addWidget(remove, 0, Qt::AlignTop);
      column->addWidget(_bmCard(inner, blocManagerKey("bloc-role-", id), tab));
    }
    // An absent id tells editRole_ to start a new role, so creating and editing share one flow.
    auto* add = new PrimaryButton({.label = QStringLiteral("منصب جديد"),
                                   .action = [this] { editRole_(std::nullopt); },
                                   .icon = iconNamed("add"),
                                   .color = argb(Kit::amber),
                                   .compact = true},
                                  tab);
    add->setObjectName(QStringLiteral("bloc-role-new"));
    column->addWidget(add, 0, Qt::AlignLeading);
  }
  return tab;
}

// Shows the balance and its rules, then the buttons, then the log if it has entries. Donating is
// open to whoever sees this tab, while support needs the economy power.
QWidget* Manager::treasury_(const BlocManagerView& view, QWidget* parent) {
  auto* tab = new QWidget(parent);
  tab->setObjectName(QStringLiteral("bloc-treasury"));
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // The view fills `money` only for members of the bloc. For anyone else this returns a named but
  // empty tab, and the dereference below relies on that early return.
  if (!view.money) return tab;
  const BlocTreasuryView& t = *view.money;
  column->addWidget(
      wrappedLabel(t.heading, 16, 900, Kit::amber, QStringLiteral("bloc-treasury-heading"), tab));
  column->addWidget(
      wrappedLabel(t.explanation, 12.5, 500, Kit::grey, QStringLiteral("bloc-treasury-rules"), tab));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  auto* donate = new PrimaryButton({.label = QStringLiteral("تبرّع للخزينة"),
                                    .action = [this] { donate_(); },
                                    .icon = iconNamed("savings"),
                                    .color = argb(Kit::amber),
                                    .compact = true},
                                   tab);
  donate->setObjectName(QStringLiteral("bloc-donate"));
  buttons->addWidget(donate);
  if (t.support) {
    auto* support = new PrimaryButton({.label = QStringLiteral("دعم عضو من الخزينة"),
                                       .action = [this] { askSupport(); },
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
    // The lines arrive newest first and already cut to the number to show. The key is the position
    // in that list, so "bloc-log-0" is the newest line and means another entry once one is added.
    for (std::size_t i = 0; i < t.log.size(); ++i)
      column->addWidget(wrappedLabel(t.log[i].text, 12.5, 600, t.log[i].color,
                                     blocManagerKey("bloc-log-", static_cast<qint64>(i)), tab));
  }
  return tab;
}

// Builds the rules, the war controls, the player's pending asks, the pacts and the election, in
// that order. Each part depends on its own flag, so a plain member may see the pacts and the
// election without the controls.
QWidget* Manager::wars_(const BlocManagerView& view, QWidget* parent) {
  auto* tab = new QWidget(parent);
  tab->setObjectName(QStringLiteral("bloc-wars"));
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // As with the treasury, `wars` is empty for a country outside the bloc, and the tab then stays
  // blank.
  if (!view.wars) return tab;
  const BlocWarsView& w = *view.wars;
  column->addWidget(new SectionTitle(QStringLiteral("الحرب"), iconNamed("local_fire_department"), nullptr,
                                     argb(Kit::red), tab));
  column->addWidget(wrappedLabel(w.explanation, 12.5, 500, Kit::grey, QStringLiteral("bloc-war-rules"), tab));
  if (w.warPower) {
    // The switch's new value is ignored: the view has already built the command for the opposite
    // of the current ban. With the ban off, the captured command asks for on, and would ask for on
    // again at a second tap. The rebuild therefore follows every answer, whatever bool comes back,
    // to get a switch with a fresh command.
    auto* ban =
        new SwitchRow({.title = QStringLiteral("قرار منع الحرب دون موافقة القيادة"),
                       .on = w.ban,
                       .onChanged = [this, c = w.banToggle](bool) { send_(c, [this](bool) { rebuild(); }); },
                       .color = argb(Kit::red)},
                      tab);
    ban->setObjectName(QStringLiteral("bloc-war-ban"));
    column->addWidget(ban);
    for (const BlocWarAskCard& ask : w.asks) column->addWidget(askCard_(ask, tab));
    // This needs at least one other bloc besides the war power, since otherwise there would be
    // nobody to declare war on.
    if (w.blocWar) {
      auto* war = new PrimaryButton({.label = QStringLiteral("إعلان حرب التكتل على تكتل آخر"),
                                     .action = [this] { declareBlocWar(); },
                                     .icon = iconNamed("local_fire_department"),
                                     .color = argb(Kit::red),
                                     .expand = true},
                                    tab);
      war->setObjectName(QStringLiteral("bloc-war-start"));
      column->addWidget(war);
    }
  }
  // This stands outside the branch above because the view fills `ownAsks` only for a player
  // without the war power. Whoever has that power gets the same asks as cards with buttons.
  for (std::size_t i = 0; i < w.ownAsks.size(); ++i)
    column->addWidget(wrappedLabel(w.ownAsks[i], 13, 700, Kit::amber,
                                   blocManagerKey("bloc-own-ask-", static_cast<qint64>(i)), tab));

  // Every member sees this section as soon as a second bloc exists. The buttons on the cards are
  // the leader's alone.
  if (w.pacts) {
    column->addSpacing(6);
    column->addWidget(new SectionTitle(QStringLiteral("معاهدات عدم الاعتداء مع التكتلات"),
                                       iconNamed("handshake"), nullptr, {}, tab));
    column->addWidget(wrappedLabel(
        QStringLiteral(
            "معاهدة بين تكتلين بموافقة القائدين: تنتهي الحروب بين أعضائهما ولا يعلن أحد حرباً على الآخر. "
            "إلغاؤها يسري بعد ساعة حقيقية."),
        12.5, 500, Kit::grey, QStringLiteral("bloc-pacts-rules"), tab));
    for (const BlocPactCard& pact : w.pactCards) column->addWidget(pactCard_(pact, tab));
  }

  // Set only for a member who is not the leader, while the engine counts the leader as away.
  if (w.election) {
    column->addSpacing(6);
    column->addWidget(new SectionTitle(QStringLiteral("انتخاب قائد جديد"), iconNamed("how_to_vote"), nullptr,
                                       argb(Kit::violet), tab));
    column->addWidget(
        wrappedLabel(w.electionText, 12.5, 500, Kit::grey, QStringLiteral("bloc-election-rules"), tab));
    for (const BlocVoteCard& vote : w.votes) {
      auto* inner = new QWidget;
      // The view puts the name and the vote count together in one text, so it goes in as the name
      // and no second line is passed.
      auto* row =
          _bmFlagRow(vote.flag, blocManagerKey("bloc-voter-flag-", vote.country), vote.line, nullptr, inner);
      // The country the player already votes for is labelled as such and gets an empty action in
      // place of a command. The other cards stay active, so the vote can still be moved.
      auto* button = new PrimaryButton(
          {.label = vote.own ? QStringLiteral("صوتك") : QStringLiteral("صوّت"),
           .action = vote.own ? std::function<void()>() : [this, c = vote.vote] { send_(c); },
           .color = argb(Kit::violet),
           .compact = true},
          inner);
      button->setObjectName(blocManagerKey("bloc-vote-", vote.country));
      row->addWidget(button);
      auto* holder = new QVBoxLayout(inner);
      holder->setContentsMargins(0, 0, 0, 0);
      holder->addLayout(row);
      column->addWidget(_bmCard(inner, blocManagerKey("bloc-voter-", vote.country), tab));
    }
  }
  return tab;
}

/// A member's ask to go to war: its flag and line, with approve and refuse.
QWidget* Manager::askCard_(const BlocWarAskCard& ask, QWidget* parent) {
  // All names in this card are built from the ask's id and not from the country, so two asks by
  // the same member would still have distinct names.
  auto* inner = new QWidget;
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(_bmFlag(ask.flag, blocManagerKey("bloc-ask-flag-", ask.id), inner));
  row->addWidget(wrappedLabel(ask.line, 13, 700, 0xFFFFFFFF, blocManagerKey("bloc-ask-line-", ask.id), inner),
                 1);
  auto* ok = new PrimaryButton({.label = QStringLiteral("موافقة"),
                                .action = [this, c = ask.approve] { send_(c); },
                                .color = argb(Kit::green),
                                .compact = true},
                               inner);
  ok->setObjectName(blocManagerKey("bloc-ask-ok-", ask.id));
  auto* no = new GhostButton({.label = QStringLiteral("رفض"),
                              .action = [this, c = ask.refuse] { send_(c); },
                              .color = argb(Kit::red),
                              .compact = true},
                             inner);
  no->setObjectName(blocManagerKey("bloc-ask-no-", ask.id));
  row->addWidget(ok);
  row->addWidget(no);
  return _bmCard(inner, blocManagerKey("bloc-ask-", ask.id), parent);
}

/// A non-aggression pact with another bloc, with its button when there is something to do.
QWidget* Manager::pactCard_(const BlocPactCard& pact, QWidget* parent) {
  // Blocs have text ids, so the names here are joined with qtext, where the cards for countries,
  // roles and asks pass numbers to blocManagerKey.
  auto* inner = new QWidget;
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(new CountryDot(argb(pact.color), 12, inner));
  // `status` brings its own leading separator and is empty without a pact, so the two parts can
  // simply be joined: either the name alone or the name, a dot and the state.
  row->addWidget(wrappedLabel(pact.name + pact.status, 13.5, 700, 0xFFFFFFFF,
                              QStringLiteral("bloc-pact-line-") + qtext(pact.other), inner),
                 1);
  // There is no command for a player who is not the leader, nor while a cancelled pact is still
  // running out; the card is then information only. `cancel` picks the quiet red button for ending
  // a pact over the filled one for offering it.
  if (pact.command) {
    QWidget* button = nullptr;
    if (pact.cancel)
      button = new GhostButton({.label = pact.button,
                                .action = [this, c = *pact.command] { send_(c); },
                                .color = argb(Kit::red),
                                .compact = true},
                               inner);
    else
      button = new PrimaryButton({.label = pact.button,
                                  .action = [this, c = *pact.command] { send_(c); },
                                  .color = argb(Kit::teal),
                                  .compact = true},
                                 inner);
    button->setObjectName(QStringLiteral("bloc-pact-button-") + qtext(pact.other));
    row->addWidget(button);
  }
  return _bmCard(inner, QStringLiteral("bloc-pact-") + qtext(pact.other), parent);
}

}  // namespace dravik
