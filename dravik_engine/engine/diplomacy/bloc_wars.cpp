// A bloc's say in war: the war ban with its asks, and one bloc's war on another.
#include <algorithm>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/bloc_members.h"
#include "engine/economy/economy_system.h"
#include "engine/war/war_system.h"

namespace dravik {

namespace {

// Upper limit of waiting asks in a bloc; the oldest gives way to a new one.
constexpr std::size_t kMaxAsks = 30;
constexpr double kBlocWarRelation = -60;

}  // namespace

// Returns the bloc whose ban stands between the country and this war, or nullptr when it may
// declare freely. Blocs without a ban, and those where the country holds the war power itself, do
// not stand in the way.
Bloc* BlocAffairs::warGate(int country, int target) {
  for (Bloc& bloc : sim_.state.blocs) {
    if (!isMember(bloc, country) || !bloc.warBan || bloc.can(country, BlocPower::war)) continue;
    // The defense right does not depend on the bloc, so the first ban found settles the answer and
    // later blocs need no look.
    return defenseRight(country, target) ? nullptr : &bloc;
  }
  return nullptr;
}

// True when the country is a defender in an active war and the target is an attacker there or
// shares a bloc with one. If 7 attacks 3, and 7 and 9 are in one bloc, 3 may also declare on 9
// without asking.
bool BlocAffairs::defenseRight(int country, int target) const {
  const GameState& s = sim_.state;
  for (const War& war : s.wars) {
    if (!war.active || std::find(war.defenders.begin(), war.defenders.end(), country) == war.defenders.end())
      continue;
    for (std::int64_t attacker : war.attackers) {
      if (attacker == target) return true;
      for (const Bloc& bloc : s.blocs)
        if (isMember(bloc, attacker) && isMember(bloc, target)) return true;
    }
  }
  return false;
}

// Stores the ask for decideWar and alerts the other members who may approve it. The returned text
// is for the asker, both for a new ask and for one already waiting.
std::string BlocAffairs::askWar(Bloc& bloc, int country, int target, WarGoalType goal) {
  GameState& s = sim_.state;
  const std::string targetName = s.nameOf(target);
  // The goal is not compared, so asking again for the same target with another goal keeps the
  // first ask and its goal.
  const bool waiting = std::any_of(bloc.warAsks.begin(), bloc.warAsks.end(), [&](const BlocWarAsk& ask) {
    return ask.member == country && ask.target == target;
  });
  if (waiting) return "طلبك لإعلان الحرب على " + targetName + " بانتظار موافقة قيادة «" + bloc.name + "»";
  bloc.warAsks.push_back(BlocWarAsk{
      .id = s.newId(), .member = country, .target = target, .goal = std::string(toName(goal)), .day = s.day});
  // New asks go to the back, so the front one is the oldest: the 31st ask pushes out the first.
  if (bloc.warAsks.size() > kMaxAsks) bloc.warAsks.erase(bloc.warAsks.begin());
  const std::string text =
      s.nameOf(country) + " تطلب موافقتك لإعلان الحرب على " + targetName + ": وافق أو ارفض من إدارة التكتل";
  for (std::int64_t m : bloc.members)
    if (m != country && bloc.can(m, BlocPower::war))
      sim_.notify(static_cast<int>(m),
                  SimNotice(NoticeKind::war, text, {.alert = true, .topic = "diplomacy"}));
  return "«" + bloc.name + "» يمنع الحرب دون موافقة القيادة: أُرسل طلبك لإعلان الحرب على " + targetName +
         " إلى القائد ومن يملك صلاحية الحرب، وتبدأ الحرب حين يوافق أحدهم";
}

// Settles one ask. Time has passed since it was made, so membership, survival of both countries
// and the right to declare are tested again at approval.
std::pair<std::optional<std::string>, std::string> BlocAffairs::decideWar(int country, Bloc& bloc,
                                                                          std::int64_t requestId,
                                                                          bool approve) {
  GameState& s = sim_.state;
  if (!bloc.can(country, BlocPower::war)) return {"ليست لديك صلاحية الحرب في التكتل", {}};
  auto it = std::find_if(bloc.warAsks.begin(), bloc.warAsks.end(),
                         [&](const BlocWarAsk& ask) { return ask.id == requestId; });
  if (it == bloc.warAsks.end()) return {"الطلب غير موجود", {}};
  // The ask is used up whatever follows: a refused one cannot be met later either.
  const BlocWarAsk ask = *it;
  // The ask was copied above because erasing makes the iterator invalid, and its fields are needed
  // to the end.
  bloc.warAsks.erase(it);
  const int asker = static_cast<int>(ask.member);
  const int target = static_cast<int>(ask.target);
  if (!isMember(bloc, asker) || !s.countries.at(static_cast<std::size_t>(asker)).alive)
    return {"لم يعد صاحب الطلب عضواً في التكتل", {}};
  const std::string targetName = s.nameOf(target);
  if (!approve) {
    sim_.notify(asker, SimNotice(NoticeKind::warning,
                                 "رفض " + s.nameOf(country) + " طلبنا لإعلان الحرب على " + targetName,
                                 {.alert = true}));
    return {std::nullopt, "رُفض الطلب"};
  }
  if (target < 0 || target >= s.n() || !s.countries[static_cast<std::size_t>(target)].alive)
    return {targetName + " لم تعد موجودة", {}};
  WarSystem& wars = sim_.war();
  // The war is declared in the asker's name, so the asker's right to declare counts and not that
  // of the approver.
  if (std::optional<std::string> refusal = wars.canDeclare(asker, target)) return {std::move(*refusal), {}};
  // The goal was stored by name; a name that no longer matches falls back to annexing provinces.
  const WarGoalType goal = fromName<WarGoalType>(ask.goal).value_or(WarGoalType::annexProvinces);
  War& war = wars.declare(asker, target, goal);
  wars.callAllies(war, asker);
  sim_.notify(asker,
              SimNotice(NoticeKind::war, "وافق " + s.nameOf(country) + ": أعلنّا الحرب على " + targetName,
                        {.alert = true}));
  return {std::nullopt, "وافقت: بدأت حرب " + s.nameOf(asker) + " على " + targetName};
}

std::optional<std::string> BlocAffairs::setWarBan(int country, Bloc& bloc, bool on) {
  const GameState& s = sim_.state;
  if (!bloc.can(country, BlocPower::war)) return std::string("ليست لديك صلاحية الحرب في التكتل");
  // Setting the ban to what it already is counts as success but sends no news to the members.
  if (bloc.warBan == on) return std::nullopt;
  bloc.warBan = on;
  // Without a ban members declare for themselves, so the waiting asks have lost their purpose.
  if (!on) bloc.warAsks.clear();
  const std::string who = s.nameOf(country);
  _tell(bloc,
        on ? "قرار من " + who + ": يمنع «" + bloc.name +
                 "» أعضاءه من إعلان أي حرب قبل موافقة القائد أو من يملك صلاحية الحرب"
           : who + " ألغى قرار منع الحرب في «" + bloc.name + "»: يعلن كل عضو حروبه بنفسه",
        true, country);
  return std::nullopt;
}

// Opens a single war between two blocs. The caller's country declares on one enemy through the
// usual path, then the other members are added straight to the sides, and the treaties and
// relations between the sides are brought into line.
std::pair<std::optional<std::string>, std::string> BlocAffairs::blocWar(int country, Bloc& bloc, Bloc& enemy,
                                                                        WarGoalType goal) {
  GameState& s = sim_.state;
  if (!bloc.can(country, BlocPower::war)) return {"ليست لديك صلاحية الحرب في التكتل", {}};
  if (&bloc == &enemy) return {"لا يمكن", {}};
  if (pactStands(bloc, enemy))
    return {"بين «" + bloc.name + "» و«" + enemy.name + "» معاهدة عدم اعتداء: ألغها أولاً", {}};
  // Possible first targets, the enemy leader ahead of the rest. Countries that belong to both
  // blocs are left out here and on both sides below, since they would be fighting their own bloc.
  std::vector<int> candidates;
  if (!isMember(bloc, enemy.leader)) candidates.push_back(static_cast<int>(enemy.leader));
  for (std::int64_t m : enemy.members)
    if (m != enemy.leader && !isMember(bloc, m)) candidates.push_back(static_cast<int>(m));
  if (candidates.empty()) return {"لا أحد في «" + enemy.name + "» يمكن إعلان الحرب عليه الآن", {}};
  WarSystem& wars = sim_.war();
  std::optional<int> first;
  std::string lastRefusal;
  // The first country that can be declared on becomes the main defender. If there is none, the
  // reason given for the last one tried is returned and no war exists yet.
  for (int c : candidates) {
    std::optional<std::string> refusal = wars.canDeclare(country, c);
    if (!refusal) {
      first = c;
      break;
    }
    lastRefusal = std::move(*refusal);
  }
  if (!first) return {std::move(lastRefusal), {}};

  War& war = wars.declare(country, *first, goal);
  const std::string warName = "حرب «" + bloc.name + "» و«" + enemy.name + "»";
  war.name = warName;
  // Testing involves against the growing war keeps a country from being listed twice, including
  // any that declare itself has put in.
  auto joins = [&](std::int64_t m) {
    return !war.involves(m) && s.countries.at(static_cast<std::size_t>(m)).alive;
  };
  // Our members join only if they could declare on the main defender themselves; one that is
  // refused stays out without stopping the war.
  for (std::int64_t m : bloc.members)
    if (m != country && !isMember(enemy, m) && joins(m) && !wars.canDeclare(static_cast<int>(m), *first))
      war.attackers.push_back(m);
  // Enemy members are tested from the declaring country's side, so one it may not attack is not
  // drawn in.
  for (std::int64_t m : enemy.members)
    if (!isMember(bloc, m) && joins(m) && !wars.canDeclare(country, static_cast<int>(m)))
      war.defenders.push_back(m);
  const War& made = war;
  // Runs after both sides are full, because a treaty is ended for any two countries that are now
  // enemies and not just for the two that opened the war.
  for (Treaty& t : s.treaties)
    if (t.active && made.areEnemies(t.a, t.b)) {
      t.active = false;
      t.endDay = s.day;
    }
  for (std::int64_t a : made.attackers)
    for (std::int64_t d : made.defenders) {
      const int x = static_cast<int>(a), y = static_cast<int>(d);
      // Relations can only fall here: 20 becomes -60, while -80 stays at -80.
      s.setRelation(x, y, std::min(s.relation(x, y), kBlocWarRelation));
    }
  // The counts and the defenders are copied before the news and notices go out, so the texts below
  // do not read the war again.
  const std::size_t attackers = made.attackers.size();
  const std::size_t defenders = made.defenders.size();
  const std::vector<std::int64_t> defenderList = made.defenders;
  s.addNews(NewsItem(s.day, NewsKind::war, "عاجل: «" + bloc.name + "» يعلن الحرب على «" + enemy.name + "»",
                     {.countries = {country, *first}, .importance = 3}));
  _tell(bloc,
        s.nameOf(country) + " أعلن حرب «" + bloc.name + "» على «" + enemy.name + "»: دخلنا الحرب مع " +
            countedText(static_cast<long long>(attackers), nouns::country, CountCase::after),
        true, country);
  const std::string hit = "«" + bloc.name + "» أعلن الحرب على تكتلنا «" + enemy.name + "»!";
  for (std::int64_t d : defenderList)
    sim_.notify(static_cast<int>(d), SimNotice(NoticeKind::war, hit, {.pause = true, .alert = true}));
  // Comes last, after the treaties and relations between the two sides have changed.
  sim_.economy().updateTradeEfficiency();
  return {std::nullopt, "بدأت " + warName + ": " +
                            countedText(static_cast<long long>(attackers), nouns::country) + " منا ضد " +
                            countedText(static_cast<long long>(defenders), nouns::country, CountCase::after)};
}

}  // namespace dravik
