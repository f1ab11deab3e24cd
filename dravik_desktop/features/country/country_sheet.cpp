// The dossier's view model: everything it shows of one country, computed anew
// from the world at each build.
#include "features/country/country_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/war/deploy_sheet.h"
#include "game/game_controller.h"
#include "game/letters_markers.h"
#include "game/treaty_end.h"
#include "ui/counted.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/navy_air/airspace_system.h"
#include "engine/politics/names.h"
#include "engine/politics/title_view.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/wars.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "rules/intel_ops.h"
#include "rules/traits.h"

namespace dravik {
namespace {

// Turns the game state into ready-to-show Arabic text, flags and prepared commands for one
// country. countrySheetView drives the work: it settles ownership, online play and secrecy first,
// since the tile builder and later sections read those flags, then branches into our own identity
// line or the treaties and actions toward another country. Everything reads through a const
// controller, and commands are only stored in the view for a later press. An operation built by
// dossierIntelOps is handed back to confirmOpText, while declareView gathers the war dialog
// separately.
constexpr UnitType kModernShips[] = {
    UnitType::patrolBoat,  UnitType::corvette,         UnitType::frigate, UnitType::destroyer,
    UnitType::submarine,   UnitType::nuclearSubmarine, UnitType::carrier, UnitType::amphibiousShip,
    UnitType::minesweeper, UnitType::supplyShip};
// The medieval subset of the ship list above: submarines, carriers and minesweepers are left out.
// shipCount picks one list by era, so a new warship type must be added here too if that era has
// it.
constexpr UnitType kMedievalShips[] = {UnitType::patrolBoat, UnitType::corvette,       UnitType::frigate,
                                       UnitType::destroyer,  UnitType::amphibiousShip, UnitType::supplyShip};

// lround rounds halves away from zero, so 2.5 gives "3" and -20.5 gives "-21".
QString _whole(double x) {
  return QString::number(std::lround(x));
}

// The switch has no default, so the compiler can warn when a new personality lacks a text; a value
// outside the enum falls through to an empty string.
QString _personality(AiPersonality p) {
  switch (p) {
    case AiPersonality::trader:
      return QStringLiteral("تاجر مسالم");
    case AiPersonality::expansionist:
      return QStringLiteral("توسعي");
    case AiPersonality::opportunist:
      return QStringLiteral("انتهازي");
    case AiPersonality::loyal:
      return QStringLiteral("حليف وفي");
    case AiPersonality::isolationist:
      return QStringLiteral("منعزل");
    case AiPersonality::superpower:
      return QStringLiteral("قوة عظمى");
    case AiPersonality::mediator:
      return QStringLiteral("وسيط");
  }
  return {};
}

// Levels 0 and below read as the lowest grade and 4 and above as the highest, so any integer gets
// a word.
QString _richness(int level) {
  if (level <= 1) return QStringLiteral("قليل");
  if (level == 2) return QStringLiteral("متوسط");
  if (level == 3) return QStringLiteral("كبير");
  return QStringLiteral("هائل");
}

bool _holds(const std::vector<std::int64_t>& list, std::int64_t c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// The sanctions map is keyed by the sanctioned country and lists those who impose them. A missing
// entry comes back as null and means nobody sanctions it.
bool _weSanction(const GameState& s, int country) {
  const std::vector<std::int64_t>* by = s.sanctions.get(country);
  return by && _holds(*by, s.player);
}

// Each listed type is added once per mention, so a type repeated in the list would be counted
// twice.
std::int64_t _units(const Sim& sim, int country, std::initializer_list<UnitType> types) {
  std::int64_t n = 0;
  for (UnitType t : types) n += sim.military().totalUnits(country, t);
  return n;
}

// Builds the three action sections. Diplomacy buttons appear in the order of the add calls below,
// and the conditions around them decide which ones exist at all, so an unavailable action is
// absent, not disabled.
DossierActionsView _actionsView(const GameController& controller, int country) {
  const GameState& s = controller.state();
  const Sim& sim = controller.sim();
  const int player = s.player;
  const bool war = s.atWar(player, country);
  DossierActionsView view;
  // Only DossierAct::command buttons pass a command; the other acts leave it empty. An omitted
  // success text stays nullopt, which is different from an empty toast text.
  auto add = [&view](QString label, DossierAct act, std::optional<GameCommand> command = std::nullopt,
                     std::optional<QString> success = std::nullopt) {
    view.diplomacy.push_back({.label = std::move(label),
                              .act = act,
                              .command = std::move(command),
                              .success = std::move(success)});
  };

  add(QStringLiteral("مراسلة القائد"), DossierAct::message);
  // Offered only at peace and only while we may not already enter; the label carries the current
  // chance of a yes.
  if (!war && !s.canEnter(player, country))
    add(QStringLiteral("طلب مرور عسكري (") + accessChance(controller, country) + u')', DossierAct::access);
  // Both labels lead to the same act: an existing base treaty only changes the wording from asking
  // for a base to building one.
  if (!war)
    add(sim.deploy().baseTreaty(player, country) ? QStringLiteral("بناء قاعدة هنا")
                                                 : QStringLiteral("طلب إقامة قاعدة عسكرية"),
        DossierAct::base);
  if (isMuted(controller, country)) add(QStringLiteral("إلغاء الكتم في المنبر"), DossierAct::unmute);
  if (!war)
    add(QStringLiteral("زيارة رسمية (10 نفوذ)"), DossierAct::command, GameCommand::visit(country),
        QStringLiteral("تحسنت العلاقات بعد الزيارة"));
  if (!war) add(QStringLiteral("اقتراح معاهدة"), DossierAct::treatyBuilder);
  add(QStringLiteral("تحويل أموال"), DossierAct::transfer);
  if (!war) add(QStringLiteral("طلب قرض"), DossierAct::loan);
  // Hosting is tracked per direction: the first argument is the host, the second the guest whose
  // aircraft it takes in.
  const bool oursThere = sim.airspace().hosts(country, player);
  const bool theirsHere = sim.airspace().hosts(player, country);
  if (!war && !oursThere)
    add(QStringLiteral("اطلب استضافة طيراننا"), DossierAct::command, GameCommand::askAirHost(country));
  // One button covers both directions, because the command names only the country. If each hosts
  // the other, the label speaks of our aircraft there. It has no peace condition, unlike the
  // request above.
  if (oursThere || theirsHere)
    add(oursThere ? QStringLiteral("أنهِ استضافة طيراننا عندهم") : QStringLiteral("أنهِ استضافة طيرانهم عندنا"),
        DossierAct::command, GameCommand::endAirHost(country));
  for (const Bloc& b : s.blocs) {
    // Only a bloc we lead can invite, and only a country not yet among its members. Leading two
    // such blocs gives two buttons, each carrying its own bloc id.
    if (b.leader != player || _holds(b.members, country)) continue;
    add(QStringLiteral("دعوة إلى ") + qtext(b.name), DossierAct::command,
        GameCommand::inviteToBloc(b.id, country));
  }
  // Read once so that label, command and toast agree: while we sanction, the command carries false
  // to lift; otherwise it carries true to impose.
  const bool sanctioning = _weSanction(s, country);
  add(sanctioning ? QStringLiteral("رفع العقوبات") : QStringLiteral("فرض عقوبات"), DossierAct::command,
      GameCommand::sanction(country, !sanctioning),
      sanctioning ? QStringLiteral("رُفعت العقوبات") : QStringLiteral("فُرضت العقوبات"));
  add(QStringLiteral("إدانة رسمية"), DossierAct::command, GameCommand::condemn(country));

  view.intel = dossierIntelOps(controller, country);
  view.war.atWar = war;
  // The engine is asked only at peace. At war the refusal stays empty, and atWar alone tells the
  // dossier what to show.
  if (!war) {
    if (std::optional<std::string> refusal = sim.war().canDeclare(player, country))
      view.war.refusal = qtext(*refusal);
  }
  return view;
}

}  // namespace

// War and alliance each return at once and hide everything else. Otherwise the facts are collected
// in a fixed order: with a non-aggression and a trade treaty the result is "عدم اعتداء · تجارة
// حرة", and with nothing collected a neutral sentence.
QString relationText(const GameController& controller, int country) {
  const GameState& s = controller.state();
  const int player = s.player;
  if (s.atWar(player, country)) return QStringLiteral("في حالة حرب معنا");
  if (s.allied(player, country)) return QStringLiteral("حليف عسكري");
  QStringList parts;
  if (s.hasTreaty(player, country, TreatyType::nonAggression)) parts << QStringLiteral("عدم اعتداء");
  if (s.hasTreaty(player, country, TreatyType::freeTrade)) parts << QStringLiteral("تجارة حرة");
  if (_weSanction(s, country)) parts << QStringLiteral("نفرض عليها عقوبات");
  // The mirror of _weSanction: here our own entry is looked up and the other country is sought
  // among those imposing sanctions.
  if (const std::vector<std::int64_t>* by = s.sanctions.get(player); by && _holds(*by, country))
    parts << QStringLiteral("تفرض علينا عقوبات");
  // The player index is checked before it is used, since a negative one cast to size_t would
  // become a huge index.
  if (player >= 0 && player < s.n()) {
    const std::int64_t* until = s.countries[static_cast<std::size_t>(player)].casusBelli.get(country);
    // The stored day is the last valid one: a claim until day 40 still counts on day 40 and is
    // gone on day 41.
    if (until && *until >= s.day) parts << QStringLiteral("لدينا مبرر حرب");
  }
  if (parts.isEmpty()) return QStringLiteral("لا توجد اتفاقيات خاصة");
  return parts.join(QStringLiteral(" · "));
}

QString dossierResource(std::string_view key, int level) {
  const std::optional<Good> good = goodForDeposit(key);
  return (good ? qtext(goodDef(*good).name) : qtext(key)) + QStringLiteral(": ") + _richness(level);
}

// The era comes from the given simulation's own state, and the count is exact; hiding or blurring
// it is left to the caller, as the ships tile does.
std::int64_t shipCount(const Sim& sim, int country) {
  std::int64_t n = 0;
  if (sim.state.era == Era::medieval) {
    for (UnitType t : kMedievalShips) n += sim.military().totalUnits(country, t);
  } else {
    for (UnitType t : kModernShips) n += sim.military().totalUnits(country, t);
  }
  return n;
}

std::vector<DossierIntelView> dossierIntelOps(const GameController& controller, int country) {
  const int player = controller.state().player;
  const IntelSystem& intel = controller.sim().intel();
  std::vector<DossierIntelView> ops;
  for (IntelOpType op : allValues<IntelOpType>()) {
    const IntelOpDef* def = intelOpDef(op);
    // An operation without a definition is skipped before anything reads it, as is one not
    // available in this world. The rest keep the enum's order.
    if (!def || !intel.available(op)) continue;
    // The engine's fraction becomes a whole percent once, 0.374 giving 37, and the same integer
    // goes into the button label and the stored chance.
    const int chance = static_cast<int>(std::lround(intel.successChance(player, country, op) * 100));
    const QString name = qtext(def->name);
    ops.push_back({.op = op,
                   .key = QStringLiteral("intel-") + qtext(toName(op)),
                   .label = name + QStringLiteral(" (") + QString::number(chance) + QStringLiteral("%)"),
                   .name = name,
                   .effect = qtext(def->effect),
                   .cost = def->cost,
                   .days = def->days,
                   .chance = chance});
  }
  return ops;
}

// Cost, duration and odds come from the operation passed in, not from a new query, so the question
// repeats the numbers of the button that was pressed.
QString confirmOpText(const GameController& controller, int country, const DossierIntelView& op) {
  return op.effect + QStringLiteral("\n\nالتكلفة: ") + Fmt::money(op.cost) + QStringLiteral(" · المدة: ") +
         counted(op.days, nouns::day) + QStringLiteral("\nفرصة النجاح: ") + QString::number(op.chance) +
         QStringLiteral("%\nخطر الانكشاف يضر العلاقات ويمنح ") + qtext(controller.state().nameOf(country)) +
         QStringLiteral(" مبرراً ضدنا.");
}

DeclareView declareView(const GameController& controller, int country) {
  const GameState& s = controller.state();
  const Sim& sim = controller.sim();
  const int player = s.player;
  DeclareView view;
  view.title = QStringLiteral("إعلان الحرب على ") + Fmt::afterPreposition(qtext(s.nameOf(country)));
  view.claim = sim.war().hasCasusBelli(player, country);
  view.claimLine =
      view.claim ? QStringLiteral("لدينا مبرر مشروع للحرب.")
                 : QStringLiteral("لا يوجد مبرر: ستفقد سمعتك (-20) وتغضب العالم وقد يفرض مجلس الأمن عقوبات.");
  const IntelSystem& intel = sim.intel();
  // The order matters: player secrecy is tested first, so its more specific sentence wins when
  // both kinds hold. The true ratio is computed only when neither applies.
  if (intel.statsSecret(player, country)) {
    view.balance = QStringLiteral("ميزان القوة: غير معروف، فالقوة العسكرية للاعبين سرية");
  } else if (intel.forcesSecret(player, country)) {
    view.balance = QStringLiteral("ميزان القوة: غير معروف، فقوات كل الدول وعتادها سرية");
  } else {
    const double ratio = sim.war().militaryRatio(player, country);
    // The last piece is a pronoun suffix completing the word before it. A ratio of 1.25 reads
    // "1.25 : 1 لصالحنا", 0.80 reads "0.80 : 1 لصالحهم", and exactly 1 counts for us.
    view.balance = QStringLiteral("ميزان القوة: ") + QString::number(ratio, 'f', 2) +
                   QStringLiteral(" : 1 لصالح") + (ratio >= 1 ? QStringLiteral("نا") : QStringLiteral("هم"));
  }
  QStringList defenders;
  // Defence pact partners are named one by one, ended treaties being passed over.
  for (const Treaty* t : s.treatiesOf(country))
    if (t->active && t->type == TreatyType::defensePact)
      defenders << qtext(s.nameOf(static_cast<int>(t->other(country))));
  // Blocs are named as a whole, not by member, and only the two kinds tested here count as
  // possible defenders.
  for (const Bloc* b : s.blocsOf(country))
    if (b->kind == "military" || b->kind == "comprehensive")
      defenders << QStringLiteral("أعضاء ") + qtext(b->name);
  // With no possible defender the optional stays unset, so the dialog can tell "none" from an
  // empty line.
  if (!defenders.isEmpty())
    view.defenders = QStringLiteral("قد يتدخل للدفاع عنها: ") + defenders.join(QStringLiteral("، "));
  const OrderedMap<WarGoalType, std::string> names = warGoalNames();
  // This list fixes both which goals the dialog offers and their order; a goal added to the enum
  // does not appear until it is added here.
  for (WarGoalType g : {WarGoalType::annexProvinces, WarGoalType::reparations, WarGoalType::regimeChange,
                        WarGoalType::liberate})
    view.goals.emplace_back(g, qtext(names.at(g)));
  return view;
}

namespace {

/// The dossier's tiles: what we may see of another country is blurred by our knowledge of it, or secret.
std::vector<DossierTileView> _dossierTiles(const GameController& controller, int country,
                                           const CountrySheetView& v) {
  // Reads own, onlineOther, statsSecret, forcesSecret and knowledge from the view, so the caller
  // must have set them already.
  const GameState& s = controller.state();
  const Sim& sim = controller.sim();
  const int player = s.player;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const IntelSystem& intel = sim.intel();
  const QString secret = QStringLiteral("سري");
  // Three outcomes in strict order: our own figure is exact, a secret one becomes the word for
  // secret, and anything else goes through the intelligence system, which receives the formatter
  // along with the true value. Testing ownership first keeps our own dossier readable whatever the
  // secrecy flags say.
  auto blur = [&](double value) -> QString {
    if (v.own) return Fmt::count(value);
    if (v.forcesSecret) return secret;
    return qtext(intel.fuzzy(
        player, country, [](double x) { return Fmt::count(x).toStdString(); }, value));
  };
  // GDP is hidden from every other country in an online game, even where statsSecret is false. The
  // growth line goes with it, since it would hint at the hidden figure.
  const bool gdpHidden = v.statsSecret || v.onlineOther;
  // Secrecy outranks ignorance: a secret figure never shows as a question mark. Knowledge of 34
  // gives "؟", while 35 shows approval 61.6 and stability 48.2 as "62% / 48".
  QString approval;
  if (v.forcesSecret)
    approval = secret;
  else if (v.knowledge < 35 && !v.own)
    approval = QStringLiteral("؟");
  else
    approval = _whole(c.approval) + QStringLiteral("% / ") + _whole(c.stability);
  // Filters differ by tile: rank and population are shown as they are, power checks statsSecret
  // before blurring, and tanks, fighters and ships only blur. A rank below 1 means no place yet to
  // show and becomes a dash. The keys double as object names, and the removal below finds the
  // fighters tile by its key.
  std::vector<DossierTileView> tiles = {
      {QStringLiteral("country-tile-rank"),
       QStringLiteral("الترتيب العالمي"),
       c.rank < 1 ? QStringLiteral("-") : QStringLiteral("#") + QString::number(c.rank),
       {},
       "emoji_events",
       Kit::amber},
      {QStringLiteral("country-tile-gdp"), QStringLiteral("الناتج المحلي"),
       gdpHidden ? secret : Fmt::money(c.gdp),
       gdpHidden ? QString() : QStringLiteral("نمو ") + Fmt::pct(c.growth), "payments", Kit::green},
      {QStringLiteral("country-tile-pop"),
       QStringLiteral("السكان"),
       Fmt::people(c.population),
       {},
       "groups",
       Kit::sky},
      {QStringLiteral("country-tile-power"),
       QStringLiteral("القوة العسكرية"),
       v.statsSecret ? secret : blur(sim.military().nationalPower(country)),
       {},
       "military_tech",
       Kit::red},
      {QStringLiteral("country-tile-tanks"),
       isMedieval() ? QStringLiteral("الفرسان") : QStringLiteral("الدبابات"),
       blur(static_cast<double>(_units(sim, country, {UnitType::tankGen3, UnitType::tankGen4}))),
       {},
       "shield",
       Kit::amber},
      {QStringLiteral("country-tile-fighters"),
       QStringLiteral("المقاتلات"),
       blur(static_cast<double>(
           _units(sim, country, {UnitType::fighterGen4, UnitType::fighterGen45, UnitType::fighterGen5}))),
       {},
       "flight",
       Kit::sky},
      {QStringLiteral("country-tile-ships"),
       QStringLiteral("السفن الحربية"),
       blur(static_cast<double>(shipCount(sim, country))),
       {},
       "sailing",
       Kit::teal},
      {QStringLiteral("country-tile-approval"),
       QStringLiteral("الرضا / الاستقرار"),
       approval,
       {},
       "mood",
       Kit::violet},
  };
  // 1200 has no aircraft to count.
  if (isMedieval())
    std::erase_if(tiles,
                  [](const DossierTileView& t) { return t.key == QStringLiteral("country-tile-fighters"); });
  return tiles;
}

std::vector<DossierTraitView> _dossierTraits(const CountryState& c) {
  std::vector<DossierTraitView> traits;
  for (const std::string& id : c.traits) {
    const TraitDef* t = traitDef(id);
    // A trait id the rules don't know is dropped, so the list can be shorter than the country's
    // own.
    if (!t) continue;
    // The icon is a borrowed pointer into the trait definition's string, so it is valid only as
    // long as that definition stays in place; the texts are copied.
    traits.push_back({.id = qtext(id),
                      .label = qtext(t->name) + QStringLiteral(": ") + qtext(t->effect),
                      .tooltip = qtext(t->effect),
                      .icon = t->icon.c_str(),
                      .negative = t->negative});
  }
  return traits;
}

/// Our treaties in force with the country; the ones that may be cancelled carry the command.
std::vector<DossierTreatyView> _dossierTreaties(const GameController& controller, int player, int country) {
  const GameState& s = controller.state();
  std::vector<DossierTreatyView> treaties;
  const OrderedMap<TreatyType, std::string> names = treatyNames();
  for (const Treaty& t : s.treatiesBetween(player, country)) {
    if (!t.active) continue;
    // A treaty without an end day is permanent; otherwise the day number is turned into a date by
    // the calendar of the current era.
    DossierTreatyView row{.id = t.id,
                          .name = qtext(names.at(t.type)),
                          .until = t.endDay ? QStringLiteral("حتى ") + Fmt::date(dateOfDay(s.era, *t.endDay))
                                            : QStringLiteral("دائمة")};
    // A ceasefire or reparations treaty gets neither a cancel command nor a question, so its row
    // offers no way out. Both are set together, so the question always has a command behind it.
    if (t.type != TreatyType::ceasefire && t.type != TreatyType::reparations) {
      row.cancel = GameCommand::cancelTreaty(t.id);
      row.endAsk = treatyEndAsk(controller, t);
    }
    treaties.push_back(std::move(row));
  }
  return treaties;
}

}  // namespace

CountrySheetView countrySheetView(const GameController& controller, int country) {
  const GameState& s = controller.state();
  const Sim& sim = controller.sim();
  const int player = s.player;
  // The same index reads the live state here and the atlas definition below, so the two lists must
  // stay in step and the country must be a valid index.
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const CountryDef& def = s.atlasRef().countries.at(static_cast<std::size_t>(country));
  const IntelSystem& intel = sim.intel();
  // An open session is what marks the game as online; several sections below change on this flag.
  const bool online = controller.online().session() != nullptr;

  CountrySheetView v;
  v.country = country;
  v.title = qtext(def.nameAr);
  v.flag = qtext(def.id);
  v.own = country == player;
  v.onlineOther = online && !v.own;
  v.statsSecret = intel.statsSecret(player, country);
  v.forcesSecret = intel.forcesSecret(player, country);
  v.knowledge = s.knows(player, country);

  // A government without a definition leaves its name blank between the separators instead of
  // failing.
  const GovernmentDef* form = governmentDef(c.government);
  v.leaderLine = qtext(leaderTitle(c.government)) + u' ' + qtext(c.leader) + QStringLiteral(" · ") +
                 (form ? qtext(form->name) : QString()) + QStringLiteral(" · العاصمة ") +
                 qtext(def.capitalName);
  v.titles = titlesOf(sim, country);

  // Another country's words appear only when it has written some. Our own section also appears
  // while empty, but only online, where others can read it; offline an empty text leaves the
  // section out.
  if (!c.bio.empty() || (v.own && online)) {
    DossierBioView bio{
        .heading = v.own ? QStringLiteral("وصف دولتنا (يراه كل من يفتحها)") : QStringLiteral("كلمة القائد"),
        .text = qtext(c.bio)};
    // The edit label is set for our own text whether written or not, while the invitation is added
    // only when it is empty.
    if (v.own) {
      bio.editLabel = c.bio.empty() ? QStringLiteral("اكتب") : QStringLiteral("عدّل");
      if (c.bio.empty())
        bio.hint = QStringLiteral("اكتب عن دولتك وسياستك وما تريده من الآخرين، حتى 500 حرف.");
    }
    v.bio = std::move(bio);
  }

  if (!v.own) {
    const double relation = s.relation(player, country);
    // The relation of -100 to 100 is mapped to a bar of 0 to 1: a relation of 20 gives (100 + 20)
    // / 200 = 0.6. The clamp keeps a value outside that range from overrunning the bar. The
    // personality is named from knowledge 50 upward.
    v.relation = DossierRelationView{
        .value = relation,
        .fill = std::clamp((100 + relation) / 200, 0.0, 1.0),
        .number = _whole(relation),
        .text = relationText(controller, country),
        .war = s.atWar(player, country),
        .knowledge = QStringLiteral("المعرفة الاستخبارية: ") + _whole(v.knowledge) +
                     QStringLiteral("% · الشخصية: ") +
                     (v.knowledge >= 50 ? _personality(c.personality) : QStringLiteral("غير معروفة")),
    };
  }

  // Must follow the flags set above, because the tiles take their secrecy from this view.
  v.tiles = _dossierTiles(controller, country, v);

  // The two notices are independent, so both can appear, the one on statistics first.
  if (v.statsSecret) v.locks.push_back(qtext(kStatsNotice));
  if (v.forcesSecret) v.locks.push_back(qtext(kForcesNotice));
  // The atlas marks the country as nuclear; online the mark is withheld for every country, our own
  // included.
  v.nuclear = !online && def.nuclear;

  auto [strengths, weaknesses] = sim.geo().profile(country, v.onlineOther);
  for (const std::string& line : strengths) v.strengths.push_back(qtext(line));
  for (const std::string& line : weaknesses) v.weaknesses.push_back(qtext(line));

  // Left unset for another country online, which drops the whole section, whereas a country
  // without traits gets an empty list.
  if (!v.onlineOther) v.traits = _dossierTraits(c);

  for (const auto& [key, level] : def.resources) v.resources.push_back(dossierResource(key, level));
  for (const Bloc* b : s.blocsOf(country)) v.blocs.push_back(qtext(b->name));

  if (!v.own) {
    v.treaties = _dossierTreaties(controller, player, country);
    v.actions = _actionsView(controller, country);
  } else {
    // A zero or negative GDP counts as no debt share, avoiding a division by zero. A debt of 300
    // against a GDP of 600 gives 0.5, which is then formatted as a percentage.
    const double debtShare = c.gdp > 0 ? c.debt / c.gdp : 0;
    v.identity = QStringLiteral("الدين ") + Fmt::pct(debtShare, 0) + QStringLiteral(" من الناتج · الفساد ") +
                 _whole(c.corruption) + QStringLiteral(" · السمعة الدولية ") + _whole(c.reputation) +
                 QStringLiteral(" · الهيبة ") + _whole(c.prestige);
  }
  return v;
}

}  // namespace dravik
