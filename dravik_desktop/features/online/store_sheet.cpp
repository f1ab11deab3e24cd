/*
 * Shows the gold store as a sheet: the player's balance, then a card for each item with its price
 * and what is left of its daily limit. Server replies are kept in `state_`, storeView() turns them
 * into plain view data, and rebuild_() redraws the whole body from that. loadStore() reads the
 * item list and then the wallet; it runs at the start, after each use of an item, and when the
 * program comes back to the front. Gold also changes through the session's goldChanged signal,
 * without a read. Replies can arrive late, so the callbacks check that the sheet still exists and
 * that their read is the latest.
 */
#include "features/online/store_sheet.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/round_gold.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/online/online_session.h"
#include "game/services/audio_service.h"
#include "ui/animation.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/haptics.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "model/json_util.h"

namespace dravik {
namespace {

constexpr double kStoreHeight = 0.94;
constexpr unsigned int kStoreBlue = 0xFF60A5FA;

// A missing key or a value of another type gives an empty string, so a malformed item still gets a
// card.
QString _storeText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? qtext(std::string_view(v->get_string())) : QString();
}

// Reads a number as a whole one, dropping the fraction: 12.9 gives 12. A missing key, another
// type, NaN or infinity gives 0. The clamp comes before the cast because casting a double outside
// the 64-bit range is undefined.
std::int64_t _storeInt(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v || !isJsonNumber(*v)) return 0;
  const double real = jsonReal(*v);
  return std::isfinite(real) ? static_cast<std::int64_t>(std::clamp(std::trunc(real), -1e15, 1e15)) : 0;
}

// Only a JSON `true` counts; 1 or "true" reads as false.
bool _storeFlag(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

/// The rounded amber tile behind an item's icon.
class StoreTile : public QWidget {
 public:
  StoreTile(Icon icon, QWidget* parent) : QWidget(parent) {
    setFixedSize(46, 46);
    auto* inside = new QVBoxLayout(this);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(new IconView(icon, 26, argb(Kit::amber), this), 0, Qt::AlignCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Kit::amber, 0.14));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
  }
};

/// One card of the list: the era's card, outlined in gold for a cosmetic item.
class ItemCard : public QWidget {
 public:
  ItemCard(const StoreItemView& view, std::function<void()> use, QWidget* parent) : QWidget(parent) {
    cosmetic_ = view.cosmetic;
    setObjectName(QStringLiteral("store-item-") + view.id);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* tile = new StoreTile(view.icon, this);
    tile->setObjectName(QStringLiteral("store-tile-") + view.id);
    row->addWidget(tile, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel* name = plainLabel(view.name, 14.5, 800, Qt::white, this);
    name->setObjectName(QStringLiteral("store-name-") + view.id);
    texts->addWidget(name);
    texts->addWidget(
        wrappedLabel(view.desc, 12, 500, Kit::grey, QStringLiteral("store-desc-") + view.id, this));
    // An item without a daily limit has no uses line, and the column closes up.
    if (view.usesLine) {
      QLabel* left = plainLabel(*view.usesLine, 12, 700, argb(view.spent ? Kit::red : kStoreBlue), this);
      left->setObjectName(QStringLiteral("store-left-") + view.id);
      texts->addWidget(left);
    }
    row->addLayout(texts, 1);

    // The action is left empty as well as the button disabled, so an unusable item has nothing to
    // run.
    auto* button = new PrimaryButton({.label = view.buttonLabel,
                                      .action = view.usable ? std::move(use) : std::function<void()>(),
                                      .icon = iconNamed("monetization_on"),
                                      .color = argb(Kit::amber),
                                      .compact = true},
                                     this);
    button->setObjectName(QStringLiteral("store-use-") + view.id);
    button->setEnabled(view.usable);
    row->addWidget(button, 0, Qt::AlignVCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 gold pen, so the outline is not cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(cosmetic_ ? QPen(argb(Kit::gold), 1.5) : QPen(withAlpha(0xFFFFFFFF, 0.08), 1));
    p.setBrush(eraCardColor());
    p.drawRoundedRect(box, 14, 14);
  }

 private:
  bool cosmetic_ = false;
};

}  // namespace

// Maps the server's icon name to one the client draws. Only the listed names are passed on to
// iconNamed(); anything else, an empty name included, becomes the star.
Icon storeIcon(std::string_view key) {
  static constexpr std::string_view kKnown[] = {"payments",   "construction",     "groups",
                                                "visibility", "campaign",         "record_voice_over",
                                                "handyman",   "workspace_premium"};
  if (key == "shield_person") return iconNamed("admin_panel_settings");
  for (std::string_view known : kKnown)
    if (key == known) return iconNamed(key);
  return iconNamed("star");
}

// Works from its arguments alone, so the same state gives the same view. Without `info` only the
// gold, the error and the supporter mark are filled, and `loaded` stays false. With `info` but no
// usable "items" array the store counts as loaded with an empty list.
StoreView storeView(const std::optional<json::object>& info, const std::optional<json::object>& wallet,
                    const std::optional<QString>& error, std::int64_t gold, bool busy) {
  StoreView view;
  view.loaded = info.has_value();
  view.error = error;
  view.gold = gold;
  view.supporter = wallet && _storeFlag(*wallet, "supporter");
  if (!info) return view;
  const json::object* uses = nullptr;
  if (wallet)
    if (const json::value* u = wallet->if_contains("uses"); u && u->is_object()) uses = &u->get_object();
  const json::value* items = info->if_contains("items");
  if (!items || !items->is_array()) return view;
  for (const json::value& entry : items->get_array()) {
    if (!entry.is_object()) continue;
    const json::object& item = entry.get_object();
    StoreItemView v;
    v.item = item;
    v.id = _storeText(item, "id");
    v.name = _storeText(item, "name");
    v.desc = _storeText(item, "desc");
    const json::value* icon = item.if_contains("icon");
    v.icon = storeIcon(icon && icon->is_string() ? std::string_view(icon->get_string()) : std::string_view());
    v.price = _storeInt(item, "price");
    v.target = _storeFlag(item, "target");
    v.cosmetic = _storeFlag(item, "cosmetic");
    // Ownership is not told per item: the item with the id "badge" is owned when the wallet has
    // the supporter flag.
    v.owned = v.id == QStringLiteral("badge") && view.supporter;
    // A limit of 0, or none given, means unlimited: `left` stays unset and no line is shown. With
    // perDay 3 and 1 used, 2 are left; with 3 used, 0 are left and the item is spent.
    const std::int64_t perDay = _storeInt(item, "perDay");
    // The wallet's "uses" object is keyed by item id. No wallet, or no entry for the item, counts
    // as no use today.
    const std::int64_t used = uses ? _storeInt(*uses, v.id.toStdString()) : 0;
    std::optional<std::int64_t> left;
    if (perDay != 0) {
      left = perDay - used;
      v.spent = *left < 1;
      v.usesLine = v.spent ? QStringLiteral("انتهى حد اليوم، عُد غداً")
                           : QStringLiteral("متبقٍ اليوم: ") + QString::number(*left);
    }
    // Gold equal to the price is enough: 50 buys an item at 50. While a use is under way `busy`
    // turns off all the buttons, not just the one pressed.
    v.usable = !busy && !v.owned && gold >= v.price && (!left || *left > 0);
    v.buttonLabel = v.owned ? QStringLiteral("لديك") : QString::number(v.price);
    view.items.push_back(std::move(v));
  }
  return view;
}

// ---- The wallet card ------------------------------------------------------------------------------

Wallet::Wallet(QWidget* parent) : QWidget(parent), run_(new AnimationController(kRunMs, this)) {
  setObjectName(QStringLiteral("store-wallet"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 14, 16, 14);
  row->setSpacing(10);
  row->addWidget(new IconView(iconNamed("monetization_on"), 30, argb(Kit::amber), this));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(plainLabel(QStringLiteral("رصيدك من الذهب"), 12.5, 600, argb(Kit::grey), this));
  digits_ = plainLabel(Fmt::count(0), 28, 900, argb(Kit::amber), this);
  digits_->setObjectName(QStringLiteral("store-gold"));
  texts->addWidget(digits_);
  row->addLayout(texts, 1);
  supporter_ = new QWidget(this);
  supporter_->setObjectName(QStringLiteral("store-supporter"));
  auto* mark = new QHBoxLayout(supporter_);
  mark->setContentsMargins(0, 0, 0, 0);
  mark->setSpacing(4);
  mark->addWidget(new IconView(iconNamed("workspace_premium"), 20, argb(Kit::gold), supporter_));
  mark->addWidget(plainLabel(QStringLiteral("داعم ذهبي"), 12.5, 800, argb(Kit::gold), supporter_));
  supporter_->hide();
  row->addWidget(supporter_, 0, Qt::AlignVCenter);
  // Turns the animation's progress into the shown count, eased between `from_` and `to_`. From 100
  // to 300, an eased value of 0.5 shows 200. The difference may be negative, so a falling balance
  // counts down the same way.
  connect(run_, &AnimationController::valueChanged, this, [this](double t) {
    show_(from_ + static_cast<std::int64_t>(
                      std::llround(static_cast<double>(to_ - from_) * easeOutCurve().valueForProgress(t))));
  });
}

Wallet::~Wallet() = default;

// Called at each redraw of the list, so a repeated target must not restart the count: it returns
// when that target is already being run to or already shown. A new target starts from the number
// on screen. If a run from 100 to 300 stands at 180 and 250 comes in, the count goes on from 180
// to 250.
void Wallet::set(std::int64_t gold, bool supporter) {
  supporter_->setVisible(supporter);
  if (gold == to_ && (run_->isAnimating() || shown_ == gold)) return;
  from_ = shown_;
  to_ = gold;
  run_->jumpTo(0);
  run_->forward();
}

// `shown_` must follow the label, as set() starts the next run from it.
void Wallet::show_(std::int64_t value) {
  shown_ = value;
  digits_->setText(Fmt::count(static_cast<double>(value)));
}

void Wallet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  p.setPen(QPen(withAlpha(Kit::amber, 0.45), 1.2));
  p.setBrush(withAlpha(Kit::amber, 0.10));
  p.drawRoundedRect(box, 16, 16);
}

// ---- The sheet --------------------------------------------------------------------------------------

StoreSheet::StoreSheet(GameController& controller, OnlineSession& session, OnlineApi api, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      session_(&session),
      api_(std::move(api)),
      wallet_(new Wallet(this)) {
  setObjectName(QStringLiteral("store"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  wallet_->hide();
  state_.gold = session.gold();
  // A push of gold redraws at once, since the balance also decides which items can be bought.
  connect(&session, &OnlineSession::goldChanged, this, [this] {
    if (!session_) return;
    state_.gold = session_->gold();
    rebuild_();
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &StoreSheet::applicationState_);
  // Drawn before the first read, so the spinner is there while the replies are awaited.
  rebuild_();
  loadStore();
}

// The application object outlives the sheet. QObject would drop the connection by itself, but only
// after this class's members are destroyed.
StoreSheet::~StoreSheet() {
  disconnect(qApp, nullptr, this, nullptr);
}

// Any state but active marks the sheet as away, and the first active one after it reads the store
// again. Several such states in a row lead to a single read, and an active state without an
// absence leads to none.
void StoreSheet::applicationState_(Qt::ApplicationState state) {
  if (state != Qt::ApplicationActive) {
    away_ = true;
    return;
  }
  if (!std::exchange(away_, false)) return;
  loadStore();
}

// Two requests in a row, the item list and then the wallet, and the sheet takes both replies
// together. Reads may overlap, so each carries its serial: if read 2 starts before read 1 answers,
// `loads` is 2 and the reply of read 1 is dropped.
void StoreSheet::loadStore() {
  if (!session_) return;
  const int serial = ++state_.loads;
  ++state_.reading;
  const QString token = session_->token();
  const QPointer<StoreSheet> self(this);
  // Every end of the read, whatever its outcome, while the sheet is still there.
  auto ended = [self] {
    if (self) --self->state_.reading;
    return self && self->isVisible();
  };
  // ended() stands first in the test because `||` stops early, and an outdated read must still be
  // taken off the count. An error after a successful load does not clear the list: rebuild_()
  // shows it only while there is no `info`.
  auto failed = [self, serial, ended](const QString& why) {
    if (!ended() || self->state_.loads != serial) return;
    self->state_.error = why;
    self->rebuild_();
  };
  api_.storeInfo().then(this, [self, serial, token, failed, ended](QFuture<json::object> answer) {
    json::object info;
    try {
      info = answer.result();
    } catch (const OnlineException& e) {
      return failed(e.message);
    }
    if (!self) return;
    // Noted before the wallet request goes out and compared when it answers. If it was 7 and is
    // now 8, a push arrived in between and the session keeps its own gold.
    const std::uint64_t told = self->session_ ? self->session_->goldTold() : 0;
    self->api_.wallet(token).then(
        self.data(), [self, serial, told, info = std::move(info), failed, ended](QFuture<json::object> mine) {
          json::object wallet;
          try {
            wallet = mine.result();
          } catch (const OnlineException& e) {
            return failed(e.message);
          }
          // Called before the early return, so the read is counted off even when its reply is
          // outdated. The gold below is passed on even if the sheet is hidden at that moment; only
          // the redraw depends on `shown`.
          const bool shown = ended();
          if (!self || self->state_.loads != serial) return;
          // The wallet's count is the latest the server told, for every view of the session's gold;
          // the link's pushes follow it. A push that came while the read was on its way may be the
          // newer word (the link and the read travel apart), so then the read's count gives way.
          if (self->session_) {
            if (self->session_->goldTold() == told) self->session_->setGold(_storeInt(wallet, "gold"));
            self->state_.gold = self->session_->gold();
          }
          if (!shown) return;
          self->state_.info = info;
          self->state_.wallet = std::move(wallet);
          self->state_.error.reset();
          self->rebuild_();
        });
  });
}

// Sends one use at a time. An item with the "target" flag first asks for a country, and the others
// are sent straight away without one.
void StoreSheet::useStoreItem(const json::object& item) {
  if (!session_ || state_.busy) return;
  const QString id = _storeText(item, "id");
  const QPointer<StoreSheet> self(this);
  // The conditions are tested again here because the country picker may stay open for a while: the
  // sheet may have closed, the session ended or another use begun.
  auto go = [self, id](std::optional<std::int64_t> target) {
    if (!stillShown(self.data()) || !self->session_ || self->state_.busy) return;
    self->state_.busy = true;
    self->rebuild_();
    self->session_->useItem(id, target).then(self.data(), [self](const CommandResult& result) {
      if (!stillShown(self.data())) return;
      self->state_.busy = false;
      if (result.ok) {
        haptic(Haptic::heavy);
        sfx(Sfx::coin);
      }
      showToast(self, qtext(result.msg.value_or(std::string())), !result.ok);
      // Redrawn before the new read, so the buttons come back without waiting for the server. The
      // read follows a refusal too, and brings the current gold and today's uses.
      self->rebuild_();
      self->loadStore();
    });
  };
  if (!_storeFlag(item, "target")) return go(std::nullopt);
  // `busy` is not set while the picker is open. Leaving it without a choice sends nothing and
  // needs no undoing.
  navigate(this, controller_.data(), PickCountry{.title = QStringLiteral("على أي دولة؟")},
           NavDone<PickCountry>([go](std::optional<std::int64_t> country) {
             if (country) go(*country);
           }));
}

// Replaces the whole body from `state_`; whoever changes the state calls this for it to show.
void StoreSheet::rebuild_() {
  view_ = storeView(state_.info, state_.wallet, state_.error, state_.gold, state_.busy);
  // The wallet card lives as long as the sheet, so its count runs on from where it stands.
  wallet_->setParent(this);
  wallet_->hide();
  // The wallet card has left the old body by now, otherwise it would be deleted with it. The
  // deletion is deferred because this can run from the press of a button inside that body, by way
  // of useStoreItem().
  if (content_) {
    content_->hide();
    content_->setParent(nullptr);
    content_->deleteLater();
    content_ = nullptr;
  }
  // Until the first full load there is either the error or a spinner, and the wallet card stays
  // hidden.
  if (!view_.loaded) {
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("store-waiting"));
    auto* column = new QVBoxLayout(holder);
    column->addStretch(1);
    if (view_.error) {
      auto* hint = new EmptyHint(*view_.error, iconNamed("cloud_off"), holder);
      hint->setObjectName(QStringLiteral("store-error"));
      column->addWidget(hint, 0, Qt::AlignCenter);
    } else {
      auto* spinner = new QProgressBar(holder);
      spinner->setObjectName(QStringLiteral("store-spinner"));
      // An equal minimum and maximum of 0 makes the bar run without a percentage.
      spinner->setRange(0, 0);
      spinner->setTextVisible(false);
      spinner->setFixedSize(120, 4);
      column->addWidget(spinner, 0, Qt::AlignCenter);
    }
    column->addStretch(1);
    content_ = holder;
    layout()->addWidget(holder);
    return;
  }

  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 14, this);
  scroll->setObjectName(QStringLiteral("store-list"));
  column->setSpacing(10);
  QWidget* body = column->parentWidget();
  // Changing a widget's parent hides it in Qt, hence the show() below.
  wallet_->setParent(body);
  wallet_->set(view_.gold, view_.supporter);
  wallet_->show();
  column->addWidget(wallet_);
  column->addWidget(wrappedLabel(
      QStringLiteral("العناصر تساعدك دون أن تحسم الجولة: لكل عنصر حد يومي حتى تبقى المنافسة عادلة."), 11.5,
      500, Kit::grey, QStringLiteral("store-hint"), body));
  column->addWidget(new SectionTitle(QStringLiteral("عناصر تساعدك"), iconNamed("bolt"), nullptr, {}, body));
  const QPointer<StoreSheet> self(this);
  for (const StoreItemView& item : view_.items) {
    // The button keeps its own copy of the item, as `view_` is overwritten by the next redraw.
    json::object sent = item.item;
    column->addWidget(new ItemCard(
        item,
        [self, sent] {
          if (self) self->useStoreItem(sent);
        },
        body));
  }
  column->addStretch(1);
  content_ = scroll;
  layout()->addWidget(scroll);
}

// Without a session, or in a round without gold, a toast is shown and `done` runs at once.
// Otherwise `done` is handed over with the sheet.
void showStore(QWidget* context, GameController& controller, std::function<void()> done,
               std::optional<OnlineApi> api) {
  // Lets the paths below call it without asking whether a `done` was given.
  auto over = [done = std::move(done)] {
    if (done) done();
  };
  OnlineSession* session = controller.online().session();
  if (!session) {
    showToast(context, qtext(kStoreOfflineText), true);
    return over();
  }
  if (roundWithoutGold(*session)) {
    showToast(context, qtext(kNoGoldText), true);
    return over();
  }
  // The builder holds guarded pointers: if the controller or the session is gone when it runs, it
  // gives back a bare widget and no store is made.
  const QPointer<GameController> target(&controller);
  const QPointer<OnlineSession> link(session);
  OnlineApi server = api ? *api : sessionApi(*session);
  showGameSheetThen(
      context,
      [target, link, server](SheetRoute&) -> QWidget* {
        if (!target || !link) return new QWidget;
        return namedGameSheet(QStringLiteral("store-sheet"),
                              {.title = QStringLiteral("متجر الزنتار"),
                               .icon = iconNamed("storefront"),
                               .iconColor = argb(Kit::amber),
                               .child = new StoreSheet(*target, *link, server)});
      },
      kStoreHeight, std::move(over));
}

// Makes the store reachable through the navigator as ShowStore, with the navigator's own `done`
// passed on, so the refusals in showStore() report back as well.
void registerStoreSheet(Navigator& navigator) {
  addGameEntry<ShowStore>(navigator, [](QWidget* window, GameController& controller, auto done) {
    showStore(window, controller, done);
  });
}

}  // namespace dravik
