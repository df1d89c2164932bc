// The home view: six items along an arc, the selected one shown with its
// large tile, its highlighted icon and its label, all parts of one skin.
#include "modes/HomeView.h"

#include "engine/CoursewareFile.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "shell/Glue.h"

namespace lrx {

namespace {

HomeLayout MakePocketPcLayout() {
  HomeLayout l{};
  const HomeItem items[kHomeItemCount] = {
      {kModeListening, 306, 76, 53, 115, 403, 81},   {kModeReading, 288, 178, 40, 110, 389, 189},
      {kModeVocabulary, 261, 265, 38, 109, 372, 286}, {kModeSentences, 203, 343, 37, 112, 298, 355},
      {kModeExam, 104, 363, 48, 112, 142, 431},       {kModeDictionary, 4, 375, 54, 144, 59, 443},
  };
  for (int r = 0; r < kHomeItemCount; ++r) {
    l.items[r] = items[r];
    l.tileSource[r] = Point{(r % 3) * 196, r < 3 ? 536 : 732};
    l.iconSource[r] = Point{480 + (r % 2) * 65, 276 + (r / 2) * 65};
    l.labelSource[r] = Point{480, r * 46};
  }
  l.hitBox = Size{100, 100};
  l.background = Size{480, 536};
  l.tile = Size{196, 196};
  l.icon = Size{65, 65};
  l.label = Size{145, 46};
  l.labelAt = Point{298, 433};
  l.nextOnRight = false;
  return l;
}

HomeLayout MakeSmartphoneLayout() {
  HomeLayout l{};
  const HomeItem items[kHomeItemCount] = {
      {kModeListening, 9, 50, 52, 77, 46, 60},      {kModeReading, 56, 25, 49, 79, 90, 36},
      {kModeVocabulary, 106, 32, 52, 78, 146, 50},  {kModeSentences, 149, 56, 52, 77, 184, 75},
      {kModeExam, 178, 93, 56, 80, 215, 118},       {kModeDictionary, 179, 146, 51, 80, 216, 158},
  };
  for (int r = 0; r < kHomeItemCount; ++r) {
    l.items[r] = items[r];
    l.tileSource[r] = Point{96 * (r % 3), r < 3 ? 186 : 282};
    l.iconSource[r] = Point{162 + 16 * r, 378};
    l.labelSource[r] = Point{27 * r, 378};
  }
  l.hitBox = Size{42, 34};
  l.background = Size{320, 186};
  l.tile = Size{96, 96};
  l.icon = Size{16, 15};
  l.label = Size{27, 92};
  l.labelAt = Point{249, 59};
  l.nextOnRight = true;
  return l;
}

int SelectedRow(const AppContext* app) {
  return app->selectedHomeItem < kHomeItemCount ? app->selectedHomeItem : kHomeItemCount - 1;
}

void DrawPart(AppContext* app, int x, int y, Size size, Point source) {
  DrawPicturePart(app->paintCanvas, x, y, size.width, size.height, &app->skin, source.x, source.y);
}

}  // namespace

const HomeLayout& PocketPcHomeLayout() {
  static const HomeLayout layout = MakePocketPcLayout();
  return layout;
}

const HomeLayout& SmartphoneHomeLayout() {
  static const HomeLayout layout = MakeSmartphoneLayout();
  return layout;
}

const HomeLayout& CurrentHomeLayout() {
  return CurrentProfile().smartphone ? SmartphoneHomeLayout() : PocketPcHomeLayout();
}

void HomeView::Install(AppContext* app) {
  ModeHandlers& h = app->handlers;
  h.Init = HomeView::Init;
  h.Paint = HomeView::Paint;
  h.Key = HomeView::Key;
  h.Tick = IgnoreViewEvent;
  h.AudioEvent = IgnoreViewEvent;
  h.CoursewareChanged = HomeView::CoursewareChanged;
  h.Command = IgnoreViewEvent;
  h.MenuState = IgnoreViewEvent;
  h.Tap = HomeView::Tap;
  app->toolbarButtons = 0;
  app->modeUsesAudio = 0;
  app->wantsScrollBar = 0;
}

int HomeView::Init(AppContext* app, int enter) {
  if (enter) {
    LoadPictureFromResource(&app->skin, CurrentProfile().homeSkinImage);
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

  if (app->redrawMask & 1) {
    DrawPart(app, 0, 0, l.background, Point{0, 0});
    app->previousHomeItem = app->selectedHomeItem;
  }
  if (app->previousHomeItem != app->selectedHomeItem) {
    const int old = app->previousHomeItem < kHomeItemCount ? app->previousHomeItem : selected;
    app->previousHomeItem = app->selectedHomeItem;
    const HomeItem& o = l.items[old];
    const HomeItem& s = l.items[selected];
    if (o.hitX != s.hitX || o.hitY != s.hitY) {
      DrawPart(app, o.tileX, o.tileY, l.tile, Point{o.tileX, o.tileY});
    }
    DrawPart(app, o.iconX, o.iconY, l.icon, Point{o.iconX, o.iconY});
  }

  const HomeItem& s = l.items[selected];
  DrawPart(app, s.tileX, s.tileY, l.tile, l.tileSource[selected]);
  DrawPart(app, s.iconX, s.iconY, l.icon, l.iconSource[selected]);
  DrawPart(app, l.labelAt.x, l.labelAt.y, l.label, l.labelSource[selected]);
}

int HomeView::Key(AppContext* app, int key) {
  const HomeLayout& l = CurrentHomeLayout();
  const int row = SelectedRow(app);
  const bool next = key == 1 || key == (l.nextOnRight ? 3 : 2);
  const bool previous = key == 0 || key == (l.nextOnRight ? 2 : 3);
  if (next) {
    app->selectedHomeItem = static_cast<std::uint8_t>((row + 1) % kHomeItemCount);
    return 2;
  }
  if (previous) {
    app->selectedHomeItem = static_cast<std::uint8_t>((row + kHomeItemCount - 1) % kHomeItemCount);
    return 2;
  }
  if (key == 4) {
    SwitchMode(app, l.items[row].mode, 1);
    return 2;
  }
  return 0;
}

int HomeView::Tap(AppContext* app, int x, int y, int penDown) {
  const HomeLayout& l = CurrentHomeLayout();
  const int count = app->homeItemCount < kHomeItemCount ? app->homeItemCount : kHomeItemCount;
  int row = -1;
  for (int r = 0; r < count; ++r) {
    const HomeItem& it = l.items[r];
    if (x >= it.hitX && x < it.hitX + l.hitBox.width && y >= it.hitY && y < it.hitY + l.hitBox.height) {
      row = r;
      break;
    }
  }
  if (row < 0) return 0;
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
  if (opened == 0) CoursewareFile::Close(app->coursewareFile);
}

}  // namespace lrx
