// Message boxes of the learning modes, captioned with the product title.
#include "modes/AppContext.h"
#include "modes/InterfaceTexts.h"
#include "platform/Platform.h"
#include "shell/Glue.h"

namespace lrx {
namespace {

int ShowBox(const char16_t* text, std::uint32_t style) {
  if (!HasPlatform()) return IDOK;
  // The flag counts the boxes and dialogs that are up, so that a box shown
  // from a dialog leaves it set for the dialog.
  AppContext& app = App();
  ++app.modalFlag;
  int answer = Sys().MessageBox(text ? text : u"", kProductTitle, style);
  if (app.modalFlag > 0) --app.modalFlag;
  return answer;
}

}  // namespace

void ShowWarningBox(const char16_t* text) { ShowBox(text, MB_ICONEXCLAMATION); }

bool ShowMessageBox(const char16_t* text, int type) {
  std::uint32_t style = MB_OK;
  switch (type) {
    case 0: style = MB_ICONINFORMATION; break;
    case 1: style = MB_ICONEXCLAMATION; break;
    case 2: style = MB_YESNO | MB_ICONQUESTION; break;
    default: break;
  }
  return ShowBox(text, style) == IDYES;
}

}  // namespace lrx
