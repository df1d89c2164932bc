#pragma once
// The help file, opened in the browser at a numbered topic (0 home ... 6
// exam, the number of the learning mode).
#include <cstdint>
#include <string>
#include <string_view>

namespace lrx {
struct AppContext;

// The help file's name in the folder of the program's installed files.
inline constexpr char kHelpFileName[] = "lexora.htm";

// Opens the help file at the topic; nothing happens when the file is not
// installed or no browser starts.
void ShowHelpTopic(AppContext* app, std::uint32_t topic);

// The file URL of an absolute path, with every byte outside the unreserved
// characters and '/' percent-encoded.
std::string FileUrl(std::string_view absolutePath);
}  // namespace lrx
