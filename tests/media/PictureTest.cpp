#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/Picture.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/Profile.h"
#include "platform/Resources.h"
#include "platform/fake/FakePlatform.h"

namespace lrx {
namespace {

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPlatform(&fake_); }
  void TearDown() override {
    SetPlatform(nullptr);
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) std::remove(path_.c_str());
  }
  // A file of `before` filler bytes, the bytes, and `after` filler bytes.
  FileHandle FileWith(std::span<const std::uint8_t> bytes, std::size_t before, std::size_t after) {
    char name[] = "/tmp/lrx-picture-XXXXXX";
    fd_ = mkstemp(name);
    path_ = name;
    std::vector<std::uint8_t> all(before, 0xAB);
    all.insert(all.end(), bytes.begin(), bytes.end());
    all.insert(all.end(), after, 0xCD);
    EXPECT_EQ(write(fd_, all.data(), all.size()), static_cast<ssize_t>(all.size()));
    return fd_;
  }
  FakePlatform fake_;
  int fd_ = -1;
  std::string path_;
};

std::span<const std::uint8_t> Arrows() { return FindResource("JPG", 111); }

TEST_F(PictureTest, MemoryReaderDeliversWhatIsLeft) {
  std::vector<std::uint8_t> data(300, 7);
  MemoryReader r{0, 300, data.data()};
  std::uint8_t buf[1024];
  EXPECT_EQ(ReadImageFromMemory(buf, 1024, &r), 300u);
  EXPECT_EQ(ReadImageFromMemory(buf, 1024, &r), 0u);
  EXPECT_EQ(ReadImageFromMemory(buf, 1024, nullptr), 0u);
  FileRangeReader none;
  EXPECT_EQ(ReadImageFromFile(buf, 1024, &none), 0u);
}

TEST_F(PictureTest, ResourceDecodesOnceAndMissingOnesReportZero) {
  ASSERT_FALSE(Arrows().empty());
  Picture p;
  EXPECT_EQ(p.LoadFromResource(111), 1);
  EXPECT_EQ(p.GetWidth(), 96);
  EXPECT_EQ(p.GetHeight(), 24);
  EXPECT_EQ(p.LoadFromResource(111), 1);
  EXPECT_EQ(p.decodes, 1);
  // A missing resource leaves the picture as it was.
  EXPECT_EQ(p.LoadFromResource(9999), 0);
  EXPECT_EQ(p.GetWidth(), 96);
  // A resource that is no image gives an empty picture.
  EXPECT_EQ(p.LoadFromResource(112, "WYN_FONT"), 1);
  EXPECT_EQ(p.GetWidth(), 0);
  EXPECT_FALSE(p.HasBitmap());
}

TEST_F(PictureTest, AResourceLoadedForDrawingIsDecodedWhenFirstWanted) {
  Picture p;
  EXPECT_EQ(p.LoadFromResourceWhenDrawn(111), 1);
  EXPECT_EQ(p.decodes, 0);  // the size comes from the PNG's header
  EXPECT_EQ(p.GetWidth(), 96);
  EXPECT_EQ(p.GetHeight(), 24);
  EXPECT_EQ(p.LoadFromResourceWhenDrawn(111), 1);
  EXPECT_EQ(p.LoadFromResource(111), 1);  // the same resource: nothing new
  EXPECT_EQ(p.decodes, 0);
  ASSERT_TRUE(p.HasBitmap());
  EXPECT_EQ(p.decodes, 1);
  EXPECT_EQ(p.Bitmap().width, 96);
  EXPECT_EQ(p.Bitmap().height, 24);
  Picture eager;
  eager.LoadFromResource(111);
  EXPECT_EQ(p.Bitmap().pixels, eager.Bitmap().pixels);
  EXPECT_EQ(p.decodes, 1);
  // A resource that is no PNG is decoded at once: an empty picture here.
  EXPECT_EQ(p.LoadFromResourceWhenDrawn(112, "WYN_FONT"), 1);
  EXPECT_EQ(p.decodes, 2);
  EXPECT_EQ(p.GetWidth(), 0);
  EXPECT_FALSE(p.HasBitmap());
  EXPECT_EQ(p.LoadFromResourceWhenDrawn(9999), 0);
  // Another load before the first is drawn replaces it undecoded.
  EXPECT_EQ(p.LoadFromResourceWhenDrawn(111), 1);
  p.LoadFromFile(kInvalidFile, 0, 10);
  EXPECT_EQ(p.GetWidth(), 0);
  EXPECT_FALSE(p.HasBitmap());
  EXPECT_EQ(p.decodes, 3);
}

TEST_F(PictureTest, TheProgramsOwnResourcesWinOverTheCommonOnes) {
  // The home skin of the Pocket PC; the Smartphone program draws another
  // picture under the same number.
  const std::span<const std::uint8_t> common = FindResource("JPG", 151);
  ASSERT_FALSE(common.empty());
  static const std::uint8_t own[] = {1, 2, 3};
  const EmbeddedResource table[] = {{"JPG", 151, own, sizeof own}, {nullptr, 0, nullptr, 0}};
  SetResourceOverrides(table);
  EXPECT_EQ(FindResource("JPG", 151).data(), own);
  EXPECT_EQ(FindResource("JPG", 111).data(), Arrows().data());  // not overridden: the common one
  EXPECT_TRUE(FindResource("JPG", 9999).empty());
  SetResourceOverrides(nullptr);
  EXPECT_EQ(FindResource("JPG", 151).data(), common.data());

  // The profile picks the table: the Smartphone program's own folder, and
  // none for the Pocket PC.
  SetCurrentProfile(SmartphoneProfile());
  for (const EmbeddedResource* r = kSmartphoneResources; r->type; ++r)
    EXPECT_EQ(FindResource(r->type, r->id).data(), r->data) << r->type << " " << r->id;
  SetCurrentProfile(PocketPcProfile());
  EXPECT_EQ(FindResource("JPG", 151).data(), common.data());

  // A screen's own picture wins over the program's and the common one; the
  // others still come from those.
  static const std::uint8_t screen[] = {4, 5};
  const EmbeddedResource screenTable[] = {{"JPG", 152, screen, sizeof screen}, {nullptr, 0, nullptr, 0}};
  SetResourceOverrides(table, screenTable);
  EXPECT_EQ(FindResource("JPG", 152).data(), screen);
  EXPECT_EQ(FindResource("JPG", 151).data(), own);
  EXPECT_EQ(FindResource("JPG", 111).data(), Arrows().data());
  for (const Profile* profile : AllProfiles()) {
    SetCurrentProfile(*profile);
    const EmbeddedResource* own =
        profile->screenResources == ScreenResources::kPocketPc240x320     ? kPocketPcSmallResources
        : profile->screenResources == ScreenResources::kSmartphone240x320 ? kSmartphoneTallResources
        : profile->screenResources == ScreenResources::kSmartphone176x220 ? kSmartphoneSmallResources
                                                                          : nullptr;
    for (const EmbeddedResource* r = own; r && r->type; ++r)
      EXPECT_EQ(FindResource(r->type, r->id).data(), r->data) << profile->name << " " << r->type << " " << r->id;
  }
  SetCurrentProfile(PocketPcProfile());
}

// A screen with a picture folder of its own draws every view from a picture
// of that folder: none borrows the skin of another screen, whose cells would
// be cut at this screen's sizes. Two pictures stand in knowingly: the 176x220
// dictionary draws the 320x240 Smartphone's pieces (icons and tabs at the same
// band height, no strip), and its reading title parts lie in the keypad
// programs' reading skin below the 480-wide ones.
TEST_F(PictureTest, EachViewOfAScreenDrawsThatScreensOwnPictures) {
  enum View { kHome, kReading, kListening, kExam, kVocabulary, kDictionary, kViews };
  const char* const names[kViews] = {"home", "reading", "listening", "exam", "vocabulary", "dictionary"};
  for (const Profile* profile : AllProfiles()) {
    SCOPED_TRACE(std::string(profile->program) + " " + profile->name);
    const EmbeddedResource* own = nullptr;
    switch (profile->screenResources) {
      case ScreenResources::kNone: continue;  // a reference screen: every picture is its own
      case ScreenResources::kPocketPc240x320: own = kPocketPcSmallResources; break;
      case ScreenResources::kSmartphone240x320: own = kSmartphoneTallResources; break;
      case ScreenResources::kSmartphone176x220: own = kSmartphoneSmallResources; break;
    }
    SetCurrentProfile(*profile);
    const int images[kViews] = {profile->home.skinImage, profile->reading.skinImage,    profile->listening.skinImage,
                                profile->exam.skinImage, profile->vocabulary.skinImage, profile->dictionary.skinImage};
    for (int v = 0; v < kViews; ++v) {
      const bool standsIn =
          profile->screenResources == ScreenResources::kSmartphone176x220 && (v == kDictionary || v == kReading);
      const std::span<const std::uint8_t> found = FindResource("JPG", images[v]);
      ASSERT_FALSE(found.empty()) << names[v];
      bool inOwn = false;
      for (const EmbeddedResource* r = own; r->type; ++r) inOwn |= r->data == found.data();
      EXPECT_NE(inOwn, standsIn) << names[v] << " draws picture " << images[v];
    }
  }
  SetCurrentProfile(PocketPcProfile());
}

TEST_F(PictureTest, FileRanges) {
  const std::span<const std::uint8_t> png = Arrows();
  const FileHandle f = FileWith(png, 1000, 50);
  const std::uint32_t n = static_cast<std::uint32_t>(png.size());
  struct Case {
    const char* name;
    FileHandle file;
    std::uint32_t offset, length;
    int width;
  } cases[] = {
      {"the image in its range", f, 1000, n, 96},
      {"a range of length 0", f, 1000, 0, 0},
      {"a range past the end of the file", f, 1000 + 40, n + 100, 0},
      {"an offset past the end of the file", f, 0xFFFFFF00u, n, 0},
      {"a range cut short", f, 1000, n - 20, 0},
      {"filler bytes", f, 0, 1000, 0},
      {"an invalid handle", kInvalidFile, 1000, n, 0},
      {"a huge length", f, 1000, 0xFFFFFFFFu, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p;
    p.LoadFromFile(c.file, c.offset, c.length);
    EXPECT_EQ(p.GetWidth(), c.width);
    EXPECT_EQ(p.HasBitmap(), c.width != 0);
  }
  // A failed load replaces the previous image.
  Picture p;
  p.LoadFromFile(f, 1000, n);
  EXPECT_EQ(p.GetWidth(), 96);
  p.LoadFromFile(f, 0, 500);
  EXPECT_EQ(p.GetWidth(), 0);
}

TEST_F(PictureTest, DamagedImagesAreEmpty) {
  const std::span<const std::uint8_t> png = Arrows();
  std::vector<std::vector<std::uint8_t>> damaged;
  damaged.emplace_back(png.begin(), png.begin() + 30);  // cut inside the header
  std::vector<std::uint8_t> b(png.begin(), png.end());
  for (std::size_t i = 60; i < b.size() - 12; i += 3) b[i] ^= 0x5A;  // compressed data garbled
  damaged.push_back(b);
  b.assign(png.begin(), png.end());
  b[16] = 0x7F;  // a width of two thousand million pixels
  damaged.push_back(b);
  b.assign(png.begin(), png.end());
  b[18] = 0x23, b[19] = 0x28, b[22] = 0x23, b[23] = 0x28;  // 9000 x 9000 from a few hundred bytes
  damaged.push_back(b);
  damaged.push_back(std::vector<std::uint8_t>(4096, 0x00));
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    const FileHandle f = FileWith(damaged[i], 10, 0);
    Picture p;
    p.LoadFromFile(f, 10, static_cast<std::uint32_t>(damaged[i].size()));
    EXPECT_EQ(p.GetWidth(), 0);
    EXPECT_EQ(p.GetHeight(), 0);
    close(fd_);
    fd_ = -1;
  }
}

TEST_F(PictureTest, GlueLoadsDrawsAndFrees) {
  LoadedPicture lp;
  LoadPictureFromResource(&lp, 111);
  ASSERT_TRUE(lp.Loaded());
  EXPECT_EQ(lp.width, 96);
  EXPECT_EQ(lp.height, 24);
  // The down arrow's cell copied to the page; everything else untouched.
  Surface page(50, 50, 0x123456);
  Canvas c(page, nullptr);
  DrawPicturePart(&c, 10, 10, 24, 24, &lp, 24, 0);
  EXPECT_EQ(page.Get(9, 9), 0x123456u);
  EXPECT_EQ(page.Get(34, 34), 0x123456u);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(page.Get(10 + x, 10 + y), lp.picture->Bitmap().Get(24 + x, y));
  // The arrow's point is ink, the cell's corner background.
  EXPECT_NE(page.Get(10 + 12, 10 + 12), page.Get(10 + 0, 10 + 0));
  // Drawing half off the page is clipped.
  DrawPicturePart(&c, 40, -10, 24, 24, &lp, 0, 0);
  FreePicture(&lp);
  EXPECT_EQ(lp.picture, nullptr);
  EXPECT_EQ(lp.width, 0);
  DrawPicturePart(&c, 0, 0, 24, 24, &lp, 0, 0);  // an empty record draws nothing

  // From the open courseware's file; no courseware gives an empty picture.
  AppContext* app = new AppContext();
  LoadPictureFromCourseware(app, &lp, 0, 100);
  EXPECT_FALSE(lp.Loaded());
  const FileHandle f = FileWith(Arrows(), 77, 3);
  CoursewareFile cw;
  cw.handle = f;
  app->coursewareFile = &cw;
  LoadPictureFromCourseware(app, &lp, 77, static_cast<std::uint32_t>(Arrows().size()));
  EXPECT_EQ(lp.width, 96);
  // Loading into a record that holds a picture releases the old one.
  LoadPictureFromCourseware(app, &lp, 77, static_cast<std::uint32_t>(Arrows().size()));
  EXPECT_EQ(lp.width, 96);
  app->coursewareFile = nullptr;
  FreePicture(&lp);
  delete app;
}

}  // namespace
}  // namespace lrx
