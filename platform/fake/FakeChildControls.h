#pragma once
// The main window's child controls for tests: a scroll bar that records what
// the shell does to it, and a look-up box with a text and a caret.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ChildControls.h"
#include "platform/Types.h"

namespace lrx {

class FakePlatform;

// Records what the shell does to the scroll bar.
class FakeScrollBar : public ScrollBarControl {
 public:
  void SetVisible(bool v) override { visible = v; }
  void Move(int x, int y, int width, int height) override { rect = Rect{x, y, x + width, y + height}; }
  bool GetInfo(ScrollInfo& out) override {
    if (failReads) return false;
    out = info;
    return true;
  }
  void SetInfo(const ScrollInfo& in) override {
    info = in;
    ++setInfoCalls;
  }

  bool visible = false;
  Rect rect;
  ScrollInfo info;
  int setInfoCalls = 0;
  bool failReads = false;
};

// The look-up box: a text and a caret. Keys come in with Type and Press as
// the window system would deliver them to the box; a key message's lParam
// carries the character it types (0 for none). A box that has the focus gives
// it back to the main window when it goes: WM_SETFOCUS is sent to the window
// inside Destroy, as the real back-end's box does.
class FakeLookupEdit : public LookupEditControl {
 public:
  explicit FakeLookupEdit(FakePlatform* platform) : platform_(platform) {}
  bool Create(int x, int y, int width, int height, FontHandle font, int limit) override;
  void Destroy() override;
  bool Exists() const override { return exists; }
  void SetProc(LookupEditProc p) override { proc = p; }
  std::intptr_t DefaultProc(const Message& m) override;
  void SetText(std::u16string_view text) override;
  std::u16string Text() const override { return text; }
  int SelectionStart() const override { return caret; }
  void Focus() override { focused = true; }

  // The learner types the characters, or presses a key (VK_ code).
  void Type(std::u16string_view characters);
  void Press(std::uint32_t vk);

  bool exists = false;
  bool focused = false;
  bool failCreate = false;
  Rect rect;
  FontHandle font = kNoFont;
  int limit = 0;
  int created = 0;
  std::u16string text;
  int caret = 0;
  LookupEditProc proc = nullptr;

 private:
  void Key(std::uint32_t vk, char16_t c);
  void Changed();
  FakePlatform* platform_;
};

}  // namespace lrx
