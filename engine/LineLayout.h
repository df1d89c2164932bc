#pragma once
// Line-layout engine: breaks one or two text streams into screen lines.
// (Placeholder record; the engine fills it in.)
#include <cstdint>

namespace lrx {

struct LineLayout {
};

}  // namespace lrx
