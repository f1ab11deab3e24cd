#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>

struct xcb_connection_t;

namespace dravik {

/// The pointer and keyboard of the display in DISPLAY, driven through the X server's test extension
/// over a connection of the walk's own: the server delivers the input to the program's window as it
/// would a player's. No process is started per step: a fork of the sanitized program, with its dozen
/// threads, for every move and click was the walk's slowest and least safe habit.
class XInput {
 public:
  /// The display's input; fails (every call false) when there is no display or no test extension.
  static XInput& instance();
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  bool ready() const { return opcode_ != 0; }
  bool moveTo(QPoint global);
  bool button(bool down);  // the first button
  bool click() { return button(true) && button(false); }
  /// Presses and releases the key of an X key name ("Escape", "Return").
  bool tap(const QString& keyName);

 private:
  XInput();
  bool _fake(std::uint8_t type, std::uint8_t detail, QPoint at = {});
  std::uint8_t _keycode(std::uint32_t keysym) const;

  xcb_connection_t* x_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint8_t opcode_ = 0;  // the test extension's, 0 without it
};

}  // namespace dravik
