#include <gtest/gtest.h>

#include "modes/AppContext.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MenuBars.h"

namespace lrx {

// The scroll bar is shown only when asked to show the chrome of a mode that
// wants it; hiding the chrome always hides it.
TEST(ShowModeChrome, ShowsTheScrollBarOnlyForModesThatWantIt) {
  FakePlatform fake;
  SetPlatform(&fake);
  ASSERT_TRUE(fake.CreateMainWindow(u"t", 480, 536, [](const Message&) { return std::intptr_t{0}; }));
  AppContext app;
  struct Case {
    std::uint8_t wants;
    int show;
    bool visible;
  } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    fake.scrollBar.visible = !c.visible;
    app.wantsScrollBar = c.wants;
    EXPECT_EQ(ShowModeChrome(&app, c.show), 1);
    EXPECT_EQ(fake.scrollBar.visible, c.visible) << int(c.wants) << " " << c.show;
  }
  SetPlatform(nullptr);
}

}  // namespace lrx
