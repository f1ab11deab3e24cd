// The committed event catalogue on world2026: every condition and effect is one
// the event system knows, computer countries meet events through the tick, and
// the player gets one, reads its filled title and answers it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/event_system.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "rules/event_vocabulary.h"
#include "rules/events.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

std::shared_ptr<const EventCatalog> realCatalogue() {
  static const auto catalog =
      std::make_shared<const EventCatalog>(EventCatalog::parse(readAsset("data/events.json")));
  return catalog;
}

TEST(EventRealWorld, TheCatalogueSpeaksTheVocabulary) {
  const EventCatalog& catalog = *realCatalogue();
  EXPECT_EQ(eventCatalogFaults(catalog), std::vector<std::string>{});
  for (const EventDef& e : catalog.events) EXPECT_FALSE(e.choices.empty()) << e.id;
}

TEST(EventRealWorld, EventsFireThroughTheTick) {
  ScenarioBuilder builder(realWorldAtlas(), realCatalogue());
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "EGY", "world2026", 2026);
  GameState& s = sim->state;
  // Every placeholder is one the texts know, with or without a context.
  for (const EventDef& e : realCatalogue()->events) {
    for (const std::string& text : {e.titleAr, e.bodyAr}) {
      EXPECT_EQ(sim->events().fillText(text, s.player, {}).find('{'), std::string::npos) << e.id;
    }
  }
  for (int d = 0; d < 40; ++d) sim->tick();
  int met = 0;
  for (int i = 0; i < s.n(); ++i) {
    if (i != s.player && !s.countries[static_cast<std::size_t>(i)].cooldown.empty()) ++met;
  }
  EXPECT_GT(met, 0);

  // The player's own draw, then its answer through the command.
  sim->notices.clear();
  s.pendingEvents.erase(std::remove_if(s.pendingEvents.begin(), s.pendingEvents.end(),
                                       [&](const PendingEvent& p) { return p.country == s.player; }),
                        s.pendingEvents.end());
  sim->events()._tryRandom(s.player);
  ASSERT_EQ(s.pendingEvents.size(), 1u);
  const PendingEvent pending = s.pendingEvents[0];
  const EventDef& def = *realCatalogue()->find(pending.eventId);
  ASSERT_EQ(sim->notices.size(), 1u);
  const std::string title = sim->notices[0].text;
  EXPECT_EQ(title, sim->events().fillText(def.titleAr, s.player, EventSystem::contextFor(pending)));
  EXPECT_EQ(title.find('{'), std::string::npos) << title;
  EXPECT_TRUE(sim->commands().apply(s.player, GameCommand::chooseEvent(pending, 0)).ok);
  EXPECT_TRUE(s.pendingEvents.empty());

  const std::string saved = writeJson(s.toJson());
  EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), s.atlas).toJson()), saved);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
