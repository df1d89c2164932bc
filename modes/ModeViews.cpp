// The table of modes: the view of each learning mode as the mode framework
// reaches it (modes/ModeFramework.h). A view includes the framework; the
// framework reaches the views only through this table.
#include "modes/AppContext.h"
#include "modes/DictionaryView.h"
#include "modes/ExamView.h"
#include "modes/HomeView.h"
#include "modes/ListeningView.h"
#include "modes/ModeFramework.h"
#include "modes/ReadingView.h"
#include "modes/VocabularyView.h"

namespace lrx {

namespace {

constexpr int kTextDictionaryFailed = 20;  // "请先在主界面设置字典！"

int InstallHome(AppContext* app) {
  HomeView::Install(app);
  return 1;
}
int InstallListening(AppContext* app) {
  InstallListeningView(app);
  return 1;
}
int InstallReading(AppContext* app) {
  InstallReadingView(app, 0);
  return 1;
}
int InstallSentences(AppContext* app) {
  InstallReadingView(app, 1);
  return 1;
}
int InstallDictionary(AppContext* app) { return InstallDictionaryView(app, 1); }
void DictionaryNotInstalled(AppContext* app) { FreeDictionaryState(app, 0); }
int InstallVocabulary(AppContext* app) {
  InstallVocabularyView(app);
  return 1;
}
int InstallExam(AppContext* app) {
  InstallExamView(app);
  return 1;
}
void ExamPageMoved(AppContext* app) { DrawVisibleExamPictures(app, 0); }

}  // namespace

const ModeView kModeViews[kModeCount] = {
    {.Install = InstallHome, .CoursewareChanged = HomeView::CoursewareChanged},
    {.Install = InstallListening, .playsAudio = true},
    {.Install = InstallReading},
    {.Install = InstallDictionary, .InstallFailed = DictionaryNotInstalled, .failedText = kTextDictionaryFailed},
    {.Install = InstallVocabulary, .CentredLine = IsHiddenWordLine},
    {.Install = InstallSentences, .playsAudio = true},
    {.Install = InstallExam, .PageMoved = ExamPageMoved, .playsAudio = true},
};

bool ModePlaysAudio(int mode) { return mode >= 0 && mode < kModeCount && kModeViews[mode].playsAudio; }

}  // namespace lrx
