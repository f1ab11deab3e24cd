#pragma once
// The private parts of one full state for every player at once. The round
// server writes a "mine" for each seated country after each broadcast; read
// player by player, every list of the world (thousands of letters) would be
// walked once per player. The index walks each list once and keeps, per
// country, the records of its private part in the full state's order; a
// bloc channel's letters are kept once, for the bloc, and merged into each
// member's letters as its part is written.
//
// part(p) equals privatePart(full, p), and mineText(p, …) equals
// encodeMineMessage(privatePart(full, p), …) byte for byte; the text is
// written straight from the full state's records, without a copy of them.
// The full state must outlive the index and stay unchanged. Const members may
// run on several workers at once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/json_util.h"
#include "model/run_jobs.h"
#include "online/history_marks.h"
#include "online/mine_memo.h"
#include "online/mine_text.h"

namespace dravik {

/// By country index, the "history" list of each country's record, for a full
/// state whose records hold theirs as empty lists (a cut that keeps the
/// histories apart, written only when they change). A missing entry means the
/// record's own list stands.
using HistoryLists = std::vector<std::shared_ptr<const json::array>>;

/// The letters of a full state whose "messages" holds only the forum's and
/// the hall's (a cut that keeps the others apart, written only when they
/// change): all the others, in the state's order, each shared by the
/// snapshots that hold it.
using KeptLetters = std::vector<std::shared_ptr<const json::value>>;

class PrivateParts {
 public:
  /// Fails as privatePart does when "proposals", "pending" or "intel" is
  /// not a list, a bloc lacks its member list or "countries" is not a list.
  /// With a memo, mineText takes the history entries written for an earlier
  /// day where they are unchanged (the memo must outlive the index). With the
  /// marks of the state `full` was written from (HistoryMarks), taken with
  /// it, a history whose mark the memo has met is written whole from it,
  /// without reading its entries. With a runner, the lists are walked by
  /// its jobs, one list each; the index is the same. With histories, a
  /// country's history is read from them, not from its record (they must
  /// outlive the index). With letters, the private letters are read from
  /// them, not from "messages" (they must outlive the index too).
  explicit PrivateParts(const json::object& full, MineMemo* memo = nullptr,
                        const std::vector<HistoryMark>* historyMarks = nullptr,
                        const RunJobs& run = RunJobs(), const HistoryLists* histories = nullptr,
                        const KeptLetters* letters = nullptr);

  /// One player's private part. Fails with std::out_of_range for a player
  /// outside the countries and std::invalid_argument when its record is not a map.
  json::object part(int player) const;
  /// Its "forces": the hidden fields of its armies, wings, fleets and bases
  /// by id, its battles and operations whole.
  json::object ownForces(int player) const;
  /// The letters of its part, in the full state's order (pointers into it,
  /// or into the kept letters).
  std::vector<const json::value*> letters(int player) const;
  /// Writes the private letters' texts now, their comparisons with the
  /// memo's and their writing done by jobs run by `run`; without this the
  /// first mineText writes them, alone, while the others wait.
  void writeLetters(const RunJobs& run) const;
  /// The text of {"op": "mine", "seq", "mine": part(player), "notices"}.
  std::string mineText(int player, const json::array& notices, std::int64_t seq) const;

 private:
  friend class MineText;
  using Records = std::vector<const json::value*>;
  using Places = std::vector<std::size_t>;  // of letters in letters_, rising
  struct Own {
    Records proposals, pending, intel, battles, mops, blog, amail, fut, streaty;
    Places letters;     // given to it itself; its blocs' channels are kept by bloc
    Records forces[4];  // armies, air, fleets, bases owned
    std::vector<const json::key_value_pair*> tally;
  };

  // The constructor's steps.
  /// The letters the parts read: the kept ones, else "messages".
  void _listLetters(const json::object& full, const KeptLetters* letters);
  /// Where the first country record holds each ledger key.
  void _findLedgerSlots(const json::array& countries);
  /// Force list l's records given to their owners, and whether its ids rise.
  void _giveForces(const json::object& full, std::size_t l, std::size_t n);
  /// The private letters given to the countries they name and to their blocs' channels.
  void _giveLetters(const json::array& blocs, std::size_t n);

  const json::object& country(int player) const;
  /// The history the player's part carries: the kept one, else its record's (none when absent or not a list).
  const json::array* historyOf(int player, const json::object& country) const;
  /// Its own letters and its blocs' channels' merged, in the full state's order.
  Places lettersOf(std::size_t c) const;
  json::object forces(const Own& own) const;

  const json::object& full_;
  MineMemo* memo_;
  const HistoryLists* histories_;
  std::vector<HistoryMark> historyMarks_;          // by country; none without marks
  std::vector<Own> own_;                           // by country index
  Records letters_;                                // "messages", or the kept letters when given
  std::vector<Places> blocLetters_;                // by place in "blocs": its channel's letters
  std::vector<std::vector<std::size_t>> blocsOf_;  // by country: the blocs it is a member of
  // Whether each force list's ids are whole numbers rising through the list:
  // then no two records share a key of "forces" and they are written in turn.
  bool risingIds_[4] = {};
  // By ledger key, in the order the part writes them: its place in the first
  // country record (past the end when it has none).
  std::vector<std::size_t> ledgerSlots_;
  MineText text_{*this};  // last: it reads the rest
};

}  // namespace dravik
