#pragma once
// Helpers shared by the layout tests.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/LineLayout.h"
#include "fixtures/FixedTextMeasurer.h"

namespace lrx {

// A layout that owns its buffer for the length of a test.
struct TestLayout {
  LineLayout l;
  explicit TestLayout(std::uint32_t capacity = kMainPageLineBytes) { l.Init(capacity); }
  ~TestLayout() { l.Init(0); }
  TestLayout(const TestLayout&) = delete;
  TestLayout& operator=(const TestLayout&) = delete;
  LineLayout* operator->() { return &l; }
};

inline void SetGeometry(LineLayout& l, int width, int fill, int wrap, int linesPerPage = 10, int pitch = 20) {
  l.left = 10;
  l.top = 30;
  l.width = static_cast<std::uint16_t>(width);
  l.height = static_cast<std::uint16_t>(linesPerPage * pitch);
  l.fillWidth = static_cast<std::uint8_t>(fill);
  l.wrapWidth = static_cast<std::uint8_t>(wrap);
  l.linesPerPage = static_cast<std::uint8_t>(linesPerPage);
  l.linePitch = static_cast<std::uint8_t>(pitch);
}

// The line bytes of a layout (closed lines, plus the open line when asked).
inline std::vector<int> LineBytes(const LineLayout& l, bool withOpen = false) {
  std::vector<int> out;
  for (std::uint32_t i = 0; i < l.lineCount + (withOpen ? 1u : 0u); ++i) out.push_back(l.lines[i]);
  return out;
}

inline std::u16string Repeat(char16_t c, int n) { return std::u16string(static_cast<std::size_t>(n), c); }

}  // namespace lrx
