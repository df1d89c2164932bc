#pragma once
// The text renderer: bitmap font for the scripts the system fonts lack, the
// system font otherwise. (Placeholder record; the font engine fills it in.)
#include <cstdint>

namespace lrx {

struct BitmapFont {
};

}  // namespace lrx
