// Messages on the real atlas: in world2026 a letter to a computer leader is
// answered, the forum draws a named country's answer, a press statement goes
// out, days run over them and the world reads back byte for byte; and no name
// of either atlas is taken for a foul word.
#include <gtest/gtest.h>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/chat_filter.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "model/json_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(MessageRealWorld, LettersForumAndPressThroughTheTick) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "EGY", "world2026", 2026);
  GameState& s = sim->state;
  const int egy = *sim->atlas().indexOf("EGY");
  const int fra = *sim->atlas().indexOf("FRA");
  for (int d = 0; d < 3; ++d) sim->tick();

  CommandExecutor& x = sim->commands();
  EXPECT_EQ(x.apply(egy, GameCommand::message(fra, "نقترح اتفاقاً تجارياً يا كلب")),
            CommandResult::done("أُرسلت الرسالة"));
  const std::vector<LeaderMessage> thread = sim->messages().thread(egy, fra);
  ASSERT_EQ(thread.size(), 2u);
  EXPECT_EQ(thread[0].text, "نقترح اتفاقاً تجارياً يا ***");
  EXPECT_EQ(thread[1].from, fra);
  EXPECT_FALSE(thread[1].text.empty());

  const std::string france = s.nameOf(fra);
  EXPECT_EQ(x.apply(egy, GameCommand::worldPost("تحية إلى " + france, std::nullopt)),
            CommandResult::done("نُشرت في المنبر الدولي"));
  EXPECT_EQ(sim->messages().worldThread().back().from, fra);
  EXPECT_EQ(x.apply(egy, GameCommand::pressPost("بيان الحكومة إلى شعوب العالم")),
            CommandResult::done("نُشر بيانك في صحيفة العالم"));

  for (int d = 0; d < 5; ++d) sim->tick();
  EXPECT_EQ(sim->messages().correspondents(egy), std::vector<int>{fra});
  const std::string saved = writeJson(s.toJson());
  EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), s.atlas).toJson()), saved);
}

TEST(MessageRealWorld, NoPlaceNameIsMasked) {
  ChatFilter filter;
  for (const auto& atlas : {realWorldAtlas(), realMedievalAtlas()}) {
    for (const CountryDef& c : atlas->countries) EXPECT_EQ(filter.clean(c.nameAr).second, 0) << c.nameAr;
    for (const ProvinceDef& p : atlas->provinces) EXPECT_EQ(filter.clean(p.nameAr).second, 0) << p.nameAr;
    for (const CityDef& c : atlas->cities) EXPECT_EQ(filter.clean(c.nameAr).second, 0) << c.nameAr;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
