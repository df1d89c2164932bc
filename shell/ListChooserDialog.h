#pragma once
// The list chooser: the dialog in which the learner picks a chapter or a
// folder of the contents tree, a bookmark (or deletes one), a search hit after
// typing the search text, a test paper or a listening chapter. The items and
// what a choice does belong to the list source of the list type.
#include <cstdint>

#include "modes/ListSource.h"
#include "modes/ShellOperations.h"
#include "shell/ModalDialog.h"

namespace lrx {

struct AppContext;

// Controls of template 161.
enum : int {
  IDC_CHOOSER_LIST = 1009,
  IDC_SEARCH_ALL = 1012,
  IDC_SEARCH_TEXT = 1013,
  IDC_CHOOSER_ACTION = 1030,  // "删除书签" / "重新搜索"
};

constexpr int kSearchTextMax = 38;

class ListChooserDialog : public ModalDialog {
 public:
  ListChooserDialog(AppContext* app, int type);
  ~ListChooserDialog() override;

  int OnInitDialog() override;
  void OnSize(int width, int height) override;
  void OnOK() override;
  void OnCommand(int id, std::intptr_t control) override;
  void OnControlNotify(int id, int code, std::intptr_t control) override;

  // The list source's item sink; user is the dialog.
  static int OnListItem(const char16_t* text, int length, void* item, void* user);

  AppContext* app;
  int type;
  ListSource source;

 private:
  void ShowSearchInput();
  void FocusFirstItem();
};

}  // namespace lrx
