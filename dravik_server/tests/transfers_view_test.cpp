// Money transfers as the owner polices them over HTTP: the newest 1500 with
// both sides, recipients paid by many players' countries, the reversal and
// its refusals, and the payments the transfer guard holds.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "admin_client.h"
#include "engine/season/transfer_guard.h"

namespace dravik::testing {
// Being inline, the namespace needs no qualification from dravik::testing, yet it keeps non-static
// helpers such as transfer and flagsOf apart from namesakes under a different DRAVIK_UNITY_ID.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// The default kind counts towards the recipient flags; the flag cases pass "repay" to get one that
// does not.
MoneyTransfer transfer(std::int64_t day, int from, int to, double amount, std::string kind = "aid") {
  MoneyTransfer t;
  t.day = day;
  t.from = from;
  t.to = to;
  t.amount = amount;
  t.kind = std::move(kind);
  t.reason = "مساعدة";
  return t;
}

// Asks the server anew on each call, so the flags reflect the transfers arranged just before.
json::array flagsOf(AdminClient& a) {
  return a.call("GET", "/admin/transfers").body.at("flags").as_array();
}

// Only BAL is seated, so the sender's side carries a player's name and token while KES, with no
// player, shows null for both.
TEST(AdminTransfers, TheNewest1500NewestFirstWithBothSides) {
  AdminClient a;
  a.seat("device-transfers-1", "BAL", "بدر");
  const int bal = a.index("BAL");
  const int kes = a.index("KES");
  a.arrange([&](GameState& w) {
    // The day repeats every 40 entries, so the last one, 1599, falls on day 39. The amount 10.4 is
    // reported as 10.
    for (int i = 0; i < 1600; ++i) w.moneyTransfers.push_back(transfer(i % 40, bal, kes, 10.4));
  });
  const json::object reply = a.call("GET", "/admin/transfers").body.as_object();
  const json::array& list = reply.at("list").as_array();
  ASSERT_EQ(list.size(), 1500u);
  EXPECT_EQ(list.front().at("i"), 1599);
  // "i" is the position in the world's own list, not in the reply: of 1600 entries the newest 1500
  // are 1599 down to 100. The reversal request names a transfer by this same number.
  EXPECT_EQ(list.back().at("i"), 100);
  EXPECT_EQ(
      list.front(),
      (json::object{
          {"i", 1599},
          {"day", 39},
          {"date", "2026-02-09"},
          {"from",
           {{"c", bal},
            {"ar", a.ar("BAL")},
            {"name", "بدر"},
            {"token", list.front().at("from").at("token")},
            {"banned", false}}},
          {"to", {{"c", kes}, {"ar", a.ar("KES")}, {"name", nullptr}, {"token", nullptr}, {"banned", false}}},
          {"amount", 10},
          {"kind", "aid"},
          {"reason", "مساعدة"},
          {"reversed", false}}));
  // The expected object above borrowed its token from the reply, so that comparison would pass
  // with any value; this line checks that there really is one.
  EXPECT_TRUE(list.front().at("from").at("token").is_string());
  EXPECT_EQ(reply.at("day"), a.live.onStrand([&] { return a.world().day; }));
}

TEST(AdminTransfers, ARecipientPaidByThreePlayersWithinThirtyDaysIsFlagged) {
  AdminClient a;
  a.seat("device-flags-1", "ARV", "علي");
  a.seat("device-flags-2", "BAL", "بدر");
  a.seat("device-flags-3", "KES", "كمال");
  const int arv = a.index("ARV"), bal = a.index("BAL"), kes = a.index("KES"), sun = a.index("SUN"),
            mir = a.index("MIR");
  // With the day at 100, a transfer of day 70 is 30 days old and still counts, while one of day 69
  // does not.
  a.arrange([&](GameState& w) { w.day = 100; });
  struct Case {
    const char* name;
    std::vector<MoneyTransfer> transfers;
    std::size_t senders;  // 0: no flag
    std::int64_t total;
  };
  // Each unflagged case misses the three senders for one reason: age, kind, or a sender without a
  // player. In the second case ARV pays twice, so the senders stay at 3 while the total becomes 10
  // + 20 + 30 + 5 = 65.
  const Case cases[] = {
      {"three players",
       {transfer(70, arv, sun, 10), transfer(80, bal, sun, 20), transfer(100, kes, sun, 30)},
       3,
       60},
      {"a fourth payment adds to the total only",
       {transfer(70, arv, sun, 10), transfer(80, bal, sun, 20), transfer(90, kes, sun, 30),
        transfer(95, arv, sun, 5)},
       3,
       65},
      {"31 days back",
       {transfer(69, arv, sun, 10), transfer(69, bal, sun, 20), transfer(69, kes, sun, 30)},
       0,
       0},
      {"a repayment never counts",
       {transfer(90, arv, sun, 10), transfer(90, bal, sun, 20), transfer(90, kes, sun, 30, "repay")},
       0,
       0},
      {"nor a computer sender",
       {transfer(90, arv, sun, 10), transfer(90, bal, sun, 20), transfer(90, mir, sun, 30)},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole list is replaced, so no case inherits payments from the one before.
    a.arrange([&](GameState& w) { w.moneyTransfers = c.transfers; });
    const json::array flags = flagsOf(a);
    if (c.senders == 0) {
      EXPECT_EQ(flags, json::array());
      continue;
    }
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0].at("to").at("c"), sun);
    const json::array& senders = flags[0].at("senders").as_array();
    ASSERT_EQ(senders.size(), c.senders);
    EXPECT_EQ(senders[0].at("c"), arv);  // in the order first seen
    EXPECT_EQ(senders[0].at("name"), "علي");
    EXPECT_EQ(flags[0].at("total"), c.total);
  }
}

// Transfers 0 (500) and 1 (80) both went from ARV to BAL, which now holds 300. The steps build on
// each other: the refusals must leave the treasuries alone for the later sums to hold, and the
// messages are read only after both reversals.
TEST(AdminTransfers, ReversalGivesBackWhatTheRecipientHoldsAndRefusesTwice) {
  AdminClient a;
  const std::string sender = a.seat("device-reverse-1", "ARV", "علي");
  const std::string recipient = a.seat("device-reverse-2", "BAL", "بدر");
  const int arv = a.index("ARV"), bal = a.index("BAL");
  PlayerLink senderLink(a, sender);
  PlayerLink recipientLink(a, recipient);
  a.arrange([&](GameState& w) {
    w.moneyTransfers = {transfer(w.day, arv, bal, 500), transfer(w.day, arv, bal, 80)};
    w.countries[static_cast<std::size_t>(arv)].treasury = 1000;
    w.countries[static_cast<std::size_t>(bal)].treasury = 300;
  });
  const std::int64_t today = a.live.onStrand([&] { return a.world().day; });
  // Both treasuries are read in one visit to the strand, so the pair belongs to a single moment.
  const auto treasuries = [&] {
    return a.live.onStrand([&] {
      return std::make_pair(a.world().countries[static_cast<std::size_t>(arv)].treasury,
                            a.world().countries[static_cast<std::size_t>(bal)].treasury);
    });
  };

  // Refusals change nothing.
  struct Refusal {
    json::object body;
    const char* error;
  };
  // Three ways to be refused: an index one past the two transfers, no index at all, and a valid
  // index whose day does not match the record. The day guards against an index that has come to
  // mean another transfer since the page was loaded.
  for (const Refusal& r :
       {Refusal{{{"i", 2}, {"d", today}}, "التحويل غير موجود"}, Refusal{{{"d", today}}, "التحويل غير موجود"},
        Refusal{{{"i", 0}, {"d", today + 1}}, "تغيّر السجل: حدّث الصفحة"}}) {
    const AdminReply reply = a.call("POST", "/admin/transfers/reverse", r.body);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body, (json::object{{"error", r.error}}));
  }
  EXPECT_EQ(treasuries(), std::make_pair(1000.0, 300.0));

  // 500 sent, 300 left: 300 goes back.
  const AdminReply done = a.call("POST", "/admin/transfers/reverse", {{"i", 0}, {"d", today}});
  ASSERT_EQ(done.status, 200);
  // The list is newest first, so transfer 0 of two stands at position 1.
  EXPECT_EQ(done.body.at("list").at(1).at("reversed"), true);
  EXPECT_EQ(treasuries(), std::make_pair(1300.0, 0.0));
  // The log names the transfer's original 500, not the 300 that actually moved.
  EXPECT_TRUE(a.logged("owner reversed transfer " + a.ar("ARV") + " -> " + a.ar("BAL") + " (500)"));
  EXPECT_EQ(a.call("POST", "/admin/transfers/reverse", {{"i", 0}, {"d", today}}).body,
            (json::object{{"error", "أُلغي هذا التحويل سابقاً"}}));

  // A recipient in debt gives back nothing, and both sides still hear of it.
  a.arrange([&](GameState& w) { w.countries[static_cast<std::size_t>(bal)].treasury = -40; });
  // Transfer 1 was for 80, but BAL stands at -40: the amount taken is 0, so neither treasury moves
  // and the debt is not passed on to the sender.
  ASSERT_EQ(a.call("POST", "/admin/transfers/reverse", {{"i", 1}, {"d", today}}).status, 200);
  EXPECT_EQ(treasuries(), std::make_pair(1300.0, -40.0));
  senderLink.read();
  recipientLink.read();
  // The 300 here comes from the first reversal and the 0 below from the second, each being the sum
  // actually withdrawn.
  EXPECT_TRUE(
      recipientLink.heard("ألغت إدارة اللعبة تحويلاً مالياً مشبوهاً من " + a.ar("ARV") + ": سُحب 300 مليون"));
  EXPECT_TRUE(
      recipientLink.heard("ألغت إدارة اللعبة تحويلاً مالياً مشبوهاً من " + a.ar("ARV") + ": سُحب 0 مليون"));
  EXPECT_TRUE(senderLink.heard("ألغت إدارة اللعبة تحويلك إلى " + a.ar("BAL") + " وأعادت 0 مليون"));
  // Saved at once: the reversal survives the round file.
  EXPECT_FALSE(a.live.onStrand([&] { return a.live.server().keeper().dirty(); }));
}

// Covers both lists of the held view, payments awaiting release and past transfers between linked
// players, then the owner's two decisions and a refusal once the payment is gone.
TEST(AdminHeld, HeldPaymentsLinkedTransfersAndTheirRelease) {
  AdminClient a(false, 60);  // an hour a game day
  a.seat("device-held-1", "ARV", "علي");
  a.seat("device-held-2", "BAL", "بدر");
  const int arv = a.index("ARV"), bal = a.index("BAL"), kes = a.index("KES");
  a.arrange([&](GameState& w) {
    HeldTransfer h;
    h.id = 71;
    h.day = w.day;
    // Two game days ahead at 60 minutes each is the 120 "minutes" expected below.
    h.releaseDay = w.day + 2;
    h.from = arv;
    h.to = bal;
    h.amount = 25.5;
    h.reason = "هدية";
    h.linked = true;
    w.heldTransfers.push_back(h);
    // push_back stored a copy, so the same object can be altered for a second payment that differs
    // only in id and recipient.
    h.id = 72;
    h.to = kes;
    w.heldTransfers.push_back(h);
    // One linked transfer older than the newest 400, one reversed, one among the newest.
    w.moneyTransfers.push_back(transfer(1, arv, bal, 11));
    // With these fillers the list holds 1 + 399 + 1 + 1 = 402 entries. The newest 400 leave out
    // the first two, the linked transfer of day 1 and one filler, so a different filler count
    // would change what the test proves.
    for (int i = 0; i < 399; ++i) w.moneyTransfers.push_back(transfer(2, arv, kes, 1));
    w.moneyTransfers.push_back(transfer(3, bal, arv, 12));
    w.moneyTransfers.back().reversed = true;
    // This one runs from BAL to ARV while the pair is given as ARV, BAL: it is listed all the
    // same, so direction does not matter.
    w.moneyTransfers.push_back(transfer(4, bal, arv, 13.5));
  });
  // The server refills the linked set from the accounts each clock step: the test sets it afresh.
  const auto link = [&] {
    a.live.onStrand([&] { return a.sim().guard().linked = {TransferGuard::pair(arv, bal)}; });
  };
  link();
  json::object held = a.call("GET", "/admin/held").body.as_object();
  ASSERT_EQ(held.at("held").as_array().size(), 2u);
  EXPECT_EQ(held.at("held").at(0), (json::object{{"id", 71},
                                                 {"from", a.ar("ARV") + " · علي"},
                                                 {"to", a.ar("BAL") + " · بدر"},
                                                 {"amount", 25.5},
                                                 {"kind", "aid"},
                                                 {"reason", "هدية"},
                                                 {"linked", true},
                                                 {"minutes", 120}}));
  // KES has no player, so its label is the country's name alone, without the separator and player
  // name.
  EXPECT_EQ(held.at("held").at(1).at("to"), json::value(a.ar("KES")));
  EXPECT_EQ(held.at("linked"), (json::array{json::object{{"day", 4},
                                                         {"from", a.ar("BAL") + " · بدر"},
                                                         {"to", a.ar("ARV") + " · علي"},
                                                         {"amount", 13.5},
                                                         {"reason", "مساعدة"}}}));

  // Without "action" the payment is released; "cancel" refunds the other.
  const double before =
      a.live.onStrand([&] { return a.world().countries[static_cast<std::size_t>(bal)].treasury; });
  // The reply is the refreshed view, so only payment 72 remains in it.
  held = a.call("POST", "/admin/held", {{"id", 71}}).body.as_object();
  EXPECT_EQ(held.at("held").as_array().size(), 1u);
  EXPECT_EQ(a.live.onStrand([&] { return a.world().countries[static_cast<std::size_t>(bal)].treasury; }),
            before + 25.5);
  EXPECT_TRUE(a.logged("owner released held payment 71"));
  EXPECT_EQ(a.call("POST", "/admin/held", {{"id", 72}, {"action", "cancel"}}).body.at("held"), json::array());
  EXPECT_TRUE(a.logged("owner cancelled held payment 72"));
  // Counted before the refused request, so the comparison at the end shows that a refusal writes
  // nothing to the log.
  const std::size_t lines = a.logLines();
  // Payment 72 was cancelled just above, so its id no longer matches anything and a second
  // decision on it is refused.
  const AdminReply missing = a.call("POST", "/admin/held", {{"id", 72}});
  EXPECT_EQ(missing.status, 400);
  EXPECT_EQ(missing.body, (json::object{{"error", "التحويل غير موجود"}}));
  EXPECT_EQ(a.logLines(), lines);

  // No linked pairs: an empty list.
  a.live.onStrand([&] { return a.sim().guard().linked = {}; });
  EXPECT_EQ(a.call("GET", "/admin/held").body.at("linked"), json::array());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
