#pragma once
// The player's and the computer's commands: one table row per command type,
// checked and applied against the Sim.

namespace dravik {

class Sim;

class CommandExecutor {
 public:
  explicit CommandExecutor(Sim& sim);

 private:
  Sim& sim_;
};

}  // namespace dravik
