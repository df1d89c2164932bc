/*
 * Reads and builds the length-prefixed UTF-8 frame. The text that ReadHandOverFrame returns is a
 * view into the received bytes, so it stays valid only while those bytes do.
 */
#include "platform/HandOverFrame.h"

namespace lrx {

HandOverRead ReadHandOverFrame(std::string_view received, std::string_view* text, std::size_t* frameBytes) {
  if (received.size() < 4) return kHandOverIncomplete;
  std::uint32_t n = 0;
  // Builds the length from byte 3 down to byte 0, which reads it as little-endian.
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<std::uint8_t>(received[static_cast<std::size_t>(i)]);
  if (n > kMaxHandOverBytes) return kHandOverRefused;
  if (received.size() - 4 < n) return kHandOverIncomplete;
  if (text) *text = received.substr(4, n);
  if (frameBytes) *frameBytes = 4 + static_cast<std::size_t>(n);
  return kHandOverComplete;
}

std::string BuildHandOverFrame(std::string_view utf8) {
  // An oversized text becomes a frame of four zero bytes, which means length 0.
  if (utf8.size() > kMaxHandOverBytes) utf8 = {};
  const auto n = static_cast<std::uint32_t>(utf8.size());
  std::string frame;
  frame.reserve(4 + utf8.size());
  for (int i = 0; i < 4; ++i) frame.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  frame.append(utf8);
  return frame;
}

}  // namespace lrx
