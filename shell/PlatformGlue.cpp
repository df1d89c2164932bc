// The shell's small services for the learning modes and the media: text
// measurement, the bitmap-font resource, message boxes, the browser and the
// tick timer.
#include <string>

#include "engine/FileIO.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/WebLinks.h"
#include "platform/Platform.h"
#include "shell/MainWindow.h"
#include "shell/ProgramShell.h"
#include "shell/ShellState.h"

namespace lrx {

namespace {

// Counts an open box in the modal flag for as long as it is up. Boxes can
// open over dialogs and over other boxes, so the flag is a nesting count:
// closing an inner box leaves the outer one still counted.
class ModalScope {
 public:
  explicit ModalScope(AppContext& app) : app_(app) {
    if (app_.modalFlag < 0xFF) ++app_.modalFlag;
  }
  ~ModalScope() {
    if (app_.modalFlag > 0) --app_.modalFlag;
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  AppContext& app_;
};

std::u16string_view TextOf(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

// --- text measurement and resources -----------------------------------------

Canvas* ProgramShell::BeginTextMeasure(AppContext*, FontHandle font) {
  if (!HasPlatform()) return nullptr;
  ShellState& shell = Shell();
  shell.measureCanvas.emplace(shell.measureSurface, &Sys().Fonts());
  shell.savedMeasureFont = shell.measureCanvas->SelectFont(font);
  return &*shell.measureCanvas;
}

int ProgramShell::MeasureTextWidth(const char16_t* text, int count, Canvas* canvas) {
  if (!text || count <= 0 || !canvas) return 0;
  return canvas->MeasureText(std::u16string_view(text, static_cast<std::size_t>(count)));
}

void ProgramShell::EndTextMeasure(AppContext*, Canvas* canvas) {
  ShellState& shell = Shell();
  if (!canvas || !shell.measureCanvas || canvas != &*shell.measureCanvas) return;
  canvas->SelectFont(shell.savedMeasureFont);
  shell.savedMeasureFont = kNoFont;
}

FontHandle ProgramShell::CreateRotatedFont(int height, int) {
  // The turning is done by the drawers (media/BitmapFont.h): the font itself
  // is the page face whose character cell is `height`. A page font's cell is
  // taller than the size it was made at, so the face is made at that page
  // font's size: turned text is then as wide as the lines were measured.
  if (!HasPlatform() || height <= 0) return kNoFont;
  int size = height;
  const Profile& profile = CurrentProfile();
  AppContext& app = App();
  if (PageFontMetrics(&app, 0).height == height) size = profile.smallFontPx;
  else if (PageFontMetrics(&app, 1).height == height) size = profile.largeFontPx;
  return Sys().Fonts().CreateFont(u"宋体", size, false);
}

void ProgramShell::DeleteRotatedFont(FontHandle font) {
  if (font != kNoFont && HasPlatform()) Sys().Fonts().DeleteFont(font);
}

// --- message boxes -------------------------------------------------------------

namespace {

// On the keypad a box is answered from the soft keys, as the dialogs are.
std::uint32_t BoxForm() { return CurrentProfile().smartphone ? MB_SOFTKEYS : 0u; }

}  // namespace

void ProgramShell::ShowWarningBox(const char16_t* text) {
  if (!HasPlatform()) return;
  ShowScreenUnderBox();
  ModalScope modal(App());
  Sys().MessageBox(TextOf(text), kProductTitle, MB_ICONEXCLAMATION | BoxForm());
}

bool ProgramShell::ShowMessageBox(const char16_t* text, int type) {
  if (!HasPlatform()) return false;
  std::uint32_t style;
  switch (type) {
    case 0: style = MB_ICONINFORMATION; break;
    case 1: style = MB_ICONEXCLAMATION; break;
    case 2: style = MB_YESNO | MB_ICONQUESTION; break;
    default: style = MB_OK; break;
  }
  ShowScreenUnderBox();
  ModalScope modal(App());
  return Sys().MessageBox(TextOf(text), kProductTitle, style | BoxForm()) == IDYES;
}

// --- browser -----------------------------------------------------------------------

void ProgramShell::OpenUrlInBrowser(AppContext*, const char16_t* url) {
  if (!url || !*url || !HasPlatform()) return;
  Sys().OpenUrl(ToUtf8(url));  // a failure is not reported
}

int ProgramShell::FormatDeviceIdHex(AppContext*, std::u16string& out) { return GetAppDeviceId(out) & 0xFF; }

// --- the tick timer ------------------------------------------------------------------

void ProgramShell::StartTickTimer(std::uint32_t intervalMs) {
  if (HasPlatform()) Sys().StartTimer(ID_TICK_TIMER, intervalMs);
}

void ProgramShell::StopTickTimer() {
  if (HasPlatform()) Sys().StopTimer(ID_TICK_TIMER);
}

}  // namespace lrx
