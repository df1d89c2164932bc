#pragma once
// The constants of one build configuration: screen, back buffer, fonts,
// images and positions that differ between the Pocket PC and Smartphone
// programs. Each program's main picks one; no view hard-codes a screen size.
#include <cstdint>
#include <span>
#include <string_view>

#include "modes/ViewLayouts.h"
#include "modes/VocabularyGeometry.h"
#include "platform/Types.h"

namespace lrx {

// A cell of a picture or a box on the screen.
struct Cell {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Where the dictionary view and the look-up box sit, and the cells of the
// dictionary skin they draw from.
struct DictionaryGeometry {
  int skinImage = 149;
  Cell page{0, 87, 456, 447};  // x, y, width, height of the word list and entry page
  int entryWidth = 434;        // layout width while an entry page is laid out
  int textLeft = 22;           // entry page text edge, and where grid columns count from
  int textWidth = 454;
  int tabX = 3;  // a dictionary's title tab and the headword bullet
  int tabHeightMax = 25;
  int firstLineY = 89;  // first text line of the list and the entry page
  int listX = 3;
  int headerTop = 47;  // the header band taps (top <= y <= bottom)
  int headerBottom = 86;
  int speakerTapX = 426;         // taps right of it pronounce
  int whyCommand = 40234;        // "为什么查不到?"
  Cell topStrip{0, 0, 480, 47};  // source cell, drawn at (0, 0); empty: none
  Rect band{0, 47, 480, 87};     // header band filled with the band brush (left, top, right, bottom)
  Cell icon{95, 47, 29, 32};     // dictionary icon cell (x, y, width, height)
  Point iconAt{20, 51};
  Cell speaker{139, 47, 32, 30};  // speaker icon cell
  Point speakerAt{440, 52};
  Cell bullet{124, 47, 15, 15};  // headword bullet cell (its width is the bullet size)
  Cell tabLeft{0, 47, 6, 0};     // tab pieces: x, y, width of each cell
  Cell tabMiddle{6, 47, 58, 0};
  Cell tabRight{64, 47, 31, 0};
  Cell lookupBox{58, 54, 368, 28};  // the look-up box (x, y, width, height)
  int lookupLimit = 20;             // characters the box takes (0: no limit)
  int lookupBar = 137;              // bar of the dictionary and the look-up box
};

// Where the exam view draws and what it hits, on one screen size. Rectangles
// are half-open, as everywhere in the platform layer.
struct ExamLayout {
  int skinImage = 153;     // title bar, both toolbar rows and the audio button's stopped image
  Size titleBar{480, 48};  // skin part at (0, 0), drawn at (0, 0)
  Rect titleBox{167, 19, 467, 45};
  Rect frame{0, 48, 480, 466};
  ColorRef framePen = 0xB88E5B;
  Rect fullFill{0, 48, 480, 632};  // filled white when everything is drawn again
  Rect pageFill{2, 50, 478, 464};  // filled white before the page is drawn again
  Point pageOrigin{10, 52};
  Size pageSize{418, 411};
  int scrollTop = 48;
  int scrollHeight = 419;
  Size button{53, 69};
  Point toolbar{2, 467};  // button i at toolbar.x + button.width * i
  int enabledRow = 48;    // skin rows of the buttons: cell i at x button.width * i
  int disabledRow = 117;
  Point stoppedImage{477, 48};         // skin cell of the audio button while its section is stopped
  Rect toolbarTaps{2, 467, 479, 536};  // button (x - toolbar.x) / button.width
};

// How the program starts and keeps itself to one instance.
enum class StartUpKind : std::uint8_t {
  kMainWindow,  // a main window of the program's own (both reference programs)
  kDialog,      // the older Smartphone form: a per-user lock, the main window run as a dialog
};

// Which soft-key bars and menus the program shows (shell/MenuTemplates.h).
enum class MenuSet : std::uint8_t {
  kPocketPc,                // the 480x640 Pocket PC menus
  kPocketPcOlder,           // the 240x320 Pocket PC menus: web pages first, fewer items
  kPocketPc2003,            // the Pocket PC 2003 bars: several buttons, "功能" holds the rest
  kSmartphone,              // the 320x240 Smartphone menus
  kSmartphoneOlder,         // the older Smartphone menus (320x240 dialog start)
  kSmartphoneOlderRefresh,  // as above; the courseware list refreshes instead of "下载", no bookmark bar (240x320)
  kSmartphoneOlderTurning,  // as above, "刷新" before "删除", and the turned reading displays (176x220)
};

// The pictures the program draws from (platform/Resources.h).
enum class ResourceSet : std::uint8_t {
  kPocketPc,    // resources/embed/
  kSmartphone,  // resources/embed-sp/ over resources/embed/
};

// The pictures drawn for a screen of its own size, found before the
// program's set (platform/Resources.h).
enum class ScreenResources : std::uint8_t {
  kNone,
  kPocketPc240x320,    // resources/embed-ppc-240x320/
  kSmartphone240x320,  // resources/embed-sp-240x320/
  kSmartphone176x220,  // resources/embed-sp-176x220/
};

// A command id as the program's menus carry it and the command the learning
// modes know it by. The modes know every command by its 480x640 Pocket PC id
// (and the few commands that program lacks by ids of their own,
// modes/Commands.h); a profile whose menus number a command otherwise lists
// the pair. One id per command: no id and no command twice.
struct CommandIdPair {
  std::uint16_t shown;
  std::uint16_t command;
};

// The dialogs of one program: template ids and, on the Smartphone, the
// soft-key bar each runs with (0: buttons of its own, no bar).
struct DialogSet {
  int coursewareList = 159;
  int listChooser = 161;
  int dictionarySettings = 160;
  int listeningSettings = 157;
  int readingSettings = 154;
  int coursewareListBar = 0;
  int chooserBar = 0;  // chapters, test papers, listening chapters
  int bookmarkBar = 0;
  int searchBar = 0;
  int dictionarySettingsBar = 0;
  int listeningSettingsBar = 0;
  int readingSettingsBar = 0;
  int unpackingBar = 0;  // the progress box of a package's unpacking
};

// Soft-key bars of the learning modes, by LearningMode (0..7), and the bar
// of the look-up box.
struct ModeBarIds {
  int byMode[8] = {135, 143, 133, 137, 139, 141, 145, 135};
};

struct Profile {
  const char* program = "lrxppc";  // the program the profile belongs to
  const char* name = "480x640";    // what --profile names it by
  bool smartphone = false;
  int screenWidth = 480;
  int screenHeight = 640;
  int backBufferWidth = 480;  // drawing area of the views
  int backBufferHeight = 536;
  // The window's client area: the top left part of the back buffer that is
  // shown (on the Smartphone the band between the caption and the soft keys;
  // with the full-screen toggle, the normal display, the back buffer being
  // the full screen).
  int viewWidth = 480;
  int viewHeight = 536;
  int smallFontPx = 18;  // the two page fonts, "宋体"
  int largeFontPx = 24;
  // The chapter's name in the title strip of the reading and sentence views
  // and the word in the look-up box ("宋体"); 0: the small page font. A
  // screen whose strip and box are another screen's, made for smaller page
  // fonts, names that screen's size.
  int headerFontPx = 0;
  // The pronunciations' glyph cell in the vocabulary and dictionary views:
  // the phonetic font's own 16 pixels, which go with page fonts of 16/12
  // (the 480x640 screen keeps them among its 24/18); the 240x320 keypad
  // screen, laid out at 3/2 of the 320x240 one, enlarges them as its fonts.
  int phoneticPx = 16;
  int scrollBarWidth = 25;     // vertical scroll bar at the right edge; 0 = none
  int scrollArrowImage = 111;  // resource image of the scroll-arrow strip
  int scrollArrowSize = 24;    // its square cells; the pages' arrow column is as wide
  // Input and features.
  bool penInput = true;          // pen taps reach the views
  bool rotation = false;         // the reading displays turned a quarter either way
  bool composesCaption = false;  // the window caption names mode, courseware and chapter
  bool letterKeys = false;       // W E R / S D F / Z X C act as the digits 1 to 9, A looks up
  StartUpKind startUp = StartUpKind::kMainWindow;
  bool fullScreenToggle = false;  // the reading display hides the soft keys and grows the page
  Point volumePanelOrigin{410, 429};
  int volumeImage = 110;  // resource image of the volume overlay (panel and knob)
  DictionaryGeometry dictionary;
  // Menus, soft keys and command ids.
  MenuSet menus = MenuSet::kPocketPc;
  ModeBarIds modeBars;
  std::span<const CommandIdPair> commandIds;  // empty: every id as the modes know it
  DialogSet dialogs;
  ResourceSet resources = ResourceSet::kPocketPc;
  ScreenResources screenResources = ScreenResources::kNone;
  const char* version = "2.1.1.0";
  const char* clientId = "001";
  // The maker's line and the service's addresses shown in the interface texts
  // (About, pronunciation and look-up help); UTF-8. Placeholders until the
  // build is given its own.
  const char* makerName = "示例软件工作室";
  const char* serviceWebAddress = "http://www.example.com/";
  // The pages the web links open carry the device's identity, so they are
  // reached over HTTPS.
  const char* serviceWapAddress = "https://wap.example.com/";
  const char* secondServiceAddress = "https://wap.example.com/";  // the "/client_tired.jsp" page
  const char* downloadAddress = "http://www.example.com/";
  const char* serviceTelephone = "000-00000000";
  const char* serviceEmail = "service@example.com";
  // The application data that makes the device id this program's own (a
  // setting of the build, not a secret).
  const char* deviceIdAppData = "#~%QmvKit%~#";
  // The name the desktop shows for the program (menus, "open with"), and
  // the one a Simplified Chinese desktop shows where it differs ("" where not).
  const char* desktopName = "墨岚移动言川";
  const char* desktopNameZhCn = "";
  // Playback pauses when the machine is about to sleep or the session locks.
  bool powerNotifications = true;
  // Where each view draws.
  HomeLayout home = PocketPcHomeLayout();  // modes/ViewLayouts.h
  ReadingLayout reading = PocketPcReadingLayout();
  ListeningLayout listening = PocketPcListeningLayout();
  ExamLayout exam;
  VocabularyGeometry vocabulary;
};

const Profile& PocketPcProfile();         // "480x640", the Pocket PC reference
const Profile& PocketPcSmallProfile();    // "240x320"
const Profile& PocketPc2003Profile();     // "240x320-2003": the 240x320 screen with the bars of several buttons
const Profile& SmartphoneProfile();       // "320x240", the Smartphone reference
const Profile& SmartphoneOlderProfile();  // "320x240-older": the dialog start and full-screen toggle
const Profile& SmartphoneTallProfile();   // "240x320"
const Profile& SmartphoneSmallProfile();  // "176x220": turned reading, no pen

// Every profile, the two reference profiles first.
std::span<const Profile* const> AllProfiles();
// The profile of the program with that name; null when it has none.
const Profile* FindProfile(std::string_view program, std::string_view name);

// The profile of this run; the Pocket PC profile until main sets another.
const Profile& CurrentProfile();
void SetCurrentProfile(const Profile& profile);

// The id the profile's menus give a command (the command itself when the
// profile numbers it as the modes do); 0 when the profile has no id for it.
int ShownCommandId(const Profile& profile, int command);
// The command of an id from the profile's menus; 0 when the id is none of
// this program's (another program's number for a command this one numbers
// otherwise).
int CommandOfShownId(const Profile& profile, int shown);

// The bitmap-font block of this run's program ("WYN_FONT" 112, 142 for the
// Smartphone program): the loader every context's BitmapFont starts with.
// Empty when missing.
std::span<const std::uint8_t> LoadWynFontResource();

}  // namespace lrx
