// The hand-over frame a later start sends to the running program, read as
// the running program reads its socket: the bytes arrive in pieces of any
// size (taken from the input) and the frame is read again after each piece.
// Properties: the same answer as from all the bytes at once, a text only
// when all of its frame has arrived, never more than the limit, and a frame
// built from a text reads back as that text; the courseware path a start
// takes from its command line is part of its command line.
// Covers: platform/HandOver.cpp
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/HandOver.h"
#include "shell/Program.h"

using namespace lrx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the size of the pieces, the rest is the stream.
  const std::size_t piece = 1 + data[0] % 64;
  const std::span<const std::uint8_t> stream(data + 1, size - 1);

  std::u16string whole;
  std::size_t wholeBytes = 0;
  const HandOverParse all = ParseHandOver(stream, &whole, &wholeBytes);

  std::vector<std::uint8_t> received;
  HandOverParse read = HandOverParse::kIncomplete;
  std::u16string text;
  std::size_t frameBytes = 0;
  for (std::size_t at = 0; at < stream.size() && read == HandOverParse::kIncomplete; at += piece) {
    const std::size_t n = std::min(piece, stream.size() - at);
    received.insert(received.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                    stream.begin() + static_cast<std::ptrdiff_t>(at + n));
    read = ParseHandOver(received, &text, &frameBytes);
  }
  FUZZ_CHECK(read == all);
  if (read == HandOverParse::kDone) {
    FUZZ_CHECK(text == whole && frameBytes == wholeBytes);
    FUZZ_CHECK(frameBytes <= received.size() && frameBytes <= kHandOverHeaderBytes + kHandOverMaxBytes);
    FUZZ_CHECK(text.find(u'\0') == std::u16string::npos);
    FUZZ_CHECK(kHandOverHeaderBytes + 2 * (text.size() + 1) <= frameBytes);
  }

  // The sending side: the command line (the stream read as UTF-16) cut after
  // its courseware's extension, framed; the frame reads back as the text.
  std::u16string commandLine;
  for (std::size_t i = 0; i + 1 < stream.size(); i += 2) {
    commandLine.push_back(static_cast<char16_t>(stream[i] | (stream[i + 1] << 8)));
  }
  const auto argument = NormaliseCoursewareArgument(commandLine);
  if (argument) FUZZ_CHECK(commandLine.compare(0, argument->size(), *argument) == 0);
  const std::u16string sent = argument ? *argument : commandLine;
  const std::vector<std::uint8_t> frame = EncodeHandOver(sent);
  const std::u16string cut = sent.substr(0, sent.find(u'\0'));
  if (cut.size() + 1 > kHandOverMaxUnits) {
    FUZZ_CHECK(frame.empty());
  } else {
    FUZZ_CHECK(ParseHandOver(frame, &text, &frameBytes) == HandOverParse::kDone);
    FUZZ_CHECK(frameBytes == frame.size() && text == cut);
  }
  return 0;
}
