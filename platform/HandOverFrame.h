#pragma once
// The frame in which a later start of the program hands its courseware path
// to the program already running: the length of the text as a u32
// (little-endian), then the text in UTF-8, at most kMaxHandOverBytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lrx {

constexpr std::uint32_t kMaxHandOverBytes = 4096;

enum HandOverRead : int {
  kHandOverIncomplete = 0,  // wait for more bytes
  kHandOverRefused = 1,     // a length above the limit: drop the connection
  kHandOverComplete = 2,    // *text holds the text, frameBytes the bytes the frame took
};

// Reads the frame at the start of the bytes received so far. The text points
// into the received bytes.
HandOverRead ReadHandOverFrame(std::string_view received, std::string_view* text, std::size_t* frameBytes);

// The frame of a text; a text above the limit is sent as an empty one.
std::string BuildHandOverFrame(std::string_view utf8);

}  // namespace lrx
