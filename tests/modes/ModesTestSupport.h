#pragma once
// A started learning state on the fake platform, in a fresh data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/PngWriter.h"
#include "media/Picture.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "platform/Canvas.h"
#include "platform/fake/FakePlatform.h"

namespace lrx::testing {

inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A configuration file of a later start: the marker and nothing configured.
inline std::vector<std::uint8_t> FreshConfig() {
  std::vector<std::uint8_t> b(2521, 0);
  b[0] = 'T';
  return b;
}

// Stores a kind-1 courseware reference to the path at the offset.
inline void PutCoursewareRef(std::vector<std::uint8_t>& cfg, std::size_t at, const std::u16string& path) {
  cfg[at] = 1;
  cfg[at + 1] = static_cast<std::uint8_t>(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    cfg[at + 4 + 2 * i] = static_cast<std::uint8_t>(path[i] & 0xFF);
    cfg[at + 5 + 2 * i] = static_cast<std::uint8_t>(path[i] >> 8);
  }
}

// Stores a kind-1 reference to the path as the last courseware of the mode.
inline void PutLastCourseware(std::vector<std::uint8_t>& cfg, int mode, const std::u16string& path) {
  PutCoursewareRef(cfg, 121 + 200 * static_cast<std::size_t>(mode), path);
}

// Stores a kind-1 reference to the path in a dictionary settings slot.
inline void PutDictionary(std::vector<std::uint8_t>& cfg, int slot, const std::u16string& path) {
  PutCoursewareRef(cfg, 1721 + 200 * static_cast<std::size_t>(slot), path);
}

// An RGB PNG of the surface, as the program's image resources are stored.
inline std::vector<std::uint8_t> EncodePng(const Surface& s) { return test::EncodePng(s); }

// A loaded picture of the surface, decoded by the platform as the program's
// pictures are; the caller releases it (FreePicture) or hands it to a record
// that does.
inline LoadedPicture PictureOf(const Surface& s) {
  const auto png = EncodePng(s);
  char name[] = "/tmp/lrx-picture-XXXXXX";
  const int fd = ::mkstemp(name);
  LoadedPicture out;
  if (fd < 0) return out;
  ::unlink(name);
  if (::write(fd, png.data(), png.size()) == static_cast<ssize_t>(png.size())) {
    auto* p = new Picture();
    p->LoadFromFile(fd, 0, static_cast<std::uint32_t>(png.size()));
    out.width = static_cast<std::uint16_t>(p->GetWidth());
    out.height = static_cast<std::uint16_t>(p->GetHeight());
    out.picture = p;
  }
  ::close(fd);
  return out;
}

class ModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&fake);
    folder = fake.DataFolder();
    app = std::make_unique<AppContext>();
    backBuffer = std::make_unique<Surface>(480, 536, 0x123456);
    canvas = std::make_unique<Canvas>(*backBuffer, &fake.fonts);
  }
  void TearDown() override {
    if (started) StartUpApp(app.get(), nullptr, nullptr, 0, 0);
    SetPlatform(nullptr);
  }

  std::string ConfigPath() const { return folder + "lrx.cfg"; }

  int Start(const char* commandLine = nullptr) {
    const int r = StartUpApp(app.get(), folder.c_str(), commandLine, 480, 536);
    started = true;
    return r;
  }

  void Paint() { PaintView(app.get(), canvas.get()); }
  ColorRef Pixel(int x, int y) const { return backBuffer->Get(x, y); }

  std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> out;
    for (auto& b : fake.TakeBoxes()) out.push_back(b.text);
    return out;
  }

  FakePlatform fake;
  std::string folder;
  std::unique_ptr<AppContext> app;
  std::unique_ptr<Surface> backBuffer;
  std::unique_ptr<Canvas> canvas;
  bool started = false;
};

}  // namespace lrx::testing
