#pragma once
// The main window's child controls on Qt: the vertical scroll bar and the
// look-up box. What the learner does with them reaches the main window's
// handler at once, as a control notifies its parent.
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>

#include "platform/ChildControls.h"

class QKeyEvent;
class QWidget;

namespace lrx {

class QtPlatform;

// The vertical scroll bar: its actions become WM_VSCROLL.
class QtScrollBar : public ScrollBarControl {
 public:
  QtScrollBar(QtPlatform* platform, QWidget* parent, int height);

  void SetVisible(bool visible) override;
  void Move(int x, int y, int width, int height) override;
  bool GetInfo(ScrollInfo& info) override;
  void SetInfo(const ScrollInfo& info) override;
  QScrollBar* Bar() const { return bar_; }

 private:
  void Send(std::uint32_t code, int position);

  QtPlatform* platform_;
  QPointer<QScrollBar> bar_;
};

class QtLookupLine;

// The look-up box: a QLineEdit over the page. Its keys go through the
// program's window procedure, which lets the line edit handle them and passes
// them on to the main window; the soft keys stay with the main window.
class QtLookupEdit : public LookupEditControl {
 public:
  explicit QtLookupEdit(QtPlatform* platform) : platform_(platform) {}
  ~QtLookupEdit() override { Destroy(); }

  bool Create(int x, int y, int width, int height, FontHandle font, int limit) override;
  void Destroy() override;
  bool Exists() const override { return line_ != nullptr; }
  void SetProc(LookupEditProc proc) override { proc_ = proc; }
  std::intptr_t DefaultProc(const Message& m) override;
  void SetText(std::u16string_view text) override;
  std::u16string Text() const override;
  int SelectionStart() const override;
  void Focus() override;

  // A key typed into the box.
  bool KeyPressed(QKeyEvent* e);
  void TextChanged();
  QLineEdit* Line() const;

 private:
  QtPlatform* platform_;
  QPointer<QtLookupLine> line_;
  LookupEditProc proc_ = nullptr;
  QKeyEvent* current_ = nullptr;
};

class QtLookupLine : public QLineEdit {
 public:
  QtLookupLine(QtLookupEdit* owner, QWidget* parent);
  void BaseKeyPress(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QtLookupEdit* owner_;
};

}  // namespace lrx
