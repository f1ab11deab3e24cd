/*
 * Gathers the player's correspondence into one inbox and opens the sheets for it. inboxView folds
 * the game state into a plain InboxView, and LettersSheetInbox builds its rows from that view,
 * starting over on every GameController::changed. The handlers here open other sheets through
 * navigate, with entries that registerLettersSheet ties to showLetters, its two shortcuts and the
 * country picker. showLetters then chooses between a Thread for a single conversation and the
 * inbox itself. What counts as unread or cleared rests on markers stored per conversation, which
 * are read here and moved elsewhere.
 */
#include "features/country/letters_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/country/letters_thread.h"
#include "features/country/letters_views.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/letters_markers.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/kit_text.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "model/game_state.h"
#include "online/protocol.h"
#include "rules/era.h"
#include "rules/titles.h"

namespace dravik {
namespace {

// Packed as alpha, red, green, blue, the order QColor::fromRgba reads, so the leading FF means
// fully opaque.
constexpr unsigned int kLettersLightBlue = 0xFF7DD3FC;

// Gives an empty string for -1 or an index past the atlas instead of reading outside the vector.
// The sign is tested before the cast, as a negative int turns into a huge unsigned number.
QString _lettersCountryId(const GameState& s, int country) {
  const auto& countries = s.atlasRef().countries;
  if (country < 0 || static_cast<std::size_t>(country) >= countries.size()) return {};
  return qtext(countries[static_cast<std::size_t>(country)].id);
}

}  // namespace

// The era is read from the state at the moment of the call; the day number alone does not fix a
// date.
std::chrono::year_month_day letterDayDate(const GameController& controller, std::int64_t day) {
  return dateOfDay(controller.state().era, day);
}

// ---- The inbox's model ---------------------------------------------------------------------------

AdminRowView adminRowView(const GameController& controller) {
  const GameState& s = controller.state();
  // The invitation stands only while the player has no mail; the first letter found below replaces
  // it.
  AdminRowView view{.subtitle = qtext(kAdminInvite)};
  for (const AdminLetter& a : s.adminLetters) {
    // The addressee names whose mail a letter belongs to in both directions: the player's own
    // letters to the administration carry his index here too, and fromPlayer tells the two apart.
    if (a.to != s.player) continue;
    view.subtitle = qtext(a.text);
    view.lastId = a.id;
    // Each letter overwrites the subtitle and lastId, so the last one in the list wins, but only
    // the administration's letters past the seen marker are counted. With the marker at 5 and
    // letters 4, 6 and 7, where 7 is the player's own, the badge is 1 and lastId is 7.
    if (!a.fromPlayer && a.id > controller.online().adminSeen()) ++view.badge;
  }
  return view;
}

// Reads the state and the markers without changing either, so it can be called as often as the
// inbox wants to refresh. The order of the fields filled here does not matter to the widgets;
// rebuild_ decides the order on screen.
InboxView inboxView(const GameController& controller) {
  const GameState& s = controller.state();
  const MessageSystem& messages = controller.sim().messages();
  // A session exists only in an online round; this one flag picks the introduction and gates the
  // announcement, the administration's row and the player tags.
  const bool online = controller.online().session() != nullptr;
  InboxView view{.intro = qtext(online ? kLettersIntroOnline : kLettersIntroOffline)};

  // Stays in place when no post passes the filter below, as in a new world or when each sender is
  // muted.
  view.forumPreview = qtext(kForumPreviewEmpty);
  // Walks from the back, where the newest letters stand, and stops at the first world post whose
  // sender is not muted. Muted posts are stepped over, so an older post can become the preview.
  for (auto it = s.messages.rbegin(); it != s.messages.rend(); ++it) {
    if (it->to != kWorldChannel || isMuted(controller, it->from)) continue;
    // The administration's posts read as the forum's bubbles name them: the owner by his title, a
    // moderator by his own name and his title, and the text without its head.
    if (const std::optional<PostParts> parts = MessageSystem::adminPostParts(*it)) {
      const QString sender = parts->byOwner ? qtext(PlayerTitle::admin().name)
                                            : ownWords(qtext(parts->name)) + QStringLiteral(" · ") +
                                                  qtext(PlayerTitle::mod().name);
      view.forumPreview = sender + QStringLiteral(": ") + ownWords(qtext(parts->text));
    } else {
      view.forumPreview = qtext(messages.senderName(it->from) + ": ") + ownWords(qtext(it->text));
    }
    // Without this the loop would run on towards the front and leave the oldest matching post as
    // the preview.
    break;
  }
  view.forumBadge = unreadWorld(controller);

  // Each bloc the player belongs to gets a row, even one where nothing has been written yet, since
  // the row is also the way in to start its chat.
  for (const Bloc* bloc : s.blocsOf(s.player))
    view.blocs.push_back({.bloc = bloc->id,
                          .title = QStringLiteral("محادثة التكتل: ") + qtext(bloc->name),
                          .subtitle = QStringLiteral("لأعضاء التكتل فقط (") +
                                      QString::number(bloc->members.size()) + QLatin1Char(')'),
                          .badge = unreadBloc(controller, bloc->id)});

  if (online) {
    const std::optional<RoundInfo> round = controller.online().session()->round();
    // The announcement is withheld only when the round is known and its ng flag is set. While
    // round() still gives nothing, the button is offered.
    view.announce = !(round && round->ng);
  }

  // Mail already received keeps the administration's row visible offline; online the row is there
  // even without mail, so that the player can write first.
  const bool mail = std::any_of(s.adminLetters.begin(), s.adminLetters.end(),
                                [&s](const AdminLetter& a) { return a.to == s.player; });
  if (online || mail) view.admin = adminRowView(controller);

  const std::vector<int> correspondents = messages.correspondents(s.player);
  // Mail from the administration is enough to hold the hint back, even when no leader has been
  // written to.
  view.hint = correspondents.empty() && !mail;

  // One pass over the letters for every conversation's last kept letter and unread count.
  const std::size_t n = s.countries.size();
  // These point into s.messages and are valid only while that list stays untouched, which holds
  // for the rest of this const function. A null entry means that the country has no letter left to
  // show.
  std::vector<const LeaderMessage*> last(n, nullptr);
  std::vector<int> unread(n, 0);
  // Here -1 means that the country's markers have not been looked up yet. They are fetched at its
  // first letter, so countries without letters cost no lookup.
  std::vector<double> cleared(n, -1), seen(n, -1);
  for (const LeaderMessage& m : s.messages) {
    std::int64_t other = -1;
    if (m.from == s.player && m.to >= 0)
      other = m.to;
    else if (m.to == s.player && m.from >= 0)
      other = m.from;
    // Drops what is no leader's conversation: letters between two other countries, posts to
    // negative channel numbers, indices past the country list and letters from the player to
    // himself. What passes is a valid index into the four vectors.
    if (other < 0 || static_cast<std::size_t>(other) >= n || other == s.player) continue;
    const auto c = static_cast<std::size_t>(other);
    if (cleared[c] < 0) {
      cleared[c] = clearedUpTo(controller, other);
      seen[c] = s.stat(seenKey(other));
    }
    // The markers are kept as doubles among the player's stats, so the id is converted before
    // comparing; a double holds whole numbers exactly up to 2^53.
    const auto id = static_cast<double>(m.id);
    // Letters up to the cleared marker are hidden from both the preview and the count. With
    // cleared at 10, seen at 12 and a leader's letters 9, 11 and 13, letter 9 is skipped, 11 is
    // kept but already read, and 13 ends up as the last letter with one unread.
    if (id <= cleared[c]) continue;
    last[c] = &m;
    // Only incoming letters count as unread; the player's own still replace the last letter above.
    if (m.to == s.player && id > seen[c]) ++unread[c];
  }
  for (int c : correspondents) {
    // A conversation whose letters have all been cleared has no last letter and so no row, until a
    // newer letter passes the marker. Rows keep the order in which correspondents lists the
    // countries.
    if (c < 0 || static_cast<std::size_t>(c) >= n || !last[static_cast<std::size_t>(c)]) continue;
    const LeaderMessage& letter = *last[static_cast<std::size_t>(c)];
    const bool mine = letter.from == s.player;
    // The player tag needs an online round as well as isPlayer, so offline no row carries it.
    view.rows.push_back({.country = c,
                         .flag = _lettersCountryId(s, c),
                         .name = qtext(s.nameOf(c)),
                         .playerTag = online && s.isPlayer(c),
                         .text = (mine ? QStringLiteral("أنت: ") : QString()) + ownWords(qtext(letter.text)),
                         .unread = unread[static_cast<std::size_t>(c)],
                         .date = Fmt::date(letterDayDate(controller, letter.day))});
  }
  return view;
}

// ---- Clearing a conversation ---------------------------------------------------------------------

void clearConversation(QWidget* context, GameController& controller, int country,
                       std::function<void(bool)> done) {
  // The answer arrives after this function has returned, when the controller may be gone; the
  // QPointer then turns null and the callback can tell.
  const QPointer<GameController> target(&controller);
  DialogService::current().confirm(
      context,
      {.title = QStringLiteral("حذف المحادثة مع ") + qtext(controller.state().nameOf(country)),
       .text =
           QStringLiteral("تُحذف الرسائل من عندك فقط، وتبقى عند الطرف الآخر. ما يصلك بعد الآن يظهر من جديد."),
       .accept = QStringLiteral("احذف"),
       .cancel = QStringLiteral("تراجع"),
       .acceptColor = QColor::fromRgba(Kit::red)},
      [target, country, done = std::move(done)](bool yes) {
        // Evaluated from left to right: the markers are touched only after a yes and with the
        // controller still alive. A refusal, a lost controller or nothing to clear all report
        // false, and done is called in each case.
        const bool cleared = yes && target && clearLetterMarkers(*target, country);
        if (done) done(cleared);
      });
}

// ---- The inbox's widgets -------------------------------------------------------------------------

PlayerTag::PlayerTag(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 1, 6, 1);
  row->addWidget(plainLabel(QStringLiteral("لاعب"), 10, 800, QColor::fromRgba(kLettersLightBlue), this));
  // Keeps the tag at the size of its label, so the row's layout cannot stretch the tinted
  // background.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PlayerTag::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  QColor fill = QColor::fromRgba(kLettersLightBlue);
  fill.setAlphaF(0.16);
  p.setBrush(fill);
  // The half pixel taken off each side keeps the smoothed edge inside the widget, where it would
  // otherwise be cut off.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

namespace {

/// The leading icon of a row in a tinted rounded square.
QWidget* _lettersIcon(const char* name, unsigned int color, QWidget* parent) {
  auto* icon = new IconView(iconNamed(name), 22, QColor::fromRgba(color), parent);
  // The fixed box is wider than the 22 px icon, so titles start at the same place in each row
  // whatever the icon's shape.
  icon->setFixedSize(28, 28);
  return icon;
}

// Stacks a title over an optional second line. The caller may create that line without a parent,
// as the box adopts it here; null leaves the title alone.
QWidget* _lettersTitled(const QString& title, QWidget* below, QWidget* parent, int weight = 800) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  column->addWidget(new LineText(title, 14.5, weight, Qt::white, box));
  if (below) {
    below->setParent(box);
    column->addWidget(below);
  }
  return box;
}

QWidget* _lettersChevron(QWidget* parent) {
  return new IconView(iconNamed("chevron_left"), 20, QColor::fromRgba(Kit::grey), parent);
}

}  // namespace

WorldRow::WorldRow(GameController& controller, const InboxView& view, QWidget* parent)
    : HoldCard({}, {}, {}, parent) {
  // Set in the body, not handed to HoldCard's constructor, because a QPointer to this needs the
  // QObject part to be built first. Both pointers are checked at the tap, since either object may
  // be gone by then.
  tap_ = [self = QPointer<QWidget>(this), target = QPointer<GameController>(&controller)] {
    if (self && target) navigate(self, target, ShowWorldChat{});
  };
  setObjectName(QStringLiteral("letters-world"));
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(12, 10, 12, 10);
  line->setSpacing(10);
  line->addWidget(_lettersIcon("campaign", kLettersLightBlue, this));
  auto* preview = new LineText(view.forumPreview, 12.5, 500, QColor::fromRgba(Kit::grey));
  preview->setObjectName(QStringLiteral("letters-world-preview"));
  line->addWidget(_lettersTitled(QStringLiteral("المنبر الدولي"), preview, this), 1);
  if (view.forumBadge > 0) {
    auto* badge = new LettersBadge(view.forumBadge, QColor::fromRgba(kLettersLightBlue), this);
    badge->setObjectName(QStringLiteral("letters-world-badge"));
    line->addWidget(badge);
  }
}

InboxRow::InboxRow(GameController& controller, const InboxRowView& r, QWidget* parent)
    : HoldCard({}, {}, {}, parent), country_(r.country) {
  const QPointer<QWidget> self(this);
  const QPointer<GameController> target(&controller);
  // The country is copied into the handler, so it reads nothing from the row itself, which the
  // next rebuild_ replaces.
  tap_ = [self, target, country = country_] {
    if (self && target) navigate(self, target, ShowLetters{.country = country});
  };
  hold_ = [self, target, country = country_] {
    // No done callback is passed: the row has nothing to do after the answer and may already have
    // been replaced.
    if (self && target) clearConversation(self, *target, country);
  };
  const QString name = QStringLiteral("letters-row-") + QString::number(country_);
  setObjectName(name);
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(12, 10, 12, 10);
  line->setSpacing(10);
  auto* flag = new CountryFlag(r.flag, 22, QColor::fromRgba(Kit::grey), std::nullopt, this);
  flag->setObjectName(name + QStringLiteral("-flag"));
  line->addWidget(flag, 0, Qt::AlignTop);
  auto* middle = new QVBoxLayout;
  middle->setSpacing(3);
  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  auto* title = new LineText(r.name, 14.5, r.unread >= 1 ? 900 : 700, Qt::white, this);
  title->setObjectName(name + QStringLiteral("-name"));
  head->addWidget(title, 0);
  if (r.playerTag) {
    auto* tag = new PlayerTag(this);
    tag->setObjectName(name + QStringLiteral("-player"));
    head->addWidget(tag);
  }
  // Takes up the spare width after the name and the tag, which keeps the tag right beside the
  // name.
  head->addStretch(1);
  middle->addLayout(head);
  auto* text = new ClampedText(r.text, 12.5, 500,
                               r.unread >= 1 ? QColor(Qt::white) : QColor::fromRgba(Kit::grey), 2, this);
  text->setObjectName(name + QStringLiteral("-text"));
  middle->addWidget(text);
  line->addLayout(middle, 1);
  // The badge and the date share one place: a row with unread letters shows the count, a fully
  // read one shows the date of its last letter.
  if (r.unread >= 1) {
    auto* badge = new LettersBadge(r.unread, QColor::fromRgba(Kit::violet), this);
    badge->setObjectName(name + QStringLiteral("-badge"));
    line->addWidget(badge, 0, Qt::AlignVCenter);
  } else {
    QLabel* date = plainLabel(r.date, 11, 500, QColor::fromRgba(Kit::grey), this);
    date->setObjectName(name + QStringLiteral("-date"));
    line->addWidget(date, 0, Qt::AlignTop);
  }
}

LettersSheetInbox::LettersSheetInbox(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("letters-inbox"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 4, 14, 12);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("letters-scroll"));
  makeClearScroll(scroll_);
  column->addWidget(scroll_, 1);
  // The signal reports only later changes, so the first fill is the direct call below. It needs
  // scroll_ to exist already.
  connect(&controller, &GameController::changed, this, &LettersSheetInbox::rebuild_);
  rebuild_();
}

namespace {

/// A bloc's conversation: its name over the last line, and the unread count or a chevron.
QWidget* _lettersBlocRow(const BlocRowView& b, const QPointer<LettersSheetInbox>& self,
                         const QPointer<GameController>& target, QWidget* list) {
  // Copied because b lives in the InboxView local to rebuild_, which is gone long before anyone
  // taps the row.
  const std::string bloc = b.bloc;
  auto* row = new HoldCard(
      [self, target, bloc] {
        if (self && target) navigate(self, target, ShowLetters{.bloc = bloc});
      },
      {}, {}, list);
  const QString name = QStringLiteral("letters-bloc-") + qtext(bloc);
  row->setObjectName(name);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(12, 10, 12, 10);
  line->setSpacing(10);
  line->addWidget(_lettersIcon("groups", Kit::amber, row));
  auto* subtitle = new LineText(b.subtitle, kitFont(12, 500), QColor::fromRgba(Kit::grey));
  line->addWidget(_lettersTitled(b.title, subtitle, row), 1);
  if (b.badge >= 1) {
    auto* badge = new LettersBadge(b.badge, QColor::fromRgba(Kit::amber), row);
    badge->setObjectName(name + QStringLiteral("-badge"));
    line->addWidget(badge);
  } else {
    line->addWidget(_lettersChevron(row));
  }
  return row;
}

}  // namespace

// Throws the old list away and builds a new one from a fresh InboxView; nothing is compared or
// patched, so the rows hold no state worth keeping. Only the scroll position is carried over.
void LettersSheetInbox::rebuild_() {
  if (!controller_) return;
  GameController& c = *controller_;
  const InboxView view = inboxView(c);
  const QPointer<LettersSheetInbox> self(this);
  const QPointer<GameController> target(&c);

  // Read before the old list is taken out, since the bar's range changes with the widget it
  // scrolls.
  const int kept = scroll_->verticalScrollBar() ? scroll_->verticalScrollBar()->value() : 0;
  // takeWidget hands ownership back to this code. The old list is hidden at once but deleted
  // later, because the change that led here may have started in a handler of one of its own rows.
  if (QWidget* old = scroll_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("letters-list"));
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  column->addWidget(wrappedLabel(view.intro, 12.5, 500, Kit::grey, QStringLiteral("letters-intro"), list));

  auto* compose = new PrimaryButton(
      {.label = QStringLiteral("رسالة جديدة"),
       .action =
           [self, target] {
             if (!self || !target) return;
             navigate(self, target, PickCountry{.title = QStringLiteral("لمن تكتب؟")},
                      [self, target](std::optional<std::int64_t> chosen) {
                        // The picker reports no country when it is closed without a choice, and
                        // this inbox may have been closed in the meantime; in both cases no
                        // conversation is opened.
                        if (!chosen || !stillShown(QPointer<QWidget>(self.data())) || !target) return;
                        navigate(self, target, ShowLetters{.country = *chosen});
                      });
           },
       .icon = iconNamed("edit"),
       .color = QColor::fromRgba(Kit::violet),
       .expand = true},
      list);
  compose->setObjectName(QStringLiteral("letters-new"));
  column->addWidget(compose);

  column->addWidget(new WorldRow(c, view, list));

  for (const BlocRowView& b : view.blocs) column->addWidget(_lettersBlocRow(b, self, target, list));

  if (view.announce) {
    auto* announce = new GhostButton({.label = qtext(kAnnounceLabel),
                                      .action =
                                          [self, target] {
                                            if (self && target) navigate(self, target, ShowAnnounceDialog{});
                                          },
                                      .icon = iconNamed("campaign"),
                                      .color = QColor::fromRgba(Kit::amber),
                                      .compact = true},
                                     list);
    announce->setObjectName(QStringLiteral("letters-announce"));
    // The stretch in this line lets the compact button keep its own width instead of filling the
    // column.
    auto* line = new QHBoxLayout;
    line->addWidget(announce);
    line->addStretch(1);
    column->addLayout(line);
  }

  if (view.admin) column->addWidget(new AdminMailRow(c, *view.admin, list));

  if (view.hint) {
    auto* hint = new EmptyHint(qtext(kLettersHint), iconNamed("forum"), list);
    hint->setObjectName(QStringLiteral("letters-hint"));
    column->addWidget(hint);
  }

  for (const InboxRowView& r : view.rows) column->addWidget(new InboxRow(c, r, list));
  column->addStretch(1);
  // The scroll area takes ownership of the list. This comes after the layout is set and filled, as
  // QScrollArea wants the widget's layout in place beforehand.
  scroll_->setWidget(list);
  // Qt holds the value within the bar's range, so a position from a longer list cannot point past
  // the end of a shorter one.
  if (scroll_->verticalScrollBar()) scroll_->verticalScrollBar()->setValue(kept);
}

// ---- Conversations -------------------------------------------------------------------------------

ThreadHead threadHead(const GameController& controller, std::int64_t conversation,
                      const std::optional<std::string>& bloc) {
  // The bloc is tested first and outranks the conversation number, which for a bloc is only a
  // placeholder. Next come the two negative numbers, since just what is left may be used as a
  // country index by nameOf.
  const GameState& s = controller.state();
  if (bloc) {
    for (const Bloc& b : s.blocs)
      if (b.id == *bloc) return {QStringLiteral("محادثة ") + qtext(b.name), "groups", Kit::amber};
    // Reached when the bloc is no longer in the state, for instance when it was dissolved; the
    // sheet still gets a general title.
    return {QStringLiteral("محادثة التكتل"), "groups", Kit::amber};
  }
  if (conversation == kHallConversation) return {QStringLiteral("قاعة مجلس الأمن"), "gavel", Kit::violet};
  if (conversation == kForumConversation)
    return {QStringLiteral("المنبر الدولي"), "campaign", kLettersLightBlue};
  return {qtext(s.nameOf(static_cast<int>(conversation))), "forum", Kit::violet};
}

// ---- Opening -------------------------------------------------------------------------------------

void showLetters(QWidget* context, GameController& controller, std::optional<std::int64_t> country,
                 std::optional<std::string> bloc, std::function<void()> done) {
  // The builder holds its own copies of country and bloc, so it does not lean on this function's
  // arguments when it runs.
  showPanelSheet(
      context, controller, 0.92,
      [country, bloc](GameController& controller) -> QWidget* {
        if (bloc || country) {
          // Reading *country is sound here: the outer test promises one of the two, and this
          // branch reads it only when there is no bloc.
          const std::int64_t id = bloc ? kBlocConversation : *country;
          const ThreadHead head = threadHead(controller, id, bloc);
          auto* thread = new Thread(controller, id, bloc);
          // The sheet gets the thread as its child and the thread's clear button for its header.
          // The button stays wired to the thread, which decides when it is visible.
          return new GameSheet({.title = head.title,
                                .icon = iconNamed(head.icon),
                                .iconColor = QColor::fromRgba(head.color),
                                .child = thread,
                                .actions = {thread->clearButton()}});
        }
        return new GameSheet({.title = QStringLiteral("الرسائل"),
                              .icon = iconNamed("forum"),
                              .iconColor = QColor::fromRgba(Kit::violet),
                              .child = new LettersSheetInbox(controller)});
      },
      std::move(done));
}

void showWorldChat(QWidget* context, GameController& controller, std::function<void()> done) {
  // The forum travels in the country parameter as a negative number, so it shares the whole path
  // of a leader's conversation.
  showLetters(context, controller, kForumConversation, std::nullopt, std::move(done));
}

void showCouncilChat(QWidget* context, GameController& controller, std::function<void()> done) {
  showLetters(context, controller, kHallConversation, std::nullopt, std::move(done));
}

// Ties each entry type to the function that opens it. The inbox's handlers only name an entry, so
// an entry without a line here would have nothing to open it.
void registerLettersSheet(Navigator& navigator) {
  addGameEntry<ShowLetters>(
      navigator, [](QWidget* window, GameController& controller, const ShowLetters& entry, auto done) {
        showLetters(window, controller, entry.country, entry.bloc, done);
      });
  addGameEntry<ShowWorldChat>(navigator, showWorldChat);
  addGameEntry<ShowCouncilChat>(navigator, showCouncilChat);
  // Unlike the others, this entry has a result: done carries the chosen country, or none, back to
  // the callback given to navigate.
  addGameEntry<PickCountry>(
      navigator, [](QWidget* window, GameController& controller, const PickCountry& entry, auto done) {
        pickCountry(window, controller, entry.title, done);
      });
}

}  // namespace dravik
