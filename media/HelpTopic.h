#pragma once
// The help file, shown in the program's help window at a numbered topic
// (0 home ... 6 exam, the number of the learning mode).
#include <cstdint>

namespace lrx {
struct AppContext;

// The help file's name in the folder of the program's installed files.
inline constexpr char kHelpFileName[] = "lexora.htm";

// Shows the help file at the topic; nothing happens when the file is not
// installed or the window cannot be shown.
void ShowHelpTopic(AppContext* app, std::uint32_t topic);
}  // namespace lrx
