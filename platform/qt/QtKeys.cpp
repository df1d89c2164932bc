/*
 * Turns a Qt key press into the views' key codes: a switch for the named keys, ranges for digits
 * and letters, and 0 for anything else.
 */
#include "platform/qt/QtKeys.h"

#include <QKeyEvent>

#include "platform/Messages.h"

namespace lrx {

std::uint32_t VirtualKeyOf(const QKeyEvent* e) {
  const int key = e->key();
  switch (key) {
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_F1: return VK_F1;
    case Qt::Key_F2: return VK_F2;
    case Qt::Key_F8:
    case Qt::Key_Asterisk: return VK_F8;
    default: break;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint32_t>('0' + (key - Qt::Key_0));
  // Qt gives one code per letter key whatever the shift state, so both cases give 'A' to 'Z'.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint32_t>('A' + (key - Qt::Key_A));
  return 0;
}

}  // namespace lrx
