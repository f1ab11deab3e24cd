#pragma once
// Letters between leaders and posts to blocs, the council and the world.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravik {

class Sim;

class MessageSystem {
 public:
  explicit MessageSystem(Sim& sim);

  static std::string clean(std::string_view text);
  std::optional<std::string> send(int country, int addressee, std::string_view text);
  std::optional<std::string> sendBloc(int country, std::string_view blocId, std::string_view text);
  std::optional<std::string> sendCouncil(int country, std::string_view text);
  std::optional<std::string> sendWorld(int country, std::string_view text,
                                       std::optional<std::int64_t> replyTo);
  std::optional<std::string> toOwner(int country, std::string_view text);

 private:
  Sim& sim_;
};

}  // namespace dravik
