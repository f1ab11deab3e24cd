/*
 * Shows which areas of government are handed to ministers, what those ministers reported, and in
 * some online rounds the offer of a vice president. Plain view values are first worked out from
 * the game state, and the widgets are then built from them. Each change signal of the controller
 * builds a complete new page and hands it to the scrolling body, which keeps the reader's place.
 * Switches and the purchase do not alter the view themselves: they send a command or a request,
 * and the page shows the result when it is next rebuilt. As cards can vanish while a dialog or an
 * answer is pending, callbacks hold weak pointers and report to the lasting sheet body.
 */
#include "features/country/ministers_sheet.h"

#include <QBoxLayout>
#include <QFutureWatcher>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/online/online_session.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/season/store_items.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Limits how many report entries the sheet lists; the state's log itself is not shortened.
constexpr std::size_t kLogShown = 20;

// `area` is more than a label: it is compared with the state's delegated areas, sent in the
// delegate command and built into the widgets' names. The other texts are for display.
struct MinisterRow {
  const char* area;
  const char* title;
  const char* description;
  const char* icon;
  unsigned int color;
};

// The order here is the order of the tiles. An area's key has to match the one the state stores,
// or its switch would stay off whatever is delegated.
constexpr MinisterRow kMinisterRows[] = {
    {"economy", "وزير الاقتصاد",
     "يضبط الميزانية، ويشتري الغذاء والوقود فوراً حين ينقصان، ويبني محطات الكهرباء والمصانع والمزارع والمناجم "
     "(حتى 4 مشاريع كل مرة)، ويسدّد جزءاً من الدين العام حين يكون في الخزينة فائض.",
     "account_balance_wallet", Kit::amber},
    {"research", "وزير البحث العلمي",
     "يملأ خانات البحث دائماً بأفضل التقنيات لدولتك، ويوسّع سعة المنشآت حين تمتلئ فئة.", "science", 0xFF7DD3FC},
    {"military", "وزير الدفاع",
     "يطلب الأسلحة والذخائر من المصانع حسب التهديدات حولك، ويرسل الإمداد للجيوش في الخارج، ويسلّح الدفاع "
     "الجوي "
     "بالصواريخ الاعتراضية الناقصة.",
     "shield", Kit::red},
};

// The checked access throws if the player's index is outside the country list, so callers need a
// state in which the player has a country.
const CountryState& _minOwn(const GameController& controller) {
  const GameState& state = controller.state();
  return state.countries.at(static_cast<std::size_t>(state.player));
}

/// A tile with the minister's colour on its border while the area is delegated.
class MinisterTile : public QWidget {
 public:
  MinisterTile(unsigned int color, bool on, QWidget* parent) : QWidget(parent), color_(color), on_(on) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Being delegated shows three ways at once: the border takes the minister's colour, grows from
    // 1 to 1.6 and the fill becomes stronger.
    p.setPen(QPen(on_ ? withAlpha(color_, 0.85) : withAlpha(Kit::grey, 0.25), on_ ? 1.6 : 1));
    p.setBrush(withAlpha(on_ ? color_ : Kit::grey, on_ ? 0.08 : 0.04));
    // The inset of 0.8 is half the thicker border, which keeps the stroke from being clipped at
    // the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.8, 0.8, -0.8, -0.8), 12, 12);
  }

 private:
  unsigned int color_;
  bool on_;
};

}  // namespace

// The store list decides the price; 5000 stands in when the list has no such item. The button and
// the question both read it here, so they name the same amount.
std::int64_t vicePresidentPrice() {
  const StoreItem* item = storeItem("vp");
  return item ? item->price : 5000;
}

// Reads the state and changes nothing, so it can be called at each rebuild. Optional parts stay
// unset when they do not apply, and the page leaves out their widgets.
MinistersView ministersView(const GameController& controller) {
  const GameState& state = controller.state();
  const CountryState& c = _minOwn(controller);
  MinistersView view;
  view.intro = QStringLiteral(
      "فوّض ما لا تحب إدارته وركّز على ما يمتعك: الحرب أو الدبلوماسية أو البناء. الوزراء يعملون كل ثلاثة أيام "
      "في "
      "اللعبة، حتى وأنت غائب، ويكتبون لك ما فعلوه في التقرير أسفل هذه الشاشة. ويمكنك استعادة أي ملف متى "
      "شئت.");
  if (OnlineSession* session = controller.online().session()) {
    const std::optional<RoundInfo> round = session->round();
    // The card is left out only when the round is known and has `ng` set. While the session has no
    // round information yet, the card is shown.
    if (!round || !round->ng) {
      VicePresidentView vp{.serving = c.vicePresident};
      // The purchase label exists just while nobody serves, and the card makes its button from
      // that label, so a second purchase is not offered.
      if (!vp.serving)
        vp.buy = QStringLiteral("عيّن نائباً للرئيس (") + QString::number(vicePresidentPrice()) +
                 QStringLiteral(" ذهب)");
      view.vicePresident = vp;
    }
  }
  for (const MinisterRow& row : kMinisterRows)
    view.ministers.push_back(
        {.area = QString::fromLatin1(row.area),
         .title = qtext(row.title),
         .description = qtext(row.description),
         .icon = row.icon,
         .color = row.color,
         .on = std::find(c.delegated.begin(), c.delegated.end(), row.area) != c.delegated.end()});
  if (c.ministerLog.empty()) {
    view.emptyLog = QStringLiteral("لا شيء بعد: فوّض ملفاً وسيكتب الوزير هنا كل ما يفعله.");
  } else {
    // A log shorter than the limit is shown whole, which also keeps the index below from running
    // under zero.
    const std::size_t shown = std::min(kLogShown, c.ministerLog.size());
    for (std::size_t i = 0; i < shown; ++i) {
      // The log grows at its end, so it is read backwards to put the newest first. With 50
      // entries, the first row takes index 49 and the twentieth takes 30.
      const MinisterLogEntry& entry = c.ministerLog[c.ministerLog.size() - 1 - i];
      // Entries store a day number; the calendar date depends on the era the game is played in.
      view.log.push_back({.text = qtext(entry.text), .date = Fmt::date(dateOfDay(state.era, entry.day))});
    }
  }
  return view;
}

// Composes the question from the balance it is given, which is the one at the moment of asking. A
// balance equal to the price is enough: at a price of 5000, 5000 can accept, while 4999 gets a
// disabled button that says the gold does not suffice.
ConfirmAsk vicePresidentAsk(std::int64_t gold) {
  const std::int64_t price = vicePresidentPrice();
  const bool enough = gold >= price;
  return {
      .title = QStringLiteral("نائب رئيس الدولة"),
      .text =
          QStringLiteral(
              "العقل المدبر لدولتك حين تكون غائباً: يوازن الميزانية ويحمي الخزينة، ويرفع رضا الشعب والاستقرار "
              "حين يكون فائض، ويبني ويبحث ويوسّع السعة ويسدّ النقص، ويطلب السلاح، ويدافع عن أرضك في الحرب، "
              "ويمدّ الجيوش، ويسلّح الدفاع الجوي. لا يعمل وأنت متصل، ويكتب كل ما فعله في تقرير الوزراء. "
              "لهذه الجولة كلها.\n\nالسعر ") +
          QString::number(price) + QStringLiteral(" ذهب · رصيدك ") + QString::number(gold) +
          QStringLiteral(" ذهب"),
      .accept = enough ? QStringLiteral("اشترِه بـ") + QString::number(price) + QStringLiteral(" ذهب")
                       : QStringLiteral("الذهب لا يكفي"),
      .cancel = QStringLiteral("إلغاء"),
      .acceptEnabled = enough,
      .acceptColor = argb(Kit::amber),
      .icon = iconNamed("admin_panel_settings"),
      .iconColor = argb(Kit::amber)};
}

// ---- The vice president --------------------------------------------------------------------------

VicePresident::VicePresident(GameController& controller, const VicePresidentView& view, QWidget* answers,
                             QWidget* parent)
    : QWidget(parent), controller_(&controller), answers_(answers), serving_(view.serving) {
  setObjectName(QStringLiteral("vp-card"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("admin_panel_settings"), 22, argb(Kit::amber), this));
  head->addWidget(plainLabel(QStringLiteral("نائب رئيس الدولة"), 15, 800, Qt::white, this), 1);
  if (view.serving) {
    QLabel* serving = plainLabel(QStringLiteral("في الخدمة ✓"), 13, 800, argb(Kit::green), this);
    serving->setObjectName(QStringLiteral("vp-serving"));
    head->addWidget(serving);
  }
  column->addLayout(head);
  column->addWidget(
      wrappedLabel(QStringLiteral("أفضل من الوزراء: يتولى الدولة كلها حين لا تكون متصلاً، فيوازن "
                                  "الميزانية لصالح الخزينة، ويدير الاقتصاد والبحث والدفاع والإمداد "
                                  "والدفاع الجوي. لا يعمل وأنت في اللعبة."),
                   12.5, 500, Kit::grey, QStringLiteral("vp-description"), this));
  // No label means the vice president already serves, and the card then ends with its description.
  if (view.buy) {
    // The action holds the card weakly, since a rebuild may delete the card that made it.
    const QPointer<VicePresident> self(this);
    auto* buy = new PrimaryButton({.label = *view.buy,
                                   .action =
                                       [self] {
                                         if (self) self->buyVicePresident();
                                       },
                                   .icon = iconNamed("diamond"),
                                   .color = argb(Kit::amber),
                                   .expand = true},
                                  this);
    buy->setObjectName(QStringLiteral("vp-buy"));
    column->addWidget(buy);
  }
}

// Asks first and buys on yes. Without a session there is neither a balance to show nor anything to
// buy from, so the press does nothing.
void VicePresident::buyVicePresident() {
  if (!controller_ || !controller_->online().session()) return;
  // The answer may come after a rebuild has replaced this card. The callback therefore takes the
  // controller and the sheet body, both weakly, and does not use the card.
  const QPointer<GameController> target = controller_;
  const QPointer<QWidget> answers = answers_;
  DialogService::current().confirm(
      this, vicePresidentAsk(controller_->online().session()->gold()), [target, answers](bool yes) {
        // Everything is tested again after the dialog: by then the sheet may be closed, the
        // controller gone or the session ended.
        if (!yes || !stillShown(answers) || !target || !target->online().session()) return;
        QFuture<CommandResult> use = target->online().session()->useItem(QStringLiteral("vp"));
        // The sheet body owns the watcher, so closing the sheet before the answer arrives removes
        // the watcher and no message is shown.
        auto* watcher = new QFutureWatcher<CommandResult>(answers.data());
        QObject::connect(watcher, &QFutureWatcher<CommandResult>::finished, answers.data(),
                         [watcher, answers] {
                           watcher->deleteLater();
                           // A cancelled future also finishes but holds no result, and asking it
                           // for one would be an error.
                           if (!stillShown(answers) || watcher->future().resultCount() == 0) return;
                           const CommandResult r = watcher->future().result();
                           if (r.ok) {
                             showToast(answers, qtext(kVicePresidentBought));
                           } else {
                             // A refusal shows the message that came with it; a missing or empty
                             // one is replaced by a general text, so the toast is not blank.
                             const QString msg = qtext(r.msg.value_or(std::string()));
                             showToast(answers, msg.isEmpty() ? QStringLiteral("تعذر الشراء") : msg, true);
                           }
                         });
        // Set after the connection is made, so that a future which is already finished still
        // reaches the handler.
        watcher->setFuture(use);
      });
}

void VicePresident::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // While the vice president serves, the border is doubled in width and nearly opaque; an offer
  // has a thin, faint one.
  p.setPen(QPen(withAlpha(Kit::amber, serving_ ? 0.9 : 0.3), serving_ ? 2 : 1));
  p.setBrush(withAlpha(Kit::amber, 0.07));
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
}

// ---- The sheet's body ----------------------------------------------------------------------------

Ministers::Ministers(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("ministers"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("ministers-scroll"));
  frame->addWidget(scroll_);
  // The signal is tied to this widget, so it no longer arrives once the sheet is gone.
  connect(&controller, &GameController::changed, this, &Ministers::rebuild);
  // The first page is built by hand, as the next change of the game may be some time away.
  rebuild();
}

// Makes the page from nothing each time instead of updating widgets. Nothing on the page may
// therefore hold state that has to survive a change of the game. A controller that is gone or
// disposed leaves the last page standing.
void Ministers::rebuild() {
  if (!controller_ || controller_->disposed()) return;
  GameController& controller = *controller_;
  const MinistersView view = ministersView(controller);
  // Built directly inside the scroll body's lasting stage, where it will be shown, and so it is
  // not moved between parents afterwards.
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("ministers-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(10);
  column->addWidget(wrappedLabel(view.intro, 13, 500, Kit::grey, QStringLiteral("ministers-intro"), page));

  // The card gets this widget for its answers, because the card itself goes with the page at the
  // next rebuild.
  if (view.vicePresident) column->addWidget(new VicePresident(controller, *view.vicePresident, this, page));

  // The switches' callbacks keep these weak pointers, since the sheet or the controller may be
  // gone when one runs.
  const QPointer<QWidget> place(this);
  const QPointer<GameController> target(&controller);
  for (const MinisterView& m : view.ministers) {
    auto* tile = new MinisterTile(m.color, m.on, page);
    // The name is made from the area and not from the position, so the same minister has the same
    // name in the next page and can be held under the pointer there.
    tile->setObjectName(QStringLiteral("minister-") + m.area);
    auto* inside = new QVBoxLayout(tile);
    inside->setContentsMargins(12, 6, 4, 10);
    inside->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(new IconView(iconNamed(m.icon), 26, argb(m.color), tile), 0, Qt::AlignVCenter);
    // The command takes a standard string, and the callback needs its own copy because the view
    // ends with this function.
    const std::string area = m.area.toStdString();
    auto* row = new SwitchRow({.title = m.title,
                               .on = m.on,
                               .onChanged =
                                   [place, target, area](bool on) {
                                     if (place && target)
                                       runAct(place, *target, GameCommand::delegate(area, on));
                                   },
                               .color = argb(m.color)},
                              tile);
    row->setObjectName(QStringLiteral("delegate-") + m.area);
    // The switch shows the stored set: it moves back until the state holds the change.
    const QPointer<SwitchRow> shown(row);
    // This is the value at the time of building. Once the state has changed, a rebuild brings a
    // new switch with the new value.
    const bool stored = m.on;
    connect(row, &QAbstractButton::toggled, row, [shown, stored] {
      if (shown) shown->setOn(stored);
    });
    line->addWidget(row, 1);
    inside->addLayout(line);
    // The whole description, wrapped: the switch's own subtitle keeps to one line.
    QLabel* description =
        wrappedLabel(m.description, 12, 500, Kit::grey,
                     QStringLiteral("minister-") + m.area + QStringLiteral("-description"), tile);
    description->setContentsMargins(12, 0, 12, 0);
    inside->addWidget(description);
    column->addWidget(tile);
  }

  column->addWidget(new SectionTitle(QStringLiteral("تقرير الوزراء: ماذا فعلوا"), iconNamed("assignment"),
                                     nullptr, argb(Kit::sky), page));
  if (view.emptyLog) {
    column->addWidget(
        wrappedLabel(*view.emptyLog, 12.5, 500, Kit::grey, QStringLiteral("ministers-log-empty"), page));
  }
  // Rows are numbered by place, newest first, so a name such as ministers-log-0 passes to another
  // entry when a report is added.
  for (std::size_t i = 0; i < view.log.size(); ++i) {
    const MinisterLogView& entry = view.log[i];
    auto* row = new QWidget(page);
    row->setObjectName(QStringLiteral("ministers-log-") + QString::number(i));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 2, 4, 2);
    line->setSpacing(8);
    // Aligned to the top, the mark stays beside the first line when a report wraps over several.
    line->addWidget(new IconView(iconNamed("check_circle"), 16, argb(Kit::green), row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(
        wrappedLabel(entry.text, 12.5, 600, 0xFFFFFFFF, row->objectName() + QStringLiteral("-text"), row));
    texts->addWidget(plainLabel(entry.date, 11, 500, argb(Kit::grey), row));
    line->addLayout(texts, 1);
    column->addWidget(row);
  }
  // The stretch takes up the height left on a tall sheet, so the tiles are not pulled apart.
  column->addStretch(1);
  // Handed over last, when the page is complete: its full height is then known as the scroll
  // position is restored.
  scroll_->setPage(page);
}

// The body is made inside the callback, with the controller the panel passes in, and not before
// the panel asks for it. `done` is moved on to the panel.
void showMinisters(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.7,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("ministers-sheet"), {.title = QStringLiteral("الوزراء"),
                                                                  .icon = iconNamed("account_tree"),
                                                                  .iconColor = argb(Kit::sky),
                                                                  .child = new Ministers(controller)});
      },
      std::move(done));
}

// Ties the ShowMinisters entry to the function above, which lets the sheet be opened through the
// navigator.
void registerMinisters(Navigator& navigator) {
  addGameEntry<ShowMinisters>(navigator, showMinisters);
}

}  // namespace dravik
