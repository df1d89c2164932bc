#pragma once
namespace lrx {
struct AppContext;
// Runs the dictionary-settings dialog; its result is not used.
void RunDictionarySettingsDialog(AppContext* app);
}  // namespace lrx
