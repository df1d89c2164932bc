// Stand-ins for operations whose modules are not in the program yet. Each one
// fails safely: nothing is drawn, played or opened. A module that provides
// the operation removes its stand-in from this file.
#include "modes/AppContext.h"
#include "modes/InterfaceTexts.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "shell/Glue.h"
#include "shell/MenuBars.h"

namespace lrx {


}  // namespace lrx

namespace lrx {

// The look-up box comes with the dictionary view: until then it cannot be
// created, and closing it has nothing to close.
int ToggleLookupEdit(AppContext*, const char16_t*, int n) { return n == 0 ? 1 : 0; }

}  // namespace lrx
