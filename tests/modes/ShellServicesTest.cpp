// The modes reach the shell only through the installed shell: a call with
// none installed ends the program with a message that names the cause.
#include <gtest/gtest.h>

#include "modes/Glue.h"
#include "modes/ShellOperations.h"
#include "modes/ShellServices.h"

namespace lrx {
namespace {

TEST(ShellServicesTest, CallWithoutShellEndsWithMessage) {
  EXPECT_DEATH(
      {
        SetShellServices(nullptr);
        ShowWarningBox(u"x");
      },
      "lrx: no shell installed");
  EXPECT_DEATH(
      {
        SetShellServices(nullptr);
        PostExitCommand();
      },
      "lrx: no shell installed");
}

}  // namespace
}  // namespace lrx
