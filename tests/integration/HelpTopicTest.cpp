// "帮助" in every mode of both programs shows the help file at the mode's
// topic (0 home ... 6 exam, the dictionary's over the look-up overlay), in the
// program's help window, chosen from the menu as the learner does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/TempFiles.h"
#include "media/HelpTopic.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/Messages.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

// The id of the menu item with the caption, searched through the pop-ups; 0
// when the menu has none.
std::uint16_t ItemId(const std::vector<MenuItemTemplate>& items, std::u16string_view caption) {
  for (const MenuItemTemplate& item : items) {
    if (item.id != 0 && item.caption == caption) return item.id;
    if (const std::uint16_t inner = ItemId(item.items, caption)) return inner;
  }
  return 0;
}

struct ProgramCase {
  const char* name;
  const Profile& (*profile)();
};
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class HelpTopicTest : public ::testing::TestWithParam<ProgramCase>, protected test::LibraryProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WriteAllViewsLibraryAndSettings(library, data.Path()));
    ASSERT_TRUE(test::WriteFileBytes(installed.Path() + kHelpFileName, {'<', 'p', '>'}));
    ASSERT_TRUE(StartProgram(GetParam().profile()));
    fake->installedDataFolder = installed.Path();
  }

  // Chooses "帮助" in the menu shown; the topics the help window was shown at.
  std::vector<std::uint32_t> Help() {
    fake->shownHelp.clear();
    const std::uint16_t id = ItemId(fake->menuBar.bar.menu, u"帮助");
    EXPECT_NE(id, 0) << "bar " << fake->menuBar.barId;
    EXPECT_TRUE(fake->ChooseMenuItem(id)) << "bar " << fake->menuBar.barId;
    std::vector<std::uint32_t> topics;
    for (const auto& shown : fake->shownHelp) {
      EXPECT_EQ(shown.file, installed.Path() + kHelpFileName);
      topics.push_back(shown.topic);
    }
    return topics;
  }
  using Topics = std::vector<std::uint32_t>;

  test::TempDir installed;
};

TEST_P(HelpTopicTest, EveryModeShowsItsTopic) {
  AppContext& app = App();
  EXPECT_EQ(Help(), Topics{0});

  const struct {
    const char* file;
    int mode;
  } coursewares[] = {
      {"listening.lrx", kModeListening}, {"fables.lrx", kModeReading}, {"words.lrx", kModeVocabulary},
      {"sentences.lrx", kModeSentences}, {"exam.lrx", kModeExam},
  };
  for (const auto& c : coursewares) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(OpenFromLibrary(c.file), 1);
    ASSERT_EQ(app.learningMode, c.mode);
    EXPECT_EQ(Help(), Topics{static_cast<std::uint32_t>(c.mode)});
  }

  // Over the look-up overlay of the exam page, the dictionary's topic.
  ASSERT_EQ(HandleCommand(&app, 32789), 2);  // "查词/撤销": the words of the line
  fake->KeyDown(VK_RETURN);                  // looks the selected word up
  ASSERT_EQ(app.lookupOverlayState, 2);
  EXPECT_EQ(Help(), Topics{3});
  ASSERT_TRUE(fake->PressLeftSoftKey());  // "返回" closes the overlay
  ASSERT_EQ(app.lookupOverlayState, 0);
  EXPECT_EQ(Help(), Topics{6});

  ASSERT_TRUE(fake->PressLeftSoftKey());  // home
  SwitchMode(&app, kModeDictionary, 1);
  fake->DispatchAll();
  ASSERT_EQ(app.learningMode, kModeDictionary);
  EXPECT_EQ(Help(), Topics{3});
}

TEST_P(HelpTopicTest, NothingShowsWithoutTheHelpFile) {
  fake->installedDataFolder = installed.Path() + "missing/";
  EXPECT_EQ(Help(), Topics{});
  fake->installedDataFolder.clear();
  EXPECT_EQ(Help(), Topics{});
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, HelpTopicTest,
                         ::testing::Values(ProgramCase{"lrxppc", PocketPcProfile},
                                           ProgramCase{"lrxsp", SmartphoneProfile}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lrx
