#include "modes/Profile.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "modes/Commands.h"
#include "modes/KeypadLayouts.h"
#include "modes/ScreenLayouts176.h"
#include "modes/ScreenLayouts240.h"
#include "platform/Resources.h"

namespace lrx {

namespace {

const Profile* g_profile = nullptr;

// The Smartphone menus number these commands otherwise (the modes know them
// by the Pocket PC ids).
constexpr CommandIdPair kSmartphoneIds[] = {
    {32771, 40000},  // exit, the home bar's left soft key
    {32801, 40072},  // the download page
    {32802, 40108},  // the community page
    {40112, 40091},  // the device serial number
    {40086, 40032},  // about
    {40087, 40035},  // help
    {40060, 40073},  // the volume panel
    {40061, 40004},  // play or stop the cursor sentence
    {40121, 40234},  // why a word is not found
    {40110, 40067},  // show the words
    {40111, 40066},  // show everything
    {40063, 40017},  // remove the note
    {32799, 40106},  // the "学累了" page
    {32800, 40094},  // the "谁也在学" page
    {40117, 40109},  // recommend to a friend
    {32788, kCommandEnterDictionary},
};

// The 176x220 menus also turn the reading page, under ids that the Pocket PC
// menus give to two web pages.
constexpr auto kSmartphoneTurningIds = [] {
  constexpr std::size_t n = std::size(kSmartphoneIds);
  std::array<CommandIdPair, n + 2> ids{};
  std::copy(std::begin(kSmartphoneIds), std::end(kSmartphoneIds), ids.begin());
  ids[n] = {40108, kCommandDisplayTurnedLeft};
  ids[n + 1] = {40109, kCommandDisplayTurnedRight};
  return ids;
}();

DialogSet SmartphoneDialogs() {
  DialogSet d;
  d.coursewareList = 160;
  d.listChooser = 134;
  d.dictionarySettings = 138;
  d.listeningSettings = 158;
  d.readingSettings = 155;
  d.coursewareListBar = 126;
  d.chooserBar = 129;
  d.bookmarkBar = 149;
  d.searchBar = 137;
  d.dictionarySettingsBar = 127;
  d.listeningSettingsBar = 129;
  d.readingSettingsBar = 129;
  d.unpackingBar = 125;
  return d;
}

// The older Smartphone programs at 240x320 and 176x220 have no bookmark bar:
// the bookmark chooser runs with the courseware list's.
DialogSet SmartphoneOlderSmallDialogs() {
  DialogSet d = SmartphoneDialogs();
  d.bookmarkBar = 126;
  return d;
}

// A layout moved down by dy and cut to a client area height: where a screen
// is given no layout of its own, the nearest screen's stands in (see
// docs/profiles.md).
ExamLayout ExamOnShorterWindow(ExamLayout e, int dy) {
  e.fullFill.bottom += dy;
  e.toolbar.y += dy;
  e.toolbarTaps.top += dy;
  e.toolbarTaps.bottom += dy;
  return e;
}

Profile Smartphone320() {
  Profile q;
  q.program = "lrxsp";
  q.name = "320x240";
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
  q.composesCaption = true;
  q.letterKeys = true;
  q.powerNotifications = false;
  q.desktopName = "墨岚移动言川 (Smartphone)";
  q.desktopNameZhCn = "墨岚移动言川（智能手机版）";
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
  d.whyCommand = 40234;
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
  d.lookupBar = 139;
  q.vocabulary = SmartphoneVocabularyGeometry();
  q.exam = SmartphoneExamLayout();
  q.menus = MenuSet::kSmartphone;
  q.modeBars = ModeBarIds{{131, 154, 136, 139, 143, 159, 157, 131}};
  q.commandIds = kSmartphoneIds;
  q.dialogs = SmartphoneDialogs();
  q.resources = ResourceSet::kSmartphone;
  return q;
}

// What the older Smartphone programs share: the dialog start with its
// full-screen toggle, the older menus, no caption of their own making.
void MakeOlderSmartphone(Profile& q) {
  q.startUp = StartUpKind::kDialog;
  q.fullScreenToggle = true;
  q.menus = MenuSet::kSmartphoneOlder;
}

}  // namespace

const Profile& PocketPcProfile() {
  static const Profile p;
  return p;
}

const Profile& PocketPcSmallProfile() {
  static const Profile p = [] {
    Profile q;
    q.name = "240x320";
    q.screenResources = ScreenResources::kPocketPc240x320;
    q.screenWidth = 240;
    q.screenHeight = 320;
    q.backBufferWidth = 240;
    q.backBufferHeight = 268;
    q.viewWidth = 240;
    q.viewHeight = 268;
    q.smallFontPx = 12;
    q.largeFontPx = 16;
    q.scrollBarWidth = 10;
    q.scrollArrowImage = 141;
    q.scrollArrowSize = 12;
    q.powerNotifications = false;
    q.volumePanelOrigin = Point{193, 161};
    q.reading = PocketPcSmallReadingLayout();
    q.menus = MenuSet::kPocketPcOlder;
    DictionaryGeometry& d = q.dictionary;
    d.page = Cell{0, 58, 228, 208};
    d.entryWidth = 215;
    d.textWidth = 226;
    // The band between the title strip (to y 34) and the page (from y 58),
    // which a box grown to its font's height stays inside.
    d.lookupBox = Cell{29, 35, 184, 23};
    d.lookupLimit = 0;
    const Screen240 screen = PocketPc240();
    SetDictionary240(d, screen);
    q.home = Home240Layout(screen);
    q.listening = Listening240Layout(screen);
    q.vocabulary = Vocabulary240Geometry(screen);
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
    return q;
  }();
  return p;
}

const Profile& PocketPc2003Profile() {
  static const Profile p = [] {
    Profile q = PocketPcSmallProfile();
    q.name = "240x320-2003";
    q.menus = MenuSet::kPocketPc2003;
    return q;
  }();
  return p;
}

const Profile& SmartphoneProfile() {
  static const Profile p = Smartphone320();
  return p;
}

const Profile& SmartphoneOlderProfile() {
  static const Profile p = [] {
    Profile q = Smartphone320();
    q.name = "320x240-older";
    MakeOlderSmartphone(q);
    // The reading page also has the full-screen display: the whole screen,
    // as wide as the normal page, its arrows at the same column.
    q.reading.displayModes = true;
    q.reading.fullScreenMargin = q.backBufferWidth - q.reading.page.width;
    return q;
  }();
  return p;
}

const Profile& SmartphoneTallProfile() {
  static const Profile p = [] {
    Profile q = Smartphone320();
    q.name = "240x320";
    MakeOlderSmartphone(q);
    q.menus = MenuSet::kSmartphoneOlderRefresh;
    q.screenResources = ScreenResources::kSmartphone240x320;
    q.dialogs = SmartphoneOlderSmallDialogs();
    q.screenWidth = 240;
    q.screenHeight = 320;
    q.backBufferWidth = 240;
    q.backBufferHeight = 320;
    q.viewWidth = 240;
    q.viewHeight = 266;
    q.smallFontPx = 18;
    q.largeFontPx = 24;
    // 3/2 of the 320x240 screen's fonts (16/12): the pronunciations too.
    q.phoneticPx = 24;
    q.composesCaption = false;
    q.letterKeys = false;
    q.volumePanelOrigin = Point{193, 159};
    q.clientId = "003";
    // The views keep title strips, as the Pocket PC program of this width.
    const Profile& near = PocketPcSmallProfile();
    q.reading = near.reading;
    q.headerFontPx = near.smallFontPx;
    q.reading.page.height = 221;
    q.reading.background.bottom = 266;
    q.reading.scrollHeight = 223;
    q.exam = ExamOnShorterWindow(near.exam, -2);
    // The exam skin of this width under the Smartphone's number, its title
    // panel tall and wide enough for a line of the 18-pixel font.
    q.exam.skinImage = 152;
    q.exam.titleBox = Rect{68, 5, 236, 38};
    DictionaryGeometry& d = q.dictionary;
    d = near.dictionary;
    d.page = Cell{0, 58, 228, 206};
    d.whyCommand = 40234;
    d.lookupBar = 139;
    const Screen240 screen = Smartphone240();
    SetDictionary240(d, screen);
    q.home = Home240Layout(screen);
    q.listening = Listening240Layout(screen);
    q.vocabulary = Vocabulary240Geometry(screen);
    return q;
  }();
  return p;
}

const Profile& SmartphoneSmallProfile() {
  static const Profile p = [] {
    Profile q = Smartphone320();
    q.name = "176x220";
    MakeOlderSmartphone(q);
    q.menus = MenuSet::kSmartphoneOlderTurning;
    q.commandIds = kSmartphoneTurningIds;
    q.screenResources = ScreenResources::kSmartphone176x220;
    q.dialogs = SmartphoneOlderSmallDialogs();
    q.screenWidth = 176;
    q.screenHeight = 220;
    q.backBufferWidth = 176;
    q.backBufferHeight = 220;
    q.viewWidth = 176;
    q.viewHeight = 180;
    q.composesCaption = false;
    q.letterKeys = false;
    q.penInput = false;
    q.rotation = true;
    q.volumePanelOrigin = Point{129, 73};
    q.clientId = "002";
    // The normal reading page below a title strip of 32, 3 narrower than
    // the screen for the arrow column; full screen and the turned displays.
    q.reading = TurningReadingLayout();
    q.home = SmallScreenHomeLayout();
    q.listening = SmallScreenListeningLayout();
    q.exam = SmallScreenExamLayout();
    q.vocabulary = SmallScreenVocabularyGeometry();
    q.dictionary = SmallScreenDictionaryGeometry(q.dictionary);
    return q;
  }();
  return p;
}

std::span<const Profile* const> AllProfiles() {
  static const Profile* const all[] = {&PocketPcProfile(),       &SmartphoneProfile(),      &PocketPcSmallProfile(),
                                       &PocketPc2003Profile(),   &SmartphoneOlderProfile(), &SmartphoneTallProfile(),
                                       &SmartphoneSmallProfile()};
  return all;
}

const Profile* FindProfile(std::string_view program, std::string_view name) {
  for (const Profile* p : AllProfiles()) {
    if (program == p->program && name == p->name) return p;
  }
  return nullptr;
}

int ShownCommandId(const Profile& profile, int command) {
  for (const CommandIdPair& pair : profile.commandIds) {
    if (pair.command == command) return pair.shown;
  }
  // The profile's own number for the command, unless that number names
  // another command there.
  for (const CommandIdPair& pair : profile.commandIds) {
    if (pair.shown == command) return 0;
  }
  return command;
}

int CommandOfShownId(const Profile& profile, int shown) {
  for (const CommandIdPair& pair : profile.commandIds) {
    if (pair.shown == shown) return pair.command;
  }
  // Another program's number for a command this one numbers otherwise.
  for (const CommandIdPair& pair : profile.commandIds) {
    if (pair.command == shown) return 0;
  }
  return shown;
}

std::span<const std::uint8_t> LoadWynFontResource() {
  constexpr int kWynFontResource = 112;
  constexpr int kWynFontResourceSmartphone = 142;
  return FindResource("WYN_FONT", CurrentProfile().smartphone ? kWynFontResourceSmartphone : kWynFontResource);
}

const Profile& CurrentProfile() { return g_profile ? *g_profile : PocketPcProfile(); }

void SetCurrentProfile(const Profile& profile) {
  g_profile = &profile;
  // The Smartphone program's own pictures replace those of the same number.
  // The pictures drawn for the screen win over both.
  const EmbeddedResource* screen = nullptr;
  switch (profile.screenResources) {
    case ScreenResources::kNone: break;
    case ScreenResources::kPocketPc240x320: screen = kPocketPcSmallResources; break;
    case ScreenResources::kSmartphone240x320: screen = kSmartphoneTallResources; break;
    case ScreenResources::kSmartphone176x220: screen = kSmartphoneSmallResources; break;
  }
  SetResourceOverrides(profile.resources == ResourceSet::kSmartphone ? kSmartphoneResources : nullptr, screen);
}

}  // namespace lrx
