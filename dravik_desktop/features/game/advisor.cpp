/*
 * Reads the player's country against a fixed list of numbered rules and shows those that hold as
 * cards in a sheet. adviseFor builds one Adviser, runs its five rule groups in number order, then
 * sorts the collected advice by level. The texts are composed with live figures, so an Advice is a
 * snapshot with no link back to the state it was read from. showAdvisorSheet takes that list while
 * the sheet is being built and gives each entry an AdviceCard, whose button closes the sheet and
 * then hands the advice's focus, build category and id to openFocus.
 */
#include "features/game/advisor.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "features/game/focus_actions.h"
#include "game/game_controller.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/economy_system.h"
#include "engine/politics/politics_system.h"
#include "engine/war/supply_system.h"
#include "model/game_state.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// An absent entry reads as 0, so a rule over a ledger line that was never written sees neither
// income nor cost. The rules below take spending as negative, which is why they test for less than
// 0 or flip the sign.
double ledger(const CountryState& c, const char* key) {
  return c.ledger.valueOr(key, 0);
}

/// The player's armies abroad with a quarter of a supply period or less left, in list order.
std::vector<const Army*> shortOfProvisions(const Sim& sim, int player) {
  // The pointers lead into sim.state.armies, so they hold only while that list is left unchanged.
  // The provisions rule uses them at once and copies the names out.
  std::vector<const Army*> kept;
  const SupplySystem& supply = sim.supply();
  // With a supply period of 40, an army abroad is kept at 10 or less. An army that is not abroad
  // is left out whatever it carries.
  const double limit = 0.25 * supply.period();
  for (const Army& a : sim.state.armies)
    if (a.owner == player && supply.abroad(a) && supply.left(a) <= limit) kept.push_back(&a);
  return kept;
}

/// The card of one advice: the accent bar at the start edge, icon, title and chip, text, button.
class AdviceCard : public QWidget {
 public:
  AdviceCard(const Advice& advice, std::function<void()> press, QWidget* parent)
      : QWidget(parent), accent_(QColor::fromRgba(adviceLevelColor(advice.level))) {
    // Must come before the children are named, because they derive their names from objectName():
    // the rule key "food" gives "advice-food", then "advice-food-title", "advice-food-text" and
    // "advice-food-action".
    setObjectName(QStringLiteral("advice-") + advice.id);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 16, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconView(advice.icon, 20, accent_, this));
    QLabel* title = plainLabel(advice.title, 14.5, 900, Qt::white, this);
    title->setObjectName(objectName() + QStringLiteral("-title"));
    title->setWordWrap(true);
    head->addWidget(title, 1);
    // The two flags tell tip and warning apart; danger is the case where both are false.
    head->addWidget(new EffectChip(adviceLevelLabel(advice.level), advice.level == AdviceLevel::tip,
                                   advice.level == AdviceLevel::warning, this));
    column->addLayout(head);
    QLabel* text = plainLabel(advice.text, 12.5, 500, QColor(0xFFCBD5E1), this);
    text->setObjectName(objectName() + QStringLiteral("-text"));
    text->setWordWrap(true);
    column->addWidget(text);
    auto* button = new PrimaryButton({.label = advice.actionLabel,
                                      .action = std::move(press),
                                      .icon = iconNamed("arrow_back"),
                                      .color = accent_,
                                      .compact = true},
                                     this);
    button->setObjectName(objectName() + QStringLiteral("-action"));
    column->addWidget(button, 0, Qt::AlignLeading);
  }

 protected:
  // Draws the rounded background first and the bar over it. In a right-to-left layout the bar
  // moves to x = width - 4, so a card 300 wide has it at 296. It stops 6 short of the top and
  // bottom edges.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(eraCardColor());
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    const int bar = 4;
    p.setBrush(accent_);
    p.drawRect(isRightToLeft() ? QRect(width() - bar, 6, bar, height() - 12)
                               : QRect(0, 6, bar, height() - 12));
  }

 private:
  // Set in the initialiser list, because the constructor body already colours the icon and the
  // button with it.
  QColor accent_;
};

// The advice of one country, read rule by rule in a fixed order; each part is a group of rules and adds
// those that hold.
struct Adviser {
  // Built as an aggregate in adviseFor, so the order of the fields must match the initialisers
  // there. The references point at the live simulation, so the object is good only within that
  // call.
  const GameController& controller;
  const Sim& sim;
  const GameState& state;
  int player;
  const CountryState& c;
  // The "taxes" ledger entry, read once as the yardstick for rules 7 and 8. Both need a treasury
  // under five times this value, and rule 8 also needs a treasury-paid upkeep above 0.3 of it:
  // with taxes of 100, a bill over 30 and a treasury below 500.
  double taxes;
  std::vector<Advice> out;

  // The action label carries Arabic text and so is decoded as UTF-8, while the ASCII id gets by
  // with Latin-1. A category is passed only by rules that recommend one kind of building; the
  // general build tip leaves it empty.
  void add(const char* id, AdviceLevel level, QString title, QString text, const char* action,
           MissionFocus focus, const char* icon, std::optional<QString> category = std::nullopt) {
    out.push_back({QString::fromLatin1(id), level, std::move(title), std::move(text),
                   QString::fromUtf8(action), focus, iconNamed(icon), std::move(category)});
  }

  // Money, supplies and power running out.
  void emergencies() {
    // 1. Bankrupt.
    const double debtRatio = c.gdp > 0 ? c.debt / c.gdp : 0;
    // Both halves are needed, since an empty treasury can still be bridged by loans. The 0.05
    // margin raises the alarm just before the limit: with a limit of 1.5 it holds from a debt of
    // 1.45 times GDP. Without a positive GDP the ratio is taken as 0, which avoids a division by
    // zero.
    if (c.treasury <= 0 && debtRatio >= sim.economy().borrowLimit(player) - 0.05)
      add("bankrupt", AdviceLevel::danger, QStringLiteral("الدولة على حافة الإفلاس"),
          QStringLiteral(
              "الخزينة فارغة ولا أحد يقرضنا. الشعب يغضب والاقتصاد يتباطأ كل يوم. خفّض بنود الميزانية أو "
              "ارفع الضرائب فوراً."),
          "افتح الميزانية", MissionFocus::economy, "money_off");
    // 2. Armies abroad running out of provisions.
    if (const std::vector<const Army*> hungry = shortOfProvisions(sim, player); !hungry.empty()) {
      QStringList names;
      // One army with nothing left turns the whole advice into danger. While each listed army
      // still has something, it stays a warning.
      bool empty = false;
      for (const Army* a : hungry) {
        names << QString::fromStdString(a->name);
        empty = empty || sim.supply().left(*a) <= 0;
      }
      add("provisions", empty ? AdviceLevel::danger : AdviceLevel::warning,
          QStringLiteral("جيوش في الخارج بلا مؤونة كافية"),
          names.join(QStringLiteral("، ")) +
              QStringLiteral(
                  ": افتح الجيش واضغط «أرسل إمداداً الآن» أو فعّل الإمداد التلقائي، وإلا يضعف وينهار "
                  "وينسحب."),
          "الجيوش", MissionFocus::armies, "inventory_2");
    }
    // 3. Power.
    if (c.powerRatio < 0.97)
      add("power", AdviceLevel::danger, QStringLiteral("انقطاع الكهرباء"),
          QStringLiteral("لدينا ") + wholeText(c.powerRatio * 100) +
              QStringLiteral(
                  "% فقط من الكهرباء المطلوبة، فالمصانع تعمل ببطء والناس غاضبون. ابنِ محطة كهرباء (غازية "
                  "إن كان لدينا غاز، أو شمسية)."),
          "ابنِ محطة", MissionFocus::build, "power_off", QStringLiteral("energy"));
    // 4, 5. Food and fuel.
    const double food = c.shortage[enumIndex(Good::food)];
    // A gap of 0.05 or less is passed over; 0.12 is reported as 12%.
    if (food > 0.05)
      add("food", AdviceLevel::danger, QStringLiteral("نقص في الغذاء"),
          QStringLiteral("لا يصل ") + wholeText(food * 100) +
              QStringLiteral("% من الغذاء للناس. ابنِ مزارع ومشاريع ري، وتأكد أن الخزينة تكفي للاستيراد."),
          "ابنِ مزرعة", MissionFocus::build, "no_food", QStringLiteral("agriculture"));
    // The threshold is the same as for food, but the level is warning, so after sorting a fuel gap
    // stands behind every danger.
    if (c.shortage[enumIndex(Good::fuel)] > 0.05)
      add("fuel", AdviceLevel::warning, QStringLiteral("نقص في الوقود"),
          QStringLiteral(
              "الوقود يأتي من المصافي التي تكرر النفط الخام. إن كان لدينا نفط فابنِ مصفاة، وإلا فنحن "
              "نعتمد على الاستيراد."),
          "ابنِ مصفاة", MissionFocus::build, "local_gas_station", QStringLiteral("industry"));
  }

  // A budget that bleeds.
  void budget() {
    // 6. Deficit.
    const double ldb = c.lastDayBalance;
    // The yearly loss must exceed 4% of GDP and the treasury must cover less than 120 such days.
    // With a GDP of 365000 the daily loss has to pass 40; at a loss of 50 the rule holds while the
    // treasury is below 6000.
    if (ldb * 365 < -0.04 * c.gdp && c.treasury < 120 * (-ldb))
      add("deficit", AdviceLevel::warning, QStringLiteral("عجز كبير في الميزانية"),
          QStringLiteral("نخسر ") + Fmt::money(-ldb) +
              QStringLiteral(
                  " يومياً، والدين يرتفع. خفّف الإنفاق غير الضروري، أو ابنِ مشاريع تزيد الدخل، أو صدّر "
                  "أكثر."),
          "راجع الحسابات", MissionFocus::economy, "trending_down");
    // 7. The arms queue eats the income.
    if (!c.production.empty() && ledger(c, "military") < 0 && c.treasury < 5 * taxes) {
      // Adds up what remains of every order, not the number of orders: two orders with 30 and 20
      // left are reported as 50 units.
      double units = 0;
      for (const ProductionOrder& o : c.production) units += static_cast<double>(o.remaining);
      add("armsQueue", AdviceLevel::warning, QStringLiteral("إنتاج السلاح يأخذ كل دخلك"),
          QStringLiteral("في طابور الإنتاج ") + Fmt::count(units) +
              QStringLiteral(
                  " وحدة، وكل وحدة تكتمل تُدفع من الخزينة فوراً حتى تبقى فيها 3 أيام من الضرائب فقط، "
                  "لذلك لا يتجمع المال. ألغِ أو قلّل ما لا تحتاجه من «الجيش» ← «الإنتاج والصفقات» لتعود "
                  "الخزينة تكبر."),
          "افتح الجيش", MissionFocus::military, "precision_manufacturing");
    }
    // 8. Upkeep paid from the treasury.
    if (const double u = -ledger(c, "militaryTreasury"); u > 0 && u > 0.3 * taxes && c.treasury < 5 * taxes)
      add("armyUpkeep", AdviceLevel::warning, QStringLiteral("صيانة الجيش تأكل الخزينة"),
          QStringLiteral("جيشك يحتاج ") + Fmt::money(-ledger(c, "militaryUpkeep")) +
              QStringLiteral(" صيانة يومياً، وبند الدفاع لا يغطيها، فتدفع الخزينة ") + Fmt::money(u) +
              QStringLiteral(
                  " كل يوم ولا يبقى فيها إلا احتياطي 3 أيام من الضرائب. ارفع بند الدفاع في الميزانية، أو "
                  "سرّح ما لا تحتاجه من القوات، لتعود الخزينة تكبر."),
          "افتح الجيش", MissionFocus::military, "shield");
  }

  // Unrest at home, and war.
  void unrest() {
    // 9. Approval.
    if (c.approval < 40)
      add("approval", c.approval < 25 ? AdviceLevel::danger : AdviceLevel::warning,
          QStringLiteral("الشعب غير راضٍ"),
          QStringLiteral("الرضا ") + wholeText(c.approval) +
              QStringLiteral(
                  "%. افتح \"السياسة الداخلية\" لترى السبب بالضبط (نقص، بطالة، ضرائب...). الحلول السريعة: "
                  "دعم اجتماعي أعلى، مساكن ومستشفيات، أو قانون دعم الوقود والغذاء."),
          "لماذا؟", MissionFocus::map, "sentiment_dissatisfied");
    // 10. Coup.
    if (sim.politics().coupRisk(c) > 0)
      add("coup", AdviceLevel::danger, QStringLiteral("الجيش يتململ"),
          QStringLiteral(
              "الشرعية والاستقرار منخفضان والمؤسسة العسكرية غير راضية: هناك خطر انقلاب. ارفع ميزانية "
              "الدفاع وحسّن الاستقرار."),
          "افتح الميزانية", MissionFocus::economy, "warning");
    // 11. War.
    if (state.atWarAny(player)) {
      // Counts provinces we still own but another holds; an occupier below 0 means none. A single
      // one turns the warning into danger and replaces the title with the count.
      int occupied = 0;
      for (int p : sim.index.owned(player))
        if (state.provinces[static_cast<std::size_t>(p)].occupier >= 0) ++occupied;
      add("war", occupied > 0 ? AdviceLevel::danger : AdviceLevel::warning,
          occupied > 0
              ? QStringLiteral("العدو يحتل ") + QString::number(occupied) + QStringLiteral(" من أقاليمنا")
              : QStringLiteral("نحن في حالة حرب"),
          QStringLiteral("حرّك جيوشك إلى الجبهة، استدعِ الحلفاء من غرفة الحرب، وفكّر في السلام إذا طالت الحرب: "
                         "الإنهاك يدمر الرضا والاقتصاد."),
          "غرفة الحرب", MissionFocus::armies, "local_fire_department");
    }
  }

  // What waits on the player: offers, an empty research slot, idle builders.
  void waiting() {
    // 12. Proposals waiting.
    const auto waiting = std::count_if(state.proposals.begin(), state.proposals.end(),
                                       [&](const Proposal& p) { return p.to == player; });
    // Only proposals addressed to the player count; those the player sent out do not.
    if (waiting > 0)
      add("inbox", AdviceLevel::tip, counted(waiting, nouns::offer) + QStringLiteral(" بانتظار ردك"),
          QStringLiteral("دول أرسلت عروض تجارة أو تحالف أو سلاح. العروض تنتهي بعد أيام."), "اقرأ العروض",
          MissionFocus::diplomacy, "mail");
    // 13. A free research slot.
    const std::size_t researchSlots =
        1 + (c.gdp > 150000 ? 1 : 0) + (c.gdp > 1200000 ? 1 : 0) + (c.gdp > 7000000 ? 1 : 0);
    // There is one slot to begin with and one more above each of 150000, 1200000 and 7000000 of
    // GDP. A GDP of 2000000 gives 3, so two running projects leave one free. Entries of capWorks()
    // take up slots just as research does.
    if (c.research.size() + c.capWorks().size() < researchSlots)
      add("research", AdviceLevel::tip, QStringLiteral("خانة بحث فارغة"),
          QStringLiteral(
              "علماؤنا بلا مشروع. ابدأ بحثاً جديداً: الاقتصاد والصناعة تزيد الدخل، والفروع العسكرية تفتح "
              "أسلحة أقوى."),
          "ابدأ بحثاً", MissionFocus::research, "science");
    // 14. Money idle while builders wait.
    const int capacity = sim.build().constructionCapacity(c);
    const int busy = sim.build().busy(c);
    // Needs both idle builders and a treasury above 3% of GDP, so over 3000 for a GDP of 100000.
    // The first test also keeps the number in the text at 1 or more: a capacity of 5 with 3 busy
    // gives 2.
    if (busy < capacity && c.treasury > 0.03 * c.gdp)
      add("build", AdviceLevel::tip, QStringLiteral("المال مكدس والمقاولون بلا عمل"),
          QStringLiteral("يمكننا تنفيذ ") + counted(capacity - busy, nouns::extraProject, CountCase::after) +
              QStringLiteral(" الآن. المصانع والمناجم ترفع الناتج، والمحطات والمزارع تمنع النقص."),
          "مشروع جديد", MissionFocus::build, "construction");
  }

  // What weakens the country over time: readiness, a hard election, jobs.
  void outlook() {
    // 15. Readiness.
    if (c.readiness < 55)
      add("readiness", AdviceLevel::warning, QStringLiteral("جاهزية الجيش منخفضة"),
          QStringLiteral("الجاهزية ") + wholeText(c.readiness) +
              QStringLiteral(
                  "%: ميزانية الدفاع لا تكفي لصيانة المعدات، فيقاتل جيشنا بنصف قوته. ارفع بند الدفاع أو "
                  "سرّح بعض القوات."),
          "افتح الميزانية", MissionFocus::economy, "speed");
    // 16. A hard election ahead; online rounds hold none of the player's.
    if (!controller.online().session() && c.election > 0) {
      // Days left until the vote. Only 1 to 119 count below, so neither election day itself nor a
      // date already past raises the advice.
      const std::int64_t d = c.election - state.day;
      // A logistic curve that gives 0.5 at approval 45 and legitimacy 50. Seven points of approval
      // weigh as much as forty of legitimacy: approval 52 with legitimacy 50 gives 1 / (1 + e^-1),
      // about 0.73. At legitimacy 50, the 0.55 limit below is met up to an approval of about 46.4.
      const double chance = 1 / (1 + std::exp(-((c.approval - 45) / 7 + (c.legitimacy - 50) / 40)));
      if (d > 0 && d < 120 && chance < 0.55)
        add("election", AdviceLevel::warning,
            QStringLiteral("انتخابات صعبة بعد ") + counted(d, nouns::day, CountCase::after),
            QStringLiteral("فرصة فوزنا ") + wholeText(chance * 100) +
                QStringLiteral("% فقط. ارفع الرضا الشعبي قبل موعد الاقتراع وإلا خسرنا الحكم."),
            "السياسة الداخلية", MissionFocus::map, "how_to_vote");
    }
    // 17. Jobs.
    if (c.unemployment > 0.12)
      add("jobs", AdviceLevel::tip, QStringLiteral("بطالة مرتفعة"),
          QStringLiteral("البطالة ") + Fmt::pct(c.unemployment, 1) +
              QStringLiteral(". المصانع (خاصة السيارات والنسيج والإلكترونيات) توفر وظائف كثيرة وترفع النمو."),
          "ابنِ مصنعاً", MissionFocus::build, "work_off", QStringLiteral("industry"));
  }
};

}  // namespace

// Tip breaks out to the final return, which also serves a value outside the enum. With no default
// branch, a compiler that checks switches can point here when a level is added.
QString adviceLevelLabel(AdviceLevel level) {
  switch (level) {
    case AdviceLevel::danger:
      return QStringLiteral("عاجل");
    case AdviceLevel::warning:
      return QStringLiteral("تنبيه");
    case AdviceLevel::tip:
      break;
  }
  return QStringLiteral("نصيحة");
}

// The value is laid out as 0xAARRGGBB, as QColor::fromRgba expects. Without the leading FF the
// colour would be fully transparent.
unsigned int adviceLevelColor(AdviceLevel level) {
  switch (level) {
    case AdviceLevel::danger:
      return 0xFFEF4444;
    case AdviceLevel::warning:
      return 0xFFF59E0B;
    case AdviceLevel::tip:
      break;
  }
  return 0xFF38BDF8;
}

std::vector<Advice> adviseFor(const GameController& controller) {
  const Sim& sim = controller.sim();
  const GameState& state = sim.state;
  // Must come before the country is indexed. A negative or too large player number gives an empty
  // list, which the sheet shows as its empty hint.
  if (state.player < 0 || static_cast<std::size_t>(state.player) >= state.countries.size()) return {};
  const int player = state.player;
  const CountryState& c = state.countries[static_cast<std::size_t>(player)];
  Adviser adviser{controller, sim, state, player, c, ledger(c, "taxes"), {}};
  // The call order decides how advice of one level is ordered, since the sort below leaves ties as
  // they were added.
  adviser.emergencies();
  adviser.budget();
  adviser.unrest();
  adviser.waiting();
  adviser.outlook();
  std::vector<Advice> out = std::move(adviser.out);
  // Compares the enum values themselves, so reordering AdviceLevel would reorder the list. Fuel
  // (warning), deficit (warning) and coup (danger), collected in that order, come out as coup,
  // fuel, deficit.
  std::stable_sort(out.begin(), out.end(),
                   [](const Advice& a, const Advice& b) { return a.level < b.level; });
  return out;
}

void showAdvisorSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  // The callbacks below can run after this function has returned. A QPointer turns null when its
  // object is deleted, so they can tell.
  const QPointer<QWidget> opener(context);
  const QPointer<GameController> target(&controller);
  showGameSheetThen(
      context,
      [opener, target](SheetRoute& sheet) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QWidget* body = nullptr;
        // Read once, while the sheet is built; the cards do not follow later changes in the
        // country. If the controller is gone, the list is empty and the hint appears.
        const std::vector<Advice> list = target ? adviseFor(*target) : std::vector<Advice>{};
        if (list.empty()) {
          body = new EmptyHint(QStringLiteral("كل شيء على ما يرام يا زنتار القائد. واصل البناء والتخطيط."),
                               iconNamed("thumb_up"));
          body->setObjectName(QStringLiteral("advisor-empty"));
        } else {
          body = scrollingColumn(column, 12);
          for (const Advice& advice : list) {
            // Each button's closure keeps its own copy of the advice, because the list ends with
            // this builder while the cards live on.
            SheetRoute* route = &sheet;
            column->addWidget(new AdviceCard(
                advice,
                [route, opener, target, advice] {
                  // The sheet closes before the panel opens. With the controller gone, closing is
                  // all that happens.
                  route->close();
                  if (target) openFocus(opener, *target, advice.focus, advice.buildCategory, advice.id);
                },
                column->parentWidget()));
          }
          column->addStretch(1);
        }
        return new GameSheet({.title = QStringLiteral("المستشار"),
                              .icon = iconNamed("lightbulb"),
                              .iconColor = QColor::fromRgba(0xFFF59E0B),
                              .child = body});
      },
      0.85, std::move(done));
}

}  // namespace dravik
