#pragma once
// A fixture world for the war rules: wars set up by hand, occupied land, and
// the world's generator steered so that its next draw falls where a test needs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/war/war_system.h"
#include "support/command_test_util.h"

namespace dravik::test {

struct WarWorld : CommandWorld {
  GameState& s() { return sim.state; }
  WarSystem& war() { return sim.war(); }

  War& addWar(std::int64_t id, std::vector<std::int64_t> attackers, std::vector<std::int64_t> defenders) {
    War w;
    w.id = id;
    w.name = "حرب " + std::to_string(id);
    w.attackers = std::move(attackers);
    w.defenders = std::move(defenders);
    w.startDay = sim.state.day;
    sim.state.wars.push_back(std::move(w));
    return sim.state.wars.back();
  }
  War& warById(std::int64_t id) {
    for (War& w : sim.state.wars)
      if (w.id == id) return w;
    ADD_FAILURE() << "no war " << id;
    return sim.state.wars.front();
  }
  void occupy(const std::vector<int>& provinces, int occupier) {
    for (const int p : provinces) sim.state.provinces[static_cast<std::size_t>(p)].occupier = occupier;
    sim.index.rebuild();
  }
  /// Steers the generator so that its next real draw is below the chance, or not.
  void nextDraw(bool below, double chance) {
    for (std::uint64_t seed = 1;; ++seed) {
      GameRng probe(seed);
      if ((probe.nextDouble() < chance) == below) {
        sim.state.rng = GameRng(seed);
        return;
      }
    }
  }
  std::vector<std::string> newsTitles() const {
    std::vector<std::string> out;
    for (const NewsItem& n : sim.state.news) out.push_back(n.titleAr);
    return out;
  }
  std::vector<std::string> noticeTexts() const {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices) out.push_back(n.text);
    return out;
  }
};

inline bool hasText(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace dravik::test
