// The search hit list keeps each hit's match in view: the dialog marks the
// match in every hit sentence it lists, and a row too narrow for the sentence
// shows the match with the words around it (TextAroundMark).
#include <gtest/gtest.h>

#include <string>

#include "engine/FileIO.h"
#include "fixtures/DemoLibrary.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/TextAroundMark.h"
#include "platform/fake/FakeDialogHost.h"
#include "platform/fake/FakePlatform.h"
#include "shell/ListChooserDialog.h"
#include "shell/ShellState.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

// One pixel a UTF-16 unit, "…" included.
int Units(std::u16string_view text) { return static_cast<int>(text.size()); }

TEST(TextAroundMark, ShowsTheMarkWithWholeWordsEitherSideInsideTheWidth) {
  const std::u16string shouted =
      u"He rushed down towards the village calling out \"Wolf, Wolf,\" and the villagers came.";
  const std::u16string chinese = u"他跑向村子，大喊：“狼来了！狼来了！”村民们都跑出来帮他。";
  const std::u16string wide = u"\U00020000\U00020000Wolf";  // two characters outside the 16-bit range
  struct Case {
    std::u16string text;
    std::u16string mark;  // its first occurrence is marked
    int width;
    std::u16string shown;
  } cases[] = {
      {u"Wolf, Wolf!", u"Wolf", 20, u"Wolf, Wolf!"},  // it all fits
      {shouted, u"Wolf", 30, u"…calling out \"Wolf, Wolf,\"…"},
      {u"Wolf came out of the forest", u"Wolf", 12, u"Wolf came…"},
      {u"and the boy cried Wolf", u"Wolf", 12, u"…cried Wolf"},
      // No spaces: a character at a time, before and after in turn.
      {chinese, u"狼来了", 12, u"…大喊：“狼来了！狼来…"},
      // A mark wider than the row: its start.
      {u"xx abcdefghij", u"abcdefghij", 6, u"…abcd…"},
      {u"abcdefghij", u"a", 1, u"a…"},  // at least its first character
      // A character of two units stays whole.
      {wide, u"Wolf", 7, u"…\U00020000Wolf"},
  };
  for (const Case& c : cases) {
    const std::size_t at = c.text.find(c.mark);
    ASSERT_NE(at, std::u16string::npos);
    const std::u16string shown =
        TextAroundMark(c.text, static_cast<int>(at), static_cast<int>(c.mark.size()), c.width, Units);
    EXPECT_EQ(shown, c.shown) << c.width;
    if (c.width > 1) {
      EXPECT_LE(Units(shown), c.width);
    }
  }
  // No mark, or one outside the text: the text as it is, for the list to cut.
  for (const auto& [start, length] : {std::pair{-1, 4}, std::pair{0, 0}, std::pair{11, 2}, std::pair{40, 1}})
    EXPECT_EQ(TextAroundMark(u"Wolf, Wolf!", start, length, 5, Units), u"Wolf, Wolf!") << start << " " << length;
}

class SearchHitMarks : public ::testing::Test, protected test::LibraryProgram {};

TEST_F(SearchHitMarks, EveryHitMarksTheMatchInItsSentence) {
  ASSERT_TRUE(DemoFablesCourseware().WriteTo(library + "fables.lrx"));
  ASSERT_TRUE(StartProgram(SmartphoneProfile()));
  ASSERT_EQ(OpenFromLibrary("fables.lrx"), 1);
  struct Case {
    std::u16string query;
    bool allChapters;
    std::size_t hits;
  } cases[] = {
      {u"Wolf", true, 3},
      {u"狼来了", true, 2},  // the translations
      {u"the", false, 3},    // this chapter only; twice in a sentence
  };
  for (const Case& c : cases) {
    std::vector<FakeDialogWindow::Item> items;
    fake->dialogs.scripts.push_back([&](FakeDialogWindow& w) {
      w.Type(IDC_SEARCH_TEXT, c.query);
      if (c.allChapters) w.Click(IDC_SEARCH_ALL);
      w.PressEnter();
      items = w.Find(IDC_CHOOSER_LIST)->items;
    });
    HandleCommand(&App(), CMD_SEARCH);
    fake->DispatchAll();
    ASSERT_EQ(items.size(), c.hits) << ToUtf8(c.query);
    for (const FakeDialogWindow::Item& item : items) {
      ASSERT_GE(item.markStart, 0) << ToUtf8(item.text);
      EXPECT_EQ(item.text.substr(static_cast<std::size_t>(item.markStart), static_cast<std::size_t>(item.markLength)),
                c.query)
          << ToUtf8(item.text);
      // The first occurrence in the sentence.
      EXPECT_EQ(item.text.find(c.query), static_cast<std::size_t>(item.markStart)) << ToUtf8(item.text);
    }
  }
}

TEST_F(SearchHitMarks, OtherListsMarkNothing) {
  ASSERT_TRUE(DemoFablesCourseware().WriteTo(library + "fables.lrx"));
  ASSERT_TRUE(StartProgram(SmartphoneProfile()));
  ASSERT_EQ(OpenFromLibrary("fables.lrx"), 1);
  HandleCommand(&App(), CMD_ADD_BOOKMARK);
  fake->TakeBoxes();
  for (int command : {CMD_CHAPTERS, CMD_BOOKMARKS}) {
    std::vector<FakeDialogWindow::Item> items;
    fake->dialogs.scripts.push_back([&](FakeDialogWindow& w) { items = w.Find(IDC_CHOOSER_LIST)->items; });
    HandleCommand(&App(), command);
    fake->DispatchAll();
    ASSERT_FALSE(items.empty()) << command;
    for (const FakeDialogWindow::Item& item : items) EXPECT_EQ(item.markStart, -1) << command;
  }
}

}  // namespace
}  // namespace lrx
