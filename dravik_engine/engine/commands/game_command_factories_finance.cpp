// Commands of finance and the markets.

#include "engine/commands/game_command.h"
#include "model/json_util.h"

namespace dravik {

GameCommand GameCommand::bankLoan(int months, int pledgedProvince, double amount) {
  // The pledge is not optional: "p" is written in every loan request. Months and province are both
  // ints side by side, so a swapped call compiles.
  return {"bankLoan", {{"v", amount}, {"m", months}, {"p", pledgedProvince}}};
}

GameCommand GameCommand::repayPublicDebt(double amount) {
  // Carries an amount and no id, the reverse of bankRepay, which names a loan and sends no amount.
  return {"publicRepay", {{"v", amount}}};
}

GameCommand GameCommand::bankRepay(std::int64_t loan) {
  return {"bankRepay", {{"id", loan}}};
}

GameCommand GameCommand::bankInstalment(std::int64_t loan) {
  // The type text "bankPay" is one instalment, "bankRepay" the loan itself; both carry just the
  // loan's id, so mixing them up changes what is paid.
  return {"bankPay", {{"id", loan}}};
}

GameCommand GameCommand::sellLandToBank(int province) {
  // No price is sent, unlike listLand, where the seller names one.
  return {"landBank", {{"p", province}}};
}

GameCommand GameCommand::listLand(int province, double price) {
  return {"landList", {{"p", province}, {"v", price}}};
}

GameCommand GameCommand::cancelLand(std::int64_t sale) {
  return {"landCancel", {{"id", sale}}};
}

GameCommand GameCommand::buyLand(std::int64_t sale) {
  return {"landBuy", {{"id", sale}}};
}

GameCommand GameCommand::bidLand(std::int64_t sale, double bid) {
  // "v" is the bid, while listLand uses "v" for the asking price.
  return {"landBid", {{"id", sale}, {"v", bid}}};
}

// The item key is "g:" and a good's name, or "u:" and a unit type's name.
GameCommand GameCommand::offer(std::string_view itemKey, double quantity, double unitPrice) {
  // "p" is a price here, not a province, and it is per unit: 10 units at 2.5 send 10 and 2.5, not
  // the total of 25.
  return {"offer", {{"i", itemKey}, {"q", quantity}, {"p", unitPrice}}};
}

GameCommand GameCommand::buyOffer(std::int64_t offerId, double quantity) {
  // The price is not repeated, just the offer's id and the quantity wanted.
  return {"buyOffer", {{"id", offerId}, {"q", quantity}}};
}

GameCommand GameCommand::cancelOffer(std::int64_t offerId) {
  return {"cancelOffer", {{"id", offerId}}};
}

GameCommand GameCommand::bondIssue(int duration, double total, double rate) {
  // The inner "t" is the total, separate from the command's own type text. Total and rate are both
  // doubles, so their order in a call matters.
  return {"bondIssue", {{"t", total}, {"r", rate}, {"d", duration}}};
}

GameCommand GameCommand::bondBuy(std::int64_t issue, double amount) {
  // The amount is under "a" here, where the loan commands use "v".
  return {"bondBuy", {{"id", issue}, {"a", amount}}};
}

GameCommand GameCommand::bondCancel(std::int64_t issue) {
  return {"bondCancel", {{"id", issue}}};
}

GameCommand GameCommand::courtFile(int country, std::string_view kind) {
  return {"courtFile", {{"c", country}, {"k", kind}}};
}

GameCommand GameCommand::courtVote(std::int64_t courtCase, bool vote) {
  // "v" is true or false, so abstaining cannot be expressed, unlike in councilVote.
  return {"courtVote", {{"id", courtCase}, {"v", vote}}};
}

GameCommand GameCommand::askLoan(int country, int months, double amount, double rate) {
  // The rate is part of the request, which bankLoan does not send.
  return {"askLoan", {{"c", country}, {"v", amount}, {"m", months}, {"r", rate}}};
}

GameCommand GameCommand::repayDebt(std::int64_t debt) {
  // Names the debt alone; no partial amount can be given.
  return {"debtRepay", {{"id", debt}}};
}

GameCommand GameCommand::forgiveDebt(std::int64_t debt) {
  return {"debtForgive", {{"id", debt}}};
}

// The remedy is "land", "seize" or "sanctions".
GameCommand GameCommand::debtComplaint(std::int64_t debt, std::string_view remedy) {
  // The remedy is passed on as text without being checked against the three.
  return {"debtComplain", {{"id", debt}, {"rm", remedy}}};
}

GameCommand GameCommand::futures(Good good, int horizon, bool sell, double quantity) {
  // One type covers both sides of the contract: "s" true sells, false buys. The quantity therefore
  // needs no sign.
  return {"futures", {{"g", toName(good)}, {"s", sell}, {"q", quantity}, {"h", horizon}}};
}

GameCommand GameCommand::cancelFutures(std::int64_t contract) {
  return {"futuresCancel", {{"id", contract}}};
}

}  // namespace dravik
