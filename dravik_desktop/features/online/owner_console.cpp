#include "features/online/owner_console.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>

#include <boost/json.hpp>

#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/admin_chat_screen.h"
#include "features/online/online_answer.h"
#include "features/online/online_modes_screen.h"
#include "features/online/owner_console_parts.h"
#include "features/online/paid_posts.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/icons.h"
#include "ui/kit_text.h"
#include "ui/navigator.h"
#include "ui/page_stack.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/ui_clock.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// A number as JSON: whole amounts as integers, so the server reads what was typed.
json::value _ocAmount(double millions) {
  if (millions == std::floor(millions) && std::fabs(millions) < 9e15)
    return static_cast<std::int64_t>(millions);
  return millions;
}

}  // namespace

// ---- OwnerBubble -------------------------------------------------------------------------------------

OwnerBubble::OwnerBubble(const OwnerBubbleView& bubble, QWidget* parent) : QWidget(parent), own_(bubble.own) {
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

void OwnerBubble::paintEvent(QPaintEvent*) {
  if (!own_) return paintEraCard(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(withAlpha(kOcAccent, 0.5), 1));
  painter.setBrush(withAlpha(kOcAccent, 0.14));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ---- OwnerThread --------------------------------------------------------------------------------

OwnerThread::OwnerThread(const json::object& thread,
                         std::function<QFuture<json::object>(const QString&)> send, QWidget* parent)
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
    auto* go = new PrimaryButton({.label = qtext("أرسل"),
                                  .action = [this] { sendReply(); },
                                  .icon = iconNamed("send"),
                                  .compact = true},
                                 composer);
    go->setObjectName(QStringLiteral("owner-reply-send"));
    button_ = go;
    row->addWidget(go, 0, Qt::AlignBottom);
    static_cast<QVBoxLayout*>(layout())->addWidget(composer);
  }
  rebuild_();
}

void OwnerThread::sendReply() {
  if (!field_) return;
  const QString text = field_->toPlainText().trimmed();
  if (text.isEmpty() || sending_) return;
  sending_ = true;
  button_->setEnabled(false);
  QPointer<OwnerThread> self = this;
  onAnswer(
      send_(text),
      [self, text](json::object) {
        if (!self) return;
        showToast(self, qtext("أُرسل الرد"));
        self->sending_ = false;
        self->replies_.push_back(ownReply(text, QDateTime::currentDateTimeUtc()));
        self->field_->clear();
        self->rebuild_();
        Q_EMIT self->sent();
      },
      [self](const QString& message) {
        if (!self) return;
        // Not sent: nothing joins the conversation and the text stays for another try.
        showToast(self, message, true);
        self->sending_ = false;
        self->rebuild_();
        Q_EMIT self->sent();
      });
}

void OwnerThread::rebuild_() {
  QVBoxLayout* column = clearColumn();
  for (const OwnerBubbleView& b : view_.letters) column->addWidget(new OwnerBubble(b, body()));
  for (const OwnerBubbleView& b : replies_) column->addWidget(new OwnerBubble(b, body()));
  column->addStretch(1);
  if (button_) button_->setEnabled(!sending_);
}

// ---- OwnerHomeScreen -----------------------------------------------------------------------------

namespace {

// The four answers of one load, gathered as they come.
struct OwnerLoad {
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
  auto* forum =
      new TextButton({.label = qtext("المنبر العالمي"),
                      .action = [this] { navigate(this, nullptr, ShowAdminChat{.forumOnly = true}); },
                      .icon = iconNamed("forum"),
                      .color = argb(kOcAccent),
                      .compact = true});
  forum->setObjectName(QStringLiteral("owner-forum"));
  row->addWidget(forum);
  auto* refresh = new IconButton(iconNamed("refresh"), 22);
  refresh->setObjectName(QStringLiteral("owner-refresh"));
  refresh->setToolTip(qtext("تحديث"));
  refresh->setAccessibleName(qtext("تحديث"));
  connect(refresh, &QAbstractButton::clicked, this, [this] { loadHome(false); });
  row->addWidget(refresh);
  setBarAction(actions);
  reload_ = UiClock::current().createTimer();
  reload_->onTimeout = [this] {
    loadHome(true);
    reload_->start(kOwnerReloadMs);
  };
  rebuild_();
  loadHome(false);
  reload_->start(kOwnerReloadMs);
}

OwnerHomeScreen::~OwnerHomeScreen() = default;

bool OwnerHomeScreen::reloading() const {
  return reload_ && reload_->isActive();
}

QFuture<json::object> OwnerHomeScreen::call_(const QString& path,
                                             const std::optional<json::object>& body) const {
  return OnlineApi::at(servers_[current_].address).owner(key_, path, body);
}

void OwnerHomeScreen::loadHome(bool quiet) {
  if (servers_.empty()) return;
  auto load = std::make_shared<OwnerLoad>();
  QPointer<OwnerHomeScreen> self = this;
  const std::uint64_t serial = serial_;
  auto finish = [self, serial, quiet, load] {
    if (--load->left > 0 || !self) return;
    // A load for a server the owner has left is dropped.
    if (self->serial_ != serial) return Q_EMIT self->loaded();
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
    Q_EMIT self->loaded();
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
  part("owner-inbox", [load](json::object r) { load->threads = consoleList(r, "threads"); });
  part("bloc-chats", [load](json::object r) { load->blocs = consoleList(r, "blocs"); });
  part("owner-log", [load](json::object r) { load->log = consoleList(r, "list"); });
}

void OwnerHomeScreen::act(const QString& path, const json::object& body, const QString& success) {
  QPointer<OwnerHomeScreen> self = this;
  onAnswer(
      call_(path, body),
      [self, success](json::object) {
        if (!self) return;
        showToast(self, success);
        self->loadHome(true);
        Q_EMIT self->acted();
      },
      [self](const QString& message) {
        if (!self) return;
        showToast(self, message, true);
        Q_EMIT self->acted();
      });
}

void OwnerHomeScreen::chooseServer(std::size_t server) {
  if (server >= servers_.size() || server == current_) return;
  current_ = server;
  ++serial_;
  summary_.reset();
  error_.reset();
  rebuild_();
  loadHome(false);
}

void OwnerHomeScreen::showTab(int tab) {
  if (tab == tab_) return;
  tab_ = tab;
  rebuild_();
}

void OwnerHomeScreen::openThread(const json::object& thread) {
  const OwnerThreadView view = ownerThreadView(thread);
  QPointer<OwnerHomeScreen> self = this;
  if (view.unread > 0)
    onAnswer(
        call_(QStringLiteral("owner-read"), json::object{{"country", view.id.toStdString()}}),
        [self](json::object) {
          if (self) self->loadHome(true);
        },
        [](const QString&) {});
  const QString key = key_;
  const QString address = servers_[current_].address;
  const std::string country = view.id.toStdString();
  auto* page = new OwnerThread(thread, [key, address, country](const QString& text) {
    return OnlineApi::at(address).owner(key, QStringLiteral("country-message"),
                                        json::object{{"country", country}, {"text", text.toStdString()}});
  });
  connect(page, &QObject::destroyed, this, [this] { loadHome(true); });
  if (PageStack* stack = PageStack::of(this)) {
    stack->push(page);
  } else {
    delete page;
  }
}

void OwnerHomeScreen::countryMenu(const OwnerCountryRow& row) {
  const QStringList entries{qtext("رسالة باسم الإدارة"),
                            qtext(row.muted ? "ارفع المنع من المنبر" : "منع من المنبر العالمي"),
                            qtext("هدية أموال لخزينته")};
  QPointer<OwnerHomeScreen> self = this;
  DialogService::current().choose(this, row.label, entries, [self, row](std::optional<int> picked) {
    if (!self || !picked) return;
    const std::string country = row.id.toStdString();
    switch (*picked) {
      case 0:
        askOwnerLetter(self, row.label, [self, country](std::optional<QString> text) {
          if (self && text)
            self->act(QStringLiteral("country-message"),
                      json::object{{"country", country}, {"text", text->toStdString()}},
                      qtext("وصلت الرسالة"));
        });
        return;
      case 1:
        if (row.muted) {
          self->act(QStringLiteral("forum-mute"), json::object{{"country", country}, {"hours", 0}},
                    qtext("رُفع المنع"));
          return;
        }
        MuteDialog::open(self, row.label, [self, country](std::optional<MuteDialog::Answer> answer) {
          if (!self || !answer) return;
          json::object body{{"country", country}, {"hours", answer->hours}};
          if (!answer->reason.isEmpty()) body["reason"] = answer->reason.toStdString();
          self->act(QStringLiteral("forum-mute"), body, qtext("مُنع من المنبر"));
        });
        return;
      case 2:
        MoneyDialog::open(self, row.label, [self, country](std::optional<double> gift) {
          if (self && gift)
            self->act(QStringLiteral("country-money"),
                      json::object{{"country", country}, {"amount", _ocAmount(*gift)}}, qtext("وصلت الهدية"));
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
          {.label = servers_[i].name, .selected = i == current_, .onTap = [this, i] { chooseServer(i); }},
          chips);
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
  for (int i = 0; i < 4; ++i)
    specs.push_back({icons[i], QStringLiteral("owner-tab-") + QString::number(i), labels[i]});
  const auto tabs = addUnderlinedTabs(bar, across, specs, kOcAccent, [this](int i) { showTab(i); });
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

}  // namespace dravik
