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
