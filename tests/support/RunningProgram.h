#pragma once
// The whole program (the Pocket PC one unless another profile is given) on a
// fresh fake platform, for tests that drive it from start-up to exit.
#include <memory>
#include <string>
#include <vector>

#include "fixtures/TempFiles.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"

namespace lrx::test {

// Starts the program with the documents and data folders given; the dialogs
// and message boxes of the start are cleared. Null when the start fails.
// The profile becomes the current one.
std::unique_ptr<FakePlatform> StartProgramOnFake(const std::string& documents, const std::string& data,
                                                 const Profile& profile = PocketPcProfile());
// Starts the program (StartProgram) on the platform given with these
// arguments after the program's name; StartProgram's result.
int StartProgramWithArguments(const Profile& profile, FakePlatform& fake, std::vector<std::string> args);
// Closes the main window (the program's shut-down), removes the platform and
// makes the Pocket PC profile current again.
void StopProgramOnFake(std::unique_ptr<FakePlatform>& fake);
// Fills the running program's back buffer with the sentinel colour, then has
// the current view draw all of itself into it; returns the back buffer.
const Surface& PaintWholeViewOver(ColorRef sentinel);

// The program on a fake platform over documents and data folders of its own,
// with the library folder ("Lexora/" in the documents) made for the test to
// fill before it starts the program. Mixed into test fixtures; the program is
// stopped before the folders go.
struct LibraryProgram {
  LibraryProgram();
  ~LibraryProgram();
  LibraryProgram(const LibraryProgram&) = delete;
  LibraryProgram& operator=(const LibraryProgram&) = delete;

  // Starts the program (StartProgramOnFake); false when the start fails.
  bool StartProgram(const Profile& profile);
  // Opens a courseware of the library as a command line would
  // (OpenPathOrReport) and dispatches what follows; the opening's result.
  int OpenFromLibrary(const std::string& name);

  TempDir docs, data;
  std::string library;
  std::unique_ptr<FakePlatform> fake;
};

}  // namespace lrx::test
