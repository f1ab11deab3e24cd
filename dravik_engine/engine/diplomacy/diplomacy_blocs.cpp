// Bloc membership: founding, applications, invitations, leaving, expulsion,
// leadership, roles, statements and the online one-bloc rule.
#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/commands/actions.h"
#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/core/world_index.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/bloc_members.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"

namespace dravik {

namespace {

// The refusal text in createBloc spells out this 50.
constexpr double kFoundInfluence = 50;
constexpr std::size_t kMaxRoles = 8;
constexpr std::size_t kRoleNameMax = 30;
constexpr std::size_t kStatementMin = 2;
constexpr std::size_t kStatementMax = 300;
// Real hours. It sets both the wait after leaving a bloc and the protection written when a member
// is expelled.
constexpr double kRejoinHours = 24;

bool atWarWithMember(const GameState& s, const Bloc& bloc, int country) {
  return std::any_of(bloc.members.begin(), bloc.members.end(),
                     [&](std::int64_t m) { return s.atWar(static_cast<int>(m), country); });
}

void news(GameState& s, NewsKind kind, std::string title, std::int64_t importance,
          std::vector<std::int64_t> countries) {
  s.addNews(
      NewsItem(s.day, kind, std::move(title), {.countries = std::move(countries), .importance = importance}));
}

// The computers' answer to an application or an invitation: one draw, taken back when the answer
// is no, so a refused command leaves the world as it was, its generator too (the same question the
// same day gets the same answer).
bool drawnYes(GameRng& rng, double chance) {
  // The saved state must be taken before the draw. A chance of 0 is refused and a chance of 1
  // accepted whatever is drawn, since nextDouble stays below 1.
  const std::int64_t beforeDraw = rng.savedState();
  if (rng.nextDouble() < chance) return true;
  rng.restoreState(beforeDraw);
  return false;
}

}  // namespace

// Doubles as the list of valid kinds: an unknown one gives an empty label, which createBloc treats
// as a refusal.
std::string_view blocKindName(std::string_view kind) {
  if (kind == "military") return "حلف عسكري";
  if (kind == "economic") return "سوق مشتركة";
  if (kind == "political") return "منظمة سياسية";
  if (kind == "comprehensive") return "تكتل شامل";
  if (kind == "energy") return "كارتل طاقة";
  return {};
}

// Returns a pointer into the state's own list, or null for an unknown id. Look the bloc up again
// after blocs are added or removed rather than keeping the pointer.
Bloc* findBloc(GameState& s, std::string_view id) {
  for (Bloc& b : s.blocs)
    if (b.id == id) return &b;
  return nullptr;
}

// Takes a country out along with its role, and settles what follows. True means the bloc became
// empty and was deleted, so the caller's reference is dead and must not be used again.
bool dropMember(GameState& s, Bloc& bloc, std::int64_t country) {
  std::erase(bloc.members, country);
  bloc.holders.erase(country);
  if (bloc.members.empty()) {
    // Matches by address, so exactly the bloc passed in is removed.
    std::erase_if(s.blocs, [&](const Bloc& b) { return &b == &bloc; });
    return true;
  }
  if (bloc.leader == country) {
    // The richest remaining member succeeds the leader. The comparison is strict, so with GDPs of
    // 300, 500 and 500 the second member wins over the third.
    std::int64_t best = bloc.members.front();
    for (std::int64_t m : bloc.members)
      if (s.countries[static_cast<std::size_t>(m)].gdp > s.countries[static_cast<std::size_t>(best)].gdp)
        best = m;
    bloc.leader = best;
  }
  return false;
}

// Every refusal comes before the influence is spent, so a failed founding changes nothing. The
// founder becomes both the sole member and the leader.
std::optional<std::string> DiplomacySystem::createBloc(int country, std::string_view name,
                                                       std::string_view kind) {
  GameState& s = sim_.state;
  // A kind with no label would have no news text: refused before anything else.
  const std::string_view label = blocKindName(kind);
  if (label.empty()) return std::string("نوع تكتل غير صالح");
  if (std::optional<std::string> refusal = oneBloc(country)) return refusal;
  CountryState& founder = s.countries.at(static_cast<std::size_t>(country));
  if (founder.influence < kFoundInfluence) return std::string("تأسيس تكتل يحتاج 50 نفوذاً");
  // The name is taken as given (the command trims it). Only a foul word stops
  // it; renaming's length floor and uniqueness do not apply, so a computer
  // founder's fixed name always passes, even when a player took it first.
  if (sim_.chatFilter && sim_.chatFilter->clean(name).second > 0)
    return std::string("في الاسم كلمة غير لائقة");
  founder.influence -= kFoundInfluence;

  // The colours already taken are gathered before the new bloc exists, for freshColor to choose
  // against.
  std::vector<std::int64_t> colors;
  for (const Bloc& b : s.blocs) colors.push_back(b.color);
  Bloc bloc;
  bloc.id = "bloc_" + std::to_string(s.newId());
  bloc.name = std::string(name);
  bloc.kind = std::string(kind);
  bloc.color = sim_.blocAffairs().freshColor(colors);
  bloc.members = {country};
  bloc.leader = country;
  bloc.founded = s.day;
  s.blocs.push_back(std::move(bloc));
  news(s, NewsKind::diplomacy,
       s.nameOf(country) + " تؤسس \"" + std::string(name) + "\" (" + std::string(label) + ")", 2, {country});
  return std::nullopt;
}

// Gives the reason a player may not enter a bloc, or nothing when entry is allowed. It binds
// players in online games alone. With joining set, membership of that bloc is not held against the
// country.
std::optional<std::string> DiplomacySystem::oneBloc(int country, const Bloc* joining) const {
  const GameState& s = sim_.state;
  if (!s.settings.online || !s.isPlayer(country)) return std::nullopt;
  const bool inJoining = joining && isMember(*joining, country);
  // leaveBloc writes this day. The wait does not apply to a country that already belongs to the
  // bloc in question.
  if (const double* left = s.stats.get("bleft_" + std::to_string(country)); left && !inJoining) {
    const double wait = sim_.season()._realDays(kRejoinHours);
    const double today = static_cast<double>(s.day);
    if (today - *left < wait) {
      // Game days left, turned into real hours and rounded up. Having left on day 100 with a wait
      // of 144 days, a player asking on day 130 has 114 days to go; at 10 minutes a day that is 19
      // hours.
      const double hours = std::ceil((*left + wait - today) * s.settings.realMinutesPerDay() / 60);
      return s.nameOf(country) + " خرجت من تكتل قبل أقل من 24 ساعة: لا تدخل أي تكتل قبل " +
             countedText(std::llround(hours), nouns::hour, CountCase::after);
    }
  }
  for (const Bloc& b : s.blocs) {
    if (&b == joining || !isMember(b, country)) continue;
    return s.nameOf(country) + " عضو في «" + b.name + "»: لا يمكن الانتماء لأكثر من تكتل. انسحب منه أولاً";
  }
  return std::nullopt;
}

// Estimates how willing the members are to admit the candidate, from 0 to 1, without drawing or
// changing anything. Being at war with one member settles it at 0.
double DiplomacySystem::blocJoinChance(const Bloc& bloc, int candidate) const {
  const GameState& s = sim_.state;
  if (atWarWithMember(s, bloc, candidate)) return 0;
  double sum = 0;
  for (std::int64_t m : bloc.members)
    sum += m == candidate ? 100 : s.relation(static_cast<int>(m), candidate);
  const double mean = sum / std::max<double>(1, static_cast<double>(bloc.members.size()));
  const CountryState& c = s.countries.at(static_cast<std::size_t>(candidate));
  // Mean relations of 30 and a reputation of 70 give 0.25 + 0.35 + 0.10 = 0.70.
  double p = mean / 120 + 0.35 + (c.reputation - 50) / 200;
  const WorldAtlas& atlas = s.atlasRef();
  const std::string& continent = atlas.countries.at(static_cast<std::size_t>(candidate)).continent;
  // Near means sharing a continent, or a land border, with at least one member.
  const bool near = std::any_of(bloc.members.begin(), bloc.members.end(), [&](std::int64_t m) {
    return atlas.countries.at(static_cast<std::size_t>(m)).continent == continent ||
           sim_.index.landNeighbors(static_cast<int>(m)).contains(candidate);
  });
  // A distant candidate keeps a fifth of the chance, so 0.70 falls to 0.14. The war deduction
  // comes after this and is not scaled down; with it, 0.14 ends at 0.
  if (!near) p *= 0.2;
  if (bloc.military() && s.atWarAny(candidate)) p -= 0.3;
  return std::clamp(p, 0.0, 1.0);
}

// Handles an application in one of two ways. A bloc led by a player queues it until
// decideApplication is called; one led by a computer answers at once by a draw on blocJoinChance.
// The flag says whether the request went through, which for a queued one does not yet mean
// membership.
std::pair<bool, std::string> DiplomacySystem::requestJoin(Bloc& bloc, int country) {
  GameState& s = sim_.state;
  if (isMember(bloc, country)) return {false, "عضو بالفعل"};
  if (std::optional<std::string> refusal = oneBloc(country, &bloc)) return {false, *refusal};
  if (s.isPlayer(static_cast<int>(bloc.leader))) {
    // One pending application per country, so that asking again does not send the notices again.
    if (std::find(bloc.applicants.begin(), bloc.applicants.end(), country) != bloc.applicants.end())
      return {false, "طلبك قيد الانتظار عند قيادة التكتل"};
    if (atWarWithMember(s, bloc, country)) return {false, "لا يمكن الانضمام وأنت في حرب مع أحد الأعضاء"};
    bloc.applicants.push_back(country);
    const std::string text =
        s.nameOf(country) + " تطلب الانضمام إلى " + bloc.name + ": اقبل أو ارفض من إدارة التكتل";
    for (std::int64_t m : bloc.members) {
      const int member = static_cast<int>(m);
      // Notices go to the members who have the power to accept, not to the whole bloc.
      if (!bloc.can(m, BlocPower::accept)) continue;
      sim_.notify(member, SimNotice(NoticeKind::diplomacy, text,
                                    {.pause = pausesFor(s, member), .alert = true, .topic = "diplomacy"}));
    }
    return {true, "أُرسل طلبك إلى قيادة " + bloc.name + "، بانتظار القبول أو الرفض"};
  }
  const double chance = blocJoinChance(bloc, country);
  // The same chance that was drawn against is shown in the refusal, as a whole percentage.
  if (!drawnYes(s.rng, chance))
    return {false, "رفض الأعضاء طلب الانضمام (فرصة " + wholeNumber(chance * 100) + "%)"};
  const std::string name = bloc.name;
  joinBloc(bloc, country);
  return {true, "قُبلت عضويتك في " + name};
}

std::pair<bool, std::string> DiplomacySystem::invite(Bloc& bloc, int country) {
  GameState& s = sim_.state;
  if (isMember(bloc, country)) return {false, "عضو بالفعل"};
  if (std::optional<std::string> refusal = oneBloc(country, &bloc)) return {false, *refusal};
  // A player is asked through a proposal and joins nothing yet. The payload carries the bloc's id
  // rather than a pointer, because the list of blocs can change before the answer.
  if (s.isPlayer(country)) {
    json::object payload;
    payload["bloc"] = bloc.id;
    proposeTo(std::string(blocKindName(bloc.kind)) + " يضم " +
                  countedText(static_cast<long long>(bloc.members.size()), nouns::country, CountCase::after) +
                  ".",
              static_cast<int>(bloc.leader), "دعوة للانضمام إلى " + bloc.name, country,
              ProposalType::joinBloc, payload);
    return {true, "أُرسلت الدعوة"};
  }
  double chance = blocJoinChance(bloc, country);
  if (s.countries.at(static_cast<std::size_t>(country)).personality == AiPersonality::isolationist)
    chance *= 0.4;
  if (!drawnYes(s.rng, chance)) return {false, s.nameOf(country) + " رفضت الانضمام"};
  const std::string name = bloc.name;
  joinBloc(bloc, country);
  return {true, s.nameOf(country) + " انضمت إلى " + name};
}

// The shared last step of entering a bloc. It repeats the membership and one-bloc checks and
// returns silently when one fails, so callers that must explain a refusal have to test beforehand.
void DiplomacySystem::joinBloc(Bloc& bloc, int country) {
  GameState& s = sim_.state;
  if (isMember(bloc, country) || oneBloc(country, &bloc)) return;
  std::erase(bloc.applicants, country);
  bloc.members.push_back(country);
  // The newcomer gains 10 points with each existing member; it is already in the list by now and
  // has to be skipped.
  for (std::int64_t m : bloc.members)
    if (m != country)
      s.setRelation(static_cast<int>(m), country, s.relation(static_cast<int>(m), country) + 10);
  news(s, NewsKind::diplomacy, s.nameOf(country) + " تنضم إلى " + bloc.name, 1, {country});
  sim_.economy().updateTradeEfficiency();
}

std::optional<std::string> DiplomacySystem::decideApplication(int country, Bloc& bloc, int applicant,
                                                              bool accept) {
  GameState& s = sim_.state;
  if (!bloc.can(country, BlocPower::accept)) return std::string("ليست لديك صلاحية قبول الطلبات");
  // Removing the application is also the test that it exists, so it is used up by either answer
  // and cannot be decided twice.
  if (std::erase(bloc.applicants, applicant) == 0) return std::string("الطلب غير موجود");
  if (accept) {
    // A refusal here leaves the application withdrawn: it can no longer be met.
    if (std::optional<std::string> refusal = oneBloc(applicant, &bloc)) return refusal;
    const std::string name = bloc.name;
    joinBloc(bloc, applicant);
    sim_.notify(applicant, SimNotice(NoticeKind::success, "قُبلت عضويتنا في " + name,
                                     {.pause = pausesFor(s, applicant)}));
    return std::nullopt;
  }
  // A rejection cools relations with the leader alone, even when another member made the decision.
  s.addRelation(static_cast<int>(bloc.leader), applicant, -3);
  sim_.notify(applicant, SimNotice(NoticeKind::diplomacy, "رفضت قيادة " + bloc.name + " طلب انضمامنا"));
  return std::nullopt;
}

// A voluntary exit, with its price: 12 points of relations with each remaining member, 3 of
// reputation and, for an online player, the wait that oneBloc enforces.
void DiplomacySystem::leaveBloc(Bloc& bloc, int country) {
  GameState& s = sim_.state;
  if (s.settings.online && s.isPlayer(country))
    s.stats.insertOrAssign("bleft_" + std::to_string(country), static_cast<double>(s.day));
  // The name and the remaining members are copied first, because dropMember may delete the bloc;
  // after that call the reference is not touched.
  const std::string name = bloc.name;
  std::vector<std::int64_t> others = bloc.members;
  std::erase(others, country);
  dropMember(s, bloc, country);  // may remove the bloc
  for (std::int64_t m : others)
    s.setRelation(static_cast<int>(m), country, s.relation(static_cast<int>(m), country) - 12);
  CountryState& leaver = s.countries.at(static_cast<std::size_t>(country));
  leaver.reputation = std::max(0.0, leaver.reputation - 3);
  news(s, NewsKind::diplomacy, s.nameOf(country) + " تنسحب من " + name, 2, {country});
  sim_.economy().updateTradeEfficiency();
}

std::optional<std::string> DiplomacySystem::kick(int country, Bloc& bloc, int member) {
  GameState& s = sim_.state;
  if (!bloc.can(country, BlocPower::kick)) return std::string("ليست لديك صلاحية طرد الأعضاء");
  if (member == bloc.leader) return std::string("لا يمكن طرد قائد التكتل");
  if (!isMember(bloc, member)) return std::string("ليست عضواً");
  // The leader was refused above and stays in the list, so the bloc cannot become empty here and
  // needs no successor. That is why dropMember is not needed.
  std::erase(bloc.members, member);
  bloc.holders.erase(member);
  // Relations suffer with the country that gave the order, not with the whole bloc.
  s.addRelation(country, member, -15);
  // Last day of the protection, stored once per remaining member under a key naming the expelled
  // country first. No leaving day is written, so oneBloc imposes no wait on an expelled player.
  const double until = static_cast<double>(s.day + sim_.season()._realDays(kRejoinHours));
  for (std::int64_t m : bloc.members)
    s.stats.insertOrAssign("kick_" + std::to_string(member) + "_" + std::to_string(m), until);
  news(s, NewsKind::diplomacy, bloc.name + " تطرد " + s.nameOf(member), 2, {member});
  sim_.notify(member, SimNotice(NoticeKind::danger,
                                "طُردنا من " + bloc.name + ". لا يستطيع أعضاؤه مهاجمتنا مدة " + "24" +
                                    " ساعة حقيقية من الآن، فاستعدّ أو ابحث عن حلفاء جدد",
                                {.pause = pausesFor(s, member), .alert = true}));
  sim_.economy().updateTradeEfficiency();
  return std::nullopt;
}

std::optional<std::string> DiplomacySystem::transferLead(int country, Bloc& bloc, int member) {
  GameState& s = sim_.state;
  if (country != bloc.leader) return std::string("فقط القائد يسلّم القيادة");
  if (member == country || !isMember(bloc, member)) return std::string("اختر عضواً آخر في التكتل");
  bloc.leader = member;
  // A leader holds no role, so the new one gives up its own. The former leader stays on as a
  // member without a role.
  bloc.holders.erase(member);
  news(s, NewsKind::diplomacy, s.nameOf(member) + " تتولى قيادة " + bloc.name, 1, {member});
  sim_.notify(member,
              SimNotice(NoticeKind::success, "صرنا قادة " + bloc.name, {.pause = pausesFor(s, member)}));
  return std::nullopt;
}

// Creates a role when no id is given and otherwise rewrites the one with that id. Holders refer to
// roles by id, so new powers apply at once to those who already hold it.
std::optional<std::string> DiplomacySystem::saveRole(int country, Bloc& bloc,
                                                     std::optional<std::int64_t> role, std::string_view name,
                                                     const std::vector<BlocPower>& powers) {
  if (country != bloc.leader) return std::string("فقط قائد التكتل ينشئ المناصب");
  const std::string_view clean = actions::trimmed(name);
  const std::size_t length = actions::textLength(clean);
  if (length < 1 || length > kRoleNameMax) return std::string("اكتب اسم المنصب (30 حرفاً كحد أقصى)");
  if (!role) {
    // The limit of eight applies to creation; existing roles can still be edited when it is
    // reached.
    if (bloc.roles.size() >= kMaxRoles) return std::string("ثمانية مناصب كحد أقصى");
    // The new id is one above the highest in use: roles 1 and 3 lead to 4. The id of a deleted
    // highest role can therefore come back.
    std::int64_t id = 0;
    for (const BlocRole& r : bloc.roles) id = std::max(id, r.id);
    bloc.roles.push_back(BlocRole{.id = id + 1, .name = std::string(clean), .powers = powers});
    return std::nullopt;
  }
  auto it =
      std::find_if(bloc.roles.begin(), bloc.roles.end(), [&](const BlocRole& r) { return r.id == *role; });
  if (it == bloc.roles.end()) return std::string("المنصب غير موجود");
  it->name = std::string(clean);
  it->powers = powers;
  return std::nullopt;
}

std::optional<std::string> DiplomacySystem::deleteRole(int country, Bloc& bloc, std::int64_t role) {
  if (country != bloc.leader) return std::string("فقط قائد التكتل يحذف المناصب");
  std::erase_if(bloc.roles, [&](const BlocRole& r) { return r.id == role; });
  // Holders are cleared with the role; otherwise a later role given the same id would pass its
  // powers to the old holders. An unknown id removes nothing and is not an error.
  bloc.holders.eraseIf([&](const auto& entry) { return entry.second == role; });
  return std::nullopt;
}

// Gives a member one role, replacing a previous one, or takes it away when no role is passed. The
// leader is refused as a target.
std::optional<std::string> DiplomacySystem::assignRole(int country, Bloc& bloc, int member,
                                                       std::optional<std::int64_t> role) {
  if (!bloc.can(country, BlocPower::roles)) return std::string("ليست لديك صلاحية منح المناصب");
  if (member == bloc.leader || !isMember(bloc, member)) return std::string("اختر عضواً في التكتل");
  if (!role) {
    bloc.holders.erase(member);
    return std::nullopt;
  }
  auto it =
      std::find_if(bloc.roles.begin(), bloc.roles.end(), [&](const BlocRole& r) { return r.id == *role; });
  if (it == bloc.roles.end()) return std::string("المنصب غير موجود");
  // A role that lets its holder hand out roles can be granted by the leader alone, so other
  // members with that power cannot pass it on.
  const bool grantsRoles =
      std::find(it->powers.begin(), it->powers.end(), BlocPower::roles) != it->powers.end();
  if (country != bloc.leader && grantsRoles)
    return std::string("فقط القائد يمنح منصباً فيه صلاحية منح المناصب");
  bloc.holders.insertOrAssign(member, *role);
  sim_.notify(member, SimNotice(NoticeKind::success, "عُيّنّا في منصب \"" + it->name + "\" في " + bloc.name));
  return std::nullopt;
}

std::optional<std::string> DiplomacySystem::blocAnnounce(int country, Bloc& bloc, std::string_view text) {
  const GameState& s = sim_.state;
  if (!bloc.can(country, BlocPower::announce)) return std::string("ليست لديك صلاحية البيانات");
  const std::string_view clean = actions::trimmed(text);
  const std::size_t length = actions::textLength(clean);
  // The length is taken after trimming, so blanks at the ends neither fill the minimum of 2 nor
  // use up the 300.
  if (length < kStatementMin || length > kStatementMax) return std::string("اكتب البيان (300 حرف كحد أقصى)");
  const std::string notice = "بيان " + bloc.name + " من " + s.nameOf(country) + ": " + std::string(clean);
  for (std::int64_t m : bloc.members)
    if (m != country)
      sim_.notify(static_cast<int>(m), SimNotice(NoticeKind::diplomacy, notice, {.alert = true}));
  return std::nullopt;
}

// Brings an online game into line with the one-bloc rule and returns who left what. It goes
// through dropMember rather than leaveBloc, so these exits cost no relations or reputation and
// start no wait.
std::vector<OneBlocExit> DiplomacySystem::keepOneBloc() {
  GameState& s = sim_.state;
  std::vector<OneBlocExit> exits;
  if (!s.settings.online) return exits;
  for (int country = 0; country < s.n(); ++country) {
    if (!s.isPlayer(country)) continue;
    // Ids are kept instead of pointers, because dropMember can delete a bloc and shift the others
    // while the loop below is running.
    std::vector<std::string> ids;
    for (const Bloc& b : s.blocs)
      if (isMember(b, country)) ids.push_back(b.id);
    if (ids.size() < 2) continue;
    // The first bloc in the list is kept unless the player leads one. For a member of A, B and C
    // who leads B, B is kept and A and C are left.
    std::string kept = ids.front();
    for (const std::string& id : ids)
      if (findBloc(s, id)->leader == country) {
        kept = id;
        break;
      }
    OneBlocExit exit{country, {}};
    for (const std::string& id : ids) {
      if (id == kept) continue;
      Bloc* bloc = findBloc(s, id);
      // The name is saved before the drop, after which the bloc may no longer exist.
      exit.left.push_back(bloc->name);
      dropMember(s, *bloc, country);
    }
    std::vector<std::string> quoted;
    for (const std::string& name : exit.left) quoted.push_back("«" + name + "»");
    sim_.notify(country,
                SimNotice(NoticeKind::diplomacy,
                          "قاعدة جديدة: لكل لاعب تكتل واحد فقط. بقيت في «" + findBloc(s, kept)->name +
                              "» وخرجت من " + joinTexts(quoted, " و") + " دون أي عقوبة",
                          {.alert = true, .topic = "diplomacy"}));
    exits.push_back(std::move(exit));
  }
  // One recalculation after the last exit covers them all, and none is made when nobody had to
  // leave.
  if (!exits.empty()) sim_.economy().updateTradeEfficiency();
  return exits;
}

}  // namespace dravik
