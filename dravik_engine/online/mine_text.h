#pragma once
// A mine's text, written as writeJson writes the private part but straight
// from the full state's records through the private parts' index, without
// building the part: each private letter's text written once for all the
// mines that carry it, a history's entries from the memo where unchanged.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "model/json_util.h"
#include "model/run_jobs.h"

namespace dravik {

class JsonText;
class PrivateParts;

/// The mines of one index; its const members may run on several workers at once.
class MineText {
 public:
  explicit MineText(const PrivateParts& parts) : parts_(parts) {}
  MineText(const MineText&) = delete;
  MineText& operator=(const MineText&) = delete;

  /// PrivateParts::writeLetters.
  void writeLetters(const RunJobs& run) const;
  /// PrivateParts::mineText.
  std::string mineText(int player, const json::array& notices, std::int64_t seq) const;

 private:
  /// Writes forces(own) of country c as writeJson would, straight from the records.
  void forcesText(JsonText& t, std::size_t c) const;
  /// The text of each private letter, by its place in the index's letters: a
  /// letter goes to two countries or to a bloc's members, and is written once
  /// for all of their mines (or taken from the memo). Written on the first use.
  const std::vector<std::string_view>& letterTexts() const;
  void _writeLetters(const RunJobs& run) const;
  /// Writes the entries of the player's history, joined by commas, from the memo where they are unchanged.
  void historyText(JsonText& t, int player, const json::array& history) const;

  const PrivateParts& parts_;
  mutable std::once_flag lettersWritten_;
  mutable std::vector<std::string> letterTexts_;      // written here, without a memo
  mutable std::vector<std::string_view> letterText_;  // each private letter's, here or in the memo
};

}  // namespace dravik
