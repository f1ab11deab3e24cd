#include "features/online/friends_match_screen.h"

#include <QClipboard>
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
#include "features/game/layout_reset.h"
#include "features/menu/when_done.h"
#include "features/online/enter_online_game.h"
#include "features/online/local_host.h"
#include "features/online/online_mode.h"
#include "features/online/online_prefs.h"
#include "features/online/server_cards.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/page_stack.h"
#include "ui/toast.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

#undef slots
#include "data/world_atlas.h"

namespace dravik {
namespace {

constexpr unsigned int kFieldFill = 0xFF111C30;
constexpr int kFriendsColumnWidth = 560;

QLabel* _fmText(const QString& text, double size, int weight, const QColor& colour, QWidget* parent) {
  QLabel* label = plainLabel(text, size, weight, colour, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

QLineEdit* _fmField(const QString& name, const QString& hint, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setPlaceholderText(hint);
  field->setFont(kitFont(15, 600));
  field->setMinimumHeight(44);
  field->setStyleSheet(QStringLiteral("QLineEdit { background: #111c30; color: white; border: 1px solid #334155;"
                                      " border-radius: 12px; padding: 0 12px; }"));
  return field;
}

/// A field with its label above it.
QWidget* _fmLabelled(const QString& label, Icon icon, QLineEdit* field, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  head->addWidget(new IconView(icon, 18, argb(Kit::grey), box));
  head->addWidget(_fmText(label, 13, 700, argb(Kit::grey), box), 1);
  column->addLayout(head);
  field->setParent(box);
  column->addWidget(field);
  return box;
}

/// A rounded box painted in a colour's wash with its edge.
class _Tinted : public QWidget {
 public:
  _Tinted(QColor colour, double fill, QWidget* parent) : QWidget(parent), colour_(colour), fill_(fill) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, withOpacity(colour_, fill_));
    g.setColorAt(1, withOpacity(colour_, fill_ / 3));
    p.setPen(QPen(withOpacity(colour_, 0.7), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  }

 private:
  QColor colour_;
  double fill_;
};

/// A large choice card (`_BigChoice`): icon, title, grey subtitle and a chevron.
class _BigChoice : public QAbstractButton {
 public:
  _BigChoice(const char* icon, const QString& title, const QString& subtitle, QColor colour, QWidget* parent)
      : QAbstractButton(parent), colour_(colour) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(96);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(new IconView(iconNamed(icon), 40, colour, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(_fmText(title, 17, 900, Qt::white, this));
    texts->addWidget(_fmText(subtitle, 12.5, 500, argb(Kit::grey), this));
    row->addLayout(texts, 1);
    row->addWidget(new IconView(iconNamed("chevron_left"), 24, argb(Kit::grey), this));
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, withOpacity(colour_, 0.28));
    g.setColorAt(1, withOpacity(colour_, 0.08));
    p.setPen(QPen(withOpacity(colour_, 0.6), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
  }

 private:
  QColor colour_;
};

/// A chip of a row of choices; the chosen one filled in amber.
class _Chip : public QAbstractButton {
 public:
  _Chip(const QString& text, bool chosen, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setChecked(chosen);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {QFontMetrics(kitFont(14, 800)).horizontalAdvance(text()) + 28, 40}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(isChecked() ? argb(Kit::amber) : QColor(0x33, 0x41, 0x55), 1));
    p.setBrush(isChecked() ? withOpacity(argb(Kit::amber), 0.22) : argb(kFieldFill));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setFont(kitFont(14, 800));
    p.setPen(isChecked() ? argb(Kit::amber) : QColor(Qt::white));
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

/// A whole row that acts as one button: its children let the clicks through.
class _TapRow : public QAbstractButton {
 public:
  explicit _TapRow(QWidget* parent) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }
  void seal() {
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
  QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

 protected:
  void paintEvent(QPaintEvent*) override {}
};

// The country picker (`_CountryPicker`): the search field and the rows; closes with the id, "" for random.
class _CountryPicker : public QWidget {
 public:
  _CountryPicker(std::shared_ptr<const WorldAtlas> atlas, std::vector<std::string> taken, SheetRoute& sheet)
      : atlas_(std::move(atlas)), taken_(std::move(taken)), sheet_(sheet) {
    setObjectName(QStringLiteral("friends-picker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 12);
    column->setSpacing(8);
    search_ = _fmField(QStringLiteral("friends-picker-search"), qtext("ابحث عن دولة"), this);
    column->addWidget(search_);
    auto* scroll = new QScrollArea(this);
    makeClearScroll(scroll);
    list_ = new QWidget;
    new QVBoxLayout(list_);
    scroll->setWidget(list_);
    scroll->setWidgetResizable(true);
    column->addWidget(scroll, 1);
    connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });
    rebuild();
  }

  void rebuild() {
    auto* column = static_cast<QVBoxLayout*>(list_->layout());
    clearLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const PickerRow& r : pickerRows(*atlas_, search_->text(), taken_)) {
      auto* row = new _TapRow(list_);
      row->setObjectName(r.id.isEmpty() ? QStringLiteral("friends-pick-random") : QStringLiteral("friends-pick-") + r.id);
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
      texts->addWidget(_fmText(r.name, 14, 700, r.enabled ? QColor(Qt::white) : argb(Kit::grey), row));
      if (!r.note.isEmpty()) texts->addWidget(_fmText(r.note, 11.5, 500, argb(Kit::grey), row));
      h->addLayout(texts, 1);
      row->seal();
      connect(row, &QAbstractButton::clicked, this, [this, id = r.id] { sheet_.close(QVariant(id)); });
      column->addWidget(row);
    }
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
  enter_ = [this](QWidget* context, const OnlineApi& api, const QString& token, std::function<void()> done) {
    enterOnlineGame(context, api, assets_, profile_, token, qtext(FriendsText::title), std::move(done));
  };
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
    if (PageStack* stack = PageStack::of(this)) stack->pop();
  });
  bar->addWidget(back);
  auto* title = _fmText(qtext(FriendsText::title), 19, 900, Qt::white, this);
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
  name_ = _fmField(QStringLiteral("friends-name"), qtext("يظهر لصديقك في اللعبة"), column);
  name_->setMaxLength(kFriendsNameMax);
  rows->addWidget(_fmLabelled(qtext("اسمك"), iconNamed("person"), name_, column));
  body_ = new QWidget(column);
  new QVBoxLayout(body_);
  rows->addWidget(body_);
  rows->addStretch(1);
  centre->addStretch(1);
  centre->addWidget(column, 100);
  centre->addStretch(1);
  scroll->setWidget(holder);
  scroll->setWidgetResizable(true);
  page->addWidget(scroll, 1);

  prefs_ = OnlinePrefs::load();
  if (prefs_) {
    name_->setText(prefs_->name());
    addressText_ = prefs_->friendAddress();
  }
  // A match hosted on an earlier visit goes on: take it over.
  if (std::shared_ptr<LocalHost> running = LocalHost::current()) {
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

bool FriendsMatchScreen::polling() const { return poll_ && poll_->isActive(); }

void FriendsMatchScreen::setCountry(std::optional<std::string> country) {
  state_.country = std::move(country);
  rebuild_();
}

void FriendsMatchScreen::setStep_(FriendsStep step) {
  state_.step = step;
  state_.error.clear();
  rebuild_();
}

bool FriendsMatchScreen::checkName_() {
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) {
    showToast(this, qtext(FriendsText::noName), true);
    return false;
  }
  if (prefs_) prefs_->setName(name);
  return true;
}

void FriendsMatchScreen::_startHost() {
  if (state_.busy || !checkName_()) return;
  state_.busy = true;
  state_.error.clear();
  rebuild_();
  whenDone(LocalHost::start(kFriendsLengths[state_.length].minutes, kFriendsSpeeds[state_.speed].seconds), this,
           [this](QFuture<std::shared_ptr<LocalHost>> done) {
             try {
               connectHost_(done.result());
             } catch (const OnlineException& e) {
               state_.error = qtext(FriendsText::startFailed) + e.message;
             } catch (const std::exception& e) {
               state_.error = qtext(FriendsText::startFailed) + QString::fromUtf8(e.what());
             }
             state_.busy = false;
             rebuild_();
           });
}

void FriendsMatchScreen::connectHost_(std::shared_ptr<LocalHost> host) {
  host_ = std::move(host);
  if (!host_) return;
  state_.hosting = true;
  state_.hostPort = host_->port();
  state_.addresses = LocalHost::addresses();
  api_ = OnlineApi::at(host_->localAddress());
  state_.serverKnown = true;
  _refresh();
  startPoll_();
}

void FriendsMatchScreen::startPoll_() {
  if (!poll_) {
    poll_ = UiClock::current().createTimer();
    poll_->onTimeout = [this] {
      _refresh();
      poll_->start(kFriendsPollMs);
    };
  }
  poll_->start(kFriendsPollMs);
}

void FriendsMatchScreen::stopPoll_() {
  if (poll_) poll_->stop();
}

void FriendsMatchScreen::_refresh() {
  if (!api_ || !foreground_()) return;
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

void FriendsMatchScreen::_find() {
  if (state_.busy) return;
  state_.busy = true;
  state_.error.clear();
  if (address_) addressText_ = address_->text();
  const QString typed = addressText_.trimmed();
  std::optional<OnlineApi> api;
  try {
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
      if (prefs_) prefs_->setFriendAddress(typed);
      if (!round.friends) throw OnlineException(qtext(FriendsText::publicServer));
      api_ = found;
      state_.serverKnown = true;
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

void FriendsMatchScreen::_play() {
  if (state_.busy || !checkName_()) return;
  if (!api_ || !prefs_) return;
  state_.busy = true;
  rebuild_();
  const OnlineApi api = *api_;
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
    if (token.isEmpty()) return;
    stopPoll_();
    enter_(this, api, token, [guard = QPointer<FriendsMatchScreen>(this)] {
      if (!guard) return;
      guard->_refresh();
      guard->startPoll_();
    });
  });
}

void FriendsMatchScreen::_stopHost() {
  ConfirmAsk ask;
  ask.title = qtext("إنهاء المباراة؟");
  ask.text = qtext("سيُفصل كل اللاعبين ويضيع العالم المشترك.");
  ask.accept = qtext("إنهاء");
  ask.cancel = qtext("تراجع");
  ask.acceptColor = argb(Kit::red);
  DialogService::current().confirm(this, ask, [guard = QPointer<FriendsMatchScreen>(this)](bool end) {
    if (!end || !guard) return;
    guard->stopPoll_();
    std::shared_ptr<LocalHost> host = guard->host_ ? guard->host_ : LocalHost::current();
    if (!host) return;
    whenDone(host->stop(), guard, [guard](QFuture<void>) {
      if (!guard) return;
      guard->host_.reset();
      guard->api_.reset();
      guard->state_.hosting = false;
      guard->state_.serverKnown = false;
      guard->state_.round.reset();
      guard->setStep_(FriendsStep::choose);
    });
  });
}

void FriendsMatchScreen::openPicker_() {
  if (!assets_ || !assets_->atlas) return;
  std::vector<std::string> taken = state_.round ? state_.round->taken : std::vector<std::string>{};
  showGameSheet(
      this,
      [atlas = assets_->atlas, taken](SheetRoute& sheet) -> QWidget* {
        return new GameSheet({.title = qtext("اختر دولتك"),
                              .icon = iconNamed("flag"),
                              .iconColor = argb(Kit::amber),
                              .child = new _CountryPicker(atlas, taken, sheet)});
      },
      0.85,
      [guard = QPointer<FriendsMatchScreen>(this)](std::optional<QVariant> answer) {
        if (!guard || !answer) return;
        const QString id = answer->toString();
        guard->setCountry(id.isEmpty() ? std::nullopt : std::optional<std::string>(id.toStdString()));
      });
}

// ---- layout --------------------------------------------------------------------------------

void FriendsMatchScreen::rebuild_() {
  if (address_) addressText_ = address_->text();
  address_ = nullptr;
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
      column->addWidget(v.hostRunning ? hostRunning_(v) : hostSetup_(v));
      break;
    case FriendsStep::join:
      column->addWidget(joinPanel_(v));
      break;
  }
  if (!v.error.isEmpty()) {
    auto* error = _fmText(v.error, 13, 700, argb(Kit::red), body_);
    error->setObjectName(QStringLiteral("friends-error"));
    column->addWidget(error);
  }
}

QWidget* FriendsMatchScreen::explain_() {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(_fmText(qtext("بدون سيرفر: موبايل واحد يستضيف"), 15, 900, Qt::white, inner));
  static const char* const kSteps[] = {
      "كونوا على نفس الواي فاي، أو شغّل نقطة الاتصال (Hotspot) وخلي صديقك يتصل فيها.",
      "واحد منكم يضغط \"استضافة مباراة\" ويختار دولته والسرعة والمدة.",
      "التاني يضغط \"الانضمام لصديق\" ويكتب العنوان الظاهر عند المستضيف.",
      "كل واحد بيختار دولة، والذكاء الاصطناعي بيدير باقي العالم. اللي بيتصدر بالنهاية بيفوز!",
  };
  int n = 1;
  for (const char* step : kSteps) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* disc = _fmText(QString::number(n++), 12, 900, QColor(0x0B, 0x12, 0x20), inner);
    disc->setAlignment(Qt::AlignCenter);
    disc->setFixedSize(22, 22);
    disc->setStyleSheet(disc->styleSheet() + QStringLiteral(" background: #38bdf8; border-radius: 11px;"));
    row->addWidget(disc, 0, Qt::AlignTop);
    row->addWidget(_fmText(qtext(step), 12.5, 500, QColor(0xE2, 0xE8, 0xF0), inner), 1);
    column->addLayout(row);
  }
  auto* panel = new GlassPanel(inner, GlassPanel::Options{.color = QColor(255, 255, 255, 14)});
  panel->setObjectName(QStringLiteral("friends-explain"));
  return panel;
}

QWidget* FriendsMatchScreen::chooser_() {
  auto* box = new QWidget(body_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* host = new _BigChoice("wifi_tethering", qtext("استضافة مباراة"), qtext("موبايلك يصير هو السيرفر، وصديقك يتصل فيه."),
                              argb(Kit::amber), box);
  host->setObjectName(QStringLiteral("friends-host"));
  connect(host, &QAbstractButton::clicked, this, [this] { setStep_(FriendsStep::host); });
  auto* join = new _BigChoice("group_add", qtext("الانضمام لصديق"),
                              qtext("صديقك استضاف مباراة؟ اكتب العنوان اللي ظاهر عنده."), argb(Kit::sky), box);
  join->setObjectName(QStringLiteral("friends-join"));
  connect(join, &QAbstractButton::clicked, this, [this] { setStep_(FriendsStep::join); });
  column->addWidget(host);
  column->addWidget(join);
  return box;
}

QWidget* FriendsMatchScreen::countryTile_(const FriendsMatchView& v) {
  auto* tile = new _TapRow(body_);
  tile->setObjectName(QStringLiteral("friends-country"));
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  row->addWidget(new IconView(iconNamed("flag"), 26, argb(Kit::amber), tile));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(_fmText(qtext("دولتك"), 12, 600, argb(Kit::grey), tile));
  auto* name = _fmText(v.countryName, 17, 900, Qt::white, tile);
  name->setObjectName(QStringLiteral("friends-country-name"));
  texts->addWidget(name);
  row->addLayout(texts, 1);
  row->addWidget(_fmText(qtext("تغيير"), 14, 800, argb(Kit::amber), tile));
  tile->seal();
  connect(tile, &QAbstractButton::clicked, this, [this] { openPicker_(); });
  auto* panel = new GlassPanel(tile, GlassPanel::Options{.padding = 0});
  return panel;
}

QWidget* FriendsMatchScreen::hostSetup_(const FriendsMatchView& v) {
  auto* box = new QWidget(body_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(countryTile_(v));
  column->addWidget(new SectionTitle(qtext("سرعة الزمن"), iconNamed("speed"), nullptr, {}, box));
  // A row of choice chips: picking one keeps its index in `chosen` and redraws the page.
  const auto chipRow = [this, box, column](const auto& options, int& chosen, const QString& name) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (int i = 0; i < static_cast<int>(std::size(options)); ++i) {
      auto* chip = new _Chip(qtext(options[i].label), i == chosen, box);
      chip->setObjectName(name.arg(i));
      connect(chip, &QAbstractButton::clicked, this, [this, &chosen, i] {
        chosen = i;
        rebuild_();
      });
      row->addWidget(chip);
    }
    column->addLayout(row);
  };
  chipRow(kFriendsSpeeds, state_.speed, QStringLiteral("friends-speed-%1"));
  auto* description = _fmText(v.speedDescription, 12, 500, argb(Kit::grey), box);
  description->setObjectName(QStringLiteral("friends-speed-text"));
  column->addWidget(description);
  column->addWidget(new SectionTitle(qtext("مدة المباراة"), iconNamed("timer"), nullptr, {}, box));
  chipRow(kFriendsLengths, state_.length, QStringLiteral("friends-length-%1"));
  auto* estimate = _fmText(v.estimate, 13, 700, argb(Kit::sky), box);
  estimate->setObjectName(QStringLiteral("friends-estimate"));
  column->addWidget(estimate);
  auto* start = new PrimaryButton({.label = v.startLabel,
                                   .action = v.startEnabled ? std::function<void()>([this] { _startHost(); }) : nullptr,
                                   .icon = iconNamed("play_arrow"),
                                   .expand = true},
                                  box);
  start->setObjectName(QStringLiteral("friends-start"));
  column->addWidget(start);
  auto* back = new TextButton({.label = qtext("رجوع"), .action = [this] { setStep_(FriendsStep::choose); }}, box);
  back->setObjectName(QStringLiteral("friends-back"));
  column->addWidget(back, 0, Qt::AlignHCenter);
  return box;
}

QWidget* FriendsMatchScreen::hostRunning_(const FriendsMatchView& v) {
  auto* box = new QWidget(body_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* ready = new _Tinted(argb(Kit::amber), 0.25, box);
  ready->setObjectName(QStringLiteral("friends-host-box"));
  auto* inner = new QVBoxLayout(ready);
  inner->setContentsMargins(16, 14, 16, 14);
  inner->setSpacing(8);
  inner->addWidget(_fmText(qtext("المباراة جاهزة! خلي صديقك يكتب هالعنوان:"), 14, 800, Qt::white, ready));
  if (v.box.noNetwork) {
    auto* none = _fmText(qtext(FriendsText::noNetwork), 13, 700, argb(Kit::red), ready);
    none->setObjectName(QStringLiteral("friends-no-network"));
    inner->addWidget(none);
  } else {
    auto* copy = new _TapRow(ready);
    copy->setObjectName(QStringLiteral("friends-address"));
    auto* row = new QHBoxLayout(copy);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* address = _fmText(v.box.main, 26, 900, argb(Kit::amber), copy);
    address->setObjectName(QStringLiteral("friends-address-text"));
    address->setWordWrap(false);
    row->addStretch(1);
    row->addWidget(address);
    row->addWidget(new IconView(iconNamed("content_copy"), 20, argb(Kit::amber), copy));
    row->addStretch(1);
    copy->seal();
    connect(copy, &QAbstractButton::clicked, this, [this, text = v.box.main] {
      QGuiApplication::clipboard()->setText(text);
      showToast(this, qtext(FriendsText::copied));
    });
    inner->addWidget(copy);
    if (!v.box.others.isEmpty()) {
      auto* others = _fmText(v.box.others, 12, 500, argb(Kit::grey), ready);
      others->setObjectName(QStringLiteral("friends-other-addresses"));
      others->setAlignment(Qt::AlignCenter);
      inner->addWidget(others);
    }
  }
  inner->addWidget(_fmText(qtext("خلي الشاشة مفتوحة واللعبة شغالة: موبايلك هو السيرفر."), 12, 500, argb(Kit::grey), ready));
  column->addWidget(ready);

  if (v.card) column->addWidget(matchCard_(*v.card));
  column->addWidget(countryTile_(v));
  auto* play = new PrimaryButton({.label = qtext("ادخل اللعبة"),
                                  .action = v.playEnabled ? std::function<void()>([this] { _play(); }) : nullptr,
                                  .icon = iconNamed("sports_esports"),
                                  .expand = true},
                                 box);
  play->setObjectName(QStringLiteral("friends-play"));
  column->addWidget(play);
  auto* stop = new GhostButton({.label = qtext("إنهاء المباراة"),
                                .action = [this] { _stopHost(); },
                                .icon = iconNamed("stop_circle"),
                                .color = argb(Kit::red),
                                .expand = true},
                               box);
  stop->setObjectName(QStringLiteral("friends-stop"));
  column->addWidget(stop);
  return box;
}

QWidget* FriendsMatchScreen::joinPanel_(const FriendsMatchView& v) {
  auto* box = new QWidget(body_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  address_ = _fmField(QStringLiteral("friends-address-field"), qtext("مثال: ") + QStringLiteral("192.168.1.5:8080"), box);
  address_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
  address_->setText(addressText_);
  connect(address_, &QLineEdit::returnPressed, this, [this] { _find(); });
  column->addWidget(_fmLabelled(qtext("عنوان صديقك"), iconNamed("wifi"), address_, box));
  auto* search = new GhostButton({.label = v.searchLabel,
                                  .action = v.searchEnabled ? std::function<void()>([this] { _find(); }) : nullptr,
                                  .icon = iconNamed("search"),
                                  .expand = true},
                                 box);
  search->setObjectName(QStringLiteral("friends-search"));
  column->addWidget(search);
  if (v.matchFound) {
    if (v.card) column->addWidget(matchCard_(*v.card));
    column->addWidget(countryTile_(v));
    auto* play = new PrimaryButton({.label = qtext("انضم والعب"),
                                    .action = v.playEnabled ? std::function<void()>([this] { _play(); }) : nullptr,
                                    .icon = iconNamed("sports_esports"),
                                    .expand = true},
                                   box);
    play->setObjectName(QStringLiteral("friends-play"));
    column->addWidget(play);
  }
  auto* back = new TextButton({.label = qtext("رجوع"),
                               .action =
                                   [this] {
                                     stopPoll_();
                                     api_.reset();
                                     state_.serverKnown = false;
                                     state_.round.reset();
                                     setStep_(FriendsStep::choose);
                                   }},
                              box);
  back->setObjectName(QStringLiteral("friends-back"));
  column->addWidget(back, 0, Qt::AlignHCenter);
  return box;
}

QWidget* FriendsMatchScreen::matchCard_(const MatchCardView& card) {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("groups"), 20, argb(Kit::sky), inner));
  auto* players = _fmText(card.players, 14, 900, Qt::white, inner);
  players->setObjectName(QStringLiteral("friends-card-players"));
  head->addWidget(players, 1);
  head->addWidget(_fmText(card.remaining, 12, 600, argb(Kit::grey), inner));
  column->addLayout(head);
  column->addWidget(_fmText(card.dayLine, 11.5, 500, argb(Kit::grey), inner));
  if (!card.empty.isEmpty()) {
    auto* empty = _fmText(card.empty, 13, 600, QColor(0xE2, 0xE8, 0xF0), inner);
    empty->setObjectName(QStringLiteral("friends-card-empty"));
    column->addWidget(empty);
  }
  int n = 0;
  for (const MatchCardRow& r : card.rows) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* dot = new QWidget(inner);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                           .arg(argb(r.online ? Kit::green : Kit::grey).name()));
    row->addWidget(dot, 0, Qt::AlignVCenter);
    auto* who = _fmText(r.who, 13, 600, Qt::white, inner);
    who->setObjectName(QStringLiteral("friends-card-row-%1").arg(n++));
    row->addWidget(who, 1);
    row->addWidget(_fmText(r.points, 13, 900, argb(Kit::amber), inner));
    column->addLayout(row);
  }
  auto* panel = new GlassPanel(inner, GlassPanel::Options{.color = QColor(255, 255, 255, 14)});
  panel->setObjectName(QStringLiteral("friends-match-card"));
  return panel;
}

void pushFriendsMatch(QWidget* context, GameAssetsPtr assets, ProfileService& profile) {
  if (!assets || !context) return;
  PageStack* stack = PageStack::of(context);
  if (!stack) stack = context->findChild<PageStack*>();
  if (stack) stack->push(new FriendsMatchScreen(std::move(assets), profile));
}

}  // namespace dravik
