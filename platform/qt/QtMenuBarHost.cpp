#include "platform/qt/QtMenuBarHost.h"

#include <algorithm>

#include <QAction>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSizePolicy>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

#include "platform/Messages.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

namespace lrx {

// --- a soft key's menu --------------------------------------------------------

QtSoftKeyMenu::QtSoftKeyMenu(QWidget* parent) : QMenu(parent) {}

QtSoftKeyMenu* QtSoftKeyMenu::AddPopup(const QString& caption) {
  auto* popup = new QtSoftKeyMenu(this);
  popup->setTitle(caption);
  addMenu(popup);
  return popup;
}

QtSoftKeyMenu* QtSoftKeyMenu::ParentMenu() const { return dynamic_cast<QtSoftKeyMenu*>(parentWidget()); }

QRect QtSoftKeyMenu::Area() const {
  const QtSoftKeyMenu* parent = ParentMenu();
  return parent ? parent->Area() : area_;
}

QAction* QtSoftKeyMenu::ExecAbove(const QRect& area, const QRect& key, bool alignRight) {
  area_ = area;
  key_ = key;
  alignRight_ = alignRight;
  // Fit and Place put the menu in its place as it is shown.
  return exec(QPoint(key.x(), key.y() - sizeHint().height()));
}

bool QtSoftKeyMenu::Selectable(const QAction* item) const {
  const int index = static_cast<int>(actions().indexOf(item));
  if (index < 0 || item->isSeparator()) return false;
  // An item out of sight reports itself disabled; its state is the one it
  // had when the menu was shown.
  const bool enabled = item->isVisible() || static_cast<std::size_t>(index) >= enabled_.size()
                           ? item->isEnabled()
                           : enabled_[static_cast<std::size_t>(index)] != 0;
  return enabled || style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr, this);
}

// The item Up (step -1) or Down (+1) goes to from the item at from, as the
// menu's own keys go (wrapping at the ends where the style wraps); -1 for
// none.
int QtSoftKeyMenu::NextSelectable(int from, int step) const {
  const int n = static_cast<int>(actions().size());
  const bool wrap = style()->styleHint(QStyle::SH_Menu_SelectionWrap, nullptr, this);
  for (int k = 1, i = from; k <= n; ++k) {
    i += step;
    if (i < 0 || i >= n) {
      if (!wrap) return -1;
      i = i < 0 ? n - 1 : 0;
    }
    if (i == from) return -1;
    if (Selectable(actions()[i])) return i;
  }
  return -1;
}

void QtSoftKeyMenu::Fit() {
  const QRect area = Area();
  const QList<QAction*> items = actions();
  for (QAction* a : items) a->setVisible(true);
  setContentsMargins(0, 0, 0, 0);
  setMinimumWidth(0);
  scrolled_ = false;
  first_ = 0;
  end_ = static_cast<int>(items.size());
  enabled_.clear();
  for (QAction* a : items) enabled_.push_back(a->isEnabled() ? 1 : 0);
  if (area.isEmpty()) return;
  const QSize whole = sizeHint();
  if (whole.height() > area.height()) {
    // Too tall: a run of the items between two scroll arrows.
    heights_.clear();
    int sum = 0;
    for (QAction* a : items) sum += heights_.emplace_back(actionGeometry(a).height());
    arrow_ = std::max(style()->pixelMetric(QStyle::PM_MenuScrollerHeight, nullptr, this), 8);
    room_ = std::max(1, area.height() - (whole.height() - sum) - 2 * arrow_);
    scrolled_ = true;
    setContentsMargins(0, arrow_, 0, arrow_);
    // As wide as the whole menu whichever run shows.
    setMinimumWidth(whole.width());
    ShowRun(0);
    if (QAction* current = activeAction()) BringIntoSight(static_cast<int>(items.indexOf(current)));
  }
  Place();
}

// Shows the items from first on, as many as fit (at least one), the run
// reaching back when it would leave room at the end.
void QtSoftKeyMenu::ShowRun(int first) {
  const QList<QAction*> items = actions();
  const int n = static_cast<int>(items.size());
  if (n == 0) return;
  first = std::clamp(first, 0, n - 1);
  int end = first, used = 0;
  while (end < n && (end == first || used + heights_[static_cast<std::size_t>(end)] <= room_))
    used += heights_[static_cast<std::size_t>(end++)];
  while (end == n && first > 0 && used + heights_[static_cast<std::size_t>(first - 1)] <= room_)
    used += heights_[static_cast<std::size_t>(--first)];
  first_ = first;
  end_ = end;
  for (int i = 0; i < n; ++i) items[i]->setVisible(i >= first_ && i < end_);
}

void QtSoftKeyMenu::BringIntoSight(int index) {
  if (!scrolled_ || index < 0) return;
  if (index < first_) {
    ShowRun(index);
  } else if (index >= end_) {
    // The item at the run's end: back from it as far as the room goes.
    int first = index, used = heights_[static_cast<std::size_t>(index)];
    while (first > 0 && used + heights_[static_cast<std::size_t>(first - 1)] <= room_)
      used += heights_[static_cast<std::size_t>(--first)];
    ShowRun(first);
  } else {
    return;
  }
  Place();
  update();
}

void QtSoftKeyMenu::ScrollBy(int items) {
  if (!scrolled_) return;
  const int before = first_;
  ShowRun(items < 0 ? first_ + items : std::min(first_ + items, end_ - 1));
  if (first_ == before) return;
  // An item scrolled out of sight is no longer current: Enter must not choose
  // what the learner does not see.
  if (activeAction() && !activeAction()->isVisible()) setActiveAction(nullptr);
  Place();
  update();
}

// A menu above its key, in the area's bottom rows; a pop-up beside the menu it
// comes from, on the right where it fits, else on the left, else over it on the
// side with more room, at its item's height; either kept inside the area.
void QtSoftKeyMenu::Place() {
  const QRect area = Area();
  if (area.isEmpty()) return;
  const QSize size = sizeHint();
  QPoint at;
  if (const QtSoftKeyMenu* parent = ParentMenu()) {
    const QRect from = parent->geometry();
    if (from.right() + size.width() <= area.right()) {
      at.setX(from.right() + 1);
    } else if (from.left() - size.width() >= area.left()) {
      at.setX(from.left() - size.width());
    } else {
      at.setX(from.left() - area.left() >= area.right() - from.right() ? area.left() : area.right() + 1 - size.width());
    }
    at.setY(popupAt_.y());
  } else {
    at = QPoint(alignRight_ ? key_.right() + 1 - size.width() : key_.left(), area.bottom() + 1 - size.height());
  }
  at.setX(std::max(std::min(at.x(), area.right() + 1 - size.width()), area.left()));
  at.setY(std::max(std::min(at.y(), area.bottom() + 1 - size.height()), area.top()));
  setGeometry(QRect(at, size));
}

void QtSoftKeyMenu::showEvent(QShowEvent* event) {
  popupAt_ = pos();
  Fit();
  QMenu::showEvent(event);
}

void QtSoftKeyMenu::hideEvent(QHideEvent* event) {
  // Closed, the menu holds every item again, in sight and with its state.
  for (QAction* a : actions()) a->setVisible(true);
  scrolled_ = false;
  QMenu::hideEvent(event);
}

void QtSoftKeyMenu::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (scrolled_ && (key == Qt::Key_Up || key == Qt::Key_Down) && activeAction()) {
    // The item the key goes to comes into sight first; the menu then moves
    // to it as it always does.
    const int from = static_cast<int>(actions().indexOf(activeAction()));
    BringIntoSight(NextSelectable(from, key == Qt::Key_Up ? -1 : 1));
  }
  QMenu::keyPressEvent(event);
}

QRect QtSoftKeyMenu::TopArrow() const {
  const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
  const int margin = style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
  return QRect(frame, frame + margin, width() - 2 * frame, arrow_);
}

QRect QtSoftKeyMenu::BottomArrow() const {
  const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
  const int margin = style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
  return QRect(frame, height() - frame - margin - arrow_, width() - 2 * frame, arrow_);
}

void QtSoftKeyMenu::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (scrolled_ && (TopArrow().contains(p) || BottomArrow().contains(p))) {
    // A tap on an arrow scrolls by a run.
    arrowPressed_ = true;
    const int page = std::max(1, end_ - first_ - 1);
    ScrollBy(TopArrow().contains(p) ? -page : page);
    event->accept();
    return;
  }
  arrowPressed_ = false;
  QMenu::mousePressEvent(event);
}

void QtSoftKeyMenu::mouseReleaseEvent(QMouseEvent* event) {
  if (arrowPressed_) {
    // The release of a tap on an arrow leaves the menu open.
    arrowPressed_ = false;
    event->accept();
    return;
  }
  QMenu::mouseReleaseEvent(event);
}

void QtSoftKeyMenu::wheelEvent(QWheelEvent* event) {
  if (!scrolled_) {
    QMenu::wheelEvent(event);
    return;
  }
  const int notches = event->angleDelta().y() / 120;
  if (notches != 0) ScrollBy(-notches);
  event->accept();
}

void QtSoftKeyMenu::paintEvent(QPaintEvent* event) {
  QMenu::paintEvent(event);
  if (!scrolled_) return;
  // The style's own scroll arrows, where more items are.
  QPainter painter(this);
  QStyleOptionMenuItem option;
  option.initFrom(this);
  option.state = QStyle::State_None;
  option.checkType = QStyleOptionMenuItem::NotCheckable;
  option.maxIconWidth = 0;
  option.reservedShortcutWidth = 0;
  option.menuItemType = QStyleOptionMenuItem::Scroller;
  if (first_ > 0) {
    option.rect = TopArrow();
    painter.setClipRect(option.rect);
    style()->drawControl(QStyle::CE_MenuScroller, &option, &painter, this);
  }
  if (end_ < static_cast<int>(actions().size())) {
    option.rect = BottomArrow();
    option.state |= QStyle::State_DownArrow;
    painter.setClipRect(option.rect);
    style()->drawControl(QStyle::CE_MenuScroller, &option, &painter, this);
  }
}

QAction* ExecSoftKeyMenu(QtSoftKeyMenu* menu, QWidget* key, bool alignRight) {
  if (menu == nullptr || key == nullptr) return nullptr;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator() && a->isEnabled()) {
      menu->setActiveAction(a);
      break;
    }
  }
  // The window's rows above its strip of soft keys (the window's child that
  // holds the key).
  QWidget* window = key->window();
  QWidget* strip = key;
  while (strip->parentWidget() && strip->parentWidget() != window) strip = strip->parentWidget();
  const int rows = strip == window ? window->height() : strip->y();
  const QRect area(window->mapToGlobal(QPoint(0, 0)), QSize(window->width(), rows));
  return menu->ExecAbove(area, QRect(key->mapToGlobal(QPoint(0, 0)), key->size()), alignRight);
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

void QtMenuBarHost::AddItems(QtSoftKeyMenu* menu, const std::vector<MenuItemTemplate>& items) {
  for (const MenuItemTemplate& item : items) {
    if (item.IsPopup()) {
      AddItems(menu->AddPopup(ToQString(item.caption)), item.items);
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
  menu_ = new QtSoftKeyMenu(window_);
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
  QPointer<QtSoftKeyMenu> menu = menu_;
  QAction* chosen = ExecSoftKeyMenu(menu, right_);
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
      b.menu = new QtSoftKeyMenu(window_);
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
  QPointer<QtSoftKeyMenu> menu = buttons_[i].menu;
  QAction* chosen = ExecSoftKeyMenu(menu, buttons_[i].button, false);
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
