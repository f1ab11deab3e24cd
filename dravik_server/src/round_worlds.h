#pragma once
// The worlds a round may play: the modern map and events the server is made with,
// and the medieval ones, read from the assets the first time a round asks for
// them. The current world is the one the round plays; the objects that read the
// map hold a reference to it, so a new round's world reaches them at once.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace dravik {

struct EventCatalog;
struct WorldAtlas;

class RoundWorlds {
 public:
  RoundWorlds(std::shared_ptr<const WorldAtlas> modern, std::shared_ptr<const EventCatalog> modernEvents,
              std::string assetsDir);

  /// Makes the world of the scenario's era current. Throws when a medieval asset cannot be read.
  void use(std::string_view scenario);
  void useModern();

  const std::shared_ptr<const WorldAtlas> modernAtlas;
  // The current round's world; none before the server opens.
  std::shared_ptr<const WorldAtlas> atlas;
  std::shared_ptr<const EventCatalog> events;

 private:
  std::filesystem::path _asset(std::string_view file, std::string_view folder) const;
  std::shared_ptr<const WorldAtlas> _medievalAtlas();

  std::string assetsDir_;
  std::shared_ptr<const EventCatalog> modernEvents_;
  std::shared_ptr<const WorldAtlas> medievalAtlas_;
  std::shared_ptr<const EventCatalog> medievalEvents_;
};

}  // namespace dravik
