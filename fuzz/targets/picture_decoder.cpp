// Pictures decoded by the program's real decoder: the Qt platform installed
// as the program installs it, the input saved as a courseware file and read
// back as the views load a picture of the courseware (the whole file as the
// picture's range), which hands the bytes to the platform's decoder.
// Properties: a picture decoded has a size inside the program's limits and
// a pixel for each place; decoding the same bytes again gives the same
// pixels (no pixel depends on memory the decoder did not write).
// Covers: platform/qt/QtPlatform.cpp media/Picture.cpp
// Only: DecodeImage PngBytesToDecode Decode LoadFromFile ReadImageFromFile
// Links: Qt
// Max input: 65536
#include <QApplication>

#include <cstdlib>
#include <string>

#include "engine/FileIO.h"
#include "fuzz/FuzzSupport.h"
#include "media/Picture.h"
#include "platform/qt/QtPlatform.h"

using namespace lrx;

namespace {

QtPlatform& RealPlatform() {
  static QtPlatform* platform = [] {
    // No display: the offscreen platform plugin, as the Qt tests use it.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", (fuzz::ScratchFolder() + "config").c_str(), 1);
    static int argc = 1;
    static char name[] = "lrx-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    auto* p = new QtPlatform();
    SetPlatform(p);
    return p;
  }();
  return *platform;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RealPlatform();
  static fuzz::InputFile input("lrx-fuzz-picture");
  const FileHandle file = OpenFileForWriting(input.Write(data, size));
  FUZZ_CHECK(file != kInvalidFile);
  const auto length = static_cast<std::uint32_t>(size);

  Picture picture;
  picture.LoadFromFile(file, 0, length);
  if (picture.HasBitmap()) {
    const Surface& s = picture.Bitmap();
    FUZZ_CHECK(s.width >= 1 && s.height >= 1 && s.width <= kMaxPictureSide && s.height <= kMaxPictureSide);
    FUZZ_CHECK(picture.GetWidth() == s.width && picture.GetHeight() == s.height);
    FUZZ_CHECK(s.pixels.size() == static_cast<std::size_t>(s.width) * s.height);
    Picture again;
    again.LoadFromFile(file, 0, length);
    FUZZ_CHECK(again.HasBitmap() && again.Bitmap().width == s.width && again.Bitmap().height == s.height);
    FUZZ_CHECK(again.Bitmap().pixels == s.pixels);
  } else {
    FUZZ_CHECK(picture.GetWidth() == 0 && picture.GetHeight() == 0 && picture.Bitmap().Empty());
  }
  CloseFile(file);
  return 0;
}
