#include "modes/OpenCourseware.h"

#include <sys/stat.h>

#include "engine/CoursewareFile.h"
#include "engine/CoursewarePackage.h"
#include "engine/FileMove.h"
#include "modes/AppContext.h"
#include "modes/CoursewareRef.h"
#include "modes/DictionaryView.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/LookupOverlay.h"
#include "modes/ModeFramework.h"
#include "modes/ShellOperations.h"
#include "modes/StorageSearch.h"

namespace lrx {
namespace {

constexpr int kTextMoveQuestion = 3;
constexpr int kTextOperationFailed = 24;
constexpr std::size_t kReportChars = 100;  // the failure message, with its terminator

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWithIgnoringCase(const std::string& s, const char* ext) {
  std::size_t e = std::char_traits<char>::length(ext);
  if (s.size() < e) return false;
  for (std::size_t i = 0; i < e; ++i) {
    char a = s[s.size() - e + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != ext[i]) return false;
  }
  return true;
}

// Runs SwitchMode without letting it record the open courseware as the
// leaving mode's last one.
void SwitchModeWithoutRecording(AppContext* app, int mode) {
  std::uint8_t kind = app->openCourseware.kind;
  app->openCourseware.kind = 0;
  SwitchMode(app, mode, 0);
  app->openCourseware.kind = kind;
}

void SelectCoursewareScript(AppContext* app);

// Lets go of the player's courseware audio.
void ReleaseCoursewareAudio(AppContext* app) {
  SetPlayback(app, 0);
  StopPlayerAndReleaseSource(app, app->coursewareAudio);
  app->coursewareAudio = nullptr;
  app->playerSource = nullptr;
  app->playbackState = kPlaybackNone;
}

// After a failed opening: nothing is open, the mode the learner was in is
// entered again and the courseware that was open there is opened again (it
// was let go with its records written, so it comes back where it was).
void ReturnToPrevious(AppContext* app, int previousMode, const CoursewareRef* previous) {
  app->openCourseware.kind = 0;
  app->coursewareNumber = 0;
  SwitchModeWithoutRecording(app, previousMode);
  if (previous && previous->kind != 0) {
    CoursewareRef again = *previous;
    OpenCourseware(app, &again, 1);
  }
}

}  // namespace

int OpenCourseware(AppContext* app, CoursewareRef* ref, int anyKind) {
  return OpenCoursewareAt(app, ref, CoursewareRef::FilePath(ref), anyKind);
}

int OpenCoursewareAt(AppContext* app, CoursewareRef* ref, const std::string& path, int anyKind) {
  if (!app || !ref || ref->kind == 0) return 1;
  const int previousMode = app->learningMode;
  // The courseware open now, to come back to when this one fails.
  CoursewareRef previous;
  if (app->coursewareFile && CoursewareFile::IsOpen(app->coursewareFile)) previous = app->openCourseware;
  std::uint8_t expected = anyKind ? 0 : app->learningMode;

  FileHandle h = OpenFileForWriting(path);
  if (h == kInvalidFile) return 1;
  std::uint32_t base = 0;
  CoursewareHeader header;
  int check = CheckCoursewareHeader(h, &expected, ref->kind == 2 ? &base : nullptr, &header);
  if (check == 1 && (header.Kind() == kKindDictionary || header.Kind() == kKindWordVoice)) check = -2;
  if (check != 1) {
    CloseFile(h);
    return check;
  }
  SeekFile(h, 0);

  // The look-up overlay holds the mode's slots: give them back first, so that
  // the mode itself lets its courseware go.
  if (app->lookupOverlayState != 0) CloseLookupOverlay(app, 1);
  if (app->coursewareFile && app->coursewareFile->handle != kInvalidFile && app->handlers.CoursewareChanged)
    app->handlers.CoursewareChanged(app, 0);

  SwitchModeWithoutRecording(app, header.Kind());

  int loaded = CoursewareFile::LoadHeader(h, ref->kind == 2, &app->coursewareFile);
  if (loaded != 0) {
    CloseFile(h);
    // No stale reference or number remains.
    ReturnToPrevious(app, previousMode, &previous);
    return loaded;
  }

  CoursewareRef::CopyTo(ref, &app->openCourseware);
  app->coursewareNumber = header.Number();

  ReleaseCoursewareAudio(app);
  if (app->modeUsesAudio) {
    app->coursewareAudio = OpenMp3Source(app, &app->openCourseware);
    if (app->coursewareAudio) {
      app->playerSource = PreparePlayer(app->coursewareAudio, app->speed);
      app->playbackState = app->playerSource ? kPlaybackPaused : kPlaybackNone;
    }
  }

  SelectCoursewareScript(app);
  app->coursewareRefused = 0;
  if (app->handlers.CoursewareChanged) app->handlers.CoursewareChanged(app, 1);
  app->redrawMask = kRedrawAll;
  if (app->coursewareRefused) {
    // The kind's reader refused the contents: the file is closed without a
    // record written, and the opening fails like one that cannot be read.
    app->coursewareRefused = 0;
    CoursewareFile::Close(app->coursewareFile);
    ReleaseCoursewareAudio(app);
    ReturnToPrevious(app, previousMode, &previous);
    return 1;
  }
  UpdateTitle(app);
  return 0;
}

int OpenCoursewareByPath(AppContext* app, CoursewareRef* work, const std::string& path) {
  if (!app || !work || app->modalFlag) return 1;
  if (!CoursewareRef::FromPath(path, work)) return 1;
  return OpenCoursewareAt(app, work, path, 1);
}

bool MoveCoursewareToLibrary(AppContext* app, const std::string& path, CoursewareRef* work, std::string* destination) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash + 1 >= path.size()) return false;
  std::string name = path.substr(slash + 1);
  std::string library;
  if (!GetLibraryFolder(app, &library)) return false;
  *destination = library + name;
  if (!CoursewareRef::FromPath(*destination, work)) return false;  // would not fit the reference

  // The companion audio goes first: a move cut short (the program killed
  // while it copies to another file system) never leaves the courseware in
  // the library without its audio, and moving the courseware again brings
  // it to the audio that went ahead.
  std::string audio, audioDestination;
  std::size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && dot > slash) {
    std::size_t destinationDot = destination->find_last_of('.');
    for (const char* ext : {"mp3", "amr"}) {
      if (!FileExists(path.substr(0, dot + 1) + ext)) continue;
      audio = path.substr(0, dot + 1) + ext;
      audioDestination = destination->substr(0, destinationDot + 1) + ext;
      break;
    }
  }
  // A failure of the audio's move is ignored.
  const bool audioMoved = !audio.empty() && MoveFileNoReplace(audio, audioDestination) == kMoved;

  int moved = MoveFileNoReplace(path, *destination);
  if (moved == kMoveFailed) {
    // The courseware stays where it is: its audio goes back to it.
    if (audioMoved) MoveFileNoReplace(audioDestination, audio);
    return false;
  }
  return true;  // kMoveTargetExists: the library's file is used
}

void RemoveCutMoveLeftovers(std::chrono::system_clock::time_point startedAt) {
  ForEachStorageLocation(
      [](const std::string& folder, int, void* user) {
        RemoveMoveLeftovers(folder, *static_cast<std::chrono::system_clock::time_point*>(user));
        return 0;  // every location
      },
      &startedAt);
}

int MoveAndOpenCourseware(AppContext* app, const std::string& path) {
  CoursewareRef work;
  std::string destination;
  if (!MoveCoursewareToLibrary(app, path, &work, &destination)) {
    OpenCoursewareByPath(app, &work, path);
    return 0;  // reported as a failure although the courseware may be open
  }
  work.kind = 1;
  return OpenCoursewareAt(app, &work, destination, 1) == 0 ? 1 : 0;
}

int OpenCoursewareOrPackage(AppContext* app, const std::string& path) {
  // Something must come before the extension.
  if (!app || path.size() <= 4 || !FileExists(path)) return 0;
  CoursewareRef work;
  if (EndsWithIgnoringCase(path, ".lrx")) {
    if (IsOutsideLibraryFolder(app, path) && ShowMessageBox(InterfaceText(kTextMoveQuestion), 2))
      return MoveAndOpenCourseware(app, path);
    return OpenCoursewareByPath(app, &work, path) == 0 ? 1 : 0;
  }
  if (EndsWithIgnoringCase(path, ".mp3")) {
    // A courseware appended to the MP3 file opens where the file is (it is
    // the learner's audio as well); a file without one is refused.
    if (!CoursewareRef::FromPath(path, &work)) return 0;
    work.kind = 2;
    return OpenCoursewareAt(app, &work, path, 1) == 0 ? 1 : 0;
  }
  if (!IsPackagePath(path)) return 0;

  CoursewarePackage* package = OpenCoursewarePackage(path);
  if (!package) return 0;
  int result = 0;
  std::string library;
  if (GetLibraryFolder(app, &library)) {
    PackageUnpacking unpacking;
    if (unpacking.Begin(package, library, true)) {
      RunUnpackingDialog(app, &unpacking, FromUtf8(path.substr(path.find_last_of('/') + 1)));
      switch (unpacking.state()) {
        case PackageUnpacking::State::kDone:
          result = 1;
          if (!package->path.empty()) result = OpenCoursewareByPath(app, &work, package->path) == 0 ? 1 : 0;
          break;
        case PackageUnpacking::State::kRunning:
          // The learner stopped it: nothing of it stays, and nothing is
          // reported.
          unpacking.Stop();
          result = 1;
          break;
        default: break;
      }
    }
  }
  CloseCoursewarePackage(package);
  return result;
}

bool IsPackagePath(const std::string& path) { return EndsWithIgnoringCase(path, ".lrp"); }

bool OpensWithoutAsking(AppContext* app, const std::string& path) {
  if (!FileExists(path)) return false;
  if (EndsWithIgnoringCase(path, ".mp3")) return true;
  return EndsWithIgnoringCase(path, ".lrx") && !IsOutsideLibraryFolder(app, path);
}

void ReportFailedOpening(std::u16string_view path) {
  std::size_t slash = path.find_last_of(u'/');
  if (slash == std::u16string::npos) return;
  ReportFailure(PathForDisplay(path.substr(slash + 1)));
}

void ReportFailure(std::u16string_view shown) {
  std::u16string tail = InterfaceText(kTextOperationFailed);
  std::u16string name(shown);
  std::size_t room = kReportChars - 1 - 1 - tail.size();
  if (name.size() > room) name.resize(room);
  std::u16string text = name + u"\n" + tail;
  ShowWarningBox(text.c_str());
}

int OpenPathOrReport(AppContext* app, const std::string& path) {
  if (!app) return 0;
  // A path that arrives while a dialog or message box is up is dropped.
  if (app->modalFlag) return 1;
  // A path that a reference cannot keep is refused before anything is asked,
  // moved or unpacked, never opened as another.
  if (IsUtf8Path(path) && OpenCoursewareOrPackage(app, path) == 1) return 1;
  ReportFailedOpening(FromUtf8(path));
  return 0;
}

int OpenPathOrReport(AppContext* app, const char16_t* path, int length) {
  if (!app || !path) return 0;
  if (length <= 0) length = static_cast<int>(std::char_traits<char16_t>::length(path));
  if (app->modalFlag) return 1;
  const std::u16string_view wide(path, static_cast<std::size_t>(length));
  // A path that names no file as it stands (bytes that are not UTF-8, marked
  // by the later start's conversion) is refused, never opened as another.
  std::string native;
  if (PathFromUtf16(wide, &native)) return OpenPathOrReport(app, native);
  ReportFailedOpening(wide);
  return 0;
}

int PronounceWord(AppContext* app, const char16_t* word, int length, int play) {
  if (!app) return 0;
  if (word && !FindWordPronunciation(app, word, length)) return 0;
  if (!play) return 1;
  AudioSegment* segment = &app->audioRanges.pronunciation;
  if (segment->endMs == 0 || !app->pronunciationAudio) return 0;
  // The courseware audio stays open; its mode gives it back to the player
  // before it plays a sentence again.
  if (app->playerSource != app->pronunciationAudio) app->playerSource = PreparePlayer(app->pronunciationAudio, 0);
  PlaySegment(app, segment, 1);
  return 1;
}

namespace {
void SelectCoursewareScript(AppContext* app) {
  if (app->coursewareFile) app->bitmapFont.Select(app->coursewareFile->scriptKind);
}
}  // namespace

}  // namespace lrx
