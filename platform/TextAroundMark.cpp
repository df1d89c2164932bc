#include "platform/TextAroundMark.h"

#include <algorithm>

namespace lrx {
namespace {

constexpr char16_t kEllipsis = u'…';

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0 || c == 0x3000; }
bool InWord(char16_t c) { return c < 0x2E80 && !IsSpace(c); }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The start of the word that ends at `end` (above 0).
std::size_t WordStartBefore(std::u16string_view t, std::size_t end) {
  std::size_t i = end - 1;
  if (!InWord(t[i])) return i > 0 && IsLowSurrogate(t[i]) && IsHighSurrogate(t[i - 1]) ? i - 1 : i;
  while (i > 0 && InWord(t[i - 1])) --i;
  return i;
}

// The end of the word that starts at `begin` (below the text's length).
std::size_t WordEndAfter(std::u16string_view t, std::size_t begin) {
  std::size_t i = begin;
  if (!InWord(t[i])) return i + 1 < t.size() && IsHighSurrogate(t[i]) && IsLowSurrogate(t[i + 1]) ? i + 2 : i + 1;
  while (i < t.size() && InWord(t[i])) ++i;
  return i;
}

// Characters [lo, hi) of the text with "…" at each end that is cut; the
// spaces next to a cut end are left out, outside the mark [markLo, markHi).
std::u16string Compose(std::u16string_view t, std::size_t lo, std::size_t markLo, std::size_t markHi, std::size_t hi) {
  std::u16string shown;
  std::size_t from = lo, to = hi;
  if (lo > 0) {
    while (from < markLo && IsSpace(t[from])) ++from;
    shown += kEllipsis;
  }
  if (hi < t.size()) {
    while (to > markHi && IsSpace(t[to - 1])) --to;
  }
  shown.append(t.substr(from, to - from));
  if (hi < t.size()) shown += kEllipsis;
  return shown;
}

}  // namespace

std::u16string TextAroundMark(std::u16string_view text, int start, int length, int width, const TextMeasure& measure) {
  const std::size_t n = text.size();
  if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= n || measure(text) <= width)
    return std::u16string(text);
  const std::size_t markLo = static_cast<std::size_t>(start);
  const std::size_t markHi = std::min(n, markLo + static_cast<std::size_t>(length));
  auto fits = [&](std::size_t lo, std::size_t hi) { return measure(Compose(text, lo, markLo, markHi, hi)) <= width; };

  if (!fits(markLo, markHi)) {
    // Not even the mark fits: as much of it from its start as does, at
    // least its first character.
    auto step = [&](std::size_t at) { return at + 1 < markHi && IsHighSurrogate(text[at]) ? 2u : 1u; };
    std::size_t end = markLo + step(markLo);
    while (end < markHi) {
      const std::size_t next = end + step(end);
      if (measure(Compose(text, markLo, markLo, next, next)) > width) break;
      end = next;
    }
    return Compose(text, markLo, markLo, end, end);
  }

  // The words either side, one at a time and taking turns, the one before
  // the mark first; a side that cannot take its next word is done.
  std::size_t lo = markLo, hi = markHi;
  bool leftOpen = lo > 0, rightOpen = hi < n, leftTurn = true;
  while (leftOpen || rightOpen) {
    const bool left = leftOpen && (leftTurn || !rightOpen);
    leftTurn = !left;
    if (left) {
      const std::size_t next = WordStartBefore(text, lo);
      if (fits(next, hi)) {
        lo = next;
        leftOpen = lo > 0;
      } else {
        leftOpen = false;
      }
    } else {
      const std::size_t next = WordEndAfter(text, hi);
      if (fits(lo, next)) {
        hi = next;
        rightOpen = hi < n;
      } else {
        rightOpen = false;
      }
    }
  }
  return Compose(text, lo, markLo, markHi, hi);
}

}  // namespace lrx
