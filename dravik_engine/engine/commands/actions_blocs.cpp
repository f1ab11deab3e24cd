// Command rows of the blocs. The bloc handlers check a member's powers; the
// rows check membership where the handler cannot (war, invitations, leaving).
// Texts take the bloc's name before the call, since a handler may dissolve it.
#include <algorithm>

#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "model/json_util.h"

namespace dravik::actions {

namespace {

// The row's own bloc comes through here; a second bloc, as in blocWar or blocPact, is read under
// its own key. The result is the live bloc, and being able to read it says nothing about the
// country's membership.
Bloc& blocOf(CommandExecutor& x, const CommandArgs& a) {
  return x.readBloc(a["bloc"]);
}

bool isMember(const Bloc& bloc, int country) {
  return std::find(bloc.members.begin(), bloc.members.end(), country) != bloc.members.end();
}

// Throws instead of returning a flag, so the lines after a call can rely on membership.
void needMember(const Bloc& bloc, int country) {
  if (!isMember(bloc, country)) throw InvalidCommand("لست عضواً في هذا التكتل");
}

/// Every power whose name is an element; anything else adds nothing.
std::vector<BlocPower> powersOf(const json::value& list) {
  std::vector<BlocPower> powers;
  // An absent list is valid and gives a role without powers. Only a value that is present and not
  // a list is malformed.
  if (list.is_null()) return powers;
  if (!list.is_array()) throw MalformedCommand("powers are not a list");
  for (const json::value& e : list.get_array()) {
    // A bad element is skipped and does not spoil the list. Repeats are dropped too: the same
    // power twice and a number give a list of one power.
    if (!e.is_string()) continue;
    std::optional<BlocPower> power = fromName<BlocPower>(e.get_string());
    if (power && std::find(powers.begin(), powers.end(), *power) == powers.end()) powers.push_back(*power);
  }
  return powers;
}

}  // namespace

CommandResult createBloc(CommandExecutor& x, int country, const CommandArgs& a) {
  // Trimmed before it is measured, so blanks around the name do not count and a name of blanks
  // alone is refused as empty.
  std::string name(trimmed(a.text("name")));
  std::size_t length = textLength(name);
  // Both ends are allowed: 40 passes, 41 is refused.
  if (length < 1 || length > 40) throw InvalidCommand("اسم غير صالح");
  std::string kind = a.text("kind");
  CommandExecutor::readInt(a["color"]);  // must be a number; the bloc system picks the colour
  return CommandResult::of(x.sim().diplomacy().createBloc(country, name, kind), "تأسس " + name);
}

CommandResult blocDecide(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  bool accept = a.flag("ok");
  // The applicant is read as a plain number; whether it has applied is not tested in this row. The
  // same holds for the member numbers in the rows below.
  int applicant = CommandExecutor::readInt32(a["c"]);
  // The applicant is named only on acceptance; a rejection gets a fixed sentence.
  std::string text = accept ? "قُبلت " + x.nameOf(applicant) + " في " + bloc.name : "رُفض الطلب";
  return CommandResult::of(x.sim().diplomacy().decideApplication(country, bloc, applicant, accept),
                           std::move(text));
}

CommandResult blocKick(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  int member = CommandExecutor::readInt32(a["c"]);
  std::string text = "طُردت " + x.nameOf(member) + " من " + bloc.name;
  return CommandResult::of(x.sim().diplomacy().kick(country, bloc, member), std::move(text));
}

CommandResult blocRole(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  std::vector<BlocPower> powers = powersOf(a["p"]);
  // The role id is optional here but required in blocRoleDel, which reads it with readInt.
  std::optional<std::int64_t> role = a.optNumber("r");
  std::string name = a.anyText("n");
  return CommandResult::of(x.sim().diplomacy().saveRole(country, bloc, role, name, powers), "حُفظ المنصب");
}

CommandResult blocRoleDel(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  std::int64_t role = CommandExecutor::readInt(a["r"]);
  return CommandResult::of(x.sim().diplomacy().deleteRole(country, bloc, role), "حُذف المنصب");
}

CommandResult blocAssign(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  // No role is a valid order: it relieves the member of the post, as the answer's second wording
  // shows.
  std::optional<std::int64_t> role = a.optNumber("r");
  int member = CommandExecutor::readInt32(a["c"]);
  return CommandResult::of(x.sim().diplomacy().assignRole(country, bloc, member, role),
                           role ? "تم التعيين" : "أُعفي من منصبه");
}

// The answer is put together while the bloc still stands as it was before the handover.
CommandResult blocLead(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  int member = CommandExecutor::readInt32(a["c"]);
  std::string text = "سُلّمت قيادة " + bloc.name + " إلى " + x.nameOf(member);
  return CommandResult::of(x.sim().diplomacy().transferLead(country, bloc, member), std::move(text));
}

CommandResult blocNote(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  std::string note = a.anyText("x");
  return CommandResult::of(x.sim().diplomacy().blocAnnounce(country, bloc, note),
                           "وصل البيان إلى أعضاء التكتل");
}

CommandResult blocName(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  // Copied before the renaming because it is the key for finding the bloc again afterwards.
  std::string id = bloc.id;
  std::string name = a.anyText("n");
  std::optional<std::string> refusal = x.sim().blocAffairs().rename(country, bloc, name);
  if (refusal) return CommandResult::fail(std::move(*refusal));
  // The name the bloc bears after the renaming, looked up again by its id.
  const auto& blocs = x.sim().state.blocs;
  auto it = std::find_if(blocs.begin(), blocs.end(), [&](const Bloc& b) { return b.id == id; });
  // The answer quotes the name now stored, which need not equal the one typed. The typed name
  // serves only if no bloc with the id is found.
  return CommandResult::done("صار اسم التكتل «" + (it == blocs.end() ? name : it->name) + "»");
}

// Turns the ban on members' own wars on or off. The declare row meets such a gate through
// warGate() and files a request with askWar(); blocWarOk carries the decision on a request.
CommandResult blocWarBan(CommandExecutor& x, int country, const CommandArgs& a) {
  bool on = a.flag("on");
  Bloc& bloc = blocOf(x, a);
  return CommandResult::of(x.sim().blocAffairs().setWarBan(country, bloc, on),
                           on ? "لا يعلن أي عضو حرباً قبل موافقة القيادة" : "أُلغي قرار منع الحرب");
}

CommandResult blocWarOk(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  std::int64_t request = CommandExecutor::readInt(a["id"]);
  bool approve = a.flag("ok");
  auto [refusal, text] = x.sim().blocAffairs().decideWar(country, bloc, request, approve);
  return CommandResult::of(std::move(refusal), std::move(text));
}

CommandResult blocWar(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  // Checked before the enemy and the goal are read, so an outsider hears about membership first.
  needMember(bloc, country);
  Bloc& enemy = x.readBloc(a["e"]);
  WarGoalType goal = CommandExecutor::readGoal(a["goal"]);
  auto [refusal, text] = x.sim().blocAffairs().blocWar(country, bloc, enemy, goal);
  return CommandResult::of(std::move(refusal), std::move(text));
}

CommandResult blocGive(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  double amount = CommandExecutor::readMoney(a["a"]);
  return CommandResult::of(x.sim().blocAffairs().donate(country, bloc, amount), "وصل تبرعك إلى خزينة التكتل");
}

CommandResult blocAid(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  int member = CommandExecutor::readInt32(a["c"]);
  double amount = CommandExecutor::readMoney(a["a"]);
  std::string note = a.anyText("n");
  std::string text = "وصل الدعم إلى " + x.nameOf(member);
  // support() takes the note before the amount, unlike the order in which they are read above.
  return CommandResult::of(x.sim().blocAffairs().support(country, bloc, member, note, amount),
                           std::move(text));
}

CommandResult blocPact(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  Bloc& other = x.readBloc(a["o"]);
  // The success text comes from the handler, as it also does for blocWarOk, blocWar and blocVote.
  auto [refusal, text] = x.sim().blocAffairs().proposePact(country, bloc, other);
  return CommandResult::of(std::move(refusal), std::move(text));
}

CommandResult blocPactEnd(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  Bloc& other = x.readBloc(a["o"]);
  // The hour in this answer is fixed text. If the delay in the bloc affairs changes, this sentence
  // has to change with it.
  return CommandResult::of(x.sim().blocAffairs().cancelPact(country, bloc, other),
                           "أُلغيت المعاهدة: تنتهي بعد 1 ساعة حقيقية");
}

CommandResult blocVote(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  int candidate = CommandExecutor::readInt32(a["c"]);
  auto [refusal, text] = x.sim().blocAffairs().vote(country, bloc, candidate);
  return CommandResult::of(std::move(refusal), std::move(text));
}

CommandResult inviteBloc(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  // Both rights are settled in this row because invite() below is not told which country is
  // inviting, so it cannot check them.
  needMember(bloc, country);
  // In a bloc led by the computer any member may invite.
  if (x.sim().state.isHuman(static_cast<int>(bloc.leader)) && !bloc.can(country, BlocPower::invite)) {
    throw InvalidCommand("ليست لديك صلاحية دعوة الدول في هذا التكتل");
  }
  int invited = x.readOther(country, a["c"]);
  // The first value is true on success, the opposite of a refusal, so the result is chosen by hand
  // and not through CommandResult::of. joinBloc does the same.
  auto [invitedNow, text] = x.sim().diplomacy().invite(bloc, invited);
  return invitedNow ? CommandResult::done(std::move(text)) : CommandResult::fail(std::move(text));
}

CommandResult joinBloc(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  auto [asked, text] = x.sim().diplomacy().requestJoin(bloc, country);
  return asked ? CommandResult::done(std::move(text)) : CommandResult::fail(std::move(text));
}

CommandResult leaveBloc(CommandExecutor& x, int country, const CommandArgs& a) {
  Bloc& bloc = blocOf(x, a);
  // leaveBloc() gives this row no refusal to pass on, so membership has to be certain before the
  // call.
  needMember(bloc, country);
  std::string text = "غادرنا " + bloc.name;
  x.sim().diplomacy().leaveBloc(bloc, country);
  return CommandResult::done(std::move(text));
}

}  // namespace dravik::actions
