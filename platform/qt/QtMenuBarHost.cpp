#include "platform/qt/QtMenuBarHost.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "platform/Messages.h"
#include "platform/qt/QtPlatform.h"

namespace lrx {

namespace {
QString ToQ(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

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
  // Keys of one height on every screen, as high as their captions need and
  // no higher than the band, in the middle of it.
  const int keyHeight = std::clamp(QFontMetrics(strip_->font()).height() + 16, 1, std::max(1, bandHeight_ - 6));
  for (QPushButton* b : {left_.data(), right_.data()}) {
    if (b) b->setFixedHeight(keyHeight);
  }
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
  strip_->setVisible(visible_);
}

void QtMenuBarHost::AddItems(QMenu* menu, const std::vector<MenuItemTemplate>& items) {
  for (const MenuItemTemplate& item : items) {
    if (item.IsPopup()) {
      AddItems(menu->addMenu(ToQ(item.caption)), item.items);
    } else if (item.IsSeparator()) {
      menu->addSeparator();
    } else {
      QAction* a = menu->addAction(ToQ(item.caption));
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
  leftCommand_ = bar.left.command;
  rightCommand_ = bar.right.command;
  left_->setText(ToQ(bar.left.caption));
  right_->setText(ToQ(bar.right.caption) + QStringLiteral(" ▲"));
  left_->setEnabled(true);
  right_->setEnabled(true);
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
  if (!strip_) return;
  strip_->setVisible(visible);
  // Over the page in the full-screen display, and over the look-up box.
  if (visible) strip_->raise();
}

void QtMenuBarHost::DestroyBar() {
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
}

void QtMenuBarHost::OpenMenu() {
  if (!menu_ || !right_ || barId_ == 0) return;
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
  if (!left_ || !BarVisible() || !left_->isEnabled()) return false;
  left_->click();
  return true;
}

bool QtMenuBarHost::PressRight() {
  if (!right_ || !BarVisible() || !right_->isEnabled()) return false;
  right_->click();
  return true;
}

}  // namespace lrx
