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
#include "modes/WebLinks.h"
#include "shell/CoursewareListDialog.h"
#include "shell/DictionarySettingsDialog.h"
#include "shell/Glue.h"
#include "shell/MainWindow.h"
#include "shell/MenuBars.h"

namespace lrx {

// --- device identity ----------------------------------------

void GetDeviceSerialNumber(AppContext*) {}
void ParseDeviceIdentity(AppContext*, const void*, int) {}

// --- web links and help --------------------------------------------------------------

// The links of the courseware service are not built yet: nothing is opened.
void OpenWebPage(AppContext*, const char16_t*) {}
// The help viewer is not in the program yet: nothing is opened.
void ShowHelpTopic(AppContext*, std::uint32_t) {}

}  // namespace lrx
