#pragma once
// The word filter that masks foul words in every text other players read. Its
// owner (the desktop game, the round server) holds one instance and hands it to
// each Sim it runs, so the owner's added and allowed words outlive a world and
// a server on another thread never shares one with the client.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace dravik {

class ChatFilter {
 public:
  /// The text with every foul match masked by "*" (plain spaces inside a match
  /// stay), and the number of matches. Without a match, the text unchanged and 0.
  std::pair<std::string, int> clean(std::string_view text);

  /// The comparison form of a word: no diacritics, tatweel, spaces or
  /// punctuation, letter variants folded, runs of one letter written once.
  static std::string normalize(std::string_view text);

  // The round owner's sets, read and changed in place; a change takes effect at the next check.
  using WordSet = std::set<std::string, std::less<>>;
  WordSet added;    // masked besides the built-in list
  WordSet allowed;  // never masked, as written or normalised, built-in words included

 private:
  void _build();
  bool _isFoul(const std::u32string& word) const;

  // Built from the list and the owner's sets as they were at the last build.
  bool built_ = false;
  WordSet builtAdded_;
  WordSet builtAllowed_;
  std::unordered_set<std::u32string> words_;
  std::unordered_set<std::u32string> phrases_;  // written without their spaces
  std::vector<std::u32string> latinWords_;      // the words that start with an ASCII character
};

}  // namespace dravik
