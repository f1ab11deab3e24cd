/*
 * Builds a frame's head byte by byte, with the length in the shortest of three forms.
 */
#include "net/link_stream.h"

namespace dravik {

FrameHead frameHead(bool binary, std::size_t length) {
  FrameHead head;
  auto put = [&head](std::size_t byte) { head.bytes[head.size++] = static_cast<unsigned char>(byte & 0xff); };
  put(0x80 | (binary ? 0x2 : 0x1));
  if (length < 126) {
    put(length);
  } else if (length <= 0xffff) {
    // A length of 300 goes out as 126, 1, 44.
    put(126);
    put(length >> 8);
    put(length);
  } else {
    put(127);
    for (int shift = 56; shift >= 0; shift -= 8) put(static_cast<std::uint64_t>(length) >> shift);
  }
  return head;
}

}  // namespace dravik
