// The dictionary settings dialog over the dictionary catalogue: OK moves the
// selected dictionary (or word-voice library) to the top of its group, and
// with nothing to move stores the first three dictionaries and the first
// library as the settings; the two buttons delete coursewares from storage.
#include "shell/DictionarySettingsDialog.h"

#include <string>

#include "engine/CoursewareFile.h"
#include "modes/AppContext.h"
#include "modes/CoursewareCatalog.h"
#include "modes/Profile.h"
#include "platform/SystemServices.h"
#include "shell/DialogTemplates.h"
#include "shell/ProgramShell.h"

namespace lrx {

int DictionarySettingsDialog::DictionaryCount() const { return source_.catalog ? source_.catalog->dictionaryCount : 0; }

bool DictionarySettingsDialog::FillLists() {
  if (ListSource::Init(app_, &source_, &DictionarySettingsDialog::OnListItem, this, kListDictionaries, 0) <= 0) {
    return false;
  }
  ListSource::Enumerate(&source_);
  return true;
}

int DictionarySettingsDialog::OnInitDialog() {
  if (!FillLists()) {
    OnCancel();  // the catalogue has said why
    return 0;
  }
  window->SelectItem(IDC_PRONUNCIATION_LIST, 0);
  window->SelectItem(IDC_DICTIONARY_LIST, 0);
  window->SetFocus(IDC_DICTIONARY_LIST);
  return 0;
}

int DictionarySettingsDialog::OnListItem(const char16_t* text, int length, void* item, void* user) {
  auto* self = static_cast<DictionarySettingsDialog*>(user);
  if (!self || !self->window) return 0;
  DialogWindow* w = self->window;
  const auto* entry = static_cast<const CatalogEntry*>(item);
  if (text) {
    const int list = entry && entry->kind == kKindDictionary ? IDC_DICTIONARY_LIST : IDC_PRONUNCIATION_LIST;
    return w->InsertItem(list, -1, std::u16string_view(text, static_cast<std::size_t>(length)),
                         reinterpret_cast<std::intptr_t>(item));
  }
  if (length != 0) {
    const int index = static_cast<int>(reinterpret_cast<std::intptr_t>(item));
    if (index < w->ItemCount(IDC_DICTIONARY_LIST)) return w->DeleteItem(IDC_DICTIONARY_LIST, index) ? 1 : 0;
    const bool deleted = w->DeleteItem(IDC_PRONUNCIATION_LIST, index - self->DictionaryCount());
    w->SelectItem(IDC_PRONUNCIATION_LIST, 0);
    return deleted ? 1 : 0;
  }
  if (entry) {
    // Moved to the top of its group: a word-voice library heads its own list.
    const int list = entry->kind == kKindDictionary ? IDC_DICTIONARY_LIST : IDC_PRONUNCIATION_LIST;
    const int at = w->InsertItem(list, 0, std::u16string_view(entry->title, entry->titleLength),
                                 reinterpret_cast<std::intptr_t>(item));
    if (list == IDC_PRONUNCIATION_LIST) w->SelectItem(list, 0);
    return at;
  }
  w->ClearItems(IDC_DICTIONARY_LIST);
  w->ClearItems(IDC_PRONUNCIATION_LIST);
  return 1;
}

namespace {
// The soft keys' "删除字典" and "删除发音".
constexpr CommandIdPair kKeypadCommands[] = {{1012, IDC_DELETE_DICTIONARY}, {1013, IDC_DELETE_PRONUNCIATION}};
}  // namespace

DictionarySettingsDialog::DictionarySettingsDialog(AppContext* app) : app_(app) {
  softKeyBar = CurrentProfile().dialogs.dictionarySettingsBar;
  barCommands = kKeypadCommands;
}

void DictionarySettingsDialog::OnCommand(int id, std::intptr_t) {
  if (id == IDC_DELETE_DICTIONARY) {
    const int i = window->SelectedItem(IDC_DICTIONARY_LIST);
    if (i >= 0) ListSource::Activate(&source_, i, 0, -1);
  } else if (id == IDC_DELETE_PRONUNCIATION) {
    const int i = window->SelectedItem(IDC_PRONUNCIATION_LIST);
    if (i >= 0) ListSource::Activate(&source_, i + DictionaryCount(), 0, -1);
  }
}

void DictionarySettingsDialog::OnOK() {
  const int a = window->SelectedItem(IDC_DICTIONARY_LIST);
  if (a > 0) {
    // The dictionary moves to the top; the dialog stays open to show the order.
    ListSource::Activate(&source_, a, 0, 1);
    return;
  }
  const int b = window->SelectedItem(IDC_PRONUNCIATION_LIST);
  if (b > 0) ListSource::Activate(&source_, b + DictionaryCount(), 0, 1);
  ListSource::Activate(&source_, 0, 0, 0);
  EndDialog(IDOK);
}

void ProgramShell::RunDictionarySettingsDialog(AppContext* app) {
  DictionarySettingsDialog dialog(app);
  ModalDialog::DoModal(&dialog, CurrentProfile().dialogs.dictionarySettings);
  dialog.FreeSource();
}

}  // namespace lrx
