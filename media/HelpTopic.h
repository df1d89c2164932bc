#pragma once
// The help file, opened at a numbered topic (0 home ... 6 exam).
#include <cstdint>

namespace lrx {
struct AppContext;
void ShowHelpTopic(AppContext* app, std::uint32_t topic);
}  // namespace lrx
