#pragma once
// Texts a server hands the player, made safe to lay out. A name from another
// player or a server's owner can hold the marks that reorder right-to-left
// text (U+202E turns the rest of its line around, «DESREVER»), so a name could
// pass for another: one-line texts lose them. Texts written to be read whole
// (letters, posts) keep them, each paragraph inside an isolate of its own
// (ownWords), which ends whatever it opened where it ends.

#include <QString>

#include <string>

namespace dravik {

/// Whether `c` reorders or embeds right-to-left text: U+202A–202E, U+2066–2069, U+200E, U+200F, U+061C.
bool isBidiControl(char32_t c);
/// A name, title or other one-line text from a server, without its reordering marks.
QString oneLineText(const QString& text);
/// The same for UTF-8 text in place; false when there was nothing to take out.
bool stripBidiControls(std::string& text);

}  // namespace dravik
