// Stand-ins for operations whose modules are not in the program yet. Each one
// is safe: it shows, plays and opens nothing it was not asked to. A module that
// provides the operation removes its stand-in from this file.
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "media/HelpTopic.h"
#include "media/SerialNumber.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/CoursewareCatalog.h"
#include "modes/DictionaryView.h"
#include "modes/GlobalCommands.h"
#include "modes/InterfaceTexts.h"
#include "modes/ListeningView.h"
#include "modes/LookupOverlay.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/ReadingView.h"
#include "modes/VocabularyView.h"
#include "modes/WebLinks.h"
#include "shell/CoursewareListDialog.h"
#include "shell/DictionarySettingsDialog.h"
#include "shell/Glue.h"
#include "shell/MainWindow.h"
#include "shell/MenuBars.h"

namespace lrx {


// --- the learning views (until each view lands) ------------------------------------
// A view that is not in the program yet: entering it tells the learner so and
// fails, and the mode switch falls back to home.

namespace {

int UnavailableViewInit(AppContext*, int enter) {
  if (!enter) return 0;
  ShowMessageBox(u"此功能尚未提供", 0);
  return 1;
}

void InstallUnavailableView(AppContext* app) { app->handlers.Init = UnavailableViewInit; }

}  // namespace

void InstallVocabularyView(AppContext* app) { InstallUnavailableView(app); }
int IsHiddenWordLine(AppContext*, int) { return 0; }
int InstallDictionaryView(AppContext* app, int) {
  InstallUnavailableView(app);
  return 1;
}

// No dictionary is configured until the dictionary view can read its settings.
int CheckDictionarySettings(AppContext*) { return 0; }
void FreeDictionaryState(AppContext*, int) {}
// No pronunciation library can be read yet.
int FindWordPronunciation(AppContext*, const char16_t*, int) { return 0; }
int OpenLookupOverlay(AppContext*, const char16_t*, int) { return 0; }
void CloseLookupOverlay(AppContext* app, int) { app->lookupOverlayState = 0; }

// --- device identity ----------------------------------------

void GetDeviceSerialNumber(AppContext*) {}
void ParseDeviceIdentity(AppContext*, const void*, int) {}

// --- shell: menu bars and dialogs ------------------------------------------------

void RunDictionarySettingsDialog(AppContext*) {}

// --- the dictionary's pages, web links and help --------------------------------------

// The dictionary view is not in the program yet: it is never on its entry page.
int SwitchToWordList(AppContext*) { return 0; }
// The links of the courseware service are not built yet: nothing is opened.
void OpenWebPage(AppContext*, const char16_t*) {}
// The help viewer is not in the program yet: nothing is opened.
void ShowHelpTopic(AppContext*, std::uint32_t) {}

}  // namespace lrx
