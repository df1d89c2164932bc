// The Pocket PC program: 480x640, or another screen with --profile.
#include <QApplication>

#include "modes/Profile.h"
#include "platform/qt/QtFontEngine.h"
#include "platform/qt/QtPlatform.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
  const lrx::Profile* profile = lrx::TakeProfileOption("lrxppc", argc, argv);
  // Without a usable profile the program stops with code 2, before any Qt object is made.
  if (!profile) return 2;
  int code = 0;
  {
    // The application exists only inside this block, so it is destroyed before EndProcess is
    // called with the program's result.
    QApplication application(argc, argv);
    if (!lrx::QtFontEngine::InstallSongSubstitutions()) lrx::EndProcess(1);
    lrx::SetCurrentProfile(*profile);
    lrx::QtPlatform platform;
    lrx::SetPlatform(&platform);
    code = lrx::RunProgram(lrx::CurrentProfile(), platform, argc, argv);
    // Cleared while platform still exists, so the global pointer never outlives the object it
    // names.
    lrx::SetPlatform(nullptr);
  }
  lrx::EndProcess(code);
}
