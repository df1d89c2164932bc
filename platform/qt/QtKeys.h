#pragma once
// Qt's keys as the key codes the views know (platform/Messages.h).
#include <cstdint>

class QKeyEvent;

namespace lrx {

// The key codes the views know; 0 for any other key.
std::uint32_t VirtualKeyOf(const QKeyEvent* e);

}  // namespace lrx
