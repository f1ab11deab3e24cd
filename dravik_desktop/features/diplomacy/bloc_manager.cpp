/*
 * Builds the management panel of one bloc and runs the dialogs behind its buttons. rebuild() takes
 * a fresh view from the controller and replaces the whole frame on construction, at a tab switch
 * and when the controller signals a change, so a raw pointer into the frame is good for one build.
 * The flows hold the bloc's id and look the bloc up again in the current state, because it can
 * vanish while a dialog is open. Their answers become a GameCommand for send_(), which runs it and
 * reports whether it went through. The chosen tab and the typed announcement live in Manager,
 * which is what carries them from one frame to the next.
 */
#include "features/diplomacy/bloc_manager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/counted.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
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

// The picked label is itself the note that blocSupport carries, so rewording an entry changes the
// data sent as well as the text on screen.
const char* const kBlocPurposes[] = {"شراء أرض", "حماية", "دعم عام"};

/// The summary card, tinted with the bloc's colour: its kind and our post, and its treasury at the end.
GlassPanel* _bmSummaryCard(const BlocManagerView& view, const QColor& color, QWidget* body) {
  auto* summary = new QWidget;
  auto* lines = new QHBoxLayout(summary);
  lines->setContentsMargins(0, 0, 0, 0);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(
      wrappedLabel(view.kindLine, 13, 600, Kit::grey, QStringLiteral("bloc-kind-line"), summary));
  texts->addWidget(
      wrappedLabel(view.postLine, 13.5, 800, Kit::amber, QStringLiteral("bloc-post-line"), summary));
  // The stretch of 1 gives the spare width to the texts, so long kind and post lines get the room
  // and the treasury column keeps its natural width.
  lines->addLayout(texts, 1);
  auto* money = new QVBoxLayout;
  money->setSpacing(2);
  money->addWidget(plainLabel(QStringLiteral("الخزينة"), 12, 600, argb(Kit::grey), summary), 0,
                   Qt::AlignTrailing);
  QLabel* treasury = plainLabel(view.treasury, 16, 900, Qt::white, summary);
  treasury->setObjectName(QStringLiteral("bloc-summary-treasury"));
  money->addWidget(treasury, 0, Qt::AlignTrailing);
  lines->addLayout(money);
  auto* card = new GlassPanel(
      summary,
      {.padding = 12, .color = mixColor(eraCardColor(), color, 0.22), .border = withOpacity(color, 0.6)},
      body);
  card->setObjectName(QStringLiteral("bloc-summary"));
  return card;
}

}  // namespace

// The prefix is read as Latin-1 and the id is written in decimal: "bloc-assign-" with 7 gives
// "bloc-assign-7".
QString blocManagerKey(const char* prefix, qint64 id) {
  return QString::fromLatin1(prefix) + QString::number(id);
}

// ---- The panel ---------------------------------------------------------------------------------

Manager::Manager(GameController& controller, std::string blocId, QWidget* parent)
    : QWidget(parent), controller_(&controller), blocId_(std::move(blocId)) {
  setObjectName(QStringLiteral("bloc-manager"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Passing this as the context ends the connection with the panel. The guard covers a controller
  // that is gone, which the QPointer reports as null, and one that still exists but is already
  // disposed.
  connect(&controller, &GameController::changed, this, [this] {
    if (controller_ && !controller_->disposed()) rebuild();
  });
  // The first frame is built here, without waiting for a change in the game.
  rebuild();
}

// Tapping the selected chip does nothing, which spares a full rebuild. The tab number is not
// checked here, as rebuild() does that against the view's own tabs.
void Manager::switchTo(int tab) {
  if (tab == tab_) return;
  tab_ = tab;
  scrollAt_ = 0;
  rebuild();
}

// Replaces the frame in a fixed order: read the view, save the cursor and scroll position from the
// old frame, discard it, build the new body, then give the focus back. Saving has to come before
// discarding, since both values are read from the old widgets.
void Manager::rebuild() {
  if (!controller_) return;
  const BlocManagerView view = blocManagerView(*controller_, blocId_);
  // The number of tabs comes from the view and may differ between builds. With three tabs, a tab_
  // of 3 is out of range and falls back to the overview; with no tabs at all, every value does.
  if (tab_ < 0 || tab_ >= static_cast<int>(view.tabs.size())) tab_ = kBlocTabOverview;

  // The announcement being typed survives the rebuild, with its cursor and focus.
  int cursorAt = -1;
  if (announceBox_ && announceBox_->hasFocus()) cursorAt = announceBox_->textCursor().position();
  // The box belongs to the frame about to be deleted, so the pointer is dropped now. It stays null
  // unless the tab content built below sets it again, and the focus step at the end tests for
  // that.
  announceBox_ = nullptr;
  if (frame_) {
    if (auto* scroll = frame_->findChild<QScrollArea*>(QStringLiteral("bloc-scroll")))
      scrollAt_ = scroll->verticalScrollBar()->value();
    // Out of the tree at once, so a lookup by name finds only the new frame.
    frame_->hide();
    // Taking the frame out of its parent also takes it out of the column layout, so the layout
    // holds a single frame after the new one is added.
    frame_->setParent(nullptr);
    // Deletion is deferred because this can run inside a callback of a widget in the old frame: a
    // tab chip's onTap reaches here through switchTo(), and deleting the chip at once would
    // destroy it in the middle of its own call.
    frame_->deleteLater();
  }

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // A bloc that no longer exists leaves a hint in place of the card, tabs and page. The panel
  // stays open, and a later change of the game runs the same check again.
  if (view.missing) {
    auto* hint = new EmptyHint(QStringLiteral("لم يعد هذا التكتل موجوداً"), iconNamed("groups_off"), body);
    hint->setObjectName(QStringLiteral("bloc-missing"));
    column->addWidget(hint, 1);
  } else {
    const QColor color = argb(view.color);
    GlassPanel* card = _bmSummaryCard(view, color, body);
    auto* cardRow = new QVBoxLayout;
    cardRow->setContentsMargins(14, 0, 14, 0);
    cardRow->addWidget(card);
    column->addLayout(cardRow);

    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(14, 0, 14, 0);
    tabs->setSpacing(6);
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

    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("bloc-scroll"));
    makeClearScroll(scroll);
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(14, 4, 14, 14);
    // This call may set announceBox_ for the new frame, so it has to run after the reset above and
    // before the focus is restored below.
    QWidget* content = tabContent_(view, page);
    pageColumn->addWidget(content);
    // The stretch takes up the leftover height, which keeps a short tab at the top of the page.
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
  // cursorAt is still -1 when the old box had no focus, so a rebuild does not pull the focus away
  // from some other widget.
  if (announceBox_ && cursorAt >= 0) {
    announceBox_->setFocus();
    QTextCursor cursor = announceBox_->textCursor();
    // The new box may hold a shorter text than the old one, and QTextCursor refuses a position
    // past the end. A saved position of 12 in a text of 5 characters becomes 5.
    cursor.setPosition(std::min(cursorAt, static_cast<int>(announceBox_->toPlainText().size())));
    announceBox_->setTextCursor(cursor);
  }
}

// The overview is the default branch, so an unexpected tab number still yields a widget; rebuild()
// adds the result to the page without a null test.
QWidget* Manager::tabContent_(const BlocManagerView& view, QWidget* page) {
  switch (tab_) {
    case kBlocTabMembers:
      return members_(view, page);
    case kBlocTabTreasury:
      return treasury_(view, page);
    case kBlocTabWars:
      return wars_(view, page);
    default:
      return overview_(view, page);
  }
}

// ---- Flows -------------------------------------------------------------------------------------

void Manager::send_(const GameCommand& command, std::function<void(bool)> after) {
  if (!controller_) return;
  // The command may finish after the panel has closed. The callback tests this pointer before
  // running `after`, and the flows rely on that when their own lambdas capture a bare this.
  const QPointer<Manager> self(this);
  runAct(this, *controller_, command).then(this, [self, after = std::move(after)](bool ok) {
    // `after` is empty for commands that need no follow-up, and calling an empty std::function
    // throws, hence the second test.
    if (self && after) after(ok);
  });
}

// Asks before leaving, or before dissolving when the player is the last member. The question is
// not shown when the bloc is gone or the player is not in it, and blocLeaveAsk relies on that
// membership.
void Manager::confirmLeave() {
  if (!controller_) return;
  const Bloc* bloc = blocById(controller_->state(), blocId_);
  if (!bloc || !blocAccess(*bloc, controller_->state().player).member) return;
  DialogService::current().confirm(this, blocLeaveAsk(controller_->state(), *bloc),
                                   whenShown(this, [this](bool yes) {
                                     if (!yes) return;
                                     send_(GameCommand::leaveBloc(blocId_), [this](bool ok) {
                                       // A refused command leaves the sheet open, so the player is
                                       // still in the manager.
                                       if (!ok) return;
                                       // The manager can also live outside a sheet, in which case
                                       // there is no route to close.
                                       if (SheetRoute* route = SheetRoute::of(this)) route->close();
                                     });
                                   }));
}

// Opens a sheet of choices for one member. Its view is computed once here and copied into the
// builder, so the sheet shows the situation at the time of the tap and does not follow later
// changes.
void Manager::openMember(int member) {
  if (!controller_) return;
  const Bloc* bloc = blocById(controller_->state(), blocId_);
  if (!bloc) return;
  const BlocMemberSheetView view = blocMemberSheetView(*controller_, *bloc, member);
  // The builder and its buttons belong to another sheet that can outlast this panel, so they hold
  // a guarded pointer and not a bare this.
  const QPointer<Manager> self(this);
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
        auto then = [self, sheet](std::function<void(Manager&)> step) {
          return [self, sheet, step = std::move(step)] {
            if (sheet) sheet->close();
            if (self && self->isVisible()) step(*self);
          };
        };
        if (view.roles) {
          column->addWidget(
              new SectionTitle(QStringLiteral("المنصب"), iconNamed("badge"), nullptr, {}, body));
          for (const BlocRoleOption& option : view.options) {
            // No value here stands for the choice of holding no role. It is sent as it is in
            // blocAssign and gives the row the name "bloc-assign-none", while role 3 gives
            // "bloc-assign-3".
            const std::optional<std::int64_t> role = option.role;
            auto* row = new EraCardButton(then([member, role](Manager& m) {
                                            m.send_(GameCommand::blocAssign(m.blocId(), member, role));
                                          }),
                                          body);
            row->setText(option.name);
            row->setObjectName(role ? blocManagerKey("bloc-assign-", *role)
                                    : QStringLiteral("bloc-assign-none"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(12, 10, 12, 10);
            line->setSpacing(10);
            line->addWidget(
                new IconView(iconNamed(option.selected ? "radio_button_checked" : "radio_button_unchecked"),
                             20, argb(option.selected ? Kit::amber : Kit::grey), row));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(plainLabel(option.name, 14, 800, Qt::white, row));
            if (!option.powers.isEmpty())
              texts->addWidget(wrappedLabel(option.powers, 12, 500, Kit::grey,
                                            blocManagerKey("bloc-assign-powers-", *role), row));
            line->addLayout(texts, 1);
            column->addWidget(row);
          }
          if (!view.hint.isEmpty())
            column->addWidget(
                wrappedLabel(view.hint, 12.5, 500, Kit::grey, QStringLiteral("bloc-assign-hint"), body));
        }
        if (view.handOver) {
          // Handing over the lead sends its command straight away, as the role rows do; expulsion
          // goes through kick_(), which asks first.
          auto* lead = new PrimaryButton(
              {.label = QStringLiteral("تسليم قيادة التكتل لها"),
               .action = then([member](Manager& m) { m.send_(GameCommand::blocLead(m.blocId(), member)); }),
               .icon = iconNamed("military_tech"),
               .color = argb(Kit::amber),
               .expand = true},
              body);
          lead->setObjectName(QStringLiteral("bloc-hand-over"));
          column->addWidget(lead);
        }
        if (view.kick) {
          auto* kick = new PrimaryButton({.label = QStringLiteral("طرد من التكتل"),
                                          .action = then([member](Manager& m) { m.kick_(member); }),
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

// The bloc is looked up again because the member sheet may have stood open for a while since
// openMember() found it.
void Manager::kick_(int member) {
  if (!controller_) return;
  const Bloc* bloc = blocById(controller_->state(), blocId_);
  if (!bloc) return;
  DialogService::current().confirm(this, blocKickAsk(controller_->state(), *bloc, member),
                                   whenShown(this, [this, member](bool yes) {
                                     if (yes) send_(GameCommand::blocKick(blocId_, member));
                                   }));
}

// The player's own treasury is quoted in the prompt as it stands at the tap. A dismissed dialog
// gives no amount and nothing is sent.
void Manager::donate_() {
  if (!controller_) return;
  const GameState& s = controller_->state();
  const Bloc* bloc = blocById(s, blocId_);
  if (!bloc) return;
  const QString title = QStringLiteral("تبرّع لخزينة «") + qtext(bloc->name) + QStringLiteral("»");
  const QString text = QStringLiteral("في خزينة دولتك ") +
                       Fmt::money(s.countries[static_cast<std::size_t>(s.player)].treasury) +
                       QStringLiteral(".");
  askMoney(this, title, text, whenShown(this, [this](std::optional<double> amount) {
             if (amount) send_(GameCommand::blocDonate(blocId_, *amount));
           }));
}

// Chains three dialogs: the member, the purpose, then the amount. Each one opens from the answer
// to the one before, so dismissing any of them ends the flow with nothing sent.
void Manager::askSupport() {
  if (!controller_) return;
  const GameState& s = controller_->state();
  const Bloc* bloc = blocById(s, blocId_);
  if (!bloc) return;
  // This list is copied into the answer's closure so that the picked index refers to the names
  // that were shown. With members {4, 2}, picking 1 means country 2 even if the bloc has changed
  // by then.
  const std::vector<int> members = blocSupportMembers(s, *bloc);
  QStringList options;
  // The options must keep the order of `members`, since the picker answers with a position and not
  // a country.
  for (int m : members)
    options << withFlag(qtext(s.atlasRef().countries[static_cast<std::size_t>(m)].id), qtext(s.nameOf(m)));
  DialogService::current().choose(
      this, QStringLiteral("دعم أي عضو؟"), options,
      whenShown(this, [this, members](std::optional<int> picked) {
        if (!picked || *picked < 0 || *picked >= static_cast<int>(members.size())) return;
        const int member = members[static_cast<std::size_t>(*picked)];
        QStringList purposes;
        for (const char* p : kBlocPurposes) purposes << qtext(p);
        DialogService::current().choose(
            this, QStringLiteral("الغرض من الدعم"), purposes,
            whenShown(this, [this, member, purposes](std::optional<int> why) {
              if (!why || *why < 0 || *why >= purposes.size() || !controller_) return;
              const QString note = purposes[*why];
              // The state is read afresh, as time has passed in the two pickers and the sums
              // quoted below should be current. A bloc that has gone by now is shown with a
              // treasury of 0.
              const GameState& now = controller_->state();
              const Bloc* current = blocById(now, blocId_);
              const QString text = QStringLiteral("في خزينة التكتل ") +
                                   Fmt::money(current ? current->treasury : 0) +
                                   QStringLiteral(". بقي لهذه الدولة اليوم ") +
                                   Fmt::money(controller_->sim().blocAffairs().grantLeft(member)) +
                                   QStringLiteral(" من حد الدعم (") + Fmt::money(1'000'000) +
                                   QStringLiteral(" كل يوم حقيقي).");
              askMoney(this, QStringLiteral("دعم ") + qtext(now.nameOf(member)), text,
                       whenShown(this, [this, member, note](std::optional<double> amount) {
                         if (amount)
                           send_(GameCommand::blocSupport(blocId_, member, note.toStdString(), *amount));
                       }));
            }));
      }));
}

// Offers the blocs that blocWarCandidates allows, asks for confirmation and then sends the
// declaration. With no candidate, a toast replaces an empty picker.
void Manager::declareBlocWar() {
  if (!controller_) return;
  const GameState& s = controller_->state();
  const Bloc* bloc = blocById(s, blocId_);
  if (!bloc) return;
  const std::vector<std::string> candidates = blocWarCandidates(*controller_, *bloc);
  if (candidates.empty()) {
    showToast(this, QStringLiteral("لا يوجد تكتل آخر يمكن إعلان الحرب عليه"), true);
    return;
  }
  QStringList options;
  for (const std::string& id : candidates) {
    // The id was taken from this same state just above, with nothing run in between that could
    // remove the bloc, so the lookup finds it.
    const Bloc* other = blocById(s, id);
    options << qtext(other->name) + QStringLiteral(" · ") +
                   counted(static_cast<long long>(other->members.size()), nouns::member);
  }
  DialogService::current().choose(
      this, QStringLiteral("الحرب على أي تكتل؟"), options,
      whenShown(this, [this, candidates](std::optional<int> picked) {
        if (!picked || *picked < 0 || *picked >= static_cast<int>(candidates.size()) || !controller_) return;
        const std::string enemy = candidates[static_cast<std::size_t>(*picked)];
        // Both blocs are looked up again after the picker, and if either has disappeared the flow
        // stops before the question that names them.
        const Bloc* ours = blocById(controller_->state(), blocId_);
        const Bloc* theirs = blocById(controller_->state(), enemy);
        if (!ours || !theirs) return;
        ConfirmAsk ask;
        ask.title = QStringLiteral("حرب «") + qtext(ours->name) + QStringLiteral("» على «") +
                    qtext(theirs->name) + QStringLiteral("»؟");
        ask.text = QStringLiteral(
            "يدخل الحرب كل عضو في التكتلين يمكنه القتال الآن (من تحت الحماية يبقى خارجها)، وتنتهي المعاهدات "
            "بين الطرفين.");
        ask.accept = QStringLiteral("أعلن الحرب");
        ask.cancel = QStringLiteral("تراجع");
        ask.acceptColor = argb(Kit::red);
        ask.icon = iconNamed("local_fire_department");
        ask.iconColor = argb(Kit::red);
        // The enemy travels as an id and not as a Bloc pointer, which could dangle if the list of
        // blocs changes while the question is open.
        DialogService::current().confirm(this, ask, whenShown(this, [this, enemy](bool yes) {
                                           if (yes) send_(GameCommand::blocWar(blocId_, enemy));
                                         }));
      }));
}

// The dialog starts from the current name. Dismissing it gives no value, which is different from
// an answer, and sends nothing.
void Manager::rename_() {
  if (!controller_) return;
  const Bloc* bloc = blocById(controller_->state(), blocId_);
  if (!bloc) return;
  askBlocName(this, qtext(bloc->name), whenShown(this, [this](std::optional<QString> name) {
                if (name) send_(GameCommand::blocRename(blocId_, name->toStdString()));
              }));
}

// The text comes from state_ and not from the box, so it does not depend on a widget that a
// rebuild may replace.
void Manager::announce_() {
  const QString text = state_.announcement;
  send_(GameCommand::blocAnnounce(blocId_, text.toStdString()), [this](bool ok) {
    // A refusal keeps the text to mend it.
    if (!ok) return;
    state_.announcement.clear();
    // The command may have caused a rebuild by now, so the box is read through the member at this
    // point. Both copies are cleared: the stored text alone would leave the old words on screen.
    if (announceBox_) announceBox_->clear();
  });
}

// Without an id the dialog creates a role; with one it edits that role. The answer carries the id
// back, so the command can tell the two cases apart.
void Manager::editRole_(std::optional<std::int64_t> role) {
  if (!controller_) return;
  const Bloc* bloc = blocById(controller_->state(), blocId_);
  if (!bloc) return;
  // Points into the bloc's own role list. That holds because editBlocRole copies the name and
  // powers before it returns and its answer uses the id.
  const BlocRole* editing = nullptr;
  if (role)
    for (const BlocRole& r : bloc->roles)
      if (r.id == *role) editing = &r;
  // The role was removed before the tap took effect. Going on would pass null and open the dialog
  // for a new role under an old id.
  if (role && !editing) return;
  editBlocRole(this, editing, whenShown(this, [this, role](std::optional<BlocRoleDraft> draft) {
                 if (draft)
                   send_(GameCommand::blocRole(blocId_, role, draft->name.toStdString(), draft->powers));
               }));
}

void showBlocManager(QWidget* context, GameController& controller, const std::string& blocId,
                     std::function<void()> done) {
  // The id is copied into the builder, so the caller's string need not outlive this call.
  showPanelSheet(
      context, controller, 0.94,
      [blocId](GameController& controller) -> QWidget* { return new Manager(controller, blocId); },
      std::move(done));
}

void registerBlocManager(Navigator& navigator) {
  // `done` is passed through to the sheet, so the navigator's entry ends when the panel closes and
  // not when it opens.
  addGameEntry<ShowBlocManager>(
      navigator, [](QWidget* window, GameController& controller, const ShowBlocManager& entry, auto done) {
        showBlocManager(window, controller, entry.bloc, done);
      });
}

}  // namespace dravik
