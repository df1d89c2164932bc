/*
 * Shows the reading settings as choice lists and a check box filled from bytes of the mode
 * settings, and on OK writes the chosen indices back and re-applies them. Byte 2 is the line
 * spacing (0 to 6), byte 4 the large-font flag, and bytes 6, 7, 8 and 9 the foreign, background,
 * reading-line and Chinese colours, each an index into the seven names.
 */
#include "shell/ReadingSettingsDialog.h"

#include "modes/AppContext.h"
#include "modes/ReadingView.h"
#include "shell/DialogTemplates.h"
#include "shell/ProgramShell.h"

namespace lrx {
namespace {

const char16_t* const kColourNames[7] = {u"白", u"黑", u"灰", u"蓝", u"红", u"绿", u"橙"};

// SelectedItem gives a negative value when nothing is chosen; that is stored as item 0, and the
// index is narrowed to a byte.
std::uint8_t Selection(DialogWindow* window, int id) {
  const int selected = window->SelectedItem(id);
  return static_cast<std::uint8_t>(selected < 0 ? 0 : selected);
}

}  // namespace

int ReadingSettingsDialog::OnInitDialog() {
  std::uint8_t* b = settings->bytes;
  // Kept so that OnOK can tell whether the large-font flag changed while the box was open.
  largeFontAtStart = b[4];
  FillChoiceWithNumbers(this, IDC_LINE_SPACING, 0, 6, b[2]);
  FillChoiceWithStrings(this, IDC_BACKGROUND_COLOUR, kColourNames, 7, b[7]);
  FillChoiceWithStrings(this, IDC_FOREIGN_COLOUR, kColourNames, 7, b[6]);
  FillChoiceWithStrings(this, IDC_CHINESE_COLOUR, kColourNames, 7, b[9]);
  FillChoiceWithStrings(this, IDC_READING_LINE_COLOUR, kColourNames, 7, b[8]);
  if (b[4]) window->SetCheck(IDC_LARGE_FONT, true);
  // The same box serves another mode; there it carries a different caption.
  if (app->learningMode != kModeReading) window->SetCaption(u"珑篇设置");
  return 1;
}

void ReadingSettingsDialog::OnOK() {
  std::uint8_t* b = settings->bytes;
  b[4] = window->IsChecked(IDC_LARGE_FONT) ? 1 : 0;
  b[2] = Selection(window, IDC_LINE_SPACING);
  b[7] = Selection(window, IDC_BACKGROUND_COLOUR);
  b[6] = Selection(window, IDC_FOREIGN_COLOUR);
  b[9] = Selection(window, IDC_CHINESE_COLOUR);
  b[8] = Selection(window, IDC_READING_LINE_COLOUR);
  EndDialog(1);
  // Runs after EndDialog; its second argument is 1 only when the large-font flag now differs from
  // its value when the box opened.
  ReapplyReadingSettings(app, b[4] != largeFontAtStart ? 1 : 0);
}

int ProgramShell::RunReadingSettingsDialog(AppContext* app) {
  ReadingSettingsDialog dialog(app, &app->modeSettings);
  return ModalDialog::DoModal(&dialog, IDD_READING_SETTINGS);
}

}  // namespace lrx
