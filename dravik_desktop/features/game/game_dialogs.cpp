/*
 * Builds modal notices as a column of widgets inside a DialogRoute: icon, title, body and a
 * closing button. Most go through oneButton, then add their text, then addButton, then shown;
 * since each step appends to the same column, the order of calls is the order on screen. The
 * council note assembles its column itself because its button differs. The caller's callback is
 * handed to the route when it is created, and the button only closes the route.
 */
#include "features/game/game_dialogs.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/proposals.h"

namespace dravik {
namespace {

// Hands back the label it was given, so a label can be created, styled and added in one
// expression.
QLabel* centred(QLabel* label, const QString& name) {
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

/// The frame every dialog here shares: icon, title, body, one button that closes it.
struct OneButton {
  // Plain pointers for the building steps to share; the struct is a local of each show function
  // and owns nothing.
  DialogRoute* route;
  QBoxLayout* content;
  QWidget* box;
};

// Makes the route and the head of the dialog, leaving the column open for the body. `done` may be
// empty, and whatever value the route closes with is ignored.
OneButton oneButton(Icon icon, QColor iconColor, const QString& title, std::function<void()> done) {
  auto* route = new DialogRoute(false, [done = std::move(done)](const QVariant&) {
    if (done) done();
  });
  QBoxLayout* content = route->content();
  QWidget* box = route->box();
  content->addWidget(new IconView(icon, 36, iconColor, box), 0, Qt::AlignHCenter);
  content->addSpacing(8);
  content->addWidget(centred(plainLabel(title, 17, 900, Qt::white, box), QStringLiteral("dialog-title")));
  content->addSpacing(12);
  return {route, content, box};
}

void addText(const OneButton& d, const QString& text) {
  QLabel* body = plainLabel(text, 13, 400, Qt::white, d.box);
  body->setObjectName(QStringLiteral("dialog-text"));
  body->setWordWrap(true);
  d.content->addWidget(body);
}

void addButton(const OneButton& d, const QString& label, Icon icon = {}) {
  d.content->addSpacing(18);
  // The pointer is copied out because the button's action runs long after `d`, a local of the
  // caller, has ended.
  DialogRoute* route = d.route;
  auto* button =
      new PrimaryButton({.label = label, .action = [route] { route->close(); }, .icon = icon}, d.box);
  button->setObjectName(QStringLiteral("dialog-ok"));
  d.content->addWidget(button, 0, Qt::AlignHCenter);
}

// Must come last, when the column is complete. It turns the yes or no of showDialogRoute into the
// pointer or null that the callers return.
DialogRoute* shown(QWidget* context, DialogRoute* route) {
  return showDialogRoute(context, route) ? route : nullptr;
}

/// The council note's frame: the dialog's box with an amber border.
class AmberFrame : public QWidget {
 public:
  // The frame covers the whole box, button included; without this attribute it would take the
  // clicks meant for what lies under it.
  explicit AmberFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(argb(Kit::amber), 1.5));
    painter.setBrush(Qt::NoBrush);
    // Half of the 1.5 pen is 0.75, so this inset keeps the full stroke inside the widget instead
    // of having its outer half clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
  }
};

/// Keeps the border on top of the box at the box's size.
class FrameFollower : public QObject {
 public:
  // Being a child of the box, the follower is deleted with it, so nobody needs to keep the
  // pointer.
  FrameFollower(QWidget* box, QWidget* frame) : QObject(box), frame_(frame) { box->installEventFilter(this); }

 protected:
  // The frame is in no layout, so this is what gives it its size. It is raised again at each
  // resize to stay above its siblings, and the false result lets the box handle the event as
  // usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      frame_->setGeometry(static_cast<QWidget*>(watched)->rect());
      frame_->raise();
    }
    return false;
  }

 private:
  QWidget* frame_;
};

}  // namespace

// Only the maintenance code reads `until`; a notice with another code gets the advice to update.
// The time is passed in rather than read here, so the same input gives the same text.
QString kickText(const ClosingNotice& notice, const QDateTime& nowUtc) {
  QString text = notice.msg;
  if (notice.code == QLatin1String("maintenance")) {
    // Tries the form with milliseconds first, then the one without. If neither parses, the return
    // time is left out and the rest of the text stands.
    QDateTime until = QDateTime::fromString(notice.until, Qt::ISODateWithMs);
    if (!until.isValid()) until = QDateTime::fromString(notice.until, Qt::ISODate);
    if (until.isValid()) {
      const qint64 minutes = nowUtc.secsTo(until) / 60;  // truncated toward zero
      // Under one full minute, or past the time, the text promises moments. Otherwise one is added
      // so that the cut-off seconds do not make the promise too short: 150 seconds give 2 whole
      // minutes and are shown as 3.
      text += QStringLiteral("\n\n") + (minutes <= 0
                                            ? QStringLiteral("نعود خلال لحظات")
                                            : QStringLiteral("نعود بعد ") + QString::number(minutes + 1) +
                                                  QStringLiteral(" دقيقة تقريباً"));
    }
    text += QStringLiteral("\n\nلا تقلق: زمن الجولة متوقف أثناء الصيانة ولن تخسر شيئاً.");
  } else {
    text += QStringLiteral("\n\nحمّل آخر إصدار من شاشة «لعب أونلاين» ← «المحاكاة».");
  }
  return text;
}

DialogRoute* showKickDialog(QWidget* context, const ClosingNotice& notice, const QDateTime& nowUtc,
                            std::function<void()> done) {
  // A single test picks both icon and title; a code other than maintenance is presented as a
  // required update.
  const bool maintenance = notice.code == QLatin1String("maintenance");
  const OneButton d = oneButton(
      iconNamed(maintenance ? "engineering" : "system_update"), argb(Kit::amber),
      maintenance ? QStringLiteral("اللعبة في صيانة") : QStringLiteral("تحديث مطلوب"), std::move(done));
  addText(d, kickText(notice, nowUtc));
  addButton(d, QStringLiteral("حسناً"));
  return shown(context, d.route);
}

// The note's length is unknown, so its text sits in a scroll area while the sender above and the
// button below stay in view.
DialogRoute* showCouncilNote(QWidget* context, GameController& controller, const LeaderMessage& note,
                             std::function<void()> done) {
  auto* route = new DialogRoute(false, [done = std::move(done)](const QVariant&) {
    if (done) done();
  });
  QBoxLayout* content = route->content();
  QWidget* box = route->box();
  content->addWidget(new IconView(iconNamed("gavel"), 36, argb(Kit::amber), box), 0, Qt::AlignHCenter);
  content->addSpacing(8);
  content->addWidget(centred(plainLabel(QStringLiteral("بيان رئيس مجلس الأمن"), 17, 900, Qt::white, box),
                             QStringLiteral("dialog-title")));
  const auto& countries = controller.sim().atlas().countries;
  // The sender is an index into the atlas; one outside the list leaves the name line empty instead
  // of reading past the end.
  const QString sender = note.from >= 0 && static_cast<std::size_t>(note.from) < countries.size()
                             ? QString::fromStdString(countries[static_cast<std::size_t>(note.from)].nameAr)
                             : QString();
  content->addWidget(
      centred(plainLabel(sender, 13, 700, argb(Kit::amber), box), QStringLiteral("council-note-from")));
  content->addSpacing(12);

  // Created without a parent because setWidget below makes the scroll area its owner.
  QLabel* text = centred(plainLabel(QString::fromStdString(note.text), 13, 400, Qt::white),
                         QStringLiteral("council-note-text"));
  auto* scroll = new QScrollArea(box);
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the label take the width of the viewport, so that long text wraps and grows downward; the
  // horizontal bar can then stay off.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("background: transparent;"));
  scroll->setWidget(text);
  // Short notes take only the height they need; beyond 320 pixels the text scrolls.
  scroll->setMaximumHeight(320);
  content->addWidget(scroll);
  content->addSpacing(18);
  auto* close = new PrimaryButton(
      {.label = QStringLiteral("إغلاق"), .action = [route] { route->close(); }, .icon = Icons::close}, box);
  close->setObjectName(QStringLiteral("close-council-note"));
  content->addWidget(close, 0, Qt::AlignHCenter);

  // The box is the parent of both objects and deletes them. The follower has to be in place before
  // the box gets its final size, hence before the dialog is shown.
  new FrameFollower(box, new AmberFrame(box));
  return shown(context, route);
}

// The text is shown as it comes, in a plain label with no scroll area, so the dialog grows with
// it.
DialogRoute* showAnnouncement(QWidget* context, const QString& text, std::function<void()> done) {
  const OneButton d =
      oneButton(iconNamed("campaign"), argb(Kit::amber), QStringLiteral("إعلان منبثق"), std::move(done));
  QLabel* body = centred(plainLabel(text, 14, 500, Qt::white, d.box), QStringLiteral("announcement-text"));
  d.content->addWidget(body);
  addButton(d, QStringLiteral("حسناً"));
  new FrameFollower(d.box, new AmberFrame(d.box));
  return shown(context, d.route);
}

DialogRoute* showRoundOver(QWidget* context, const std::vector<RoundResult>& results,
                           const QString& countryAr, const std::optional<QString>& playerName, bool friends,
                           std::function<void()> done) {
  const OneButton d = oneButton(iconNamed("emoji_events"), argb(Kit::amber), QStringLiteral("انتهت الجولة!"),
                                std::move(done));
  auto* body = new QWidget(d.box);
  body->setObjectName(QStringLiteral("round-results"));
  body->setFixedWidth(360);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  // Finds the first result for the player's country. When a name is given it must match too, which
  // tells apart several players listed under one country.
  const auto own = std::find_if(results.begin(), results.end(), [&](const RoundResult& r) {
    return r.countryAr == countryAr && (!playerName || r.name == *playerName);
  });
  // With no match the line is simply left out and the table still appears.
  if (own != results.end()) {
    QString line = QStringLiteral("مركزك: ") + QString::number(own->place);
    if (!own->title.isEmpty()) line += QStringLiteral(" — لقب \"") + own->title + u'"';
    QLabel* mine = plainLabel(line, 14, 800, argb(Kit::amber), body);
    mine->setObjectName(QStringLiteral("round-own-line"));
    mine->setWordWrap(true);
    column->addWidget(mine);
  }
  // The table stops at ten rows, but the search above covers all results: a player in place 14 is
  // missing from the table and still reads the place in the own line.
  const std::size_t shownRows = std::min<std::size_t>(results.size(), 10);
  // Rows keep the order of `results`; nothing is sorted here, and the number shown is the place
  // stored in the result, not the row index.
  for (std::size_t i = 0; i < shownRows; ++i) {
    const RoundResult& r = results[i];
    auto* row = new QWidget(body);
    row->setObjectName(QStringLiteral("round-row-%1").arg(i));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(10);
    line->addWidget(plainLabel(QString::number(r.place), 14, 900, Qt::white, row));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    QLabel* title = plainLabel(r.name + QStringLiteral(" — ") + r.countryAr, 13, 700, Qt::white, row);
    title->setObjectName(QStringLiteral("round-row-title"));
    names->addWidget(title);
    if (!r.title.isEmpty()) names->addWidget(plainLabel(r.title, 11.5, 600, argb(Kit::amber), row));
    // The stretch gives the names all spare width, which pushes the score to the far edge of the
    // row.
    line->addLayout(names, 1);
    line->addWidget(plainLabel(Fmt::count(r.score), 13, 700, argb(Kit::grey), row));
    column->addWidget(row);
  }
  d.content->addWidget(body, 0, Qt::AlignHCenter);
  // `friends` changes nothing but this label; what follows the dialog is up to `done`.
  addButton(d, friends ? QStringLiteral("العودة") : QStringLiteral("إلى الجولة الجديدة"));
  return shown(context, d.route);
}

// The country's name goes into the title only; the body is fixed text.
DialogRoute* showFallenDialog(QWidget* context, const QString& countryAr, std::function<void()> done) {
  const OneButton d =
      oneButton(iconNamed("flag"), argb(Kit::red), QStringLiteral("سقطت ") + countryAr, std::move(done));
  addText(
      d,
      QStringLiteral(
          "احتُلت كل أراضي دولتك ولم يكن معك في الحرب حليف يؤوي حكومتك في المنفى، فسقطت دولتك. إن كان "
          "التسجيل في الجولة ما زال مفتوحاً فأعد فتح اللعبة لتأخذ دولة جديدة. ولم تخرج من الجولة: تستطيع أن "
          "تصير مستشاراً لدولة أخرى أو جنرالاً مرتزقاً يقود جيوشها: اطلب من قائدها رمز «فريق الحكم»، ثم من "
          "شاشة الجولة اختر الانضمام لفريق حكم واكتب الرمز، وإن منحك صلاحية الجيش قدت جيوشه.\n\n"
          "نصيحة للجولة القادمة: التحالفات تنقذك، فالدولة التي يقاتل حلفاؤها معها في الحرب تبقى حكومتها في "
          "المنفى حتى يحرروا أرضها."));
  addButton(d, QStringLiteral("حسناً"));
  return shown(context, d.route);
}

// Built like the fallen dialog, for a player who stays in the round as a refugee; the button names
// the place the player moves to.
DialogRoute* showRefugeeDialog(QWidget* context, const QString& countryAr, std::function<void()> done) {
  const OneButton d =
      oneButton(iconNamed("night_shelter"), argb(Kit::teal),
                QStringLiteral("سقطت ") + countryAr + QStringLiteral(": أنت لاجئ سياسي"), std::move(done));
  addText(d,
          QStringLiteral(
              "احتُلت كل أراضي دولتك، فانتقلت إلى «دولة اللجوء السياسي»: لا يستطيع أحد مهاجمتك هناك، وتكتب في "
              "المنبر الدولي باسم «لاجئ سياسي» وتراسل القادة.\n\n"
              "اطلب من حلفائك تحرير أرضك: كل من يحرر جزءاً منها يختار في ما حرره إعادته إليك أو ضمه لنفسه. إن "
              "أعاد لك أحدهم شيئاً تعود دولتك، ولا تخرج من الجولة نهائياً إلا إن ضمّ الجميع ما حرروه."));
  addButton(d, QStringLiteral("دولة اللجوء السياسي"));
  return shown(context, d.route);
}

}  // namespace dravik
