#pragma once
// What the modes ask of the shell besides the glue (modes/Glue.h): the
// dialogs, the menu chrome, the caption, the full-screen display and the
// program's exit. The modes own these declarations; each hands its call to
// the installed shell (modes/ShellServices.h), which shell/ implements beside
// MenuBars, Title, FullScreen, MainWindow and the dialogs.
#include <string>
#include <string_view>

namespace lrx {

struct AppContext;
class PackageUnpacking;

// --- menu chrome (shell/MenuBars.h) -------------------------------------------
// Shows (1) or hides (0) the current mode's bar, scroll bar and look-up box; 1.
int ShowModeChrome(AppContext* app, int show);
// which 1: the look-up bar, 0: the mode bar. Greys or enables the bar's
// buttons as the mode's states say.
void UpdateMenuBarButtons(AppContext* app, int which);
// Opens the look-up box with the first n characters of text for the look-up
// overlay and the dictionary view; n 0 closes it. 1, or 0 when the box cannot
// be created.
int OpenLookupEdit(AppContext* app, const char16_t* text, int n);

// --- caption (shell/Title.h) ----------------------------------------------------
// Composes the caption for the current mode and sets it on the main window:
// the product title on the home screen, "珑典" in the dictionary mode, else
// the mode's kind, the courseware's title and, in the reading and sentence
// modes the chapter, in the exam mode the test paper.
void UpdateTitle(AppContext* app);

// --- full-screen display (shell/FullScreen.h) ------------------------------------
// The display setting of the reading and sentence modes: true full screen,
// false the normal display. Nothing on profiles without the toggle.
void SetFullScreen(bool on);

// --- exit (shell/MainWindow.h) ------------------------------------------------------
// Ends the program through the same command as the home screen's exit key.
void PostExitCommand();

// --- dialogs ------------------------------------------------------------------------
// The list chooser (shell/ListChooserDialog.h) on the chapters, the
// bookmarks, the search, the test papers and the listening chapters.
int RunChapterListDialog(AppContext* app);
int RunBookmarkListDialog(AppContext* app);
int RunSearchDialog(AppContext* app);
int RunTestPaperListDialog(AppContext* app);
int RunListeningChapterListDialog(AppContext* app);
// Runs the courseware list of the kind (0: every learning kind) and returns
// the list source's result word.
int RunCoursewareListDialog(AppContext* app, int kind);
// Runs the dictionary settings; its result is not used.
void RunDictionarySettingsDialog(AppContext* app);
// The listening settings; after OK the view applies them. 1 on OK.
int RunListeningSettingsDialog(AppContext* app);
// The reading and sentence modes' settings.
int RunReadingSettingsDialog(AppContext* app);
// Carries a begun unpacking on under its progress box (shell/UnpackingDialog.h)
// until it ends; one that ends within its first slice never shows the box.
// The learner may stop it ("取消", Back on the keypad, closing the box or the
// main window): it is then still running, and the caller stops it. Without a
// dialog host it is carried to its end at once.
void RunUnpackingDialog(AppContext* app, PackageUnpacking* unpacking, std::u16string_view packageName);

// --- the start ---------------------------------------------------------------------
// Opens the path (OpenPathOrReport) from the message loop once the main
// window's first frame is on the screen, not within the start.
void OpenPathOnceStarted(const std::string& path);

}  // namespace lrx
