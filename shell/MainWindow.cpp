#include "shell/MainWindow.h"

#include <cstdint>
#include <vector>

#include "modes/AppContext.h"
#include "modes/FailedSaves.h"
#include "modes/Glue.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "platform/Audio.h"
#include "platform/Platform.h"
#include "shell/FullScreen.h"
#include "shell/MenuBars.h"
#include "shell/PowerNotifications.h"
#include "shell/Program.h"
#include "shell/ProgramShell.h"
#include "shell/ShellState.h"

namespace lrx {

namespace {

constexpr std::uint32_t LowWord(std::uintptr_t v) { return static_cast<std::uint32_t>(v & 0xFFFF); }
constexpr std::uint32_t HighWord(std::uintptr_t v) { return static_cast<std::uint32_t>((v >> 16) & 0xFFFF); }

// Key code of the mode's Key handler for a navigation key; -1 for others.
int NavKeyOf(std::uintptr_t vk) {
  switch (vk) {
    case VK_UP: return 0;
    case VK_DOWN: return 1;
    case VK_LEFT: return 2;
    case VK_RIGHT: return 3;
    case VK_RETURN: return 4;
    default: return -1;
  }
}

// A handler's result: 2 redraws the back buffer and shows it. A handler
// that returns 1 but has asked for part of the view to be drawn again (the
// reading line moved on the same page) gets that drawn and shown too: every
// paint resets the mask, so a mask left set is a change not yet on screen.
int Repainted(AppContext& app, int result) {
  if (result == 2) {
    if (app.redrawMask == 0) app.redrawMask = kRedrawChanged;
  } else if (app.redrawMask == 0) {
    return result;
  }
  RenderToBackBuffer();
  Sys().Invalidate();
  return result;
}

// The keypad's letters that stand where a phone keypad has its digits:
// W E R, S D F, Z X C act as 1 to 9; any other key is returned as it is.
std::uintptr_t LetterKeyDigit(std::uintptr_t vk) {
  static constexpr char kLetters[] = "WERSDFZXC";
  for (int i = 0; i < 9; ++i) {
    if (vk == static_cast<std::uintptr_t>(kLetters[i])) return static_cast<std::uintptr_t>('1' + i);
  }
  return vk;
}

int HandleKey(AppContext& app, std::uintptr_t vk) {
  const Profile& profile = CurrentProfile();
  if (profile.letterKeys) {
    // A looks words up; the letters of the keypad's digits act as them.
    if (vk == 'A') return Repainted(app, HandleCommand(&app, kCommandLookUpWord));
    vk = LetterKeyDigit(vk);
  }
  if (const int key = NavKeyOf(vk); key >= 0) return Repainted(app, HandleNavKey(&app, key));
  if (vk >= '0' && vk <= '9') {
    // A digit below the number of toolbar buttons acts as that button.
    const int digit = static_cast<int>(vk - '0');
    if (digit < app.toolbarButtons) return Repainted(app, HandleCommand(&app, digit));
    return 0;
  }
  // The star key of the Smartphone keypad looks words up.
  if (vk == VK_F8 && profile.smartphone) return Repainted(app, HandleCommand(&app, kCommandLookUpWord));
  // Back is the left soft key's: while the mode greys that key (a recording
  // runs), Back does nothing either.
  if (vk == VK_ESCAPE) return LeftSoftKeyEnabled(&app) ? Repainted(app, HandleCommand(&app, kCommandBack)) : 0;
  return 0;
}

int AudioEventOf(std::uintptr_t notification) {
  switch (notification) {
    case AUDIO_NOTIFY_PROGRESS: return kAudioProgress;
    case AUDIO_NOTIFY_END: return kAudioEnd;
    case AUDIO_NOTIFY_RECORDING: return kAudioRecording;
    default: return 0;
  }
}

int RouteMessage(AppContext& app, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace

std::intptr_t MainWndProc(const Message& m) {
  if (m.id == WM_DESTROY) {
    // The power watch's thread ends before the learning modes shut down.
    StopPowerNotifications();
    CleanUpMainWindowState();
    Sys().Quit(0);
    return 1;
  }
  return HandleMainWindowMessage(m.id, m.wParam, m.lParam);
}

int HandleMainWindowMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  ShellState& shell = Shell();
  if (!shell.started || !shell.app) return 0;
  const int result = RouteMessage(*shell.app, message, wParam, lParam);
  // Whatever the message changed in the mode (a recording ended, a courseware
  // opened), the soft keys follow at once: greyed or enabled as the mode's
  // states say now, not as they said when a menu last opened. The program may
  // have ended inside.
  // A record that could not be written is told once the message is done
  // (never from inside a paint).
  if (message != WM_PAINT && shell.started && shell.app) {
    UpdateSoftKeys(shell.app);
    ReportFailedSaves(shell.app);
    // The paths that waited while a box was up, one at a time once none is:
    // the start's own first, then those handed over.
    if (!shell.app->modalFlag && !shell.waitingForWindow && (!shell.startPath.empty() || !shell.handedOver.empty()) &&
        !shell.handedOverPosted && HasPlatform()) {
      shell.handedOverPosted = true;
      Sys().PostMessage(Message{WM_OPEN_HANDED_OVER, 0, 0});
    }
  }
  return result;
}

namespace {

int RouteMessage(AppContext& app, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LowWord(wParam) != WA_INACTIVE) {
        // Back in front: everything is drawn again, and a hidden window comes
        // back with the bar the learner left.
        app.redrawMask = kRedrawAll;
        if (!Sys().MainWindowVisible()) {
          ShowCurrentBar();
          Sys().ShowMainWindow();
        }
        return Repainted(app, 2);
      }
      // Another window comes to the front: playback pauses, through the same
      // command as the power watch, whatever the command answers; this
      // message draws nothing.
      HandleCommand(&app, kCommandPauseAudio);
      return 0;

    case WM_SETFOCUS:
      // The keyboard goes on to the look-up box while it is open.
      if (LookupEditControl* edit = Sys().LookupEdit(); edit && edit->Exists()) {
        edit->Focus();
      } else {
        Sys().FocusMainWindow();
      }
      return 0;

    case WM_SETTINGCHANGE:
      // The window keeps its size whatever the display does: nothing to do.
      return 1;

    case WM_EXIT_APP:
      // The exit runs inside, as for the exit command.
      Sys().DestroyMainWindow();
      return 1;

    case WM_SWITCH_MODE:
      if (SwitchMode(&app, static_cast<int>(wParam & 0xFF), 1) != 0) return 1;
      return Repainted(app, 2);

    case WM_PAINT:
      // The platform shows the attached back buffer itself.
      return 1;

    case WM_KEYDOWN:
    case WM_FORWARDED_KEY: return HandleKey(app, wParam);

    case WM_KEYUP:
      // In full screen a soft key brings the soft keys up; the next key hides them.
      return FullScreenKeyUp(static_cast<std::uint32_t>(wParam)) ? 1 : 0;

    case WM_COMMAND: {
      FullScreenCommandGiven();
      if (HighWord(wParam) == kEditChangeNotification) return Repainted(app, HandleLookupEditChange(&app));
      // The menus carry the program's own ids; the modes know the commands
      // by theirs.
      const int id = CommandOfShownId(CurrentProfile(), static_cast<int>(LowWord(wParam)));
      if (id == kCommandExit) {
        Sys().DestroyMainWindow();
        Sys().Quit(0);
        return 1;
      }
      if (id <= 10) return 0;
      return Repainted(app, HandleCommand(&app, id));
    }

    case WM_INITMENUPOPUP:
      // A menu is about to open: the mode's item states are applied first.
      InitMenuPopup(&app);
      return 1;

    case WM_TIMER: return Repainted(app, DispatchTimer(&app, static_cast<std::uint32_t>(wParam)));

    case WM_VSCROLL:
      SetLastScrollRequest(static_cast<std::uint32_t>(wParam));
      return Repainted(app, HandleCommand(&app, kCommandScroll));

    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      // A keypad-only build takes no pen taps, in any view.
      if (!CurrentProfile().penInput) return 0;
      const auto l = static_cast<std::uintptr_t>(lParam);
      return Repainted(app, HandleTap(&app, static_cast<int>(LowWord(l)), static_cast<int>(HighWord(l)),
                                      message == WM_LBUTTONDOWN ? 1 : 0));
    }

    case WM_AUDIO_NOTIFY: {
      const int event = AudioEventOf(wParam);
      if (event == 0) return 1;
      // A notification of a segment closed or cued again since is dropped.
      std::uint32_t ms = 0;
      if (!AcceptAudioNotify(wParam, lParam, &ms)) return 1;
      return Repainted(app, DispatchPlayerEvent(&app, event, ms));
    }

    case WM_COPYDATA: {
      // A later start of the program hands its courseware over. While a box
      // or dialog is up (the question whether to move the courseware handed
      // over before it) it waits its turn: several files opened together
      // from a file manager all open. So does one that arrives before the
      // window's first frame, and one that arrives before the start's own
      // path opened.
      const auto* data = reinterpret_cast<const CopyData*>(lParam);
      if (!data || data->tag != COPYDATA_TAG_OPEN_PATH || !data->text || data->length == 0) return 0;
      if (app.modalFlag || Shell().waitingForWindow || !Shell().startPath.empty() || !Shell().handedOver.empty()) {
        Shell().handedOver.emplace_back(data->text, data->length);
        return 1;
      }
      if (OpenPathOrReport(&app, data->text, static_cast<int>(data->length)) != 1) return 0;
      app.redrawMask = kRedrawAll;
      return Repainted(app, 2);
    }

    case WM_OPEN_HANDED_OVER: {
      ShellState& shell = Shell();
      shell.handedOverPosted = false;
      if (app.modalFlag || shell.waitingForWindow) return 1;
      if (!shell.startPath.empty()) {
        const std::string path = std::move(shell.startPath);
        shell.startPath.clear();
        OpenPathOrReport(&app, path);
      } else if (!shell.handedOver.empty()) {
        const std::u16string path = std::move(shell.handedOver.front());
        shell.handedOver.pop_front();
        OpenPathOrReport(&app, path.c_str(), static_cast<int>(path.size()));
      } else {
        return 1;
      }
      app.redrawMask = kRedrawAll;
      return Repainted(app, 2);
    }

    case WM_OPEN_START_PATH: {
      // The window's first frame is shown: the path the program was started
      // with opens now (a package unpacks under its progress box, a question
      // stands over the window), then whatever was handed over meanwhile. A
      // box already up (the question about a path handed over before) is
      // answered first.
      Shell().waitingForWindow = false;
      return 1;
    }

    case MM_WIM_DATA:
    case MM_WIM_CLOSE: ForwardRecorderMessage(&app, message, wParam, lParam); return 1;

    default: return 0;
  }
}

}  // namespace

void RenderToBackBuffer() {
  ShellState& shell = Shell();
  // Messages can arrive while start-up still runs (under a box of the
  // start) and after the clean-up, when there is nothing to draw into.
  if (!shell.app || !shell.backCanvas || shell.backBuffer.Empty()) return;
  Canvas& canvas = *shell.backCanvas;
  canvas.ResetClip();
  const FontHandle previousFont = canvas.SelectFont(shell.app->smallPageFont);
  const ColorRef previousColor = canvas.TextColor();
  canvas.SetTextColor(0);
  PaintView(shell.app, &canvas);
  canvas.SelectFont(previousFont);
  canvas.SetTextColor(previousColor);
}

void ShowScreenUnderBox() {
  ShellState& shell = Shell();
  if (!shell.started || !shell.app || !shell.app->handlers.Paint || !HasPlatform()) return;
  AppContext& app = *shell.app;
  // A screen that already stands as it should is not shown again.
  const std::vector<std::uint32_t> shown = shell.windowShown ? shell.backBuffer.pixels : std::vector<std::uint32_t>();
  app.redrawMask = kRedrawAll;
  RenderToBackBuffer();
  // Drawn whole again once the box is answered, whatever it changed.
  app.redrawMask = kRedrawAll;
  if (shell.windowShown) {
    if (shell.backBuffer.pixels != shown) Sys().Invalidate();
    return;
  }
  shell.windowShown = true;
  Sys().AttachBackBuffer(&shell.backBuffer);
  Sys().ShowMainWindowNow();
}

void ProgramShell::OpenPathOnceStarted(const std::string& path) {
  // Opened after the window's first frame (WM_OPEN_START_PATH, which the
  // start posts, then WM_OPEN_HANDED_OVER): the window stands where the
  // window manager put it, and the unpacking's box comes up over it.
  Shell().startPath = path;
}

void ProgramShell::PostExitCommand() {
  const auto id = static_cast<std::uintptr_t>(ShownCommandId(CurrentProfile(), kCommandExit));
  if (HasPlatform()) Sys().PostMessage(Message{WM_COMMAND, id, 0});
}

}  // namespace lrx
