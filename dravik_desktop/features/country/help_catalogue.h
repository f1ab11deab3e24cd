#pragma once
// The guide's topics as written, before they become the catalogue's entries. The rows are in the
// order the sheet lists them; they are kept in two files only to keep each a readable length.

#include <span>

namespace dravik {

struct HelpRow {
  const char* key;
  const char* section;
  const char* icon;
  const char* title;
  const char* body;
};

/// The guide's first rows (from the goal of the game to the navy's war), then the rest in order.
std::span<const HelpRow> firstHelpRows();
std::span<const HelpRow> laterHelpRows();

}  // namespace dravik
