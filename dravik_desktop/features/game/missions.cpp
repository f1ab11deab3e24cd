/*
 * Holds the fixed table of beginner steps and the card that presents the one the controller's
 * guide calls current. Each step joins its texts and icon to a predicate that reads the live game
 * state, the statistics counters or the guide's record of visited screens, so the steps keep no
 * progress of their own. The card asks the guide for its step and index on every rebuild, reduces
 * what it would show to a list of strings, and replaces its widgets when that list differs from
 * the last. Its buttons hand over to the focus actions, the guide sheet and the guide's hidden
 * flag.
 */
#include "features/game/missions.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/theme/accent_colors.h"
#include "features/game/focus_actions.h"
#include "features/game/guide_sheet.h"
#include "game/game_controller.h"
#include "ui/layout_reset.h"
#include "ui/tap_row.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// One occurrence is enough: 0 fails, 1 and 7 pass. Checks that look at a queue also ask a counter,
// so that a step can still pass once the queue has emptied again.
bool counted(const GameController& c, const char* counter) {
  return c.state().statOf(counter) >= 1;
}

// The returned check keeps the bare pointer and reads it at each call, so `key` must outlive the
// table; the callers here pass string literals.
GuideMission::Check visited(const char* key) {
  return [key](const GameController& c) { return c.guide().visited().contains(QString::fromLatin1(key)); };
}

// The order of the calls below is the order of the steps: the card prints the guide's index
// against this list's size. A step inserted in the middle shifts the number of those after it.
std::vector<GuideMission> makeDefs() {
  std::vector<GuideMission> defs;
  auto step = [&](const char* id, const char* title, MissionFocus focus, const char* icon, const char* how,
                  const char* why, GuideMission::Check check) {
    GuideMission d;
    d.id = QString::fromLatin1(id);
    d.title = QString::fromUtf8(title);
    d.howText = QString::fromUtf8(how);
    d.whyText = QString::fromUtf8(why);
    d.icon = iconNamed(icon);
    d.focus = focus;
    d.check = std::move(check);
    defs.push_back(std::move(d));
    // This pointer is good until the next step() call, whose push_back may move the whole vector.
    // Online variants must therefore be filled in right after the step they belong to.
    return &defs.back();
  };
  step("capital", "افتح خريطة العالم", MissionFocus::capital, "public",
       "اضغط زر «الخريطة» الأزرق، أول زر في الشريط السفلي. كبّر بإصبعين، والمس أي إقليم لترى بطاقته، ثم ارجع "
       "بزر "
       "السهم، أول الأزرار الدائرية على جانب الخريطة.",
       "الخريطة تفتح عند الحاجة فقط لتبقى اللعبة خفيفة. كل إقليم له سكان وموارد ومبانٍ.", visited("map"));
  GuideMission* time = step(
      "time", "شغّل الزمن", MissionFocus::speed, "play_arrow",
      "اضغط زر 1× في الأعلى. كل ثلاث ثوانٍ يمر يوم. اضغط زر الإيقاف متى شئت.",
      "لا شيء يحدث والوقت متوقف: الإنتاج والبناء والحروب كلها تحتاج الزمن.", [](const GameController& c) {
        // The step passes three days after the recorded start: with a start of 10 it passes on day
        // 13. While no start is recorded, `from` is today, so the test asks for today >= today + 3
        // and fails. The stat is a double, hence the rounding before whole days are compared.
        const GameState& s = c.state();
        const double* start = s.stats.get("missionStartDay");
        const std::int64_t from = start ? static_cast<std::int64_t>(std::round(*start)) : s.day;
        return s.day >= from + 3;
      });
  time->onlineHowText = QStringLiteral(
      "في الأونلاين لا يوجد تسريع: الزمن يمشي وحده على الخادم لكل اللاعبين بنفس السرعة، والساعة في الأعلى "
      "تعدّ حتى "
      "اليوم التالي.");
  time->onlineWhyText = QStringLiteral("العالم يتحرك حتى وأنت خارج اللعبة، فخطّط لما سيحدث وأنت غائب.");
  // The clock runs by itself on the server, so online there is nothing for the player to do and
  // the check passes at once.
  time->onlineCheck = [](const GameController&) { return true; };
  step("economy", "افهم ميزانيتك", MissionFocus::economy, "bar_chart",
       "اضغط \"الاقتصاد\" في الشريط السفلي واقرأ \"الحسابات اليومية\".",
       "الخزينة هي وقودك: إن كان الصافي اليومي سالباً فأنت تستدين كل يوم.", visited("economy"));
  step("resources", "اكتشف ثرواتك", MissionFocus::layers, "layers",
       "افتح الخريطة، ثم اضغط زر الطبقات على اليمين واختر \"الموارد\" لترى النفط والمعادن.",
       "المناجم والحقول تُبنى فقط حيث توجد الرواسب.", [](const GameController& c) {
         // Passes while the resources layer is on, or through the visited record when the map
         // shows another mode.
         return c.selection().mode() == MapMode::resources ||
                c.guide().visited().contains(QStringLiteral("resources"));
       });
  step(
      "build", "ابدأ أول مشروع", MissionFocus::build, "construction",
      "اضغط \"المنشآت\" في الشريط السفلي ← \"ابنِ جديداً\" ← اختر منشأة متاحة (مثل محطة كهرباء أو مزرعة) واضغط "
      "\"ابنِ\": نختار لك أفضل محافظة تلقائياً.",
      "المنشآت ترفع الناتج المحلي والإنتاج والوظائف، فتزيد ضرائبك.", [](const GameController& c) {
        // playerOf() may give null; the check then rests on the counter alone. The queue makes the
        // step pass as soon as a project starts, and the counter does so after one has finished.
        const CountryState* p = playerOf(c);
        return (p && !p->construction.empty()) || counted(c, "built");
      });
  step("research", "استثمر في العلم", MissionFocus::research, "science",
       "اضغط \"البحث\" في الإجراءات السريعة ← \"ابدأ\" على أي فرع (الاقتصاد خيار جيد للبداية).",
       "البحث يفتح مباني وأسلحة أقوى ويحسّن كل شيء تدريجياً.", [](const GameController& c) {
         // The same pair as for building: research under way now, or at least one technology
         // already counted.
         const CountryState* p = playerOf(c);
         return (p && !p->research.empty()) || counted(c, "techs");
       });
  step("event", "اتخذ قراراً", MissionFocus::events, "bolt",
       "عندما تظهر بطاقة حدث، اقرأ آثار كل خيار (الأخضر مفيد والأحمر مكلف) ثم اختر.",
       "لا يوجد خيار مثالي: كل قرار يوازن بين المال والرضا والعلاقات.",
       [](const GameController& c) { return counted(c, "eventsAnswered"); });
  step("army_select", "تفقّد جيشك", MissionFocus::armies, "shield",
       "اضغط \"الجيش\" ← \"التشكيلات\" ← اضغط على أحد الجيوش لترى تكوينه.",
       "الجيش المتوازن (مشاة ومدرعات ومدفعية ودفاع جوي) أقوى من مجموعة دبابات وحدها.",
       [](const GameController& c) {
         // Either an army is selected at this moment or the army screen is on record as visited,
         // so clearing the selection need not undo the step.
         return c.selection().selectedArmyId().has_value() ||
                c.guide().visited().contains(QStringLiteral("army"));
       });
  step("army_move", "حرّك جيشاً", MissionFocus::armies, "near_me",
       "اضغط \"تحريك\" بجانب أي جيش في الشاشة الرئيسية، أو افتح \"غرفة الحرب\" واضغط \"توزيع على الحدود\" "
       "لتوزيع كل "
       "الجيوش بضغطة واحدة. وإن كانت دولتك إقليماً واحداً فشكّل جيشاً جديداً من الاحتياط أو قسّم جيشاً من «الجيش» "
       "← «الجيوش» وتُحسب لك الخطوة.",
       "ضع جيوشك على الحدود المهددة: الجيش البعيد لا يدافع عن أحد.", [](const GameController& c) {
         const GameState& s = c.state();
         // There are three ways to pass: one of our armies is on the move, a move has been
         // counted, or the country controls one province or none and has made an army. The last is
         // for countries with nowhere of their own to march to; with two provinces, making an army
         // does not count.
         const bool moving = std::any_of(s.armies.begin(), s.armies.end(),
                                         [&](const Army& a) { return a.owner == s.player && a.moving(); });
         return moving || counted(c, "moves") ||
                (c.sim().index.controlled(s.player).size() <= 1 && counted(c, "armiesMade"));
       });
  step("recruit", "عزّز قواتك", MissionFocus::military, "precision_manufacturing",
       "اضغط \"الجيش\" ← \"الإنتاج والصفقات\" ← درّب جنوداً أو صنّع/اشترِ معدات.",
       "الدول الضعيفة تُغري الطامعين. لكن الجيش الكبير يكلف صيانة يومية.", [](const GameController& c) {
         // No counter stands behind this one: it is true while training, production or deliveries
         // hold something, and false without a player country.
         const CountryState* p = playerOf(c);
         return p && (!p->training.empty() || !p->production.empty() || !p->deliveries.empty());
       });
  step("diplomacy", "كوّن صداقات", MissionFocus::diplomacy, "handshake",
       "اضغط \"الدبلوماسية\" ← \"العلاقات\" ← اختر دولة صديقة ← \"زيارة رسمية\" أو \"اقتراح معاهدة\".",
       "الحلفاء يدافعون عنك، والتجارة الحرة ترفع دخلك.", [](const GameController& c) {
         const GameState& s = c.state();
         // The key packs two numbers, and the part above the thousands is compared with the
         // player. For player 12 the keys 12000 to 12999 match, as 12045 / 1000 gives 12. The
         // multiplier must agree with the code that writes the visits.
         for (const auto& [key, day] : s.visits)
           if (key / 1000 == s.player) return true;
         return counted(c, "treaties");
       });
  GuideMission* complete =
      step("complete", "افتتح مشروعك", MissionFocus::speed, "apartment",
           "شغّل الزمن بسرعة 3× أو 4× حتى يكتمل أول مبنى.", "المشاريع الكبيرة تأخذ شهوراً: خطط مبكراً.",
           [](const GameController& c) { return counted(c, "built"); });
  // Only the instructions differ online, since they speak of speed buttons. With no onlineCheck
  // set, the same "built" counter decides in both modes.
  complete->onlineHowText = QStringLiteral(
      "انتظر حتى يكتمل أول مبنى بدأت بناءه: الزمن يمشي وحده على الخادم، وتجد تقدّم المشاريع في شاشة "
      "الاقتصاد.");
  GuideMission* ranking =
      step("ranking", "اعرف موقعك في العالم", MissionFocus::ranking, "leaderboard",
           "اضغط دائرة ترتيبك (#) في بطاقة دولتك بالشاشة الرئيسية.",
           "هدفك تصدّر مؤشر القوة: الاقتصاد والجيش والدبلوماسية والعلم والرفاه والهيبة.", visited("ranking"));
  // Online the ranking entry opens the season sheet, which records its own visit.
  ranking->onlineCheck = visited("season");
  return defs;
}

}  // namespace

// The online text is used when there is both a session and a variant for it; a step without a
// variant shows its ordinary text online as well.
QString GuideMission::how(const GameController& controller) const {
  return controller.online().session() && onlineHowText ? *onlineHowText : howText;
}

// Chosen separately from how(), so a step can replace one text and keep the other, as "complete"
// does.
QString GuideMission::why(const GameController& controller) const {
  return controller.online().session() && onlineWhyText ? *onlineWhyText : whyText;
}

const std::vector<GuideMission>& missionDefs() {
  // Built on the first call and not changed afterwards, so references and pointers to a step stay
  // valid as long as the program runs.
  static const std::vector<GuideMission> defs = makeDefs();
  return defs;
}

MissionCard::MissionCard(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setObjectName(QStringLiteral("mission-card"));
  // The layout has to be installed before rebuild(), which takes it from layout() and casts it
  // without a test.
  new QVBoxLayout(this);
  layout()->setContentsMargins(12, 10, 12, 10);
  layout()->setSpacing(8);
  rebuild();
}

// The fold state is one of the strings rebuild() compares, so changing it is enough to get past
// the early return there.
void MissionCard::setExpanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  rebuild();
}

void MissionCard::rebuild() {
  auto* column = static_cast<QVBoxLayout*>(layout());
  const GuideMission* step = controller_.guide().current();
  const int index = controller_.guide().index();
  // Every game day asks again; the card is built anew only when its step or texts changed.
  QStringList look;
  // With no current step the list stays empty, which the comparison below treats as a case of its
  // own.
  if (step) {
    look << QString::number(index) << step->title << QString::number(step->icon.codepoint)
         << QString::number(static_cast<int>(step->focus)) << QString::number(expanded_);
    // These texts depend on the online session, so an open card is rebuilt when a session starts
    // or ends and the wording changes. A folded card does not show them and leaves them out.
    if (expanded_) look << step->how(controller_) << step->why(controller_);
  }
  // An empty list goes on even when it equals the last one: the layout is then cleared and the
  // function leaves at the test for a step, so a card without a step holds no widgets.
  if (look == shown_ && !look.isEmpty()) return;
  shown_ = look;
  clearLayout(column);
  if (!step) return;
  const int total = static_cast<int>(missionDefs().size());

  // A tap flips the fold through setExpanded(), which rebuilds the card, this header included.
  auto* header = new TapRow([this] { setExpanded(!expanded_); }, this);
  header->setObjectName(QStringLiteral("mission-header"));
  auto* head = new QHBoxLayout(header);
  head->setContentsMargins(0, 0, 0, 0);
  head->setSpacing(8);
  head->addWidget(new IconView(step->icon, 20, QColor::fromRgba(Kit::amber), header));
  // The index counts from 0 and the label from 1: index 4 of 13 steps reads 5/13.
  auto* number = new LineText(QStringLiteral("خطوة ") + QString::number(index + 1) + QStringLiteral("/") +
                                  QString::number(total) + QStringLiteral(": "),
                              13.5, 800, QColor::fromRgba(Kit::amber), header);
  number->setObjectName(QStringLiteral("mission-step"));
  head->addWidget(number);
  auto* title = new LineText(step->title, 13.5, 900, Qt::white, header);
  title->setObjectName(QStringLiteral("mission-title"));
  // The title takes the spare width, which keeps the fold arrow at the far end of the row.
  head->addWidget(title, 1);
  head->addWidget(new IconView(iconNamed(expanded_ ? "expand_less" : "expand_more"), 20,
                               QColor::fromRgba(Kit::grey), header));
  column->addWidget(header);
  if (!expanded_) return;

  // The bar measures the steps before the current one, not the current one itself: step 1 gives 0,
  // step 13 gives 12/13, about 0.92. Without the cast the integer division would give 0 for each
  // of them.
  column->addWidget(new MeterBar(static_cast<double>(index) / total, QColor::fromRgba(Kit::amber), 4, this));
  column->addWidget(
      wrappedLabel(step->how(controller_), 12.5, 600, 0xFFFFFFFF, QStringLiteral("mission-how"), this));
  column->addWidget(
      wrappedLabel(step->why(controller_), 12, 500, Kit::grey, QStringLiteral("mission-why"), this));
  auto* row = new QWidget(this);
  auto* buttons = new QHBoxLayout(row);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(8);
  // Copied so that the button opens the focus of the step it was built for, without going back to
  // the guide when pressed.
  const MissionFocus focus = step->focus;
  auto* show = new PrimaryButton({.label = QStringLiteral("أرني"),
                                  .action = [this, focus] { openFocus(this, controller_, focus); },
                                  .icon = iconNamed("touch_app"),
                                  .color = QColor::fromRgba(Kit::amber),
                                  .compact = true},
                                 row);
  show->setObjectName(QStringLiteral("mission-show"));
  buttons->addWidget(show);
  auto* all = new GhostButton({.label = QStringLiteral("كل الخطوات"),
                               .action = [this] { showGuide(this, controller_); },
                               .color = QColor::fromRgba(Kit::sky),
                               .compact = true},
                              row);
  all->setObjectName(QStringLiteral("mission-all"));
  buttons->addWidget(all);
  buttons->addStretch(1);
  // This sets the guide's flag and nothing else; the card neither hides nor rebuilds itself here.
  auto* hide = new GhostButton({.label = QStringLiteral("إخفاء"),
                                .action = [this] { controller_.guide().setHidden(true); },
                                .color = QColor::fromRgba(Kit::grey),
                                .compact = true},
                               row);
  hide->setObjectName(QStringLiteral("mission-hide"));
  buttons->addWidget(hide);
  column->addWidget(row);
}

QColor missionCardFill() {
  // The era's panel colour, so the card wears brown over the 1200 parchment.
  QColor fill = eraCardColor();
  // Only the fill is made translucent; the border gets an alpha of its own in paintEvent().
  fill.setAlphaF(0.9F);
  return fill;
}

void MissionCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor border = QColor::fromRgba(Kit::amber);
  border.setAlphaF(0.6);
  p.setPen(QPen(border, 1.2));
  p.setBrush(missionCardFill());
  // The inset is half of the 1.2 pen. The stroke is centred on the path, so without it the outer
  // half would be clipped at the widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
}

}  // namespace dravik
