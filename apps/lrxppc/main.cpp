// The Pocket PC (480x640) program.
#include <QApplication>

#include "modes/Profile.h"
#include "platform/qt/QtFontEngine.h"
#include "platform/qt/QtPlatform.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
  int code = 0;
  {
    QApplication application(argc, argv);
    lrx::QtFontEngine::InstallSongSubstitutions();
    lrx::SetCurrentProfile(lrx::PocketPcProfile());
    lrx::QtPlatform platform;
    lrx::SetPlatform(&platform);
    code = lrx::RunProgram(lrx::CurrentProfile(), platform, argc, argv);
    lrx::SetPlatform(nullptr);
  }
  lrx::EndProcess(code);
}
