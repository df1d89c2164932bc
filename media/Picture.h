#pragma once
// Pictures decoded from the program's "JPG" resources or from a byte range of
// the open courseware file, kept as a bitmap ready to be copied to the page.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/FileIO.h"
#include "platform/Surface.h"

namespace lrx {

// Largest image accepted, in either direction (the decoder's limit).
constexpr int kMaxPictureSide = 10000;
// Largest compressed image read from a courseware file.
constexpr std::uint32_t kMaxPictureBytes = 32u << 20;
// Size of the pieces the decoder pulls its input in.
constexpr std::size_t kPictureReadBuffer = 1024;

// Source of a file range: an open file and the bytes that remain of the range.
struct FileRangeReader {
  FileHandle file = kInvalidFile;
  std::uint64_t position = 0;  // file offset of the next byte
  std::uint32_t remaining = 0;
};

// Source of a block in memory.
struct MemoryReader {
  std::uint32_t position = 0;
  std::uint32_t size = 0;
  const std::uint8_t* data = nullptr;
};

// The data callbacks: the number of bytes delivered, 0 at the end.
std::uint32_t ReadImageFromFile(std::uint8_t* buffer, std::uint32_t size, FileRangeReader* reader);
std::uint32_t ReadImageFromMemory(std::uint8_t* buffer, std::uint32_t size, MemoryReader* reader);

// A resource block: its data and size, both 0 when the resource is missing.
struct ResourceBlock {
  std::uint32_t position = 0;
  std::uint32_t size = 0;
  const std::uint8_t* data = nullptr;
};
void LoadResourceBlock(ResourceBlock* out, int module, std::uint32_t id, std::string_view type);

// Module 0 stands for the program itself; this is its handle.
constexpr int kProgramModule = 1;

class Picture {
 public:
  Picture() = default;
  virtual ~Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // The decoded image; empty when nothing was decoded. A resource loaded
  // with LoadFromResourceWhenDrawn is decoded here, the first time.
  const Surface& Bitmap() const {
    DecodeDeferred();
    return bitmap_;
  }
  bool HasBitmap() const {
    DecodeDeferred();
    return hasBitmap_;
  }

  // Decodes resource (module, id, type); module 0 is the program. 0 when the
  // resource is missing (the picture unchanged), else 1. The same resource
  // twice in a row is decoded once.
  int LoadFromResource(std::uint32_t id, std::string_view type = "JPG", int module = 0);
  // As LoadFromResource, but a PNG resource (every picture of the program's
  // own) is decoded only when its pixels are first wanted; its size comes
  // from its header at once. A view loaded and left without being drawn (the
  // home screen on the way out, or under a courseware opened at start) never
  // decodes it.
  int LoadFromResourceWhenDrawn(std::uint32_t id, std::string_view type = "JPG", int module = 0);
  // Decodes the image stored in `length` bytes at `offset` of an open file.
  void LoadFromFile(FileHandle file, std::uint32_t offset, std::uint32_t length);

  // Counts decodes, for tests of the cache.
  mutable int decodes = 0;

 private:
  // Pulls the source in pieces through the read buffer and decodes it; a
  // failure leaves an empty picture.
  template <typename Reader, typename ReadFn>
  void Decode(Reader* reader, ReadFn read, std::size_t expected) const;
  // Decodes the resource whose decoding was put off, if any.
  void DecodeDeferred() const;

  int module_ = 0;
  std::uint32_t resourceId_ = 0;
  // What a deferred decode fills in, on first use.
  mutable int height_ = 0;
  mutable int width_ = 0;
  mutable Surface bitmap_;
  mutable bool hasBitmap_ = false;
  mutable ResourceBlock deferred_;  // the resource not decoded yet; no data: none
  mutable std::uint8_t readBuffer_[kPictureReadBuffer] = {};
};

// The picture record every view keeps: width and height 0 and no picture
// when nothing is loaded. Filled by LoadPictureFromResource and
// LoadPictureFromCourseware, drawn by DrawPicturePart, released by FreePicture.
struct LoadedPicture {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  Picture* picture = nullptr;  // owned
  bool Loaded() const { return width != 0 && picture != nullptr; }
};

}  // namespace lrx
