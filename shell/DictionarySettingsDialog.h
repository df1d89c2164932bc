#pragma once
// The dictionary settings: which dictionaries the dictionary view consults,
// in which order, and which word-voice library pronounces words, chosen from
// every dictionary and word-voice courseware found on storage.
#include <cstdint>

#include "modes/ListSource.h"
#include "modes/ShellOperations.h"
#include "shell/ModalDialog.h"

namespace lrx {

struct AppContext;

enum : int {
  IDC_DICTIONARY_LIST = 1010,
  IDC_PRONUNCIATION_LIST = 1011,
  IDC_DELETE_DICTIONARY = 1031,
  IDC_DELETE_PRONUNCIATION = 1032,
};

class DictionarySettingsDialog : public ModalDialog {
 public:
  explicit DictionarySettingsDialog(AppContext* app);
  ~DictionarySettingsDialog() override { ListSource::Free(&source_); }

  int OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id, std::intptr_t control) override;

  // The list source's sink: adds, removes and moves the items of the two lists.
  static int OnListItem(const char16_t* text, int length, void* item, void* user);
  void FreeSource() { ListSource::Free(&source_); }

 private:
  // false when there is nothing to choose (the dialog ends).
  bool FillLists();
  int DictionaryCount() const;

  AppContext* app_;
  ListSource source_;
};

}  // namespace lrx
