// The finder's catalogue, one row per entry in its fixed order: category,
// icon, colour, title, subtitle, keywords and what choosing it opens.
// Keywords use a bare alef where a hamza form would stand, so plain typing finds them.
#include <QPointer>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "features/game/feature_finder.h"
#include "game/game_controller.h"
#include "ui/navigator.h"

#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Opaque colours with alpha in the top byte, then red, green and blue: amber is FF, F5, 9E, 0B.
// Rows that need a shade outside this set write the number in place.
constexpr unsigned int amber = 0xFFF59E0B;
constexpr unsigned int red = 0xFFEF4444;
constexpr unsigned int sky = 0xFF38BDF8;
constexpr unsigned int violet = 0xFFA78BFA;
constexpr unsigned int teal = 0xFF14B8A6;
constexpr unsigned int green = 0xFF22C55E;
constexpr unsigned int gold = 0xFFD4A84B;

// Category texts, shared by the rows through short names so that every row of a category carries
// exactly the same string. They are UTF-8 literals that live as long as the program, so a Row can
// hold the bare pointer until features() converts it to a QString.
constexpr const char* E = "الاقتصاد";
constexpr const char* M = "الجيش";
constexpr const char* D = "الدبلوماسية";
constexpr const char* I = "الداخل";
constexpr const char* B = "الأساسيات";
constexpr const char* X = "العصور الوسطى";
// A category text distinct from that of M; the straits row uses it.
constexpr const char* MW = "الجيش والحرب";

// The common case: binds a navigator entry whose contents are known when the catalogue is built.
// The entry is copied into the function because the one passed in is a temporary, while the
// function lives in the catalogue and can be run many times. Anything that depends on the running
// game must not be bound this way; see ownCountry for such a value.
template <class Entry>
FeatureOpen openTo(Entry entry) {
  return [entry](QWidget* context, GameController& controller, std::function<void()> done) {
    // The completion callback is handed on rather than called here, so its timing is left to
    // navigate.
    navigate(context, &controller, entry, std::move(done));
  };
}

// The topic is an identifier such as "famine" or "siege", not text for the player. It is passed on
// unchecked, so it has to be spelled exactly as the help sheet expects.
FeatureOpen help(const char* topic) {
  return openTo(ShowHelpSheet{.topic = QString::fromUtf8(topic)});
}
// The tab is a position in the sheet, passed on as it is. The rows use 0 for the budget, treasury
// and debt, 1 for resources and stocks, and 2 for projects under way; reordering the sheet's tabs
// means changing these numbers too.
FeatureOpen economy(int tab) {
  return openTo(ShowEconomySheet{.tab = tab});
}
// The rows use 0 for the player's own facilities and their upgrades, 1 for building a new one and
// 2 for facilities by city. The dashboard's new project tile also opens tab 1, so the two have to
// change together.
FeatureOpen buildings(int tab) {
  return openTo(ShowBuildings{.tab = tab});
}
// The rows use 0 for the World Bank, 1 for a loan from another country and 2 for sending money.
FeatureOpen finance(int tab) {
  return openTo(ShowFinanceSheet{.tab = tab});
}
// The rows use 1 for making and buying arms, 2 for the armies, 3 for strikes and 4 for upgrades.
// The dashboard's quick actions open tabs 1, 2 and 3 by the same numbers, so a new tab order has
// to be carried into both places.
FeatureOpen military(int tab) {
  return openTo(ShowMilitarySheet{.tab = tab});
}
// Picks the war room page by number and leaves the section at its default; warRoomSection does the
// reverse.
FeatureOpen warRoomTab(int tab) {
  return openTo(ShowWarRoom{.tab = tab});
}
// Picks the page by a named value, as the fleet and aircraft rows do, so these rows do not depend
// on the order of the numbered tabs.
FeatureOpen warRoomSection(WarTab section) {
  return openTo(ShowWarRoom{.section = section});
}
// The rows use 0 for incoming offers, 1 for relations with other countries and 3 for the blocs;
// most of the bloc entries share tab 3 and differ just in the words that find them.
FeatureOpen diplomacy(int tab) {
  return openTo(ShowDiplomacySheet{.tab = tab});
}

// For entries that need a country the catalogue cannot know, such as declaring war or proposing a
// treaty. The prompt is the question put to the player, so each row words it for its own purpose.
FeatureOpen country(const char* prompt) {
  // Converted once, when the catalogue is built; the function then carries its own QString and
  // does not convert again on each tap.
  const QString text = QString::fromUtf8(prompt);
  return [text](QWidget* context, GameController& controller, std::function<void()> done) {
    findCountry(context, controller, text, std::move(done));
  };
}

// The player's country is read when the entry is chosen, not when the row is made. The catalogue
// is built once and outlives a single game, so a number bound early, as openTo would do, could
// open the country of a previous game.
FeatureOpen ownCountry() {
  return [](QWidget* context, GameController& controller, std::function<void()> done) {
    navigate(context, &controller, ShowCountrySheet{.country = controller.state().player}, std::move(done));
  };
}

// Shared by the rows on the dynasty, political marriage, vassals and sieges: what they open
// depends on the running game, so the controller is passed on at the tap instead of a fixed entry.
FeatureOpen court() {
  return [](QWidget* context, GameController& controller, std::function<void()> done) {
    findCourt(context, controller, std::move(done));
  };
}

// Like court, this leaves the choice of destination to a function that sees the running game; the
// row for a new project uses it, while the row for a new facility goes straight to the buildings
// sheet.
FeatureOpen build() {
  return [](QWidget* context, GameController& controller, std::function<void()> done) {
    findBuildSite(context, controller, std::move(done));
  };
}

// The map follows the search only when a country was chosen and the opening screen is still there.
FeatureOpen searchThenMap() {
  return [](QWidget* context, GameController& controller, std::function<void()> done) {
    // The search answers later, and by then the opening screen or the game may have been
    // destroyed. QPointer turns null in that case, where a plain pointer would dangle. Both are
    // taken before the first navigate so that the callback does not rely on the references passed
    // in.
    const QPointer<QWidget> opener(context);
    const QPointer<GameController> target(&controller);
    navigate(context, &controller, ShowCountrySearch{},
             [opener, target, done = std::move(done)](std::optional<std::int64_t> chosen) {
               // Three cases end here: the player chose nothing, the opening screen is gone, or
               // the game is gone. The completion callback still runs in each of them, so whoever
               // waits for the entry to finish is not left waiting.
               if (!chosen || !opener || !target) {
                 // The callback may be empty, and calling an empty std::function throws, hence the
                 // test before each call.
                 if (done) done();
                 return;
               }
               // The chosen country is not passed along; it serves here as the sign to go on. The
               // callback is copied into the inner lambda, since a capture of a non-mutable lambda
               // is const and cannot be moved from. Each path through the outer callback uses it
               // once: either above, or when the map reports back.
               navigate(opener.data(), target.data(), OpenMap{}, [done](std::optional<std::int64_t>) {
                 if (done) done();
               });
             });
  };
}

// The choice is made at the tap, because the same catalogue entry serves whatever session is open
// by then. With a session it opens the season screen, without one the ranking sheet. The row's
// title is also in kOnlineOnly, so featureOffered hides it when told that the game is offline; the
// second branch covers a tap made without a session all the same.
FeatureOpen seasonOrRanking() {
  return [](QWidget* context, GameController& controller, std::function<void()> done) {
    if (controller.online().session())
      navigate(context, &controller, ShowSeason{}, std::move(done));
    else
      navigate(context, &controller, ShowRankingSheet{}, std::move(done));
  };
}

FeatureOpen map() {
  return [](QWidget* context, GameController& controller, std::function<void()> done) {
    // The map reports through a callback that takes an optional number, while the completion
    // callback takes nothing. The lambda joins the two and drops the number.
    navigate(context, &controller, OpenMap{}, [done = std::move(done)](std::optional<std::int64_t>) {
      if (done) done();
    });
  };
}

// One catalogue entry as written in the table, before conversion to a Feature. The rows fill it by
// position, so adding or moving a field means changing every row. The texts are bare pointers to
// literals and cost nothing to copy; the open function is the one member that owns anything.
struct Row {
  const char* category;
  // A name, resolved by iconNamed when features() converts the row.
  const char* icon;
  unsigned int color;
  // Shown to the player and also the key by which kModernOnly, kOnlineOnly and _medievalSubtitle
  // find the row. A title edited here has to be edited there letter for letter, or the row quietly
  // loses its flag or its second subtitle. Titles need not be unique: two rows are called "ترتيب
  // التكتلات", and a listed title would mark every row that bears it.
  const char* title;
  const char* subtitle;
  const char* keywords;
  // Kept with the row so that the finder needs no switch over entries: choosing one just runs its
  // function.
  FeatureOpen open;
};

// Builds the whole table anew on each call, so features() calls it once and keeps the result.
// Making the rows opens nothing; the helpers just bind their arguments. The numbers between the
// rows give the position of the row that follows, counted from zero, so a row inserted in the
// middle shifts every later number.
std::vector<Row> rows() {
  // Several rows may lead to the same place under different words: the budget, the treasury and
  // the public debt all use economy(0). That is how a player who types any of these words still
  // arrives, so rows with equal destinations are not duplicates to be merged. A new row has to be
  // weighed against the title lists below as well, since a row that no list names is offered in
  // both eras, online and offline.
  return {
      // 0
      {E, "construction", teal, "بناء مشروع جديد", "مصنع، محطة كهرباء، مزرعة، منجم، مستشفى…",
       "بناء مصنع معمل محطة كهرباء مزرعة منجم مشروع طريق ميناء مطار جامعة مستشفى", build()},
      {E, "account_balance_wallet", amber, "الميزانية والضرائب", "الضرائب والإنفاق على الجيش والتعليم والصحة",
       "ميزانيه ميزانية ضرائب ضريبه انفاق صرف مصاريف دخل تعليم صحه رواتب", economy(0)},
      {E, "storefront", teal, "سوق اللعبة", "بيع وشراء الموارد بأسعار السوق العالمي",
       "سوق بيع شراء موارد نفط قمح حديد اسعار تجاره", openTo(ShowMarket{})},
      {E, "local_shipping", teal, "سوق المواد بين الدول", "عروض بيع وشراء الموارد مع الدول الأخرى",
       "سوق مواد تجاره بين الدول عرض بيع شراء تصدير استيراد بضائع", openTo(ShowBazaar{})},
      {E, "gavel", red, "سوق السلاح بين الدول", "اشترِ السلاح من الدول أو بع فائضك",
       "سوق سلاح صفقه اسلحه دبابات طائرات بيع شراء تسليح", openTo(ShowBazaar{.arms = true})},
      {E, "groups", amber, "اتحادات المنتجين", "اتحد مع منتجي المورد نفسه لرفع سعره",
       "اتحاد منتجين اوبك نفط كارتل سعر انتاج حصص", openTo(ShowUnionsSheet{})},
      {E, "public", sky, "الاقتصاد العالمي والأزمات", "حال الاقتصاد في العالم والأزمات القائمة",
       "اقتصاد عالمي ازمه ازمات ركود كساد انهيار اسواق", openTo(ShowWorldEconomy{})},
      {E, "savings", green, "الخزينة والدخل اليومي", "كم تملك وكم تكسب أو تخسر كل يوم",
       "خزينه فلوس مال دخل يومي رصيد عجز فائض ارباح", economy(0)},
      {E, "payments", amber, "سداد الدين العام", "خفّض ديونك وفوائدها", "دين ديون سداد قرض فوائد عجز تسديد",
       economy(0)},
      {E, "bolt", amber, "الكهرباء", "إنتاج الطاقة وحاجة البلاد منها",
       "كهرباء طاقه محطه انقطاع توليد نووي شمسي رياح", openTo(ShowPowerSheet{})},
      // 10
      {E, "account_balance", green, "البنك الدولي", "اقترض من البنك الدولي أو سدّد قرضك",
       "بنك دولي قرض اقتراض تمويل صندوق النقد سداد", finance(0)},
      {E, "request_quote", green, "قرض من دولة", "اطلب قرضاً من دولة أخرى بشروطها",
       "قرض دوله اقتراض دين تمويل فايده", finance(1)},
      {E, "send", green, "تحويل أموال لدولة", "أرسل مالاً إلى دولة صديقة",
       "تحويل اموال فلوس ارسال منحه دعم مالي", finance(2)},
      {I, "people", violet, "فتح الحدود للمهاجرين", "استقبل المهاجرين لزيادة السكان والعمال",
       "هجره مهاجرين حدود سكان لاجئين عمال", openTo(ShowPoliticsSheet{})},
      {B, "bolt", amber, "التسريع بالذهب", "أنهِ البناء والتدريب والإنتاج والبحث فوراً (أونلاين)",
       "تسريع ذهب انهاء فوري بناء تدريب انتاج بحث انتظار", buildings(0)},
      {B, "groups", sky, "فريق الحكم والمساعدون", "أضف حتى 4 أصدقاء يساعدونك بصلاحيات تحددها (أونلاين)",
       "مساعد مساعدين فريق اصدقاء صلاحيات رمز دعوة ادارة مشتركة", openTo(ShowTeamSheet{})},
      {M, "calculate", red, "تكلفة الحرب والموارد", "ما تستهلكه الحرب من وقود وذخيرة ومال",
       "تكلفه حرب موارد وقود ذخيره استهلاك مصاريف", economy(1)},
      {M, "directions_boat_filled", sky, "قيادة الأساطيل والإبحار", "حرّك أساطيلك وأرسلها في مهام",
       "اسطول اساطيل بحريه سفن ابحار سفينه حامله غواصه", warRoomSection(WarTab::sea)},
      {M, "flight_takeoff", sky, "نقل جيش بحراً أو جواً لأي دولة", "انقل قواتك عبر البحر أو الجو",
       "نقل جيش بحر جو انزال جسر جوي شحن قوات", warRoomTab(0)},
      {D, "how_to_vote", violet, "انتخابات مجلس الأمن", "ترشّح لمقعد في المجلس وصوّت",
       "انتخابات مجلس الامن مقعد ترشح تصويت عضويه", openTo(ShowCouncilSheet{})},
      // 20
      {M, "location_city", red, "سقوط العاصمة", "ماذا يحدث إذا احتُلت عاصمتك",
       "سقوط العاصمه احتلال عاصمه انهيار حكومه", help("capitalfall")},
      {E, "no_food", amber, "نقص الغذاء والمجاعة", "أسباب المجاعة وكيف تتجنبها",
       "غذاء اكل طعام مجاعه جوع نقص قمح زراعه", help("famine")},
      {B, "emoji_events", amber, "الجوائز وأي ترتيب يربح", "كيف تُوزّع جوائز الجولة",
       "جوائز جائزه ربح فوز ترتيب مراكز", help("prizes")},
      {M, "volunteer_activism", red, "إرسال جيش أو سلاح لحليف", "ادعم حليفك بالقوات أو السلاح",
       "ارسال جيش سلاح حليف دعم مساعده عسكريه امداد", warRoomTab(0)},
      {E, "healing", amber, "ما يضر دولتك وكيف تصلحه", "الأضرار التي تبطئ نموك وعلاجها",
       "اضرار ضرر مشاكل مشكله نمو بطيء اصلاح علاج خساره", openTo(ShowHarms{})},
      {B, "manage_accounts", sky, "نائب رئيس الدولة والوزراء", "من يدير دولتك وأنت غائب",
       "نائب رئيس وزراء وزير غياب تفويض ادارة تلقائي", openTo(ShowMinisters{})},
      {D, "forum", violet, "محادثة التكتل", "تحدّث مع أعضاء تكتلك", "محادثه تكتل دردشه رسائل اعضاء شات",
       openTo(ShowLetters{})},
      {M, "sailing", sky, "فتح مضيق أو كسر حصار بحري", "أرسل أسطولك لفتح الممرات",
       "مضيق حصار بحري كسر فتح ممر اسطول", military(0)},
      {M, "flag", red, "الحكومة في المنفى", "ما يحدث إذا خسرت كل أرضك", "حكومه منفى خساره ارض سقوط لجوء",
       help("exile")},
      {M, "military_tech", red, "قواعد أجنبية على أرضنا", "القواعد التي تستضيفها ومن يملكها",
       "قواعد اجنبيه قاعده ارضنا استضافه طرد", openTo(ShowBasesSheet{})},
      // 30
      {E, "inventory", teal, "الموارد والسوق العالمي", "ما تنتجه وما تحتاجه من كل مورد",
       "موارد انتاج استهلاك نفط غاز حديد قمح سوق عالمي", economy(1)},
      {E, "pending_actions", teal, "المشاريع الجارية", "ما يُبنى الآن ومتى ينتهي",
       "مشاريع جاريه بناء قيد الانشاء تقدم انتظار", economy(2)},
      {E, "school", sky, "البحث العلمي", "اختر الأبحاث التي تطور دولتك",
       "بحث علمي ابحاث تكنولوجيا تطوير علوم جامعه اختراع", openTo(ShowResearchSheet{})},
      {M, "military_tech", red, "جيوشي وتحريكها", "كل جيوشك وأين تقف", "جيوشي جيش جيوش قوات تحريك مكان",
       military(2)},
      {M, "recycling", red, "إلغاء التصنيع وتسريح الجيوش", "أوقف الإنتاج أو سرّح قوات لتوفير المال",
       "الغاء تصنيع تسريح جيش توفير تخفيض قوات", military(0)},
      {M, "track_changes", red, "خطة هجوم متكاملة", "برّ وبحر وجو في خطة واحدة",
       "خطه هجوم متكامله عمليه غزو تنسيق", openTo(ShowOperationPlanner{})},
      {M, "security", red, "غارة قوات خاصة", "عملية خاطفة خلف خطوط العدو",
       "غاره قوات خاصه كوماندوز عمليه خاطفه", openTo(ShowRaidSheet{})},
      {M, "radar", violet, "حرب إلكترونية", "هجمات إلكترونية وتجسس",
       "حرب الكترونيه سايبر اختراق قرصنه تجسس هاكر", openTo(ShowIntelSheet{})},
      {M, "dangerous", 0xFFFACC15, "البرنامج النووي", "طوّر قدرتك النووية أو أوقفها",
       "نووي نوويه قنبله ذريه يورانيوم تخصيب برنامج", openTo(ShowNuclearSheet{})},
      {M, "list_alt", red, "العمليات الجارية", "تابع مراحل عملياتك وسجلها", "عمليات جارية مراحل سجل",
       openTo(ShowOperations{})},
      // 40
      {M, "directions_walk", red, "تحريك جيش", "أرسل جيشاً إلى إقليم", "تحريك جيش تحرك نقل قوات ارسال مسير",
       military(2)},
      {M, "military_tech", red, "قواعدنا العسكرية", "القواعد التي نملكها في الخارج",
       "قواعدنا قاعده عسكريه خارج انتشار", openTo(ShowBasesSheet{})},
      {M, "add_business", amber, "بناء قاعدة في دولة أخرى", "اتفق مع دولة على قاعدة لقواتك",
       "بناء قاعده دوله اخرى اتفاق انتشار خارجي", openTo(ShowBasesSheet{})},
      {M, "directions_boat_filled", sky, "ميناء بحري وأحواض سفن",
       "للدول بلا بحر: أسطول وحوض سفن على ساحل دولة أخرى بموافقتها",
       "ميناء بحري احواض سفن حوض بناء سفن دولة بلا بحر اسطول معاهدة ساحل مستضيف",
       country("على ساحل أي دولة تريد الميناء؟")},
      {M, "alt_route", violet, "طلب مرور عسكري", "اسمح لجيوشك بعبور أرض دولة أخرى",
       "مرور عبور عسكري اتفاق طريق دخول اراضي", country("من أي دولة تطلب المرور؟")},
      {M, "factory", red, "تصنيع وشراء السلاح", "صنّع الدبابات والطائرات والسفن أو اشترها",
       "تصنيع شراء سلاح دبابات طائرات سفن صواريخ انتاج", military(1)},
      {M, "upgrade", sky, "التطوير العسكري", "طوّر جودة قواتك وتقنياتها", "تطوير عسكري تحديث ترقيه جوده تقنيه",
       military(4)},
      {M, "shield_outlined", red, "مشاة ومدرعات الدفاع الجوي", "وحدات تحمي جيشك من الطائرات",
       "مشاه مدرعات دفاع جوي مضاد طائرات وحدات", military(1)},
      {M, "rocket_launch", red, "ضربة صاروخية", "اضرب هدفاً بالصواريخ", "ضربه صاروخيه صواريخ قصف هدف باليستي",
       military(3)},
      {M, "map", red, "غرفة الحرب", "كل ما يخص حروبك في شاشة واحدة", "غرفه الحرب حروب قياده معارك جبهه",
       openTo(ShowWarRoom{})},
      // 50
      {M, "my_location", amber, "هدف لكل جيش", "حدّد لكل جيش وجهته", "هدف جيش وجهه مهمه تعيين",
       openTo(ShowWarRoom{})},
      {M, "rocket_launch", red, "الضربات من غرفة الحرب", "الضربات الصاروخية من غرفة الحرب",
       "ضربات صواريخ قصف غرفه الحرب", warRoomTab(4)},
      {D, "forum", violet, "قاعة مجلس الأمن", "محادثة أعضاء مجلس الأمن", "قاعه مجلس الامن محادثه نقاش اعضاء",
       openTo(ShowCouncilChat{})},
      {M, "assessment", amber, "تقارير المعارك", "نتائج المعارك والخسائر",
       "تقارير معارك معركه نتائج خسائر انتصار هزيمه", warRoomTab(1)},
      {M, "groups_2", red, "تشكيل جيش بالعدد الذي تريده", "اجمع الوحدات في جيش بالحجم الذي تختاره",
       "تشكيل جيش عدد وحدات دمج تقسيم فرقه", military(2)},
      {M, "border_outer", amber, "توزيع الجيوش على الحدود", "وزّع قواتك لحماية حدودك",
       "توزيع جيوش حدود دفاع انتشار حمايه", warRoomTab(0)},
      {M, "merge_type", amber, "جمع كل الجيوش في مكان", "اجمع جيوشك في إقليم واحد",
       "جمع جيوش حشد تجميع مكان واحد", warRoomTab(0)},
      {M, "security", amber, "وضع الجيش: دفاعي أو هجومي", "اختر كيف يتصرف كل جيش",
       "وضع جيش دفاعي هجومي دفاع هجوم", warRoomTab(0)},
      {M, "volunteer_activism", amber, "تعزيزات لحليف", "أرسل قوات تدعم حليفاً في حربه",
       "تعزيزات حليف دعم نجده قوات", warRoomTab(0)},
      {M, "notifications_active", amber, "الإنذارات والتقارير", "ما يهدد أرضك الآن",
       "انذارات انذار تقارير تهديد خطر", warRoomTab(0)},
      // 60
      {M, "radar", sky, "الدفاع الجوي والصاروخي", "منظومات الدفاع التي تحمي مدنك",
       "دفاع جوي صاروخي منظومه اعتراض باتريوت", warRoomTab(2)},
      {M, "flag", red, "إعلان حرب", "اختر الدولة ثم \"إعلان الحرب\" من ملفها", "اعلان حرب هجوم غزو احتلال",
       country("على من تعلن الحرب؟")},
      {M, "map", sky, "خريطة العالم", "الخريطة بكل الدول والجيوش", "خريطه العالم خارطه دول حدود", map()},
      {B, "travel_explore", sky, "ابحث عن دولة على الخريطة", "اكتب اسمها فتنتقل الخريطة إليها",
       "بحث دولة وين مكان موقع خريطة لاقي اين تقع", searchThenMap()},
      {E, "apartment", teal, "المنشآت: منشآتنا والترقية", "كل منشآتك ورفع مستواها",
       "منشات منشاه ترقيه رفع مستوى مصانع مباني", buildings(0)},
      {E, "location_city", teal, "منشآت كل مدينة", "المنشآت مرتبة حسب المدن", "منشات مدينه مدن اقليم محافظه",
       buildings(2)},
      {E, "add_business", teal, "بناء منشأة جديدة", "اختر منشأة وابنها", "بناء منشاه جديده مصنع مبنى انشاء",
       buildings(1)},
      {E, "expand", amber, "توسعة سعة المنشآت", "أبحاث ترفع عدد المنشآت الممكنة",
       "توسعه سعه حد اقصى منشات زياده", openTo(ShowResearchSheet{})},
      {E, "add_shopping_cart", teal, "المخزون وشراء الموارد", "ما في مخازنك وما ينقصك",
       "مخزون مخازن شراء موارد نقص احتياطي", economy(1)},
      {B, "insights", sky, "نقاط قوة دولتي وضعفها", "ثروات وزراعة وصناعة عسكرية وساحل",
       "قوة ضعف ميزة ثروات زراعة نفط يورانيوم صناعة عسكرية جغرافيا بحر ساحل", ownCountry()},
      // 70
      {M, "precision_manufacturing", red, "برنامج التصنيع العسكري الوطني", "صناعة سلاحك بنفسك",
       "تصنيع عسكري وطني مصانع سلاح اكتفاء", military(1)},
      {M, "handshake", violet, "عملية مشتركة مع الحلفاء", "هجوم منسق مع دول حليفة",
       "عمليه مشتركه حلفاء تحالف هجوم منسق", help("coalition")},
      {M, "calculate", amber, "كم أحتاج من القوات للفوز؟", "كيف تُحسب المعارك والقوة اللازمة",
       "كم قوات فوز حساب قوه معركه انتصار", help("forces")},
      {M, "inventory", amber, "إمداد الجيوش في الخارج", "التموين والإمداد بعيداً عن الوطن",
       "امداد تموين جيوش خارج مؤن ذخيره", help("provisions")},
      {M, "flight", sky, "استضافة طيراني عند حليف", "طائراتك في قواعد حليفك",
       "استضافه طيران طائرات حليف قاعده جويه اجواء", help("airspace")},
      {M, "support", violet, "مساندة الحلفاء أثناء غيابك", "كيف يحميك حلفاؤك وأنت غائب",
       "مسانده حلفاء غياب حمايه دفاع", help("allyGuard")},
      {M, "directions_boat", sky, "نقل جيش كبير بحراً (قافلة)", "قوافل السفن لنقل الجيوش",
       "نقل جيش بحر قافله سفن انزال بحريه", help("navy")},
      {M, "castle", red, "حصار المدن", "كيف تسقط المدن المحاصرة", "حصار مدن مدينه تطويق اسوار",
       help("siege")},
      {M, "build", amber, "إعادة الإعمار بعد الحرب", "أصلح ما دمرته الحرب", "اعاده اعمار بناء دمار حرب ترميم",
       help("rebuild")},
      {E, "trending_up", amber, "العقود الآجلة", "اشترِ أو بع الموارد بسعر اليوم للغد",
       "عقود اجله مستقبل سعر مضاربه بورصه", help("futures")},
      // 80
      {D, "mail", violet, "مراسلة إدارة اللعبة", "اكتب إلى مشرفي اللعبة",
       "مراسله اداره اللعبه مشرف دعم شكوى مساعده", help("ownerMail")},
      {M, "flight", sky, "نقل الطائرات", "انقل أسرابك بين القواعد", "نقل طائرات سرب اسراب طيران قاعده",
       warRoomSection(WarTab::air)},
      {M, "shield_moon", sky, "شراء حماية 6 ساعات", "بتريليون، مرتين في الجولة",
       "شراء حماية حماية 6 ساعات تريليون لا حرب", openTo(ShowProtectionSheet{})},
      {M, "landscape", red, "الأقاليم المحتلة", "الأراضي التي احتللتها أو احتُلت منك",
       "اقاليم محتله احتلال اراضي تحرير ضم", openTo(ShowOccupiedSheet{})},
      {M, "savings", amber, "التمويل الحربي", "مال إضافي للحرب وضريبتها",
       "تمويل حربي ميزانيه حرب سندات ضريبه", openTo(ShowWarFundSheet{})},
      {E, "trending_up", amber, "التضخم", "ارتفاع الأسعار وأدوات كبحه", "تضخم اسعار غلاء فائده عمله طباعه",
       openTo(ShowInflationSheet{})},
      {E, "landscape", teal, "سوق الأراضي", "أراضٍ معروضة للبيع بين الدول", "سوق اراضي ارض بيع شراء اقليم",
       openTo(ShowBazaar{.lands = true})},
      {E, "sell", amber, "بيع أرض", "كيف تبيع إقليماً لدولة أخرى", "بيع ارض اقليم تنازل صفقه", help("lands")},
      {M, "pending_actions", amber, "العمليات الجارية", "التقدم، الإلغاء، والنتائج",
       "عمليات جارية تقدم الغاء مهمة نتيجة هجوم جيوش في الطريق", warRoomTab(1)},
      {B, "description", amber, "التقارير", "تقارير دولتك وأحداثها", "تقارير تقرير سجل احصاءات ارقام",
       openTo(ShowReports{})},
      // 90
      {D, "campaign", violet, "بيان رئيس مجلس الأمن", "ما يصدره رئيس المجلس",
       "بيان رئيس مجلس الامن اعلان تصريح", openTo(ShowCouncilSheet{})},
      {B, "balance", teal, "البداية المتساوية", "الجميع يبدأ بفرص متقاربة", "بدايه متساويه عدل توازن فرص",
       help("fairstart")},
      {B, "task_alt", amber, "مهام اليوم والأسبوع", "مهمتان كل يوم وثلاث كل أسبوع بجوائز ذهب",
       "مهام مهمة يوم يومية اليوم اسبوع اسبوعية ذهب جائزة جوائز تحدي", openTo(ShowWeeklyMissions{})},
      {E, "stadium", amber, "المشاريع العظمى", "سباق بناء العجائب بين الدول",
       "مشاريع عظمى عجائب عجيبه سباق معلم", openTo(ShowWondersSheet{})},
      {B, "public", sky, "الأحداث العالمية", "أحداث تضرب العالم وكيف تؤثر عليك",
       "احداث عالميه كوارث زلزال وباء ازمه", help("worldevents")},
      {B, "card_giftcard", teal, "ادعُ أصدقاءك وشارك", "رمز الدعوة وجائزة 100 ذهب لك ولصديقك، وبطاقة ترتيبك",
       "دعوة ادعو صديق اصدقاء رمز مشاركة شارك تلغرام واتساب بطاقة ذهب", openTo(ShowSeason{})},
      {E, "receipt_long", green, "السندات الحكومية", "اقترض من السوق بإصدار سندات",
       "سندات سند اصدار اقتراض دين فايده", openTo(ShowBondsSheet{})},
      {D, "balance", violet, "المحكمة الدولية", "ارفع قضية على دولة أو دافع عن نفسك",
       "محكمه دوليه قضيه دعوى تعويض قاضي", openTo(ShowWorldCourt{})},
      {D, "newspaper", sky, "صحيفة العالم", "أخبار العالم ومقالات القادة", "صحيفه جريده اعلام مقال اخبار نشر",
       openTo(ShowPressSheet{})},
      {D, "visibility", violet, "تحالف سري", "اتفق سراً مع دولة دون أن يعلم أحد", "تحالف سري سريه اتفاق خفي",
       diplomacy(1)},
      // 100
      {B, "hotel_class", amber, "قاعة المشاهير", "أبطال الجولات السابقة",
       "قاعه المشاهير ابطال فائزين تاريخ جولات", openTo(ShowHallOfFame{})},
      {B, "dashboard", amber, "غرفة العمليات", "ما تغيّر منذ زيارتك السابقة",
       "غرفه عمليات ملخص تغيير جديد تقرير", openTo(ShowOpsRoom{})},
      {M, "shield_outlined", red, "إزالة الحماية نهائياً", "تخلَّ عن حماية البداية لتحارب، ولا تعود أبداً",
       "ازالة الحماية حماية البداية الغاء الحماية فك الحماية حرب لاعبين", openTo(ShowSeason{})},
      {D, "leaderboard", amber, "ترتيب التكتلات", "أقوى التكتلات وجائزتها",
       "ترتيب التكتلات تكتل تحالف فريق جائزة التكتل", openTo(ShowSeason{})},
      {B, "workspace_premium", amber, "الألقاب والأوسمة", "الألقاب التي تنالها وكيف تنالها",
       "القاب لقب اوسمه وسام شرف", help("titles")},
      {M, "dangerous", red, "السلاح النووي", "كيف يعمل السلاح النووي وعواقبه",
       "سلاح نووي قنبله ذريه ردع دمار", help("nuclear")},
      {M, "groups", red, "الهجوم الجماعي وحماية الغائب", "قواعد الهجوم على لاعب غائب",
       "هجوم جماعي غائب حمايه عدل لاعبين", help("fairwar")},
      {D, "mail", violet, "مراسلة قائد", "اكتب إلى قائد دولة أخرى", "مراسله قائد رساله رسائل زعيم بريد",
       openTo(ShowLetters{})},
      {D, "campaign", sky, "المنبر الدولي", "منتدى القادة العام", "منبر دولي منتدى دردشه عامه نقاش",
       openTo(ShowWorldChat{})},
      {D, "mail", violet, "العروض الواردة", "عروض الدول ومقترحاتها إليك", "عروض وارده مقترحات طلبات اقتراح",
       diplomacy(0)},
      // 110
      {D, "description", violet, "اقتراح معاهدة", "تجارة حرة، دفاع مشترك، عدم اعتداء",
       "معاهدة اتفاق اتفاقية تحالف دفاع تجارة حرة عدم اعتداء", country("مع أي دولة؟")},
      {D, "handshake", sky, "العلاقات مع الدول", "علاقاتك بكل دولة ومن يحبك ومن يعاديك",
       "علاقات دول صداقه عداء سلام علاقه", diplomacy(1)},
      {D, "diversity_3", violet, "التكتلات والأحلاف", "انضم لتكتل أو أسّس تكتلك",
       "تكتلات تكتل احلاف حلف تحالف انضمام تاسيس", diplomacy(3)},
      {D, "edit", amber, "تغيير اسم التكتل", "سمِّ تكتلك من جديد", "تغيير اسم التكتل تسميه", diplomacy(3)},
      {D, "block", red, "حرب التكتلات وقرار منع الحرب", "حين يحارب تكتل تكتلاً", "حرب تكتلات منع قرار تصويت",
       diplomacy(3)},
      {D, "savings", amber, "خزينة التكتل", "مال التكتل المشترك", "خزينه التكتل مال مشترك مساهمه",
       diplomacy(3)},
      {D, "handshake", teal, "معاهدة عدم اعتداء بين تكتلين", "سلام بين تكتلك وتكتل آخر",
       "معاهده عدم اعتداء تكتلين سلام هدنه", diplomacy(3)},
      {D, "how_to_vote", amber, "انتخاب قائد جديد للتكتل", "صوّت لقائد التكتل", "انتخاب قائد تكتل تصويت رئيس",
       diplomacy(3)},
      {D, "leaderboard", amber, "ترتيب التكتلات", "أقوى تكتلات الجولة",
       "ترتيب التكتلات اقوى تكتل جدول التحالفات", openTo(ShowSeason{})},
      {D, "support", teal, "دولة اللجوء السياسي", "دولة تؤوي حكومتك إن سقطت", "لجوء سياسي ملجا منفى ايواء",
       openTo(ShowRefuge{})},
      // 120
      {MW, "alt_route", sky, "المضائق", "من يسيطر على كل مضيق وقواعد المرور والرسوم",
       "مضائق مضيق هرمز باب المندب سويس جبل طارق ملقا البوسفور رسوم مرور اسعار سيطرة", openTo(ShowStraits{})},
      {D, "logout", red, "الانسحاب من التكتل", "اخرج من تكتلك", "انسحاب خروج تكتل مغادره", diplomacy(3)},
      {D, "volunteer_activism", green, "مساعدات وعقوبات", "من ملف الدولة: مساعدة، عقوبات، إدانة",
       "مساعدة معونة عقوبات ادانة زيارة", country("اختر الدولة")},
      {D, "fingerprint", violet, "الاستخبارات", "تجسس وعمليات سرية",
       "استخبارات جواسيس تجسس عملاء مخابرات سري", openTo(ShowIntelSheet{})},
      {D, "gavel", sky, "مجلس الأمن", "قرارات المجلس وأعضاؤه", "مجلس الامن قرار فيتو اعضاء امم",
       openTo(ShowCouncilSheet{})},
      {D, "handshake", green, "إيقاف كل الحروب", "اطلب من المجلس وقف القتال",
       "ايقاف حروب وقف اطلاق نار سلام هدنه", openTo(ShowCouncilSheet{})},
      {D, "money_off", amber, "عقوبات مجلس الأمن والمخالفات", "العقوبات المفروضة ومن خالفها",
       "عقوبات مجلس الامن مخالفات حظر", openTo(ShowCouncilSheet{})},
      {I, "policy", 0xFFF472B6, "القوانين والإصلاحات", "سنّ القوانين وغيّر نظام الحكم",
       "قوانين قانون اصلاحات اصلاح نظام حكم دستور", openTo(ShowPoliticsSheet{})},
      {I, "sentiment_satisfied", green, "رضا الشعب والاستقرار", "ما يرضي شعبك وما يغضبه",
       "رضا الشعب استقرار غضب احتجاج مظاهرات ثوره", openTo(ShowPoliticsSheet{})},
      {I, "star", amber, "أهداف القائد", "أهداف تكسبك الجوائز", "اهداف هدف قائد انجاز مكافاه",
       openTo(ShowGoalsSheet{})},
      // 130
      {I, "lightbulb", sky, "نصائح المستشار", "ما يقترحه مستشارك الآن", "نصائح نصيحه مستشار اقتراح مساعده",
       openTo(ShowAdvisorSheet{})},
      {I, "leaderboard", amber, "الترتيب العالمي", "ترتيب الدول بالقوة والاقتصاد",
       "ترتيب عالمي مركز اقوى دول تصنيف", openTo(ShowRankingSheet{})},
      {I, "newspaper", sky, "الأخبار", "آخر ما جرى في العالم", "اخبار خبر عاجل احداث جديد",
       openTo(ShowNewsSheet{})},
      {I, "flag_circle", 0xFFF5B83D, "ملف دولتي", "كل أرقام دولتنا في مكان واحد", "ملف دولتي بلدي معلومات",
       ownCountry()},
      {I, "manage_accounts", sky, "الوزراء والتفويض", "سلّم وزراءك الاقتصاد أو البحث أو الجيش",
       "وزراء وزير تفويض تلقائي ادارة", openTo(ShowMinisters{})},
      {I, "emoji_events", amber, "ترتيب الموسم ونقاطي", "كيف تُحسب النقاط ومن في المقدمة (أونلاين)",
       "ترتيب موسم نقاط جوائز جولة منافسة", seasonOrRanking()},
      {I, "shopping_cart", amber, "متجر الزنتار", "ذهب وعناصر مساعدة في اللعب أونلاين",
       "متجر شراء ذهب عناصر دفع", openTo(ShowStore{})},
      {I, "save", sky, "حفظ وإعدادات", "احفظ لعبتك وغيّر الإعدادات", "حفظ اعدادات صوت لغه خروج تحميل",
       openTo(ShowMoreMenu{})},
      {I, "school", teal, "دليل المبتدئين", "خطوات أولى خطوة بخطوة", "دليل مبتدئين تعليم شرح بدايه خطوات",
       openTo(ShowGuide{})},
      {I, "menu_book", sky, "دليل اللعبة", "شرح كل أنظمة اللعبة", "دليل شرح مساعده قواعد كيف",
       openTo(ShowHelpSheet{})},
      // 140
      {X, "castle", gold, "البلاط والسلالة", "الملك ووليّ العهد والمصاهرات والتابعون (مود العصور الوسطى)",
       "بلاط سلالة ملك سلطان عرش وريث ولي العهد وراثة ملكة خليفة وصي", court()},
      {X, "favorite", gold, "زواج سياسي", "صاهر بيتاً مالكاً: علاقات أقوى ووريث أقرب وحق في العرش",
       "زواج مصاهرة عرس نسب بيت مالك تحالف بالدم", court()},
      {X, "account_balance", gold, "التابعون والجزية", "اطلب طاعة جار ضعيف، أو أعتق تابعك، أو اخلع طاعة سيدك",
       "تابع تابعة جزية طاعة خراج سيد اقطاع اخضاع", court()},
      {X, "fort", gold, "الحصار والقلاع", "المدن المسوّرة تصمد شهوراً، والمجانيق تقصّر الحصار",
       "حصار قلعة اسوار سور حصن منجنيق مجانيق برج غنائم", court()},
      {X, "history_edu", gold, "مود العصور الوسطى 1200", "العب عالم سنة 1200 بالممالك والسلالات",
       "عصور وسطى 1200 قديم ممالك سلالات مود", help("medieval")},
  };
}

// Entries of the systems that run only in the modern world: air power, missiles, the nuclear programme,
// crises, the bank, the council, wonders and world events (by title).
constexpr std::array kModernOnly = {
    "الكهرباء",
    "البنك الدولي",
    "انتخابات مجلس الأمن",
    "نقل جيش بحراً أو جواً لأي دولة",
    "حرب إلكترونية",
    "البرنامج النووي",
    "مشاة ومدرعات الدفاع الجوي",
    "ضربة صاروخية",
    "الضربات من غرفة الحرب",
    "قاعة مجلس الأمن",
    "الدفاع الجوي والصاروخي",
    "استضافة طيراني عند حليف",
    "نقل الطائرات",
    "بيان رئيس مجلس الأمن",
    "المشاريع العظمى",
    "الأحداث العالمية",
    "السلاح النووي",
    "مجلس الأمن",
    "إيقاف كل الحروب",
    "عقوبات مجلس الأمن والمخالفات",
};
// Entries of the online rounds (by title), the world institutions among them as in the side menu.
constexpr std::array kOnlineOnly = {
    "اتحادات المنتجين",    "التسريع بالذهب",       "فريق الحكم والمساعدون", "الجوائز وأي ترتيب يربح",
    "شراء حماية 6 ساعات",  "البداية المتساوية",    "مهام اليوم والأسبوع",   "ادعُ أصدقاءك وشارك",
    "قاعة المشاهير",       "إزالة الحماية نهائياً", "الألقاب والأوسمة",      "الهجوم الجماعي وحماية الغائب",
    "ترتيب الموسم ونقاطي", "متجر الزنتار",         "السندات الحكومية",      "المحكمة الدولية",
    "صحيفة العالم",
};

// Subtitles that name modern things, as 1200 reads them (by title).
QString _medievalSubtitle(std::string_view title) {
  // The parameter is a string_view, so == compares the characters; two char pointers would compare
  // addresses. The titles handled here are absent from kModernOnly, which matters because a hidden
  // row would never show its second subtitle. The attack plan, for example, names land, sea and
  // air in its row, and land and sea here.
  if (title == "بناء مشروع جديد") return QStringLiteral("مزرعة حبوب، منجم، حدادة، سوق وخان، بيمارستان…");
  if (title == "تصنيع وشراء السلاح") return QStringLiteral("صنّع السيوف والمجانيق والسفن أو اشترها");
  if (title == "خطة هجوم متكاملة") return QStringLiteral("البر والبحر في خطة واحدة");
  if (title == "تكلفة الحرب والموارد") return QStringLiteral("ما تستهلكه الحرب من مؤن وسلاح ومال");
  // An empty string means that the row has no second wording. features() stores this result beside
  // the ordinary subtitle instead of replacing it, so the catalogue does not depend on the era in
  // which it was built.
  return {};
}

// The template takes the length from the argument, so one function serves both title lists
// although they differ in size, and adding a title needs no count to be updated.
template <std::size_t N>
bool _named(const std::array<const char*, N>& titles, const char* title) {
  // Compares contents, not pointers: equal literals in two places need not share an address. The
  // scan is linear, which is of little weight as it runs twice per row and just while the
  // catalogue is built.
  return std::any_of(titles.begin(), titles.end(),
                     [title](const char* t) { return std::string_view(t) == title; });
}

}  // namespace

// Two separate bars, either of which hides the entry: the nuclear programme is modernOnly and so
// is refused in the medieval era, online or not; the bonds are onlineOnly and so are refused
// offline in either era. The era is read at each call, which lets the one catalogue serve both. No
// flag works the other way round, so the court and siege rows pass in the modern era too.
bool featureOffered(const Feature& feature, bool online) {
  return !(feature.modernOnly && isMedieval()) && !(feature.onlineOnly && !online);
}

// The list is the same for every game and era; callers narrow it with featureOffered. It is built
// at the first call and not changed afterwards, so references to its entries stay valid for the
// rest of the program's normal run.
const std::vector<Feature>& features() {
  // A local static is initialised once, even if several threads arrive together, and the lambda is
  // called on the spot to fill it. Nothing in it may read the running game, since the first game's
  // values would then stay for all later ones.
  static const std::vector<Feature> catalogue = [] {
    std::vector<Feature> out;
    // Taken by non-const reference so that the open function can be moved out of the temporary
    // table. The title is read again after that move, which is fine because the move touches
    // nothing but open. The braces fill Feature by position, with the modern flag before the
    // online one; both are bool, so swapping them would compile without complaint.
    for (Row& r : rows())
      out.push_back({QString::fromUtf8(r.category), iconNamed(r.icon), r.color, QString::fromUtf8(r.title),
                     QString::fromUtf8(r.subtitle), QString::fromUtf8(r.keywords), std::move(r.open),
                     _named(kModernOnly, r.title), _named(kOnlineOnly, r.title), _medievalSubtitle(r.title)});
    return out;
  }();
  return catalogue;
}

}  // namespace dravik
