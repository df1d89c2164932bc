#pragma once
// The soft-key bar of the real platform: a strip in the band at the bottom of
// the main window with two buttons. The left one sends its command; the right
// one opens the menu as a pop-up QMenu, after WM_INITMENUPOPUP has let the
// program apply the item states, with its first enabled item current. The
// chosen item is posted as WM_COMMAND. The window keeps its size: in the
// normal display the band lies below the view, in the full-screen display the
// strip comes up over the page's bottom. A bar of several buttons shows them
// in a row across the strip instead, each sending its command or opening its
// menu the same way; F1 presses the first and F2 the last.
#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/MenuBarHost.h"


namespace lrx {

class QtPlatform;

// A soft key's menu, or a pop-up of one, that stays inside the window it is
// opened over: the menu opens above its key and each pop-up beside the item
// that opens it, both within the window's rows above the soft keys. A menu
// taller than those rows shows as many of its items as fit, one run of them,
// with the style's scroll arrows at the top and the bottom where more items
// are: Up and Down move on past the run's ends (and wrap at the menu's ends
// as ever), a tap on an arrow scrolls by a run, the wheel by an item.
class QtSoftKeyMenu : public QMenu {
 public:
  explicit QtSoftKeyMenu(QWidget* parent);

  // A pop-up of this menu under the caption, added as its last item.
  QtSoftKeyMenu* AddPopup(const QString& caption);
  // Where the menu may lie, in global coordinates (a pop-up's is its
  // menu's); empty before the menu is opened with ExecSoftKeyMenu.
  QRect Area() const;
  // Whether the menu shows only a run of its items (Up and Down scroll it).
  bool Scrolled() const { return scrolled_; }
  // Whether Up and Down stop at the item (an enabled command or pop-up), in
  // sight or not.
  bool Selectable(const QAction* item) const;

  // Opens the menu above the key, its right edge at the key's or its left
  // edge at the key's, inside area (global coordinates). The chosen action,
  // or null.
  QAction* ExecAbove(const QRect& area, const QRect& key, bool alignRight);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QtSoftKeyMenu* ParentMenu() const;
  void Fit();
  void ShowRun(int first);
  void BringIntoSight(int index);
  void ScrollBy(int items);
  void Place();
  int NextSelectable(int from, int step) const;
  QRect TopArrow() const;
  QRect BottomArrow() const;

  QRect area_;  // a menu's own (pop-ups ask their menu)
  QRect key_;   // the key it opens above
  bool alignRight_ = true;
  QPoint popupAt_;  // where Qt put a pop-up, beside its item
  bool scrolled_ = false;
  std::vector<int> heights_;   // each item's height, every item shown
  std::vector<char> enabled_;  // each item's state as the menu was shown
  int room_ = 0;               // the height for the items of a run
  int arrow_ = 0;              // the height of a scroll arrow
  int first_ = 0;              // the run shown: items first_ to end_ - 1
  int end_ = 0;
  bool arrowPressed_ = false;
};

// Opens a soft key's menu above the key, inside the key's window above its
// strip of soft keys (the strip is the window's child that holds the key),
// with its first enabled item current, so that Enter chooses it at once and
// Up and Down move from there (a menu opened with the keypad has no pointer
// to pick an item). alignRight puts the menu's right edge at the key's, else
// its left edge. The chosen action, or null.
QAction* ExecSoftKeyMenu(QtSoftKeyMenu* menu, QWidget* key, bool alignRight = true);

class QtMenuBarHost : public MenuBarHost {
 public:
  // Height of the band when the window was given no screen to cover.
  static constexpr int kDefaultBandHeight = 52;

  QtMenuBarHost(QtPlatform* platform, QWidget* window);
  ~QtMenuBarHost() override;

  bool ShowBar(const MenuBarTemplate& bar) override;
  void SetBarVisible(bool visible) override;
  void DestroyBar() override;
  void SetItemState(std::uint16_t id, bool enabled, bool checked) override;
  void SetButtonEnabled(std::uint16_t id, bool enabled) override;

  // The soft keys (F1 left, F2 right); false when no bar is shown or it is
  // hidden.
  bool PressLeft();
  bool PressRight();

  // The band of the window the strip takes: from the top row, that high, the
  // whole width. Recorded on the window (BandHeightOf) for the dialogs, which
  // put their own soft keys in the same band.
  void SetBand(int top, int height);
  // A new main window's strip waits for the window's first frame: its keys'
  // captions would load the page face before the home picture is on the
  // screen. The platform lets it go once that frame is there, or when the
  // window is shown without a frame of the program's.
  void HoldStrip() { held_ = true; }
  void ReleaseStrip();
  static int BandHeightOf(const QWidget* window);
  bool BarVisible() const { return barId_ != 0 && visible_; }

  QWidget* Strip() const { return strip_; }
  QPushButton* LeftButton() const { return left_; }
  QPushButton* RightButton() const { return right_; }
  QMenu* Menu() const { return menu_; }
  // The buttons of a bar of several, left to right, and the menu of each
  // (null for a command button).
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  QPushButton* Button(int i) const;
  QMenu* ButtonMenu(int i) const;

 private:
  struct BarButton {
    QPointer<QPushButton> button;
    std::uint16_t command = 0;
    QPointer<QtSoftKeyMenu> menu;
  };

  void EnsureStrip();
  void FitKeys();
  void AddItems(QtSoftKeyMenu* menu, const std::vector<MenuItemTemplate>& items);
  void OpenMenu();
  void ShowButtons(const std::vector<MenuItemTemplate>& buttons);
  void OpenButtonMenu(std::size_t i);
  bool PressButton(std::size_t i);
  void DeleteButtons();

  QtPlatform* platform_;
  QPointer<QWidget> window_;
  int bandTop_ = 0;
  int bandHeight_ = kDefaultBandHeight;
  bool visible_ = true;
  bool held_ = false;  // the strip stays out of sight and unmeasured (HoldStrip)
  QPointer<QWidget> strip_;
  QPointer<QPushButton> left_;
  QPointer<QPushButton> right_;
  QPointer<QtSoftKeyMenu> menu_;
  int barId_ = 0;
  std::uint16_t leftCommand_ = 0;
  std::uint16_t rightCommand_ = 0;
  std::map<std::uint16_t, std::vector<QPointer<QAction>>> actions_;
  QPointer<QWidget> buttonRow_;  // over the strip while a bar of several buttons is shown
  std::vector<BarButton> buttons_;
};

}  // namespace lrx
