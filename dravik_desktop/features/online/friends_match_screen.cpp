/*
 * Lays out the friends match page and runs its server calls. A change goes into state_, and
 * rebuild_ then computes a view from it and replaces the controls in body_. Hosting passes through
 * startHost and connectHost_, joining through find; both ways set api_, which refresh, the poll
 * timer and playMatch use. The busy flag makes startHost, find and playMatch return at once while
 * one of them is waiting. The name field lives outside body_ and survives rebuilds; the address
 * field does not, so its text is carried over in addressText_.
 */
#include "features/online/friends_match_screen.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/menu/when_done.h"
#include "features/online/enter_online_game.h"
#include "features/online/friends_match_screen_parts.h"
#include "features/online/online_mode.h"
#include "features/online/online_prefs.h"
#include "features/online/server_cards.h"
#include "game/online/local_host.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/layout_reset.h"
#include "ui/page_stack.h"
#include "ui/toast.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"

namespace dravik {
namespace {

constexpr int kFriendsColumnWidth = 560;

}  // namespace

QLabel* matchText(const QString& text, double size, int weight, const QColor& colour, QWidget* parent) {
  QLabel* label = plainLabel(text, size, weight, colour, parent);
  // Names and server messages pass through here; plain text shows markup in them literally instead
  // of rendering it.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

QLineEdit* matchField(const QString& name, const QString& hint, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setPlaceholderText(hint);
  field->setFont(kitFont(15, 600));
  field->setMinimumHeight(44);
  field->setStyleSheet(
      QStringLiteral("QLineEdit { background: #111c30; color: white; border: 1px solid #334155;"
                     " border-radius: 12px; padding: 0 12px; }"));
  return field;
}

QWidget* matchLabelled(const QString& label, Icon icon, QLineEdit* field, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  head->addWidget(new IconView(icon, 18, argb(Kit::grey), box));
  head->addWidget(matchText(label, 13, 700, argb(Kit::grey), box), 1);
  column->addLayout(head);
  // The box owns the field from here on, so a caller's pointer to it is valid only as long as the
  // box lives.
  field->setParent(box);
  column->addWidget(field);
  return box;
}

namespace {

// The country picker (`CountryPicker`): the search field and the rows; closes with the id, "" for random.
class CountryPicker : public QWidget {
 public:
  // The list of taken countries is a snapshot: one that is taken while the sheet is open stays
  // selectable here. The sheet is held by reference and must outlive the picker.
  CountryPicker(std::shared_ptr<const WorldAtlas> atlas, std::vector<std::string> taken, SheetRoute& sheet)
      : atlas_(std::move(atlas)), taken_(std::move(taken)), sheet_(sheet) {
    setObjectName(QStringLiteral("friends-picker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 12);
    column->setSpacing(8);
    search_ = matchField(QStringLiteral("friends-picker-search"), qtext("ابحث عن دولة"), this);
    column->addWidget(search_);
    auto* scroll = new QScrollArea(this);
    makeClearScroll(scroll);
    list_ = new QWidget;
    new QVBoxLayout(list_);
    scroll->setWidget(list_);
    scroll->setWidgetResizable(true);
    column->addWidget(scroll, 1);
    // The search field sits outside list_, so rebuilding the rows at each keystroke leaves its
    // text and focus alone.
    connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });
    rebuild();
  }

  void rebuild() {
    auto* column = static_cast<QVBoxLayout*>(list_->layout());
    clearLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const PickerRow& r : pickerRows(*atlas_, search_->text(), taken_)) {
      auto* row = new MainMenuTapRow(list_);
      row->setObjectName(r.id.isEmpty() ? QStringLiteral("friends-pick-random")
                                        : QStringLiteral("friends-pick-") + r.id);
      // A disabled row sends no click, which is what keeps a taken country from being chosen.
      row->setEnabled(r.enabled);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(8, 6, 8, 6);
      h->setSpacing(10);
      if (r.id.isEmpty())
        h->addWidget(new IconView(iconNamed("casino"), 22, argb(Kit::amber), row));
      else
        h->addWidget(new CountryFlag(r.id, 20, argb(Kit::grey), std::nullopt, row));
      auto* texts = new QVBoxLayout;
      texts->setSpacing(1);
      texts->addWidget(matchText(r.name, 14, 700, r.enabled ? QColor(Qt::white) : argb(Kit::grey), row));
      if (!r.note.isEmpty()) texts->addWidget(matchText(r.note, 11.5, 500, argb(Kit::grey), row));
      h->addLayout(texts, 1);
      row->seal();
      // The id is captured by value because the row data goes when the loop ends. The random row
      // closes with an empty string, which openPicker_ tells apart from a sheet closed without an
      // answer.
      connect(row, &QAbstractButton::clicked, this, [this, id = r.id] { sheet_.close(QVariant(id)); });
      column->addWidget(row);
    }
    // Keeps a short result list at the top instead of spreading its rows over the height.
    column->addStretch(1);
  }

 private:
  std::shared_ptr<const WorldAtlas> atlas_;
  std::vector<std::string> taken_;
  SheetRoute& sheet_;
  QLineEdit* search_;
  QWidget* list_;
};

}  // namespace

// ---- the page ------------------------------------------------------------------------------

FriendsMatchScreen::FriendsMatchScreen(GameAssetsPtr assets, ProfileService& profile, QWidget* parent)
    : QWidget(parent), assets_(std::move(assets)), profile_(profile) {
  setObjectName(QStringLiteral("friends-match"));
  // playMatch enters the game through this member and does not call enterOnlineGame itself.
  enter_ = [this](QWidget* context, const OnlineApi& api, const QString& token, std::function<void()> done) {
    enterOnlineGame(context, api, assets_, profile_, token, qtext(FriendsText::title), std::move(done));
  };
  // Only a hidden or suspended application stops the polls; a window that has merely lost the
  // focus goes on refreshing.
  foreground_ = [] {
    const Qt::ApplicationState s = QGuiApplication::applicationState();
    return s != Qt::ApplicationHidden && s != Qt::ApplicationSuspended;
  };
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(8, 8, 16, 4);
  auto* back = new IconButton(iconNamed("arrow_forward"), 24, this);
  back->setObjectName(QStringLiteral("friends-close"));
  connect(back, &QAbstractButton::clicked, this, [this] {
    // The stack is looked up at the click, since the page is not on one yet while it is being
    // constructed.
    if (PageStack* stack = PageStack::of(this)) stack->pop();
  });
  bar->addWidget(back);
  auto* title = matchText(qtext(FriendsText::title), 19, 900, Qt::white, this);
  title->setObjectName(QStringLiteral("friends-title"));
  bar->addWidget(title, 1);
  page->addLayout(bar);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("friends-scroll"));
  makeClearScroll(scroll);
  auto* holder = new QWidget;
  auto* centre = new QHBoxLayout(holder);
  centre->setContentsMargins(0, 0, 0, 0);
  auto* column = new QWidget(holder);
  column->setMaximumWidth(kFriendsColumnWidth);
  auto* rows = new QVBoxLayout(column);
  rows->setContentsMargins(16, 8, 16, 24);
  rows->setSpacing(14);
  rows->addWidget(explain_());
  name_ = matchField(QStringLiteral("friends-name"), qtext("يظهر لصديقك في اللعبة"), column);
  // Set before the saved name is filled in below, so a longer one is cut to 24 characters as well.
  name_->setMaxLength(kFriendsNameMax);
  rows->addWidget(matchLabelled(qtext("اسمك"), iconNamed("person"), name_, column));
  // rebuild_ empties this widget alone; what stands above it keeps its state.
  body_ = new QWidget(column);
  new QVBoxLayout(body_);
  rows->addWidget(body_);
  rows->addStretch(1);
  // The weights 1, 100 and 1 give the column nearly the whole width until it reaches 560; the rest
  // is then split between both sides, which centres it.
  centre->addStretch(1);
  centre->addWidget(column, 100);
  centre->addStretch(1);
  scroll->setWidget(holder);
  scroll->setWidgetResizable(true);
  page->addWidget(scroll, 1);

  prefs_ = OnlinePrefs::load();
  // Without preferences the name starts empty, and the later writes of name and address are
  // skipped.
  if (prefs_) {
    name_->setText(prefs_->name());
    addressText_ = prefs_->friendAddress();
  }
  // A match hosted on an earlier visit goes on: take it over.
  if (std::shared_ptr<LocalHost> running = LocalHost::current()) {
    // connectHost_ does not choose a step, so it is set here; otherwise the page would open on the
    // chooser with a match running.
    state_.step = FriendsStep::host;
    connectHost_(std::move(running));
  }
  rebuild_();
}

FriendsMatchScreen::~FriendsMatchScreen() = default;

void FriendsMatchScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), onlineBackground());
}

bool FriendsMatchScreen::polling() const {
  return poll_ && poll_->isActive();
}

// No value means a random country.
void FriendsMatchScreen::setCountry(std::optional<std::string> country) {
  state_.country = std::move(country);
  rebuild_();
}

void FriendsMatchScreen::setStep_(FriendsStep step) {
  state_.step = step;
  // An error belongs to the step it arose in and would otherwise show up under the next one.
  state_.error.clear();
  rebuild_();
}

// Trims the name and refuses a blank one with a toast. An accepted name is saved at once, before
// the caller's host start or join has succeeded.
bool FriendsMatchScreen::checkName_() {
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) {
    showToast(this, qtext(FriendsText::noName), true);
    return false;
  }
  if (prefs_) prefs_->setName(name);
  return true;
}

void FriendsMatchScreen::startHost() {
  if (state_.busy || !checkName_()) return;
  state_.busy = true;
  state_.error.clear();
  // Shows the disabled button and its waiting label before the host start begins.
  rebuild_();
  whenDone(LocalHost::start(kFriendsLengths[state_.length].minutes, kFriendsSpeeds[state_.speed].seconds),
           this, [this](QFuture<std::shared_ptr<LocalHost>> done) {
             try {
               // result() rethrows the failure of the start, so success and failure both pass
               // through this handler.
               connectHost_(done.result());
             } catch (const OnlineException& e) {
               state_.error = qtext(FriendsText::startFailed) + e.message;
             } catch (const std::exception& e) {
               state_.error = qtext(FriendsText::startFailed) + QString::fromUtf8(e.what());
             }
             // Reached on success and after a caught error, so the button works again either way.
             state_.busy = false;
             rebuild_();
           });
}

// Attaches the page to a running host: the port and addresses are for the friend to read, while
// the page's own calls use the local address. A null host leaves the page unattached. It does not
// rebuild, so callers do that afterwards.
void FriendsMatchScreen::connectHost_(std::shared_ptr<LocalHost> host) {
  host_ = std::move(host);
  if (!host_) return;
  state_.hosting = true;
  state_.hostPort = host_->port();
  state_.addresses = LocalHost::addresses();
  api_ = OnlineApi::at(host_->localAddress());
  state_.serverKnown = true;
  // Asks at once, so the match card need not wait 3 s for the first tick.
  refresh();
  startPoll_();
}

void FriendsMatchScreen::startPoll_() {
  if (!poll_) {
    poll_ = UiClock::current().createTimer();
    // Each tick sends a request and starts the timer again without waiting for the answer, so a
    // slow server can have more than one request open.
    poll_->onTimeout = [this] {
      refresh();
      poll_->start(kFriendsPollMs);
    };
  }
  poll_->start(kFriendsPollMs);
}

void FriendsMatchScreen::stopPoll_() {
  if (poll_) poll_->stop();
}

void FriendsMatchScreen::refresh() {
  // In the background the request is skipped but the timer runs on, so the card is refreshed by
  // the first tick after the return.
  if (!api_ || !foreground_()) return;
  // The base is captured now, because api_ may point to another server, or to none, when the
  // answer comes.
  whenDone(api_->round(), this, [this, base = api_->base()](QFuture<RoundInfo> done) {
    try {
      RoundInfo round = done.result();
      // An answer of a server the page has since left is not shown.
      if (!api_ || api_->base() != base) return;
      state_.round = std::move(round);
      rebuild_();
    } catch (const std::exception&) {
      // Failed polls are silent; the last round stays.
    }
  });
}

void FriendsMatchScreen::find() {
  if (state_.busy) return;
  state_.busy = true;
  state_.error.clear();
  // The field exists only while the join panel shows; without it the last known text is used.
  if (address_) addressText_ = address_->text();
  const QString typed = addressText_.trimmed();
  std::optional<OnlineApi> api;
  try {
    // A malformed address throws here, before a request is sent. The result goes into a local, so
    // a match found earlier stays usable.
    api = OnlineApi::at(friendsAddressWithPort(typed));
  } catch (const OnlineException& e) {
    state_.error = e.message;
    state_.busy = false;
    rebuild_();
    return;
  }
  rebuild_();
  whenDone(api->round(), this, [this, found = *api, typed](QFuture<RoundInfo> done) {
    try {
      RoundInfo round = done.result();
      // Saved as typed, without the added port, as soon as a server has answered, even if the next
      // check turns that server down.
      if (prefs_) prefs_->setFriendAddress(typed);
      // Thrown to reach the handler below, which shows it like a failed search; api_ and the round
      // stay as they were.
      if (!round.friends) throw OnlineException(qtext(FriendsText::publicServer));
      api_ = found;
      state_.serverKnown = true;
      // A country already taken in this match falls back to random, so the join does not ask for
      // it. This reads round.taken and must come before the round is moved away.
      if (state_.country &&
          std::find(round.taken.begin(), round.taken.end(), *state_.country) != round.taken.end())
        state_.country.reset();
      state_.round = std::move(round);
      startPoll_();
    } catch (const OnlineException& e) {
      state_.error = e.message;
    } catch (const std::exception& e) {
      state_.error = QString::fromUtf8(e.what());
    }
    state_.busy = false;
    rebuild_();
  });
}

void FriendsMatchScreen::playMatch() {
  if (state_.busy || !checkName_()) return;
  if (!api_ || !prefs_) return;
  state_.busy = true;
  rebuild_();
  // A copy, so the game is entered on the server that was joined even if api_ changes while the
  // join runs.
  const OnlineApi api = *api_;
  // Uses the api's base and not the typed text, so an address typed with or without ":8080" gives
  // the same device id.
  const QString device = friendsDevice(prefs_->device(), api.base().toString());
  const std::optional<QString> country =
      state_.country ? std::optional<QString>(QString::fromStdString(*state_.country)) : std::nullopt;
  whenDone(api.join(device, name_->text().trimmed(), country), this, [this, api](QFuture<JoinResult> done) {
    QString token;
    try {
      token = done.result().token;
    } catch (const OnlineException& e) {
      showToast(this, e.message, true);
    } catch (const std::exception& e) {
      showToast(this, QString::fromUtf8(e.what()), true);
    }
    state_.busy = false;
    rebuild_();
    // An empty token means the join gave nothing to enter with; the controls are already back for
    // another try.
    if (token.isEmpty()) return;
    // The page is covered while the game runs, so polling rests until the callback below asks once
    // and starts it again. That callback also runs when entering fails.
    stopPoll_();
    // The page may be destroyed while the game is open, hence the guard.
    enter_(this, api, token, [guard = QPointer<FriendsMatchScreen>(this)] {
      if (!guard) return;
      guard->refresh();
      guard->startPoll_();
    });
  });
}

void FriendsMatchScreen::stopHost() {
  ConfirmAsk ask;
  ask.title = qtext("إنهاء المباراة؟");
  ask.text = qtext("سيُفصل كل اللاعبين ويضيع العالم المشترك.");
  ask.accept = qtext("إنهاء");
  ask.cancel = qtext("تراجع");
  ask.acceptColor = argb(Kit::red);
  DialogService::current().confirm(this, ask, [guard = QPointer<FriendsMatchScreen>(this)](bool end) {
    if (!end || !guard) return;
    // Stops before the host does, so no new poll goes to a host that is shutting down.
    guard->stopPoll_();
    std::shared_ptr<LocalHost> host = guard->host_ ? guard->host_ : LocalHost::current();
    if (!host) return;
    whenDone(host->stop(), guard, [guard](QFuture<void>) {
      if (!guard) return;
      guard->host_.reset();
      // With api_ empty, refresh does nothing and an answer still on its way is dropped.
      guard->api_.reset();
      guard->state_.hosting = false;
      guard->state_.serverKnown = false;
      guard->state_.round.reset();
      // Comes last because it rebuilds the page from the fields cleared above.
      guard->setStep_(FriendsStep::choose);
    });
  });
}

void FriendsMatchScreen::openPicker_() {
  if (!assets_ || !assets_->atlas) return;
  // Taken from the last answer of the server; before the first one no country is marked as taken.
  std::vector<std::string> taken = state_.round ? state_.round->taken : std::vector<std::string>{};
  showGameSheet(
      this,
      [atlas = assets_->atlas, taken](SheetRoute& sheet) -> QWidget* {
        return new GameSheet({.title = qtext("اختر دولتك"),
                              .icon = iconNamed("flag"),
                              .iconColor = argb(Kit::amber),
                              .child = new CountryPicker(atlas, taken, sheet)});
      },
      0.85,
      [guard = QPointer<FriendsMatchScreen>(this)](std::optional<QVariant> answer) {
        // Closing the sheet without a pick gives no answer and keeps the earlier choice, whereas
        // an empty id resets it to random.
        if (!guard || !answer) return;
        const QString id = answer->toString();
        guard->setCountry(id.isEmpty() ? std::nullopt : std::optional<std::string>(id.toStdString()));
      });
}

// ---- layout --------------------------------------------------------------------------------

void FriendsMatchScreen::rebuild_() {
  // Saves the typed address before its field is removed; otherwise each poll would wipe what the
  // player is typing. The pointer is cleared because the field is about to go.
  if (address_) addressText_ = address_->text();
  address_ = nullptr;
  // An empty atlas stands in when none is loaded, so the page still builds and the country reads
  // as random.
  static const WorldAtlas none{};
  const WorldAtlas& atlas = assets_ && assets_->atlas ? *assets_->atlas : none;
  const FriendsMatchView v = friendsMatchView(state_, atlas, utcNow());
  auto* column = static_cast<QVBoxLayout*>(body_->layout());
  // The old controls may hold the tap that asked for this: they go after the event.
  clearLayout(column);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  switch (v.step) {
    case FriendsStep::choose:
      column->addWidget(chooser_());
      break;
    case FriendsStep::host:
      // The step alone does not decide: until a host is attached, the host step shows the setup
      // form.
      column->addWidget(v.hostRunning ? hostRunning_(v) : hostSetup_(v));
      break;
    case FriendsStep::join:
      column->addWidget(joinPanel_(v));
      break;
  }
  // Placed below the panel in whichever step is shown, so the panels need not handle it.
  if (!v.error.isEmpty()) {
    auto* error = matchText(v.error, 13, 700, argb(Kit::red), body_);
    error->setObjectName(QStringLiteral("friends-error"));
    column->addWidget(error);
  }
}

void pushFriendsMatch(QWidget* context, GameAssetsPtr assets, ProfileService& profile) {
  if (!assets || !context) return;
  PageStack* stack = PageStack::of(context);
  // The context may itself contain the stack, as a window does, so its children are searched next.
  // The page is created only once a stack is there to take it.
  if (!stack) stack = context->findChild<PageStack*>();
  if (stack) stack->push(new FriendsMatchScreen(std::move(assets), profile));
}

}  // namespace dravik
