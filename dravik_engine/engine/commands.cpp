#include "engine/commands.h"

namespace dravik {

// not yet: the command vocabulary, its sender checks and its answers
CommandExecutor::CommandExecutor(Sim& sim) : sim_(sim) {}

}  // namespace dravik
