/*
 * A fake look-up box for tests: a text, a caret and a length limit. Type and Press build key
 * messages and pass them to the installed proc, or to DefaultProc when no proc is set. DefaultProc
 * edits the text and caret. Every text change is sent at once to the FakePlatform's window as a
 * WM_COMMAND. After each key the platform's posted messages are dispatched.
 */
#include "platform/fake/FakeChildControls.h"

#include "platform/fake/FakePlatform.h"

namespace lrx {

// --- the look-up box -------------------------------------------------------------

bool FakeLookupEdit::Create(int x, int y, int width, int height, FontHandle f, int textLimit) {
  // A box that exists is replaced, as the window system's box is.
  Destroy();
  // Destroy runs first, so a failed Create leaves no box at all.
  if (failCreate) return false;
  exists = true;
  rect = Rect{x, y, x + width, y + height};
  font = f;
  limit = textLimit;
  text.clear();
  caret = 0;
  ++created;
  return true;
}

void FakeLookupEdit::Destroy() {
  const bool hadFocus = exists && focused;
  exists = false;
  focused = false;
  text.clear();
  caret = 0;
  // The focus goes back to the main window at once, inside the call, as the
  // window system gives it back when the focused box goes.
  if (hadFocus && platform_->windowCreated) platform_->Send(Message{WM_SETFOCUS, 0, 0});
}

// The message is sent, not posted, so the window sees the change before SetText or the key
// handling returns. wParam carries 0x300 in its high word and 0 in its low word.
void FakeLookupEdit::Changed() { platform_->Send(Message{WM_COMMAND, static_cast<std::uintptr_t>(0x300u << 16), 0}); }

void FakeLookupEdit::SetText(std::u16string_view t) {
  if (!exists) return;
  // A limit of 0 means no limit. Otherwise the text is cut to that many UTF-16 units: with limit
  // 3, "abcd" becomes "abc" and the caret moves to 3.
  text = std::u16string(limit > 0 ? t.substr(0, static_cast<std::size_t>(limit)) : t);
  caret = static_cast<int>(text.size());
  Changed();
}

std::intptr_t FakeLookupEdit::DefaultProc(const Message& m) {
  // Only key-down messages are handled, and only while the box exists.
  if (m.id != WM_KEYDOWN || !exists) return 0;
  const auto c = static_cast<char16_t>(m.lParam);
  switch (m.wParam) {
    case VK_LEFT:
      if (caret > 0) --caret;
      return 0;
    case VK_RIGHT:
      if (caret < static_cast<int>(text.size())) ++caret;
      return 0;
    case VK_BACK:
      if (caret > 0) {
        text.erase(static_cast<std::size_t>(caret - 1), 1);
        --caret;
        Changed();
      }
      return 0;
    default:
      // Any other key inserts its character at the caret, unless the character is below 0x20 or
      // the box is full. Press sends character 0, so it never inserts.
      if (c >= 0x20 && (limit == 0 || static_cast<int>(text.size()) < limit)) {
        text.insert(static_cast<std::size_t>(caret), 1, c);
        ++caret;
        Changed();
      }
      return 0;
  }
}

void FakeLookupEdit::Key(std::uint32_t vk, char16_t c) {
  if (!exists) return;
  const Message m{WM_KEYDOWN, vk, static_cast<std::intptr_t>(c)};
  if (proc) {
    proc(this, m);
  } else {
    DefaultProc(m);
  }
}

void FakeLookupEdit::Type(std::u16string_view characters) {
  for (char16_t c : characters) {
    std::uint32_t vk = 0;
    // Lower-case letters map to their upper-case VK code ('b' gives 66), digits and capitals map
    // to themselves, and any other character gets 0.
    if (c >= u'a' && c <= u'z') vk = static_cast<std::uint32_t>(c - u'a' + 'A');
    else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) vk = c;
    Key(vk, c);
    // Dispatching after each key lets posted messages be handled before the next character
    // arrives.
    platform_->DispatchAll();
  }
}

void FakeLookupEdit::Press(std::uint32_t vk) {
  Key(vk, 0);
  platform_->DispatchAll();
}

}  // namespace lrx
