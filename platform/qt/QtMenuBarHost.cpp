#include "platform/qt/QtMenuBarHost.h"

#include <algorithm>

#include <QAction>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSizePolicy>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "platform/Messages.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

namespace lrx {

QAction* ExecSoftKeyMenu(QMenu* menu, const QPoint& corner) {
  if (menu == nullptr) return nullptr;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
      menu->setActiveAction(a);
      break;
    }
  }
  return menu->exec(corner);
}

QtMenuBarHost::QtMenuBarHost(QtPlatform* platform, QWidget* window) : platform_(platform), window_(window) {
  if (window_) SetBand(window_->height() - kDefaultBandHeight, kDefaultBandHeight);
}

QtMenuBarHost::~QtMenuBarHost() {
  delete menu_.data();
  for (BarButton& b : buttons_) delete b.menu.data();
  delete strip_.data();
}

void QtMenuBarHost::SetBand(int top, int height) {
  bandTop_ = std::max(0, top);
  bandHeight_ = std::max(1, height);
  if (!window_) return;
  window_->setProperty("wynSoftKeyBand", bandHeight_);
  FitKeys();
}

void QtMenuBarHost::FitKeys() {
  if (!strip_ || !window_) return;
  strip_->setGeometry(0, bandTop_, window_->width(), bandHeight_);
  // A bar of several buttons: its row over the whole strip.
  if (buttonRow_) buttonRow_->setGeometry(strip_->rect());
  // The keys' height is measured on the captions' face once the strip is let go.
  if (held_) return;
  // Keys of one height on every screen, as high as their captions need and
  // no higher than the band, in the middle of it.
  const int keyHeight = std::clamp(QFontMetrics(strip_->font()).height() + 16, 1, std::max(1, bandHeight_ - 6));
  for (QPushButton* b : {left_.data(), right_.data()}) {
    if (b) b->setFixedHeight(keyHeight);
  }
  for (BarButton& b : buttons_) {
    if (b.button) b.button->setFixedHeight(keyHeight);
  }
}

void QtMenuBarHost::ReleaseStrip() {
  if (!held_) return;
  held_ = false;
  if (!strip_) return;
  FitKeys();
  SetBarVisible(visible_);
}

int QtMenuBarHost::BandHeightOf(const QWidget* window) {
  const QVariant band = window ? window->property("wynSoftKeyBand") : QVariant();
  return band.isValid() ? band.toInt() : kDefaultBandHeight;
}

void QtMenuBarHost::EnsureStrip() {
  if (strip_ || !window_) return;
  strip_ = new QWidget(window_);
  strip_->setObjectName(QStringLiteral("wyn_menubar"));
  strip_->setAutoFillBackground(true);
  QPalette pal = strip_->palette();
  pal.setColor(QPalette::Window, QColor(0x20, 0x3A, 0x66));
  strip_->setPalette(pal);
  // The soft keys' captions in the page text's face, which the first frame
  // has loaded anyway: the interface face of boxes and dialogs is loaded
  // when one is first shown, not at start.
  QFont captions = strip_->font();
  captions.setFamilies({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")});
  strip_->setFont(captions);
  auto* layout = new QHBoxLayout(strip_);
  layout->setContentsMargins(6, 2, 6, 2);
  left_ = new QPushButton(strip_);
  right_ = new QPushButton(strip_);
  left_->setObjectName(QStringLiteral("wyn_softkey_left"));
  right_->setObjectName(QStringLiteral("wyn_softkey_right"));
  for (QPushButton* b : {left_.data(), right_.data()}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(window_->width() / 3);
  }
  FitKeys();
  layout->addWidget(left_);
  layout->addStretch(1);
  layout->addWidget(right_);
  QObject::connect(left_, &QPushButton::clicked, strip_, [this] {
    // Posted: the command may end the program, which removes this button.
    if (leftCommand_ != 0) platform_->PostMessage(Message{WM_COMMAND, leftCommand_, 0});
  });
  QObject::connect(right_, &QPushButton::clicked, strip_, [this] { OpenMenu(); });
  strip_->setVisible(visible_ && !held_);
}

void QtMenuBarHost::AddItems(QMenu* menu, const std::vector<MenuItemTemplate>& items) {
  for (const MenuItemTemplate& item : items) {
    if (item.IsPopup()) {
      AddItems(menu->addMenu(ToQString(item.caption)), item.items);
    } else if (item.IsSeparator()) {
      menu->addSeparator();
    } else {
      QAction* a = menu->addAction(ToQString(item.caption));
      a->setData(static_cast<int>(item.id));
      actions_[item.id].push_back(a);
    }
  }
}

bool QtMenuBarHost::ShowBar(const MenuBarTemplate& bar) {
  DestroyBar();
  EnsureStrip();
  if (!strip_) return false;
  barId_ = bar.id;
  if (bar.HasButtons()) {
    ShowButtons(bar.buttons);
    SetBarVisible(true);
    return true;
  }
  leftCommand_ = bar.left.command;
  rightCommand_ = bar.right.command;
  left_->setText(ToQString(bar.left.caption));
  right_->setText(ToQString(bar.right.caption) + QStringLiteral(" ▲"));
  left_->setEnabled(true);
  right_->setEnabled(true);
  left_->setVisible(true);
  right_->setVisible(true);
  menu_ = new QMenu(window_);
  menu_->setObjectName(QStringLiteral("wyn_menu"));
  AddItems(menu_, bar.menu);
  // A new bar is shown, as a new menu bar is; the program hides it again
  // where the display keeps the soft keys out of sight.
  SetBarVisible(true);
  return true;
}

void QtMenuBarHost::SetBarVisible(bool visible) {
  visible_ = visible;
  if (!strip_ || held_) return;
  strip_->setVisible(visible);
  // Over the page in the full-screen display, and over the look-up box.
  if (visible) strip_->raise();
}

void QtMenuBarHost::DestroyBar() {
  DeleteButtons();
  actions_.clear();
  if (menu_) menu_->deleteLater();
  menu_ = nullptr;
  barId_ = 0;
  leftCommand_ = rightCommand_ = 0;
  if (left_) left_->setText(QString());
  if (right_) right_->setText(QString());
}

void QtMenuBarHost::SetItemState(std::uint16_t id, bool enabled, bool checked) {
  auto it = actions_.find(id);
  if (it == actions_.end()) return;
  for (const QPointer<QAction>& a : it->second) {
    if (!a) continue;
    a->setEnabled(enabled);
    if (checked) a->setCheckable(true);
    a->setChecked(checked);
  }
}

void QtMenuBarHost::SetButtonEnabled(std::uint16_t id, bool enabled) {
  if (left_ && id == leftCommand_) left_->setEnabled(enabled);
  if (right_ && id == rightCommand_) right_->setEnabled(enabled);
  for (BarButton& b : buttons_) {
    if (b.button && b.command != 0 && b.command == id) b.button->setEnabled(enabled);
  }
}

void QtMenuBarHost::OpenMenu() {
  if (!menu_ || !right_ || barId_ == 0) return;
  ReleaseStrip();  // the menu opens above its key
  // The program applies the item states before the menu is shown.
  platform_->Deliver(Message{WM_INITMENUPOPUP, static_cast<std::uintptr_t>(barId_), 0});
  if (!menu_ || !right_) return;
  const QSize size = menu_->sizeHint();
  const QPoint corner = right_->mapToGlobal(QPoint(right_->width() - size.width(), -size.height()));
  QPointer<QMenu> menu = menu_;
  QAction* chosen = ExecSoftKeyMenu(menu, corner);
  if (!menu || chosen == nullptr) return;
  const int id = chosen->data().toInt();
  if (id > 0) platform_->PostMessage(Message{WM_COMMAND, static_cast<std::uintptr_t>(id), 0});
}

bool QtMenuBarHost::PressLeft() {
  if (!buttons_.empty()) return PressButton(0);
  if (!left_ || !BarVisible() || !left_->isEnabled()) return false;
  left_->click();
  return true;
}

bool QtMenuBarHost::PressRight() {
  if (!buttons_.empty()) return PressButton(buttons_.size() - 1);
  if (!right_ || !BarVisible() || !right_->isEnabled()) return false;
  right_->click();
  return true;
}

// --- a bar of several buttons -------------------------------------------------

void QtMenuBarHost::ShowButtons(const std::vector<MenuItemTemplate>& buttons) {
  left_->setVisible(false);
  right_->setVisible(false);
  if (!buttonRow_) {
    buttonRow_ = new QWidget(strip_);
    buttonRow_->setObjectName(QStringLiteral("wyn_buttonbar"));
    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(3, 0, 3, 0);
    row->setSpacing(3);
  }
  auto* row = static_cast<QHBoxLayout*>(buttonRow_->layout());
  // Each button as wide as its caption, the row across the strip: the
  // captions' face is made smaller until they all fit.
  QStringList captions;
  for (const MenuItemTemplate& item : buttons)
    captions << ToQString(item.caption) + (item.IsPopup() ? QStringLiteral("▲") : QString());
  constexpr int kPadding = 8;
  const QMargins margins = row->contentsMargins();
  const int room = strip_->width() - margins.left() - margins.right() -
                   row->spacing() * (static_cast<int>(captions.size()) - 1) -
                   kPadding * static_cast<int>(captions.size());
  QFont face = buttonRow_->font();
  face.setPixelSize(QFontInfo(face).pixelSize());
  std::vector<int> widths;
  for (;;) {
    const QFontMetrics metrics(face);
    widths.clear();
    int total = 0;
    for (const QString& c : captions) total += widths.emplace_back(metrics.horizontalAdvance(c));
    if (total <= room || face.pixelSize() <= 9) break;
    face.setPixelSize(face.pixelSize() - 1);
  }
  for (const MenuItemTemplate& item : buttons) {
    BarButton b;
    const std::size_t i = buttons_.size();
    b.button = new QPushButton(captions[static_cast<qsizetype>(i)], buttonRow_);
    b.button->setFocusPolicy(Qt::NoFocus);
    b.button->setFont(face);
    // The row's width shared by the captions' widths, whatever the style's
    // own least width of a button.
    b.button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    b.command = item.IsPopup() ? 0 : item.id;
    if (item.IsPopup()) {
      b.menu = new QMenu(window_);
      b.menu->setObjectName(QStringLiteral("wyn_menu"));
      AddItems(b.menu, item.items);
    }
    row->addWidget(b.button, widths[i] + kPadding);
    QObject::connect(b.button, &QPushButton::clicked, buttonRow_, [this, i] {
      if (i >= buttons_.size()) return;
      if (buttons_[i].menu) {
        OpenButtonMenu(i);
      } else if (buttons_[i].command != 0) {
        // Posted: the command may end the program, which removes this button.
        platform_->PostMessage(Message{WM_COMMAND, buttons_[i].command, 0});
      }
    });
    buttons_.push_back(b);
  }
  FitKeys();
  buttonRow_->show();
}

void QtMenuBarHost::OpenButtonMenu(std::size_t i) {
  if (i >= buttons_.size() || !buttons_[i].menu || barId_ == 0) return;
  ReleaseStrip();  // the menu opens above its button
  platform_->Deliver(Message{WM_INITMENUPOPUP, static_cast<std::uintptr_t>(barId_), 0});
  if (i >= buttons_.size() || !buttons_[i].menu || !buttons_[i].button) return;
  // Above the button, its left edge at the button's, kept inside the window.
  QPointer<QMenu> menu = buttons_[i].menu;
  QPushButton* button = buttons_[i].button;
  const QSize size = menu->sizeHint();
  const QPoint windowCorner = window_->mapToGlobal(QPoint(0, 0));
  QPoint corner = button->mapToGlobal(QPoint(0, -size.height()));
  corner.setX(std::min(corner.x(), windowCorner.x() + window_->width() - size.width()));
  corner.setX(std::max(corner.x(), windowCorner.x()));
  QAction* chosen = ExecSoftKeyMenu(menu, corner);
  if (!menu || chosen == nullptr) return;
  const int id = chosen->data().toInt();
  if (id > 0) platform_->PostMessage(Message{WM_COMMAND, static_cast<std::uintptr_t>(id), 0});
}

bool QtMenuBarHost::PressButton(std::size_t i) {
  if (i >= buttons_.size() || barId_ == 0) return false;
  QPushButton* b = buttons_[i].button;
  if (!b || !BarVisible() || !b->isEnabled()) return false;
  b->click();
  return true;
}

void QtMenuBarHost::DeleteButtons() {
  for (BarButton& b : buttons_) {
    if (b.menu) b.menu->deleteLater();
    if (b.button) {
      b.button->hide();  // out of the row at once; deleted when control is back in the loop
      b.button->deleteLater();
    }
  }
  buttons_.clear();
  if (buttonRow_) buttonRow_->hide();
}

QPushButton* QtMenuBarHost::Button(int i) const {
  return i >= 0 && i < ButtonCount() ? buttons_[static_cast<std::size_t>(i)].button.data() : nullptr;
}

QMenu* QtMenuBarHost::ButtonMenu(int i) const {
  return i >= 0 && i < ButtonCount() ? buttons_[static_cast<std::size_t>(i)].menu.data() : nullptr;
}

}  // namespace lrx
