#pragma once
// The word index's own cache, one per open dictionary or word-voice library
// and bounded by kBudgetBytes: the pages of the index's upper levels (its
// first-level table and node area), each read from the file the first time a
// look-up needs it and then kept, and, in what the budget leaves, the leaves
// read last as the reader laid them out in its buffer. Such files are only
// read and nobody writes them while they are open, so what is kept stays what
// the file holds; a read gives exactly the file's bytes or fails where
// reading the file fails.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/FileIO.h"

namespace lrx {

class PageCache {
 public:
  static constexpr std::size_t kPageBytes = 4096;
  // Everything the cache holds for one index: the upper levels' pages, the
  // table of the kept leaves and the leaves themselves.
  static constexpr std::size_t kBudgetBytes = 1u << 20;
  // Slots of the leaf table (16 bytes each); at most three quarters are used.
  static constexpr std::size_t kLeafSlots = 4096;
  // Below this, the budget left after the upper levels keeps no leaves.
  static constexpr std::size_t kMinLeafBytes = 64u << 10;

  // Covers the upper levels, the `size` bytes at the file position `start`
  // (as much of them as the budget holds: the rest is read from the file
  // each time), and forgets everything kept before.
  void Reset(FileHandle h, std::uint64_t start, std::uint64_t size);
  // Forgets everything (the file was closed).
  void Clear();

  // The n bytes at the file position when the upper levels the cache covers
  // hold them all: a pointer to them in the cache, read from the file first
  // where needed. Null when they lie outside, or cannot be read.
  const std::uint8_t* Upper(std::uint64_t position, std::size_t n);

  // A leaf kept under the key (its bytes and their count), or null.
  const std::uint8_t* FindLeaf(std::uint64_t key, std::size_t* bytes) const;
  // Keeps a copy of the n bytes under the key. When the leaves' room or
  // table is full, every kept leaf is forgotten first; a leaf larger than
  // the room is not kept.
  void KeepLeaf(std::uint64_t key, const std::uint8_t* data, std::size_t n);

  // What the cache holds now, in bytes (upper levels read, leaves kept, and
  // the leaf table once it exists); never above kBudgetBytes.
  std::size_t BytesHeld() const;

 private:
  struct Slot {
    std::uint64_t key;
    std::uint32_t at;     // offset in the leaf room
    std::uint32_t bytes;  // 0: free
  };
  static_assert(std::is_trivial_v<Slot>, "slots are made zeroed by calloc");
  bool LoadPages(std::size_t first, std::size_t last);

  FileHandle handle_ = kInvalidFile;
  std::uint64_t start_ = 0;
  std::size_t covered_ = 0;  // bytes of the upper levels the cache covers
  std::unique_ptr<std::uint8_t[]> upper_;
  std::unique_ptr<bool[]> loaded_;  // per page of the upper levels
  std::size_t pagesLoaded_ = 0;
  std::size_t leafRoom_ = 0;  // bytes for the leaves (0: none kept)
  std::unique_ptr<std::uint8_t[]> leaves_;
  struct FreeSlots {
    void operator()(Slot* s) const;
  };
  // Zeroed by the allocator: a fresh table costs no writes until it is used.
  std::unique_ptr<Slot[], FreeSlots> slots_;
  std::size_t leafUsed_ = 0;   // bytes of the room taken
  std::size_t leafCount_ = 0;  // slots taken
};

}  // namespace lrx
