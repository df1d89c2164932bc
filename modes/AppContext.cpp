/*
 * Holds the program's single AppContext, built on the first call to App().
 */
#include "modes/AppContext.h"

namespace lrx {

AppContext& App() {
  static AppContext context;
  return context;
}

}  // namespace lrx
