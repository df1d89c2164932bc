/*
 * Builds and reads the tagged UTF-16 hand-over frame. EncodeHandOver writes the tag, the byte
 * count and the text in little-endian byte order, followed by its zero. ParseHandOver is called
 * again on a growing receive buffer. Each call checks the tag, then the count, then looks for the
 * terminator, and reports whether the frame is bad, incomplete or done.
 */
#include "platform/HandOver.h"

#include "platform/Messages.h"

namespace lrx {

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

std::vector<std::uint8_t> EncodeHandOver(std::u16string_view text) {
  // Cutting at the first zero keeps the written count equal to where the terminator actually
  // stands.
  if (const std::size_t zero = text.find(u'\0'); zero != std::u16string_view::npos) text = text.substr(0, zero);
  // A text of 4095 units plus its terminator fits the 4096 limit; a text of 4096 units gives an
  // empty frame.
  if (text.size() + 1 > kHandOverMaxUnits) return {};
  // The count includes the terminator: "ab" gives (2 + 1) * 2 = 6 bytes.
  const std::size_t count = (text.size() + 1) * 2;
  std::vector<std::uint8_t> out;
  out.reserve(kHandOverHeaderBytes + count);
  PutU32(out, COPYDATA_TAG_OPEN_PATH);
  PutU32(out, static_cast<std::uint32_t>(count));
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

HandOverParse ParseHandOver(std::span<const std::uint8_t> bytes, std::u16string* text, std::size_t* frameBytes) {
  // The tag is judged as soon as its bytes are there, the count as soon as
  // its bytes are there, so that a wrong sender is refused without waiting.
  const std::size_t tagBytes = bytes.size() < 4 ? bytes.size() : 4;
  for (std::size_t i = 0; i < tagBytes; ++i) {
    if (bytes[i] != ((COPYDATA_TAG_OPEN_PATH >> (8 * i)) & 0xFF)) return HandOverParse::kBad;
  }
  if (bytes.size() < kHandOverHeaderBytes) return HandOverParse::kIncomplete;
  const std::uint32_t count = GetU32(bytes, 4);
  // The count must at least hold the two-byte terminator and whole UTF-16 units.
  if (count < 2 || count % 2 != 0 || count > kHandOverMaxBytes) return HandOverParse::kBad;
  // The subtraction cannot wrap, because the header length was checked just above.
  if (bytes.size() - kHandOverHeaderBytes < count) return HandOverParse::kIncomplete;
  std::u16string out;
  for (std::size_t at = kHandOverHeaderBytes; at < kHandOverHeaderBytes + count; at += 2) {
    const char16_t c = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
    // The first zero ends the text, but frameBytes still covers the whole count.
    if (c == 0) {
      *text = std::move(out);
      *frameBytes = kHandOverHeaderBytes + count;
      return HandOverParse::kDone;
    }
    out.push_back(c);
  }
  return HandOverParse::kBad;  // the text does not end within its count
}

}  // namespace lrx
