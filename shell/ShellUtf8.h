#pragma once
// UTF-8 <-> UTF-16 for what the shell takes from and hands to the system
// (the command line, URLs). Invalid sequences become U+FFFD.
#include <string>
#include <string_view>

namespace lrx {

std::u16string ShellUtf8ToUtf16(std::string_view text);
std::string ShellUtf16ToUtf8(std::u16string_view text);

}  // namespace lrx
