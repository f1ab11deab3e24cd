#pragma once

namespace dravik {

class GameState;

/// Fails with JsonFormatError, naming the key path, when the world holds a
/// country or province index outside its atlas or a matrix of the wrong size.
void checkStateReferences(const GameState& state);

}  // namespace dravik
