// The tutorial's script: the steps in order, each with its icon, title, text and the widget it points at.
#include "features/tutorial/tutorial_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "features/tutorial/tutorial_targets.h"
#include "game/game_controller.h"
#include "ui/counted.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Gives the welcome card the player's country by its Arabic atlas name, with a neutral-land text
// when no country matches.
QString _tutorialCountryName(const GameState& state) {
  const auto& countries = state.atlasRef().countries;
  // The player index is checked at both ends before it is used. With 5 countries, -1 and 5 both
  // give the neutral text, and 4 is the last index that reads the list.
  if (state.player < 0 || static_cast<std::size_t>(state.player) >= countries.size())
    return QStringLiteral("أرض محايدة");
  return QString::fromStdString(countries[static_cast<std::size_t>(state.player)].nameAr);
}

}  // namespace

// Builds the whole script at once from the controller's present state; nothing here follows later
// changes, so a new state needs a new call. Both game modes give twelve cards, because the branch
// on time pushes one card either way. That equals kSteps, so adding or dropping a card means
// changing the constant too.
std::vector<TutorialOverlayStep> TutorialOverlay::stepsFor(const GameController& controller) {
  const GameState& state = controller.state();
  // Counts the countries still alive, the player's own included: 40 countries with 3 fallen give
  // 37 in the welcome text.
  const auto living = std::count_if(state.countries.begin(), state.countries.end(),
                                    [](const CountryState& c) { return c.alive; });
  std::vector<TutorialOverlayStep> steps;
  // A member of a ruler's team helps the leader: the country is not his to head.
  const OnlineSession* session = controller.online().session();
  // Without a session the test stops at the null pointer, so an offline player is greeted as the
  // leader.
  const bool helper = session && session->teamRoles();
  // Each choice of wording needs its parentheses: + binds tighter than ?:, so without them the
  // country name and the rest of the sentence would join only the leader's variant. The null
  // target makes this a centred card with no ring.
  steps.push_back(
      {iconNamed("flag"),
       helper ? QStringLiteral("مرحباً بك في فريق الحكم") : QStringLiteral("مرحباً بك، أيها القائد"),
       (helper ? QStringLiteral("أنت الآن في فريق قائد ") : QStringLiteral("أنت الآن على رأس ")) +
           _tutorialCountryName(state) + QStringLiteral(". العالم يتحرك حولك: ") +
           counted(living, nouns::country) +
           QStringLiteral(" لكل منها اقتصادها وجيشها وطموحها. سأريك أهم الأزرار في دقيقة."),
       nullptr});
  // The step keeps the address of the key, not a copy. That stays valid after this function
  // returns because the accessor hands out a function-local static.
  steps.push_back({iconNamed("trending_up"), QStringLiteral("مؤشرات دولتك"),
                   QStringLiteral("الخزينة والنمو والرضا والاستقرار والنفوذ والبحث. اضغط على أي مؤشر لتفتح "
                                  "تفاصيله، أو اضغط مطولاً لتعرف معناه."),
                   &TutorialTargets::stats()});
  // Online and offline cards ring the same key, so whichever time control the view draws has to
  // carry it. Only the icon and wording differ: online play has no speed buttons to explain.
  if (controller.online().session()) {
    steps.push_back(
        {iconNamed("schedule"), QStringLiteral("الزمن"),
         QStringLiteral("في الأونلاين الزمن يمشي على الخادم لكل اللاعبين بنفس السرعة، حتى وأنت خارج "
                        "اللعبة، ولا يوجد تسريع. هذه الساعة تعدّ حتى اليوم التالي في اللعبة."),
         &TutorialTargets::speed()});
  } else {
    // The wording is fixed and says that time is stopped now; the state is not asked. It therefore
    // relies on the offline game being paused while the walkthrough is up.
    steps.push_back(
        {iconNamed("speed"), QStringLiteral("الزمن"),
         QStringLiteral("الوقت متوقف الآن. اضغط 1× ليبدأ، و2× إلى 4× للتسريع، وزر الإيقاف متى أردت "
                        "التفكير."),
         &TutorialTargets::speed()});
  }
  steps.push_back(
      {iconNamed("search"), QStringLiteral("لا تعرف أين تجد شيئاً؟"),
       QStringLiteral("اكتب هنا ما تريد بكلماتك: مصنع، سلام، صواريخ، تحالف… فتفتح لك الشاشة المناسبة."),
       &TutorialTargets::finder()});
  steps.push_back({iconNamed("account_balance"), QStringLiteral("دولتك"),
                   QStringLiteral("اقتصادك وخزينتك ورضا شعبك وجيشك في لمحة. اضغط على البطاقة لتفتح ملف دولتك "
                                  "الكامل. وأهداف القائد في القائمة."),
                   &TutorialTargets::nation()});
  steps.push_back(
      {iconNamed("apps"), QStringLiteral("الإجراءات السريعة"),
       QStringLiteral("أهم ما تفعله يومياً: مشروع جديد، جيوشك، التسليح، البحث، الرسائل… و\"كل شيء\" "
                      "لباقي الميزات."),
       &TutorialTargets::quick()});
  steps.push_back(
      {iconNamed("public"), QStringLiteral("خريطة العالم"),
       QStringLiteral("هذا الزر يفتح الخريطة الحقيقية: الحدود والجيوش والمعارك. كبّر بإصبعين والمس أي "
                      "إقليم."),
       &TutorialTargets::map()});
  // The key is called economy although the card speaks of the operations room. The ring lands on
  // the control that carries this key, whatever the title says.
  steps.push_back(
      {iconNamed("dashboard"), QStringLiteral("غرفة العمليات"),
       QStringLiteral("ما جرى منذ زيارتك السابقة: الهجمات والصفقات والعقوبات والأسعار، وثلاث نصائح "
                      "سريعة من حال دولتك."),
       &TutorialTargets::economy()});
  steps.push_back({iconNamed("shield"), QStringLiteral("الجيش"),
                   QStringLiteral("صنّع الأسلحة ودرّب الجنود وشكّل الجيوش. تحريك الجيش: برّاً أو بحراً أو جوّاً. "
                                  "وللحرب: \"خطة هجوم\" تنسق الطيران والصواريخ ثم المشاة."),
                   &TutorialTargets::military()});
  steps.push_back({iconNamed("handshake"), QStringLiteral("الدبلوماسية"),
                   QStringLiteral("المعاهدات والتكتلات والعروض الواردة. الدول تتذكر وفاءك وخيانتك."),
                   &TutorialTargets::diplomacy()});
  steps.push_back({iconNamed("lightbulb"), QStringLiteral("المستشار"),
                   QStringLiteral("يخبرك بكل مشكلة في دولتك وكيف تحلها. الرقم الأحمر يعني وجود خطر."),
                   &TutorialTargets::advisor()});
  // The closing card has no target either, so the script ends as it began, with a centred card.
  steps.push_back(
      {iconNamed("emoji_events"), QStringLiteral("إلى القمة!"),
       QStringLiteral("هدفك تصدّر مؤشر القوة الوطنية: بالاقتصاد أو الدبلوماسية أو العلم أو القوة. ابدأ "
                      "الآن، و\"مهام القائد\" سترشدك خطوة بخطوة."),
       nullptr});
  return steps;
}

}  // namespace dravik
