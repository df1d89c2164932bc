#pragma once
// The dialog host of the real back-end: a QDialog built from the template.
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/DialogHost.h"

namespace lrx {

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
  int InsertItem(int id, int index, std::u16string_view text, std::intptr_t data = 0,
                 int image = -1) override;
  bool DeleteItem(int id, int index) override;
  void ClearItems(int id) override;
  std::u16string ItemText(int id, int index) const override;
  std::intptr_t ItemData(int id, int index) const override;
  void SetItemData(int id, int index, std::intptr_t data) override;
  void SelectItem(int id, int index) override;
  int SelectedItem(int id) const override;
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

  // The widget of a control (its objectName is the control id); null when none.
  QWidget* ControlWidget(int id) const;

 public slots:
  void accept() override;  // Enter without a default button
  void reject() override;  // Escape, closing the window

 protected:
  void keyPressEvent(QKeyEvent* e) override;  // F1 and F2 press the soft keys

 private:
  struct Control {
    ControlKind kind;
    QPointer<QWidget> widget;
    std::vector<QIcon> icons;
  };
  const Control* Find(int id) const;
  void Build(const DialogTemplate& t);
  std::intptr_t Send(const Message& m);
  void Command(int id, int code);
  void Notify(int id, int code);

  DialogProc procedure_;
  std::map<int, Control> controls_;
  int programmatic_ = 0;  // > 0 while the program changes controls itself
  bool ended_ = false;
  bool running_ = false;
  int result_ = 0;
  bool backOverridden_ = false;
  QPointer<QWidget> strip_;
  QPointer<QPushButton> left_;
  QPointer<QPushButton> right_;
  QPointer<QMenu> menu_;
  std::uint16_t leftCommand_ = 0;
  std::uint16_t rightCommand_ = 0;
};

class QtDialogHost : public DialogHost {
 public:
  int Run(const DialogTemplate& dialog, DialogProc procedure, std::intptr_t initParam,
          DialogWindow* owner) override;
};

}  // namespace lrx
