// The device's identity and the service's web pages, end to end on the fake
// platform: the serial number read at start-up, the "串号" box and the links
// the menus open. (The help topics: HelpTopicTest.)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/WebLinks.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Program.h"

namespace lrx {
namespace {

constexpr char kPage[] = "https://wap.example.com";

class DeviceIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    ASSERT_TRUE(DemoFablesCourseware().WriteTo(docs.File("aesop-fables.lrx")));
  }
  void TearDown() override { Stop(); }

  // Starts the program on a device with this serial number and device id.
  void Start(std::u16string serial, std::vector<std::uint8_t> id) {
    Stop();
    fake = std::make_unique<FakePlatform>();
    fake->documentsFolder = docs.Path();
    fake->dataFolder = data.Path();
    fake->serialNumber = std::move(serial);
    fake->deviceUniqueId = std::move(id);
    char name[] = "lrxppc";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(StartProgram(PocketPcProfile(), *fake, 1, argv), 0);
    fake->DispatchAll();
    fake->TakeBoxes();
  }
  void Stop() {
    if (!fake) return;
    fake->DestroyMainWindow();
    SetPlatform(nullptr);
    fake.reset();
  }
  std::u16string SerialBox() {
    EXPECT_TRUE(fake->ChooseMenuItem(40091));
    const auto boxes = fake->TakeBoxes();
    return boxes.size() == 1 ? boxes[0].text : u"(no box)";
  }
  std::string OpenedBy(int command) {
    fake->openedUrls.clear();
    HandleCommand(&App(), command);
    fake->DispatchAll();
    return fake->openedUrls.size() == 1 ? fake->openedUrls[0] : std::string("(none)");
  }

  test::TempDir docs;
  test::TempDir data;
  std::unique_ptr<FakePlatform> fake;
};

const std::vector<std::uint8_t> kId = {0x54, 0xB2, 0x08, 0xD1, 0x0D, 0x2B, 0x50, 0x04,
                                       0x53, 0x13, 0xA5, 0x16, 0x59, 0xA2, 0x9A, 0xF0};

TEST_F(DeviceIdentityTest, SerialNumberDigitsAreKeptAsTheIdentity) {
  struct Case {
    std::u16string serial;
    const char* digits;
  } cases[] = {
      {u"12-3 4", "1234"}, {u"IMEI:1234", "1234"},
      {u"12 A 34", "12"},  {u"1234567890123456789012345678901234567890", "1234567890123456789012345678901"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    Start(c.serial, {});
    EXPECT_STREQ(App().deviceIdentity, c.digits) << ToUtf8(c.serial);
    // The box shows the digits (empty when there are none and no id).
    EXPECT_EQ(SerialBox(), FromUtf8(c.digits));
  }
  // An 8-bit serial number is walked the same way.
  AppContext app;
  ParseDeviceIdentity(&app, "IMEI 35-2099 x7", 0);
  EXPECT_STREQ(app.deviceIdentity, "352099");
}

// The box shows the serial-number digits alone: the device id goes only into
// the links.
TEST_F(DeviceIdentityTest, TheBoxShowsTheSerialDigitsNeverTheDeviceId) {
  Start(u"8613", kId);
  EXPECT_EQ(SerialBox(), u"8613");
  Start(u"", kId);
  EXPECT_EQ(SerialBox(), u"");
}

TEST_F(DeviceIdentityTest, WebPagesCarryTheIdentityInTheirLink) {
  struct Case {
    std::u16string serial;
    std::vector<std::uint8_t> id;
    int command;
    std::string link;
  } cases[] = {
      {u"1234", {}, 40072, std::string(kPage) + "/client_download_book.jsp?imei=1234&clientid=001&ver=2110"},
      {u"", kId, 40108,
       std::string(kPage) +
           "/client_vist_bbs.jsp?imei=&clientid=001&ver=2110&deviceid=54B208D10D2B50045313A51659A29AF0"},
      {u"", {1, 2, 3, 4, 5, 6}, 40109, std::string(kPage) + "/client_push.jsp?imei=&clientid=001&ver=2110"},
      {u"",
       {1, 2, 3, 4, 5, 6, 0xAB},
       40106,
       std::string(kPage) + "/client_tired.jsp?imei=&clientid=001&ver=2110&deviceid=010203040506AB"},
      {u"", std::vector<std::uint8_t>(40, 0xEE), 40072,
       std::string(kPage) + "/client_download_book.jsp?imei=&clientid=001&ver=2110&deviceid=" + std::string(60, 'E')},
  };
  for (const Case& c : cases) {
    Start(c.serial, c.id);
    EXPECT_EQ(OpenedBy(c.command), c.link) << c.command;
  }
  // The id was asked for with this program's application data.
  EXPECT_EQ(std::string(fake->deviceIdAppData.begin(), fake->deviceIdAppData.end()), "#~%QmvKit%~#");
}

TEST_F(DeviceIdentityTest, TheGroupPageNamesTheOpenCoursewareAndNeedsOne) {
  Start(u"77", {});
  EXPECT_EQ(OpenedBy(40094), "(none)");
  App().coursewareNumber = 10000;
  EXPECT_EQ(OpenedBy(40094), std::string(kPage) + "/group/visit.jsp?imei=77&clientid=001&ver=2110&lid=2710");
}

}  // namespace
}  // namespace lrx
