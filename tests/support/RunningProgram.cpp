/*
 * Start and stop the shell program on a FakePlatform, paint the view into the back buffer, and
 * give fixtures a library folder. StartProgramOnFake sets the profile and folders, starts the
 * program, drains its messages and discards the dialog runs and boxes from start-up.
 * StopProgramOnFake destroys the window, drains, removes the platform and restores the PocketPc
 * profile.
 */
#include "tests/support/RunningProgram.h"

#include <sys/stat.h>

#include "engine/FileIO.h"
#include "modes/OpenCourseware.h"

#include "modes/AppContext.h"
#include "modes/Profile.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/ShellState.h"

namespace lrx::test {

int StartProgramWithArguments(const Profile& profile, FakePlatform& fake, std::vector<std::string> args) {
  std::string name = profile.program;
  // argv[0] is the program name. args is taken by value, so its buffers outlive the call, and the
  // count excludes the closing null.
  std::vector<char*> argv{name.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return lrx::StartProgram(profile, fake, static_cast<int>(argv.size() - 1), argv.data());
}

std::unique_ptr<FakePlatform> StartProgramOnFake(const std::string& documents, const std::string& data,
                                                 const Profile& profile) {
  SetCurrentProfile(profile);
  auto fake = std::make_unique<FakePlatform>();
  fake->documentsFolder = documents;
  fake->dataFolder = data;
  char name[] = "lrx";
  char* argv[] = {name, nullptr};
  if (StartProgram(profile, *fake, 1, argv) != 0) {
    SetPlatform(nullptr);
    return nullptr;
  }
  fake->DispatchAll();
  fake->dialogs.runs.clear();
  fake->TakeBoxes();
  return fake;
}

void StopProgramOnFake(std::unique_ptr<FakePlatform>& fake) {
  if (!fake) return;
  fake->DestroyMainWindow();
  fake->DispatchAll();
  SetPlatform(nullptr);
  fake.reset();
  SetCurrentProfile(PocketPcProfile());
}

const Surface& PaintWholeViewOver(ColorRef sentinel) {
  Surface& back = Shell().backBuffer;
  // Every pixel is set to the sentinel first, so any pixel the render leaves untouched still shows
  // it.
  for (auto& p : back.pixels) p = Surface::ToArgb(sentinel);
  App().redrawMask = kRedrawAll;
  RenderToBackBuffer();
  return back;
}

// The library is the documents folder's Lexora/, made before any program starts.
LibraryProgram::LibraryProgram() : library(docs.Path() + "Lexora/") { mkdir(library.c_str(), 0755); }

LibraryProgram::~LibraryProgram() { StopProgramOnFake(fake); }

bool LibraryProgram::StartProgram(const Profile& profile) {
  fake = StartProgramOnFake(docs.Path(), data.Path(), profile);
  return fake != nullptr;
}

int LibraryProgram::OpenFromLibrary(const std::string& name) {
  // Returns OpenPathOrReport's result after dispatching the messages the open posted.
  const int opened = OpenPathOrReport(&App(), FromUtf8(library + name).c_str(), 0);
  fake->DispatchAll();
  return opened;
}

}  // namespace lrx::test
