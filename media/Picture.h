#pragma once
// Pictures decoded from resources or from courseware data.
#include <memory>

#include "platform/Surface.h"

namespace lrx {

// The picture record every view keeps: width 0 means no picture.
struct LoadedPicture {
  int width = 0;
  int height = 0;
  std::shared_ptr<Surface> pixels;
  bool Loaded() const { return width != 0 && pixels != nullptr; }
};

}  // namespace lrx
