#pragma once
// The frame in which a later start of the program hands its command line to
// the program already running: the tag "wynT" (COPYDATA_TAG_OPEN_PATH, u32
// little-endian), the byte count of the text (u32 little-endian), then the
// text in UTF-16LE with its terminating zero. The running program answers one
// byte once it has taken the text. Everything that arrives is checked before
// use: tag, an even count inside the limit, and a terminator inside the count.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lrx {

// Bytes before the text: tag and count.
inline constexpr std::size_t kHandOverHeaderBytes = 8;
// Largest text, terminator included, in UTF-16 units.
inline constexpr std::size_t kHandOverMaxUnits = 4096;
inline constexpr std::size_t kHandOverMaxBytes = kHandOverMaxUnits * 2;

// The frame for a text; empty when the text (with its terminator) does not
// fit the limit. A text that holds a zero is cut there.
std::vector<std::uint8_t> EncodeHandOver(std::u16string_view text);

enum class HandOverParse {
  kIncomplete,  // a well-formed start; more bytes are needed
  kBad,         // wrong tag, odd or oversized count, or no terminator in the count
  kDone,        // *text holds the text; *frameBytes the bytes the frame took
};

// Reads one frame from the start of the bytes received so far.
HandOverParse ParseHandOver(std::span<const std::uint8_t> bytes, std::u16string* text, std::size_t* frameBytes);

}  // namespace lrx
