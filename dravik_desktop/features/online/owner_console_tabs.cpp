// The owner console's four tabs: the players' letters, the bloc chats, the led countries and the log.

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

#include <boost/json.hpp>

#include "core/qt_text.h"
#include "core/theme/color_mix.h"
#include "features/online/owner_console.h"
#include "features/online/owner_console_parts.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/icons.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// Fills the column of whichever tab is asked for, using the data the screen already holds; nothing
// is fetched here. Letters, blocs and log entries come from threads_, blocs_ and log_, with a hint
// in place of an empty list, while the country rows come from summary_. Clicks lead back into the
// screen through openThread, countryMenu and act. As the widgets are made anew from that data,
// anything that must outlive them belongs in the screen, as openBlocs_ does for unfolded blocs.
QLabel* _ocHint(const char* text, const QString& name, QWidget* parent) {
  QLabel* hint = centredLabel(plainLabel(qtext(text), 13.5, 600, argb(Kit::grey), parent));
  hint->setObjectName(name);
  return hint;
}

}  // namespace

void OwnerHomeScreen::messagesTab_(QVBoxLayout* column) {
  QWidget* body = this->body();
  if (threads_.empty()) {
    column->addWidget(
        _ocHint("لا رسائل من اللاعبين في هذه الجولة بعد", QStringLiteral("owner-no-threads"), body));
    return;
  }
  for (const json::value& t : threads_) {
    // The kind is checked before get_object, which requires the value to be an object; other
    // entries get no card.
    if (!t.is_object()) continue;
    const json::object thread = t.get_object();
    const OwnerThreadView v = ownerThreadView(thread);
    // The handler captures its own copy of the thread, so a card still opens the letters it was
    // built from even if threads_ has been replaced since.
    auto* card = new EraCardButton([this, thread] { openThread(thread); }, body);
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
    // Shows at most two lines of the last letter: with a line spacing of 18 the limit is 38
    // pixels, and longer wrapped text is cut off there.
    last->setMaximumHeight(2 * QFontMetrics(last->font()).lineSpacing() + 2);
    texts->addWidget(last);
    row->addLayout(texts, 1);
    // A thread with nothing unread gets no badge at all rather than a zero. The minimum width
    // keeps a single digit from shrinking the badge to a sliver.
    if (v.unread > 0) {
      QLabel* badge = plainLabel(QString::number(v.unread), 11.5, 900, Qt::white, card);
      badge->setObjectName(QStringLiteral("thread-unread"));
      badge->setAlignment(Qt::AlignCenter);
      badge->setMinimumWidth(22);
      badge->setStyleSheet(
          QStringLiteral("QLabel { background: #ef4444; border-radius: 10px; padding: 1px 6px; }"));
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
    // Created before the head, whose click handler needs a pointer to it. The layout receives the
    // head first, so the messages still appear below it.
    auto* messages = new QWidget(card);
    messages->setObjectName(QStringLiteral("bloc-messages"));
    auto* list = new QVBoxLayout(messages);
    list->setContentsMargins(8, 0, 8, 4);
    list->setSpacing(6);
    if (b.messages.empty())
      list->addWidget(plainLabel(qtext("لا رسائل بعد"), 12.5, 600, argb(Kit::grey), messages));
    for (const OwnerBubbleView& m : b.messages) list->addWidget(new OwnerBubble(m, messages));
    // A bloc opened stays open through the periodic reloads.
    messages->setVisible(openBlocs_.contains(b.name));
    // A guarded pointer becomes null when the widget is deleted, which the handler checks before
    // it changes anything.
    QPointer<QWidget> shown = messages;
    auto* head = new EraCardButton(
        [this, shown, name = b.name] {
          if (!shown) return;
          // The set decides, not the widget's visibility: the first click finds the name missing,
          // inserts it and shows the messages; the second removes it and hides them. Since the key
          // is the name, a renamed bloc comes back folded, and blocs with equal names share one
          // entry.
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
  // The confirmation is answered later, when this screen may already be gone, so both the button's
  // action and the answer's callback check this pointer before using it.
  QPointer<OwnerHomeScreen> self = this;
  auto* pardon = new GhostButton(
      {.label = qtext("عفو عن عقوبات كل اللاعبين (تبقى عقوبات النووي)"),
       .action =
           [self] {
             if (!self) return;
             ConfirmAsk ask{
                 .title = qtext("عفو عن العقوبات"),
                 .text = qtext("تُرفع كل العقوبات عن الدول التي يقودها لاعبون، إلا من عليه عقوبات بسبب "
                               "النووي فتبقى كل عقوباته."),
                 .accept = qtext("نفّذ"),
                 .cancel = qtext("تراجع")};
             // Only a yes reaches act, with an empty object as the body because the pardon takes
             // no choice of countries here. The last argument is the success text.
             DialogService::current().confirm(self, ask, [self](bool yes) {
               if (self && yes) self->act(QStringLiteral("sanctions/pardon"), {}, qtext("تم العفو"));
             });
           },
       .icon = iconNamed("gavel"),
       .color = argb(kOcAccent),
       .expand = true},
      body);
  pardon->setObjectName(QStringLiteral("owner-pardon"));
  column->addWidget(pardon);
  // The pardon button is added before this check, so it is present even while no summary has been
  // loaded; the country rows have to wait for one.
  if (!summary_) return;
  for (const OwnerCountryRow& row : ownerCountries(*summary_)) {
    // The row is captured by value because the click comes after this loop has ended, and
    // countryMenu needs the whole row rather than just its id.
    auto* card = new EraCardButton([this, row] { countryMenu(row); }, body);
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
    // An empty mute line means no second label, so such a card shows the title alone.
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
  // The hint depends on the entries ownerLog returns, not on the raw array. They are drawn in the
  // order given, with the same bubble widget as the bloc messages.
  const std::vector<OwnerBubbleView> entries = ownerLog(log_);
  if (entries.empty()) {
    column->addWidget(_ocHint("لا إجراءات مسجلة على هذا السيرفر بعد", QStringLiteral("owner-no-log"), body));
    return;
  }
  for (const OwnerBubbleView& e : entries) column->addWidget(new OwnerBubble(e, body));
}
}  // namespace dravik
