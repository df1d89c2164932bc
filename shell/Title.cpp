/*
 * Composes the main window's caption in Shell().caption and shows it through the platform. Home
 * and modes above exam show the product title, and the dictionary mode shows its own name. The
 * other modes show their kind name, then the courseware's title and, for reading, sentences or
 * exam, the chapter or paper name. The look-up box saves the window's title, shows the dictionary
 * name, and later shows the saved copy again.
 */
#include "shell/Title.h"

#include <algorithm>

#include "engine/CoursewareFile.h"
#include "engine/ExamCourseware.h"
#include "engine/TextCourseware.h"
#include "modes/AppContext.h"
#include "modes/InterfaceTexts.h"
#include "modes/Profile.h"
#include "platform/Platform.h"
#include "shell/ProgramShell.h"
#include "shell/ShellState.h"

namespace lrx {

namespace {

constexpr char16_t kDictionaryCaption[] = u"珑典";

// The kind names of the learning modes 1 to 6.
constexpr const char16_t* kKindNames[] = {nullptr, u"丹枫", u"素樟", u"珑典", u"青檀", u"珑篇", u"玄榕"};

// Copies at most 20 characters of the text into the buffer; its length.
int SetBuffer(char16_t* buffer, std::u16string_view text) {
  // Cuts to kCaptionChars, so the buffer needs kCaptionChars + 1 places for the terminator, as
  // caption and savedCaption have.
  const std::size_t n = std::min<std::size_t>(text.size(), kCaptionChars);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

void ShowCaption(std::u16string_view text) {
  if (HasPlatform()) Sys().SetMainWindowTitle(text);
}

}  // namespace

int AppendTitleItem(const char16_t* name, int length, int position) {
  // At least three places must remain. At position 17 the separator goes at 17, at most two name
  // characters at 18 and 19, and the terminator at 20, the buffer's last place.
  if (!name || length < 1 || position < 0 || kCaptionChars - position <= 2) return position;
  char16_t* caption = Shell().caption;
  caption[position] = u'》';
  const int n = std::min(length, kCaptionChars - 1 - position);
  std::copy_n(name, n, caption + position + 1);
  caption[position + 1 + n] = 0;
  return position + 1 + n;
}

std::u16string_view CaptionText() { return Shell().caption; }

void ProgramShell::UpdateTitle(AppContext* app) {
  if (!app || !CurrentProfile().composesCaption) return;
  char16_t* caption = Shell().caption;
  const int mode = app->learningMode;
  // kKindNames is indexed by mode, so only modes that reach the else branch may use it.
  if (mode == kModeHome || mode > kModeExam) {
    SetBuffer(caption, kProductTitle);
  } else if (mode == kModeDictionary) {
    SetBuffer(caption, kDictionaryCaption);
  } else {
    int position = SetBuffer(caption, kKindNames[mode]);
    CoursewareFile* cw = app->coursewareFile;
    // The courseware of this mode, once it is attached (a mode entered
    // without one shows its kind alone).
    if (CoursewareFile::IsOpen(cw) && app->openCourseware.kind != 0) {
      // Titles are capped at 40 characters here; AppendTitleItem then cuts them to what is left of
      // the 20.
      position = AppendTitleItem(cw->title, std::min<int>(cw->titleLength, 40), position);
      const char16_t* name = nullptr;
      int length = 0;
      if (mode == kModeReading || mode == kModeSentences) {
        length = TextCourseware::CurrentChapterName(cw, &name);
      } else if (mode == kModeExam) {
        if (const ExamCourseware* x = ExamCourseware::Of(cw); x && x->PaperLoaded()) {
          name = x->PaperTitle(x->loadedPaper, &length);
        }
      }
      // When no chapter or paper is loaded, or the mode has neither, name stays null and nothing
      // is appended.
      AppendTitleItem(name, length, position);
    }
  }
  ShowCaption(caption);
}

void ShowLookupCaption(AppContext* app) {
  if (!app || !CurrentProfile().composesCaption) return;
  ShellState& shell = Shell();
  // The window's current title is saved only over another mode; in the dictionary mode the restore
  // shows the dictionary name instead, so nothing needs keeping.
  if (app->learningMode != kModeDictionary && HasPlatform()) SetBuffer(shell.savedCaption, Sys().MainWindowTitle());
  ShowCaption(kDictionaryCaption);
}

void RestoreCaptionAfterLookup(AppContext* app) {
  if (!app || !CurrentProfile().composesCaption) return;
  ShowCaption(app->learningMode == kModeDictionary ? std::u16string_view(kDictionaryCaption)
                                                   : std::u16string_view(Shell().savedCaption));
}

}  // namespace lrx
