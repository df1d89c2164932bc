#pragma once
// Dialogs for tests: the dialog's controls are plain records; a test scripts
// the learner's input for each dialog run and reads what the dialog showed.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/DialogHost.h"

namespace lrx {

class FakeDialogWindow : public DialogWindow {
 public:
  struct Item {
    std::u16string text;
    std::intptr_t data = 0;
    int image = -1;
    int markStart = -1;  // MarkItemText: the part kept in view (-1: none)
    int markLength = 0;
  };
  struct Control {
    DialogControl layout;
    std::u16string text;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::vector<Item> items;
    int selection = -1;
    int progress = 0;  // progress bars
  };

  FakeDialogWindow(const DialogTemplate& dialogTemplate, DialogProc procedure);

  // DialogWindow
  void End(int result) override;
  bool Ended() const override { return ended_; }
  void SetCaption(std::u16string_view caption) override { caption_ = caption; }
  std::u16string Caption() const override { return caption_; }
  bool HasControl(int id) const override { return Find(id) != nullptr; }
  void SetText(int id, std::u16string_view text) override;
  std::u16string GetText(int id) const override;
  void Show(int id, bool visible) override;
  bool IsVisible(int id) const override;
  void Enable(int id, bool enabled) override;
  bool IsEnabled(int id) const override;
  void SetFocus(int id) override;
  int FocusedControl() const override { return focus_; }
  void SetCheck(int id, bool checked) override;
  bool IsChecked(int id) const override;
  int ItemCount(int id) const override;
  int InsertItem(int id, int index, std::u16string_view text, std::intptr_t data = 0, int image = -1) override;
  bool DeleteItem(int id, int index) override;
  void ClearItems(int id) override;
  std::u16string ItemText(int id, int index) const override;
  std::intptr_t ItemData(int id, int index) const override;
  void SetItemData(int id, int index, std::intptr_t data) override;
  void MarkItemText(int id, int index, int start, int length) override;
  void SelectItem(int id, int index) override;
  int SelectedItem(int id) const override;
  void SetProgress(int id, int value) override;
  int Progress(int id) const override;
  bool SetTimer(std::uint32_t id, std::uint32_t intervalMs) override;
  void KillTimer(std::uint32_t id) override { timers.erase(id); }
  bool SetFullScreen() override;
  bool ShowSoftKeys(const MenuBarTemplate& bar) override;
  void OverrideBackKey() override { backOverridden = true; }
  bool FocusIsEdit() const override;
  void BackspaceInFocusedEdit() override;
  Size ClientSize() const override { return clientSize; }
  void MoveControl(int id, const Rect& r) override;

  // --- the learner's input; each sends what the real dialog sends ---------
  void Click(int id);  // a button; a check box toggles first
  void PressEnter() { Command(IDOK_ID, 0); }
  // Escape is Back: WM_HOTKEY once the dialog took the key over, else IDCANCEL.
  void PressEscape();
  // The soft keys of the dialog's bar: the left key, or an item of the
  // right key's menu (false when the bar has no such item).
  bool PressLeftSoftKey();
  bool ChooseSoftKeyItem(int id);
  void Choose(int id, int index);       // selects an item of a list or combo box
  void DoubleClick(int id, int index);  // selects it, then the double-click notification
  // A click on an empty part of a list: no item stays selected, and the
  // control sends nothing (its current item does not change).
  void ClickEmpty(int id);
  void Type(int id, std::u16string_view text);  // replaces an edit's text
  // Time passes for the dialog: each of its timers fires once (WM_TIMER), in
  // the order of their ids; false when none is running.
  bool FireTimers();
  std::intptr_t Send(const Message& m);

  // --- inspection -----------------------------------------------------------
  const Control* Find(int id) const;
  // The static texts (labels), in the template's order.
  std::vector<const Control*> Labels() const;
  std::vector<std::u16string> Items(int id) const;
  int Result() const { return result_; }
  int TimerFirings() const { return timerFirings_; }

  // Full screen and soft keys as the dialog set them up.
  bool fullScreen = false;
  Size clientSize{200, 150};  // before full screen
  Size screenSize{320, 186};  // the inside of a full-screen dialog; tests may change it
  bool hasSoftKeys = false;
  MenuBarTemplate softKeys;
  bool backOverridden = false;
  std::map<int, Rect> moved;                      // controls moved by the program, in pixels
  std::map<std::uint32_t, std::uint32_t> timers;  // running timers: id -> interval

 private:
  static constexpr int IDOK_ID = 1;
  static constexpr int IDCANCEL_ID = 2;
  Control* FindMutable(int id);
  void Command(int id, int code);

  DialogProc procedure_;
  std::u16string caption_;
  std::vector<Control> controls_;
  int focus_ = 0;
  int timerFirings_ = 0;
  bool ended_ = false;
  int result_ = 0;
};

class FakeDialogHost : public DialogHost {
 public:
  using Script = std::function<void(FakeDialogWindow&)>;
  struct RunRecord {
    int templateId = 0;
    std::u16string caption;
    bool shown = false;  // false: ended during its initialisation
    int result = 0;
    int depth = 0;                                     // 1 for a dialog over the main window, 2 over another dialog
    std::map<int, std::vector<std::u16string>> items;  // list contents when it ended
    std::map<int, std::u16string> texts;               // control texts when it ended
    std::vector<std::pair<std::u16string, TextAlign>> labels;  // static texts and where they stand
    std::map<int, int> progress;                               // progress bars when it ended
    int timerFirings = 0;                                      // WM_TIMER messages it was sent
  };

  int Run(const DialogTemplate& dialog, DialogProc procedure, std::intptr_t initParam, DialogWindow* owner) override;

  // One script per dialog that is shown, in order. A shown dialog without a
  // script, or one still up when its script returns, is cancelled (Escape).
  std::deque<Script> scripts;
  std::vector<RunRecord> runs;
  FakeDialogWindow* current = nullptr;  // the dialog in front, while one is up
  bool failCreate = false;              // Run answers -1

 private:
  int depth_ = 0;
};

}  // namespace lrx
