/*
 * Holds the fixed table of play modes and draws the notice card that explains one of them. Callers
 * take the whole table from onlineModes() or one entry from modeById(), and pass that entry to
 * ModeNotice. The table is constant and lives as long as the program, so the references handed out
 * stay valid.
 */
#include "features/online/online_mode.h"

#include <QHBoxLayout>
#include <QPainter>

#include "core/qt_text.h"
#include "core/theme/color_mix.h"
#include "rules/era.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// The first entry doubles as the fallback of modeById(), so "sim" must stay in front. An id is the
// key that modeById() compares, while the figures inside the texts are words for the player and
// set nothing here: "rapid" tells that an hour takes 6 minutes, 60 divided by 10, and changing
// that sentence changes no speed.
constexpr std::array<OnlineMode, 7> kModes = {{
    {"sim", "المحاكاة",
     "قُد دولة في العالم كله ضد لاعبين حقيقيين: جولات 30 يوماً على جوائز، وفيها جولاتك الحالية", "public",
     0xFF38BDF8, "", false},
    {"challenge", "جولات التحدي", "اللعبة نفسها للمتعة والتدريب: جولات بلا جوائز", "sports_martial_arts",
     0xFFF59E0B,
     "تنبيه: جولات التحدي بلا جوائز، وتُلعب فقط بالذهب الذي تكسبه من الهدايا والمهام، فهي للمتعة والتدريب.",
     false},
    {"rapid", "حروب سريعة", "3 أيام حقيقية، بلا حماية، وكل شيء أسرع ×10", "bolt", 0xFFEF4444,
     "هذا المود جولات سريعة: لا توجد فيها فترة حماية، ومدة الجولة 3 أيام حقيقية، والتسريع فيها ×10 لكل "
     "الأشياء: "
     "الأيام والبناء والتدريب والبحث والإنتاج وحركة الجيوش وكل المدد. ما يستغرق ساعة في المحاكاة يستغرق هنا "
     "6 "
     "دقائق.",
     false},
    {"blocs", "جولات التكتلات", "تكتل ضد تكتل: اجمع أصدقاءك في تحالف واحد، وجدول التكتلات يحدد الفائزين",
     "groups", 0xFF14B8A6,
     "في هذا المود يفوز التكتل لا اللاعب وحده: نقاط التكتل هي نقاط أفضل 5 لاعبين فيه، وأعضاء أول 3 تكتلات "
     "ينالون "
     "أوسمتها. أسبوع حماية في البداية لتكوين التحالفات، فادعُ أصدقاءك وانضموا إلى تكتل واحد.",
     false},
    {"newbie", "جولات المبتدئين", "لمن يلعب أول مرة: 14 يوماً بين لاعبين جدد مثلك، وأسبوع حماية للتعلم",
     "school", 0xFF22C55E,
     "هذه الجولات للاعبين الجدد فقط: لا يدخلها من لعب جولة سابقة أو ربح وساماً، حتى تتعلم اللعبة دون أن تواجه "
     "المحترفين.",
     false},
    {"grand", "الحروب العظمى",
     "مود سيغيّر مفاهيم اللعبة: لاعبون كثيرون داخل كل دولة، انقلابات وصراع على الحكم", "account_balance",
     0xFFA78BFA,
     "هذا المود مخصص لأكبر عدد من اللاعبين، ومدة الجولة 60 يوماً حقيقياً.\n\n"
     "تختار الدولة التي تريد البدء فيها، ويتنافس اللاعبون داخلها على مفاصل الدولة: رئاسة الدولة، وحكم "
     "الأقاليم، "
     "وقيادة الجيوش كجنرالات.\n\n"
     "كل لاعب يحكم مساحة من أرض الدولة (مثلاً 1000 كيلومتر مربع)، ويبدأ ببناء جيشه الخاص وسياسته الخاصة، وله "
     "ميزانيته وموارده.\n\n"
     "ويستطيع أن يبدأ انقلاباً عسكرياً على حاكم الدولة أو حاكم الإقليم ليسيطر ويأخذ الحكم، فيبني جيوشاً أكثر "
     "وأقوى "
     "وعتاداً أقوى، ويحارب الدول الأخرى.",
     true},
    {"medieval", "العصور الوسطى 1200",
     "ممالك سنة 1200 ضد لاعبين حقيقيين: سيوف ورماح وفرسان ومجانيق، ملوك وورثة وزواج سياسي وجزية", "castle",
     0xFFD4A84B,
     "مود العصور الوسطى: الخريطة خريطة العالم سنة 1200 وممالكه، والجيوش سيوف ورماح ورماة وفرسان ومجانيق وسفن "
     "شراعية، ولا طيران ولا صواريخ ولا نووي. المدن المسوّرة والقلاع تصمد شهوراً، والملوك يموتون ويرثهم "
     "أبناؤهم، "
     "والمصاهرة والجزية من أدوات السياسة. أسبوع حماية في البداية.",
     false},
}};

}  // namespace

const std::array<OnlineMode, 7>& onlineModes() {
  return kModes;
}

// Compares exactly, case included, from the front: "rapid" is found at the third entry, while
// "Rapid" or an empty id runs through and gives "sim". The result is never missing, so a caller
// who must notice an unknown id has to compare the returned id with the one asked for.
const OnlineMode& modeById(std::string_view id) {
  for (const OnlineMode& mode : kModes)
    if (mode.id == id) return mode;
  return kModes.front();
}

// Follows the era in force at the moment of the call, not a mode's own colour; a caller that keeps
// the result must ask again after the era changes.
QColor onlineBackground() {
  return argb(isMedieval() ? 0xFF8DA697 : 0xFF040B14);
}

// The challenge notice reads as a warning, so it takes an information sign in place of the icon
// its table entry carries.
Icon ModeNotice::iconOf(const OnlineMode& mode) {
  return iconNamed(mode.id == "challenge" ? "info_outline" : mode.icon);
}

// The colour is kept in a field because paintEvent() needs it at each redraw; the icon and text go
// into child widgets here and need no further look at the mode.
ModeNotice::ModeNotice(const OnlineMode& mode, QWidget* parent) : QWidget(parent), color_(mode.color) {
  setObjectName(QStringLiteral("mode-notice"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(10);
  auto* icon = new IconView(iconOf(mode), 22, argb(mode.color), this);
  icon->setObjectName(QStringLiteral("mode-notice-icon"));
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(
      wrappedLabel(qtext(mode.notice), 13, 500, 0xFFE2E8F0, QStringLiteral("mode-notice-text"), this), 1);
}

void ModeNotice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(withAlpha(color_, 0.12));
  // Half of this 1.2 width is the 0.6 inset below, which keeps the whole stroke inside the widget.
  painter.setPen(QPen(withAlpha(color_, 0.7), 1.2));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
}

}  // namespace dravik
