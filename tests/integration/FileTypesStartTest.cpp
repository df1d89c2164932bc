// The file types as each program hands them to the platform when it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Program.h"

namespace lrx {
namespace {

// Starts each program once on a fresh fake platform and checks the one registration it hands over:
// the names come from its profile, the other program is listed, and there are two records, for
// courseware and package files.
TEST(FileTypes, EachStartRegistersTheTwoTypesOfTheProgram) {
  for (const Profile* profile : {&PocketPcProfile(), &SmartphoneProfile()}) {
    // The profile is made current before the start so that the values checked below come from the
    // same profile.
    SetCurrentProfile(*profile);
    FakePlatform fake;
    char name[] = "lrx";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(StartProgram(*profile, fake, 1, argv), 0);
    // One start gives exactly one registration; a second would show up here.
    ASSERT_EQ(fake.fileTypeRegistrations.size(), 1u);
    const FileTypeRegistration& r = fake.fileTypeRegistrations[0];
    EXPECT_EQ(r.programName, std::string(profile->program));
    EXPECT_EQ(r.displayName, profile->desktopName);
    EXPECT_EQ(r.displayNameZhCn, profile->desktopNameZhCn);
    // Each program leaves the defaults to the other.
    EXPECT_EQ(r.otherPrograms, std::vector<std::string>{profile == &PocketPcProfile() ? "lrxsp" : "lrxppc"});
    EXPECT_EQ(r.commentZhCn, "学习外语的课件播放器");
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0].extension, ".lrx");
    EXPECT_EQ(r.records[0].progId, "Lrx.Courseware");
    EXPECT_EQ(r.records[0].description, "Lrx Courseware File");
    EXPECT_EQ(r.records[0].contentType, "application/lrx");
    EXPECT_EQ(r.records[0].descriptionZhCn, "课件文件");
    EXPECT_EQ(r.records[1].extension, ".lrp");
    EXPECT_EQ(r.records[1].progId, "Lrx.Package");
    EXPECT_EQ(r.records[1].description, "Lrx Package File");
    EXPECT_EQ(r.records[1].contentType, "application/lrp");
    EXPECT_EQ(r.records[1].descriptionZhCn, "课件包");
    fake.DestroyMainWindow();
    // The window and the platform are let go before this iteration's fake leaves scope.
    SetPlatform(nullptr);
  }
  // The loop ends on the Smartphone profile, so the Pocket PC one is made current again.
  SetCurrentProfile(PocketPcProfile());
}

}  // namespace
}  // namespace lrx
