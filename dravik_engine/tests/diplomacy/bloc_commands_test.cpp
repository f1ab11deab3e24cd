// The checks of the bloc rows: the bloc named by every row, the founding name,
// and the membership and invitation checks the rows make themselves.
#include <gtest/gtest.h>

#include "engine/commands/command_table.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::command;
using test::CommandWorld;
using test::kGeneric;
namespace country = fixture::country;

// Arvand acts in every test of this group, so each expected answer below depends on what Arvand
// is, or is not, in the bloc named.
constexpr int kMe = country::arvand;

// Appends whole pieces, so a letter of several bytes stays intact; zero or negative times give an
// empty string.
std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Sets up three standings towards a bloc: plain member under Baltora ("north"), plain member under
// Kestria ("south") and outsider ("east"). The tests get their other situations by changing the
// player, the leader or the roles afterwards.
struct BlocWorld : CommandWorld {
  BlocWorld() {
    // Led by Baltora (a computer country); we are a member without a role.
    Bloc led;
    led.id = "north";
    led.name = "الشمال";
    led.kind = "military";
    led.leader = country::baltora;
    led.members = {country::baltora, kMe};
    Bloc ours;
    ours.id = "south";
    ours.name = "الجنوب";
    ours.kind = "economic";
    // Whether this bloc counts as human-led depends on the player a test sets: naming Kestria as
    // the player turns on the invite check for "south" while "north" stays computer-led.
    ours.leader = country::kestria;
    ours.members = {country::kestria, kMe};
    Bloc outside;
    outside.id = "east";
    outside.name = "الشرق";
    outside.leader = country::sundar;
    outside.members = {country::sundar};
    // The order is relied on: tests take "south" as blocs[1] and "east" as blocs[2], so a new bloc
    // belongs at the end.
    sim.state.blocs = {led, ours, outside};
  }
};

// Walks the command table itself instead of a list of names, so a row added within the range is
// covered without touching the test.
TEST(BlocCommands, EveryBlocRowRefusesAnUnknownBloc) {
  BlocWorld w;
  for (const CommandRow& row : commandTable()) {
    // Both ends are included: positions 111 and 130 are checked, 110 and 131 are not. A row in the
    // range that does not look up a bloc needs an exception here, as straitBloc has.
    if (row.position < 111 || row.position > 130 || row.type == "straitBloc") continue;
    // The command carries nothing but the bloc, so a row must look the bloc up before it reads its
    // other arguments; otherwise a missing argument would answer first with another text.
    w.expectRefused(kMe, command(std::string(row.type), {{"bloc", "nowhere"}}), "التكتل غير موجود");
    // Ids are texts: a number never names a bloc.
    w.expectRefused(kMe, command(std::string(row.type), {{"bloc", 1}}), "التكتل غير موجود");
  }
}

// The expected text tells which layer refused. The generic text stands for an argument that is
// missing or of the wrong type, a specific one for a check of the row or, in the cases that "reach
// the bloc", of the bloc system.
TEST(BlocCommands, RefusalsLeaveTheWorldAsItWas) {
  BlocWorld w;
  // The letter takes two bytes in UTF-8, so this is 40 characters in 80 bytes: a limit counted in
  // bytes would refuse it.
  const std::string forty = repeated("ت", 40);
  // Kestria is played by a human: its bloc asks for the invite power.
  w.sim.state.player = country::kestria;
  // Too little influence to found: a name the row lets through reaches the bloc system.
  w.country(kMe).influence = 10;

  // Several cases pin an order of checks. A name of 40 letters with three outer spaces has 43
  // characters and still passes, so trimming comes before counting. Membership is checked before
  // the enemy of a war is looked up. Unknown entries in a list of powers do not stop the row,
  // while a plain text in place of the list does.
  const test::Refusal cases[] = {
      {"name of 41 characters", GameCommand::createBloc(forty + "ت", "military", 1), "اسم غير صالح"},
      {"name of spaces", GameCommand::createBloc("   ", "military", 1), "اسم غير صالح"},
      {"name of 40 characters", GameCommand::createBloc(forty, "military", 1), "تأسيس تكتل يحتاج 50 نفوذاً"},
      {"name of 40 within spaces", GameCommand::createBloc("  " + forty + " ", "military", 1),
       "تأسيس تكتل يحتاج 50 نفوذاً"},
      {"name as a number", command("createBloc", {{"name", 5}, {"kind", "military"}, {"color", 1}}),
       kGeneric},
      {"no colour", command("createBloc", {{"name", "اتحاد"}, {"kind", "military"}}), kGeneric},
      {"war by an outsider, before the enemy is read",
       command("blocWar", {{"bloc", "east"}, {"e", "nowhere"}, {"goal", "annexProvinces"}}),
       "لست عضواً في هذا التكتل"},
      {"war on an unknown bloc", command("blocWar", {{"bloc", "north"}, {"e", "nowhere"}}),
       "التكتل غير موجود"},
      {"war with an unknown goal", command("blocWar", {{"bloc", "north"}, {"e", "east"}, {"goal", "loot"}}),
       "هدف حرب غير صالح"},
      {"war reaches the bloc", GameCommand::blocWar("north", "east"), "ليست لديك صلاحية الحرب في التكتل"},
      {"invite by an outsider", GameCommand::inviteToBloc("east", country::mirel), "لست عضواً في هذا التكتل"},
      {"invite without the power in a human-led bloc", GameCommand::inviteToBloc("south", country::mirel),
       "ليست لديك صلاحية دعوة الدول في هذا التكتل"},
      {"invite ourselves", GameCommand::inviteToBloc("north", kMe), "لا يمكن فعل ذلك مع دولتك"},
      {"invite in a computer-led bloc", GameCommand::inviteToBloc("north", country::baltora), "عضو بالفعل"},
      {"leave a bloc we are not in", GameCommand::leaveBloc("east"), "لست عضواً في هذا التكتل"},
      {"donate nothing", GameCommand::blocDonate("north", 0), "اكتب مبلغاً صحيحاً"},
      {"donate a text", command("blocGive", {{"bloc", "north"}, {"a", "100"}}), "اكتب مبلغاً صحيحاً"},
      {"support with nothing", GameCommand::blocSupport("north", country::baltora, "", -5),
       "اكتب مبلغاً صحيحاً"},
      {"pact with an unknown bloc", GameCommand::blocPact("north", "west"), "التكتل غير موجود"},
      {"role powers not a list", command("blocRole", {{"bloc", "north"}, {"p", "war"}, {"n", "x"}}),
       kGeneric},
      {"role reaches the bloc", GameCommand::blocRole("north", std::nullopt, "قائد", {BlocPower::war}),
       "فقط قائد التكتل ينشئ المناصب"},
      {"role with unknown powers reaches the bloc",
       command("blocRole", {{"bloc", "north"}, {"p", json::array{"war", "fly", 3}}, {"n", 4}}),
       "فقط قائد التكتل ينشئ المناصب"},
      {"assign with a text role", command("blocAssign", {{"bloc", "north"}, {"r", "chief"}, {"c", 1}}),
       kGeneric},
      {"decide with a text applicant", command("blocDecide", {{"bloc", "north"}, {"ok", true}, {"c", "x"}}),
       kGeneric},
      {"join reaches the bloc", GameCommand::requestJoin("north"), "عضو بالفعل"},
  };
  // All cases share one world, so a command that went through by mistake could change the answers
  // of the cases after it.
  for (const test::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
}

// The counterpart of the "invite without the power" case above: same bloc, same human leader, but
// now the inviter holds a role that allows it.
TEST(BlocCommands, InviteNeedsThePowerOnlyWhereAHumanLeads) {
  BlocWorld w;
  w.sim.state.player = country::kestria;
  Bloc& south = w.sim.state.blocs[1];
  // A power needs two entries: the role in roles and the country in holders. The id here must
  // match the number stored for the holder on the next line.
  south.roles.push_back(BlocRole{.id = 1, .name = "سفير", .powers = {BlocPower::invite}});
  // Inviting Kestria, who is already in the bloc, gives a fixed answer from behind the power
  // check, so the result does not hang on a random draw.
  south.holders.insertOrAssign(kMe, 1);
  // Past the row's checks: the bloc system answers.
  EXPECT_EQ(w.run(kMe, GameCommand::inviteToBloc("south", country::kestria)).msg, "عضو بالفعل");
}

TEST(BlocCommands, FoundingNamesTheBlocAsItIsSaved) {
  BlocWorld w;
  // Pays for exactly two foundings at 50 each: 100 falls to 50, and 50 is still enough for the
  // second.
  w.country(kMe).influence = 100;
  // Trimmed at the ends only; the success text shows the name as saved.
  EXPECT_EQ(w.run(kMe, GameCommand::createBloc(" حلف   الغرب ", "energy", 7)),
            CommandResult::done("تأسس حلف   الغرب"));
  // A new bloc is appended, so back() is the one just founded.
  EXPECT_EQ(w.sim.state.blocs.back().name, "حلف   الغرب");
  // Another bloc's name founds a second bloc of that name.
  EXPECT_EQ(w.run(kMe, GameCommand::createBloc("الشمال", "military", 1)), CommandResult::done("تأسس الشمال"));
  // Checks the founder as well as the name, because the bloc "north" already bears this name under
  // Baltora.
  EXPECT_EQ(w.sim.state.blocs.back().leader, kMe);
}

// The answer must hold the bloc's name, not the id "north" that the command carries.
TEST(BlocCommands, LeavingNamesTheBloc) {
  BlocWorld w;
  EXPECT_EQ(w.run(kMe, GameCommand::leaveBloc("north")), CommandResult::done("غادرنا الشمال"));
}

// These cases pass the rows' own checks and are turned down further in. Those on "north" mostly
// fail for want of a power; on "south" Arvand leads, so there the refusal comes from the target,
// the amount or the state of the bloc.
TEST(BlocCommands, TheBlocSystemsRefusalsLeaveTheWorldAsItWas) {
  BlocWorld w;
  // The amounts sit one above the limit: 101 against our 100, and 51 against the 50 of the bloc
  // further down.
  w.country(kMe).treasury = 100;
  // We lead "south" here, with the treasury's money and a pact with "east" that runs out.
  Bloc& south = w.sim.state.blocs[1];
  south.leader = kMe;
  south.treasury = 50;
  // A pact is stored in both blocs, each under the other's id. This one serves two cases: it still
  // forbids the war, and it cannot be cancelled because that has already happened.
  south.pacts.insertOrAssign("east", 9);
  w.sim.state.blocs[2].pacts.insertOrAssign("south", 9);
  // The two vote cases fail for different reasons: in "south" the voter is the leader, in "north"
  // the voter would qualify but the game is single-player. The rename case has outer spaces, so
  // the name is trimmed before it is compared with the present one.
  const test::Refusal cases[] = {
      {"found a bloc of no kind", GameCommand::createBloc("حلف جديد", "navy", 1), "نوع تكتل غير صالح"},
      {"decide without the power", GameCommand::blocDecide("north", country::mirel, true),
       "ليست لديك صلاحية قبول الطلبات"},
      {"decide an application nobody made", GameCommand::blocDecide("south", country::mirel, false),
       "الطلب غير موجود"},
      {"kick without the power", GameCommand::blocKick("north", country::baltora),
       "ليست لديك صلاحية طرد الأعضاء"},
      {"kick an outsider", GameCommand::blocKick("south", country::mirel), "ليست عضواً"},
      {"hand the lead to ourselves", GameCommand::blocLead("south", kMe), "اختر عضواً آخر في التكتل"},
      {"delete a role in a bloc we do not lead", GameCommand::blocDeleteRole("north", 1),
       "فقط قائد التكتل يحذف المناصب"},
      {"give an outsider a role", GameCommand::blocAssign("south", country::mirel, 1), "اختر عضواً في التكتل"},
      {"a statement of one letter", GameCommand::blocAnnounce("south", "ب"),
       "اكتب البيان (300 حرف كحد أقصى)"},
      {"rename to the present name", GameCommand::blocRename("south", " الجنوب "), "هذا هو اسم التكتل الآن"},
      {"rename a bloc we do not lead", GameCommand::blocRename("north", "الجديد"),
       "فقط قائد التكتل يغيّر اسمه"},
      {"decide a war ask without the power", GameCommand::blocWarDecide("north", 1, true),
       "ليست لديك صلاحية الحرب في التكتل"},
      {"decide a war ask nobody made", GameCommand::blocWarDecide("south", 1, true), "الطلب غير موجود"},
      {"war while the pact runs", GameCommand::blocWar("south", "east"),
       "بين «الجنوب» و«الشرق» معاهدة عدم اعتداء: ألغها أولاً"},
      {"donate beyond our treasury", GameCommand::blocDonate("south", 101),
       "خزينتنا لا تكفي: فيها 100 مليون"},
      {"donate to a bloc we are not in", GameCommand::blocDonate("east", 1), "لست عضواً في هذا التكتل"},
      {"support beyond the bloc's treasury", GameCommand::blocSupport("south", country::kestria, "", 51),
       "خزينة التكتل لا تكفي: فيها 50 مليون"},
      {"a pact with ourselves", GameCommand::blocPact("south", "south"), "لا يمكن"},
      {"cancel a pact already cancelled", GameCommand::blocPactEnd("south", "east"),
       "لا توجد معاهدة قائمة مع «الشرق»"},
      {"vote as the leader", GameCommand::blocVote("south", country::kestria), "لست عضواً يحق له التصويت"},
      {"vote in a single-player game", GameCommand::blocVote("north", country::baltora),
       "التصويت على قائد جديد متاح فقط حين يغيب القائد طويلاً"},
  };
  // The trace puts the case name into a failure message, since all cases fail at the same line.
  for (const test::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
