// Pictures read from a byte range of the open courseware file, as the views
// load them: the range (offset and length, the first 8 bytes of the input)
// may point anywhere, also past the end of the file. The decoder here only
// records what it was handed, so that the bytes can be checked: exactly the
// range when it lies inside the file, nothing when it does not, and the
// courseware's own file position untouched.
// Covers: media/Picture.cpp
// Besides: MemoryReader LoadResourceBlock LoadFromResource
#include <unistd.h>

#include <vector>

#include "engine/FileIO.h"
#include "fuzz/FuzzSupport.h"
#include "media/Picture.h"

using namespace lrx;

namespace {

class RecordingPlatform : public FakePlatform {
 public:
  bool DecodeImage(std::span<const std::uint8_t> bytes, Surface& out) override {
    handed.assign(bytes.begin(), bytes.end());
    ++calls;
    if (bytes.empty() || (bytes[0] & 1)) return false;
    out = Surface(1 + bytes[0] % 3, 1, 0);
    return true;
  }
  std::vector<std::uint8_t> handed;
  int calls = 0;
};

std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecordingPlatform* platform = [] {
    auto* p = new RecordingPlatform();
    fuzz::InstallPlatform(p);
    return p;
  }();
  static fuzz::InputFile input("lrx-fuzz-picture");
  if (size < 8) return 0;
  const std::uint32_t offset = U32(data), length = U32(data + 4);
  const FileHandle file = OpenFileForWriting(input.Write(data, size));
  FUZZ_CHECK(file != kInvalidFile);
  FUZZ_CHECK(SeekFile(file, 5) == 5);

  platform->handed.clear();
  platform->calls = 0;
  Picture picture;
  picture.LoadFromFile(file, offset, length);

  const bool inside = std::uint64_t{offset} + length <= size && length > 0 && length <= kMaxPictureBytes;
  if (inside) {
    FUZZ_CHECK(platform->calls == 1);
    FUZZ_CHECK(platform->handed.size() == length);
    FUZZ_CHECK(std::equal(platform->handed.begin(), platform->handed.end(), data + offset));
    const bool decoded = (data[offset] & 1) == 0;
    FUZZ_CHECK(picture.HasBitmap() == decoded);
    FUZZ_CHECK(picture.GetWidth() == (decoded ? 1 + data[offset] % 3 : 0));
  } else {
    FUZZ_CHECK(platform->calls == 0);
    FUZZ_CHECK(!picture.HasBitmap() && picture.GetWidth() == 0 && picture.GetHeight() == 0);
  }
  // The courseware's file position is its own.
  FUZZ_CHECK(lseek(file, 0, SEEK_CUR) == 5);
  CloseFile(file);
  return 0;
}
