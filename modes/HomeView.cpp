// The home view: six items along an arc, the selected one shown with its
// large tile, its highlighted icon and its label, all parts of one skin.
#include "modes/HomeView.h"

#include "engine/CoursewareFile.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/Commands.h"
#include "modes/Glue.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"

namespace lrx {

namespace {

// A stored value of kHomeItemCount or more is read as the last row, so the layout's item arrays
// are never indexed past their end.
int SelectedRow(const AppContext* app) {
  return app->selectedHomeItem < kHomeItemCount ? app->selectedHomeItem : kHomeItemCount - 1;
}

// Copies the same-sized part of the skin at source to (x, y) on the paint canvas.
void DrawPart(AppContext* app, int x, int y, Size size, Point source) {
  DrawPicturePart(app->paintCanvas, x, y, size.width, size.height, &app->skin, source.x, source.y);
}

}  // namespace

const HomeLayout& CurrentHomeLayout() { return CurrentProfile().home; }

// Tick, audio and menu-state events are ignored. The home view has no toolbar buttons, uses no
// audio and shows no scroll bar.
void HomeView::Install(AppContext* app) {
  ModeHandlers& h = app->handlers;
  h.Init = HomeView::Init;
  h.Paint = HomeView::Paint;
  h.Key = HomeView::Key;
  h.Tick = IgnoreViewEvent;
  h.AudioEvent = IgnoreViewEvent;
  h.CoursewareChanged = HomeView::CoursewareChanged;
  h.Command = HomeView::Command;
  h.MenuState = IgnoreViewEvent;
  h.Tap = HomeView::Tap;
  app->toolbarButtons = 0;
  app->modeUsesAudio = 0;
  app->wantsScrollBar = 0;
}

// Entering loads the skin named by the layout and sets the item count that Tap hit-tests against.
// It also resets the bitmap font to font 0 with unrotated draw ops. Leaving frees the skin and
// zeroes the count, so taps find no item; it also stops the tick timer. Both paths return 0.
int HomeView::Init(AppContext* app, int enter) {
  if (enter) {
    LoadPictureFromResource(&app->skin, CurrentHomeLayout().skinImage);
    app->homeItemCount = kHomeItemCount;
    BitmapFont& font = app->bitmapFont;
    font.Select(0);
    font.rotation = BitmapFont::InitDrawOps(&font.draw, 0);
    font.dropTrailingControl = 0;
    return 0;
  }
  FreePicture(&app->skin);
  app->homeItemCount = 0;
  StopTickTimer();
  return 0;
}

void HomeView::Paint(AppContext* app) {
  if (app->paintCanvas == nullptr) return;
  const HomeLayout& l = CurrentHomeLayout();
  const int selected = SelectedRow(app);

  // A full redraw paints the background from the skin's origin, which already covers the old
  // highlight, so previousHomeItem is synced and the restore step below is skipped.
  if (app->redrawMask & 1) {
    DrawPart(app, 0, 0, l.background, Point{0, 0});
    app->previousHomeItem = app->selectedHomeItem;
  }
  // The background sits at the skin's origin, so copying each part with source equal to
  // destination puts back the plain look of the item's old tile and icon.
  if (app->previousHomeItem != app->selectedHomeItem) {
    const int old = app->previousHomeItem < kHomeItemCount ? app->previousHomeItem : selected;
    app->previousHomeItem = app->selectedHomeItem;
    const HomeItem& o = l.items[old];
    const HomeItem& s = l.items[selected];
    // The tile is restored only when the two items' hit origins differ; otherwise the selected
    // tile drawn below replaces it.
    if (o.hitX != s.hitX || o.hitY != s.hitY) {
      DrawPart(app, o.tileX, o.tileY, l.tile, Point{o.tileX, o.tileY});
    }
    DrawPart(app, o.iconX, o.iconY, l.icon, Point{o.iconX, o.iconY});
  }

  // The selected item's tile, icon and label come from its own cells of the skin; the label is
  // always drawn at the same spot.
  const HomeItem& s = l.items[selected];
  DrawPart(app, s.tileX, s.tileY, l.tile, l.tileSource[selected]);
  DrawPart(app, s.iconX, s.iconY, l.icon, l.iconSource[selected]);
  DrawPart(app, l.labelAt.x, l.labelAt.y, l.label, l.labelSource[selected]);
}

int HomeView::Key(AppContext* app, int key) {
  const HomeLayout& l = CurrentHomeLayout();
  const int row = SelectedRow(app);
  // Keys 1 and 0 always mean next and previous. Keys 2 and 3 swap those roles according to
  // nextOnRight.
  const bool next = key == 1 || key == (l.nextOnRight ? 3 : 2);
  const bool previous = key == 0 || key == (l.nextOnRight ? 2 : 3);
  if (next) {
    app->selectedHomeItem = static_cast<std::uint8_t>((row + 1) % kHomeItemCount);
    return 2;
  }
  if (previous) {
    // Adding kHomeItemCount keeps the operand non-negative: row 0 becomes (0 + N - 1) % N = N - 1,
    // the last row.
    app->selectedHomeItem = static_cast<std::uint8_t>((row + kHomeItemCount - 1) % kHomeItemCount);
    return 2;
  }
  // Key 4 enters the mode of the selected row. Handled keys return 2 and any other key returns 0.
  if (key == 4) {
    SwitchMode(app, l.items[row].mode, 1);
    return 2;
  }
  return 0;
}

int HomeView::Command(AppContext* app, int command) {
  if (command != kCommandEnterDictionary) return 0;
  // As the dictionary's item chosen on the screen: it becomes the selected
  // item, and its mode is entered.
  const HomeLayout& l = CurrentHomeLayout();
  // There is no break, so if several items use the dictionary mode the last one is selected. If
  // none does, the selection stays as it was, but the mode is still entered.
  for (int r = 0; r < kHomeItemCount; ++r) {
    if (l.items[r].mode == kModeDictionary) app->selectedHomeItem = static_cast<std::uint8_t>(r);
  }
  SwitchMode(app, kModeDictionary, 1);
  return 2;
}

int HomeView::Tap(AppContext* app, int x, int y, int penDown) {
  const HomeLayout& l = CurrentHomeLayout();
  const int count = app->homeItemCount < kHomeItemCount ? app->homeItemCount : kHomeItemCount;
  int row = -1;
  for (int r = 0; r < count; ++r) {
    const HomeItem& it = l.items[r];
    // Each item's hit box is hitBox sized from its hit origin, with the right and bottom edges
    // excluded; the first matching row wins.
    if (x >= it.hitX && x < it.hitX + l.hitBox.width && y >= it.hitY && y < it.hitY + l.hitBox.height) {
      row = r;
      break;
    }
  }
  if (row < 0) return 0;
  // A pen-down on the item already selected returns 1 and changes nothing. A pen-down elsewhere
  // only selects the item. Lifting the pen selects the item and enters its mode.
  if (penDown) {
    if (row == app->selectedHomeItem) return 1;
    app->selectedHomeItem = static_cast<std::uint8_t>(row);
    return 2;
  }
  app->selectedHomeItem = static_cast<std::uint8_t>(row);
  SwitchMode(app, l.items[row].mode, 1);
  return 2;
}

void HomeView::CoursewareChanged(AppContext* app, int opened) {
  // Only the closing notice (opened 0) acts; it closes the current courseware file.
  if (opened == 0) CoursewareFile::Close(app->coursewareFile);
}

}  // namespace lrx
