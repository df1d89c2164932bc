#pragma once
// The base of every dialog of the program. A dialog object lives on the stack
// of the operation that runs it, for one ModalDialog::DoModal; the dialog
// procedure binds it to its window and turns the dialog's messages into the
// virtual operations below.
#include <cstdint>
#include <span>

#include "modes/Profile.h"
#include "platform/DialogHost.h"

namespace lrx {

class ModalDialog {
 public:
  ModalDialog() = default;
  virtual ~ModalDialog() = default;
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  // Messages the procedure does not turn into another operation; 0 when not handled.
  virtual std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  virtual void OnDestroy();
  // Non-zero lets the platform set the focus.
  virtual int OnInitDialog();
  virtual void OnOK();      // ends with 1
  virtual void OnCancel();  // ends with 2
  // A button (or other control) with notification code 0, other than OK and Cancel.
  virtual void OnCommand(int id, std::intptr_t control);
  // A control's notification with a code other than 0.
  virtual void OnControlNotify(int id, int code, std::intptr_t control);
  // The dialog's size changed (full-screen dialogs).
  virtual void OnSize(int width, int height);

  // Runs the dialog from the template with that id, owned by parent or,
  // when none is given, by the window in front (else the main window).
  // Returns the value given to EndDialog, or -1 when the dialog cannot be
  // created (no template, no dialog host).
  static int DoModal(ModalDialog* dialog, int templateId, DialogWindow* parent = nullptr);
  static int DoModal(ModalDialog* dialog, const DialogTemplate& dialogTemplate, DialogWindow* parent = nullptr);

  void EndDialog(int result) {
    if (window) window->End(result);
  }

  // The dialog's window, set when WM_INITDIALOG arrives; valid until the dialog ends.
  DialogWindow* window = nullptr;

  // On the keypad programs (Profile::smartphone) every dialog covers the
  // screen and carries a soft-key bar of its own instead of buttons: the
  // bar's id (0: none), whether Back deletes a character while an edit box
  // has the focus (else Back closes the dialog with 0), and the bar's ids
  // that stand for controls of the dialog (shown: the bar's, command: the
  // control's).
  int softKeyBar = 0;
  bool backKeyEditsText = false;
  std::span<const CommandIdPair> barCommands;
};

// Full-screen set-up of a dialog on the keypad programs: the dialog covers
// the screen, shows the bar of the id from the profile's menus and takes the
// Back key over. False when the full screen or the bar cannot be had (the
// dialog then runs without bar and without the Back key taken over).
bool InitSoftKeyDialog(DialogWindow* window, int barId);

// Moves the control over the whole inside of the dialog above its soft keys.
void StretchControlToDialog(DialogWindow* window, int controlId);

// The dialog procedure handed to the platform's dialog host.
std::intptr_t ModalDialogProc(DialogWindow* window, const Message& message);

// --- control helpers ----------------------------------------------------------
// The focused item of a list view, searched from start; -1 when there is none
// or the list view no longer exists.
int GetFocusedListViewItem(DialogWindow* window, int listViewId, int start = -1);
// Adds the strings to the choice (a combo box; a spin list on the keypad
// programs) in order, then selects selection.
void FillChoiceWithStrings(ModalDialog* dialog, int controlId, const char16_t* const* strings, int count,
                           int selection);
// Adds first, first + 1, ..., first + count - 1 as decimal text, then selects selection.
void FillChoiceWithNumbers(ModalDialog* dialog, int controlId, int first, int count, int selection);

}  // namespace lrx
