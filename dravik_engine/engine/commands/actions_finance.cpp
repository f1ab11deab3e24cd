// Command rows that move money: World Bank loans and public debt, loans between
// countries, the states' market, bonds, futures, the land market and the court.
// Each forwards to the system that owns the action; the row reads and words.
#include <cmath>

#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/economy/bank_system.h"
#include "engine/economy/bazaar_system.h"
#include "engine/economy/bonds_court.h"
#include "engine/economy/debt_system.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/futures_system.h"
#include "engine/economy/land_system.h"
#include "model/json_util.h"
#include "rules/goods.h"

namespace dravik::actions {

namespace {

// Reads a number and turns NaN and infinity into a refusal with the caller's own wording. NaN
// needs this because a test such as amount < minimum is false for it and would let it through.
// Zero and negative values pass and are left to the system called next.
double finiteReal(const CommandArgs& a, std::string_view key, const char* refusal) {
  double x = a.real(key);
  if (!std::isfinite(x)) throw InvalidCommand(refusal);
  return x;
}

}  // namespace

// The pledge is optional: without "p" borrow receives an empty optional. The province goes through
// readProvince, which is not given the acting country, so whether this country may pledge it has
// to be settled by borrow, which gets both.
CommandResult bankLoan(CommandExecutor& x, int country, const CommandArgs& a) {
  double amount = a.real("v");
  int months = CommandExecutor::readInt32(a["m"]);
  std::optional<int> pledge;
  if (a.has("p")) pledge = x.readProvince(a["p"]);
  return CommandResult::of(x.sim().bank().borrow(country, months, pledge, amount),
                           "وصل قرض البنك الدولي: " + wholeMillions(amount) + " مليون");
}

// The amount is optional here, unlike the one in bankLoan, and the success text quotes the same
// variable that is handed to repayPublicDebt.
CommandResult publicRepay(CommandExecutor& x, int country, const CommandArgs& a) {
  double amount = a.optReal("v");
  return CommandResult::of(x.sim().economy().repayPublicDebt(country, amount),
                           "سُدد " + wholeMillions(amount) + " مليون من الدين العام");
}

// Settles the whole loan, whereas bankPay takes the same id and pays a single instalment.
CommandResult bankRepay(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().bank().repay(country, id), "سُدد القرض بالكامل");
}

CommandResult bankPay(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().bank().payInstalment(country, id), "سُدد القسط");
}

// The province is read without regard to its owner; sellToBank gets the country as well and has to
// decide whether it may sell.
CommandResult landBank(CommandExecutor& x, int country, const CommandArgs& a) {
  int p = x.readProvince(a["p"]);
  return CommandResult::of(x.sim().lands().sellToBank(country, p), "بيعت الأرض للبنك الدولي وقُبض الثمن");
}

// The price is read before the province, so a command with both wrong is answered about the price.
CommandResult landList(CommandExecutor& x, int country, const CommandArgs& a) {
  double price = finiteReal(a, "v", "سعر غير صالح");
  int p = x.readProvince(a["p"]);
  return CommandResult::of(x.sim().lands().list(country, p, price),
                           "عُرضت الأرض في المزاد: تذهب لصاحب أعلى عرض حين ينتهي");
}

CommandResult landCancel(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().lands().cancel(country, id), "سُحب العرض");
}

// No amount is read, as the purchase takes its terms from the listing; landBid is the row where
// the player names a figure.
CommandResult landBuy(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().lands().buy(country, id), "اشترينا الأرض وأصبحت جزءاً من دولتنا");
}

// The amount must be finite before it reaches the land system, since the bid is held back from the
// treasury until the auction ends and an infinite or NaN sum would spoil the balance.
CommandResult landBid(CommandExecutor& x, int country, const CommandArgs& a) {
  double amount = finiteReal(a, "v", "مبلغ غير صالح");
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().lands().bid(country, id, amount),
                           "قدّمنا أعلى عرض في المزاد، والمبلغ محجوز من الخزينة حتى ينتهي");
}

// The fields are read into locals first, which fixes the order in which bad ones are reported; C++
// leaves the order of evaluating call arguments open. It also means that all reading is over
// before the market is touched.
CommandResult offer(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string item = a.optText("i");
  double quantity = CommandExecutor::readNum(a["q"]);
  double price = CommandExecutor::readNum(a["p"]);
  return CommandResult::of(x.sim().bazaar().list(country, item, quantity, price),
                           "عُرضت في سوق الدول، وتُفتح للشراء من الغد");
}

// The bazaar supplies both the refusal and the success text, so the wording of a purchase is
// changed there and not here.
CommandResult buyOffer(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  double quantity = CommandExecutor::readNum(a["q"]);
  auto [refusal, text] = x.sim().bazaar().buy(country, id, quantity);
  return CommandResult::of(std::move(refusal), std::move(text));
}

CommandResult cancelOffer(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().bazaar().cancel(country, id), "أُلغي العرض وعادت البضاعة");
}

// The call takes days, then total, then rate, which is not the order of reading. Total and rate
// are both doubles, so swapping them would compile without a word and issue a bond with the two
// figures exchanged.
CommandResult bondIssue(CommandExecutor& x, int country, const CommandArgs& a) {
  double total = CommandExecutor::readNum(a["t"]);
  double rate = CommandExecutor::readNum(a["r"]);
  int days = CommandExecutor::readInt32(a["d"]);
  return CommandResult::of(x.sim().bonds().issue(country, days, total, rate), "طُرحت سنداتك في سوق السندات");
}

// The id names the issue and the amount how much of it to buy; limits on the amount are left to
// the bond system, which knows the issue.
CommandResult bondBuy(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  double amount = CommandExecutor::readNum(a["a"]);
  return CommandResult::of(x.sim().bonds().buy(country, id, amount),
                           "اشتريت السندات: تُسدد لك مع فائدتها في موعدها");
}

CommandResult bondCancel(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().bonds().cancel(country, id), "سُحب الإصدار");
}

CommandResult courtFile(CommandExecutor& x, int country, const CommandArgs& a) {
  // The defendant is passed on unchecked: the court knows whom a case may name.
  int defendant = CommandExecutor::readInt32(a["c"]);
  std::string kind = a.optText("k");
  return CommandResult::of(x.sim().court().file(country, defendant, kind),
                           "رُفعت القضية: يصوّت اللاعبون خلال يوم حقيقي");
}

// A true flag is a vote for guilt and a false one a vote against it. Whether this country may vote
// on the case is answered by the court.
CommandResult courtVote(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  bool guilty = a.flag("v");
  return CommandResult::of(x.sim().court().vote(country, id, guilty), "سُجّل صوتك");
}

// The lender is checked against the acting country by readOther, unlike the defendant in
// courtFile. In the call, lender and months are neighbouring ints and amount and rate neighbouring
// doubles, so a mix-up within either pair would go unnoticed by the compiler.
CommandResult askLoan(CommandExecutor& x, int country, const CommandArgs& a) {
  double amount = a.real("v");
  int lender = x.readOther(country, a["c"]);
  int months = CommandExecutor::readInt32(a["m"]);
  double rate = a.real("r");
  auto [refusal, text] = x.sim().debts().ask(country, lender, months, amount, rate);
  return CommandResult::of(std::move(refusal), std::move(text));
}

CommandResult debtRepay(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().debts().repay(country, id), "سُدد الدين بالكامل");
}

// Takes only the debt's id; the acting country is passed along so that the debt system can tell
// whether it is the one entitled to forgive.
CommandResult debtForgive(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().debts().forgive(country, id), "أسقطنا الدين");
}

// The remedy is passed on as text and judged by complain. The 7 days in the message are fixed
// wording and have to match the delay the debt system uses.
CommandResult debtComplain(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  std::string remedy = a.text("rm");
  return CommandResult::of(x.sim().debts().complain(country, id, remedy),
                           "رُفعت الشكوى إلى مجلس الأمن: التصويت بعد 7 أيام");
}

// One row serves both directions: a true "s" opens a selling contract, a false one a buying
// contract, and the verb in the message follows it. In the call hours comes before sell, and since
// int and bool convert into each other silently, a swap could turn 24 hours into true and the flag
// into 0 or 1 hours.
CommandResult futures(CommandExecutor& x, int country, const CommandArgs& a) {
  auto good = a.name<Good>("g");
  bool sell = a.flag("s");
  double quantity = CommandExecutor::readNum(a["q"]);
  int hours = CommandExecutor::readInt32(a["h"]);
  // The explicit std::string is needed because both branches are plain character pointers, which
  // cannot be joined to a literal with +.
  std::string text =
      std::string(sell ? "بعنا" : "اشترينا") + " " + goodDef(good).name + " بعقد آجل بسعر اليوم الثابت";
  return CommandResult::of(x.sim().futures().open(country, good, hours, sell, quantity), std::move(text));
}

CommandResult futuresCancel(CommandExecutor& x, int country, const CommandArgs& a) {
  std::int64_t id = CommandExecutor::readInt(a["id"]);
  return CommandResult::of(x.sim().futures().cancel(country, id), "أُلغي العقد الآجل");
}

}  // namespace dravik::actions
