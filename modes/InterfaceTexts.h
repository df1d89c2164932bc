#pragma once
// The user-visible texts of the learning modes, by index.

namespace lrx {

constexpr int kInterfaceTextCount = 89;
constexpr const char16_t* kProductTitle = u"墨岚移动言川";

// The text at the index; an empty string for an unused slot or an index out of range.
const char16_t* InterfaceText(int index);

}  // namespace lrx
