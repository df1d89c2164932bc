/*
 * Checks which command ids HandleCommand keeps on its common path and which it passes on to the
 * current mode's Command handler, and that this depends on the mode as well as the id.
 * RecordCommand stands in as that handler. Each case starts from a fresh AppContext and an emptied
 * g_modeCommands, so the list holds exactly what one call forwarded. A fake platform with a main
 * window is set up first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "platform/fake/FakePlatform.h"

namespace lrx {
namespace {

std::vector<int> g_modeCommands;
// Answers 1 so that the caller sees the command as handled by the mode.
int RecordCommand(AppContext*, int command) {
  g_modeCommands.push_back(command);
  return 1;
}

// Which ids the common path keeps and which go on to the mode, by mode.
TEST(HandleCommand, HomeOnlyCommandsAndTheListeningModesOwnChoiceGoToTheMode) {
  FakePlatform fake;
  SetPlatform(&fake);
  ASSERT_TRUE(fake.CreateMainWindow(u"t", 480, 536, [](const Message&) { return std::intptr_t{0}; }));
  struct Case {
    int mode;
    int command;
    bool toMode;
  } cases[] = {
      {kModeReading, 40032, true},   {kModeReading, 40091, true},  {kModeReading, 32773, true},
      {kModeListening, 32772, true}, {kModeExam, 32775, true},     {kModeListening, 11, true},
      {kModeReading, 40072, false},  {kModeReading, 40035, false}, {kModeVocabulary, 40108, false},
      {kModeSentences, 11, false},   {kModeReading, 88888, false},
  };
  for (const Case& c : cases) {
    AppContext app;
    app.learningMode = static_cast<std::uint8_t>(c.mode);
    app.handlers.Command = RecordCommand;
    g_modeCommands.clear();
    HandleCommand(&app, c.command);
    EXPECT_EQ(g_modeCommands, c.toMode ? std::vector<int>{c.command} : std::vector<int>{})
        << c.mode << " " << c.command;
  }
  // None of the cases, whether forwarded or kept, may raise a message box.
  EXPECT_TRUE(fake.TakeBoxes().empty());
  fake.DestroyMainWindow();
  SetPlatform(nullptr);
}

}  // namespace
}  // namespace lrx
