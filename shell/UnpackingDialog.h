#pragma once
// The progress box of a package's unpacking: the package's name, a progress
// bar and "取消". The unpacking goes on a slice at a time from the box's
// timer, so that the window repaints and takes the close button between the
// slices; the learner stops it with "取消", Back on the keypad, or by closing
// the box or the main window.
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/ModalDialog.h"

namespace lrx {

class PackageUnpacking;

// Controls of the template IDD_UNPACKING.
enum : int {
  IDC_UNPACKING_NAME = 1040,
  IDC_UNPACKING_PROGRESS = 1041,
};

class UnpackingDialog : public ModalDialog {
 public:
  UnpackingDialog(PackageUnpacking* unpacking, std::u16string_view packageName);

  int OnInitDialog() override;
  void OnOK() override;  // Enter does not end the box
  std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

  // Carries the unpacking on for one slice; true once it has ended.
  bool Slice();
  // The bar at what is written so far.
  void ShowProgress();

 private:
  PackageUnpacking* unpacking_;
  std::u16string name_;
};

// The name as the box shows it: a name too long for its line keeps its start
// and its end (the extension) around "…". Columns: an ASCII character takes
// one, any other two.
std::u16string ShortenedName(std::u16string_view name, int columns);

}  // namespace lrx
