// Stand-ins for operations whose modules are not in the program yet. Each one
// is safe: it shows, plays and opens nothing it was not asked to. A module that
// provides the operation removes its stand-in from this file.
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "media/SerialNumber.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/DictionaryView.h"
#include "modes/ExamView.h"
#include "modes/GlobalCommands.h"
#include "modes/InterfaceTexts.h"
#include "modes/ListeningView.h"
#include "modes/LookupOverlay.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/PendingOperations.h"
#include "modes/ReadingView.h"
#include "modes/VocabularyView.h"
#include "modes/WebLinks.h"
#include "shell/CoursewareListDialog.h"
#include "shell/DictionarySettingsDialog.h"
#include "shell/Glue.h"
#include "shell/MenuBars.h"

namespace lrx {

// --- configuration file and interface texts (until the configuration module lands) ---

void LoadOrSaveModeSettings(AppContext* app, int load) {
  if (app->configFile == kInvalidFile || app->learningMode == 0 || app->learningMode > 6) return;
  const off_t at = kModeSettingsOffset + 12 * app->learningMode;
  if (load) {
    if (::pread(app->configFile, app->modeSettings.bytes, 12, at) != 12) app->modeSettings = ModeSettings{};
  } else {
    (void)!::pwrite(app->configFile, app->modeSettings.bytes, 12, at);
  }
}

void LoadOrSaveLastCourseware(AppContext* app, CoursewareRef* ref, int mode, int load) {
  if (app->configFile == kInvalidFile || mode < 0 || mode > 7) return;
  const off_t at = kLastCoursewareOffset + 200 * mode;
  std::uint8_t bytes[kCoursewareRefBytes] = {};
  if (load) {
    *ref = CoursewareRef{};
    if (::pread(app->configFile, bytes, sizeof bytes, at) != static_cast<ssize_t>(sizeof bytes)) return;
    const int kind = bytes[0];
    const int length = bytes[1];
    if (kind == 0 || kind > 2 || length == 0 || length > kCoursewareRefMaxPath) return;
    char16_t path[92] = {};
    for (int i = 0; i < 92; ++i) path[i] = static_cast<char16_t>(bytes[4 + 2 * i] | (bytes[5 + 2 * i] << 8));
    for (int i = 0; i < length; ++i) {
      if (path[i] == 0) return;
    }
    if (path[length] != 0) return;
    ref->kind = static_cast<std::uint8_t>(kind);
    ref->pathLength = static_cast<std::uint8_t>(length);
    std::memcpy(ref->path, path, sizeof path);
    return;
  }
  bytes[0] = ref->kind;
  bytes[1] = ref->pathLength;
  std::size_t n = 4;
  if (ref->kind != 0) {
    for (int i = 0; i < 92; ++i) {
      bytes[4 + 2 * i] = static_cast<std::uint8_t>(ref->path[i] & 0xFF);
      bytes[5 + 2 * i] = static_cast<std::uint8_t>(ref->path[i] >> 8);
    }
    n = sizeof bytes;
  }
  (void)!::pwrite(app->configFile, bytes, n, at);
}

const char16_t* InterfaceText(int index) {
  switch (index) {
    case 19: return u"请先在主界面\"珑典设置\"字典课件!";
    case 20: return u"请先在主界面设置字典！";
    case 28: return u"打开配置文件失败！";
    case 29: return u"内存不足！";
    default: return u"";
  }
}

// --- the courseware record and file helpers (until the courseware module lands) ---

CoursewareFile* CoursewareFile::Allocate(std::uint32_t size) {
  if (size <= kCoursewareFixedFieldsSize) return nullptr;
  auto* record = new (std::nothrow) CoursewareFile;
  if (record == nullptr) return nullptr;
  record->area.reset(new (std::nothrow) std::uint8_t[size - kCoursewareFixedFieldsSize]);
  if (!record->area) {
    delete record;
    return nullptr;
  }
  record->allocatedSize = size;
  return record;
}

void CoursewareFile::Destroy(CoursewareFile* record) {
  if (record == nullptr) return;
  Close(record);
  delete record;
}

bool CoursewareFile::IsOpen(const CoursewareFile* record) {
  return record != nullptr && record->handle != kInvalidFile;
}

void CoursewareFile::Close(CoursewareFile* record) {
  if (record == nullptr || record->handle == kInvalidFile) return;
  ::close(record->handle);
  record->handle = kInvalidFile;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// --- line layout and bitmap font (until their operations land) ----------------

bool PendingLineLayoutInit(LineLayout*, std::uint32_t) { return true; }
void PendingBitmapFontSetContext(BitmapFont*, int, int, AppContext*) {}
void PendingBitmapFontSelect(BitmapFont*, int) {}
void PendingBitmapFontInitDrawOps(BitmapFont*, int) {}
void PendingBitmapFontSetTrimFlag(BitmapFont*, int) {}
bool PendingBitmapFontMapBack(BitmapFont*, int*, int*) { return false; }

// Operations of the mode framework that need the line-layout engine.
int TapWord(AppContext*, LineLayout*, int, int, int, WordSpans*) { return 0; }
int HitTestTextScroll(AppContext*, LineLayout*, int, int) { return 0; }
int MoveWordSelection(AppContext*, LineLayout*, WordSpans*, int) { return 0; }
int HandleScrollBar(AppContext*) { return 0; }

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

void InstallListeningView(AppContext* app) { InstallUnavailableView(app); }
void InstallReadingView(AppContext* app, int) { InstallUnavailableView(app); }
void InstallVocabularyView(AppContext* app) { InstallUnavailableView(app); }
AppContext* InstallExamView(AppContext* app) {
  InstallUnavailableView(app);
  return app;
}
int InstallDictionaryView(AppContext* app, int) {
  InstallUnavailableView(app);
  return 1;
}

// No dictionary is configured until the dictionary view can read its settings.
int CheckDictionarySettings(AppContext*) { return 0; }
void FreeDictionaryState(AppContext*, int) {}
int OpenLookupOverlay(AppContext*, const char16_t*, int) { return 0; }
void CloseLookupOverlay(AppContext* app, int) { app->lookupOverlayState = 0; }

// --- opening coursewares, device identity ----------------------------------------

int OpenCourseware(AppContext*, CoursewareRef*, int) { return 1; }
int OpenPathOrReport(AppContext*, const char16_t*, int) { return 0; }
void GetDeviceSerialNumber(AppContext*) {}
void ParseDeviceIdentity(AppContext*, const void*, int) {}

// --- shell: menu bars and dialogs ------------------------------------------------

int ShowModeChrome(AppContext*, int) { return 1; }
int RunCoursewareListDialog(AppContext*, int) { return 6; }
void RunDictionarySettingsDialog(AppContext*) {}

// --- global commands: none handled yet; every command goes to the mode ------------

bool HandleGlobalCommand(AppContext*, int, int*) { return false; }

}  // namespace lrx
