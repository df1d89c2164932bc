#pragma once
// The soft-key bar of the real platform: a strip below the back buffer with
// two buttons. The left one sends its command; the right one opens the menu
// as a pop-up QMenu, after WM_INITMENUPOPUP has let the program apply the
// item states. The chosen item is posted as WM_COMMAND. The window grows by
// the strip when the first bar is shown. A bar of several buttons shows them
// in a row across the strip instead, each sending its command or opening its
// menu the same way; F1 presses the first and F2 the last.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/MenuBarHost.h"


namespace lrx {

class QtPlatform;

class QtMenuBarHost : public MenuBarHost {
 public:
  // Height of the strip in pixels.
  static constexpr int kStripHeight = 52;

  QtMenuBarHost(QtPlatform* platform, QWidget* window, int clientWidth, int clientHeight);
  ~QtMenuBarHost() override;

  bool ShowBar(const MenuBarTemplate& bar) override;
  void SetBarVisible(bool visible) override;
  void DestroyBar() override;
  void SetItemState(std::uint16_t id, bool enabled, bool checked) override;
  void SetButtonEnabled(std::uint16_t id, bool enabled) override;

  // The soft keys (F1 left, F2 right); false when no bar is shown.
  bool PressLeft();
  bool PressRight();

  // The strip's place below a client area of that height, shown or hidden.
  void PlaceStrip(int clientHeight, bool visible);
  bool HasStrip() const { return strip_ != nullptr; }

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
  void AddItems(QMenu* menu, const std::vector<MenuItemTemplate>& items);
  void OpenMenu();
  void ShowButtons(const std::vector<MenuItemTemplate>& buttons);
  void OpenButtonMenu(std::size_t i);
  bool PressButton(std::size_t i);
  void DeleteButtons();

  QtPlatform* platform_;
  QPointer<QWidget> window_;
  int clientWidth_;
  int clientHeight_;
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
