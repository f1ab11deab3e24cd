/*
 * Feeds pointer and key input to the X server through its test extension, over one connection
 * opened by the first call of instance(). The constructor looks up the root window and then the
 * extension's opcode, which stays 0 if a step before it fails. _fake and _keycode check that
 * opcode first, so without a display the public calls return false. Moves, buttons and keys all
 * end in _fake, which sends one request and waits for a round trip.
 */
#include "smoke/x_input.h"

#include <cstdlib>
#include <memory>

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace dravik {
namespace {

// Not const: xcb stores its own id for the extension in the second field at first use, and the
// lookup and the requests share this object.
xcb_extension_t gTestExtension = {"XTEST", 0};
constexpr std::uint8_t kFakeInput = 2;

// The test extension's FakeInput request, as the protocol lays it out.
struct FakeInput {
  std::uint8_t major = 0;  // both opcodes and the length are filled in by xcb
  std::uint8_t minor = 0;
  std::uint16_t length = 0;
  std::uint8_t type = 0;
  std::uint8_t detail = 0;
  std::uint8_t pad0[2] = {};
  std::uint32_t delay = 0;
  std::uint32_t root = 0;
  std::uint8_t pad1[8] = {};
  std::int16_t rootX = 0;
  std::int16_t rootY = 0;
  std::uint8_t pad2[7] = {};
  std::uint8_t device = 0;
};
// The struct is sent as raw bytes, so a compiler's padding would shift the fields; 36 bytes are
// nine of the protocol's four-byte units.
static_assert(sizeof(FakeInput) == 36);

// xcb allocates replies with malloc and leaves them to the caller, hence free and not delete.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

XInput& XInput::instance() {
  static XInput input;
  return input;
}

XInput::XInput() {
  int screenIndex = 0;
  x_ = xcb_connect(nullptr, &screenIndex);
  // xcb_connect returns an object even on failure, never null, so the error is asked for here and
  // the destructor still disconnects.
  if (xcb_connection_has_error(x_)) return;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x_));
  for (int i = 0; i < screenIndex && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) return;
  root_ = screens.data->root;
  const xcb_query_extension_reply_t* test = xcb_get_extension_data(x_, &gTestExtension);
  if (test && test->present) opcode_ = test->major_opcode;
}

XInput::~XInput() {
  if (x_) xcb_disconnect(x_);
}

bool XInput::_fake(std::uint8_t type, std::uint8_t detail, QPoint at) {
  if (!ready()) return false;
  FakeInput request;
  request.type = type;
  request.detail = detail;
  // Only a move has coordinates, and they are relative to this root window; buttons and keys act
  // where the pointer and focus already are.
  request.root = type == XCB_MOTION_NOTIFY ? root_ : 0;
  request.rootX = static_cast<std::int16_t>(at.x());
  request.rootY = static_cast<std::int16_t>(at.y());
  const xcb_protocol_request_t shape = {
      .count = 2, .ext = &gTestExtension, .opcode = kFakeInput, .isvoid = 1};
  // xcb writes the request's header into the two parts before the ones it is given.
  iovec parts[4] = {};
  parts[2].iov_base = &request;
  parts[2].iov_len = sizeof(request);
  xcb_send_request(x_, 0, parts + 2, &shape);
  // A round trip: the server has taken the input in before the walk goes on.
  Reply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr),
                                          &std::free);
  // The server handles one connection's requests in order, so a reply to the later request shows
  // the input was processed.
  return sync != nullptr && !xcb_connection_has_error(x_);
}

bool XInput::moveTo(QPoint global) {
  return _fake(XCB_MOTION_NOTIFY, 0, global);
}

bool XInput::button(bool down) {
  return _fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1);
}

bool XInput::tap(const QString& keyName) {
  static const struct {
    const char* name;
    std::uint32_t keysym;
  } kKeys[] = {{"Escape", 0xff1b}, {"Return", 0xff0d}};
  for (const auto& key : kKeys) {
    if (keyName != QLatin1String(key.name)) continue;
    const std::uint8_t code = _keycode(key.keysym);
    // Code 0 means that no key carries the symbol; the release is sent only after a successful
    // press.
    return code != 0 && _fake(XCB_KEY_PRESS, code) && _fake(XCB_KEY_RELEASE, code);
  }
  return false;
}

std::uint8_t XInput::_keycode(std::uint32_t keysym) const {
  if (!ready()) return 0;
  const xcb_setup_t* setup = xcb_get_setup(x_);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  Reply<xcb_get_keyboard_mapping_reply_t> map(
      xcb_get_keyboard_mapping_reply(
          x_, xcb_get_keyboard_mapping(x_, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr),
      &std::free);
  if (!map || map->keysyms_per_keycode == 0) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
  // The list holds a fixed number of symbols for each keycode in turn: with a lowest keycode of 8
  // and 7 symbols each, index 15 gives 8 + 15 / 7 = 10. The first match wins, whatever its column.
  for (int i = 0; i < length; ++i)
    if (syms[i] == keysym)
      return static_cast<std::uint8_t>(setup->min_keycode + i / map->keysyms_per_keycode);
  return 0;
}

}  // namespace dravik
