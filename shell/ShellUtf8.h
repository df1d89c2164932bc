#pragma once
// UTF-16 -> UTF-8 for what the shell hands to the system (URLs, file-type
// records). Unpaired surrogates become U+FFFD. The command line comes in
// through ArgumentToUtf16 (engine/FileIO.h).
#include <string>
#include <string_view>

namespace lrx {

std::string ShellUtf16ToUtf8(std::u16string_view text);

}  // namespace lrx
