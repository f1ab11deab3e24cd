#pragma once
// The real atlas and world2026 on it, as the benchmarks build them.

#include <cstdint>
#include <memory>

namespace dravik {

struct EventCatalog;
class Sim;
struct WorldAtlas;

/// assets/geo/world.json, parsed.
std::shared_ptr<const WorldAtlas> realAtlas();

/// world2026 of the real atlas (the USA played, seed 7) ticked until `day`.
std::unique_ptr<Sim> realWorld2026(std::int64_t day, std::shared_ptr<const EventCatalog> catalog = nullptr);

}  // namespace dravik
