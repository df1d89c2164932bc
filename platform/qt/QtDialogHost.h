#pragma once
// The dialog host of the real back-end: a QDialog built from the template,
// and the program's message boxes.
//
// A dialog or box belongs to the main window: a title and a close button, a
// fixed size, kept above the window it belongs to, and no larger than the main
// window (which stands for the handheld's screen); the units of the template
// and the font shrink where the dialog would not fit. A full-screen dialog of
// the keypad programs covers the main window and lays its fields out in rows
// over the inside above its soft keys, from the font it shows; there Up and
// Down move between the fields (a list passes them on at its ends) and Left
// and Right change a spin list's value or a check box.
#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/DialogHost.h"

namespace lrx {

class QtSoftKeyMenu;

class QtDialogWindow : public QDialog, public DialogWindow {
  Q_OBJECT
 public:
  QtDialogWindow(const DialogTemplate& dialogTemplate, DialogProc procedure, QWidget* owner);
  ~QtDialogWindow() override;

  // Runs the dialog: WM_INITDIALOG first, then shown and run modally unless
  // it already ended.
  int RunModal(std::intptr_t initParam);

  // DialogWindow
  void End(int result) override;
  bool Ended() const override { return ended_; }
  void SetCaption(std::u16string_view caption) override;
  std::u16string Caption() const override;
  bool HasControl(int id) const override;
  void SetText(int id, std::u16string_view text) override;
  std::u16string GetText(int id) const override;
  void Show(int id, bool visible) override;
  bool IsVisible(int id) const override;
  void Enable(int id, bool enabled) override;
  bool IsEnabled(int id) const override;
  void SetFocus(int id) override;
  int FocusedControl() const override;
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
  void KillTimer(std::uint32_t id) override;
  bool SetFullScreen() override;
  bool ShowSoftKeys(const MenuBarTemplate& bar) override;
  void OverrideBackKey() override { backOverridden_ = true; }
  bool FocusIsEdit() const override;
  void BackspaceInFocusedEdit() override;
  Size ClientSize() const override;
  void MoveControl(int id, const Rect& r) override;

  // The soft keys of the dialog's bar (null when it has none).
  QPushButton* LeftSoftKey() const { return left_; }
  QPushButton* RightSoftKey() const { return right_; }
  QWidget* SoftKeyStrip() const { return strip_; }

  // The widget of a control (its objectName is the control id); null when none.
  QWidget* ControlWidget(int id) const;
  // Every control's widget, static texts too, in the template's order.
  std::vector<QWidget*> ControlWidgets() const;

 public slots:
  void accept() override;  // Enter without a default button
  void reject() override;  // Escape, closing the window

 protected:
  void keyPressEvent(QKeyEvent* e) override;               // F1 and F2 press the soft keys
  bool eventFilter(QObject* watched, QEvent* e) override;  // the keypad's arrows
  void changeEvent(QEvent* e) override;                    // minimised: the program goes with it

 private:
  struct Control {
    DialogControl layout;
    QPointer<QWidget> widget;
    std::vector<QIcon> icons;
    bool placed = false;  // moved by the program: the layout leaves it where it is
  };
  const Control* Find(int id) const;
  Control* FindMutable(int id);
  void Build(const DialogTemplate& t);
  void LayOut();
  void LayOutFromTemplate();
  bool LayOutRows(bool apply);
  void UseFontPixels(int pixels);
  bool KeypadKey(QWidget* field, QKeyEvent* e);
  std::vector<QWidget*> Fields() const;
  void FocusFirstFieldWhenNone();
  std::intptr_t Send(const Message& m);
  void Command(int id, int code);
  void Notify(int id, int code);

  DialogProc procedure_;
  int templateWidth_ = 0;  // dialog units
  int templateHeight_ = 0;
  std::vector<Control> controls_;  // template order
  int programmatic_ = 0;           // > 0 while the program changes controls itself
  bool ended_ = false;
  bool running_ = false;
  int result_ = 0;
  bool backOverridden_ = false;
  bool fullScreen_ = false;
  int fontPixels_ = 0;   // the interface font's size; the dialog's own may be smaller
  int stripHeight_ = 0;  // the soft keys' strip, once shown
  QPointer<QWidget> strip_;
  QPointer<QPushButton> left_;
  QPointer<QPushButton> right_;
  QPointer<QtSoftKeyMenu> menu_;
  std::map<std::uint32_t, QPointer<QTimer>> timers_;
  std::uint16_t leftCommand_ = 0;
  std::uint16_t rightCommand_ = 0;
};

class QtDialogHost : public DialogHost {
 public:
  int Run(const DialogTemplate& dialog, DialogProc procedure, std::intptr_t initParam, DialogWindow* owner) override;
};

// The window of a message box (its objectName is "wyn_message_box"). With
// MB_SOFTKEYS (the keypad programs) it covers the main window and its answers
// are the soft keys of a strip at its bottom (as a full-screen dialog's): F1
// and Enter the left one ("确定" or "是"), F2 the right one ("否").
class QtMessageBoxWindow : public QDialog {
  Q_OBJECT
 public:
  QtMessageBoxWindow(QWidget* owner, const QString& text, const QString& caption, std::uint32_t type);
  QString Text() const;
  std::vector<QPushButton*> Buttons() const { return buttons_; }
  // IDOK, IDYES or IDNO once it has ended.
  int Answer() const { return answer_; }
  // The soft keys of the keypad's form (null otherwise; the right one is
  // null for a box with one answer, whose right key is empty).
  QPushButton* LeftSoftKey() const { return left_; }
  QPushButton* RightSoftKey() const { return right_; }

 public slots:
  void reject() override;  // Escape, the close button: "否", or "确定"

 protected:
  void keyPressEvent(QKeyEvent* e) override;  // the soft keys
  void changeEvent(QEvent* e) override;       // minimised: the program goes with it

 private:
  void FitTo(QSize area);
  bool softKeys_ = false;
  QString text_;
  QWidget* label_ = nullptr;
  QWidget* icon_ = nullptr;
  QWidget* scroll_ = nullptr;
  QLayout* textRow_ = nullptr;  // the keypad's form: the icon and the text
  std::vector<QPushButton*> buttons_;
  QPushButton* left_ = nullptr;
  QPushButton* right_ = nullptr;
  int escapeAnswer_ = 0;
  int answer_ = 0;
};

// A message box of the program over the dialog in front or the main window:
// its text wrapped to the width of the main window, "确定" or "是" and "否".
// Returns IDOK, IDYES or IDNO (Escape and the close button: "否", or "确定").
// MB_SOFTKEYS gives the keypad's form (QtMessageBoxWindow).
int RunQtMessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t type);

// The text a dialog list's row shows: an item with a mark shows the part of
// its text around the mark that the row holds (MarkItemText).
QString ShownListText(const QListWidget* list, int row);

// The window the program's dialogs and boxes belong to (null before it exists).
QWidget* ProgramMainWindow();

}  // namespace lrx
