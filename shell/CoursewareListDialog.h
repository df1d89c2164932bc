#pragma once
// The courseware list: open, delete or download coursewares of one kind.
#include <cstdint>

#include "modes/ListSource.h"
#include "shell/ModalDialog.h"

namespace lrx {

struct AppContext;

enum : int {
  IDC_COURSEWARE_LIST = 1019,
  IDC_DELETE_COURSEWARE = 1008,
  IDC_DOWNLOAD = 40072,
  IDC_REFRESH = 40116,  // "刷新" of the keypad programs' list
};

class CoursewareListDialog : public ModalDialog {
 public:
  CoursewareListDialog(AppContext* app, int kind);
  ~CoursewareListDialog() override { ListSource::Free(&source_); }

  std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  int OnInitDialog() override;
  void OnSize(int width, int height) override;
  void OnOK() override;
  void OnCommand(int id, std::intptr_t control) override;

  static int OnListItem(const char16_t* text, int length, void* item, void* user);
  // The list source's result word: 0 opened, an open's error code, 6 nothing opened, 5 not built.
  std::int32_t Result() const { return source_.countOrResult; }
  void FreeSource() { ListSource::Free(&source_); }

 private:
  void FillList();
  void Refresh();
  bool ActOnSelection(int command);
  void ActAndClose(int command);

  AppContext* app_;
  int kind_;
  ListSource source_;
  int nextIndex_ = 0;
};

// Runs the list of the kind (0: every learning kind) and returns the list
// source's result word.
int RunCoursewareListDialog(AppContext* app, int kind);

// Image of a courseware kind in the list's image list.
int CoursewareKindImage(int kind);

}  // namespace lrx
