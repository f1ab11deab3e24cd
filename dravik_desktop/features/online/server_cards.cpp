/*
 * Turns the server's version, maintenance and announcement objects, and the list of rounds, into
 * the cards shown to the player. The decisions and wording are made in plain functions that build
 * no widgets, such as maintenanceModel, updateModel and howRoundsWorkLines; the card constructors
 * then lay the results out once. The JSON is read leniently: a missing field or one of the wrong
 * type becomes 0, empty text or a skipped entry. For the rules card, roundRoads and roundFigures
 * first reduce the rounds to which ways in exist and which figures they share, and
 * howRoundsWorkLines picks and rewords its sentences from that.
 */
#include "features/online/server_cards.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <boost/json.hpp>

#include <chrono>
#include <cmath>
#include <string_view>

#include "core/qt_text.h"
#include "core/server_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/web_link.h"
#include "ui/format.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// Colours are written as ARGB with the opaque alpha byte first.
constexpr unsigned int kCardSilver = 0xFFCBD5E1;
constexpr unsigned int kCardText = 0xFFE2E8F0;
constexpr unsigned int kCardBlue = 0xFF60A5FA;

// An absent or non-numeric field reads as 0, so a version object without build numbers is compared
// as build 0. Integers and fractions are both accepted.
double _cardNumber(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_number() ? v->to_number<double>() : 0.0;
}

// A field that is not a string gives the same empty text as a missing one, so callers need just
// the isEmpty test.
QString _cardText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? qtext(std::string_view(v->get_string())) : QString();
}

void _cardFrame(QWidget* w, const QColor& fill, const QColor& border) {
  QPainter painter(w);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(fill);
  painter.setPen(QPen(border, 1.2));
  // The outline is centred on the path, so half of the 1.2 pen falls outside it. The inset of 0.6
  // keeps the whole stroke within the widget, where it would otherwise be clipped.
  painter.drawRoundedRect(QRectF(w->rect()).adjusted(0.6, 0.6, -0.6, -0.6), 16, 16);
}

// Constructing the layout with the card installs it there, so the card owns it and callers must
// not set another.
QVBoxLayout* _cardColumn(QWidget* card, int spacing) {
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(spacing);
  return column;
}

// An icon and a text beside it, the text wrapping.
QWidget* _cardIconRow(QWidget* parent, Icon icon, double iconSize, unsigned int iconColor, QLabel* text,
                      const QString& iconName) {
  auto* row = new QWidget(parent);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);
  auto* view = new IconView(icon, iconSize, argb(iconColor), row);
  view->setObjectName(iconName);
  // Aligned to the top so that the icon stays beside the first line when the text wraps over
  // several.
  line->addWidget(view, 0, Qt::AlignTop);
  // Callers create the label without a parent; from here the row owns it and deletes it.
  text->setParent(row);
  line->addWidget(text, 1);
  return row;
}

// The standard round the rules' lines are worded for.
constexpr std::chrono::hours kStandardLength{30 * 24};
// Compared exactly with a round's own hours; any other value replaces the standard sentence.
constexpr double kStandardProtectionHours = 48;

// The rules that hold for every round, after the ways in.
const std::vector<RuleLine>& _steadyRuleLines() {
  // Built on first use and then shared, so callers copy the lines before changing them. The icon
  // names are also keys: howRoundsWorkLines finds the length and protection lines by
  // "calendar_month" and "shield_moon", and renaming either here would stop its rewording.
  static const std::vector<RuleLine> lines = {
      {"calendar_month", qtext("كل جولة تدوم 30 يوماً حقيقياً في عالم واحد مشترك بين كل اللاعبين.")},
      {"casino", qtext("عند الانضمام تحصل على دولة عشوائية، والكل يبدأ بنفس الشروط تماماً: نفس الاقتصاد "
                       "والسكان، خزينة 1 تريليون "
                       "دولار بلا ديون ودخل موجب، ونفس البحث والجيش والمنشآت.")},
      {"stars", qtext("الترتيب بنقاط الموسم: نمو اقتصادك من نقطة بدايتك، الأراضي، المعارك، العمليات، "
                      "المعاهدات، العلوم ورفاه "
                      "شعبك.")},
      {"shield_moon", qtext("حماية البداية: يومان حقيقيان لا يهاجمك فيهما أحد.")},
      {"schedule",
       qtext("الزمن يمشي على الخادم حتى وأنت خارج اللعبة. إن غبت 3 أيام تدير الحكومة دولتك مؤقتاً.")},
      {"handshake",
       qtext("تحالف مع اللاعبين أو حاربهم: المعاهدات والسلام بين البشر تحتاج موافقة الطرف الآخر.")},
      {"emoji_events",
       qtext(
           "في النهاية يفوز أصحاب أعلى نقاط الموسم: الأوائل العشرة بالجوائز، مع ألقاب وأوسمة تبقى في ملفك.")},
  };
  return lines;
}

}  // namespace

UtcTime utcNow() {
  // The system clock's own tick differs between platforms; the cast brings it to microseconds.
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

GateKind gateKind(const json::object& version) {
  // Maintenance is tested first, so it wins when the build is also too old.
  const json::value* maintenance = version.if_contains("maintenance");
  if (maintenance && maintenance->is_object()) {
    const json::value* on = maintenance->get_object().if_contains("on");
    // Only a JSON boolean true closes the gate; a 1 or the string "true" does not.
    if (on && on->is_bool() && on->get_bool()) return GateKind::maintenance;
  }
  // minBuild is the oldest build still admitted, so a client exactly at that number passes.
  if (_cardNumber(version, "minBuild") > kClientBuild) return GateKind::update;
  return GateKind::none;
}

QWidget* gateOf(const json::object& version, QWidget* parent) {
  switch (gateKind(version)) {
    case GateKind::maintenance:
      // The lookup relies on gateKind, which answers maintenance only after finding this key with
      // an object in it.
      return new MaintenanceCard(version.at("maintenance").get_object(), utcNow(), parent);
    case GateKind::update: {
      // Nothing to see: the update banner above says why the rounds are gone.
      auto* empty = new QWidget(parent);
      // The update gate is a real widget of zero height and not null, so a caller can tell it from
      // the case with no gate.
      empty->setObjectName(QStringLiteral("update-gate"));
      empty->setFixedHeight(0);
      return empty;
    }
    case GateKind::none:
      break;
  }
  // Null means that nothing blocks the rounds.
  return nullptr;
}

bool showsUpdate(const json::object& version) {
  // Tests the newest build, unlike the gate, which tests the lowest one admitted: a client at
  // build 7 with build 9 and minBuild 5 sees the banner and can still play.
  return _cardNumber(version, "build") > kClientBuild;
}

bool showsAnnouncement(const json::object& announcement) {
  const json::value* prizes = announcement.if_contains("prizes");
  // A title or a non-empty prize list is enough on its own; a body alone does not make an
  // announcement appear.
  return !_cardText(announcement, "title").isEmpty() ||
         (prizes && prizes->is_array() && !prizes->get_array().empty());
}

MaintenanceModel maintenanceModel(const json::object& maintenance, UtcTime now) {
  MaintenanceModel m;
  m.message = _cardText(maintenance, "message");
  // Stays 0 when the end time is missing or cannot be parsed, which leads to the "in moments"
  // wording.
  std::int64_t minutes = 0;
  if (const std::optional<UtcTime> until = parseUtcTime(_cardText(maintenance, "until").toStdString()))
    minutes = std::chrono::duration_cast<std::chrono::minutes>(*until - now).count();
  // duration_cast drops the seconds, and the added 1 makes up for them: 10 minutes 30 seconds
  // counts as 10 and is shown as 11. Under a minute, or an end already past, gives the "in
  // moments" text.
  m.back = minutes < 1 ? qtext("نعود خلال لحظات")
                       : qtext("نعود بعد ") + QString::number(minutes + 1) + qtext(" دقيقة تقريباً");
  return m;
}

UpdateModel updateModel(const json::object& version) {
  UpdateModel m;
  // The same test as the update gate, so the banner turns red and says the update is required
  // exactly when the build is too old to play.
  m.required = _cardNumber(version, "minBuild") > kClientBuild;
  m.color = m.required ? Kit::red : Kit::green;
  // Reduced to one line because it is placed inside the title.
  const QString name = oneLineText(_cardText(version, "version"));
  m.title = m.required ? qtext("يجب تحديث اللعبة للعب (النسخة ") + name + QStringLiteral(")")
                       : qtext("تحديث جديد متاح: النسخة ") + name;
  m.notes = _cardText(version, "notes");
  // A server without a certificate offers its download over http.
  if (const std::optional<QUrl> url = webLink(_cardText(version, "url"), WebSchemes::httpOrHttps))
    m.url = *url;
  return m;
}

AnnouncementModel announcementModel(const json::object& announcement) {
  AnnouncementModel m;
  m.title = oneLineText(_cardText(announcement, "title"));
  // An announcement can be shown for its prizes alone, so an untitled one gets a general heading.
  if (m.title.isEmpty()) m.title = qtext("إعلان");
  m.body = _cardText(announcement, "body");
  const json::value* prizes = announcement.if_contains("prizes");
  if (prizes && prizes->is_array()) {
    for (const json::value& prize : prizes->get_array()) {
      if (!prize.is_string()) continue;
      // The place is the number of prizes accepted so far, so an entry that is not a string is
      // skipped without using up a trophy colour. Index 0 gets amber, 1 and 2 silver, and the rest
      // grey.
      const std::size_t place = m.prizes.size();
      const unsigned int trophy = place == 0 ? Kit::amber : place <= 2 ? kCardSilver : Kit::grey;
      m.prizes.push_back({oneLineText(qtext(std::string_view(prize.get_string()))), trophy});
    }
  }
  return m;
}

RoundRoads roundRoads(const std::vector<const RoundInfo*>& rounds, UtcTime now) {
  RoundRoads roads;
  for (const RoundInfo* round : rounds) {
    // Each round counts for one road at most, tested in this order: open registration, then late
    // entry, then merely running. The pointers are dereferenced directly and must not be null.
    if (round->reg)
      roads.registration = true;
    else if (round->canRegister(now))
      roads.late = true;
    else if (round->remaining(now).count() > 0)
      roads.running = true;
  }
  return roads;
}

RoundFigures roundFigures(const std::vector<const RoundInfo*>& rounds) {
  RoundFigures figures;
  bool first = true;
  for (const RoundInfo* r : rounds) {
    if (!r) continue;
    // A round whose end is not after its start has no usable length and is treated as unknown.
    const std::optional<std::chrono::microseconds> length =
        r->end > r->start ? std::optional(r->end - r->start) : std::nullopt;
    if (first) {
      // The first round sets the figures that the others are compared with.
      figures = {length, r->prot};
      first = false;
      continue;
    }
    // A figure survives only if all the rounds agree on it, and once dropped it cannot return.
    // Lengths of 30, 7 and 7 days end as none, because the empty value differs from the last 7 as
    // well.
    if (figures.length != length) figures.length.reset();
    if (figures.protectionHours != r->prot) figures.protectionHours.reset();
  }
  return figures;
}

std::vector<RuleLine> howRoundsWorkLines(const RoundRoads& roads, const RoundFigures& figures) {
  std::vector<RuleLine> lines;
  if (roads.registration)
    lines.push_back(
        {"how_to_reg",
         qtext("يُفتح التسجيل قبل بدء الجولة بـ48 ساعة. سجّل ببياناتك الحقيقية فتبدأ الجولة لكل المسجلين في "
               "اللحظة نفسها عند الموعد المحدد.")});
  if (roads.late)
    lines.push_back(
        {"lock_clock",
         qtext("بعد انطلاق الجولة يبقى التسجيل مفتوحاً 24 ساعة فقط، وتبدأ اللعب فوراً. بعدها تُغلق الجولة "
               "وتنتظر الجولة القادمة.")});
  // Joining a running round is explained only when neither registration nor late entry is
  // available.
  if (roads.running && !roads.registration && !roads.late)
    lines.push_back({"login", qtext(kJoinRunningRuleText)});
  // Marks where the fixed lines begin, so the loop below leaves the ways in untouched.
  const std::size_t steady = lines.size();
  lines.insert(lines.end(), _steadyRuleLines().begin(), _steadyRuleLines().end());
  // The round's own figures where it is not the standard one: a short match does not last 30 days.
  for (std::size_t i = steady; i < lines.size(); ++i) {
    RuleLine& line = lines[i];
    // Compared as a string_view, so the characters are matched and not the addresses of two
    // literals.
    const std::string_view icon = line.icon;
    // Unknown or differing lengths leave the standard sentence in place.
    if (icon == "calendar_month" && figures.length && *figures.length != kStandardLength) {
      line.text = qtext("تدوم الجولة ") + remainingText(*figures.length) +
                  qtext(" من الزمن الحقيقي في عالم واحد مشترك بين كل اللاعبين.");
    } else if (icon == "shield_moon" && figures.protectionHours &&
               *figures.protectionHours != kStandardProtectionHours) {
      // An hour is 3.6e9 microseconds, so 1.5 hours becomes 5.4e9. Zero or negative hours switch
      // to the sentence saying there is no protection.
      const double hours = *figures.protectionHours;
      line.text = hours > 0 ? qtext("حماية البداية: ") +
                                  remainingText(std::chrono::microseconds(std::llround(hours * 3.6e9))) +
                                  qtext(" من الزمن الحقيقي لا يهاجمك فيها أحد.")
                            : qtext("لا حماية في بداية هذه الجولة: يمكن لأي لاعب أن يهاجمك من يومها الأول.");
    }
  }
  return lines;
}

// ---- MaintenanceCard

MaintenanceCard::MaintenanceCard(const json::object& maintenance, UtcTime now, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("maintenance-card"));
  // The waiting time is worded once, from the given moment; the card does not count down, and a
  // new one is needed for a fresh figure.
  const MaintenanceModel m = maintenanceModel(maintenance, now);
  QVBoxLayout* column = _cardColumn(this, 10);
  // Replaces the margins that _cardColumn has just set, giving this card more room.
  column->setContentsMargins(18, 22, 18, 20);
  auto* icon = new IconView(iconNamed("engineering"), 56, argb(Kit::amber), this);
  icon->setObjectName(QStringLiteral("maintenance-icon"));
  column->addWidget(icon, 0, Qt::AlignHCenter);
  column->addWidget(centredLabel(wrappedLabel(qtext("اللعبة في صيانة حالياً"), 18, 900, 0xFFFFFFFF,
                                              QStringLiteral("maintenance-title"), this)));
  column->addWidget(
      centredLabel(wrappedLabel(m.message, 14, 500, kCardText, QStringLiteral("maintenance-message"), this)));
  column->addWidget(
      centredLabel(wrappedLabel(m.back, 14, 800, Kit::amber, QStringLiteral("maintenance-back"), this)));
  column->addWidget(centredLabel(
      wrappedLabel(qtext("زمن الجولة متوقف أثناء الصيانة، فلن يخسر أحد شيئاً. اسحب الشاشة للأسفل للتحديث."),
                   12.5, 500, Kit::grey, QStringLiteral("maintenance-note"), this)));
}

void MaintenanceCard::paintEvent(QPaintEvent*) {
  _cardFrame(this, eraCardColor(), withAlpha(Kit::amber, 0.55));
}

// ---- UpdateBanner

bool UpdateBanner::openExternally(const QUrl& url) {
  return openWebLink(url);
}

// The model is worked out once and kept, because painting and the download need its colour and
// link after the JSON is gone.
UpdateBanner::UpdateBanner(const json::object& version, QWidget* parent, Opener opener)
    : QWidget(parent), model_(updateModel(version)), opener_(std::move(opener)) {
  setObjectName(QStringLiteral("update-banner"));
  QVBoxLayout* column = _cardColumn(this, 8);
  column->addWidget(
      wrappedLabel(model_.title, 14.5, 800, model_.color, QStringLiteral("update-title"), this));
  if (!model_.notes.isEmpty())
    column->addWidget(wrappedLabel(model_.notes, 12.5, 500, kCardText, QStringLiteral("update-notes"), this));
  // Without an accepted link there is no button, and the banner only informs.
  if (!model_.url.isEmpty()) {
    // The action captures this, which holds because the button is a child of the banner and is
    // destroyed with it.
    auto* download = new GhostButton({.label = qtext("حمّل التحديث"),
                                      .action = [this] { openDownload(); },
                                      .icon = iconNamed("download"),
                                      .color = argb(model_.color),
                                      .compact = true},
                                     this);
    download->setObjectName(QStringLiteral("update-download"));
    column->addWidget(download, 0, Qt::AlignLeading);
  }
}

void UpdateBanner::openDownload() {
  if (model_.url.isEmpty()) return;
  // An opener that is missing or returns false leads to the fallback below, which hands the player
  // the link through the clipboard.
  if (opener_ && opener_(model_.url)) return;
  // A banner that is no longer visible leaves the clipboard alone and shows no message.
  if (!isVisible()) return;
  QGuiApplication::clipboard()->setText(model_.url.toString());
  showToast(this, qtext("نُسخ رابط التحميل، افتحه في المتصفح"));
}

void UpdateBanner::paintEvent(QPaintEvent*) {
  // Fill and border share the model's colour, so a required update tints the whole card red.
  _cardFrame(this, withAlpha(model_.color, 0.12), withAlpha(model_.color, 0.7));
}

// ---- AnnouncementCard

AnnouncementCard::AnnouncementCard(const json::object& announcement, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("announcement-card"));
  const AnnouncementModel m = announcementModel(announcement);
  QVBoxLayout* column = _cardColumn(this, 8);
  // Created without a parent because _cardIconRow takes it over.
  auto* title = wrappedLabel(m.title, 15, 900, Kit::amber, QStringLiteral("announcement-title"), nullptr);
  column->addWidget(
      _cardIconRow(this, iconNamed("campaign"), 22, Kit::amber, title, QStringLiteral("announcement-icon")));
  if (!m.body.isEmpty())
    column->addWidget(wrappedLabel(m.body, 13, 500, kCardText, QStringLiteral("announcement-body"), this));
  // Leaves before the prize heading is added, so it never stands above an empty list.
  if (m.prizes.empty()) return;
  column->addSpacing(2);
  column->addWidget(
      wrappedLabel(qtext("الجوائز"), 13, 800, 0xFFFFFFFF, QStringLiteral("announcement-prizes"), this));
  for (std::size_t i = 0; i < m.prizes.size(); ++i) {
    // The index goes into the object names, which keeps each prize's text and trophy findable
    // separately.
    const QString n = QString::number(i);
    auto* text = wrappedLabel(m.prizes[i].text, 13, 600, kCardText, QStringLiteral("announcement-prize-") + n,
                              nullptr);
    column->addWidget(_cardIconRow(this, iconNamed("emoji_events"), 18, m.prizes[i].trophy, text,
                                   QStringLiteral("announcement-trophy-") + n));
  }
}

void AnnouncementCard::paintEvent(QPaintEvent*) {
  _cardFrame(this, eraCardColor(), withAlpha(Kit::amber, 0.45));
}

// ---- HowRoundsWork

HowRoundsWork::HowRoundsWork(const RoundRoads& roads, QWidget* parent, const RoundFigures& figures)
    : QWidget(parent) {
  setObjectName(QStringLiteral("rules-card"));
  QVBoxLayout* column = _cardColumn(this, 9);
  column->addWidget(
      wrappedLabel(qtext("كيف تعمل الجولات؟"), 15, 900, 0xFFFFFFFF, QStringLiteral("rules-title"), this));
  // The lines are worded once here, so a change in the rounds needs a new card.
  const std::vector<RuleLine> lines = howRoundsWorkLines(roads, figures);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QString n = QString::number(i);
    auto* text =
        wrappedLabel(lines[i].text, 12.5, 500, kCardText, QStringLiteral("rules-line-") + n, nullptr);
    column->addWidget(
        _cardIconRow(this, iconNamed(lines[i].icon), 16, kCardBlue, text, QStringLiteral("rules-icon-") + n));
  }
}

void HowRoundsWork::paintEvent(QPaintEvent*) {
  paintThemeCard(this);
}

}  // namespace dravik
