#include "shell/ModalDialog.h"

#include <string>

#include "modes/AppContext.h"
#include "platform/Platform.h"
#include "shell/DialogTemplates.h"
#include "shell/MainWindow.h"
#include "shell/MenuTemplates.h"

namespace lrx {

std::intptr_t ModalDialog::OnMessage(std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; }
void ModalDialog::OnDestroy() {}
int ModalDialog::OnInitDialog() { return 1; }
void ModalDialog::OnOK() { EndDialog(IDOK); }
void ModalDialog::OnCancel() { EndDialog(IDCANCEL); }
void ModalDialog::OnCommand(int, std::intptr_t) {}
void ModalDialog::OnControlNotify(int, int, std::intptr_t) {}
void ModalDialog::OnSize(int, int) {}

namespace {

// A dialog's template on the keypad programs: its buttons give way to the
// soft keys (which stand for them, ModalDialog::barCommands), and its choices
// are spin lists.
DialogTemplate KeypadForm(const DialogTemplate& t) {
  DialogTemplate k = t;
  std::erase_if(k.controls, [](const DialogControl& c) { return c.kind == ControlKind::kButton; });
  for (DialogControl& c : k.controls) {
    if (c.kind == ControlKind::kComboBox) c.kind = ControlKind::kSpinList;
  }
  return k;
}

}  // namespace

int ModalDialog::DoModal(ModalDialog* dialog, int templateId, DialogWindow* parent) {
  const DialogTemplate* t = FindDialogTemplate(templateId);
  if (!t) return -1;
  if (CurrentProfile().smartphone) return DoModal(dialog, KeypadForm(*t), parent);
  return DoModal(dialog, *t, parent);
}

bool InitSoftKeyDialog(DialogWindow* window, int barId) {
  if (!window || !window->SetFullScreen()) return false;
  const MenuBarTemplate* bar = FindMenuBarTemplate(barId);
  if (!bar || !window->ShowSoftKeys(*bar)) return false;
  window->OverrideBackKey();
  return true;
}

void StretchControlToDialog(DialogWindow* window, int controlId) {
  if (!window) return;
  // The inside of the dialog: the list's last rows stay above the soft keys.
  const Size inside = window->ClientSize();
  window->MoveControl(controlId, Rect{0, 0, inside.width, inside.height});
}

int ModalDialog::DoModal(ModalDialog* dialog, const DialogTemplate& dialogTemplate, DialogWindow* parent) {
  if (!dialog || !HasPlatform()) return -1;
  DialogHost* host = Sys().Dialogs();
  if (!host) return -1;
  // The flag counts the boxes and dialogs that are up, so that a dialog
  // opened over another leaves it set when it closes.
  ShowScreenUnderBox();
  AppContext& app = App();
  ++app.modalFlag;
  int result = host->Run(dialogTemplate, &ModalDialogProc, reinterpret_cast<std::intptr_t>(dialog), parent);
  if (app.modalFlag > 0) --app.modalFlag;
  dialog->window = nullptr;
  return result;
}

std::intptr_t ModalDialogProc(DialogWindow* window, const Message& m) {
  if (!window) return 0;
  if (m.id == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<ModalDialog*>(m.lParam);
    window->userData = dialog;
    if (!dialog) return 0;
    dialog->window = window;
    if (CurrentProfile().smartphone) InitSoftKeyDialog(window, dialog->softKeyBar);
    App().redrawMask = kRedrawAll;  // the view is drawn whole after the dialog
    return dialog->OnInitDialog();
  }
  auto* dialog = static_cast<ModalDialog*>(window->userData);
  if (!dialog) return 0;  // messages before WM_INITDIALOG
  switch (m.id) {
    case WM_DESTROY: dialog->OnDestroy(); return 0;
    case WM_SIZE:
      dialog->OnSize(PointParamX(m.lParam), PointParamY(m.lParam));
      return dialog->OnMessage(m.id, m.wParam, m.lParam);
    case WM_HOTKEY:
      if (((static_cast<std::uintptr_t>(m.lParam) >> 16) & 0xFFFF) != VK_TBACK) return 0;
      // Back deletes in an edit box of a dialog that edits text, and
      // otherwise closes the dialog with 0: nothing it holds is taken.
      if (dialog->backKeyEditsText && window->FocusIsEdit()) {
        window->BackspaceInFocusedEdit();
      } else {
        dialog->EndDialog(0);
      }
      return 0;
    case WM_COMMAND: {
      int id = CommandId(m.wParam);
      int code = CommandCode(m.wParam);
      if (code == 0) {
        // A soft key's id that stands for a control of the dialog.
        for (const CommandIdPair& pair : dialog->barCommands) {
          if (pair.shown == id) {
            id = pair.command;
            break;
          }
        }
      }
      if (code != 0) {
        dialog->OnControlNotify(id, code, m.lParam);
      } else if (id == IDOK) {
        dialog->OnOK();
      } else if (id == IDCANCEL) {
        dialog->OnCancel();
      } else {
        dialog->OnCommand(id, m.lParam);
      }
      return 0;
    }
    default: return dialog->OnMessage(m.id, m.wParam, m.lParam);
  }
}

int GetFocusedListViewItem(DialogWindow* window, int listViewId, int start) {
  if (!window || !window->HasControl(listViewId)) return -1;
  int item = window->SelectedItem(listViewId);
  if (item < 0 || item <= start) return -1;
  return item;
}

void FillChoiceWithStrings(ModalDialog* dialog, int controlId, const char16_t* const* strings, int count,
                           int selection) {
  if (!dialog || !dialog->window) return;
  for (int i = 0; i < count; ++i) dialog->window->InsertItem(controlId, -1, strings[i] ? strings[i] : u"");
  dialog->window->SelectItem(controlId, selection);
}

void FillChoiceWithNumbers(ModalDialog* dialog, int controlId, int first, int count, int selection) {
  if (!dialog || !dialog->window) return;
  for (int i = 0; i < count; ++i) {
    std::string digits = std::to_string(first + i);
    dialog->window->InsertItem(controlId, -1, std::u16string(digits.begin(), digits.end()));
  }
  dialog->window->SelectItem(controlId, selection);
}

}  // namespace lrx
