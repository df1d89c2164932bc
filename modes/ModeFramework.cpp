// The mode framework: switching modes, the player's state, and the dispatch
// of paints, keys, taps, timers, player events and menu states to the
// handlers of the current mode.
#include "modes/ModeFramework.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "engine/LineLayout.h"
#include "media/BitmapFont.h"
#include "modes/ConfigFile.h"
#include "modes/GlobalCommands.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/LookupOverlay.h"
#include "modes/OpenCourseware.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/ShellOperations.h"

namespace lrx {

namespace {

constexpr int kTextNoDictionaryConfigured = 19;  // "请先在主界面"珑典设置"字典课件!"
constexpr std::uint16_t kLookupCommand = 32789;

// The volume overlay: the panel is the left 45x107 pixels of the volume
// image, the knob the 20x7 pixels below it; the track is 73 pixels long.
constexpr int kPanelWidth = 45;
constexpr int kPanelHeight = 107;
constexpr int kKnobWidth = 20;
constexpr int kKnobHeight = 7;
constexpr int kKnobOffsetX = 11;
constexpr int kKnobOffsetY = 22;
constexpr int kTrackOffsetY = 25;
constexpr int kTrackLength = 73;
constexpr int kVolumeStep = 2;

const ModeView* ViewOf(int mode) { return mode >= 0 && mode < kModeCount ? &kModeViews[mode] : nullptr; }

bool VolumeOverlayShown(const AppContext* app) { return app->volumeImage.width != 0; }

void CloseVolumeOverlay(AppContext* app) {
  FreePicture(&app->volumeImage);
  app->redrawMask = kRedrawAll;
}

// The exam page decodes the pictures that come into view when it moves.
void AfterExamPageMoved(AppContext* app) {
  const ModeView* view = ViewOf(app->learningMode);
  if (view && view->PageMoved) view->PageMoved(app);
}

bool IsCoursewareMode(int mode) { return mode == 1 || mode == 2 || mode == 4 || mode == 5 || mode == 6; }

bool CoursewareFileExists(const CoursewareRef& ref) {
  const std::string path = CoursewareRef::FilePath(&ref);
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Leaves the current mode: after this the transitional handlers are in
// force, the mode is 0 and nothing of the old mode remains.
void LeaveCurrentMode(AppContext* app) {
  app->redrawMask = kRedrawAll;
  app->displayModeCopy = 0;
  app->wantsScrollBar = 0;
  app->bitmapFont.Select(0);

  if (VolumeOverlayShown(app)) FreePicture(&app->volumeImage);

  SetPlayback(app, 0);
  StopPlayerAndReleaseSource(app, app->coursewareAudio);
  app->playerSource = nullptr;
  app->coursewareAudio = nullptr;
  app->coursewareNumber = 0;

  if (app->openCourseware.kind != 0) {
    LoadOrSaveLastCourseware(app, &app->openCourseware, app->learningMode, 0);
    app->openCourseware.kind = 0;
  }
  if (CoursewareFile::IsOpen(app->coursewareFile) && app->handlers.CoursewareChanged) {
    app->handlers.CoursewareChanged(app, 0);
  }

  ModeHandlers& h = app->handlers;
  h.Paint = ClearDrawingArea;
  h.Key = IgnoreViewEvent;
  h.Tick = IgnoreViewEvent;
  if (h.Init) h.Init(app, 0);
  ShowModeChrome(app, 0);
  h.CoursewareChanged = kModeViews[kModeHome].CoursewareChanged;
  h.Init = IgnoreViewEvent;
  h.AudioEvent = IgnoreViewEvent;
  h.Command = IgnoreViewEvent;
  h.MenuState = IgnoreViewEvent;
  h.Tap = IgnoreViewEvent;

  app->learningMode = kModeHome;
  app->modeUsesAudio = 0;
  app->toolbarButtons = 0;
  app->playbackState = kPlaybackNone;
  app->coursewareAudio = nullptr;
  app->audioRanges.current.endMs = 0;
  app->speed = 0;
  app->bitmapFont.dropTrailingControl = 0;
  app->modeState.Clear();
}

}  // namespace

// --- common slots ------------------------------------------------------------

int IgnoreViewEvent(AppContext*, int) { return 0; }
int IgnoreViewEvent(AppContext*, std::uint32_t) { return 0; }
int IgnoreViewEvent(AppContext*, int, std::uint32_t) { return 0; }
int IgnoreViewEvent(AppContext*, MenuItemState*) { return 0; }
int IgnoreViewEvent(AppContext*, int, int, int) { return 0; }

void ClearDrawingArea(AppContext* app) {
  if (app->paintCanvas == nullptr) return;
  app->paintCanvas->FillRect(Rect{0, 0, app->drawingArea.width, app->drawingArea.height}, app->whiteBrush);
}

// --- switching modes -------------------------------------------------------------

int SwitchMode(AppContext* app, int mode, int fromLauncher) {
  // The modal flag counts the message boxes and dialogs that are open; their
  // own code takes each one off again. A switch can run under the courseware
  // list (the list opens a courseware, which switches the mode), so it must
  // not reset the count.
  if (mode == app->learningMode) return 0;

  if (fromLauncher && IsCoursewareMode(mode)) {
    CoursewareRef& ref = app->openCourseware;
    // A slot in use whose reference is missing, cannot be opened or is
    // damaged (it reads as empty) is emptied, so the next choice goes
    // straight to the list.
    if (LoadOrSaveLastCourseware(app, &ref, mode, 1) != 0) {
      if (ref.kind != 0 && CoursewareFileExists(ref) && OpenCourseware(app, &ref, 1) == 0) return 0;
      ref.kind = 0;
      EmptyLastCourseware(app, mode);
    }
    RunCoursewareListDialog(app, mode);
    return 6;
  }

  if (mode == kModeDictionary && app->dictionaryState == 1) {
    ShowMessageBox(InterfaceText(kTextNoDictionaryConfigured), 0);
    return 0;
  }

  // The look-up overlay stands in for the mode's own handlers; close it
  // first, so that the mode itself is left (its records saved, its Init run).
  if (app->lookupOverlayState != 0) CloseLookupOverlay(app, 1);
  LeaveCurrentMode(app);

  const ModeView* view = ViewOf(mode);
  int failedText = 0;
  if (!view || mode == kModeHome) {
    kModeViews[kModeHome].Install(app);
    mode = kModeHome;
    app->openCourseware.kind = 0;
  } else if (!view->Install(app)) {
    if (view->InstallFailed) view->InstallFailed(app);
    kModeViews[kModeHome].Install(app);
    mode = kModeHome;
    failedText = view->failedText;
  }

  app->learningMode = static_cast<std::uint8_t>(mode);
  app->lookupItemState = app->dictionaryState == 1 ? 1 : 2;
  if (mode != kModeHome) LoadOrSaveModeSettings(app, 1);

  const int result = app->handlers.Init ? app->handlers.Init(app, 1) : 0;
  if (result == 0) {
    ShowModeChrome(app, 1);
  } else {
    SwitchMode(app, kModeHome, 0);
    if (mode == kModeDictionary && app->dictionaryState == 1) RunDictionarySettingsDialog(app);
  }
  if (failedText != 0) ShowMessageBox(InterfaceText(failedText), 0);
  return result;
}

// --- the player ------------------------------------------------------------

int DispatchPlayerEvent(AppContext* app, int type, std::uint32_t data) {
  // Events arrive with no player source too: the learner's recording is
  // handed to the player without becoming the context's player source.
  if (app->playerSource != nullptr && app->playerSource == app->pronunciationAudio) {
    if (type == kAudioPaused || type == kAudioEnd) app->playbackState = kPlaybackPaused;
    return 0;
  }
  if (type == kAudioStarted) {
    app->playbackState = kPlaybackPlaying;
  } else if (type == kAudioPaused || type == kAudioEnd) {
    app->playbackState = kPlaybackPaused;
  } else {
    app->audioRanges.lastPositionMs = data;
  }
  return app->handlers.AudioEvent ? app->handlers.AudioEvent(app, type, data) : 0;
}

int SetPlayback(AppContext* app, int how) {
  if (app->playerSource == nullptr) return 0;
  if (how == 2) how = app->playbackState == kPlaybackPlaying ? 0 : 1;
  if (how == 0) {
    if (app->playbackState != kPlaybackPlaying) return 0;
    if (PauseOrResumePlayer(app, app->playerSource, 0) == 0) return 0;
    DispatchPlayerEvent(app, kAudioPaused, app->audioRanges.lastPositionMs);
    return 1;
  }
  if (app->playbackState != kPlaybackPaused) return 0;
  // A device that cannot start leaves the state paused rather than claiming
  // that something plays.
  if (PauseOrResumePlayer(app, app->playerSource, 1) == 0) return 0;
  DispatchPlayerEvent(app, kAudioStarted, app->audioRanges.lastPositionMs);
  return 1;
}

int PlaySegment(AppContext* app, AudioSegment* segment, int play) {
  if (app->playerSource == nullptr) {
    app->playbackState = kPlaybackNone;
    return 0;
  }
  SetPlayback(app, 0);
  const int cued = CuePlayerSegment(app, app->playerSource, segment->startMs, segment->endMs);
  app->playbackState = kPlaybackPaused;
  if (play) return SetPlayback(app, 1);
  return cued;
}

int DispatchTimer(AppContext* app, std::uint32_t timerId) {
  return app->handlers.Tick ? app->handlers.Tick(app, timerId) : 0;
}

int BuildMenuStates(AppContext* app, MenuItemState* pairs) {
  const int n = app->handlers.MenuState ? app->handlers.MenuState(app, pairs) : 0;
  pairs[n] = MenuItemState{kLookupCommand, app->lookupItemState};
  return n + 1;
}

// --- painting ------------------------------------------------------------------

void PaintView(AppContext* app, Canvas* backBuffer) {
  if (app->redrawMask == 0) app->redrawMask = kRedrawAll;
  app->highlightedWordWidth = 0;
  app->paintCanvas = backBuffer;
  app->bitmapFont.draw.dc = backBuffer;
  app->selectedPageFont = 255;

  if (app->redrawMask != kRedrawVolumeKnob) {
    const bool canPaint = CoursewareFile::IsOpen(app->coursewareFile) || app->learningMode == kModeHome ||
                          app->learningMode == kModeDictionary;
    if (canPaint && app->handlers.Paint) app->handlers.Paint(app);
  }

  if (VolumeOverlayShown(app) && backBuffer != nullptr) {
    const Point o = CurrentProfile().volumePanelOrigin;
    DrawPicturePart(backBuffer, o.x, o.y, kPanelWidth, kPanelHeight, &app->volumeImage, 0, 0);
    const int volume = std::min<int>(app->volume, 100);
    const int knobY = o.y + kKnobOffsetY + (kTrackLength * (100 - volume)) / 100;
    DrawPicturePart(backBuffer, o.x + kKnobOffsetX, knobY, kKnobWidth, kKnobHeight, &app->volumeImage, 0, kPanelHeight);
  }

  app->redrawMask = 0;
  app->paintCanvas = nullptr;
  app->bitmapFont.draw.dc = nullptr;
}

// --- keys and taps -----------------------------------------------------------

int HandleNavKey(AppContext* app, int key) {
  if (!VolumeOverlayShown(app)) return app->handlers.Key ? app->handlers.Key(app, key) : 0;
  if (key == 0 || key == 1) {
    int volume = app->volume;
    if (key == 0) {
      if (volume >= 100) return 1;
      volume = std::min(100, volume + kVolumeStep);
    } else {
      if (volume <= 0) return 1;
      volume = std::max(0, volume - kVolumeStep);
    }
    app->volume = static_cast<std::uint8_t>(volume);
    GetOrSetVolume(volume);
    app->redrawMask |= kRedrawVolumeKnob;
    return 2;
  }
  CloseVolumeOverlay(app);
  return 2;
}

int HandleTap(AppContext* app, int x, int y, int penDown) {
  if (VolumeOverlayShown(app)) {
    if (!penDown) return 1;
    const Point o = CurrentProfile().volumePanelOrigin;
    if (x < o.x || x >= o.x + kPanelWidth || y < o.y || y >= o.y + kPanelHeight) {
      CloseVolumeOverlay(app);
      return 2;
    }
    const int track = o.y + kTrackOffsetY;
    if (y >= track && y < track + kTrackLength) {
      const int volume = 100 - std::min(100, ((y - track) * 100) / kTrackLength);
      app->volume = static_cast<std::uint8_t>(volume);
      GetOrSetVolume(volume);
      app->redrawMask |= kRedrawVolumeKnob;
      return 2;
    }
    return 1;
  }
  const BitmapFont& font = app->bitmapFont;
  if (font.rotation != 0 && font.draw.backward != nullptr) {
    // The turned display: back to page coordinates.
    Point p{x, y};
    font.draw.backward(&font.draw, &p);
    x = p.x;
    y = p.y;
  }
  return app->handlers.Tap ? app->handlers.Tap(app, x, y, penDown) : 0;
}

int HandleScrollBar(AppContext* app) {
  LineLayout& page = app->mainPage;
  const int request = GetScrollRequest();
  if (request >= -1) {
    std::uint32_t line = static_cast<std::uint32_t>(request);
    if (request == -1) line = page.lineCount > page.linesPerPage ? page.lineCount - page.linesPerPage : 0;
    if (line == page.firstVisible) return 1;
    LineInfo info;
    if (!page.GetLine(info, line)) return 1;
    // The cursor keeps its line while that line stays on the page.
    page.SetTop(info, page.firstVisible + page.cursorLine);
    UpdateScrollBar(0, static_cast<int>(page.firstVisible));
    AfterExamPageMoved(app);
    return 2;
  }
  int key;
  switch (request) {
    case -2: key = 0; break;
    case -3: key = 1; break;
    case -4: key = 2; break;
    case -5: key = 3; break;
    default: return 0;
  }
  if (app->learningMode == kModeExam && (key == 2 || key == 3)) {
    const int moved = page.MoveCursor(key);
    if (moved) AfterExamPageMoved(app);
    return moved;
  }
  return app->handlers.Key ? app->handlers.Key(app, key) : 0;
}

// --- words on text pages -------------------------------------------------------

int TapWord(AppContext* app, LineLayout* layout, int x, int y, int fontIndex, WordSpans* spans) {
  if (spans == nullptr || spans->line == kNoWordLine) return 0;
  const int line = layout->LineAtY(y);
  if (line < 0) return 0;
  if (static_cast<std::uint32_t>(line) == spans->line && app->highlightedWordWidth != 0 && x >= app->highlightedWordX &&
      x < app->highlightedWordX + app->highlightedWordWidth) {
    return MoveWordSelection(app, layout, spans, 4);
  }

  // The vocabulary page centres its word and explanation sections, each in its own font.
  const ModeView* view = ViewOf(app->learningMode);
  const int centred = view && view->CentredLine ? view->CentredLine(app, line) : 0;
  if (centred != 0) fontIndex = centred == 2 ? kLargePageFont : kSmallPageFont;
  BitmapFont* font = BeginPageText(app, fontIndex);
  TextMeasurer* measurer = font;
  const std::uint16_t left = layout->left;
  if (centred != 0) {
    LineInfo info;
    TextMeasurer* m = measurer ? measurer : layout->font;
    if (layout->GetLine(info, static_cast<std::uint32_t>(line)) && info.text && m) {
      const MeasureMode mode = info.bitmapFont ? kMeasureBitmap : kMeasureSystem;
      const int width = m->MeasureText(info.text, info.count, mode, nullptr);
      // Where the vocabulary page draws the centred line.
      const VocabularyGeometry& g = CurrentProfile().vocabulary;
      const int start = (g.centredWidth - width) / 2 + g.centredLeft;
      layout->left = static_cast<std::uint16_t>(std::max(0, start));
    }
  }
  const int result = layout->WordAtX(x, measurer, static_cast<std::uint32_t>(line), *spans);
  layout->left = left;
  EndPageText(app, font);
  return result;
}

int HitTestTextScroll(AppContext* app, LineLayout* layout, int x, int y) {
  const int arrow = CurrentProfile().scrollArrowSize;
  const int column = ScrollArrowColumn(app, layout, arrow);
  if (x < column || x > column + arrow - 1 || y < layout->top) return 0;
  if (layout->firstVisible > 0 && y < layout->top + arrow) return 1;
  const int bottom = ScrollArrowBottom(app, layout);
  const bool textBelow = layout->firstVisible + layout->visibleLines < layout->lineCount;
  if (textBelow && y >= bottom - arrow && y <= bottom - 1) return 2;
  return 0;
}

int MoveWordSelection(AppContext* app, LineLayout* layout, WordSpans* spans, int key) {
  if (key >= 0 && key <= 3) {
    const int moved = spans ? layout->MoveWordCursor(key, *spans) : layout->MoveCursor(key);
    return moved ? 2 : 0;
  }
  if (key != 4 || spans == nullptr || spans->line == kNoWordLine || spans->currentWord >= spans->wordCount) {
    return 0;
  }
  LineInfo info;
  if (!layout->GetLine(info, spans->line) || info.text == nullptr) return 0;
  const WordSpan& word = spans->spans[spans->currentWord];
  if (word.start + word.length > info.count || word.length == 0) return 0;
  OpenLookupOverlay(app, info.text + word.start, word.length);
  return 2;
}

// --- commands ------------------------------------------------------------------

int HandleCommand(AppContext* app, int command) {
  int result = 0;
  if (HandleGlobalCommand(app, command, &result)) return result;
  return app->handlers.Command ? app->handlers.Command(app, command) : 0;
}

}  // namespace lrx
