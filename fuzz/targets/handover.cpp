// The hand-over frame a later start sends to the running program, read as
// the running program reads its socket: the bytes arrive in pieces of any
// size (taken from the input) and the frame is read again after each piece.
// Properties: the same answer as from all the bytes at once, a text only
// when all its bytes have arrived, nothing above the limit, and a frame
// built from a text reads back as that text; the courseware path a start
// takes from its command line is part of that text.
// Covers: platform/HandOverFrame.cpp
#include <algorithm>
#include <string>

#include "engine/FileIO.h"
#include "fuzz/FuzzSupport.h"
#include "platform/HandOverFrame.h"
#include "shell/Program.h"

using namespace lrx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the size of the pieces, the rest is the stream.
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string_view whole;
  std::size_t wholeBytes = 0;
  const HandOverRead all = ReadHandOverFrame(stream, &whole, &wholeBytes);

  std::string received;
  HandOverRead read = kHandOverIncomplete;
  std::string_view text;
  std::size_t frameBytes = 0;
  for (std::size_t at = 0; at < stream.size() && read == kHandOverIncomplete; at += piece) {
    received.append(stream.substr(at, piece));
    read = ReadHandOverFrame(received, &text, &frameBytes);
  }
  FUZZ_CHECK(read == all);
  if (read == kHandOverComplete) {
    FUZZ_CHECK(text == whole && frameBytes == wholeBytes);
    FUZZ_CHECK(frameBytes == 4 + text.size() && text.size() <= kMaxHandOverBytes);
    FUZZ_CHECK(frameBytes <= received.size());
    // What the running program hands to the main window.
    const std::u16string path = FromUtf8(text);
    FUZZ_CHECK(path.size() <= text.size());
  }

  // The sending side: the command line cut after its courseware's extension
  // and framed; the frame reads back as the text sent.
  const std::u16string commandLine = FromUtf8(stream);
  const auto argument = NormaliseCoursewareArgument(commandLine);
  if (argument) FUZZ_CHECK(commandLine.compare(0, argument->size(), *argument) == 0);
  const std::string utf8 = ToUtf8(argument ? *argument : commandLine);
  const std::string frame = BuildHandOverFrame(utf8);
  FUZZ_CHECK(ReadHandOverFrame(frame, &text, &frameBytes) == kHandOverComplete);
  FUZZ_CHECK(frameBytes == frame.size());
  FUZZ_CHECK(utf8.size() > kMaxHandOverBytes ? text.empty() : text == utf8);
  return 0;
}
