#pragma once
// The program's UTF-16 texts as Qt's strings and back.
#include <QString>
#include <string>
#include <string_view>

namespace lrx {

inline QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string ToU16String(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace lrx
