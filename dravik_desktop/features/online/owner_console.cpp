#include "features/online/owner_console.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/admin_chat_screen.h"
#include "features/online/online_answer.h"
#include "features/online/online_modes_screen.h"
#include "features/online/paid_posts.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/number_input.h"
#include "ui/page_stack.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/ui_clock.h"
#include "ui/underlined_tab.h"
#include "ui/counted.h"
#include "ui/kit_text.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr CountedNoun kOcMessage{"رسالة واحدة", "رسالتان", "رسالتين", "رسائل", "رسالة", "رسالة"};


constexpr unsigned int kOcAccent = Kit::amber;
constexpr unsigned int kOcPale = 0xFFCBD5E1;

QString _ocText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? qtext(std::string_view(v->get_string())) : QString();
}

double _ocNumber(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v) return 0;
  if (v->is_int64()) return static_cast<double>(v->get_int64());
  if (v->is_uint64()) return static_cast<double>(v->get_uint64());
  if (v->is_double()) return v->get_double();
  return 0;
}

const json::array& _ocList(const json::object& o, std::string_view key) {
  static const json::array none;
  const json::value* v = o.if_contains(key);
  return v && v->is_array() ? v->get_array() : none;
}

// "{name}" and " · {player}" when a player is named.
QString _ocWithPlayer(const QString& name, const QString& player) {
  return player.isEmpty() ? name : name + qtext(" · ") + player;
}

// A number as JSON: whole amounts as integers, so the server reads what was typed.
json::value _ocAmount(double millions) {
  if (millions == std::floor(millions) && std::fabs(millions) < 9e15) return static_cast<std::int64_t>(millions);
  return millions;
}

QLabel* _ocHint(const char* text, const QString& name, QWidget* parent) {
  QLabel* hint = centredLabel(plainLabel(qtext(text), 13.5, 600, argb(Kit::grey), parent));
  hint->setObjectName(name);
  return hint;
}

QLineEdit* _ocLine(QWidget* box, const QString& name) {
  auto* field = new QLineEdit(box);
  field->setObjectName(name);
  field->setFont(kitFont(14, 600));
  field->setStyleSheet(
      QStringLiteral("QLineEdit { background: rgba(148,163,184,0.14); color: white; border: none; "
                     "border-radius: 10px; padding: 8px 10px; }"));
  return field;
}

// The closing row of a form dialog: "إلغاء", then the action, which decides itself whether it closes.
void _ocActions(DialogRoute* route, const QString& go, const QString& goName, std::function<void()> action) {
  QPointer<DialogRoute> guard = route;
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch(1);
  auto* cancel = new GhostButton({.label = qtext("إلغاء"),
                                  .action =
                                      [guard] {
                                        if (guard) guard->close();
                                      },
                                  .compact = true},
                                 route->box());
  cancel->setObjectName(goName + QStringLiteral("-cancel"));
  row->addWidget(cancel);
  auto* ok = new PrimaryButton({.label = go, .action = std::move(action), .compact = true}, route->box());
  ok->setObjectName(goName);
  row->addWidget(ok);
  route->content()->addLayout(row);
}

// Opens a made dialog; without an overlay it closes at once with nothing.
void _ocShow(QWidget* context, DialogRoute* route) {
  if (showDialogRoute(context, route)) route->growIn();
}

// The letter dialog: a non-empty trimmed text, or none.
void _askLetter(QWidget* context, const QString& label, std::function<void(std::optional<QString>)> done) {
  auto answer = std::make_shared<std::optional<QString>>();
  auto* route = new DialogRoute(true, [answer, done](const QVariant&) { done(*answer); });
  route->setObjectName(QStringLiteral("owner-letter-dialog"));
  QWidget* box = route->box();
  route->content()->addWidget(plainLabel(qtext("رسالة إلى ") + label, 16, 900, Qt::white, box));
  route->content()->addWidget(plainLabel(qtext("الرسالة"), 12.5, 700, argb(kOcPale), box));
  auto* field = new QPlainTextEdit(box);
  field->setObjectName(QStringLiteral("owner-letter-field"));
  field->setFont(kitFont(14, 500));
  const int line = QFontMetrics(field->font()).lineSpacing();
  const int chrome = 2 * static_cast<int>(field->document()->documentMargin()) + 2 * field->frameWidth();
  field->setMinimumHeight(2 * line + chrome);
  field->setMaximumHeight(5 * line + chrome);
  route->content()->addWidget(field);
  QPointer<DialogRoute> guard = route;
  QPointer<QPlainTextEdit> text = field;
  _ocActions(route, qtext("أرسل"), QStringLiteral("owner-letter-send"), [guard, text, answer] {
    if (!guard || !text) return;
    const QString typed = text->toPlainText().trimmed();
    if (!typed.isEmpty()) *answer = typed;
    guard->close();
  });
  _ocShow(context, route);
}

}  // namespace

// ---- What the console shows ----------------------------------------------------------------------

QStringList ownerTabLabels(const std::optional<json::object>& summary) {
  const auto unread = summary ? static_cast<std::int64_t>(_ocNumber(*summary, "unread")) : 0;
  return {unread >= 1 ? qtext("الرسائل (") + QString::number(unread) + QLatin1Char(')') : qtext("الرسائل"),
          qtext("التكتلات"), qtext("الدول"), qtext("السجل")};
}

QString muteLeftLine(double hours) {
  const long minutes = std::lround(hours * 60);
  const QString left = minutes < 120 ? QString::number(minutes) + qtext(" دقيقة")
                                     : QString::number(std::lround(hours)) + qtext(" ساعة");
  return qtext("ممنوع من المنبر، متبقٍ ") + left;
}

std::vector<OwnerCountryRow> ownerCountries(const json::object& summary) {
  std::vector<OwnerCountryRow> rows;
  const json::array& mutes = _ocList(summary, "mutes");
  for (const json::value& c : _ocList(summary, "countries")) {
    if (!c.is_object()) continue;
    OwnerCountryRow row;
    row.id = _ocText(c.get_object(), "id");
    row.ar = _ocText(c.get_object(), "ar");
    row.player = _ocText(c.get_object(), "player");
    if (row.player.isEmpty()) continue;
    row.title = row.ar + qtext(" · ") + row.player;
    row.label = row.ar + qtext(" (") + row.player + QLatin1Char(')');
    for (const json::value& m : mutes) {
      if (!m.is_object() || _ocText(m.get_object(), "id") != row.id) continue;
      row.muted = true;
      row.muteLine = muteLeftLine(_ocNumber(m.get_object(), "hours"));
      break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

const std::vector<MuteChoice>& muteChoices() {
  static const std::vector<MuteChoice> choices = [] {
    std::vector<MuteChoice> c{{1, qtext("ساعة")}, {2, qtext("ساعتين")}};
    for (int h : {6, 12, 24, 48, 72}) c.push_back({h, counted(h, nouns::hour)});
    return c;
  }();
  return choices;
}

const std::vector<MoneyUnit>& moneyUnits() {
  static const std::vector<MoneyUnit> units{
      {qtext("تريليون $"), 1000000}, {qtext("مليار $"), 1000}, {qtext("مليون $"), 1}};
  return units;
}

std::optional<double> moneyGift(const QString& typed, double unitMillions) {
  const std::optional<double> amount = readNumber(typed);
  if (!amount || !std::isfinite(*amount) || !(*amount > 0)) return std::nullopt;
  const double gift = *amount * unitMillions;
  if (!std::isfinite(gift) || gift > kOwnerMoneyMost) return std::nullopt;
  return gift;
}

QString bubbleTime(const QString& at) {
  QDateTime moment = QDateTime::fromString(at, Qt::ISODateWithMs);
  if (!moment.isValid()) moment = QDateTime::fromString(at, Qt::ISODate);
  if (!moment.isValid()) return {};
  const QDateTime local = moment.toLocalTime();
  return QStringLiteral("%1/%2 %3:%4")
      .arg(local.date().day())
      .arg(local.date().month())
      .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
      .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

OwnerThreadView ownerThreadView(const json::object& thread) {
  OwnerThreadView v;
  v.id = _ocText(thread, "id");
  const QString player = _ocText(thread, "player");
  v.title = _ocWithPlayer(_ocText(thread, "ar"), player);
  v.unread = static_cast<int>(_ocNumber(thread, "unread"));
  v.canReply = !player.isEmpty();
  for (const json::value& l : _ocList(thread, "letters")) {
    if (!l.is_object()) continue;
    const json::object& letter = l.get_object();
    const json::value* fromPlayer = letter.if_contains("player");
    const bool theirs = fromPlayer && fromPlayer->is_bool() && fromPlayer->get_bool();
    v.letters.push_back({.title = theirs ? v.title : qtext("أنت"),
                         .text = _ocText(letter, "text"),
                         .at = _ocText(letter, "at"),
                         .own = !theirs});
  }
  if (!v.letters.empty()) v.lastText = v.letters.back().text;
  return v;
}

OwnerBubbleView ownReply(const QString& text, const QDateTime& at) {
  return {.title = qtext("أنت"), .text = text, .at = at.toUTC().toString(Qt::ISODate), .own = true};
}

std::vector<OwnerBlocView> ownerBlocs(const json::array& blocs) {
  std::vector<std::pair<std::size_t, OwnerBlocView>> counted;
  for (const json::value& b : blocs) {
    if (!b.is_object()) continue;
    const json::object& bloc = b.get_object();
    OwnerBlocView v;
    v.name = _ocText(bloc, "name");
    const json::array& messages = _ocList(bloc, "messages");
    const auto members = static_cast<long long>(_ocList(bloc, "members").size());
    v.subtitle = qtext("القائد ") + _ocText(bloc, "leader") + qtext(" · ") + dravik::counted(members, nouns::member) +
                 qtext(" · ") + dravik::counted(static_cast<long long>(messages.size()), kOcMessage);
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
      if (!it->is_object()) continue;
      const json::object& m = it->get_object();
      v.messages.push_back({.title = _ocWithPlayer(_ocText(m, "country"), _ocText(m, "player")),
                            .text = _ocText(m, "text"),
                            .at = _ocText(m, "at"),
                            .quote = _ocText(m, "reply")});
    }
    counted.emplace_back(messages.size(), std::move(v));
  }
  std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<OwnerBlocView> out;
  for (auto& [count, v] : counted) out.push_back(std::move(v));
  return out;
}

std::vector<OwnerBubbleView> ownerLog(const json::array& entries) {
  std::vector<OwnerBubbleView> out;
  for (const json::value& e : entries) {
    if (!e.is_object()) continue;
    const json::object& entry = e.get_object();
    const json::value* round = entry.if_contains("round");
    const QString number = round && round->is_string() ? _ocText(entry, "round")
                                                       : QString::number(static_cast<std::int64_t>(_ocNumber(entry, "round")));
    out.push_back({.title = qtext("الجولة ") + number, .text = _ocText(entry, "what"), .at = _ocText(entry, "at")});
  }
  return out;
}

// ---- _OwnerBubble -------------------------------------------------------------------------------------

_OwnerBubble::_OwnerBubble(const OwnerBubbleView& bubble, QWidget* parent) : QWidget(parent), own_(bubble.own) {
  setObjectName(QStringLiteral("owner-bubble"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 10);
  column->setSpacing(5);
  auto* head = new QHBoxLayout;
  QLabel* title = plainLabel(bubble.title, 12.5, 800, argb(own_ ? kOcAccent : 0xFF7DD3FC), this);
  title->setObjectName(QStringLiteral("bubble-title"));
  head->addWidget(title, 1);
  QLabel* time = plainLabel(bubbleTime(bubble.at), 11, 600, argb(Kit::grey), this);
  time->setObjectName(QStringLiteral("bubble-time"));
  time->setLayoutDirection(Qt::LeftToRight);
  head->addWidget(time);
  column->addLayout(head);
  if (!bubble.quote.isEmpty()) {
    auto* quoted = new QHBoxLayout;
    quoted->setSpacing(8);
    auto* bar = new QWidget(this);
    bar->setFixedWidth(3);
    bar->setStyleSheet(QStringLiteral("background: rgba(148,163,184,0.6); border-radius: 1px;"));
    quoted->addWidget(bar);
    QLabel* quote = plainLabel(ownWords(bubble.quote), 12, 500, argb(Kit::grey), this);
    quote->setObjectName(QStringLiteral("bubble-quote"));
    quote->setWordWrap(true);
    quoted->addWidget(quote, 1);
    column->addLayout(quoted);
  }
  // A player's words in their own direction, as the letters' bubbles show them.
  QLabel* text = plainLabel(ownWords(bubble.text), 13.5, 500, argb(0xFFE2E8F0), this);
  text->setObjectName(QStringLiteral("bubble-text"));
  text->setWordWrap(true);
  column->addWidget(text);
}

void _OwnerBubble::paintEvent(QPaintEvent*) {
  if (!own_) return paintEraCard(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(withAlpha(kOcAccent, 0.5), 1));
  painter.setBrush(withAlpha(kOcAccent, 0.14));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ---- _MuteDialog ---------------------------------------------------------------------------------

_MuteDialog::_MuteDialog(const QString& label, std::function<void(std::optional<Answer>)> done,
                         std::shared_ptr<std::optional<Answer>> answer)
    : DialogRoute(true, [answer, done = std::move(done)](const QVariant&) { done(*answer); }), answer_(answer) {
  setObjectName(QStringLiteral("owner-mute-dialog"));
  QWidget* box = this->box();
  content()->addWidget(plainLabel(qtext("منع ") + label + qtext(" من المنبر"), 16, 900, Qt::white, box));
  auto* chips = new ChipWrap(6, box);
  for (const MuteChoice& c : muteChoices()) {
    auto* chip = new ChoiceChip({.label = c.label, .selected = c.hours == hours_, .onTap = [this, h = c.hours] {
                                   choose_(h);
                                 }},
                                chips);
    chip->setObjectName(QStringLiteral("owner-mute-") + QString::number(c.hours));
    chip->setProperty("hours", c.hours);
    chips_.push_back(chip);
  }
  content()->addWidget(chips);
  content()->addWidget(plainLabel(qtext("السبب (يراه اللاعب، اختياري)"), 12.5, 700, argb(kOcPale), box));
  reason_ = _ocLine(box, QStringLiteral("owner-mute-reason"));
  content()->addWidget(reason_);
  _ocActions(this, qtext("امنع"), QStringLiteral("owner-mute-go"), [this] {
    *answer_ = Answer{hours_, reason_->text().trimmed()};
    close();
  });
}

void _MuteDialog::choose_(int hours) {
  hours_ = hours;
  for (QWidget* chip : chips_) static_cast<ChoiceChip*>(chip)->setSelected(chip->property("hours").toInt() == hours);
}

void _MuteDialog::open(QWidget* context, const QString& label, std::function<void(std::optional<Answer>)> done) {
  _ocShow(context, new _MuteDialog(label, std::move(done)));
}

// ---- _MoneyDialog --------------------------------------------------------------------------------

_MoneyDialog::_MoneyDialog(const QString& label, std::function<void(std::optional<double>)> done,
                           std::shared_ptr<std::optional<double>> answer)
    : DialogRoute(true, [answer, done = std::move(done)](const QVariant&) { done(*answer); }), answer_(answer) {
  setObjectName(QStringLiteral("owner-money-dialog"));
  QWidget* box = this->box();
  content()->addWidget(plainLabel(qtext("هدية لخزينة ") + label, 16, 900, Qt::white, box));
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  amount_ = _ocLine(box, QStringLiteral("owner-money-amount"));
  amount_->setLayoutDirection(Qt::LeftToRight);
  amount_->setText(QStringLiteral("1"));
  amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  row->addWidget(amount_, 1);
  unit_ = new QComboBox(box);
  unit_->setObjectName(QStringLiteral("owner-money-unit"));
  unit_->setFont(kitFont(13.5, 700));
  for (const MoneyUnit& u : moneyUnits()) unit_->addItem(u.label, u.millions);
  row->addWidget(unit_);
  content()->addLayout(row);
  _ocActions(this, qtext("أرسل"), QStringLiteral("owner-money-go"), [this] {
    const std::optional<double> gift = moneyGift(amount_->text(), unit_->currentData().toDouble());
    // Not a gift: the dialog stays for a correction.
    if (!gift) return;
    *answer_ = gift;
    close();
  });
}

void _MoneyDialog::open(QWidget* context, const QString& label, std::function<void(std::optional<double>)> done) {
  _ocShow(context, new _MoneyDialog(label, std::move(done)));
}

// ---- _OwnerThread --------------------------------------------------------------------------------

_OwnerThread::_OwnerThread(const json::object& thread, std::function<QFuture<json::object>(const QString&)> send,
                           QWidget* parent)
    : OnlinePage(QStringLiteral("owner-thread"), ownerThreadView(thread).title, parent),
      view_(ownerThreadView(thread)),
      send_(std::move(send)) {
  if (view_.canReply) {
    auto* composer = new QWidget(this);
    composer->setObjectName(QStringLiteral("owner-reply-row"));
    auto* row = new QHBoxLayout(composer);
    row->setContentsMargins(12, 8, 12, 12);
    row->setSpacing(8);
    field_ = new QPlainTextEdit(composer);
    field_->setObjectName(QStringLiteral("owner-reply-field"));
    field_->setPlaceholderText(qtext("ردّك باسم الإدارة"));
    field_->setFont(kitFont(14, 500));
    const int line = QFontMetrics(field_->font()).lineSpacing();
    const int chrome = 2 * static_cast<int>(field_->document()->documentMargin()) + 2 * field_->frameWidth();
    field_->setMinimumHeight(line + chrome);
    field_->setMaximumHeight(4 * line + chrome);
    row->addWidget(field_, 1);
    auto* go = new PrimaryButton({.label = qtext("أرسل"), .action = [this] { _go(); }, .icon = iconNamed("send"),
                                  .compact = true},
                                 composer);
    go->setObjectName(QStringLiteral("owner-reply-send"));
    button_ = go;
    row->addWidget(go, 0, Qt::AlignBottom);
    static_cast<QVBoxLayout*>(layout())->addWidget(composer);
  }
  rebuild_();
}

void _OwnerThread::_go() {
  if (!field_) return;
  const QString text = field_->toPlainText().trimmed();
  if (text.isEmpty() || sending_) return;
  sending_ = true;
  button_->setEnabled(false);
  QPointer<_OwnerThread> self = this;
  onAnswer(
      send_(text),
      [self, text](json::object) {
        if (!self) return;
        showToast(self, qtext("أُرسل الرد"));
        self->sending_ = false;
        self->replies_.push_back(ownReply(text, QDateTime::currentDateTimeUtc()));
        self->field_->clear();
        self->rebuild_();
        emit self->sent();
      },
      [self](const QString& message) {
        if (!self) return;
        // Not sent: nothing joins the conversation and the text stays for another try.
        showToast(self, message, true);
        self->sending_ = false;
        self->rebuild_();
        emit self->sent();
      });
}

void _OwnerThread::rebuild_() {
  QVBoxLayout* column = clearColumn();
  for (const OwnerBubbleView& b : view_.letters) column->addWidget(new _OwnerBubble(b, body()));
  for (const OwnerBubbleView& b : replies_) column->addWidget(new _OwnerBubble(b, body()));
  column->addStretch(1);
  if (button_) button_->setEnabled(!sending_);
}

// ---- OwnerHomeScreen -----------------------------------------------------------------------------

namespace {

// The four answers of one load, gathered as they come.
struct _OwnerLoad {
  int left = 4;
  json::object summary;
  json::array threads;
  json::array blocs;
  json::array log;
  std::optional<QString> failure;
};

}  // namespace

OwnerHomeScreen::OwnerHomeScreen(QString key, std::vector<ServerEntry> servers, QWidget* parent)
    : OnlinePage(QStringLiteral("owner-home"), qtext("وضع الـ OWNER"), parent),
      key_(std::move(key)),
      servers_(std::move(servers)) {
  auto* actions = new QWidget;
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* forum = new TextButton({.label = qtext("المنبر العالمي"),
                                .action =
                                    [this] { navigate(this, nullptr, ShowAdminChat{.forumOnly = true}); },
                                .icon = iconNamed("forum"),
                                .color = argb(kOcAccent),
                                .compact = true});
  forum->setObjectName(QStringLiteral("owner-forum"));
  row->addWidget(forum);
  auto* refresh = new IconButton(iconNamed("refresh"), 22);
  refresh->setObjectName(QStringLiteral("owner-refresh"));
  refresh->setToolTip(qtext("تحديث"));
  refresh->setAccessibleName(qtext("تحديث"));
  connect(refresh, &QAbstractButton::clicked, this, [this] { _load(false); });
  row->addWidget(refresh);
  setBarAction(actions);
  reload_ = UiClock::current().createTimer();
  reload_->onTimeout = [this] {
    _load(true);
    reload_->start(kOwnerReloadMs);
  };
  rebuild_();
  _load(false);
  reload_->start(kOwnerReloadMs);
}

OwnerHomeScreen::~OwnerHomeScreen() = default;

bool OwnerHomeScreen::reloading() const { return reload_ && reload_->isActive(); }

QFuture<json::object> OwnerHomeScreen::call_(const QString& path, const std::optional<json::object>& body) const {
  return OnlineApi::at(servers_[current_].address).owner(key_, path, body);
}

void OwnerHomeScreen::_load(bool quiet) {
  if (servers_.empty()) return;
  auto load = std::make_shared<_OwnerLoad>();
  QPointer<OwnerHomeScreen> self = this;
  const std::uint64_t serial = serial_;
  auto finish = [self, serial, quiet, load] {
    if (--load->left > 0 || !self) return;
    // A load for a server the owner has left is dropped.
    if (self->serial_ != serial) return emit self->loaded();
    if (load->failure) {
      if (!quiet) self->error_ = load->failure;
    } else {
      self->summary_ = std::move(load->summary);
      self->threads_ = std::move(load->threads);
      self->blocs_ = std::move(load->blocs);
      self->log_ = std::move(load->log);
      self->error_.reset();
    }
    self->rebuild_();
    emit self->loaded();
  };
  auto failed = [load, finish](const QString& message) {
    if (!load->failure) load->failure = message;
    finish();
  };
  auto part = [this, finish, failed](const char* path, std::function<void(json::object)> keep) {
    onAnswer(
        call_(QString::fromLatin1(path)),
        [finish, keep = std::move(keep)](json::object reply) {
          keep(std::move(reply));
          finish();
        },
        failed);
  };
  part("owner-summary", [load](json::object r) { load->summary = std::move(r); });
  part("owner-inbox", [load](json::object r) { load->threads = _ocList(r, "threads"); });
  part("bloc-chats", [load](json::object r) { load->blocs = _ocList(r, "blocs"); });
  part("owner-log", [load](json::object r) { load->log = _ocList(r, "list"); });
}

void OwnerHomeScreen::_act(const QString& path, const json::object& body, const QString& success) {
  QPointer<OwnerHomeScreen> self = this;
  onAnswer(
      call_(path, body),
      [self, success](json::object) {
        if (!self) return;
        showToast(self, success);
        self->_load(true);
        emit self->acted();
      },
      [self](const QString& message) {
        if (!self) return;
        showToast(self, message, true);
        emit self->acted();
      });
}

void OwnerHomeScreen::_choose(std::size_t server) {
  if (server >= servers_.size() || server == current_) return;
  current_ = server;
  ++serial_;
  summary_.reset();
  error_.reset();
  rebuild_();
  _load(false);
}

void OwnerHomeScreen::_showTab(int tab) {
  if (tab == tab_) return;
  tab_ = tab;
  rebuild_();
}

void OwnerHomeScreen::_openThread(const json::object& thread) {
  const OwnerThreadView view = ownerThreadView(thread);
  QPointer<OwnerHomeScreen> self = this;
  if (view.unread > 0)
    onAnswer(
        call_(QStringLiteral("owner-read"), json::object{{"country", view.id.toStdString()}}),
        [self](json::object) {
          if (self) self->_load(true);
        },
        [](const QString&) {});
  const QString key = key_;
  const QString address = servers_[current_].address;
  const std::string country = view.id.toStdString();
  auto* page = new _OwnerThread(thread, [key, address, country](const QString& text) {
    return OnlineApi::at(address).owner(key, QStringLiteral("country-message"),
                                        json::object{{"country", country}, {"text", text.toStdString()}});
  });
  connect(page, &QObject::destroyed, this, [this] { _load(true); });
  if (PageStack* stack = PageStack::of(this)) {
    stack->push(page);
  } else {
    delete page;
  }
}

void OwnerHomeScreen::_countryMenu(const OwnerCountryRow& row) {
  const QStringList entries{qtext("رسالة باسم الإدارة"),
                            qtext(row.muted ? "ارفع المنع من المنبر" : "منع من المنبر العالمي"),
                            qtext("هدية أموال لخزينته")};
  QPointer<OwnerHomeScreen> self = this;
  DialogService::current().choose(this, row.label, entries, [self, row](std::optional<int> picked) {
    if (!self || !picked) return;
    const std::string country = row.id.toStdString();
    switch (*picked) {
      case 0:
        _askLetter(self, row.label, [self, country](std::optional<QString> text) {
          if (self && text)
            self->_act(QStringLiteral("country-message"),
                       json::object{{"country", country}, {"text", text->toStdString()}}, qtext("وصلت الرسالة"));
        });
        return;
      case 1:
        if (row.muted) {
          self->_act(QStringLiteral("forum-mute"), json::object{{"country", country}, {"hours", 0}}, qtext("رُفع المنع"));
          return;
        }
        _MuteDialog::open(self, row.label, [self, country](std::optional<_MuteDialog::Answer> answer) {
          if (!self || !answer) return;
          json::object body{{"country", country}, {"hours", answer->hours}};
          if (!answer->reason.isEmpty()) body["reason"] = answer->reason.toStdString();
          self->_act(QStringLiteral("forum-mute"), body, qtext("مُنع من المنبر"));
        });
        return;
      case 2:
        _MoneyDialog::open(self, row.label, [self, country](std::optional<double> gift) {
          if (self && gift)
            self->_act(QStringLiteral("country-money"), json::object{{"country", country}, {"amount", _ocAmount(*gift)}},
                       qtext("وصلت الهدية"));
        });
        return;
      default:
        return;
    }
  });
}

void OwnerHomeScreen::rebuild_() {
  QVBoxLayout* column = clearColumn();
  QWidget* body = this->body();
  if (servers_.size() > 1) {
    auto* chips = new ChipWrap(8, body);
    chips->setObjectName(QStringLiteral("owner-servers"));
    for (std::size_t i = 0; i < servers_.size(); ++i) {
      auto* chip = new ChoiceChip(
          {.label = servers_[i].name, .selected = i == current_, .onTap = [this, i] { _choose(i); }}, chips);
      chip->setObjectName(QStringLiteral("owner-server-") + QString::number(i));
    }
    column->addWidget(chips);
  }
  if (error_) {
    QLabel* line = plainLabel(*error_, 13.5, 700, argb(Kit::red), body);
    line->setObjectName(QStringLiteral("owner-error"));
    line->setWordWrap(true);
    column->addWidget(line);
  }
  auto* bar = new QWidget(body);
  bar->setObjectName(QStringLiteral("owner-tabs"));
  auto* across = new QHBoxLayout(bar);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(2);
  const QStringList labels = ownerTabLabels(summary_);
  static const char* const icons[] = {"mail", "groups", "flag", "history"};
  std::vector<TabSpec> specs;
  for (int i = 0; i < 4; ++i) specs.push_back({icons[i], QStringLiteral("owner-tab-") + QString::number(i), labels[i]});
  const auto tabs = addUnderlinedTabs(bar, across, specs, kOcAccent, [this](int i) { _showTab(i); });
  for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i]->setChecked(static_cast<int>(i) == tab_);
  across->addStretch(1);
  column->addWidget(bar);
  if (!summary_ && !error_) {
    auto* spinner = new QProgressBar(body);
    spinner->setObjectName(QStringLiteral("owner-spinner"));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 6);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
  } else {
    switch (tab_) {
      case messages:
        messagesTab_(column);
        break;
      case blocs:
        blocsTab_(column);
        break;
      case countries:
        countriesTab_(column);
        break;
      default:
        logTab_(column);
        break;
    }
  }
  column->addStretch(1);
}

void OwnerHomeScreen::messagesTab_(QVBoxLayout* column) {
  QWidget* body = this->body();
  if (threads_.empty()) {
    column->addWidget(_ocHint("لا رسائل من اللاعبين في هذه الجولة بعد", QStringLiteral("owner-no-threads"), body));
    return;
  }
  for (const json::value& t : threads_) {
    if (!t.is_object()) continue;
    const json::object thread = t.get_object();
    const OwnerThreadView v = ownerThreadView(thread);
    auto* card = new EraCardButton([this, thread] { _openThread(thread); }, body);
    card->setObjectName(QStringLiteral("owner-thread-") + v.id);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new CountryFlag(v.id, 20, argb(Kit::grey), std::nullopt, card), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel* title = plainLabel(v.title, 14, 800, Qt::white, card);
    title->setObjectName(QStringLiteral("thread-title"));
    texts->addWidget(title);
    QLabel* last = plainLabel(v.lastText, 12.5, 500, argb(kOcPale), card);
    last->setObjectName(QStringLiteral("thread-last"));
    last->setWordWrap(true);
    last->setMaximumHeight(2 * QFontMetrics(last->font()).lineSpacing() + 2);
    texts->addWidget(last);
    row->addLayout(texts, 1);
    if (v.unread > 0) {
      QLabel* badge = plainLabel(QString::number(v.unread), 11.5, 900, Qt::white, card);
      badge->setObjectName(QStringLiteral("thread-unread"));
      badge->setAlignment(Qt::AlignCenter);
      badge->setMinimumWidth(22);
      badge->setStyleSheet(QStringLiteral("QLabel { background: #ef4444; border-radius: 10px; padding: 1px 6px; }"));
      row->addWidget(badge, 0, Qt::AlignVCenter);
    }
    column->addWidget(card);
  }
}

void OwnerHomeScreen::blocsTab_(QVBoxLayout* column) {
  QWidget* body = this->body();
  const std::vector<OwnerBlocView> blocs = ownerBlocs(blocs_);
  if (blocs.empty()) {
    column->addWidget(_ocHint("لا تكتلات في هذه الجولة", QStringLiteral("owner-no-blocs"), body));
    return;
  }
  column->addWidget(wrappedLabel(qtext("تراها أنت وحدك: كل لاعب يرى محادثة تكتله فقط."), 12.5, 600, Kit::grey,
                                 QStringLiteral("owner-blocs-note"), body));
  for (const OwnerBlocView& b : blocs) {
    auto* card = new QWidget(body);
    card->setObjectName(QStringLiteral("owner-bloc"));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(6);
    auto* messages = new QWidget(card);
    messages->setObjectName(QStringLiteral("bloc-messages"));
    auto* list = new QVBoxLayout(messages);
    list->setContentsMargins(8, 0, 8, 4);
    list->setSpacing(6);
    if (b.messages.empty())
      list->addWidget(plainLabel(qtext("لا رسائل بعد"), 12.5, 600, argb(Kit::grey), messages));
    for (const OwnerBubbleView& m : b.messages) list->addWidget(new _OwnerBubble(m, messages));
    // A bloc opened stays open through the periodic reloads.
    messages->setVisible(openBlocs_.contains(b.name));
    QPointer<QWidget> shown = messages;
    auto* head = new EraCardButton(
        [this, shown, name = b.name] {
          if (!shown) return;
          const bool open = !openBlocs_.contains(name);
          if (open)
            openBlocs_.insert(name);
          else
            openBlocs_.remove(name);
          shown->setVisible(open);
        },
        card);
    head->setObjectName(QStringLiteral("bloc-head"));
    auto* headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(12, 10, 12, 10);
    headColumn->setSpacing(3);
    headColumn->addWidget(plainLabel(b.name, 14, 800, Qt::white, head));
    QLabel* subtitle = plainLabel(b.subtitle, 12, 600, argb(Kit::grey), head);
    subtitle->setObjectName(QStringLiteral("bloc-subtitle"));
    headColumn->addWidget(subtitle);
    inner->addWidget(head);
    inner->addWidget(messages);
    column->addWidget(card);
  }
}

void OwnerHomeScreen::countriesTab_(QVBoxLayout* column) {
  QWidget* body = this->body();
  QPointer<OwnerHomeScreen> self = this;
  auto* pardon = new GhostButton(
      {.label = qtext("عفو عن عقوبات كل اللاعبين (تبقى عقوبات النووي)"),
       .action =
           [self] {
             if (!self) return;
             ConfirmAsk ask{.title = qtext("عفو عن العقوبات"),
                            .text = qtext("تُرفع كل العقوبات عن الدول التي يقودها لاعبون، إلا من عليه عقوبات بسبب "
                                          "النووي فتبقى كل عقوباته."),
                            .accept = qtext("نفّذ"),
                            .cancel = qtext("تراجع")};
             DialogService::current().confirm(self, ask, [self](bool yes) {
               if (self && yes) self->_act(QStringLiteral("sanctions/pardon"), {}, qtext("تم العفو"));
             });
           },
       .icon = iconNamed("gavel"),
       .color = argb(kOcAccent),
       .expand = true},
      body);
  pardon->setObjectName(QStringLiteral("owner-pardon"));
  column->addWidget(pardon);
  if (!summary_) return;
  for (const OwnerCountryRow& row : ownerCountries(*summary_)) {
    auto* card = new EraCardButton([this, row] { _countryMenu(row); }, body);
    card->setObjectName(QStringLiteral("owner-country-") + row.id);
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    line->addWidget(new CountryFlag(row.id, 20, argb(Kit::grey), std::nullopt, card), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel* title = plainLabel(row.title, 14, 800, Qt::white, card);
    title->setObjectName(QStringLiteral("country-title"));
    texts->addWidget(title);
    if (!row.muteLine.isEmpty()) {
      QLabel* mute = plainLabel(row.muteLine, 12, 700, argb(Kit::red), card);
      mute->setObjectName(QStringLiteral("country-mute"));
      texts->addWidget(mute);
    }
    line->addLayout(texts, 1);
    line->addWidget(new IconView(iconNamed("chevron_left"), 20, argb(Kit::grey), card), 0, Qt::AlignVCenter);
    column->addWidget(card);
  }
}

void OwnerHomeScreen::logTab_(QVBoxLayout* column) {
  QWidget* body = this->body();
  const std::vector<OwnerBubbleView> entries = ownerLog(log_);
  if (entries.empty()) {
    column->addWidget(_ocHint("لا إجراءات مسجلة على هذا السيرفر بعد", QStringLiteral("owner-no-log"), body));
    return;
  }
  for (const OwnerBubbleView& e : entries) column->addWidget(new _OwnerBubble(e, body));
}

}  // namespace dravik
