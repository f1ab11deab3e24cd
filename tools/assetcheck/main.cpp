// assetcheck [--map-only | --no-events] [folder]: loads the five asset files of
// the static world from a folder laid out like "assets" (geo/ and data/), prints
// what they hold and checks what the readers leave unverified. Exits 1 with one
// line per fault. --map-only checks the modern map alone (world.json and
// world.bin); --no-events checks the map and the atlas of 1200 (medieval1200.json)
// without the event catalogues.
// Every player-facing name of the modern atlas must be Arabic (no Latin letter) and
// written as an Arabic atlas prints it (names.h, name_classes.h).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/asset_check.h"
#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "map_checks.h"
#include "name_classes.h"
#include "names.h"
#include "rules/events.h"

namespace {

using namespace dravik;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot be opened");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Check {
 public:
  explicit Check(std::filesystem::path root) : root_(std::move(root)) {}

  // Runs read(text of the file); a failure becomes one fault line and gives none.
  template <class F>
  auto load(const std::string& relative, F&& read) -> std::optional<decltype(read(std::string()))> {
    try {
      return read(readFile(root_ / relative));
    } catch (const std::exception& e) {
      fault(std::filesystem::path(relative).filename().string() + ": " + e.what());
      return std::nullopt;
    }
  }
  void fault(const std::string& line) { faults_.push_back(line); }
  void faults(const std::vector<std::string>& lines) {
    faults_.insert(faults_.end(), lines.begin(), lines.end());
  }
  int finish() const {
    for (const std::string& line : faults_) std::fprintf(stderr, "%s\n", line.c_str());
    if (!faults_.empty()) std::fprintf(stderr, "%zu faults\n", faults_.size());
    return faults_.empty() ? 0 : 1;
  }

 private:
  std::filesystem::path root_;
  std::vector<std::string> faults_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool mapOnly = !args.empty() && args.front() == "--map-only";
  const bool noEvents = !args.empty() && args.front() == "--no-events";
  if (mapOnly || noEvents) args.erase(args.begin());
  if (args.size() > 1 || (!args.empty() && args.front().starts_with("--"))) {
    std::fprintf(stderr, "usage: assetcheck [--map-only | --no-events] [assets folder]\n");
    return 2;
  }
  Check check(args.empty() ? "assets" : args.front());

  auto atlas = check.load("geo/world.json", [](const std::string& t) { return WorldAtlas::load(t); });
  if (atlas) {
    const WorldAtlas& a = **atlas;
    std::printf(
        "world.json: %zu countries, %zu provinces, %zu cities, %zu straits, %zu blocs, %zu defence pacts, "
        "%zu permanent council members, %zu levels of arc sides\n",
        a.countries.size(), a.provinces.size(), a.cities.size(), a.straits.size(), a.blocs.size(),
        a.defensePacts.size(), a.councilPermanent.size(), a.arcSides.size());
    std::printf("world.json: Arabic names");
    for (const ArabicNameShare& share : arabicNameShares(a)) {
      std::printf(
          " %s %zu/%zu (%.1f%%)", share.kind.c_str(), share.arabic, share.total,
          share.total ? 100.0 * static_cast<double>(share.arabic) / static_cast<double>(share.total) : 100.0);
    }
    std::printf("\n");
    check.faults(checkAtlas(a));
    const auto cityEnglish =
        check.load("geo/world.json", [](const std::string& t) { return assetcheck::cityEnglishNames(t); });
    check.faults(assetcheck::checkNames(a, cityEnglish.value_or(std::vector<std::string>())));
    check.faults(assetcheck::checkNameClasses(a, cityEnglish.value_or(std::vector<std::string>())));

    auto geometry = check.load("geo/world.bin", [&](const std::string& bytes) {
      return WorldGeometry::decode(bytes, a.width, a.height);
    });
    if (geometry) {
      std::printf("world.bin: %zu levels of detail (", geometry->arcs.size());
      for (std::size_t l = 0; l < geometry->arcs.size(); ++l) {
        std::printf("%s%zu arcs", l ? ", " : "", geometry->arcs[l].size());
      }
      std::printf("), %zu lakes, %zu rivers\n", geometry->lakes.size(), geometry->rivers.size());
      check.faults(checkGeometry(a, *geometry));

      const MapFindings map = checkMap(a, *geometry);
      auto perLevel = [](const std::vector<std::size_t>& counts) {
        std::string text;
        for (std::size_t n : counts) text += (text.empty() ? "" : ", ") + std::to_string(n);
        return text.empty() ? std::string("none") : text;
      };
      std::printf(
          "world.bin: land borders stored as two coasts per level: %s; coast arcs on the map's edge "
          "(or edge arcs off it) per level: %s\n",
          perLevel(map.duplicatedBorders).c_str(), perLevel(map.edgeFaults).c_str());
      std::printf(
          "world.json: neighbouring countries sharing a map colour: %zu; cities outside their province: "
          "%zu\n",
          map.sharedColours, map.citiesOutside);
      check.faults(map.faults);
    }

    if (mapOnly) return check.finish();

    auto medieval =
        check.load("geo/medieval1200.json", [&](const std::string& t) { return buildMedievalAtlas(a, t); });
    if (medieval) {
      std::printf("medieval1200.json: %zu kingdoms, %zu cities\n", medieval->countries.size(),
                  medieval->cities.size());
      check.faults(checkMedievalAtlas(*medieval));
      check.faults(assetcheck::checkMedievalNames(*medieval));
      check.faults(assetcheck::checkMedievalNameClasses(*medieval));
    }
  }
  if (noEvents) return check.finish();

  for (const char* name : {"events.json", "medieval_events.json"}) {
    auto catalog =
        check.load(std::string("data/") + name, [](const std::string& t) { return EventCatalog::parse(t); });
    if (catalog) {
      std::printf("%s: %zu events\n", name, catalog->events.size());
      check.faults(checkEventCatalog(name, *catalog));
    }
  }
  return check.finish();
}
