#include "engine/message_system.h"

#include "engine/unfinished.h"

namespace dravik {

MessageSystem::MessageSystem(Sim& sim) : sim_(sim) {}

std::string MessageSystem::clean([[maybe_unused]] std::string_view text) {
  // not yet: collapse white space, trim and cut to 280 characters
  return std::string(text);
}

std::optional<std::string> MessageSystem::send([[maybe_unused]] int country, [[maybe_unused]] int addressee,
                                               [[maybe_unused]] std::string_view text) {
  // not yet: a letter to another leader
  return notAvailableYet();
}

std::optional<std::string> MessageSystem::sendBloc([[maybe_unused]] int country,
                                                   [[maybe_unused]] std::string_view blocId,
                                                   [[maybe_unused]] std::string_view text) {
  // not yet: a message to a bloc
  return notAvailableYet();
}

std::optional<std::string> MessageSystem::sendCouncil([[maybe_unused]] int country,
                                                      [[maybe_unused]] std::string_view text) {
  // not yet: a message to the council
  return notAvailableYet();
}

std::optional<std::string> MessageSystem::sendWorld([[maybe_unused]] int country,
                                                    [[maybe_unused]] std::string_view text,
                                                    [[maybe_unused]] std::optional<std::int64_t> replyTo) {
  // not yet: a post to the world
  return notAvailableYet();
}

std::optional<std::string> MessageSystem::toOwner([[maybe_unused]] int country,
                                                  [[maybe_unused]] std::string_view text) {
  // not yet: online: a message to the round's owner
  return notAvailableYet();
}

}  // namespace dravik
