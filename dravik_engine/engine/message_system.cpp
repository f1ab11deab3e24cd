#include "engine/message_system.h"

#include "engine/unfinished.h"

namespace dravik {

MessageSystem::MessageSystem(Sim& sim) : sim_(sim) {}

std::string MessageSystem::clean(std::string_view text) {
  constexpr std::size_t kLimit = 280;  // in UTF-16 units, like every limit on player texts
  std::string collapsed;
  collapsed.reserve(text.size());
  bool space = false;
  for (char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v') {
      space = !collapsed.empty();
      continue;
    }
    if (space) collapsed += ' ';
    space = false;
    collapsed += ch;
  }
  // Cut at a character boundary: a four-byte character counts two units.
  std::size_t units = 0;
  for (std::size_t i = 0; i < collapsed.size(); ++i) {
    const auto byte = static_cast<unsigned char>(collapsed[i]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t width = byte >= 0xF0 ? 2 : 1;
    if (units + width > kLimit) {
      collapsed.resize(i);
      break;
    }
    units += width;
  }
  return collapsed;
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
