#pragma once
// What countries say to each other: offers waiting for an answer, letters and
// channel posts between leaders, and a player's conversation with the
// administrator of an online round.

#include <boost/json/object.hpp>  // a proposal's payload is free-form JSON held by value

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/enums.h"
#include "model/json_fwd.h"

namespace dravik {

struct Proposal {
  std::int64_t id = 0;
  ProposalType type = ProposalType::treaty;
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::int64_t day = 0;
  std::int64_t expires = 0;
  std::string title;
  std::string body;
  json::object payload;  // what accepting sets in motion, in the proposer's keys

  json::object toJson() const;
  static Proposal fromJson(const json::value& v);
  bool operator==(const Proposal&) const = default;
};

// Receivers of a LeaderMessage that are channels rather than countries.
inline constexpr std::int64_t kWorldChannel = -1;
inline constexpr std::int64_t kCouncilNotesChannel = -2;  // the council's announcements ("cnotes")
inline constexpr std::int64_t kBlocChannel = -3;          // the bloc is named by LeaderMessage::bloc
inline constexpr std::int64_t kCouncilChannel = -4;

/// Longest reply excerpt, in UTF-16 code units, before the ellipsis.
inline constexpr std::size_t kReplyExcerptUnits = 90;

/// The longest start of the text within `units` UTF-16 code units. A character
/// that would straddle the cut (one written as a surrogate pair) is left out
/// whole, so the UTF-8 is never split.
std::string_view firstUnits(std::string_view text, std::size_t units);

/// The whole text when it is at most `units` UTF-16 code units long, else its
/// first `units` followed by "…".
std::string excerpt(std::string_view text, std::size_t units);

/// The excerpt kept of an answered message: 90 units.
std::string replyExcerpt(std::string_view text);

struct LeaderMessage {
  std::int64_t id = 0;
  std::int64_t day = 0;
  std::int64_t from = 0;
  std::int64_t to = 0;  // a country, or one of the channels above
  std::string text;
  std::optional<std::string> bloc;  // only for posts on a bloc's channel
  // The answered message; the three are set together by quote() or all left none.
  std::optional<std::int64_t> replyTo;
  std::optional<std::int64_t> replyFrom;
  std::optional<std::string> replyText;

  /// Makes this message a reply to `answered`.
  void quote(const LeaderMessage& answered);

  json::object toJson() const;
  static LeaderMessage fromJson(const json::value& v);
  bool operator==(const LeaderMessage&) const = default;
};

/// One letter of a player's conversation with the round's administrator.
struct AdminLetter {
  std::int64_t id = 0;
  std::int64_t day = 0;
  std::int64_t to = 0;  // the player's country, whichever side wrote
  std::string text;
  bool fromPlayer = false;

  json::object toJson() const;
  static AdminLetter fromJson(const json::value& v);
  bool operator==(const AdminLetter&) const = default;
};

}  // namespace dravik
