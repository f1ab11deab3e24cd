/*
 * Gathers what changed for the player since the room was last opened and shows it in a sheet.
 * Opening it swaps the stored "ops" figures for today's and keeps the old ones as a snapshot; the
 * report then sets the live state against that snapshot to make the figure chips, tips, alert
 * sections and union prices. The sheet draws from a finished copy of the report, so it does not
 * change while open. Tips that come from the adviser also carry their advice, which is what makes
 * their cards lead somewhere.
 */
#include "features/game/ops_room.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "core/theme/accent_colors.h"
#include "features/game/focus_actions.h"
#include "game/game_controller.h"
#include "ui/chip_wrap.h"
#include "ui/counted.h"
#include "ui/era_card.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/union_system.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/goods.h"

namespace dravik {
namespace {

/// "3 نصائح سريعة", counted from the tips the room lists, its adjective agreeing with them.
QString _tipsHeading(std::size_t tips) {
  // One and two are whole phrases because Arabic puts the number into the noun itself, and the
  // adjective must follow it. From three on the adjective is the same, so it can be appended to
  // the counted noun.
  if (tips == 1) return QStringLiteral("نصيحة سريعة");
  if (tips == 2) return QStringLiteral("نصيحتان سريعتان");
  return counted(static_cast<long long>(tips), nouns::tip) + QStringLiteral(" سريعة");
}

// The adjective is part of each form, since it changes along with the noun; appending one fixed
// word after counted() would not agree.
constexpr CountedNoun kOpsEnemyArmies{"جيش معادٍ واحد", "جيشان معاديان", "جيشين معاديين",
                                      "جيوش معادية",   "جيشاً معادياً",   "جيش معادٍ"};
constexpr CountedNoun kOpsRealHours{"ساعة حقيقية واحدة", "ساعتان حقيقيتان", "ساعتين حقيقيتين",
                                    "ساعات حقيقية",      "ساعة حقيقية",     "ساعة حقيقية"};

// The "ops" at the front matters: takeOpsSnapshot() collects the old figures by that prefix. The
// number is the good's place in the enum, so reordering the goods would tie stored targets to the
// wrong ones.
std::string unionKey(Good good) {
  return "opsU" + std::to_string(enumIndex(good));
}

// Keeps "not recorded" apart from a recorded 0, so the report can leave out a comparison instead
// of showing a change from nothing.
std::optional<double> lookup(const OpsSnapshot& was, const std::string& key) {
  const auto it = was.find(key);
  return it == was.end() ? std::nullopt : std::optional<double>(it->second);
}

}  // namespace

OpsSnapshot takeOpsSnapshot(GameController& controller) {
  const GameState& state = controller.state();
  OpsSnapshot was;
  // The old figures are copied out before the new ones are written under the same keys. The caller
  // compares with this copy, so the writes must stay below the loop.
  for (const auto& [key, value] : state.stats)
    if (key.starts_with("ops")) was[key] = value;
  const CountryState& own = state.countries.at(static_cast<std::size_t>(state.player));
  controller.ownStats().set("opsDay", static_cast<double>(state.day));
  controller.ownStats().set("opsProv",
                            static_cast<double>(controller.sim().index.owned(state.player).size()));
  controller.ownStats().set("opsTre", own.treasury);
  // A good without a target writes nothing, so whatever was stored for it earlier is left as it
  // is.
  for (Good good : allValues<Good>())
    if (const std::optional<double> target = controller.sim().unions().target(good))
      controller.ownStats().set(unionKey(good), *target);
  return was;
}

// Online, game days become real time. At 3 minutes a day, 10 days are 30 minutes. At 30 minutes a
// day, 100 days are 3000 minutes, or 50 hours, which is past the limit of 48 and reads as 2 days.
// The divisions drop the remainder, so 119 minutes read as one hour.
QString agoText(double days, bool online, double minutesPerDay) {
  // Without a session, or with a day length of zero or less, there is no real time to convert to
  // and the span stays in game days.
  if (!online || minutesPerDay <= 0)
    return counted(std::llround(days), nouns::day) + QStringLiteral(" في اللعبة");
  const long long t = std::llround(days * minutesPerDay);
  const QString before = QStringLiteral("قبل ");
  if (t < 60) return before + counted(t, nouns::minute, CountCase::after);
  const long long h = t / 60;
  if (h < 48) return before + counted(h, nouns::hour, CountCase::after);
  return before + counted(h / 24, nouns::day, CountCase::after);
}

// The order is the priority: enemy armies, the treasury and sanctions give at most one tip each,
// the adviser fills what is left up to three, and the reassuring line appears when nothing else
// did. The list is therefore never empty.
std::vector<OpsTip> opsTips(const GameController& controller) {
  const GameState& state = controller.state();
  const int player = state.player;
  const CountryState& own = state.countries.at(static_cast<std::size_t>(player));
  std::vector<OpsTip> tips;

  // A set, because the same country may face us in more than one war.
  std::set<std::int64_t> enemies;
  for (const War* war : state.warsOf(player)) {
    if (!war->active) continue;
    // The player is looked for among the attackers; when not found there, the attackers are the
    // enemies.
    const bool attacker =
        std::find(war->attackers.begin(), war->attackers.end(), player) != war->attackers.end();
    for (std::int64_t c : attacker ? war->defenders : war->attackers) enemies.insert(c);
  }
  if (!enemies.empty()) {
    const WorldAtlas& atlas = state.atlasRef();
    // Asks for the owner, so a province of ours under occupation still counts as our land. The
    // range test comes first because army positions and neighbours are passed in unchecked.
    const auto ours = [&state, player](int p) {
      return p >= 0 && static_cast<std::size_t>(p) < state.provinces.size() &&
             state.provinces[static_cast<std::size_t>(p)].owner == player;
    };
    int count = 0;
    for (const Army& army : state.armies) {
      // An army without a valid province has to be skipped before its number is used as an index
      // into the atlas.
      if (!enemies.contains(army.owner) || army.province < 0 ||
          static_cast<std::size_t>(army.province) >= atlas.provinces.size())
        continue;
      // Standing on our land or next to it counts the same, and an army touching several of our
      // provinces is counted once.
      bool near = ours(army.province);
      for (int n : atlas.provinces[static_cast<std::size_t>(army.province)].neighbors) near = near || ours(n);
      if (near) ++count;
    }
    if (count > 0)
      tips.push_back({iconNamed("warning"), Kit::red,
                      counted(count, kOpsEnemyArmies) +
                          QStringLiteral(" على حدودنا أو داخل أرضنا: وزّع جيوشك على الحدود من غرفة الحرب")});
  }

  // Needs both a deficit and money left. The balance is negative here, so negating it gives a
  // positive divisor: 600 in the treasury at -50 a day lasts 12 days.
  if (own.lastDayBalance < 0 && own.treasury > 0) {
    const double days = own.treasury / -own.lastDayBalance;
    const double m = state.settings.realMinutesPerDay();
    // Online the span is given in real hours: 40 game days at 30 minutes each are 1200 minutes, or
    // 20 hours. Anything that would round to 0 is raised to one hour.
    const QString span = controller.online().session() && m > 0
                             ? counted(std::max(1LL, std::llround(days * m / 60)), kOpsRealHours)
                             : counted(std::llround(days), nouns::day);
    tips.push_back({iconNamed("account_balance_wallet"), Kit::amber,
                    QStringLiteral("الخزينة تكفي نحو ") + span +
                        QStringLiteral(" فقط بهذا العجز اليومي: خفّض الإنفاق أو زِد الدخل")});
  }

  // Counts kinds of measure, not resolutions, so the number lies between 0 and 5.
  int sanctions = 0;
  for (const char* measure : {"trade", "finance", "arms", "energy", "diplomacy"})
    if (controller.sim().council().measureBy(player, measure)) ++sanctions;
  if (sanctions > 0)
    tips.push_back({iconNamed("gavel"), Kit::amber,
                    QStringLiteral("علينا عقوبات من مجلس الأمن (") + QString::number(sanctions) +
                        QStringLiteral("): راجعها في شاشة المجلس قبل أي صفقة")});

  for (const Advice& advice : adviseFor(controller)) {
    // Tested before each addition, so when the three tips above are all present no advice is
    // added.
    if (tips.size() >= 3) break;
    const bool danger = advice.level == AdviceLevel::danger;
    // The advice itself goes along with the text; the sheet uses it to open the matching screen.
    // The other tips leave it unset and their cards do not react to taps.
    tips.push_back({iconNamed(danger ? "error" : "lightbulb"), danger ? Kit::red : Kit::sky,
                    advice.title + QStringLiteral(": ") + advice.text, advice});
  }

  if (tips.empty())
    tips.push_back({iconNamed("check_circle"), Kit::green,
                    QStringLiteral("كل شيء على ما يرام: استمر في البناء والتحالفات")});
  return tips;
}

namespace {

// The provinces and the treasury, each with its change since the last visit, and the producers' unions held.
void _figureChips(OpsReport& report, const GameController& controller, const OpsSnapshot& was) {
  const GameState& state = controller.state();
  const CountryState& own = state.countries.at(static_cast<std::size_t>(state.player));
  const long long n = static_cast<long long>(controller.sim().index.owned(state.player).size());
  QString provinces = QString::number(n);
  bool provincesUp = true;
  // Without an earlier visit the bare number is shown in green. With one, 12 then and 15 now read
  // "15 (+3)"; a loss takes its minus sign from the number itself and turns the chip red. No
  // change adds no brackets and stays green.
  if (const std::optional<double> then = lookup(was, "opsProv")) {
    const long long m = std::llround(*then);
    if (m != n)
      provinces += QStringLiteral(" (") + (n > m ? QStringLiteral("+") : QString()) + QString::number(n - m) +
                   QLatin1Char(')');
    provincesUp = n >= m;
  }
  report.chips.push_back({QStringLiteral("الأقاليم"), provinces, provincesUp ? Kit::green : Kit::red});
  QString treasury = Fmt::money(own.treasury);
  bool treasuryUp = true;
  // Unlike the provinces, the treasury shows its change even when it is zero.
  if (const std::optional<double> then = lookup(was, "opsTre")) {
    treasury += QStringLiteral(" (") + Fmt::money(own.treasury - *then, true) + QLatin1Char(')');
    treasuryUp = own.treasury >= *then;
  }
  report.chips.push_back({QStringLiteral("الخزينة"), treasury, treasuryUp ? Kit::green : Kit::red});
  if (const std::vector<Good> unions = controller.sim().unions().unionsOf(state.player); !unions.empty())
    report.chips.push_back({QStringLiteral("اتحاداتنا"), QString::number(unions.size()), Kit::amber});
}

// The alerts since the last visit by kind, five lines of each at most.
void _alertSections(OpsReport& report, const std::vector<const AlertEntry*>& recent) {
  struct Kind {
    const char* title;
    const char* icon;
    unsigned int color;
    std::vector<std::string> topics;  // "" stands for no topic
  };
  // The sections appear in this order. A topic listed under no kind gets no section, so a new
  // alert topic has to be added here to be seen in the room.
  const Kind kinds[] = {
      {"الهجمات والحرب", "local_fire_department", Kit::red, {"", "war"}},
      {"الصفقات والمعاهدات والرسائل", "handshake", Kit::violet, {"diplomacy", "message"}},
      {"مجلس الأمن والعقوبات", "gavel", Kit::amber, {"council"}},
      {"الأسواق والعالم", "public", Kit::sky, {"world"}},
  };
  for (const Kind& kind : kinds) {
    OpsSection section{{}, iconNamed(kind.icon), kind.color, {}};
    int count = 0;
    for (const AlertEntry* a : recent) {
      const std::string topic = a->notice->topic.value_or("");
      if (std::find(kind.topics.begin(), kind.topics.end(), topic) == kind.topics.end()) continue;
      // Counting goes on after the fifth line, so the title gives the full number: eight alerts
      // read "(8)" above five lines, the first five in the log's order.
      ++count;
      if (section.lines.size() < 5)
        section.lines.push_back(QStringLiteral("• ") + QString::fromStdString(a->notice->text));
    }
    if (count == 0) continue;
    section.title =
        QString::fromUtf8(kind.title) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
    report.alerts.push_back(std::move(section));
  }
}

// The unions' price targets that moved since the last visit.
void _unionLines(OpsReport& report, const GameController& controller, const OpsSnapshot& was) {
  for (Good good : allValues<Good>()) {
    const std::optional<double> now = controller.sim().unions().target(good);
    const std::optional<double> then = lookup(was, unionKey(good));
    // Both ends are needed, so a target that has just been set or has been dropped gives no line.
    if (!now || !then) continue;
    const double d = *now - *then;
    // Targets are fractions of the base price, so this passes over moves smaller than five points:
    // 1.00 to 1.02 is left out, while 1.00 to 1.10 is listed as 100% and 110%.
    if (d == 0 || std::abs(d) < 0.05) continue;
    // The old value is written first and the arrow points left, the way the line is read in
    // Arabic.
    report.unionLines.push_back(QStringLiteral("• ") + QString::fromStdString(goodDef(good).name) +
                                QStringLiteral(": ") + wholeText(*then * 100) + QStringLiteral("% ← ") +
                                wholeText(*now * 100) + QStringLiteral("% من السعر الأساسي"));
  }
}

}  // namespace

// `was` must be the snapshot of the previous visit. The stored figures may already be today's by
// now, so the comparisons read `was` and not the state's own statistics.
OpsReport opsReport(const GameController& controller, const OpsSnapshot& was) {
  const GameState& state = controller.state();
  OpsReport report;

  const std::optional<double> visit = lookup(was, "opsDay");
  std::vector<const AlertEntry*> recent;
  if (visit) {
    // The visit is stored as a day number while alerts carry dates. The days passed are therefore
    // taken off today's date: a visit on day 90 seen on day 100 gives the date ten days ago. The
    // comparison is strict, so alerts dated on the visit's own day are not listed.
    const long long p = std::llround(*visit);
    const long long span = state.day - p;
    const std::chrono::sys_days since = std::chrono::sys_days(state.date()) - std::chrono::days(span);
    for (const AlertEntry& a : controller.alerts().log())
      if (std::chrono::sys_days(a.date) > since) recent.push_back(&a);
    report.header = QStringLiteral("منذ زيارتك السابقة (") +
                    agoText(static_cast<double>(span), controller.online().session() != nullptr,
                            state.settings.realMinutesPerDay()) +
                    QStringLiteral("):");
  } else {
    // With no earlier visit there is no date to cut at, so the whole log goes in.
    for (const AlertEntry& a : controller.alerts().log()) recent.push_back(&a);
    report.header = QStringLiteral("أول زيارة لغرفة العمليات: هذا ما جرى مؤخراً.");
  }

  _figureChips(report, controller, was);
  report.tips = opsTips(controller);
  // opsTips() stops at three by itself today; this keeps the sheet's limit if another tip is added
  // there.
  if (report.tips.size() > 3) report.tips.resize(3);

  _alertSections(report, recent);
  _unionLines(report, controller, was);
  // Judged by the alerts themselves, not by the sections, so an alert with a topic no section
  // lists still keeps the empty hint away. Tips and chips do not count.
  report.nothing = recent.empty() && report.unionLines.empty();
  return report;
}

// ---- The sheet ----------------------------------------------------------------------------------

namespace {

// One colour serves three times: full for the text, 12 % for the fill and 40 % for the edge. The
// style sheet needs the HexArgb form, because the plain colour name would drop the alpha.
QWidget* chip(const OpsChip& c, QWidget* parent) {
  QColor fill = QColor::fromRgba(c.color);
  QColor edge = fill;
  fill.setAlphaF(0.12);
  edge.setAlphaF(0.40);
  QLabel* label =
      plainLabel(c.label + QStringLiteral(": ") + c.value, 12, 800, QColor::fromRgba(c.color), parent);
  label->setStyleSheet(
      QStringLiteral("background: %1; border: 1px solid %2; border-radius: 10px; padding: 4px 10px;")
          .arg(fill.name(QColor::HexArgb), edge.name(QColor::HexArgb)));
  return label;
}

// A card with an empty `tap` is plain text: it gets no hand cursor, and a release on it does
// nothing.
class TipCard : public EraCard {
 public:
  TipCard(const OpsTip& tip, int index, std::function<void()> tap, QWidget* parent)
      : EraCard(parent), tap_(std::move(tap)) {
    setObjectName(QStringLiteral("ops-tip-%1").arg(index));
    if (tap_) setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(new IconView(tip.icon, 20, QColor::fromRgba(tip.color), this), 0, Qt::AlignTop);
    QLabel* text = plainLabel(tip.text, 12.5, 700, Qt::white, this);
    text->setObjectName(QStringLiteral("ops-tip-text-%1").arg(index));
    text->setWordWrap(true);
    row->addWidget(text, 1);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (tap_) tap_();
  }

 private:
  std::function<void()> tap_;
};

}  // namespace

void showOpsRoom(QWidget* context, GameController& controller, std::function<void()> done) {
  // Taking the snapshot also moves the baseline to now, so this must run once per opening and
  // before the report. Opening the room again straight away compares with this visit.
  const OpsSnapshot was = takeOpsSnapshot(controller);
  const OpsReport report = opsReport(controller, was);
  // The sheet may outlive the controller, so its callbacks hold a guarded pointer, which turns
  // null when the controller is destroyed.
  const QPointer<GameController> target(&controller);
  showGameSheetThen(
      context,
      [report, target](SheetRoute&) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QWidget* body = scrollingColumn(column, 14);
        // scrollingColumn() sets `column`; the widget that owns that layout is the scrolled
        // content and serves as parent for everything below.
        QWidget* inside = column->parentWidget();
        column->setSpacing(8);
        QLabel* header = plainLabel(report.header, 12, 500, QColor::fromRgba(Kit::grey), inside);
        header->setObjectName(QStringLiteral("ops-header"));
        column->addWidget(header);
        auto* chips = new ChipWrap(6, inside);
        chips->setObjectName(QStringLiteral("ops-chips"));
        // The returned label is not needed: giving `chips` as the parent is what puts it in the
        // wrap.
        for (const OpsChip& c : report.chips) chip(c, chips);
        column->addWidget(chips);
        if (!report.tips.empty())
          column->addWidget(new SectionTitle(_tipsHeading(report.tips.size()), iconNamed("lightbulb"),
                                             nullptr, QColor::fromRgba(Kit::amber), inside));
        for (std::size_t i = 0; i < report.tips.size(); ++i) {
          const OpsTip& tip = report.tips[i];
          std::function<void()> tap;
          if (tip.advice) {
            // Copied into the callback, so that the tap does not depend on the report that the
            // sheet was built from.
            const Advice advice = *tip.advice;
            tap = [inside, target, advice] {
              if (target) openFocus(inside, *target, advice.focus, advice.buildCategory, advice.id);
            };
          }
          column->addWidget(new TipCard(tip, static_cast<int>(i), std::move(tap), inside));
        }
        for (std::size_t s = 0; s < report.alerts.size(); ++s) {
          const OpsSection& section = report.alerts[s];
          auto* title =
              new SectionTitle(section.title, section.icon, nullptr, QColor::fromRgba(section.color), inside);
          // The object names carry the section's and the line's position in the report, not their
          // kind, so they shift when an earlier section is absent.
          title->setObjectName(QStringLiteral("ops-section-%1").arg(s));
          column->addWidget(title);
          for (std::size_t i = 0; i < section.lines.size(); ++i) {
            QLabel* l = plainLabel(section.lines[i], 12.5, 500, Qt::white, inside);
            l->setWordWrap(true);
            l->setObjectName(QStringLiteral("ops-line-%1-%2").arg(s).arg(i));
            column->addWidget(l);
          }
        }
        if (!report.unionLines.empty()) {
          column->addWidget(new SectionTitle(QStringLiteral("أسعار الاتحادات"), iconNamed("groups"), nullptr,
                                             QColor::fromRgba(Kit::amber), inside));
          for (std::size_t i = 0; i < report.unionLines.size(); ++i) {
            QLabel* l = plainLabel(report.unionLines[i], 12.5, 500, Qt::white, inside);
            l->setObjectName(QStringLiteral("ops-union-%1").arg(i));
            column->addWidget(l);
          }
        }
        if (report.nothing) {
          auto* hint = new EmptyHint(QStringLiteral("لم يحدث شيء يخصك منذ زيارتك السابقة"),
                                     iconNamed("check_circle"), inside);
          hint->setObjectName(QStringLiteral("ops-empty"));
          column->addWidget(hint);
        }
        // Takes up the spare height, so a short report stays at the top of the sheet.
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("غرفة العمليات"),
                              .icon = iconNamed("dashboard"),
                              .iconColor = QColor::fromRgba(Kit::amber),
                              .child = body});
      },
      0.92, std::move(done));
}

}  // namespace dravik
