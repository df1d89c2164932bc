#pragma once
// The settings of the reading and sentences modes: line spacing, the four
// colours and the large font, edited in the current mode settings.
#include <cstdint>

#include "modes/ShellOperations.h"
#include "shell/ModalDialog.h"

namespace lrx {

struct AppContext;
struct ModeSettings;

// Controls of template 154.
enum : int {
  IDC_BACKGROUND_COLOUR = 1000,
  IDC_FOREIGN_COLOUR = 1001,
  IDC_CHINESE_COLOUR = 1002,
  IDC_LINE_SPACING = 1003,
  IDC_LARGE_FONT = 1004,
  IDC_READING_LINE_COLOUR = 1005,
};

class ReadingSettingsDialog : public ModalDialog {
 public:
  ReadingSettingsDialog(AppContext* app, ModeSettings* settings) : app(app), settings(settings) {
    softKeyBar = CurrentProfile().dialogs.readingSettingsBar;
  }
  int OnInitDialog() override;
  void OnOK() override;

  AppContext* app;
  ModeSettings* settings;
  std::uint8_t largeFontAtStart = 0;
};

}  // namespace lrx
