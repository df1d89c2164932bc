#include "platform/qt/QtDialogHost.h"

#include "platform/qt/QtMenuBarHost.h"
#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/Resources.h"

namespace lrx {
namespace {

QString ToQ(std::u16string_view s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
std::u16string FromQ(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

QIcon LoadIcon(int resourceId) {
  std::span<const std::uint8_t> bytes = FindResource("ICON", resourceId);
  QImage image;
  if (!bytes.empty() &&
      image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())) &&
      image.width() <= 256 && image.height() <= 256)
    return QIcon(QPixmap::fromImage(image));
  return QIcon();
}

// A choice stepped through with Left and Right, as a spin control does; the
// items stay those of a combo box.
class SpinList : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const int step = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || count() == 0) {
      QComboBox::keyPressEvent(e);
      return;
    }
    setCurrentIndex((currentIndex() + step + count()) % count());
    emit activated(currentIndex());
  }
};

// The dialogs' soft keys take the band the main window's soft keys take.
int SoftKeyStripHeight() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QStringLiteral("wyn_main")) return QtMenuBarHost::BandHeightOf(w);
  }
  return QtMenuBarHost::kDefaultBandHeight;
}

class ProgrammaticChange {
 public:
  explicit ProgrammaticChange(int& counter) : counter_(counter) { ++counter_; }
  ~ProgrammaticChange() { --counter_; }

 private:
  int& counter_;
};

}  // namespace

QtDialogWindow::QtDialogWindow(const DialogTemplate& t, DialogProc procedure, QWidget* owner)
    : QDialog(owner), procedure_(procedure) {
  setWindowTitle(ToQ(t.caption));
  setModal(true);
  Build(t);
}

QtDialogWindow::~QtDialogWindow() = default;

void QtDialogWindow::Build(const DialogTemplate& t) {
  // Dialog units from the dialog font: x quarters of the average width of the
  // Latin letters (as the window system the templates were made for measures
  // it; a font's own average is that of an ideograph when a Chinese face is
  // in its list), y eighths of the line height.
  QFontMetrics fm(font());
  const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const int cx = std::max(1, (letters / 26 + 1) / 2);
  const int cy = std::max(1, fm.height());
  auto px = [&](int du) { return du * cx / 4; };
  auto py = [&](int du) { return du * cy / 8; };
  setFixedSize(px(t.width), py(t.height));

  for (const DialogControl& c : t.controls) {
    QWidget* w = nullptr;
    Control control{c.kind, nullptr, {}};
    const int id = c.id;
    switch (c.kind) {
      case ControlKind::kListView:
      case ControlKind::kListBox: {
        auto* list = new QListWidget(this);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        if (c.kind == ControlKind::kListView) {
          list->setIconSize(QSize(16, 16));
          for (int icon : c.imageIcons) control.icons.push_back(LoadIcon(icon));
        }
        connect(list, &QListWidget::currentRowChanged, this, [this, id, kind = c.kind](int) {
          if (programmatic_) return;
          if (kind == ControlKind::kListView)
            Notify(id, LVN_ITEMCHANGED);
          else
            Command(id, LBN_SELCHANGE);
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, id, kind = c.kind](QListWidgetItem*) {
          if (kind == ControlKind::kListView)
            Notify(id, NM_DBLCLK);
          else
            Command(id, LBN_DBLCLK);
        });
        w = list;
        break;
      }
      case ControlKind::kComboBox:
      case ControlKind::kSpinList: {
        auto* combo = c.kind == ControlKind::kSpinList ? new SpinList(this) : new QComboBox(this);
        connect(combo, &QComboBox::activated, this, [this, id](int) { Command(id, CBN_SELCHANGE); });
        w = combo;
        break;
      }
      case ControlKind::kButton: {
        auto* button = new QPushButton(ToQ(c.text), this);
        button->setAutoDefault(false);
        button->setDefault(c.defaultButton);
        connect(button, &QPushButton::clicked, this, [this, id] { Command(id, BN_CLICKED); });
        w = button;
        break;
      }
      case ControlKind::kCheckBox: {
        auto* box = new QCheckBox(ToQ(c.text), this);
        connect(box, &QCheckBox::clicked, this, [this, id] { Command(id, BN_CLICKED); });
        w = box;
        break;
      }
      case ControlKind::kStatic:
        w = new QLabel(ToQ(c.text), this);
        break;
      case ControlKind::kEdit: {
        auto* edit = new QLineEdit(ToQ(c.text), this);
        if (c.textLimit > 0) edit->setMaxLength(c.textLimit);
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString&) { Command(id, EN_CHANGE); });
        w = edit;
        break;
      }
    }
    int height = py(c.height);
    if (c.kind == ControlKind::kComboBox || c.kind == ControlKind::kSpinList) height = std::max(py(12), w->sizeHint().height());  // closed height
    w->setGeometry(px(c.x), py(c.y), px(c.width), height);
    w->setVisible(c.visible);
    if (c.kind == ControlKind::kStatic) w->setFocusPolicy(Qt::NoFocus);
    if (id != kStaticControlId) {
      w->setObjectName(QString::number(id));
      control.widget = w;
      controls_[id] = std::move(control);
    }
  }
}

std::intptr_t QtDialogWindow::Send(const Message& m) {
  if (ended_ && m.id != WM_DESTROY) return 0;
  return procedure_ ? procedure_(this, m) : 0;
}

void QtDialogWindow::Command(int id, int code) {
  Send({WM_COMMAND, MakeCommandParam(id, code), id});
}

void QtDialogWindow::Notify(int id, int code) {
  NotifyHeader h{id, code};
  Send({WM_NOTIFY, static_cast<std::uintptr_t>(id), reinterpret_cast<std::intptr_t>(&h)});
}

void QtDialogWindow::accept() { Command(1, 0); }
void QtDialogWindow::reject() {
  if (backOverridden_) {
    Send({WM_HOTKEY, 0, static_cast<std::intptr_t>(VK_TBACK << 16)});
  } else {
    Command(2, 0);
  }
}

void QtDialogWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1 && left_ && left_->isEnabled()) {
    left_->click();
    return;
  }
  if (e->key() == Qt::Key_F2 && right_ && right_->isEnabled()) {
    right_->click();
    return;
  }
  // With soft keys the buttons are hidden: Enter is OK itself.
  if (strip_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool QtDialogWindow::SetFullScreen() {
  // The main window's area, soft keys included (also before the window is
  // first shown, when a dialog of the first start comes up).
  QWidget* main = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QStringLiteral("wyn_main")) main = w;
  }
  if (!main) return false;
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // The main window covers the screen, its soft keys' band included.
  setFixedSize(main->size());
  // Placed by the program, over the window or in the middle of its screen,
  // so that the soft keys' menu opens where the program reckons it is.
  if (main->isVisible()) {
    move(main->mapToGlobal(QPoint(0, 0)));
  } else if (const QScreen* screen = main->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  // A window without a frame is not always given the keyboard by the window
  // manager: it takes it once it is shown.
  QTimer::singleShot(0, this, [this] {
    raise();
    activateWindow();
  });
  const QSize inside = size() - QSize(0, strip_ ? SoftKeyStripHeight() : 0);
  Send({WM_SIZE, 0, MakePointParam(inside.width(), inside.height())});
  return true;
}

bool QtDialogWindow::ShowSoftKeys(const MenuBarTemplate& bar) {
  if (strip_) return false;
  strip_ = new QWidget(this);
  strip_->setObjectName(QStringLiteral("wyn_dialog_softkeys"));
  strip_->setAutoFillBackground(true);
  QPalette pal = strip_->palette();
  pal.setColor(QPalette::Window, QColor(0x20, 0x3A, 0x66));
  strip_->setPalette(pal);
  strip_->setGeometry(0, height() - SoftKeyStripHeight(), width(), SoftKeyStripHeight());
  auto* layout = new QHBoxLayout(strip_);
  layout->setContentsMargins(6, 6, 6, 6);
  left_ = new QPushButton(ToQ(bar.left.caption), strip_);
  right_ = new QPushButton(ToQ(bar.right.caption) + (bar.menu.empty() ? QString() : QStringLiteral(" ▲")), strip_);
  left_->setObjectName(QStringLiteral("wyn_softkey_left"));
  right_->setObjectName(QStringLiteral("wyn_softkey_right"));
  for (QPushButton* b : {left_.data(), right_.data()}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumWidth(width() / 3);
  }
  layout->addWidget(left_);
  layout->addStretch(1);
  layout->addWidget(right_);
  leftCommand_ = bar.left.command;
  rightCommand_ = bar.right.command;
  connect(left_, &QPushButton::clicked, this, [this] { Command(leftCommand_, 0); });
  if (bar.menu.empty()) {
    connect(right_, &QPushButton::clicked, this, [this] { Command(rightCommand_, 0); });
  } else {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("wyn_dialog_menu"));
    for (const MenuItemTemplate& item : bar.menu) {
      if (item.IsSeparator()) {
        menu_->addSeparator();
      } else if (!item.IsPopup()) {
        menu_->addAction(ToQ(item.caption))->setData(static_cast<int>(item.id));
      }
    }
    connect(right_, &QPushButton::clicked, this, [this] {
      if (!menu_ || !right_) return;
      const QSize hint = menu_->sizeHint();
      QAction* chosen = ExecSoftKeyMenu(menu_, right_->mapToGlobal(QPoint(right_->width() - hint.width(), -hint.height())));
      if (chosen) Command(chosen->data().toInt(), 0);
    });
  }
  strip_->show();
  // The dialog's inside is now above the keys.
  Send({WM_SIZE, 0, MakePointParam(width(), height() - SoftKeyStripHeight())});
  return true;
}

bool QtDialogWindow::FocusIsEdit() const { return qobject_cast<QLineEdit*>(focusWidget()) != nullptr; }

void QtDialogWindow::BackspaceInFocusedEdit() {
  auto* edit = qobject_cast<QLineEdit*>(focusWidget());
  if (!edit) return;
  edit->backspace();
  for (const auto& [id, control] : controls_) {
    if (control.widget == edit) Command(id, EN_CHANGE);
  }
}

Size QtDialogWindow::ClientSize() const {
  return Size{width(), height() - (strip_ ? SoftKeyStripHeight() : 0)};
}

void QtDialogWindow::MoveControl(int id, const Rect& r) {
  if (const Control* c = Find(id)) c->widget->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

int QtDialogWindow::RunModal(std::intptr_t initParam) {
  Send({WM_SETFONT, 0, 0});
  std::intptr_t focusFirst = Send({WM_INITDIALOG, 0, initParam});
  if (!ended_) {
    if (focusFirst) {
      for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
          w->setFocus();
          break;
        }
      }
    }
    // Without a display the dialog is cancelled at once.
    if (DisplayLost()) End(0);
  }
  if (!ended_) {
    running_ = true;
    int code = exec();
    running_ = false;
    if (!ended_) result_ = code;  // closed from outside the dialog procedure
  }
  ended_ = true;
  Send({WM_DESTROY, 0, 0});
  return result_;
}

void QtDialogWindow::End(int result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  if (running_) done(result);
}

void QtDialogWindow::SetCaption(std::u16string_view caption) { setWindowTitle(ToQ(caption)); }
std::u16string QtDialogWindow::Caption() const { return FromQ(windowTitle()); }

const QtDialogWindow::Control* QtDialogWindow::Find(int id) const {
  auto it = controls_.find(id);
  if (it == controls_.end() || !it->second.widget) return nullptr;
  return &it->second;
}

QWidget* QtDialogWindow::ControlWidget(int id) const {
  const Control* c = Find(id);
  return c ? c->widget.data() : nullptr;
}

bool QtDialogWindow::HasControl(int id) const { return Find(id) != nullptr; }

void QtDialogWindow::SetText(int id, std::u16string_view text) {
  const Control* c = Find(id);
  if (!c) return;
  ProgrammaticChange guard(programmatic_);
  if (auto* b = qobject_cast<QAbstractButton*>(c->widget)) b->setText(ToQ(text));
  else if (auto* l = qobject_cast<QLabel*>(c->widget)) l->setText(ToQ(text));
  else if (auto* e = qobject_cast<QLineEdit*>(c->widget)) e->setText(ToQ(text));
}

std::u16string QtDialogWindow::GetText(int id) const {
  const Control* c = Find(id);
  if (!c) return {};
  if (auto* b = qobject_cast<QAbstractButton*>(c->widget)) return FromQ(b->text());
  if (auto* l = qobject_cast<QLabel*>(c->widget)) return FromQ(l->text());
  if (auto* e = qobject_cast<QLineEdit*>(c->widget)) return FromQ(e->text());
  if (auto* k = qobject_cast<QComboBox*>(c->widget)) return k->currentIndex() >= 0 ? FromQ(k->currentText()) : std::u16string();
  return {};
}

void QtDialogWindow::Show(int id, bool visible) {
  if (const Control* c = Find(id)) c->widget->setVisible(visible);
}
bool QtDialogWindow::IsVisible(int id) const {
  const Control* c = Find(id);
  return c && c->widget->isVisibleTo(this);
}
void QtDialogWindow::Enable(int id, bool enabled) {
  if (const Control* c = Find(id)) c->widget->setEnabled(enabled);
}
bool QtDialogWindow::IsEnabled(int id) const {
  const Control* c = Find(id);
  return c && c->widget->isEnabled();
}
void QtDialogWindow::SetFocus(int id) {
  if (const Control* c = Find(id)) c->widget->setFocus();
}
int QtDialogWindow::FocusedControl() const {
  QWidget* f = focusWidget();
  for (const auto& [id, c] : controls_)
    if (c.widget && c.widget == f) return id;
  return 0;
}
void QtDialogWindow::SetCheck(int id, bool checked) {
  const Control* c = Find(id);
  if (!c) return;
  ProgrammaticChange guard(programmatic_);
  if (auto* b = qobject_cast<QCheckBox*>(c->widget)) b->setChecked(checked);
}
bool QtDialogWindow::IsChecked(int id) const {
  const Control* c = Find(id);
  auto* b = c ? qobject_cast<QCheckBox*>(c->widget) : nullptr;
  return b && b->isChecked();
}

int QtDialogWindow::ItemCount(int id) const {
  const Control* c = Find(id);
  if (!c) return 0;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) return l->count();
  if (auto* k = qobject_cast<QComboBox*>(c->widget)) return k->count();
  return 0;
}

int QtDialogWindow::InsertItem(int id, int index, std::u16string_view text, std::intptr_t data, int image) {
  const Control* c = Find(id);
  if (!c) return -1;
  ProgrammaticChange guard(programmatic_);
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    if (index < 0 || index > l->count()) index = l->count();
    auto* item = new QListWidgetItem(ToQ(text));
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    if (image >= 0 && image < static_cast<int>(c->icons.size())) item->setIcon(c->icons[image]);
    l->insertItem(index, item);
    return index;
  }
  if (auto* k = qobject_cast<QComboBox*>(c->widget)) {
    if (index < 0 || index > k->count()) index = k->count();
    int keep = k->currentIndex();
    k->insertItem(index, ToQ(text), QVariant::fromValue<qlonglong>(data));
    // A combo box selects its first item by itself; keep what was selected.
    k->setCurrentIndex(keep < 0 ? -1 : (keep >= index ? keep + 1 : keep));
    return index;
  }
  return -1;
}

bool QtDialogWindow::DeleteItem(int id, int index) {
  const Control* c = Find(id);
  if (!c) return false;
  ProgrammaticChange guard(programmatic_);
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    if (index < 0 || index >= l->count()) return false;
    delete l->takeItem(index);
    l->setCurrentRow(-1);
    l->clearSelection();
    return true;
  }
  if (auto* k = qobject_cast<QComboBox*>(c->widget)) {
    if (index < 0 || index >= k->count()) return false;
    k->removeItem(index);
    k->setCurrentIndex(-1);
    return true;
  }
  return false;
}

void QtDialogWindow::ClearItems(int id) {
  const Control* c = Find(id);
  if (!c) return;
  ProgrammaticChange guard(programmatic_);
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) l->clear();
  if (auto* k = qobject_cast<QComboBox*>(c->widget)) k->clear();
}

std::u16string QtDialogWindow::ItemText(int id, int index) const {
  const Control* c = Find(id);
  if (!c) return {};
  if (auto* l = qobject_cast<QListWidget*>(c->widget))
    return index >= 0 && index < l->count() ? FromQ(l->item(index)->text()) : std::u16string();
  if (auto* k = qobject_cast<QComboBox*>(c->widget))
    return index >= 0 && index < k->count() ? FromQ(k->itemText(index)) : std::u16string();
  return {};
}

std::intptr_t QtDialogWindow::ItemData(int id, int index) const {
  const Control* c = Find(id);
  if (!c) return 0;
  if (auto* l = qobject_cast<QListWidget*>(c->widget))
    return index >= 0 && index < l->count() ? static_cast<std::intptr_t>(l->item(index)->data(Qt::UserRole).toLongLong()) : 0;
  if (auto* k = qobject_cast<QComboBox*>(c->widget))
    return index >= 0 && index < k->count() ? static_cast<std::intptr_t>(k->itemData(index).toLongLong()) : 0;
  return 0;
}

void QtDialogWindow::SetItemData(int id, int index, std::intptr_t data) {
  const Control* c = Find(id);
  if (!c) return;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    if (index >= 0 && index < l->count()) l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  } else if (auto* k = qobject_cast<QComboBox*>(c->widget)) {
    if (index >= 0 && index < k->count()) k->setItemData(index, QVariant::fromValue<qlonglong>(data));
  }
}

void QtDialogWindow::SelectItem(int id, int index) {
  const Control* c = Find(id);
  if (!c) return;
  ProgrammaticChange guard(programmatic_);
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    if (index < 0 || index >= l->count()) {
      l->setCurrentRow(-1);
      l->clearSelection();
    } else {
      l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
      l->scrollToItem(l->item(index));
    }
  } else if (auto* k = qobject_cast<QComboBox*>(c->widget)) {
    k->setCurrentIndex(index >= 0 && index < k->count() ? index : -1);
  }
}

int QtDialogWindow::SelectedItem(int id) const {
  const Control* c = Find(id);
  if (!c) return -1;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    // A click on an empty part of the list takes the selection away but
    // leaves the current row: that row is not chosen.
    const QListWidgetItem* item = l->currentItem();
    return item && item->isSelected() ? l->currentRow() : -1;
  }
  if (auto* k = qobject_cast<QComboBox*>(c->widget)) return k->currentIndex();
  return -1;
}

int QtDialogHost::Run(const DialogTemplate& dialog, DialogProc procedure, std::intptr_t initParam,
                      DialogWindow* owner) {
  if (!qApp) return -1;
  QWidget* parent = dynamic_cast<QtDialogWindow*>(owner);
  if (!parent) parent = QApplication::activeModalWidget();
  if (!parent) parent = QApplication::activeWindow();
  if (!parent) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !qobject_cast<QDialog*>(w)) {
        parent = w;
        break;
      }
  }
  QtDialogWindow window(dialog, procedure, parent);
  return window.RunModal(initParam);
}

}  // namespace lrx
