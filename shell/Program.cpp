#include "shell/Program.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/FileIO.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/Platform.h"
#include "shell/FullScreen.h"
#include "shell/MainWindow.h"
#include "shell/PowerNotifications.h"
#include "shell/ProgramFileTypes.h"
#include "shell/ProgramShell.h"
#include "shell/ShellState.h"

namespace lrx {

namespace {

constexpr char16_t kPageFontFace[] = u"宋体";
constexpr char16_t kConfigOpenFailed[] = u"打开配置文件失败！";

template <typename Char>
Char LowerAscii(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c + 32) : c;
}

// Position just after the first case-insensitive occurrence of the ASCII
// extension in [from, text end); npos when there is none.
template <typename Char>
std::size_t FindAfter(std::basic_string_view<Char> text, std::string_view ext, std::size_t from) {
  if (text.size() < ext.size()) return std::basic_string_view<Char>::npos;
  for (std::size_t i = from; i + ext.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < ext.size() && LowerAscii(text[i + k]) == static_cast<Char>(ext[k])) ++k;
    if (k == ext.size()) return i + ext.size();
  }
  return std::basic_string_view<Char>::npos;
}

// The extension and the separator are ASCII, which a character of a path
// never holds in either form, so the text is cut at the same character
// whether it is the system's bytes or UTF-16.
template <typename Char>
std::optional<std::basic_string<Char>> CutAfterCoursewareExtension(std::basic_string_view<Char> text) {
  constexpr std::size_t kNone = std::basic_string_view<Char>::npos;
  if (text.empty()) return std::nullopt;
  // Look in the file name first, so that a folder whose name carries the
  // extension does not cut the path short; then anywhere, as before.
  const std::size_t slash = text.find_last_of(Char('/'));
  const std::size_t nameStart = slash == kNone ? 0 : slash + 1;
  std::size_t end = FindAfter(text, ".lrx", nameStart);
  if (end == kNone) end = FindAfter(text, ".lrp", nameStart);
  // An MP3 file may carry a courseware; only its own name is looked at.
  if (end == kNone) end = FindAfter(text, ".mp3", nameStart);
  if (end == kNone) end = FindAfter(text, ".lrx", 0);
  if (end == kNone) end = FindAfter(text, ".lrp", 0);
  if (end == kNone) return std::nullopt;
  return std::basic_string<Char>(text.substr(0, end));
}

// The two page fonts. Their cells are measured when a view first needs them
// (PageFontMetrics): the home picture needs no page text, and measuring
// would load the page face before it is on the screen.
void CreatePageFonts(AppContext& app, const Profile& profile, FontEngine& fonts) {
  app.largePageFont = fonts.CreateFont(kPageFontFace, profile.largeFontPx, false);
  app.smallPageFont = fonts.CreateFont(kPageFontFace, profile.smallFontPx, false);
  app.headerFont = profile.headerFontPx > 0 ? fonts.CreateFont(kPageFontFace, profile.headerFontPx, false) : kNoFont;
  app.pageFontMetrics[0] = app.pageFontMetrics[1] = FontMetrics{};
  app.pageFontsUnmeasured = true;
}

void DeletePageFonts(AppContext& app, FontEngine& fonts) {
  if (app.largePageFont != kNoFont) fonts.DeleteFont(app.largePageFont);
  if (app.smallPageFont != kNoFont) fonts.DeleteFont(app.smallPageFont);
  if (app.headerFont != kNoFont) fonts.DeleteFont(app.headerFont);
  app.largePageFont = kNoFont;
  app.smallPageFont = kNoFont;
  app.headerFont = kNoFont;
  app.pageFontsUnmeasured = false;
}

// The arguments joined by spaces, as the system's bytes.
std::string CommandLineOf(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc && argv && argv[i]; ++i) {
    if (!joined.empty()) joined += ' ';
    joined += argv[i];
  }
  return joined;
}

// The courseware, package or MP3 file the command line names, cut after its
// extension: the first one when it names several. The arguments are taken in
// order and joined by spaces until the text names one, so that a path given
// as one argument (quoted, or from a file manager) is that argument, and a
// path with spaces given unquoted is still found whole.
std::optional<std::string> FirstCoursewareArgument(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc && argv && argv[i]; ++i) {
    if (argv[i][0] == 0) continue;
    if (!joined.empty()) joined += ' ';
    joined += argv[i];
    if (std::optional<std::string> path = NormaliseCoursewareArgument(joined)) return path;
  }
  return std::nullopt;
}

// A relative path names a file in the folder the program was started in;
// made absolute, it still names that file when it is reported, moved or kept
// as a mode's last courseware.
std::optional<std::string> AbsoluteFromWorkingFolder(std::optional<std::string> path) {
  if (!path || path->empty() || path->front() == '/') return path;
  std::string folder(4096, '\0');
  if (!::getcwd(folder.data(), folder.size())) return path;
  folder.resize(std::char_traits<char>::length(folder.c_str()));
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + *path;
}

}  // namespace

std::optional<std::string> NormaliseCoursewareArgument(std::string_view text) {
  return CutAfterCoursewareExtension(text);
}

std::optional<std::u16string> NormaliseCoursewareArgument(std::u16string_view text) {
  return CutAfterCoursewareExtension(text);
}

const Profile* TakeProfileOption(std::string_view program, int& argc, char** argv) {
  const Profile* chosen = nullptr;
  for (const Profile* p : AllProfiles()) {
    if (program == p->program) {
      chosen = p;  // the reference profile comes first
      break;
    }
  }
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    std::string_view name;
    if (std::strcmp(arg, "--profile") == 0) {
      // A missing name is refused like an unknown one.
      if (i + 1 < argc) name = argv[++i];
    } else if (std::strncmp(arg, "--profile=", 10) == 0) {
      name = arg + 10;
    } else {
      argv[out++] = argv[i];
      continue;
    }
    chosen = FindProfile(program, name);
    if (!chosen) {
      std::string names;
      for (const Profile* p : AllProfiles()) {
        if (program == p->program) names += std::string(names.empty() ? "" : ", ") + p->name;
      }
      std::fprintf(stderr, "%.*s: no profile \"%.*s\" (profiles: %s)\n", static_cast<int>(program.size()),
                   program.data(), static_cast<int>(name.size()), name.data(), names.c_str());
      return nullptr;
    }
  }
  argc = out;
  if (argv) argv[argc] = nullptr;
  return chosen;
}

int StartProgram(const Profile& profile, Platform& platform, int argc, char** argv) {
  SetPlatform(&platform);
  InstallProgramShell();
  ShellState& shell = Shell();
  shell.Reset();

  // A fresh application context.
  AppContext& app = App();
  std::destroy_at(&app);
  std::construct_at(&app);
  shell.app = &app;

  // The path stays the system's bytes up to the file's opening; only the
  // hand-over, a text of the platform, carries it as UTF-16.
  const std::string arguments = CommandLineOf(argc, argv);
  const std::optional<std::string> commandLine = AbsoluteFromWorkingFolder(FirstCoursewareArgument(argc, argv));
  // What a later start hands to the running program: its courseware or
  // package, else the whole command line, so that the running program
  // reports what it cannot open; an argument of less than two characters
  // only brings it to the front. Bytes that are not UTF-8 go over marked, so
  // that the running program refuses the path instead of naming another file
  // (ArgumentToUtf16).
  std::u16string handOver;
  if (commandLine) {
    handOver = ArgumentToUtf16(*commandLine);
  } else if (ArgumentToUtf16(arguments).size() >= 2) {
    handOver = ArgumentToUtf16(AbsoluteFromWorkingFolder(arguments).value_or(arguments));
  }

  ResetFullScreen();
  // One program per data folder: the start that takes the per-user lock runs
  // the program; every other start hands its courseware over to it, waiting
  // while it starts, and ends. Without a lock the dialog start ends at once
  // and any other start tries the running program once.
  const StartClaim claim = platform.ClaimStart(handOver);
  if (claim == StartClaim::kHandedOver || claim == StartClaim::kNotTaken ||
      (claim == StartClaim::kNoLock &&
       (profile.startUp == StartUpKind::kDialog || platform.ForwardToRunningInstance(handOver)))) {
    shell.app = nullptr;
    return claim == StartClaim::kNotTaken ? 1 : kHandedOver;
  }

  CreatePageFonts(app, profile, platform.Fonts());

  const int width = profile.backBufferWidth;
  const int height = profile.backBufferHeight;
  // The window shows the part of the back buffer the views draw in, and
  // covers the screen with the soft keys below it.
  if (!platform.CreateMainWindow(kProductTitle, profile.viewWidth, profile.viewHeight, MainWndProc)) {
    DeletePageFonts(app, platform.Fonts());
    shell.app = nullptr;
    return 1;
  }
  platform.SetScreenSize(profile.screenWidth, profile.screenHeight);

  const std::string folder = platform.DataFolder();
  if (folder.empty()) {
    ShowWarningBox(kConfigOpenFailed);
    DeletePageFonts(app, platform.Fonts());
    platform.DestroyMainWindow();
    shell.app = nullptr;
    return 1;
  }

  // From here on the window's messages reach the modes.
  shell.started = true;
  // What asks or reports about the start's path or a handed-over one waits
  // for the window's first frame (WM_OPEN_START_PATH).
  shell.waitingForWindow = true;
  shell.backBuffer = Surface(width, height, 0xFFFFFF);
  shell.backCanvas.emplace(shell.backBuffer, &platform.Fonts());
  // Later starts are answered from now on: one made while a box of this
  // start is up hands its file over, which then waits its turn.
  platform.AcceptForwardedStarts();
  if (StartUpApp(&app, folder.c_str(), commandLine ? commandLine->c_str() : nullptr, width, height) != 0) {
    // StartUpApp has shown its message; the window's exit runs the clean-up.
    platform.DestroyMainWindow();
    return 1;
  }

  RenderToBackBuffer();
  RegisterFileTypes();
  platform.PostMessageAfterFirstFrame(Message{WM_OPEN_START_PATH, 0, 0});
  // A box of the start has shown the window already (ShowScreenUnderBox).
  if (shell.windowShown) {
    platform.Invalidate();
  } else {
    shell.windowShown = true;
    platform.AttachBackBuffer(&shell.backBuffer);
    platform.ShowMainWindow();
  }
  if (profile.powerNotifications) StartPowerNotifications();
  return 0;
}

int RunProgram(const Profile& profile, Platform& platform, int argc, char** argv) {
  if (const int failed = StartProgram(profile, platform, argc, argv); failed != 0) {
    return failed == kHandedOver ? 0 : failed;
  }
  const int code = platform.RunMessageLoop();
  // The loop normally ends through the window's exit; when it ended some
  // other way, shut down all the same so that nothing is left half-written.
  if (Shell().started) platform.DestroyMainWindow();
  return code;
}

void CleanUpMainWindowState() {
  ShellState& shell = Shell();
  if (!shell.started || !shell.app) return;
  AppContext& app = *shell.app;
  // However the window goes (the close box, the session ending, a signal),
  // the learner's records are kept as going home and then exiting keeps
  // them: the mode lets its courseware go and records it as its last one.
  if (app.learningMode != kModeHome) SwitchMode(&app, kModeHome, 0);
  StartUpApp(&app, nullptr, nullptr, 0, 0);
  if (HasPlatform()) {
    DeletePageFonts(app, Sys().Fonts());
    if (ScrollBarControl* bar = Sys().ScrollBar()) bar->SetVisible(false);
    Sys().AttachBackBuffer(nullptr);
  }
  app.paintCanvas = nullptr;
  shell.backCanvas.reset();
  shell.backBuffer = Surface();
  shell.windowShown = false;
  shell.started = false;
}

}  // namespace lrx
