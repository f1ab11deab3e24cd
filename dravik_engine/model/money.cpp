/*
 * Converts loans, transfers, bonds, futures, court cases and land sales to JSON and back, and
 * works out bond sales and court votes. Several fields are left out while they hold their default,
 * and the matching fromJson supplies that default, so both sides must agree on it. Some amounts
 * are rounded to two decimals on the way out, which means a reloaded record can differ slightly
 * from the one in memory. The two transfer types share one pair of helpers for the payment they
 * both carry.
 */
#include "model/money.h"

#include "model/int_keyed_json.h"
#include "model/json_util.h"

namespace dravik {

namespace {

// Used only on saving, so the value in memory keeps its full precision: 12.3456 is written as
// 12.35 and stays 12.3456 until a reload.
double cents(double x) {
  return roundTo(x, 2);
}

}  // namespace

// ---- StateLoan -----------------------------------------------------------------------------

json::object StateLoan::toJson() const {
  json::object o(jsonStorage());
  o.reserve(14);
  o["id"] = id;
  o["l"] = lender;
  o["d"] = debtor;
  o["p"] = finiteOr0(principal);
  o["r"] = finiteOr0(rate);
  o["s"] = start;
  o["m"] = months;
  o["pay"] = finiteOr0(instalment);
  o["b"] = finiteOr0(balance);
  o["pd"] = paid;
  o["st"] = missStreak;
  o["mi"] = missed;
  // Written only when true, like the flag below, so a missing key stands for false.
  if (seized) o["g"] = true;
  if (sanctioned) o["sa"] = true;
  return o;
}

StateLoan StateLoan::fromJson(const json::value& v) {
  JsonIn in(v);
  StateLoan l;
  l.id = in.integer("id");
  l.lender = in.integer("l");
  l.debtor = in.integer("d");
  l.principal = in.real("p");
  l.rate = in.real("r");
  l.start = in.integer("s");
  l.months = in.integer("m");
  l.instalment = in.real("pay");
  l.balance = in.real("b");
  // The three counters have a fallback of 0, so a loan stored without them loads as one with no
  // payments made or missed.
  l.paid = in.integer("pd", 0);
  l.missStreak = in.integer("st", 0);
  l.missed = in.integer("mi", 0);
  l.seized = in.flag("g");
  l.sanctioned = in.flag("sa");
  return l;
}

// ---- HeldTransfer and MoneyTransfer --------------------------------------------------------

namespace {

// The payment itself, which both transfer records carry under the same keys.
template <class Transfer>
void writePayment(json::object& o, const Transfer& t) {
  // These keys share one object with the caller's own, so a caller must not use f, t, a, k or r
  // for anything else: the later write would replace the earlier one.
  o["f"] = t.from;
  o["t"] = t.to;
  o["a"] = cents(t.amount);
  o["k"] = t.kind;
  o["r"] = t.reason;
}

// Fits a record that has these five fields. A payment stored without a kind loads as "aid", the
// same default as in both structs.
template <class Transfer>
void readPayment(const JsonIn& in, Transfer& t) {
  t.from = in.integer("f");
  t.to = in.integer("t");
  t.amount = in.real("a");
  t.kind = in.text("k", "aid");
  t.reason = in.text("r", "");
}

}  // namespace

json::object HeldTransfer::toJson() const {
  json::object o(jsonStorage());
  o.reserve(4);
  o["id"] = id;
  o["d"] = day;
  o["u"] = releaseDay;
  writePayment(o, *this);
  if (linked) o["l"] = true;
  return o;
}

HeldTransfer HeldTransfer::fromJson(const json::value& v) {
  JsonIn in(v);
  HeldTransfer t;
  t.id = in.integer("id");
  t.day = in.integer("d");
  t.releaseDay = in.integer("u");
  readPayment(in, t);
  t.linked = in.flag("l");
  return t;
}

json::object MoneyTransfer::toJson() const {
  json::object o(jsonStorage());
  o["d"] = day;
  writePayment(o, *this);
  if (reversed) o["x"] = true;
  return o;
}

MoneyTransfer MoneyTransfer::fromJson(const json::value& v) {
  JsonIn in(v);
  MoneyTransfer t;
  t.day = in.integer("d");
  readPayment(in, t);
  t.reversed = in.flag("x");
  return t;
}

// ---- Bond ----------------------------------------------------------------------------------

json::object Bond::toJson() const {
  json::object o(jsonStorage());
  o.reserve(8);
  o["id"] = id;
  o["i"] = issuer;
  o["t"] = finiteOr0(total);
  o["r"] = finiteOr0(rate);
  o["d"] = day;
  o["m"] = maturity;
  // Each holding is rounded by itself, so sold() can change over a reload: two holdings of 10.004
  // add up to 20.008 before saving and to 20 after.
  o["h"] = intKeyedToJson(holders, [](double amount) { return json::value(cents(amount)); });
  // The word tested here must stay the same as the fallback in fromJson, or an open bond would
  // load with another status.
  if (status != "open") o["s"] = status;
  return o;
}

Bond Bond::fromJson(const json::value& v) {
  JsonIn in(v);
  Bond b;
  b.id = in.integer("id");
  b.issuer = in.integer("i");
  b.total = in.real("t");
  b.rate = in.real("r");
  b.day = in.integer("d");
  b.maturity = in.integer("m");
  b.holders = optIntKeyed<double>(in, "h", [](const json::value& x) { return jsonReal(x); });
  b.status = in.text("s", "open");
  return b;
}

// Added up from the holders on each call, so there is no stored sum to keep in step; no holders
// gives 0. With a total of 100, holdings of 30 and 20 and a rate of 0.1, sold() is 50, left() is
// 50 and due() is 55.
double Bond::sold() const {
  double sum = 0;
  for (const auto& [holder, amount] : holders) sum += amount;
  return sum;
}

// ---- FuturesContract -----------------------------------------------------------------------

json::object FuturesContract::toJson() const {
  json::object o(jsonStorage());
  o.reserve(10);
  o["id"] = id;
  o["c"] = country;
  o["g"] = toName(good);
  // Must go out as a number: fromJson would read a boolean true as a purchase.
  o["s"] = sell ? 1 : 0;
  o["q"] = finiteOr0(quantity);
  o["p"] = finiteOr0(price);
  o["d"] = day;
  o["u"] = until;
  // The test looks at the unrounded amount, so 0.004 still writes the key, with the value 0.
  if (delivered > 0) o["dn"] = cents(delivered);
  if (shortfall > 0) o["ms"] = cents(shortfall);
  return o;
}

FuturesContract FuturesContract::fromJson(const json::value& v) {
  JsonIn in(v);
  FuturesContract f;
  f.id = in.integer("id");
  f.country = in.integer("c");
  f.good = in.enumeration<Good>("g");
  // Only the number 1 marks a sale; anything else, true included, is a purchase.
  const json::value* s = in.find("s");
  // The order matters: first that the key exists, then that it holds a number, and only then is
  // the value read. A missing key therefore gives a purchase.
  f.sell = s && isJsonNumber(*s) && jsonReal(*s) == 1.0;
  f.quantity = in.real("q");
  f.price = in.real("p");
  f.day = in.integer("d");
  f.until = in.integer("u");
  f.delivered = in.real("dn", 0);
  f.shortfall = in.real("ms", 0);
  return f;
}

// ---- CourtCase -----------------------------------------------------------------------------

json::object CourtCase::toJson() const {
  json::object o(jsonStorage());
  o.reserve(10);
  o["id"] = id;
  o["p"] = plaintiff;
  o["df"] = defendant;
  o["k"] = kind;
  o["e"] = evidence;
  o["d"] = day;
  o["u"] = deadline;
  o["c"] = finiteOr0(claim);
  o["v"] = intKeyedToJson(votes, [](bool guilty) { return json::value(guilty); });
  if (status != "open") o["s"] = status;
  return o;
}

CourtCase CourtCase::fromJson(const json::value& v) {
  JsonIn in(v);
  CourtCase c;
  c.id = in.integer("id");
  c.plaintiff = in.integer("p");
  c.defendant = in.integer("df");
  c.kind = in.text("k", "breach");
  c.evidence = in.text("e", "");
  c.day = in.integer("d");
  c.deadline = in.integer("u");
  c.claim = in.real("c");
  // A vote that is not a boolean loads as false instead of failing: a stored 1 becomes a vote for
  // innocent, and the voter still counts.
  c.votes = optIntKeyed<bool>(in, "v", [](const json::value& x) { return x.is_bool() && x.get_bool(); });
  c.status = in.text("s", "open");
  return c;
}

std::int64_t CourtCase::guilty() const {
  std::int64_t n = 0;
  for (const auto& [voter, vote] : votes) n += vote ? 1 : 0;
  return n;
}

// Taken as the remainder, so both counts add up to the votes cast: five votes with three guilty
// leave two. A country with no entry in votes counts on neither side.
std::int64_t CourtCase::innocent() const {
  return static_cast<std::int64_t>(votes.size()) - guilty();
}

// ---- LandSale ------------------------------------------------------------------------------

json::object LandSale::toJson() const {
  json::object o(jsonStorage());
  o.reserve(10);
  o["id"] = id;
  o["p"] = province;
  o["s"] = seller;
  o["v"] = finiteOr0(price);
  o["d"] = day;
  if (ends >= 0) o["e"] = ends;
  // Bid and bidder go out together, and country 0 is a valid bidder. With no bidder, a leftover
  // bid is dropped and reads back as 0.
  if (bidder >= 0) {
    o["b"] = finiteOr0(bid);
    o["by"] = bidder;
  }
  // The deadline is written only along with the owner it belongs to; without one, both read back
  // as -1.
  if (reservedFor >= 0) {
    o["rf"] = reservedFor;
    o["ru"] = reservedUntil;
  }
  return o;
}

LandSale LandSale::fromJson(const json::value& v) {
  JsonIn in(v);
  LandSale s;
  s.id = in.integer("id");
  s.province = in.integer("p");
  s.seller = in.integer("s");
  s.price = in.real("v");
  s.day = in.integer("d");
  // A fallback of 0 would turn a fixed-price sale into an auction that closes on day 0.
  s.ends = in.integer("e", -1);
  s.bid = in.real("b", 0);
  s.bidder = in.integer("by", -1);
  s.reservedFor = in.integer("rf", -1);
  s.reservedUntil = in.integer("ru", -1);
  return s;
}

}  // namespace dravik
