// The commands every mode shares. They are handled before the mode's own
// Command handler sees anything; ids not handled here go on to the mode.
#include "modes/GlobalCommands.h"

#include <string>

#include "media/HelpTopic.h"
#include "modes/AppContext.h"
#include "modes/DictionaryView.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/LookupOverlay.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/ShellOperations.h"
#include "modes/VocabularyView.h"
#include "modes/WebLinks.h"

namespace lrx {

namespace {

enum : int {
  kPause = 11,
  kChooseCourseware = 32772,
  kDictionarySettings = 32773,
  kBack = 32776,
  kLookup = 32789,
  kAbout = 40032,
  kHelp = 40035,
  kDownloadPage = 40072,
  kVolume = 40073,
  kSerialNumber = 40091,
  kVisitPage = 40094,
  kTiredPage = 40106,
  kCommunityPage = 40108,
  kRecommendPage = 40109,
  kScroll = 88888,
};

constexpr int kTextNoDictionaryConfigured = 19;
constexpr int kTextAbout = 75;
constexpr int kHelpTopicDictionary = 3;
// The About box's buffer and the serial-number box's buffer, in characters
// with the terminator.
constexpr std::size_t kAboutBuffer = 126;
constexpr std::size_t kSerialBuffer = 40;

bool VolumeOverlayShown(const AppContext* app) { return app->volumeImage.width != 0; }

void CloseVolumeOverlay(AppContext* app) {
  FreePicture(&app->volumeImage);
  app->redrawMask = kRedrawAll;
}

// Pauses whatever plays: the listening mode pauses itself, unless the
// look-up overlay stands in for its handlers (a word's voice may be playing).
void Pause(AppContext* app) {
  if (app->learningMode == kModeListening && app->lookupOverlayState == 0) {
    if (app->handlers.Command) app->handlers.Command(app, kPause);
  } else {
    SetPlayback(app, 0);
  }
}

std::u16string Widen(const char* s) {
  std::u16string out;
  for (; s && *s; ++s) out.push_back(static_cast<unsigned char>(*s));
  return out;
}

// The page on one of the service's addresses: the address without its
// closing '/' and the page's path.
std::u16string ServicePage(const char* address, const char16_t* page) {
  std::u16string base = Widen(address);
  while (!base.empty() && base.back() == u'/') base.pop_back();
  return base + page;
}

void OpenServicePage(AppContext* app, const char* address, const char16_t* page) {
  const std::u16string url = ServicePage(address, page);
  OpenWebPage(app, url.c_str());
}

void ShowAbout() {
  const std::u16string stored = InterfaceText(kTextAbout);
  static constexpr std::u16string_view kVersionLabel = u"程序版本：";
  const std::size_t label = stored.find(kVersionLabel);
  if (label == std::u16string::npos) {
    // A text without the label keeps its own version line.
    ShowMessageBox(stored.c_str(), 0);
    return;
  }
  const Profile& profile = CurrentProfile();
  std::u16string text = stored.substr(0, label + kVersionLabel.size());
  text += Widen(profile.version) + u" (" + Widen(profile.clientId) + u")";
  if (text.size() >= kAboutBuffer) text.resize(kAboutBuffer - 1);
  ShowMessageBox(text.c_str(), 0);
}

// The device's identity digits, read from its serial number at start-up; an
// empty text on a device without one (a desktop computer), as the links
// carry an empty "imei" there.
void ShowSerialNumber(AppContext* app) {
  std::u16string digits;
  for (std::size_t i = 0; i < sizeof app->deviceIdentity && app->deviceIdentity[i] != 0; ++i) {
    digits.push_back(static_cast<unsigned char>(app->deviceIdentity[i]));
  }
  if (digits.size() >= kSerialBuffer) digits.resize(kSerialBuffer - 1);
  ShowMessageBox(digits.c_str(), 0);
}

int ToggleVolumeOverlay(AppContext* app) {
  if (VolumeOverlayShown(app)) {
    CloseVolumeOverlay(app);
    return 2;
  }
  const int volume = GetOrSetVolume(-1);
  if (volume < 0) return 1;  // a volume that cannot be read leaves the overlay closed
  LoadPictureFromResource(&app->volumeImage, CurrentProfile().volumeImage);
  app->volume = static_cast<std::uint8_t>(volume > 100 ? 100 : volume);
  app->redrawMask = kRedrawAll;
  return 2;
}

int GoBack(AppContext* app) {
  if (app->learningMode == kModeHome) {
    PostExitCommand();
    return 0;
  }
  if (app->lookupOverlayState != 0) {
    CloseLookupOverlay(app, 0);
    return 2;
  }
  if (app->learningMode == kModeDictionary && SwitchToWordList(app) == 0) return 2;
  // The vocabulary's quick list goes back to the word card, as its own back
  // button does.
  if (app->learningMode == kModeVocabulary && VocabularyView::State(app).quickList)
    return VocabularyView::QuickCommand(app, kQuickListBack);
  SwitchMode(app, kModeHome, 0);
  return 2;
}

}  // namespace

bool HandleGlobalCommand(AppContext* app, int command, int* result) {
  *result = 0;
  if (VolumeOverlayShown(app) && command != kPause) {
    CloseVolumeOverlay(app);
    if (command == kBack || command == kVolume) {
      *result = 2;
      return true;
    }
  }

  const bool home = app->learningMode == kModeHome;
  switch (command) {
    case kPause: {
      // When it stopped playback the view is drawn again, so that it shows
      // the pause (after the machine slept, the learner comes back to it).
      const bool wasPlaying = app->playbackState == kPlaybackPlaying;
      Pause(app);
      *result = wasPlaying && app->playbackState != kPlaybackPlaying ? 2 : 1;
      return true;
    }

    case kChooseCourseware: {
      if (app->learningMode == kModeListening) return false;
      const int kind = app->learningMode <= kModeExam ? app->learningMode : 0;
      *result = RunCoursewareListDialog(app, kind) == 0 ? 2 : 1;
      return true;
    }

    case kDictionarySettings:
      if (!home) return false;
      FreeDictionaryState(app, 1);
      RunDictionarySettingsDialog(app);
      *result = 2;
      return true;

    case kBack: *result = GoBack(app); return true;

    case kLookup:
      if (app->lookupItemState != 1) return false;
      ShowMessageBox(InterfaceText(kTextNoDictionaryConfigured), 0);
      *result = 1;
      return true;

    case kAbout:
      if (!home) return false;
      ShowAbout();
      *result = 1;
      return true;

    case kHelp:
      if (app->learningMode > kModeExam) return false;
      Pause(app);
      ShowHelpTopic(app, app->lookupOverlayState != 0 ? kHelpTopicDictionary : app->learningMode);
      *result = 1;
      return true;

    case kDownloadPage:
      OpenServicePage(app, CurrentProfile().serviceWapAddress, u"/client_download_book.jsp");
      *result = 1;
      return true;
    case kVisitPage:
      OpenServicePage(app, CurrentProfile().serviceWapAddress, u"/group/visit.jsp");
      *result = 1;
      return true;
    case kTiredPage:
      OpenServicePage(app, CurrentProfile().secondServiceAddress, u"/client_tired.jsp");
      *result = 1;
      return true;
    case kCommunityPage:
      OpenServicePage(app, CurrentProfile().serviceWapAddress, u"/client_vist_bbs.jsp");
      *result = 1;
      return true;
    case kRecommendPage:
      OpenServicePage(app, CurrentProfile().serviceWapAddress, u"/client_push.jsp");
      *result = 1;
      return true;

    case kVolume: *result = ToggleVolumeOverlay(app); return true;

    case kSerialNumber:
      if (!home) return false;
      ShowSerialNumber(app);
      *result = 2;
      return true;

    case kScroll: *result = app->wantsScrollBar ? HandleScrollBar(app) : 0; return true;

    default: return false;
  }
}

}  // namespace lrx
