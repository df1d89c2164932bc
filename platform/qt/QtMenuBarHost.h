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
#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/MenuBarHost.h"


namespace lrx {

class QtPlatform;

// Opens a soft key's menu at the corner with its first enabled item current,
// so that Enter chooses it at once and Up and Down move from there (a menu
// opened with the keypad has no pointer to pick an item). The chosen action,
// or null.
QAction* ExecSoftKeyMenu(QMenu* menu, const QPoint& corner);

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
  bool HasStrip() const { return strip_ != nullptr; }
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
    QPointer<QMenu> menu;
  };

  void EnsureStrip();
  void FitKeys();
  void AddItems(QMenu* menu, const std::vector<MenuItemTemplate>& items);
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
  QPointer<QMenu> menu_;
  int barId_ = 0;
  std::uint16_t leftCommand_ = 0;
  std::uint16_t rightCommand_ = 0;
  std::map<std::uint16_t, std::vector<QPointer<QAction>>> actions_;
  QPointer<QWidget> buttonRow_;  // over the strip while a bar of several buttons is shown
  std::vector<BarButton> buttons_;
};

}  // namespace lrx
