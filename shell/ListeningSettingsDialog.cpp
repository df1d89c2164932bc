// The listening settings: large font, plays of each sentence, the pause
// between sentences, the speed and the share of hidden words. OK writes the
// choices into the mode's settings and the view applies them.
#include <cstdint>

#include "modes/AppContext.h"
#include "modes/ListeningView.h"
#include "shell/DialogTemplates.h"
#include "shell/ListeningDialogs.h"
#include "shell/ModalDialog.h"
#include "shell/ProgramShell.h"

namespace lrx {

namespace {

constexpr int kLargeFontBox = 1004;
constexpr int kHiddenList = 1015;
constexpr int kPlaysList = 1016;
constexpr int kPauseList = 1017;
constexpr int kSpeedList = 1018;

constexpr const char16_t* kSpeeds[] = {u"慢", u"稍慢", u"正常", u"稍快", u"快"};
constexpr const char16_t* kHiddenShares[] = {u"无", u"10%", u"20%", u"30%", u"40%", u"50%"};

class ListeningSettingsDialog : public ModalDialog {
 public:
  explicit ListeningSettingsDialog(ModeSettings* settings) : settings_(settings) {
    softKeyBar = CurrentProfile().dialogs.listeningSettingsBar;
  }

  int OnInitDialog() override {
    std::uint8_t* b = settings_->bytes;
    // A byte outside its list leaves that list without a selection.
    FillChoiceWithStrings(this, kHiddenList, kHiddenShares, 6, b[kSetHiddenTenths]);
    FillChoiceWithNumbers(this, kPlaysList, 1, 10, b[kSetExtraPlays]);
    FillChoiceWithNumbers(this, kPauseList, 0, 20, b[kSetPause]);
    FillChoiceWithStrings(this, kSpeedList, kSpeeds, 5, b[kSetSpeed]);
    if (b[kSetLargeFont]) window->SetCheck(kLargeFontBox, true);
    return 0;
  }

  void OnOK() override {
    std::uint8_t* b = settings_->bytes;
    auto chosen = [this](int id) {
      const int i = window->SelectedItem(id);
      return static_cast<std::uint8_t>(i < 0 ? 0 : i);
    };
    b[kSetExtraPlays] = chosen(kPlaysList);
    b[kSetPause] = chosen(kPauseList);
    b[kSetSpeed] = chosen(kSpeedList);
    b[kSetLargeFont] = window->IsChecked(kLargeFontBox) ? 1 : 0;
    b[kSetHiddenTenths] = chosen(kHiddenList);
    EndDialog(1);
  }

 private:
  ModeSettings* settings_;
};

}  // namespace

int ProgramShell::RunListeningSettingsDialog(AppContext* app) {
  if (!app) return 0;
  ListeningSettingsDialog dialog(&app->modeSettings);
  if (ModalDialog::DoModal(&dialog, IDD_LISTENING_SETTINGS) != 1) return 0;
  ListeningView::ApplySettings(app);
  return 1;
}

}  // namespace lrx
