#pragma once
// Money passing between countries: loans, held and logged transfers, bond
// issues, futures contracts, international court cases and land sales.
// Countries and provinces are atlas indexes, days the world's day counter,
// money in millions.

#include <cstdint>
#include <string>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"

namespace dravik {

/// A loan between two countries, repaid in monthly instalments.
struct StateLoan {
  std::int64_t id = 0;          // "id"
  std::int64_t lender = 0;      // "l"
  std::int64_t debtor = 0;      // "d"
  double principal = 0;         // "p"
  double rate = 0;              // "r": yearly, as a fraction
  std::int64_t start = 0;       // "s": instalments fall due every 30 days after it
  std::int64_t months = 0;      // "m"
  double instalment = 0;        // "pay"
  double balance = 0;           // "b": still owed, interest included
  std::int64_t paid = 0;        // "pd"
  std::int64_t missStreak = 0;  // "st"
  std::int64_t missed = 0;      // "mi"
  bool seized = false;          // "g"
  bool sanctioned = false;      // "sa"

  json::object toJson() const;
  static StateLoan fromJson(const json::value& v);

  bool operator==(const StateLoan&) const = default;
};

/// A payment between two human players held back by the transfer guard.
struct HeldTransfer {
  std::int64_t id = 0;          // "id"
  std::int64_t day = 0;         // "d"
  std::int64_t releaseDay = 0;  // "u"
  std::int64_t from = 0;        // "f": already debited
  std::int64_t to = 0;          // "t"
  double amount = 0;            // "a": saved to 2 decimals
  std::string kind = "aid";     // "k"
  std::string reason;           // "r"
  bool linked = false;          // "l"

  json::object toJson() const;
  static HeldTransfer fromJson(const json::value& v);

  bool operator==(const HeldTransfer&) const = default;
};

/// One entry of the world's log of payments between countries.
struct MoneyTransfer {
  std::int64_t day = 0;      // "d"
  std::int64_t from = 0;     // "f"
  std::int64_t to = 0;       // "t"
  double amount = 0;         // "a": saved to 2 decimals
  std::string kind = "aid";  // "k"
  std::string reason;        // "r"
  bool reversed = false;     // "x"

  json::object toJson() const;
  static MoneyTransfer fromJson(const json::value& v);

  bool operator==(const MoneyTransfer&) const = default;
};

/// An issue of government bonds.
struct Bond {
  std::int64_t id = 0;                       // "id"
  std::int64_t issuer = 0;                   // "i"
  double total = 0;                          // "t"
  double rate = 0;                           // "r": for the whole term, as a fraction
  std::int64_t day = 0;                      // "d"
  std::int64_t maturity = 0;                 // "m"
  OrderedMap<std::int64_t, double> holders;  // "h": country -> amount bought, saved to 2 decimals
  std::string status = "open";               // "s": open, cancelled, repaid, defaulted

  json::object toJson() const;
  static Bond fromJson(const json::value& v);

  double sold() const;
  double left() const { return total - sold(); }
  double due() const { return sold() * (1 + rate); }

  bool operator==(const Bond&) const = default;
};

/// A country's contract to sell or buy a good every day at a fixed price.
struct FuturesContract {
  std::int64_t id = 0;       // "id"
  std::int64_t country = 0;  // "c"
  Good good = Good::oil;     // "g"
  bool sell = false;         // "s": 1 for a sale, 0 for a purchase
  double quantity = 0;       // "q": per day
  double price = 0;          // "p"
  std::int64_t day = 0;      // "d"
  std::int64_t until = 0;    // "u": last day of delivery
  double delivered = 0;      // "dn"
  double shortfall = 0;      // "ms"

  json::object toJson() const;
  static FuturesContract fromJson(const json::value& v);

  bool operator==(const FuturesContract&) const = default;
};

/// A case of one player against another before the international court.
struct CourtCase {
  std::int64_t id = 0;                   // "id"
  std::int64_t plaintiff = 0;            // "p"
  std::int64_t defendant = 0;            // "df"
  std::string kind = "breach";           // "k": breach or attack
  std::string evidence;                  // "e"
  std::int64_t day = 0;                  // "d"
  std::int64_t deadline = 0;             // "u"
  double claim = 0;                      // "c"
  OrderedMap<std::int64_t, bool> votes;  // "v": voter -> guilty
  std::string status = "open";           // "s": open, guilty, innocent, cancelled

  json::object toJson() const;
  static CourtCase fromJson(const json::value& v);

  std::int64_t guilty() const;
  std::int64_t innocent() const;

  bool operator==(const CourtCase&) const = default;
};

/// A province for sale at a fixed price or by auction.
struct LandSale {
  std::int64_t reservedFor = -1;    // "rf": former owner with the buy-back right; -1 none
  std::int64_t reservedUntil = -1;  // "ru"
  std::int64_t id = 0;              // "id"
  std::int64_t province = 0;        // "p"
  std::int64_t seller = 0;          // "s": -1 for the world bank
  double price = 0;                 // "v": fixed price, or the lowest first bid
  std::int64_t day = 0;             // "d"
  std::int64_t ends = -1;           // "e": auction close; -1 for a fixed price
  double bid = 0;                   // "b"
  std::int64_t bidder = -1;         // "by": -1 none

  json::object toJson() const;
  static LandSale fromJson(const json::value& v);

  bool operator==(const LandSale&) const = default;
};

}  // namespace dravik
