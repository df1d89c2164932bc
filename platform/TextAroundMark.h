#pragma once
// What a list row too narrow for an item's whole text shows of it when part
// of the text is marked (a search hit's match in its sentence): the marked
// characters with as many whole words either side as the row holds, and an
// ellipsis "…" at each end where the text is cut. Both back-ends' lists use
// it, each with its own text measure.
#include <functional>
#include <string>
#include <string_view>

namespace lrx {

// The pixel width of a text in the row's font.
using TextMeasure = std::function<int(std::u16string_view)>;

// The text a row `width` pixels wide shows so that the characters
// [start, start + length) of `text` stay in view:
// - the whole text when it fits, or when the mark is empty or lies outside
//   the text (the list then cuts it at the end as usual);
// - else the mark with the words before and after it added one at a time,
//   taking turns, as long as the result fits. A word is a run of characters
//   below U+2E80 other than spaces (so punctuation stays with its word); a
//   space and every character from U+2E80 on (CJK text, which has no spaces)
//   count as words of their own. A cut end shows "…" and no space next to it;
// - a mark wider than the row: "…" and as much of the mark from its start
//   as fits, then "…" (at least its first character).
std::u16string TextAroundMark(std::u16string_view text, int start, int length, int width, const TextMeasure& measure);

}  // namespace lrx
