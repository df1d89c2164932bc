#pragma once
// The commands common to every mode (volume overlay, back, choosing a
// courseware, help, web pages, the home menu's own commands).
namespace lrx {

struct AppContext;

// Handles the command when it is a global one and stores the result (0, 1
// or 2); false when the command belongs to the current mode.
bool HandleGlobalCommand(AppContext* app, int command, int* result);

}  // namespace lrx
