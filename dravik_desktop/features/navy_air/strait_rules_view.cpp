/*
 * Reads the world and turns it into ready-made texts, colours and flags for the strait sheets, and
 * converts fees between typed text and numbers. The holder comes from state.straits, while the
 * rule in force comes from NavalSystem::straitRule; both views then format it through the same
 * helpers, so a rule reads and looks alike everywhere. A rule is one number: negative for closed,
 * 0 for free, positive for a fee in percent. Nothing here changes the game.
 */
#include "features/navy_air/strait_rules_view.h"

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "ui/number_input.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Takes the engine's wording, which the confirmation toast in StraitRules::ask_ uses as well.
QString _straitRuleText(double rule) {
  return qtext(NavalSystem::straitRuleText(rule));
}

// Turns a fraction into whole percent: 0.214 gives "21". Anything under half a percent reads "0",
// even though the share is not zero.
QString _straitPercent(double fraction) {
  return QString::number(static_cast<long long>(std::llround(fraction * 100)));
}

QString _straitCountryId(const GameState& state, int country) {
  const auto& countries = state.atlasRef().countries;
  // An index outside the atlas gives an empty id, which the straits list takes as "draw no flag".
  if (country < 0 || static_cast<std::size_t>(country) >= countries.size()) return {};
  return qtext(countries[static_cast<std::size_t>(country)].id);
}

/// The holder's own rules, none when they were set by an earlier holder (those no longer bind).
const OrderedMap<std::int64_t, double>* _straitOwnRules(const GameState& state, const std::string& id) {
  // Two separate records are compared: who holds the strait and who set its rules. If country 4
  // holds it but country 2 set the rules, the result is null and the rules sheet marks each row as
  // following the general rule.
  const std::int64_t* holder = state.straits.get(id);
  const std::int64_t* setter = state.straitRuleOwners.get(id);
  if (!holder || !setter || *holder != *setter) return nullptr;
  return state.straitRules.get(id);
}

}  // namespace

// Returns a pointer into the atlas, not a copy, so it must not be kept longer than the atlas
// lives. An unknown id gives null, which callers have to test.
const StraitDef* straitById(const GameState& state, std::string_view id) {
  for (const StraitDef& s : state.atlasRef().straits)
    if (s.id == id) return &s;
  return nullptr;
}

unsigned int straitRuleColor(double rule) {
  // Any negative number counts as closed, not just -1.
  if (rule < 0) return kStraitClosedColor;
  if (rule == 0) return kStraitFreeColor;
  return kStraitFeeColor;
}

// ---- View models --------------------------------------------------------------------------------

std::vector<StraitCardView> straitsView(const GameController& controller) {
  const GameState& state = controller.state();
  const NavalSystem& naval = controller.sim().naval();
  // Sorts pointers, so the atlas keeps its own order and no definition is copied. Straits with
  // equal shares stay in atlas order, which keeps cards from changing places between rebuilds.
  std::vector<const StraitDef*> straits;
  for (const StraitDef& s : state.atlasRef().straits) straits.push_back(&s);
  std::stable_sort(straits.begin(), straits.end(),
                   [](const StraitDef* a, const StraitDef* b) { return a->tradeShare > b->tradeShare; });
  // NavalSystem::straitDependence takes a country's id, not its index, so the player's id is
  // looked up once for all cards.
  const std::string ownId = _straitCountryId(state, state.player).toStdString();
  std::vector<StraitCardView> cards;
  for (const StraitDef* s : straits) {
    StraitCardView card;
    card.strait = s->id;
    card.name = qtext(s->nameAr);
    card.share = _straitPercent(s->tradeShare) + QStringLiteral("% من تجارة العالم");
    // No entry means that nobody holds the strait; hold then keeps its default,
    // StraitHold::nobody.
    const std::int64_t* holder = state.straits.get(s->id);
    if (!holder) {
      card.holder = QStringLiteral("مفتوح: لا يسيطر عليه أحد");
      card.holderColor = Kit::green;
    } else if (*holder == state.player) {
      card.hold = StraitHold::us;
      card.holder = QStringLiteral("نسيطر عليه نحن");
      card.holderColor = Kit::amber;
      card.rules = true;
    } else {
      card.hold = StraitHold::other;
      card.holderFlag = _straitCountryId(state, static_cast<int>(*holder));
      card.holder = QStringLiteral("تسيطر عليه ") + qtext(state.nameOf(static_cast<int>(*holder)));
      card.holderColor = Kit::red;
      // A missing rule is shown as free passage here, unlike in straitRulesView, where a missing
      // rule is shown as closed.
      const double rule = naval.straitRule(s->id, state.player).value_or(0);
      card.ours = QStringLiteral("لنا: ") + _straitRuleText(rule);
      const double dependence = NavalSystem::straitDependence(s->id, ownId);
      // The dependence is added only when some of our trade passes: 0.31 adds "31%" to the line,
      // and 0 leaves the rule text alone.
      if (dependence > 0)
        card.ours += QStringLiteral(" · ") + _straitPercent(dependence) +
                     QStringLiteral("% من تجارتنا البحرية تمر منه");
      card.oursColor = straitRuleColor(rule);
    }
    cards.push_back(std::move(card));
  }
  return cards;
}

StraitRulesView straitRulesView(const GameController& controller, const StraitDef& strait) {
  const GameState& state = controller.state();
  const NavalSystem& naval = controller.sim().naval();
  StraitRulesView view;
  view.title = QStringLiteral("قواعد المرور: ") + qtext(strait.nameAr);
  const std::int64_t* holder = state.straits.get(strait.id);
  // Tests for an entry before comparing, since an open strait has no holder to compare with.
  view.held = holder && *holder == state.player;
  // For a strait that is not ours only the title and this text are filled. The remaining fields
  // keep their defaults, so callers must look at held first.
  if (!view.held) {
    view.text = QStringLiteral("لا نسيطر على هذا المضيق الآن.");
    return view;
  }
  view.text =
      QStringLiteral("أسطولنا يسيطر على ") + qtext(strait.nameAr) +
      QStringLiteral(
          " ما دام الأقوى فيه. قرّر لكل دولة: مرور مجاني، أو رسوم تحددها على تجارتها التي تمر بالمضيق "
          "تُدفع لخزينتنا كل يوم، أو منع. المنع والرسوم العالية ترفع أسعار الطاقة في العالم فيربح "
          "منتجوها ويخسر مستوردوها، وتغضب الدول الممنوعة. ومن يهزم أسطولنا في المضيق يأخذه ويضع قواعده.");
  // Only the first bloc in the list that contains the player counts; the loop stops there, so
  // there is one switch and one name.
  for (const Bloc& bloc : state.blocs) {
    if (std::find(bloc.members.begin(), bloc.members.end(), state.player) == bloc.members.end()) continue;
    view.blocSwitch = true;
    view.blocTitle = QStringLiteral("مرور مجاني لأعضاء «") + qtext(bloc.name) + QStringLiteral("»");
    // The list holds strait ids, so the exemption is switched for each strait separately.
    view.blocOn = std::find(state.straitBlocFree.begin(), state.straitBlocFree.end(), strait.id) !=
                  state.straitBlocFree.end();
    break;
  }
  // Country -1 stands for "all countries" in this query. Without an answer the general rule is
  // shown as closed.
  view.all = naval.straitRule(strait.id, -1).value_or(-1);
  view.allRule = _straitRuleText(view.all);
  view.allColor = straitRuleColor(view.all);

  // Used below only to tell whether a country has an entry of its own; the rule's value still
  // comes from the engine.
  const OrderedMap<std::int64_t, double>* own = _straitOwnRules(state, strait.id);
  const WorldAtlas& atlas = state.atlasRef();
  struct Entry {
    int country;
    double share;
  };
  std::vector<Entry> entries;
  for (const StraitDependent& d : NavalSystem::straitDependents(strait.id)) {
    const std::optional<int> country = atlas.indexOf(d.country);
    // The bounds test has to come before the next line, which indexes state.countries with this
    // number. Ids that the atlas does not know are dropped here too.
    if (!country || *country < 0 || static_cast<std::size_t>(*country) >= state.countries.size()) continue;
    // The player pays nothing to itself and a fallen country has no trade to charge, so neither
    // gets a row.
    if (*country == state.player || !state.countries[static_cast<std::size_t>(*country)].alive) continue;
    entries.push_back({*country, d.share});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.share > b.share; });
  for (const Entry& e : entries) {
    StraitCountryRow row;
    row.country = e.country;
    row.flag = _straitCountryId(state, e.country);
    row.name = qtext(state.nameOf(e.country));
    row.rule = naval.straitRule(strait.id, e.country).value_or(-1);
    row.line =
        _straitPercent(e.share) + QStringLiteral("% من تجارتها البحرية · ") + _straitRuleText(row.rule);
    // The mark tells an inherited rule from one set for the country. With a general fee of 10 and
    // no entry for the country, the row shows the 10 with this mark; an entry of 10 shows it
    // without.
    if (!own || !own->get(e.country)) row.line += QStringLiteral(" (القاعدة العامة)");
    row.color = straitRuleColor(row.rule);
    view.rows.push_back(std::move(row));
  }
  return view;
}

// ---- The rule dialog's field --------------------------------------------------------------------

std::optional<double> readStraitFee(const QString& text) {
  QString typed = text.trimmed();
  // U+066B is the Arabic decimal separator. Together with the next line this turns "7٫5%" into
  // "7.5" before the number is read.
  typed.replace(QChar(0x066B), QLatin1Char('.'));
  typed.remove(QLatin1Char('%'));
  const std::optional<double> fee = readNumber(typed);
  // The limits apply to the number as typed, before rounding: 50 passes and 50.01 does not. The
  // finite test is needed for NaN, which would slip through both comparisons.
  if (!fee || !std::isfinite(*fee) || *fee <= 0 || *fee > kStraitMostFee) return std::nullopt;
  // The engine keeps one decimal: a fee that rounds to nothing would open the strait for free.
  const double kept = std::round(*fee * 10) / 10;
  // 0.04 becomes 0 and is turned down, while 0.06 becomes 0.1 and is kept.
  if (kept <= 0) return std::nullopt;
  return kept;
}

QString straitFeeField(double current) {
  // Written as a negation so that NaN also gives an empty field, along with free (0) and closed
  // (-1).
  if (!(current > 0)) return {};
  // A whole fee is shown without decimals: 12 gives "12", while 12.5 goes on to the next line and
  // gives "12.5".
  if (current == std::floor(current)) return QString::number(static_cast<long long>(current));
  return QString::number(current, 'f', 1);
}

}  // namespace dravik
