// Commands of letters, the press and the forums.

#include "engine/commands/game_command.h"
#include "model/json_util.h"

namespace dravik {

GameCommand GameCommand::pressPost(std::string_view statement) {
  return {"pressPost", {{"x", statement}}};
}

GameCommand GameCommand::bio(std::string_view description) {
  return {"bio", {{"x", description}}};
}

GameCommand GameCommand::message(int country, std::string_view text) {
  return {"msg", {{"c", country}, {"x", text}}};
}

// The bloc is given as text, where message() gives its country as a number.
GameCommand GameCommand::blocMessage(std::string_view bloc, std::string_view text) {
  return {"blocMsg", {{"b", bloc}, {"x", text}}};
}

GameCommand GameCommand::toOwner(std::string_view text) {
  return {"ownerMsg", {{"x", text}}};
}

GameCommand GameCommand::worldPost(std::string_view text, std::optional<std::int64_t> replyTo) {
  GameCommand c{"world", {{"x", text}}};
  // "re" exists only for a reply, so a plain post lacks the key altogether. The test is on the
  // optional, not on its value, so a reply to id 0 still carries the key.
  if (replyTo) c.a["re"] = *replyTo;
  return c;
}

GameCommand GameCommand::councilMessage(std::string_view text) {
  return {"councilMsg", {{"x", text}}};
}

}  // namespace dravik
