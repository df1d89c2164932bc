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
    q.smallFontPx = 12;
    q.largeFontPx = 16;
    q.scrollBarWidth = 10;
    q.volumePanelOrigin = Point{193, 161};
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
    q.smallFontPx = 12;
    q.largeFontPx = 16;
    q.scrollBarWidth = 0;
    q.scrollArrowImage = 141;
    q.homeSkinImage = 147;
    q.volumePanelOrigin = Point{273, 79};
    q.volumeImage = 140;
    q.clientId = "004";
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
