/*
 * Shows the coursewares of one kind in a modal list that a ListSource fills through the OnListItem
 * callback. OK, a double-click, delete and download all act on the focused row through
 * ActOnSelection. When that returns true the dialog ends. Otherwise the focus goes back to the
 * list. Refresh rebuilds the list and selects the same courseware again. RunCoursewareListDialog
 * returns the source's result word, or kListNotBuilt when the dialog could not run.
 */
#include "shell/CoursewareListDialog.h"

#include "modes/AppContext.h"
#include "modes/CoursewareCatalog.h"
#include "modes/ModeFramework.h"
#include "platform/SystemServices.h"
#include "shell/DialogTemplates.h"
#include "shell/ProgramShell.h"

namespace lrx {

// The index follows the order of the list view's image icons. Unknown kinds share image 0 with
// listening.
int CoursewareKindImage(int kind) {
  switch (kind) {
    case kKindListening: return 0;
    case kKindReading: return 1;
    case kKindVocabulary: return 2;
    case kKindSentences: return 3;
    case kKindExam: return 4;
    default: return 0;
  }
}

int CoursewareListDialog::OnInitDialog() {
  nextIndex_ = 0;
  FillList();
  return 0;  // the focus is set here
}

// The rows, the insert position and the previous source are all cleared before Init, so a refresh
// starts empty. When Init returns 0 or less, the dialog ends.
void CoursewareListDialog::FillList() {
  window->ClearItems(IDC_COURSEWARE_LIST);
  nextIndex_ = 0;
  ListSource::Free(&source_);
  if (ListSource::Init(app_, &source_, &CoursewareListDialog::OnListItem, this, kListCoursewares, kind_) > 0) {
    ListSource::Enumerate(&source_);
    window->SetFocus(IDC_COURSEWARE_LIST);
    window->SelectItem(IDC_COURSEWARE_LIST, 0);
  } else {
    EndDialog(IDCANCEL);  // the list source has said why
  }
}

// A non-null text appends a row at nextIndex_, keeps the entry pointer as the row's data and picks
// the image from the entry's kind. A null text with a nonzero length deletes the row whose index
// is carried in item. The selection stays at that index, or moves to the new last row: deleting
// row 4 of 5 leaves 4 rows and selects row 3.
int CoursewareListDialog::OnListItem(const char16_t* text, int length, void* item, void* user) {
  auto* self = static_cast<CoursewareListDialog*>(user);
  if (!self || !self->window) return 0;
  DialogWindow* w = self->window;
  if (text) {
    const auto* entry = static_cast<const CatalogEntry*>(item);
    w->InsertItem(IDC_COURSEWARE_LIST, self->nextIndex_++, std::u16string_view(text, static_cast<std::size_t>(length)),
                  reinterpret_cast<std::intptr_t>(item), CoursewareKindImage(entry ? entry->kind : 0));
  } else if (length != 0) {
    int index = static_cast<int>(reinterpret_cast<std::intptr_t>(item));
    w->DeleteItem(IDC_COURSEWARE_LIST, index);
    if (self->nextIndex_ > 0) --self->nextIndex_;
    w->SetFocus(IDC_COURSEWARE_LIST);
    int count = w->ItemCount(IDC_COURSEWARE_LIST);
    if (count > 0) w->SelectItem(IDC_COURSEWARE_LIST, index < count ? index : count - 1);
  }
  return 1;
}

// Returns false when no row has the focus. OK activates with 1, and any other command, such as
// delete, activates with -1. Download goes to HandleCommand and always reports true, so the dialog
// closes.
bool CoursewareListDialog::ActOnSelection(int command) {
  int focused = GetFocusedListViewItem(window, IDC_COURSEWARE_LIST, -1);
  if (focused < 0) return false;
  if (command == IDOK) return ListSource::Activate(&source_, focused, 0, 1) != 0;
  if (command == IDC_DOWNLOAD) {
    HandleCommand(app_, IDC_DOWNLOAD);
    return true;
  }
  return ListSource::Activate(&source_, focused, 0, -1) != 0;
}

// The dialog always ends with IDCANCEL, because the caller reads its result from the list source,
// not from the end code.
void CoursewareListDialog::ActAndClose(int command) {
  if (ActOnSelection(command)) EndDialog(IDCANCEL);
  else if (window) window->SetFocus(IDC_COURSEWARE_LIST);
}

void CoursewareListDialog::OnOK() { ActAndClose(IDOK); }

namespace {
// The soft keys' "删除" and "下载".
constexpr CommandIdPair kKeypadCommands[] = {{1011, IDC_DELETE_COURSEWARE}, {32801, IDC_DOWNLOAD}};
}  // namespace

CoursewareListDialog::CoursewareListDialog(AppContext* app, int kind) : app_(app), kind_(kind) {
  softKeyBar = CurrentProfile().dialogs.coursewareListBar;
  barCommands = kKeypadCommands;
}

void CoursewareListDialog::OnSize(int, int) { StretchControlToDialog(window, IDC_COURSEWARE_LIST); }

// Searches storage again and lists what is found now; the courseware that was
// selected stays selected where it is still found. When nothing is left the
// list says so and ends, as when it first opens.
void CoursewareListDialog::Refresh() {
  CoursewareRef selected;
  const int focused = GetFocusedListViewItem(window, IDC_COURSEWARE_LIST, -1);
  // The focused row comes from the window, so it is checked against the catalog's count before
  // entries is indexed.
  const bool hadSelection = source_.catalog && focused >= 0 && focused < source_.catalog->count;
  // The reference is copied out first, because FillList frees the source and its catalog.
  if (hadSelection) CoursewareRef::CopyTo(source_.catalog->entries[focused]->ref, &selected);
  FillList();
  // When the new Init fails, FillList has already ended the dialog and there may be no catalog, so
  // the search is skipped.
  if (!hadSelection || !source_.catalog || !window) return;
  const int found = CoursewareCatalog::Find(source_.catalog, &selected);
  if (found >= 0) window->SelectItem(IDC_COURSEWARE_LIST, found);
}

// Only the dialog's own commands act; any other id leaves the list as it is.
void CoursewareListDialog::OnCommand(int id, std::intptr_t) {
  if (id == IDC_DELETE_COURSEWARE || id == IDC_DOWNLOAD) ActAndClose(id);
  if (id == IDC_REFRESH) Refresh();
}

std::intptr_t CoursewareListDialog::OnMessage(std::uint32_t message, std::uintptr_t, std::intptr_t lParam) {
  if (message != WM_NOTIFY || !lParam) return 0;
  const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
  // Only a double-click on the list acts. It does what OK does.
  if (header->idFrom != IDC_COURSEWARE_LIST || header->code != NM_DBLCLK) return 0;
  if (ActOnSelection(IDOK)) EndDialog(IDCANCEL);
  else window->SetFocus(IDC_COURSEWARE_LIST);
  return 0;
}

int ProgramShell::RunCoursewareListDialog(AppContext* app, int kind) {
  CoursewareListDialog dialog(app, kind);
  // A negative DoModal result returns kListNotBuilt without reading the source.
  if (ModalDialog::DoModal(&dialog, IDD_COURSEWARE_LIST) < 0) return kListNotBuilt;
  int result = dialog.Result();
  dialog.FreeSource();
  return result;
}

}  // namespace lrx
