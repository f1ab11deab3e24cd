/*
 * Turns the server's JSON view of the forum into plain structs for the screen to lay out. The
 * helpers check a key's type before reading it, so a field that is absent or of another type
 * becomes an empty text, false or 0 instead of an exception. adminForumView builds the whole state
 * and turns the post objects into cards through adminPostView; nothing is kept between calls.
 */
#include "features/online/admin_chat_view.h"

#include <boost/json.hpp>

#include "core/qt_text.h"
#include "features/online/paid_posts.h"
#include "ui/flags.h"
#include "ui/title_badge.h"

namespace dravik {
namespace {

QString _acText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? qtext(std::string_view(v->get_string())) : QString();
}

bool _acTrue(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

std::size_t _acPostCount(const json::object& view) {
  const json::value* posts = view.if_contains("posts");
  return posts && posts->is_array() ? posts->get_array().size() : 0;
}

}  // namespace

AdminPostView adminPostView(const json::object& post) {
  AdminPostView v;
  v.admin = _acTrue(post, "admin");
  v.flag = _acText(post, "flag");
  v.name = _acText(post, "name");
  if (_acTrue(post, "player")) v.name += qtext(" · لاعب");
  if (v.admin) {
    // Only a "dev" that says false makes a moderator; without it the post is the developer's.
    const json::value* dev = post.if_contains("dev");
    const bool moderator = dev && dev->is_bool() && !dev->get_bool();
    v.badge = moderator ? PlayerTitle::mod() : PlayerTitle::admin();
  } else {
    v.title = _acText(post, "title");
  }
  v.text = _acText(post, "text");
  return v;
}

AdminForumView adminForumView(const std::optional<json::object>& view, bool hasError, std::size_t servers,
                              bool sending) {
  AdminForumView f;
  f.chips = servers > 1;
  f.spinner = !view && !hasError;
  // Without a view the field and the button stay disabled and the grey line stays blank, during
  // loading and after an error alike.
  if (!view) return f;
  const bool running = _acText(*view, "phase") == QLatin1String("running");
  f.fieldEnabled = running;
  // A post under way disables the button alone; the field stays open for typing.
  f.sendEnabled = running && !sending;
  if (const json::value* posts = view->if_contains("posts"); posts && posts->is_array())
    for (const json::value& p : posts->get_array())
      if (p.is_object()) f.posts.push_back(adminPostView(p.get_object()));
  // Entries that are not objects were skipped above, so a list made up of those gets the grey line
  // too.
  if (f.posts.empty())
    f.empty = qtext(_acText(*view, "phase") == QLatin1String("registration") ? "الجولة لم تبدأ بعد"
                                                                             : "لا رسائل في المنبر بعد");
  return f;
}

QString adminCodeOf(const QString& typed) {
  return typed.trimmed().toUpper();
}

bool adminForumScrolls(const std::optional<json::object>& previous, const json::object& next) {
  // Compares the counts and not the contents: going from 12 posts to 13, or to 11, scrolls, while
  // 12 different posts do not.
  return !previous || _acPostCount(*previous) != _acPostCount(next);
}

}  // namespace dravik
