#include "modes/Profile.h"

#include "platform/Resources.h"

namespace lrx {

namespace {
const Profile* g_profile = nullptr;
}

const Profile& PocketPcProfile() {
  static const Profile p = [] {
    Profile q;
    q.name = "lrxppc";
    return q;
  }();
  return p;
}

const Profile& PocketPcSmallProfile() {
  static const Profile p = [] {
    Profile q;
    q.name = "lrxppc";
    q.screenWidth = 240;
    q.screenHeight = 320;
    q.backBufferWidth = 240;
    q.backBufferHeight = 268;
    q.viewWidth = 240;
    q.viewHeight = 268;
    q.smallFontPx = 12;
    q.largeFontPx = 16;
    q.scrollBarWidth = 10;
    q.volumePanelOrigin = Point{193, 161};
    q.reading = PocketPcSmallReadingLayout();
    ExamLayout& e = q.exam;
    e.titleBar = Size{240, 42};
    e.titleBox = Rect{88, 21, 227, 38};
    e.frame = Rect{0, 42, 240, 240};
    e.framePen = 0xFF0000;
    e.fullFill = Rect{0, 42, 240, 268};
    e.pageFill = Rect{2, 44, 238, 238};
    e.pageOrigin = Point{5, 47};
    e.pageSize = Size{210, 189};
    e.scrollTop = 42;
    e.scrollHeight = 199;
    e.button = Size{22, 27};
    e.toolbar = Point{21, 241};
    e.enabledRow = 43;
    e.disabledRow = 70;
    e.stoppedImage = Point{198, 43};
    e.toolbarTaps = Rect{21, 241, 219, 268};
    e.markShift = 2;
    return q;
  }();
  return p;
}

const Profile& SmartphoneProfile() {
  static const Profile p = [] {
    Profile q;
    q.name = "lrxsp";
    q.smartphone = true;
    q.screenWidth = 320;
    q.screenHeight = 240;
    q.backBufferWidth = 320;
    q.backBufferHeight = 240;
    q.viewWidth = 320;
    q.viewHeight = 186;
    q.smallFontPx = 12;
    q.largeFontPx = 16;
    q.scrollBarWidth = 0;
    q.scrollArrowImage = 141;
    q.scrollArrowSize = 12;
    q.home = SmartphoneHomeLayout();
    q.reading = SmartphoneReadingLayout();
    q.listening = SmartphoneListeningLayout();
    q.volumePanelOrigin = Point{273, 79};
    q.volumeImage = 140;
    q.clientId = "004";
    DictionaryGeometry& d = q.dictionary;
    d.skinImage = 145;
    d.page = Cell{0, 22, 308, 162};
    d.entryWidth = 295;
    d.textLeft = 13;
    d.textWidth = 305;
    d.tabX = 2;
    d.tabHeightMax = 20;
    d.firstLineY = 24;
    d.listX = 2;
    d.headerTop = 0;
    d.headerBottom = 21;
    d.speakerTapX = 283;
    d.whyCommand = 40121;
    d.topStrip = Cell{};
    d.band = Rect{0, 0, 320, 22};
    d.icon = Cell{65, 0, 17, 16};
    d.iconAt = Point{11, 3};
    d.speaker = Cell{91, 0, 13, 13};
    d.speakerAt = Point{293, 4};
    d.bullet = Cell{82, 0, 9, 9};
    d.tabLeft = Cell{0, 0, 6, 0};
    d.tabMiddle = Cell{6, 0, 30, 0};
    d.tabRight = Cell{36, 0, 29, 0};
    d.lookupBox = Cell{38, 2, 245, 20};
    d.lookupLimit = 20;
    d.lookupBar = 137;  // the Smartphone's own bars come with its soft keys
    q.vocabulary = SmartphoneVocabularyGeometry();
    q.desktopName = "墨岚移动言川 (Smartphone)";
    q.powerNotifications = false;
    return q;
  }();
  return p;
}

const Profile& CurrentProfile() { return g_profile ? *g_profile : PocketPcProfile(); }

void SetCurrentProfile(const Profile& profile) {
  g_profile = &profile;
  // The Smartphone program's own pictures replace those of the same number.
  SetResourceOverrides(profile.smartphone ? kSmartphoneResources : nullptr);
}

}  // namespace lrx
