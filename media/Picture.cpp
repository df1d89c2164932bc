#include "media/Picture.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Platform.h"
#include "platform/Resources.h"

namespace lrx {

std::uint32_t ReadImageFromFile(std::uint8_t* buffer, std::uint32_t size, FileRangeReader* reader) {
  if (!reader || !buffer || reader->file == kInvalidFile || reader->remaining == 0) return 0;
  const std::uint32_t want = std::min(size, reader->remaining);
  // A positioned read: the courseware's own file position is left alone.
  const ssize_t got = ::pread(reader->file, buffer, want, static_cast<off_t>(reader->position));
  if (got <= 0) return 0;  // a failed read or the end of the file: no more data
  reader->position += static_cast<std::uint64_t>(got);
  reader->remaining -= static_cast<std::uint32_t>(got);
  return static_cast<std::uint32_t>(got);
}

std::uint32_t ReadImageFromMemory(std::uint8_t* buffer, std::uint32_t size, MemoryReader* reader) {
  if (!reader || !buffer || !reader->data || reader->position >= reader->size) return 0;
  const std::uint32_t n = std::min(size, reader->size - reader->position);
  std::memcpy(buffer, reader->data + reader->position, n);
  reader->position += n;
  return n;
}

void LoadResourceBlock(ResourceBlock* out, int module, std::uint32_t id, std::string_view type) {
  *out = ResourceBlock{};
  if (module != 0 && module != kProgramModule) return;  // the program has no other modules
  const std::span<const std::uint8_t> r = FindResource(type, static_cast<int>(id));
  if (r.empty() || r.size() > UINT32_MAX) return;
  out->size = static_cast<std::uint32_t>(r.size());
  out->data = r.data();
}

template <typename Reader, typename ReadFn>
void Picture::Decode(Reader* reader, ReadFn read, std::size_t expected) const {
  ++decodes;
  deferred_ = ResourceBlock{};
  // Every load replaces the image, a failed one included.
  bitmap_ = Surface();
  hasBitmap_ = false;
  width_ = height_ = 0;
  std::vector<std::uint8_t> data;
  data.reserve(std::min<std::size_t>(expected, kMaxPictureBytes));
  for (;;) {
    const std::uint32_t n = read(readBuffer_, static_cast<std::uint32_t>(sizeof readBuffer_), reader);
    if (n == 0) break;
    data.insert(data.end(), readBuffer_, readBuffer_ + n);
  }
  // A range that ends early is not an image.
  if (data.empty() || data.size() < expected || !HasPlatform()) return;
  Surface decoded;
  if (!Sys().DecodeImage(data, decoded) || decoded.Empty() || decoded.width > kMaxPictureSide ||
      decoded.height > kMaxPictureSide ||
      decoded.pixels.size() != static_cast<std::size_t>(decoded.width) * decoded.height) {
    return;
  }
  bitmap_ = std::move(decoded);
  hasBitmap_ = true;
  width_ = bitmap_.width;
  height_ = bitmap_.height;
}

namespace {

// The width and height a PNG's header gives (its first chunk, IHDR), when
// the bytes start as a PNG does and both lie in 1..kMaxPictureSide.
bool PngHeaderSize(const ResourceBlock& block, int* width, int* height) {
  static constexpr std::uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  if (!block.data || block.size < 24 || std::memcmp(block.data, kStart, sizeof kStart) != 0) return false;
  auto big = [&](int at) {
    return (std::uint32_t{block.data[at]} << 24) | (std::uint32_t{block.data[at + 1]} << 16) |
           (std::uint32_t{block.data[at + 2]} << 8) | block.data[at + 3];
  };
  const std::uint32_t w = big(16), h = big(20);
  if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(kMaxPictureSide) ||
      h > static_cast<std::uint32_t>(kMaxPictureSide))
    return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

}  // namespace

int Picture::LoadFromResource(std::uint32_t id, std::string_view type, int module) {
  if (module == 0) module = kProgramModule;
  if ((hasBitmap_ || deferred_.data) && module == module_ && id == resourceId_) return 1;
  ResourceBlock block;
  LoadResourceBlock(&block, module, id, type);
  if (!block.data) return 0;
  MemoryReader reader{0, block.size, block.data};
  Decode(&reader, ReadImageFromMemory, block.size);
  module_ = module;
  resourceId_ = id;
  return 1;
}

int Picture::LoadFromResourceWhenDrawn(std::uint32_t id, std::string_view type, int module) {
  if (module == 0) module = kProgramModule;
  if ((hasBitmap_ || deferred_.data) && module == module_ && id == resourceId_) return 1;
  ResourceBlock block;
  LoadResourceBlock(&block, module, id, type);
  int width = 0, height = 0;
  if (!PngHeaderSize(block, &width, &height)) return LoadFromResource(id, type, module);
  // The image this picture held goes at once, as a decode would replace it.
  bitmap_ = Surface();
  hasBitmap_ = false;
  deferred_ = block;
  width_ = width;
  height_ = height;
  module_ = module;
  resourceId_ = id;
  return 1;
}

void Picture::DecodeDeferred() const {
  if (!deferred_.data) return;
  MemoryReader reader{0, deferred_.size, deferred_.data};
  Decode(&reader, ReadImageFromMemory, deferred_.size);
}

void Picture::LoadFromFile(FileHandle file, std::uint32_t offset, std::uint32_t length) {
  // A range that runs past the end of the file is not an image: nothing is
  // read for it, and no room is set aside for the size it claims.
  const std::int64_t fileSize = FileSizeOf(file);
  const bool inFile = fileSize >= 0 && std::uint64_t{offset} + length <= static_cast<std::uint64_t>(fileSize);
  FileRangeReader reader{file, offset, inFile ? std::min(length, kMaxPictureBytes) : 0};
  Decode(&reader, ReadImageFromFile, inFile ? length : 0);
  module_ = 0;
  resourceId_ = 0;
}

}  // namespace lrx
