#pragma once
// The dialogs of the listening view: the chapter list and the settings.
namespace lrx {

struct AppContext;

// The chapters of the open listening courseware; the chosen one goes to
// ListeningView::SelectChapter. 1 when a chapter was chosen.
int RunListeningChapterListDialog(AppContext* app);
// The listening settings; after OK the view applies them. 1 on OK.
int RunListeningSettingsDialog(AppContext* app);

}  // namespace lrx
