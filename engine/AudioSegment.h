#pragma once
// A stretch of a courseware's audio in milliseconds.
#include <cstdint>

namespace lrx {

struct AudioSegment {
  std::uint32_t startMs = 0;
  std::uint32_t endMs = 0;  // 0xFFFFFFFF plays to the end of the source
};

}  // namespace lrx
