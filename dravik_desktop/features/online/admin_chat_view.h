#pragma once
// What the administrators' forum shows, from the server's view of it: a card for each post, the forum's
// state, the kept form of a typed code, and whether a new reply moves the list to its end.

#include <QString>

#include <boost/json/object.hpp>

#include <cstddef>
#include <optional>

#include "model/json_fwd.h"
#include "rules/titles.h"

namespace dravik {

/// One post as its card shows it.
struct AdminPostView {
  bool admin = false;                // tinted amber, with the verified mark and the badge
  QString flag;                      // country id; empty: none
  QString name;                      // followed by " · لاعب" for a player
  std::optional<PlayerTitle> badge;  // administration posts: moderator or developer
  QString title;                     // other posts: the player's title text, may be empty
  QString text;
};
AdminPostView adminPostView(const json::object& post);

/// What the forum shows for its state.
struct AdminForumView {
  bool chips = false;    // more than one server
  bool spinner = false;  // neither a view nor an error
  QString empty;         // the grey line of a view without posts; empty otherwise
  bool fieldEnabled = false;
  bool sendEnabled = false;
  std::vector<AdminPostView> posts;
};
AdminForumView adminForumView(const std::optional<json::object>& view, bool hasError, std::size_t servers,
                              bool sending);

/// The code as it is kept: the typed text trimmed and in capitals.
QString adminCodeOf(const QString& typed);
/// Whether a new reply moves the list to its end: none before, or another number of posts.
bool adminForumScrolls(const std::optional<json::object>& previous, const json::object& next);

}  // namespace dravik
