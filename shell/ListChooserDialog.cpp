/*
 * Runs the list chooser for one list type, with a ListSource that fills, empties and acts on the
 * dialog's list through OnListItem. The search types open on a text box: OK stores the text in the
 * reading state, asks the source to search, then swaps the box for the list of hits. The other
 * types list their items at once, and OK or the action button hands the selection to the source. A
 * true answer ends the dialog with 1; a source that cannot start ends it with 2.
 */
#include "shell/ListChooserDialog.h"

#include <algorithm>
#include <string>

#include "modes/AppContext.h"
#include "modes/ReadingView.h"
#include "shell/DialogTemplates.h"
#include "shell/ProgramShell.h"

namespace lrx {
namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;

bool IsSearch(int type) { return type == kListSearch || type == kListSearchAll; }

// Builds, runs and frees the dialog in one call, so the public Run functions at the end differ
// only in the list type.
int RunChooser(AppContext* app, int type) {
  ListChooserDialog dialog(app, type);
  const int result = ModalDialog::DoModal(&dialog, IDD_LIST_CHOOSER);
  ListSource::Free(&dialog.source);
  return result;
}

}  // namespace

namespace {
// The soft keys' "删除" (bookmarks) and "重新搜索" (search).
constexpr CommandIdPair kKeypadCommands[] = {{1011, IDC_CHOOSER_ACTION}};
}  // namespace

ListChooserDialog::ListChooserDialog(AppContext* context, int listType) : app(context), type(listType) {
  source.type = static_cast<std::uint8_t>(listType);
  source.context = context;
  const DialogSet& d = CurrentProfile().dialogs;
  // Bookmarks get their own soft-key bar, both search types share one, and every other type uses
  // the chooser bar.
  softKeyBar = listType == kListBookmarks ? d.bookmarkBar : IsSearch(listType) ? d.searchBar : d.chooserBar;
  backKeyEditsText = true;
  barCommands = kKeypadCommands;
}

void ListChooserDialog::OnSize(int, int) { StretchControlToDialog(window, IDC_CHOOSER_LIST); }

ListChooserDialog::~ListChooserDialog() { ListSource::Free(&source); }

// The sink takes three kinds of call. Text inserts a row at the end with item as its data; no text
// with a nonzero length deletes the row whose index is item; no text and zero length empties the
// list. Returns 0 only when there is no dialog or window.
int ListChooserDialog::OnListItem(const char16_t* text, int length, void* item, void* user) {
  auto* self = static_cast<ListChooserDialog*>(user);
  if (!self || !self->window) return 0;
  DialogWindow* w = self->window;
  if (text) {
    // A negative length is clamped to 0, so a length of -1 inserts an empty row.
    const int index =
        w->InsertItem(IDC_CHOOSER_LIST, -1, std::u16string_view(text, static_cast<std::size_t>(std::max(length, 0))),
                      reinterpret_cast<std::intptr_t>(item));
    // A search hit keeps its match in view however narrow the list.
    if (index >= 0 && self->source.markStart >= 0)
      w->MarkItemText(IDC_CHOOSER_LIST, index, self->source.markStart, self->source.markLength);
  } else if (length != 0) {
    w->DeleteItem(IDC_CHOOSER_LIST, static_cast<int>(reinterpret_cast<std::intptr_t>(item)));
  } else {
    w->ClearItems(IDC_CHOOSER_LIST);
  }
  return 1;
}

void ListChooserDialog::FocusFirstItem() {
  window->SetFocus(IDC_CHOOSER_LIST);
  window->SelectItem(IDC_CHOOSER_LIST, 0);
}

void ListChooserDialog::ShowSearchInput() {
  window->Show(IDC_SEARCH_TEXT, true);
  window->Show(IDC_SEARCH_ALL, true);
  window->Show(IDC_CHOOSER_LIST, false);
  window->Show(IDC_CHOOSER_ACTION, false);
  window->SetFocus(IDC_SEARCH_TEXT);
}

int ListChooserDialog::OnInitDialog() {
  if (ListSource::Init(app, &source, &ListChooserDialog::OnListItem, this, type, 0) <= 0) {
    // Nothing to choose: the dialog ends before it is shown.
    EndDialog(kCancel);
    return 0;
  }
  window->SetCaption(source.title);
  // Search types show only the input here; their list is filled later, when OK runs the search.
  if (IsSearch(type)) {
    ShowSearchInput();
    const ReadingViewState& state = ReadingState(app);
    // The saved search text comes back, cut to 38 characters even if the stored length is larger.
    if (state.searchLength > 0) {
      window->SetText(IDC_SEARCH_TEXT,
                      std::u16string_view(state.searchText, std::min<std::size_t>(state.searchLength, kSearchTextMax)));
    }
    window->SetText(IDC_CHOOSER_ACTION, u"重新搜索");
    return 0;
  }
  if (!ListSource::Enumerate(&source)) {
    EndDialog(kCancel);
    return 0;
  }
  if (type == kListBookmarks) window->Show(IDC_CHOOSER_ACTION, true);
  FocusFirstItem();
  return 0;
}

void ListChooserDialog::OnOK() {
  // The visible control tells the two stages apart: the search input, or the list whose selection
  // is chosen.
  if (window->IsVisible(IDC_SEARCH_TEXT)) {
    // The search input: keep the text (at most 38 characters) for the next search.
    const std::u16string text = window->GetText(IDC_SEARCH_TEXT).substr(0, kSearchTextMax);
    ReadingViewState& state = ReadingState(app);
    std::copy(text.begin(), text.end(), state.searchText);
    state.searchText[text.size()] = 0;
    state.searchLength = static_cast<std::uint8_t>(text.size());
    // Empty text is still stored, clearing the saved search, but no search runs and the input
    // stays up.
    if (text.empty()) return;
    // A checked search-all box passes -1 as the action, otherwise 0; a true answer swaps the input
    // for the hits.
    const int action = window->IsChecked(IDC_SEARCH_ALL) ? -1 : 0;
    if (ListSource::Activate(&source, 0, 0, action)) {
      window->Show(IDC_SEARCH_TEXT, false);
      window->Show(IDC_SEARCH_ALL, false);
      window->Show(IDC_CHOOSER_LIST, true);
      window->Show(IDC_CHOOSER_ACTION, true);
      FocusFirstItem();
    }
    return;
  }
  const int selected = window->SelectedItem(IDC_CHOOSER_LIST);
  if (selected < 0) return;
  if (ListSource::Activate(&source, selected, window->ItemData(IDC_CHOOSER_LIST, selected), 1)) {
    EndDialog(kOk);
  } else if (window) {
    FocusFirstItem();
  }
}

void ListChooserDialog::OnCommand(int id, std::intptr_t) {
  if (id != IDC_CHOOSER_ACTION) return;  // the check box toggles itself
  if (IsSearch(source.type)) {
    ShowSearchInput();
    return;
  }
  const int selected = window->SelectedItem(IDC_CHOOSER_LIST);
  if (selected < 0) return;
  // The action button passes -1 with no item data, and only a true answer ends the dialog.
  if (ListSource::Activate(&source, selected, 0, -1)) EndDialog(kOk);
}

void ListChooserDialog::OnControlNotify(int id, int code, std::intptr_t) {
  if (id == IDC_CHOOSER_LIST && code == LBN_DBLCLK) OnOK();
}

int ProgramShell::RunChapterListDialog(AppContext* app) { return RunChooser(app, kListChapters); }
int ProgramShell::RunBookmarkListDialog(AppContext* app) { return RunChooser(app, kListBookmarks); }
int ProgramShell::RunSearchDialog(AppContext* app) { return RunChooser(app, kListSearch); }
int ProgramShell::RunTestPaperListDialog(AppContext* app) { return RunChooser(app, kListTestPapers); }
int ProgramShell::RunListeningChapterListDialog(AppContext* app) { return RunChooser(app, kListListeningChapters); }

}  // namespace lrx
