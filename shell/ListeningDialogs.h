#pragma once
// The listening settings dialog (the chapter list is the list chooser's,
// shell/ListChooserDialog.h).
namespace lrx {

struct AppContext;

// The listening settings; after OK the view applies them. 1 on OK.
int RunListeningSettingsDialog(AppContext* app);

}  // namespace lrx
