#pragma once
// A small cache of file pages for readers that look things up again and
// again in a file nobody writes while it is open (dictionaries and word-voice
// libraries): the pages read last stay in memory, so a look-up that walks
// the same tables as the one before it reads them without a system call.
// A read gives exactly what reading the file gives, or fails where that
// would fail (a read past the end of the file).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/FileIO.h"

namespace lrx {

class PageCache {
 public:
  static constexpr std::size_t kPageBytes = 4096;
  static constexpr std::size_t kPages = 32;

  // Reads n bytes at the position of the file; true only when all of them
  // came. Reads longer than a quarter of the cache go to the file directly.
  bool Read(FileHandle h, std::uint64_t position, void* buffer, std::size_t n);
  // Forgets every page (another file, or the same one opened again).
  void Clear();

 private:
  struct Page {
    FileHandle handle = kInvalidFile;
    std::uint64_t index = 0;     // position / kPageBytes
    std::uint32_t valid = 0;     // bytes read into it (fewer at the end of the file)
    std::uint64_t lastUse = 0;   // 0: empty
  };
  const std::uint8_t* Find(FileHandle h, std::uint64_t index, std::uint32_t* valid);

  Page pages_[kPages];
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::uint64_t clock_ = 0;
  std::size_t last_ = 0;  // the page found last: reads in a row mostly stay on it
};

}  // namespace lrx
