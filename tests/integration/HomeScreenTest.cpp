// The whole program on the fake platform, from its start to its exit, on the
// home screen: keys and taps through the main window, the frames it draws,
// and the bytes of "lrx.cfg".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/DemoLibrary.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/HomeView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/Resources.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "tests/modes/ModesTestSupport.h"

namespace lrx {
namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A skin whose parts each have their own colour; the fake platform decodes
// no images, so the test hands the home view this one.
constexpr ColorRef kBackground = 0x101010;
ColorRef TileColour(int r) { return MakeColorRef(200, 20 * r, 1); }
ColorRef IconColour(int r) { return MakeColorRef(1, 200, 20 * r); }
ColorRef LabelColour(int r) { return MakeColorRef(20 * r, 1, 200); }

LoadedPicture PartsSkin() {
  const HomeLayout& l = PocketPcProfile().home;
  Surface s(625, 928, 0xFFFFFF);
  auto fill = [&](Point at, Size size, ColorRef c) {
    for (int j = 0; j < size.height; ++j)
      for (int i = 0; i < size.width; ++i) s.Set(at.x + i, at.y + j, c);
  };
  fill({0, 0}, l.background, kBackground);
  for (int r = 0; r < 6; ++r) {
    fill(l.tileSource[r], l.tile, TileColour(r));
    fill(l.iconSource[r], l.icon, IconColour(r));
    fill(l.labelSource[r], l.label, LabelColour(r));
  }
  return testing::PictureOf(s);
}

class HomeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentProfile(PocketPcProfile()); }
  void TearDown() override {
    if (fake.windowCreated) fake.DestroyMainWindow();
    SetPlatform(nullptr);
  }

  int StartProgramHere() {
    char name[] = "lrxppc";
    char* argv[] = {name, nullptr};
    const int r = StartProgram(PocketPcProfile(), fake, 1, argv);
    if (r == 0) {
      // The first frame comes from the program's own skin.
      if (!App().skin.Loaded()) {
        ADD_FAILURE() << "the home skin did not load";
        return -1;
      }
      const Surface& skin = App().skin.picture->Bitmap();
      const HomeLayout& l = PocketPcProfile().home;
      for (int y = 0; y < 46; y += 5)
        for (int x = 0; x < 145; x += 5)
          EXPECT_EQ(Pixel(298 + x, 433 + y), skin.Get(480 + x, 230 + y)) << "label of the dictionary";
      EXPECT_EQ(Pixel(l.items[5].tileX + 98, l.items[5].tileY + 98),
                skin.Get(l.tileSource[5].x + 98, l.tileSource[5].y + 98));
      FreePicture(&App().skin);
      App().skin = PartsSkin();
      App().redrawMask = kRedrawAll;
      RenderToBackBuffer();
    }
    return r;
  }

  ColorRef Pixel(int x, int y) const { return fake.backBuffer->Get(x, y); }

  // The frame shows the row selected: its tile, its icon and the label.
  void ExpectFrameSelects(int row) {
    SCOPED_TRACE("row " + std::to_string(row));
    ASSERT_NE(fake.backBuffer, nullptr);
    const HomeItem& it = PocketPcProfile().home.items[row];
    EXPECT_EQ(Pixel(it.tileX + 98, it.tileY + 98), TileColour(row));
    EXPECT_EQ(Pixel(it.iconX + 32, it.iconY + 32), IconColour(row));
    EXPECT_EQ(Pixel(370, 456), LabelColour(row));
    for (int r = 0; r < 6; ++r) {
      if (r == row) continue;
      const HomeItem& o = PocketPcProfile().home.items[r];
      EXPECT_EQ(Pixel(o.iconX + 64, o.iconY + 1), kBackground) << "icon of row " << r;
    }
  }

  std::string ConfigPath() { return fake.DataFolder() + "lrx.cfg"; }

  FakePlatform fake;
};

TEST_F(HomeScreenTest, KeysAndTapsMoveTheSelectionOnScreen) {
  ASSERT_EQ(StartProgramHere(), 0);
  auto cfg = ReadAll(ConfigPath());
  ASSERT_EQ(cfg.size(), 2521u);
  EXPECT_EQ(cfg[0], 'T');
  // The first start asks for the dictionaries; with none on storage the
  // settings end with the catalogue's message.
  const auto startBoxes = fake.TakeBoxes();
  ASSERT_EQ(startBoxes.size(), 1u);
  EXPECT_EQ(startBoxes[0].text, u"没有珑典课件!");
  ExpectFrameSelects(5);

  fake.KeyDown(VK_DOWN);
  ExpectFrameSelects(0);
  fake.KeyDown(VK_DOWN);
  ExpectFrameSelects(1);
  fake.KeyDown(VK_UP);
  fake.KeyDown(VK_UP);
  ExpectFrameSelects(5);
  fake.KeyDown(VK_LEFT);  // next, wrapping
  ExpectFrameSelects(0);
  fake.KeyDown(VK_RIGHT);  // previous, wrapping
  ExpectFrameSelects(5);

  // Pen down on the reading item selects it; a second pen down changes nothing.
  EXPECT_EQ(fake.Send({WM_LBUTTONDOWN, 1, MakePointParam(300, 200)}), 2);
  ExpectFrameSelects(1);
  EXPECT_EQ(fake.Send({WM_LBUTTONDOWN, 1, MakePointParam(300, 200)}), 1);
  // Pen up away from every item enters nothing.
  EXPECT_EQ(fake.Send({WM_LBUTTONUP, 0, MakePointParam(470, 10)}), 0);
  ExpectFrameSelects(1);
  EXPECT_EQ(App().learningMode, kModeHome);
  EXPECT_TRUE(fake.TakeBoxes().empty());

  // The exit command closes the program; nothing of the start is changed.
  fake.Send({WM_COMMAND, kCommandExit, 0});
  EXPECT_TRUE(fake.quit);
  EXPECT_FALSE(fake.windowCreated);
  EXPECT_EQ(ReadAll(ConfigPath()), cfg);
}

TEST_F(HomeScreenTest, ChoosingAnItemWhoseCoursewareIsGoneShowsItsListAndForgetsIt) {
  std::vector<std::uint8_t> cfg(2521, 0);
  cfg[0] = 'T';
  // The exam's last courseware (slot at 121 + 200 x 6) no longer exists.
  const std::u16string path = u"/nowhere/paper.lrx";
  cfg[1321] = 1;
  cfg[1322] = static_cast<std::uint8_t>(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) cfg[1325 + 2 * i] = static_cast<std::uint8_t>(path[i]);
  fake.DataFolder();
  WriteAll(ConfigPath(), cfg);

  ASSERT_EQ(StartProgramHere(), 0);
  EXPECT_EQ(ReadAll(ConfigPath()), cfg) << "a valid file is kept";

  // Pen down and up on the exam item: it is selected and its mode asked for.
  fake.Tap(150, 400);
  ExpectFrameSelects(4);
  EXPECT_EQ(App().learningMode, kModeHome);
  auto after = ReadAll(ConfigPath());
  ASSERT_EQ(after.size(), 2521u);
  EXPECT_EQ(after[1321], 0) << "the slot is emptied";
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i >= 1321 && i < 1325) continue;
    ASSERT_EQ(after[i], cfg[i]) << "byte " << i;
  }

  // The exam list is shown instead; with no courseware on storage it says so.
  auto listBoxes = fake.TakeBoxes();
  ASSERT_EQ(listBoxes.size(), 1u);
  EXPECT_EQ(listBoxes[0].text, u"没有可用课件！");

  // The dictionary without configured dictionaries: a message, and home stays.
  fake.KeyDown(VK_DOWN);
  ExpectFrameSelects(5);
  fake.KeyDown(VK_RETURN);
  auto boxes = fake.TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"请先在主界面\"珑典设置\"字典课件!");
  EXPECT_EQ(boxes[0].caption, u"墨岚移动言川");
  EXPECT_EQ(App().learningMode, kModeHome);
  EXPECT_EQ(App().modalFlag, 0);
  ExpectFrameSelects(5);

  fake.Send({WM_COMMAND, kCommandExit, 0});
  EXPECT_EQ(ReadAll(ConfigPath()), after);
}

TEST_F(HomeScreenTest, ALeftModeRedrawsHomeAndKeepsItsSelection) {
  ASSERT_EQ(StartProgramHere(), 0);
  fake.KeyDown(VK_DOWN);
  fake.KeyDown(VK_DOWN);
  ExpectFrameSelects(1);
  // Away to a learning mode that cannot start in this build, or that starts:
  // either way the way back to home ends on the same item, fully redrawn.
  SwitchMode(&App(), kModeReading, 0);
  fake.TakeBoxes();
  if (App().learningMode != kModeHome) SwitchMode(&App(), kModeHome, 0);
  ASSERT_EQ(App().learningMode, kModeHome);
  FreePicture(&App().skin);  // the home view loaded its own on entering
  App().skin = PartsSkin();
  App().redrawMask = kRedrawAll;
  RenderToBackBuffer();
  ExpectFrameSelects(1);
  EXPECT_EQ(App().homeItemCount, 6);
}

// Counts the decodes of the home screen's picture.
class HomeDecodeCounting : public FakePlatform {
 public:
  bool DecodeImage(std::span<const std::uint8_t> bytes, Surface& out) override {
    const std::span<const std::uint8_t> home = FindResource("JPG", PocketPcProfile().home.skinImage);
    if (bytes.size() == home.size() && std::equal(bytes.begin(), bytes.end(), home.begin())) ++homeDecodes;
    return FakePlatform::DecodeImage(bytes, out);
  }
  int homeDecodes = 0;
};

// The home screen's picture (625x928) is decoded when it is first drawn: for
// the first frame of a start on the home screen, not at all when a
// courseware named on the command line opens its mode first, and never on
// the way out, when the window's clean-up goes home.
TEST(HomePictureTest, DecodedWhenFirstDrawnOnly) {
  SetCurrentProfile(PocketPcProfile());
  test::TempDir docs, data;
  std::filesystem::create_directories(docs.Path() + "Lexora");
  const std::string fables = docs.Path() + "Lexora/fables.lrx";
  WriteAll(fables, DemoFablesCourseware().Build());
  WriteAll(data.Path() + "lrx.cfg", [] {
    std::vector<std::uint8_t> cfg(2521, 0);
    cfg[0] = 'T';
    return cfg;
  }());
  struct Start {
    const char* what;
    const char* courseware;
    LearningMode mode;
    int decodesAtStart;
  } starts[] = {{"on the home screen", nullptr, kModeHome, 1}, {"with a courseware", fables.c_str(), kModeReading, 0}};
  for (const Start& start : starts) {
    SCOPED_TRACE(start.what);
    HomeDecodeCounting fake;
    fake.documentsFolder = docs.Path();
    fake.dataFolder = data.Path();
    char name[] = "lrxppc";
    std::string path = start.courseware ? start.courseware : "";
    char* argv[] = {name, path.data(), nullptr};
    ASSERT_EQ(StartProgram(PocketPcProfile(), fake, start.courseware ? 2 : 1, argv), 0);
    fake.DispatchAll();
    EXPECT_EQ(App().learningMode, start.mode);
    EXPECT_EQ(fake.homeDecodes, start.decodesAtStart);
    ASSERT_NE(fake.backBuffer, nullptr);  // the first frame is drawn
    // The close box: the clean-up leaves the mode for home and ends.
    fake.DestroyMainWindow();
    fake.DispatchAll();
    EXPECT_EQ(fake.homeDecodes, start.decodesAtStart);
    SetPlatform(nullptr);
  }
}

}  // namespace
}  // namespace lrx
