#pragma once
// A real-world panel test that also reads the player's country, finds the
// shown sheet of a type and proves a refused command left the world as it was.

#include <gtest/gtest.h>

#include <QString>

#include <string>

#include <boost/json/serialize.hpp>

#include "core/qt_text.h"
#include "support/real_world_panel_test.h"
#include "ui/game_sheet.h"

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "model/country_state.h"
#include "model/game_state.h"

namespace dravik::test {

class RealWorldCommandTest : public RealWorldPanelTest {
 protected:
  GameState& s() { return controller->stateForTests(); }
  CountryState& mine() { return s().countries[static_cast<std::size_t>(s().player)]; }
  std::string saved() { return boost::json::serialize(s().toJson()); }
  /// The visible widget of type T, or none.
  template <class T>
  T* shown() {
    for (T* f : app.findChildren<T*>())
      if (f->isVisible()) return f;
    return nullptr;
  }
  void closeSheets() {
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
  }
  /// Refused by the executor with `text`, the world byte for byte as it was.
  void expectRefused(const GameCommand& command, const QString& text) {
    SCOPED_TRACE(command.t);
    const std::string before = saved();
    const CommandResult result = controller->simForTests().commands().apply(s().player, command);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(qtext(result.msg.value_or("")), text);
    EXPECT_EQ(saved(), before);
  }
};

}  // namespace dravik::test
