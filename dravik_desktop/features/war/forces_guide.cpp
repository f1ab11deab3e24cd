/*
 * Shows a foldable card of help texts about commanding the forces, chosen by era. The constructor
 * reads forcesTips() once and turns each tip into an icon with two labels inside a single body
 * widget, so folding only hides or shows that widget. A press on the head goes through
 * setUnfolded() and then emits toggled(), while code that calls setUnfolded() directly changes the
 * card without a signal.
 */
#include "features/war/forces_guide.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>

#include "core/theme/accent_colors.h"
#include "game/services/audio_service.h"
#include "ui/icons.h"
#include "ui/widgets.h"

#include "rules/era.h"

namespace dravik {
namespace {

/// The guide's title row: a press folds or unfolds it.
class GuideHead : public QAbstractButton {
 public:
  using QAbstractButton::QAbstractButton;
  // The head takes its size from the row of icon, title and chevron laid out inside it; the base
  // class answers until that layout is set.
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint(); }

 protected:
  // QAbstractButton leaves paintEvent pure virtual, so an override is required. It draws nothing,
  // because the child widgets make up the whole look of the head.
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace

// Both lists are built on the first call and live until the program ends, so the returned
// reference stays valid. The era is tested again on each call, so a later call can return the
// other list; a reference kept from before does not switch.
const std::vector<ForcesTip>& forcesTips() {
  // 1200 has no aircraft, carriers, submarines or missiles: its guide keeps the land, the supply and the
  // sea, told in its own words.
  static const std::vector<ForcesTip> medieval = {
      {"shield", QStringLiteral("الجيوش البرية"),
       QStringLiteral("اضغط على أي جيش لتحريكه، أو استخدم الأوامر الجماعية (التوزيع على الحدود، جمع الجيوش، "
                      "العاصمة). الوضع الدفاعي يقوّي الدفاع، والهجومي يقوّي الهجوم.")},
      {"local_shipping", QStringLiteral("إمداد الجيوش"),
       QStringLiteral(
           "الجيوش داخل أرضنا تتموّن وحدها، والتي في الخارج تحمل مؤونة محدودة. «أمِدّ كل الجيوش الآن» يرسل "
           "قافلة لكل جيش يحتاجها، و«الإمداد التلقائي لكل الجيوش» يرسلها وحده حين تقل مؤونة أي جيش عن الربع "
           "(والجيوش الجديدة تبدأ به). ولكل جيش في الخارج زرّا «إمداد» و«إمداد تلقائي» في صفه.")},
      {"directions_boat", QStringLiteral("نقل جيش بحراً لأي دولة"),
       QStringLiteral("من «نقل جيش إلى أي مكان» اختر الجيش ثم الوجهة على الخريطة، وستظهر لك طرق البر والبحر "
                      "مع المدة والتكلفة وسبب المنع إن وُجد. النقل البحري يحتاج ساحلاً للانطلاق وساحلاً للوصول. "
                      "إلى دولة صديقة: سفن تكفي الجيش وإذن دخول (حلف أو قاعدة). إلى عدو: طرائد تحمل ربع "
                      "الجند على الأقل، وتفوقاً بحرياً على أسطوله.")},
      {"sailing", QStringLiteral("الأساطيل"),
       QStringLiteral("كل أسطول له مكان في البحر قبالة ساحل ما. «إبحار» يرسله إلى قبالة أي ساحل في العالم. "
                      "«تشكيل أسطول جديد» يفصل ما تختاره من السفن في أسطول مستقل، فتصنع عدة أساطيل بالعدد "
                      "الذي تريده من كل سفينة. «نقل سفن ودمج» يبادل السفن بين أسطولين في المكان نفسه أو "
                      "يدمجهما. والسفن الجديدة تنضم لأسطول في موانئنا.")},
      {"anchor", QStringLiteral("مهام الأسطول"),
       QStringLiteral("الحصار البحري يخنق تجارة عدو، وكسر الحصار يحمي حليفاً، وإغلاق المضيق أو فتحه يتحكم "
                      "بالملاحة. الأساطيل المعادية القريبة من بعضها في البحر تشتبك وحدها كل يومين.")},
  };
  // The topics shared with the medieval list are written out again here. The texts on land armies
  // and supply match, while those on sea transport, fleets and fleet missions differ in wording,
  // so an edit to one list usually needs a look at the other. Figures such as 60 aircraft per
  // carrier or the 900 km range are plain text, not read from the rules, and have to be changed by
  // hand when a rule changes.
  static const std::vector<ForcesTip> tips = {
      {"shield", QStringLiteral("الجيوش البرية"),
       QStringLiteral("اضغط على أي جيش لتحريكه، أو استخدم الأوامر الجماعية (التوزيع على الحدود، جمع الجيوش، "
                      "العاصمة). الوضع الدفاعي يقوّي الدفاع، والهجومي يقوّي الهجوم.")},
      {"local_shipping", QStringLiteral("إمداد الجيوش"),
       QStringLiteral(
           "الجيوش داخل أرضنا تتموّن وحدها، والتي في الخارج تحمل مؤونة محدودة. «أمِدّ كل الجيوش الآن» يرسل "
           "قافلة لكل جيش يحتاجها، و«الإمداد التلقائي لكل الجيوش» يرسلها وحده حين تقل مؤونة أي جيش عن الربع "
           "(والجيوش الجديدة تبدأ به). ولكل جيش في الخارج زرّا «إمداد» و«إمداد تلقائي» في صفه.")},
      {"directions_boat", QStringLiteral("نقل جيش بحراً لأي دولة"),
       QStringLiteral("من «نقل جيش إلى أي مكان» اختر الجيش ثم الوجهة على الخريطة، وستظهر لك طرق البر والبحر "
                      "والجو مع المدة والتكلفة وسبب المنع إن وُجد. النقل البحري يحتاج ساحلاً للانطلاق وساحلاً "
                      "للوصول. إلى دولة صديقة: سفن نقل تكفي الجيش وإذن دخول (حلف أو قاعدة). إلى عدو: سفن "
                      "إنزال برمائي تحمل ربع الجنود على الأقل، وتفوقاً بحرياً على أسطوله ودفاعه الساحلي.")},
      {"flight", QStringLiteral("الجسر الجوي"),
       QStringLiteral(
           "ينقل الجيش جواً إلى أرض صديقة أو قاعدة لنا بسرعة، بتكلفة أعلى. لا يُنزل جيشاً على أرض عدو.")},
      {"sailing", QStringLiteral("الأساطيل"),
       QStringLiteral("كل أسطول له مكان في البحر قبالة ساحل ما. «إبحار» يرسله إلى قبالة أي ساحل في العالم "
                      "ويستهلك وقوداً حسب المسافة. «تشكيل أسطول جديد» يفصل ما تختاره من السفن في أسطول مستقل، "
                      "فتصنع عدة أساطيل بالعدد الذي تريده من كل سفينة. «نقل سفن ودمج» يبادل السفن بين "
                      "أسطولين في المكان نفسه أو يدمجهما. والسفن الجديدة تنضم لأسطول في موانئنا.")},
      {"airplanemode_active", QStringLiteral("حاملات الطائرات"),
       QStringLiteral("كل حاملة تحمل 60 طائرة، أو 20 مسيّرة انتحارية مكان كل طائرة. «تحميل طائرات» يُطير "
                      "المقاتلات (الجيل الرابع والخامس والهجوم الأرضي) والمسيرات من الوطن إلى الحاملات إن "
                      "كانت في مداها. «ضربة من الأسطول» تطلقها من مكان الأسطول نحو هدف في مداها: المسيرات "
                      "الانتحارية تُستهلك، والطائرات تعود إلا ما يُسقطه الدفاع الجوي.")},
      {"scuba_diving", QStringLiteral("الغواصات والمدمرات"),
       QStringLiteral(
           "الغواصات والمدمرات في الأسطول تطلق صواريخ الكروز من مستودعنا ضمن «ضربة من الأسطول». و«هجوم على "
           "أسطول» يهاجم أسطولاً معادياً قريباً (أقل من 900 كم) ثلاث جولات: كلما كان الأسطول غواصات أكثر ضرب "
           "أولاً وخسر أقل. لتحريك الغواصات وحدها افصلها في أسطول خاص بها ثم أبحر بها.")},
      {"anchor", QStringLiteral("مهام الأسطول"),
       QStringLiteral(
           "الحصار البحري يخنق تجارة عدو، وكسر الحصار يحمي حليفاً، وإغلاق المضيق أو فتحه يتحكم بالملاحة "
           "العالمية. الأساطيل المعادية القريبة من بعضها في البحر تشتبك وحدها كل يومين.")},
      {"rocket_launch", QStringLiteral("الضربات الصاروخية والجوية"),
       QStringLiteral(
           "من «الضربات» في القوات المسلحة تطلق الصواريخ والمسيرات من أقرب أرض لنا، ومن قواعدنا في الخارج. "
           "الصاروخ العابر للقارات يصل لأي مكان بقوة تعادل عشرات صواريخ الكروز ويصعب اعتراضه.")},
  };
  return isMedieval() ? medieval : tips;
}

// The tips are copied into labels at this point, so the card keeps the era it was built in; after
// a change of era it has to be built anew.
ForcesGuide::ForcesGuide(QWidget* parent) : EraCard(parent) {
  setObjectName(QStringLiteral("forces-guide"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(10);
  auto* head = new GuideHead(this);
  head->setObjectName(QStringLiteral("forces-guide-head"));
  // The head paints no text of its own. The string is kept on the button and read back below for
  // the visible title, so the two cannot drift apart.
  head->setText(QStringLiteral("دليل قيادة القوات: كيف تستخدم كل شيء"));
  head->setCursor(Qt::PointingHandCursor);
  // The state is flipped before the signal goes out, so a listener receives the new value and
  // finds the body already shown or hidden.
  connect(head, &QAbstractButton::clicked, this, [this] {
    sfx(Sfx::tap);
    setUnfolded(!unfolded_);
    Q_EMIT toggled(unfolded_);
  });
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->addWidget(new IconView(iconNamed("menu_book"), 20, QColor::fromRgba(Kit::amber), head));
  // A plain QLabel leaves mouse presses to its parent, so a press on the title still reaches the
  // head button.
  QLabel* title = plainLabel(head->text(), 14, 800, Qt::white, head);
  title->setWordWrap(true);
  row->addWidget(title, 1);
  chevron_ = new IconView(iconNamed("expand_more"), 20, QColor::fromRgba(Kit::grey), head);
  row->addWidget(chevron_);
  column->addWidget(head);

  // All tips sit in this one widget, so a single visibility change folds them together and takes
  // their space out of the column.
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("forces-guide-tips"));
  auto* tips = new QVBoxLayout(body_);
  tips->setContentsMargins(0, 0, 0, 0);
  tips->setSpacing(10);
  for (const ForcesTip& tip : forcesTips()) {
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    // Aligned to the top so that the icon stays beside the tip's title when the text below wraps
    // over several lines.
    line->addWidget(new IconView(iconNamed(tip.icon), 20, QColor::fromRgba(Kit::sky), body_), 0,
                    Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = plainLabel(tip.title, 13.5, 800, Qt::white, body_);
    name->setWordWrap(true);
    texts->addWidget(name);
    texts->addWidget(wrappedLabel(tip.text, 12.5, 500, Kit::grey, QString(), body_));
    line->addLayout(texts, 1);
    tips->addLayout(line);
  }
  column->addWidget(body_);
  // Matches the initial `unfolded_ = false` and the expand_more chevron set above; the three must
  // agree, or the first press would seem to do nothing.
  body_->setVisible(false);
}

// Keeps the flag, the body and the chevron in step, so folding should go through here. It emits
// nothing: a caller that restores a saved state does not trigger the handlers meant for the
// player's own press. It needs `body_` and `chevron_` already built.
void ForcesGuide::setUnfolded(bool unfolded) {
  unfolded_ = unfolded;
  body_->setVisible(unfolded);
  chevron_->setIcon(iconNamed(unfolded ? "expand_less" : "expand_more"));
}

}  // namespace dravik
