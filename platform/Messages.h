#pragma once
// Window messages of the main window: an id with two parameters, posted by
// the back-ends, the wave devices, the timers and any thread, and routed by
// the shell to the current mode. Each id and the meaning of its parameters
// is fixed here, once, for every back-end.
#include <cstddef>
#include <cstdint>

namespace lrx {

// What WM_COPYDATA's lParam points to while the message is handled: text
// handed over by a later start of the program.
struct CopyData {
  std::uint32_t tag = 0;
  const char16_t* text = nullptr;
  std::size_t length = 0;
};

// The tag of a path to open: "wynT" with 'w' in the most significant byte.
constexpr std::uint32_t COPYDATA_TAG_OPEN_PATH = 0x77796E54;

struct Message {
  std::uint32_t id = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

enum : std::uint32_t {
  WM_DESTROY = 0x0002,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_SETTINGCHANGE = 0x001A,
  WM_COPYDATA = 0x004A,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_COMMAND = 0x0111,
  WM_TIMER = 0x0113,
  WM_INITMENUPOPUP = 0x0117,
  WM_VSCROLL = 0x0115,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_MOUSEMOVE = 0x0200,
  WM_USER = 0x0400,
  // An outside request to end the program (the desktop's ending signals),
  // turned into this message inside the program.
  WM_EXIT_APP = WM_USER - 1,
  WM_AUDIO_NOTIFY = WM_USER + 123,
};

// Low word of WM_ACTIVATE's wParam.
enum : std::uint32_t {
  WA_INACTIVE = 0,
  WA_ACTIVE = 1,
};

// wParam of WM_SETTINGCHANGE when the display's orientation changed.
constexpr std::uintptr_t SETTINGCHANGE_RESET = 0x3002;

// wParam of WM_AUDIO_NOTIFY.
enum : std::uint32_t {
  AUDIO_NOTIFY_PROGRESS = 4,
  AUDIO_NOTIFY_END = 5,
  AUDIO_NOTIFY_RECORDING = 10,
};

// Key codes carried by WM_KEYDOWN.
enum : std::uint32_t {
  VK_BACK = 0x08,
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_F1 = 0x70,
  VK_F2 = 0x71,
  VK_F8 = 0x77,  // the keypad's star key
};

// Pen positions in lParam: x in the low 16 bits, y in the high 16 bits.
constexpr std::intptr_t MakePointParam(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                    static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr int PointParamX(std::intptr_t l) { return static_cast<std::int16_t>(l & 0xFFFF); }
constexpr int PointParamY(std::intptr_t l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }

}  // namespace lrx
