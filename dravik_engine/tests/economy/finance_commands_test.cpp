// The checks of the finance and market rows; every row forwards to the system
// that owns the money, so what is left to the row is reading its arguments.
#include <gtest/gtest.h>

#include <limits>

#include "rules/goods.h"
#include "support/command_test_util.h"

namespace dravik {
// Sends a table of commands to one shared world as Arvand and compares each refusal with the text
// expected for it. Most malformed rows are built from raw argument lists, which can lack a key,
// hold a text in place of a number or carry NaN; the GameCommand builders fill in well-formed
// arguments. A row that gets a system's own refusal shows that its arguments were read and handed
// on. The rows share one world, so a command that went through would change the starting point of
// the rows after it.
inline namespace DRAVIK_UNITY_ID {

using test::command;
using test::CommandWorld;
using test::kGeneric;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
// Infinity passes a check for a lower bound alone, and NaN makes every ordered comparison false,
// so a test such as "v <= 0" would let both through.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
// Shared by the row that leaves the pledge out and the row that sends it as null: both count as no
// pledge. A pledge of -1 is a province number instead, and is refused as an unknown province.
constexpr std::string_view kPledgeOnly =
    "البنك الدولي يقرض برهن فقط: اختر إقليماً من أقاليمك ترهنه (حدّث اللعبة إن لم تجد هذا الخيار)";

TEST(FinanceCommands, RefusalsLeaveTheWorldAsItWas) {
  CommandWorld w;
  // The row that asks the dead for a loan needs this; Baltora stays alive for the row that reaches
  // a lender.
  w.country(country::mirel).alive = false;
  // Nobody has a GDP to lend from, and nobody uses oil.
  const std::string mostAsked =
      "أقصى ما يمكن طلبه من " + w.sim.state.nameOf(country::baltora) + " الآن 0 مليون";
  // With no consumption the limit prints as 0.0. The futures row that leaves out the side expects
  // this buying text, so a missing side is read as a purchase.
  const std::string buyingTooMuch =
      "تشتري حتى ما تستهلكه يومياً من " + goodDef(Good::oil).name + " (0.0 " + goodDef(Good::oil).unit + ")";

  // The generic text answers a missing required argument, a wrong type or an unknown name such as
  // "silk"; numbers of the right type but out of range get a text of their own. 1e30 and 1e10 are
  // finite, yet too large for a 64-bit id and a 32-bit country number. Two rows also fix the order
  // of checks: an infinite price is refused before province -1, and a NaN bid before the sale id
  // "x".
  const test::Refusal cases[] = {
      {"loan pledging province -1", command("bankLoan", {{"v", 100}, {"m", 12}, {"p", -1}}),
       "إقليم غير موجود"},
      {"loan without an amount", command("bankLoan", {{"m", 12}}), kGeneric},
      {"loan without a pledge reaches the bank", command("bankLoan", {{"v", 100}, {"m", 12}}), kPledgeOnly},
      {"loan with a null pledge reaches the bank",
       command("bankLoan", {{"v", 100}, {"m", 12}, {"p", nullptr}}), kPledgeOnly},
      {"public repay with a text", command("publicRepay", {{"v", "all"}}), kGeneric},
      {"public repay without a debt", command("publicRepay"), "لا دين عام على الدولة"},
      {"bank repay without an id", command("bankRepay"), kGeneric},
      {"bank pay reaches the bank", GameCommand::bankInstalment(3), "القرض غير موجود"},
      {"land to the bank past the provinces", GameCommand::sellLandToBank(province::count),
       "إقليم غير موجود"},
      {"land listed at an infinite price", command("landList", {{"v", kInf}, {"p", -1}}), "سعر غير صالح"},
      {"land listed at NaN", command("landList", {{"v", kNan}, {"p", province::arvCapital}}), "سعر غير صالح"},
      {"land listed in no province", GameCommand::listLand(-1, 50), "إقليم غير موجود"},
      {"land listed reaches the market", GameCommand::listLand(province::arvCapital, 50), "لا تُباع العواصم"},
      {"land bid of NaN", command("landBid", {{"v", kNan}, {"id", "x"}}), "مبلغ غير صالح"},
      {"land bid reaches the market", GameCommand::bidLand(5, 20), "المزاد انتهى"},
      {"land sale id beyond 64 bits", command("landBuy", {{"id", 1e30}}), "قيمة غير صالحة"},
      {"offer an infinite quantity", command("offer", {{"i", "g:oil"}, {"q", kInf}, {"p", 1}}),
       "قيمة غير صالحة"},
      {"offer an item as a number", command("offer", {{"i", 3}, {"q", 1}, {"p", 1}}), kGeneric},
      {"offer reaches the bazaar", GameCommand::offer("g:oil", 10, 2), "لا تملك هذه الكمية"},
      {"buy offer reaches the bazaar", GameCommand::buyOffer(9, 1), "العرض لم يعد متاحاً"},
      {"bond duration as a text", command("bondIssue", {{"t", 100}, {"r", 0.05}, {"d", "long"}}), kGeneric},
      {"bond rate NaN", command("bondIssue", {{"t", 100}, {"r", kNan}, {"d", 30}}), "قيمة غير صالحة"},
      {"bond issue reaches the bonds", GameCommand::bondIssue(30, 100, 0.05),
       "السندات بين اللاعبين في الأونلاين فقط"},
      {"bond buy without an amount", command("bondBuy", {{"id", 2}}), kGeneric},
      {"court case against a country beyond int", command("courtFile", {{"c", 1e10}, {"k", "breach"}}),
       "قيمة غير صالحة"},
      {"court case reaches the court", GameCommand::courtFile(country::baltora, "breach"),
       "المحكمة الدولية في الأونلاين فقط"},
      {"court vote reaches the court", GameCommand::courtVote(4, true), "القضية أُغلقت"},
      {"loan asked of ourselves", GameCommand::askLoan(kMe, 12, 100, 0.05), "لا يمكن فعل ذلك مع دولتك"},
      {"loan asked of the dead", GameCommand::askLoan(country::mirel, 12, 100, 0.05), "دولة غير موجودة"},
      {"loan asked without a rate", command("askLoan", {{"v", 100}, {"c", 1}, {"m", 12}}), kGeneric},
      {"loan asked reaches the lender", GameCommand::askLoan(country::baltora, 12, 100, 0.05), mostAsked},
      {"complaint without a remedy", command("debtComplain", {{"id", 3}}), kGeneric},
      {"complaint reaches the debts", GameCommand::debtComplaint(3, "land"), "الدين غير موجود"},
      {"forgive reaches the debts", GameCommand::forgiveDebt(3), "الدين غير موجود"},
      {"futures on an unknown good", command("futures", {{"g", "silk"}, {"s", true}, {"q", 1}, {"h", 24}}),
       kGeneric},
      {"futures without a side reaches the market", command("futures", {{"g", "oil"}, {"q", 1}, {"h", 24}}),
       buyingTooMuch},
      {"futures cancel reaches the market", GameCommand::cancelFutures(6), "العقد غير موجود أو انتهى"},
  };
  for (const test::Refusal& c : cases) {
    // Names the row in a failure message, since every row fails at the same line.
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
