// The listening and speaking view: handlers, sentence loading, keys, taps
// and commands, and the chapter list. The playing and recording are in
// modes/ListeningPlayback.cpp, the painting in modes/ListeningPaint.cpp.
#include "modes/ListeningView.h"

#include <algorithm>
#include <new>

#include "engine/CoursewareFile.h"
#include "engine/ListeningCourseware.h"
#include "media/BitmapFont.h"
#include "media/RecordingSession.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ListSource.h"
#include "modes/ListeningViewInternal.h"
#include "modes/ModeFramework.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/ShellOperations.h"

namespace lrx {

namespace {

using namespace listening;

// Period of the tick timer; one tick is one second of countdown.
constexpr std::uint32_t kTickMs = 1000;
// Size given to Init for each of the three heap boxes.
constexpr std::uint32_t kBoxLineBytes = 1024;

// Copies the box's place from the layout and takes its line metrics from the page font. The
// metrics are clamped to 1..255 so they fit the byte fields and linePitch is never zero for the
// division. For example, height 200 with pitch 16 gives 12 lines per page.
void SetUpBox(AppContext* app, LineLayout* box, const Box& at) {
  const FontMetrics& m = PageFontMetrics(app, FontIndex(app));
  box->left = static_cast<std::uint16_t>(at.x);
  box->top = static_cast<std::uint16_t>(at.y);
  box->width = static_cast<std::uint16_t>(at.width);
  box->height = static_cast<std::uint16_t>(at.height);
  box->linePitch = static_cast<std::uint8_t>(std::clamp(m.height, 1, 255));
  box->lineGap = 0;
  box->fillWidth = static_cast<std::uint8_t>(std::clamp(m.maxWidth, 1, 255));
  box->wrapWidth = static_cast<std::uint8_t>(std::clamp(m.averageWidth, 1, 255));
  box->linesPerPage = static_cast<std::uint8_t>(std::min(255, at.height / box->linePitch));
  box->flags = kLayoutTwoStreams;
  box->Reset(nullptr);
}

// The box that keys, look-up and word taps act on; null when none.
LineLayout* WordBox(AppContext* app) {
  // The explanation wins over the picture text, which wins over the sentence box, the same order
  // Key and Tap use.
  ListeningViewState& s = ListeningView::State(app);
  if (s.display & kShowExplanation) return s.explanationBox;
  if (PictureShown(s)) return s.pictureTextBox;
  if (ForeignWithLines(app, s)) return &app->mainPage;
  return nullptr;
}

// Toggles word look-up on the active box; it returns 1 when there is no box or no word cursor.
// Turning it on takes the words of the cursor's line and pauses the player. If that line has no
// words, the selection stays null.
int ToggleLookup(AppContext* app) {
  ListeningViewState& s = ListeningView::State(app);
  LineLayout* box = WordBox(app);
  if (!box || !s.wordSpans) return 1;
  app->highlightedWordWidth = 0;
  if (s.wordSpans->line != kNoWordLine) {
    s.wordSpans->line = kNoWordLine;
  } else {
    box->GetCursorLineWords(*s.wordSpans);
  }
  app->redrawMask |= kRedrawText;
  if (s.wordSpans->line == kNoWordLine) {
    s.wordSelection = nullptr;
  } else {
    s.wordSelection = s.wordSpans;
    s.countdown = kNoCountdown;
    PausePlayer(app);
  }
  return 2;
}

// Each box is re-initialised with zero size before the block is deleted. Every pointer into the
// block is then cleared so that none is left dangling.
void FreeHeap(ListeningViewState& s) {
  if (!s.heap) return;
  s.heap->translation.Init(0);
  s.heap->explanation.Init(0);
  s.heap->pictureText.Init(0);
  delete s.heap;
  s.heap = nullptr;
  s.translationBox = s.explanationBox = s.pictureTextBox = nullptr;
  s.wordSpans = s.wordSelection = nullptr;
  s.cloze = nullptr;
}

// --- the chapter list -------------------------------------------------------------------

// Chapters to choose from: none when there are fewer than two.
int CountChapters(ListSource* source) {
  ListeningCourseware* l = source && source->context ? Reader(source->context) : nullptr;
  if (!l || !l->valid || l->chapterCount < 2) return 0;
  return l->chapterCount;
}

// Hands each chapter's name to the sink, with the chapter's index passed as the opaque pointer. It
// returns 1 whether or not anything was sent.
int EnumerateChapters(ListSource* source) {
  ListeningCourseware* l = source && source->context ? Reader(source->context) : nullptr;
  if (!l || !l->valid || !source->sink) return 1;
  for (int c = 0; c < l->chapterCount; ++c) {
    source->sink(l->ChapterName(c), l->ChapterNameLength(c), reinterpret_cast<void*>(static_cast<std::intptr_t>(c)),
                 source->user);
  }
  return 1;
}

// The list's context is the app; SelectChapter checks the index.
int ActivateChapter(ListSource* source, int index, std::intptr_t, int) {
  if (source && source->context) ListeningView::SelectChapter(source->context, index);
  return 1;
}

}  // namespace

// --- installation and state ----------------------------------------------------------

void InstallListeningView(AppContext* app) {
  // Fills every handler slot of the mode and registers the chapter list's hooks.
  ModeHandlers& h = app->handlers;
  h.Init = ListeningView::Init;
  h.Paint = ListeningView::Paint;
  h.Key = ListeningView::Key;
  h.Tick = ListeningView::Tick;
  h.AudioEvent = ListeningView::AudioEvent;
  h.CoursewareChanged = ListeningView::CoursewareChanged;
  h.Command = ListeningView::Command;
  h.MenuState = ListeningView::MenuState;
  h.Tap = ListeningView::Tap;
  app->toolbarButtons = kListeningButtons;
  app->modeUsesAudio = 1;
  ListSourceHooks chapters;
  chapters.Count = CountChapters;
  chapters.Enumerate = EnumerateChapters;
  chapters.Activate = ActivateChapter;
  SetListSourceHooks(kListListeningChapters, chapters);
}

// The shared mode-state area, read as this view's state.
ListeningViewState& ListeningView::State(AppContext* app) { return app->modeState.As<ListeningViewState>(); }

// For callers outside the view: outside the listening mode it reports state 0 and no session. The
// state pointer may be null.
RecordingSession* ListeningRecordingSession(AppContext* app, int* recordingState) {
  if (!app || app->learningMode != kModeListening) {
    if (recordingState) *recordingState = 0;
    return nullptr;
  }
  ListeningViewState& s = ListeningView::State(app);
  if (recordingState) *recordingState = s.recordingState;
  return s.session;
}

// With enter 0 it leaves the view: the timer stops, any recording is torn down, and the pictures
// and the heap are freed. On entry the heap is allocated without throwing and each box is sized; a
// failure returns 2. Defaults are then set, the layout is built, and the one-second timer starts.
int ListeningView::Init(AppContext* app, int enter) {
  ListeningViewState& s = State(app);
  if (!enter) {
    StopTickTimer();
    if (s.recordingState != kNotRecording) {
      SetPlayback(app, 0);
      DestroyRecordingSession(app, s.session);
      s.session = nullptr;
      s.recordingState = kNotRecording;
    }
    FreePicture(&app->skin);
    FreePicture(&s.picture);
    FreeHeap(s);
    return 0;
  }
  auto* heap = new (std::nothrow) ListeningHeap{};
  if (!heap) return 2;
  if (!heap->translation.Init(kBoxLineBytes) || !heap->explanation.Init(kBoxLineBytes) ||
      !heap->pictureText.Init(kBoxLineBytes)) {
    // Attached first so that FreeHeap can release the partly initialised block.
    s.heap = heap;
    FreeHeap(s);
    return 2;
  }
  s.heap = heap;
  s.translationBox = &heap->translation;
  s.explanationBox = &heap->explanation;
  s.pictureTextBox = &heap->pictureText;
  s.wordSpans = &heap->cursor;
  s.wordSpans->line = kNoWordLine;
  s.wordSelection = nullptr;
  s.cloze = heap->cloze;
  LoadPictureFromResource(&app->skin, Geometry().skinImage);
  // Indexed by the kSetSpeed byte 0..4; the default 2 gives speed 0.
  const std::int16_t speeds[5] = {-20, -10, 0, 10, 20};
  std::copy(speeds, speeds + 5, s.speedTable);
  s.framePen = Geometry().framePen;
  s.display = kShowPicture | kShowForeign | kShowTranslation;
  s.buttons[kButtonRecord] = 1;
  s.countdown = kNoCountdown;
  Layout(app);
  StartTickTimer(kTickMs);
  return 0;
}

// On first use (marker 0) it writes the default settings, then clamps damaged bytes into range.
// The boxes are set up afterwards and the speed is taken from the table. For example, a speed byte
// of 7 is reset to 2, giving speed 0.
int ListeningView::Layout(AppContext* app) {
  ListeningViewState& s = State(app);
  std::uint8_t* b = app->modeSettings.bytes;
  if (b[kSetMarker] == 0) {
    b[kSetMarker] = 1;
    b[kSetSpeed] = 2;
    b[kSetExtraPlays] = 0;
    b[kSetPause] = 0;
    b[kSetHiddenTenths] = 0;
    b[kSetLoopPause] = 0;
  }
  if (b[kSetLargeFont] > 1) b[kSetLargeFont] = 1;
  if (b[kSetHiddenTenths] > 5) b[kSetHiddenTenths] = 5;
  // A damaged configuration file must not index past the speed table.
  if (b[kSetSpeed] > 4) b[kSetSpeed] = 2;
  const ListeningLayout& g = Geometry();
  SetUpBox(app, &app->mainPage, g.sentenceBox);
  // The heap boxes exist only after Init succeeded.
  if (s.heap) {
    SetUpBox(app, s.translationBox, g.translationBox);
    SetUpBox(app, s.explanationBox, g.explanationBox);
    SetUpBox(app, s.pictureTextBox, g.pictureTextBox);
  }
  app->speed = s.speedTable[b[kSetSpeed]];
  return 2;
}

// Shows the loaded unit in this order: picture, layout, the three text boxes, buttons and
// counters, the combined text, then the audio. It does nothing without a unit or a heap.
void ListeningView::LoadSentence(AppContext* app, int autoplay) {
  ListeningViewState& s = State(app);
  ListeningCourseware* l = LoadedUnit(app);
  if (!l || !s.heap) return;
  app->redrawMask |= kRedrawStatus | kRedrawText | kRedrawToolbar;

  // Picture: a unit without one of its own shows that of the nearest earlier
  // unit with one, however it was reached (played on to, reopened at, moved
  // back or jumped to).
  const std::uint16_t picture = ListeningCourseware::PictureInForce(app->coursewareFile);
  std::uint32_t offset = 0, size = 0;
  if (picture == kNoPicture) {
    if (PictureHeld(s)) app->redrawMask |= kRedrawPicture;
    FreePicture(&s.picture);
    l->viewPicture = kNoPicture;
  } else if (picture != l->viewPicture && l->Picture(picture, &offset, &size)) {
    FreePicture(&s.picture);
    LoadPictureFromCourseware(app, &s.picture, offset, size);
    l->viewPicture = picture;
    app->redrawMask |= kRedrawPicture;
  }
  s.buttons[kButtonPicture] = PictureHeld(s) ? 1 : 0;

  const int font = FontIndex(app);
  // All measuring of the page text happens between this call and EndPageText.
  BitmapFont* measurer = BeginPageText(app, font);
  Layout(app);
  LineLayout& sentenceBox = app->mainPage;
  if (app->bitmapFont.selected) {
    sentenceBox.wrapWidth = std::max<std::uint8_t>(1, app->bitmapFont.selected->extra);
  }
  // Hidden tenths 0..5 become 0..50 percent of words hidden; for example, 3 gives 30.
  const std::uint16_t percent = static_cast<std::uint16_t>(Setting(app, kSetHiddenTenths) * 10);
  const int a = l->SentenceLength();
  const int bLength = l->TranslationLength();
  // The encoding's high bit selects character filling over word wrapping for the sentence.
  const bool fill = (app->coursewareFile->encoding & 0x80) != 0;

  sentenceBox.Reset(measurer);
  if (a > 0) {
    sentenceBox.segmentA.text = MakeCloze(l, s.cloze, percent);
    sentenceBox.AddText(static_cast<std::uint32_t>(a), fill ? kCharFillA : kWordWrapA, false);
    sentenceBox.Finish();
  }
  LineLayout* t = s.translationBox;
  t->Reset(measurer);
  if (bLength > 0) {
    t->segmentB.text = l->TranslationText();
    t->AddText(static_cast<std::uint32_t>(bLength), kCharFillB, false);
    t->Finish();
  }
  LineLayout* e = s.explanationBox;
  e->Reset(measurer);
  const int paragraphs = l->ParagraphCount();
  if (paragraphs > 0) {
    e->segmentB.text = l->ExplanationText();
    // The reader checked that the paragraphs add up to no more than the explanation.
    const std::uint8_t* lengths = l->ParagraphLengthTable();
    for (int p = 0; p < paragraphs; ++p) {
      // Each paragraph takes its length from the table and ends a paragraph of its own.
      e->AddText(lengths[p], kCharFillKeepSeparatorsB, true);
      e->EndParagraph(false);
    }
    e->Finish();
    s.buttons[kButtonExplanation] = 1;
  } else {
    s.buttons[kButtonExplanation] = 0;
  }
  LineLayout* pt = s.pictureTextBox;
  // Only the text pointers are set here; BuildCombinedText fills in the lines.
  pt->segmentA.text = a > 0 ? MakeCloze(l, s.cloze, percent) : l->SentenceText();
  pt->segmentB.text = l->TranslationText();
  EndPageText(app, measurer);

  // The start time is in tenths, so unitStart 123 shows 12 seconds.
  s.shownSeconds = l->unitStart / 10u;
  s.repeatsLeft = Setting(app, kSetExtraPlays);
  s.buttons[kButtonPrevious] = l->unitIndex == 0 ? 0 : 1;
  // Next is enabled only while another unit follows.
  s.buttons[kButtonNext] = l->unitIndex + 1 < l->unitCount ? 1 : 0;
  s.display &= static_cast<std::uint8_t>(~kShowExplanation);
  s.countdown = kNoCountdown;
  BuildCombinedText(app);
  PrepareSentenceAudio(app, autoplay);
  s.buttons[kButtonPlay] = app->playbackState;
  s.repeatsLeft = Setting(app, kSetExtraPlays);
}

// Resets the word cursor every time. Only while the picture is shown does it copy the line entries
// of the sentence box and then the translation box into the picture-text box. The copy stops one
// short of capacity, which leaves room for the terminating 0. It returns 1 when built.
int ListeningView::BuildCombinedText(AppContext* app) {
  ListeningViewState& s = State(app);
  ResetWordCursor(s);
  if (!PictureShown(s) || !s.pictureTextBox) return 0;
  LineLayout* pt = s.pictureTextBox;
  pt->Reset(nullptr);
  std::uint32_t n = 0;
  auto copy = [&](const LineLayout& from) {
    for (std::uint32_t i = 0; i < from.lineCount && n + 1 < pt->capacity; ++i) pt->lines[n++] = from.lines[i];
  };
  if ((s.display & kShowForeign) && app->mainPage.lineCount > 0) copy(app->mainPage);
  if ((s.display & kShowTranslation) && s.translationBox->lineCount > 0) copy(*s.translationBox);
  pt->lineCount = n;
  if (pt->lines) pt->lines[n] = 0;
  pt->Finish();
  return 1;
}

// --- events ---------------------------------------------------------------------------

int ListeningView::Key(AppContext* app, int key) {
  // Keys go to the explanation, or the picture text, or the sentence box. In that last case, keys
  // 0..3 that the sentence did not use scroll the translation. It returns 0 without a heap, and a
  // result of 2 redraws the text.
  ListeningViewState& s = State(app);
  if (!s.heap) return 0;
  int result = 0;
  if (s.display & kShowExplanation) {
    result = MoveWordSelection(app, s.explanationBox, s.wordSelection, key);
  } else if (PictureShown(s)) {
    result = MoveWordSelection(app, s.pictureTextBox, s.wordSelection, key);
  } else {
    if (ForeignWithLines(app, s)) result = MoveWordSelection(app, &app->mainPage, s.wordSelection, key);
    if (result == 0 && TranslationInView(app, s) && key >= 0 && key <= 3) {
      result = s.translationBox->MoveCursor(key) ? 2 : 0;
    }
  }
  if (result == 2) app->redrawMask |= kRedrawText;
  return result;
}

// On opening, the loop is reset and the reader opened, and the first unit loads and plays. A
// reader that fails, or units that exist but won't load, refuse the courseware; either way the
// boxes are emptied and the buttons disabled. On closing, any recording is left before the reader
// closes.
void ListeningView::CoursewareChanged(AppContext* app, int opened) {
  ListeningViewState& s = State(app);
  if (opened) {
    ResetWordCursor(s);
    s.buttons[kButtonPlay] = app->playbackState;
    app->redrawMask = kRedrawAll;
    s.abState = 0;
    s.loopA = 0;
    s.buttons[kButtonLoop] = 0;
    const int read = ListeningCourseware::Open(app->coursewareFile);
    FreePicture(&s.picture);
    if (LoadedUnit(app)) {
      LoadSentence(app, 1);
    } else {
      // A directory that failed its checks, or a first unit that cannot be
      // read, refuses the courseware (the opening fails); a courseware
      // without units opens with nothing to play or show.
      if (!read || UnitCount(app) > 0) app->coursewareRefused = 1;
      app->mainPage.Reset(nullptr);
      if (s.heap) {
        s.translationBox->Reset(nullptr);
        s.explanationBox->Reset(nullptr);
      }
      // Every button but the last is cleared.
      for (int i = 0; i < kListeningButtons - 1; ++i) s.buttons[i] = 0;
    }
    return;
  }
  ResetWordCursor(s);
  if (s.recordingState != kNotRecording) {
    // Id 2 takes the path that leaves recording.
    RecordingCommand(app, 2);
    s.recordingState = kNotRecording;
  }
  ListeningCourseware::Close(app->coursewareFile);
  FreePicture(&s.picture);
}

// While recording, every id goes to RecordingCommand; without a heap it returns 1. Toolbar taps
// pass the button's column as the id, so button ids double as command ids.
int ListeningView::Command(AppContext* app, int id) {
  ListeningViewState& s = State(app);
  if (s.recordingState != kNotRecording) return RecordingCommand(app, id);
  if (!s.heap) return 1;
  switch (id) {
    case kButtonPicture:
      if (s.buttons[kButtonPicture]) {
        app->redrawMask = kRedrawAll;
        ResetWordCursor(s);
        if (s.display & kShowPicture) {
          s.display &= static_cast<std::uint8_t>(~kShowPicture);
        } else {
          s.display |= kShowPicture;
          BuildCombinedText(app);
        }
      }
      return 2;
    case kButtonPlay: return PlayPause(app);
    case kButtonExplanation:
      if (!s.buttons[kButtonExplanation]) return 1;
      app->redrawMask |= kRedrawText | kRedrawPicture;
      s.countdown = kNoCountdown;
      PausePlayer(app);
      s.countdown = kCountdownMarker;
      ResetWordCursor(s);
      s.display ^= kShowExplanation;
      return 2;
    case kButtonRepeat:
      s.buttons[kButtonRepeat] = s.buttons[kButtonRepeat] ? 0 : 1;
      RedrawToolbar(app);
      return 2;
    case kButtonPrevious:
    case kButtonNext:
      // Moves one unit back or on and loads it without playing.
      if (s.buttons[id] == 1 && ListeningCourseware::NavigateUnit(app->coursewareFile, id == kButtonNext ? 1 : -1)) {
        LoadSentence(app, 0);
        s.countdown = kCountdownMarker;
        return 2;
      }
      return 1;
    case kButtonContent: {
      app->redrawMask |= kRedrawText;
      s.display &= static_cast<std::uint8_t>(~kShowExplanation);
      // Cycles both, then foreign only, then translation only, then both again, with the button
      // showing 0, 1 or 2 in turn.
      const std::uint8_t both = kShowForeign | kShowTranslation;
      const std::uint8_t shown = s.display & both;
      std::uint8_t next;
      if (shown == both) {
        next = kShowForeign;
        s.buttons[kButtonContent] = 1;
      } else if (shown == kShowForeign) {
        next = kShowTranslation;
        s.buttons[kButtonContent] = 2;
      } else {
        next = both;
        s.buttons[kButtonContent] = 0;
      }
      s.display = static_cast<std::uint8_t>((s.display & ~both) | next);
      RedrawToolbar(app);
      BuildCombinedText(app);
      return 2;
    }
    case kButtonLoop: {
      ListeningCourseware* l = LoadedUnit(app);
      if (!l) return 1;
      const std::uint16_t unit = l->unitIndex;
      // The first press marks A. The second press cancels the loop when made on the same unit;
      // otherwise it orders the two units, so pressing at 7 and then at 3 gives A 3 and B 7. A
      // third press clears the loop.
      if (s.abState == 0) {
        s.loopA = unit;
        s.abState = 1;
      } else if (s.abState == 1) {
        if (unit == s.loopA) {
          s.loopA = 0;
          s.abState = 0;
        } else {
          s.loopB = std::max(s.loopA, unit);
          s.loopA = std::min(s.loopA, unit);
          s.abState = 2;
        }
      } else {
        s.loopA = 0;
        s.abState = 0;
      }
      s.buttons[kButtonLoop] = s.abState;
      app->redrawMask = kRedrawAll;
      return 2;
    }
    case kButtonRecord: return StartRecording(app);
    // Ids 9 and 10 do nothing here.
    case 9:
    case 10: return 1;
    case 11:
      app->redrawMask = kRedrawAll;
      s.countdown = kNoCountdown;
      PausePlayer(app);
      return 1;
    case CMD_ADVANCE_SENTENCE: return AdvanceSentence(app);
    case kCommandChooseCourseware:
      s.countdown = kNoCountdown;
      PausePlayer(app);
      // It returns 1 when the dialog returns non-zero, otherwise 2.
      return RunCoursewareListDialog(app, app->learningMode) ? 1 : 2;
    case kCommandLookup: return ToggleLookup(app);
    case kCommandChapters:
      s.countdown = kNoCountdown;
      PausePlayer(app);
      RunListeningChapterListDialog(app);
      return 2;
    case kCommandSettings:
      s.countdown = kNoCountdown;
      PausePlayer(app);
      RunListeningSettingsDialog(app);
      return 2;
    case kCommandRestart: return Restart(app);
    default: return 1;
  }
}

// Writes 9 pairs, so pairs must hold that many. Every item gets state 1 while recording and 2
// otherwise, except the chapters item, which gets 1 when there are fewer than two chapters. It
// returns the count.
int ListeningView::MenuState(AppContext* app, MenuItemState* pairs) {
  ListeningViewState& s = State(app);
  const std::uint16_t ids[9] = {
      40073, 40035, 40106, 40094, 32776, kCommandRestart, kCommandChooseCourseware, kCommandSettings, kCommandChapters};
  const bool recording = s.recordingState != kNotRecording;
  ListeningCourseware* l = Reader(app);
  const bool chapters = l && l->valid && l->chapterCount > 1;
  for (int i = 0; i < 9; ++i) {
    std::uint16_t state = recording ? 1 : 2;
    if (ids[i] == kCommandChapters && !chapters) state = 1;
    pairs[i] = MenuItemState{ids[i], state};
  }
  return 9;
}

// Pen-up is ignored. On the toolbar row, a recording maps the column inside the record area to ids
// from 1; otherwise the column from the row's left is the command. The progress bar maps x to a
// unit, scroll arrows move the selection, and a tap with a selection active picks a word.
int ListeningView::Tap(AppContext* app, int x, int y, int penDown) {
  ListeningViewState& s = State(app);
  if (!penDown) return 1;
  const ListeningLayout& g = Geometry();
  const Rect& row = g.toolbarRow;
  if (y >= row.top && y < row.bottom) {
    if (s.recordingState != kNotRecording) {
      if (x >= g.recordTapLeft && x < g.recordTapRight)
        return RecordingCommand(app, (x - g.recordTapLeft) / g.button.width + 1);
      return 1;
    }
    if (x >= row.left && x < row.right) return Command(app, (x - row.left) / g.button.width);
    return 1;
  }
  if (!s.heap) return 1;
  if (s.recordingState == kNotRecording && g.progressTap.Contains(x, y)) {
    ListeningCourseware* l = LoadedUnit(app);
    const int n = UnitCount(app);
    if (!l || n < 2) return 1;
    // The bar reaches past the thumb's span: its right end is the last unit.
    const int unit = std::min((x - g.progressTap.left) * (n - 1) / g.thumbSpan, n - 1);
    if (unit >= n || unit == l->unitIndex) return 1;
    app->redrawMask = kRedrawAll;
    s.countdown = kNoCountdown;
    PausePlayer(app);
    LoadUnitAndSentence(app, static_cast<std::uint16_t>(unit), 1);
    return 2;
  }
  // Scroll arrows of the boxes in view.
  LineLayout* boxes[2] = {nullptr, nullptr};
  if (s.display & kShowExplanation) {
    boxes[0] = s.explanationBox;
  } else if (PictureShown(s)) {
    boxes[0] = s.pictureTextBox;
  } else {
    int k = 0;
    if (ForeignWithLines(app, s)) boxes[k++] = &app->mainPage;
    if (TranslationInView(app, s)) boxes[k++] = s.translationBox;
  }
  for (LineLayout* box : boxes) {
    if (!box) continue;
    const int hit = HitTestTextScroll(app, box, x, y);
    if (hit == 0) continue;
    // The upper arrow acts as key 2, the other as key 3.
    const int r = MoveWordSelection(app, box, s.wordSelection, hit == 1 ? 2 : 3);
    if (r != 0) {
      app->redrawMask |= kRedrawText;
      return 2;
    }
    // An arrow that moves nothing ends the search without redrawing.
    return 1;
  }
  if (s.wordSelection) {
    LineLayout* box = WordBox(app);
    if (!box) return 1;
    TapWord(app, box, x, y, FontIndex(app), s.wordSelection);
    app->redrawMask |= kRedrawText;
    return 2;
  }
  return 1;
}

// --- used by the dialogs ----------------------------------------------------------------

void ListeningView::SelectChapter(AppContext* app, int chapter) {
  // Out-of-range chapters are ignored; otherwise the chapter's first unit loads and plays.
  ListeningCourseware* l = Reader(app);
  if (!l || !l->valid || chapter < 0 || chapter >= l->chapterCount) return;
  LoadUnitAndSentence(app, l->ChapterFirstUnit(chapter), 1);
}

// Layout clamps the settings before they are passed on. The speed index is bounded again, the
// player is prepared at the new speed, and the sentence reloads so the font and the hidden words
// take effect.
int ListeningView::ApplySettings(AppContext* app) {
  Layout(app);
  LoadOrSaveModeSettings(app, 0);
  app->speed = State(app).speedTable[std::min<int>(Setting(app, kSetSpeed), 4)];
  if (app->coursewareAudio) app->playerSource = PreparePlayer(app->coursewareAudio, app->speed);
  if (LoadedUnit(app)) LoadSentence(app, 1);
  return 2;
}

}  // namespace lrx
