#pragma once
// Letters between leaders and posts to blocs, the council and the world forum;
// the round owner's posts, letters and mutes; the answers of computer leaders.
// Every message lives in the game state; the system keeps nothing of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/proposals.h"

namespace dravik {

class Sim;

/// What a player's text asks of a computer leader, in the order the answers are declared.
enum class MessageIntent { greeting, peace, alliance, trade, aid, threat, other };

/// How the forum shows one of the round owner's posts.
struct PostParts {
  std::string name;  // the administrator who wrote it, or "Owner"
  bool byOwner;      // written by the owner itself
  std::string text;

  bool operator==(const PostParts&) const = default;
};

class MessageSystem {
 public:
  explicit MessageSystem(Sim& sim);

  /// White space runs become one space, the ends are trimmed, the rest is cut to 280 UTF-16 units.
  static std::string clean(std::string_view text);

  // Player commands; each answers a refusal or none.
  std::optional<std::string> send(int country, int addressee, std::string_view text);
  std::optional<std::string> sendBloc(int country, std::string_view blocId, std::string_view text);
  std::optional<std::string> sendCouncil(int country, std::string_view text);
  std::optional<std::string> sendWorld(int country, std::string_view text,
                                       std::optional<std::int64_t> replyTo);
  std::optional<std::string> toOwner(int country, std::string_view text);

  // The round owner's tools.
  std::optional<std::string> adminPost(std::string_view text);
  void adminLetter(int to, std::string_view text);
  void ownerMute(int country, double days);
  double mutedFor(int country) const;
  bool mutedByOwner(int country) const;

  /// A computer leader's statement in the forum; nothing for a player's country.
  void aiPost(int country, std::string_view text);
  /// A computer leader's own letter to a human-led country.
  void aiWrites(int from, int to, std::string_view text);

  // Reading, oldest first.
  std::vector<LeaderMessage> thread(int a, int b) const;
  std::vector<LeaderMessage> worldThread() const;
  std::vector<LeaderMessage> councilThread() const;
  std::vector<LeaderMessage> blocThread(std::string_view blocId) const;
  /// The countries the country exchanged letters with, most recent first.
  std::vector<int> correspondents(int country) const;

  std::string senderName(std::int64_t sender) const;
  /// The author and text of a forum post by the round owner; none for anyone else's post,
  /// whatever its text says.
  static std::optional<PostParts> adminPostParts(const LeaderMessage& post);
  /// The leader's name and, in brackets, the country's.
  std::string leaderOf(int country) const;
  /// The text when at most 60 UTF-16 units long, else its first 60 and "…": the excerpt of notices.
  static std::string _short(std::string_view text);

  static MessageIntent intentOf(std::string_view text);

  // Steps, public for the tests.
  std::string _replyText(int writer, int replier, std::string_view text);
  std::string _peaceReply(int replier, int writer, bool second) const;
  void _answer(int writer, int replier, std::string_view text);

 private:
  void _add(std::int64_t from, std::int64_t to, std::string text,
            std::optional<std::string> bloc = std::nullopt, const LeaderMessage* reply = nullptr);
  std::string _screen(int from, std::string text);
  void _addAdminMail(AdminLetter letter);
  std::string _wait(double days) const;
  void _forumAnswer(int poster, const std::string& text);
  int _sentToday(int country) const;
  double _realDay() const;
  double _realHour() const;

  Sim& sim_;
};

}  // namespace dravik
