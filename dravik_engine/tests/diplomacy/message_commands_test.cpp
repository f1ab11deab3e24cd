// The country's public description, cleaned by the row itself, the
// addressee checks of letters, and each message row's answer.
#include <gtest/gtest.h>

#include "engine/commands/actions.h"
#include "engine/diplomacy/message_system.h"
#include "support/command_test_util.h"

namespace dravik {
// Sends message commands through a CommandWorld as one country and compares each CommandResult
// with the exact text the player reads. The first test also checks which description is stored,
// the second runs refused commands, and the third runs accepted ones on a world prepared so that
// each channel is open. Rows that depend on membership, a council seat or online play therefore
// appear in both of the last two tests, refused in one and accepted in the other.
inline namespace DRAVIK_UNITY_ID {

using test::command;
using test::CommandWorld;
using test::kGeneric;
namespace country = fixture::country;

constexpr int kMe = country::arvand;
constexpr char kSaved[] = "حُفظ وصف دولتك: يراه كل من يفتح معلوماتها";

// Counts pieces, not bytes: one Arabic letter or emoji takes several bytes in UTF-8.
std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(MessageCommands, DescriptionIsCleanedBeforeItIsStored) {
  struct Case {
    const char* name;
    std::string sent;
    std::string stored;
    std::string answer;
  };
  // With "<b>" the text sent has 501 characters, one too many, but only 499 once the brackets are
  // gone. That it is accepted shows that the length is measured after cleaning.
  const std::string b498 = repeated("ب", 498);
  // Control characters have to go before line feeds are counted: a return between feeds would
  // otherwise split a run of three into one and two, and all three would remain. An emoji outside
  // the basic plane counts as two characters, so 250 of them fill the limit of 500 and 251 exceed
  // it.
  const Case cases[] = {
      {"angle brackets go", b498 + "<b>", b498 + "b", kSaved},
      {"five line feeds become two", "أ\n\n\n\n\nب", "أ\n\nب", kSaved},
      {"line feeds split by a return", "أ\n\r\n\nب", "أ\n\nب", kSaved},
      {"two line feeds stay", "أ\n\nب", "أ\n\nب", kSaved},
      {"control characters go, line feeds stay", "\tأ\x01\x1f\nب\x7f", "أ\nب\x7f", kSaved},
      {"ends are trimmed", "  \n مرحبا \n ", "مرحبا", kSaved},
      {"only line feeds and spaces clear it", " \n\n \n ", "", "حُذف الوصف"},
      {"no text clears it", "", "", "حُذف الوصف"},
      {"500 characters", repeated("ب", 500), repeated("ب", 500), kSaved},
      {"250 characters outside the basic plane", repeated("😀", 250), repeated("😀", 250), kSaved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandWorld w;
    // An old description is present in each case, so an empty result can only come from the
    // command having cleared it.
    w.country(kMe).bio = "قديم";
    EXPECT_EQ(w.run(kMe, GameCommand::bio(c.sent)), CommandResult::done(c.answer));
    EXPECT_EQ(w.country(kMe).bio, c.stored);
  }
  CommandWorld w;
  EXPECT_EQ(actions::textLength(b498 + "b"), 499u);
  w.country(kMe).bio = "قديم";
  // A command without any text field clears the description just like an empty text.
  EXPECT_EQ(w.run(kMe, command("bio")), CommandResult::done("حُذف الوصف"));
}

TEST(MessageCommands, RefusalsLeaveTheWorldAsItWas) {
  CommandWorld w;
  w.country(kMe).bio = "قديم";
  w.country(country::mirel).alive = false;
  w.country(country::sundar).alive = false;
  w.country(country::sundar).refugee = true;

  // A field of the wrong type gets the generic refusal, while a well-formed value that fits
  // nothing gets a text of its own: "12" as a reply id is malformed, 12.0 is a valid id without a
  // post. The index country::count lies one past the last country.
  const test::Refusal cases[] = {
      {"description of 501 characters", GameCommand::bio(repeated("ب", 501)), "الوصف حتى 500 حرف"},
      {"description of 251 emoji", GameCommand::bio(repeated("😀", 251)), "الوصف حتى 500 حرف"},
      {"description as a number", command("bio", {{"x", 7}}), kGeneric},
      {"letter to ourselves", GameCommand::message(kMe, "سلام"), "لا يمكن فعل ذلك مع دولتك"},
      {"letter to the dead", GameCommand::message(country::mirel, "سلام"), "دولة غير موجودة"},
      {"letter to no country", GameCommand::message(country::count, "سلام"), "دولة غير موجودة"},
      {"forum reply id as a text", command("world", {{"x", "سلام"}, {"re", "12"}}), kGeneric},
      {"forum reply to no post", command("world", {{"x", "سلام"}, {"re", 12.0}}),
       "الرسالة التي ترد عليها لم تعد في المنبر"},
      {"press statement as a number", command("pressPost", {{"x", 3}}), kGeneric},
      {"press statement too short", GameCommand::pressPost("بيان"), "اكتب بياناً من 10 أحرف على الأقل"},
      {"no such bloc", GameCommand::blocMessage("north", "سلام"), "لست عضواً في هذا التكتل"},
      {"owner mail offline", GameCommand::toOwner("سلام"), "مراسلة الإدارة في اللعب أونلاين فقط"},
      {"hall of a council we are not on", GameCommand::councilMessage("سلام"),
       "الكتابة لأعضاء مجلس الأمن فقط، والقراءة للجميع"},
      {"empty letter", GameCommand::message(country::baltora, "  "), "اكتب نص الرسالة"},
      {"waiving protection reaches the season", GameCommand::endProtection, "لست تحت حماية البداية"},
      {"buying protection reaches the season", GameCommand::buyProtection,
       "شراء الحماية في جولات الأونلاين فقط"},
  };
  // The cases share one world, so a refusal that changed something could also disturb the cases
  // after it.
  for (const test::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
}

TEST(MessageCommands, EachChannelConfirmsInItsOwnWords) {
  CommandWorld w;
  // A country that is dead but marked as a refugee can still be written to, unlike the plainly
  // dead one refused above.
  w.country(country::sundar).alive = false;
  w.country(country::sundar).refugee = true;
  Bloc bloc;
  bloc.id = "north";
  // Bloc membership here and the council seat below are what open these two channels; without them
  // the same commands are refused.
  bloc.members = {kMe, country::kestria};
  w.sim.state.blocs.push_back(bloc);
  w.sim.state.council.permanent = {kMe};

  const std::pair<GameCommand, std::string> cases[] = {
      {GameCommand::message(country::baltora, "سلام"), "أُرسلت الرسالة"},
      {GameCommand::message(country::sundar, "سلام"), "أُرسلت الرسالة"},
      {GameCommand::blocMessage("north", "سلام"), "وصلت رسالتك لأعضاء التكتل"},
      {GameCommand::councilMessage("سلام"), "وصلت رسالتك إلى قاعة المجلس"},
      {GameCommand::worldPost("سلام", std::nullopt), "نُشرت في المنبر الدولي"},
      {GameCommand::pressPost("بيان رسمي للعالم"), "نُشر بيانك في صحيفة العالم"},
  };
  for (const auto& [c, answer] : cases) EXPECT_EQ(w.run(kMe, c), CommandResult::done(answer)) << c.t;
  // Mail to the administration exists only online, so the switch comes after the offline channels
  // have been tried.
  w.sim.state.settings.online = true;
  w.sim.state.humans = w.sim.state.players = {kMe};
  EXPECT_EQ(w.run(kMe, GameCommand::toOwner("سلام")), CommandResult::done("وصلت رسالتك إلى إدارة اللعبة"));
  // Each letter to a computer country drew its answer.
  EXPECT_EQ(w.sim.messages().thread(kMe, country::baltora).size(), 2u);
  // Two entries are the letter and its answer, so a refugee leader replies as well.
  EXPECT_EQ(w.sim.messages().thread(kMe, country::sundar).size(), 2u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
