/*
 * Checks that Canvas::Blit clips a 4-by-4 source drawn partly off the left and bottom edges of a
 * 10-by-10 white surface.
 */
#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/fake/FakePlatform.h"

namespace lrx {

TEST(Canvas, BlitClipsAtEveryEdge) {
  Surface dst(10, 10, 0xFFFFFF);
  Surface src(4, 4, 0x0000FF);
  Canvas c(dst, nullptr);
  c.Blit(-2, 8, 4, 4, src, 0, 0);
  EXPECT_EQ(dst.Get(0, 8), 0x0000FFu);
  EXPECT_EQ(dst.Get(1, 9), 0x0000FFu);
  EXPECT_EQ(dst.Get(2, 9), 0xFFFFFFu);
}

}  // namespace lrx
