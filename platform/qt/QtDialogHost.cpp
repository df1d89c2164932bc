#include "platform/qt/QtDialogHost.h"

#include "platform/qt/QtMenuBarHost.h"
#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "platform/Resources.h"
#include "platform/SystemServices.h"
#include "platform/TextAroundMark.h"
#include "platform/qt/QtText.h"

namespace lrx {
namespace {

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

// Item data role of a list item's mark: QPoint(start, length).
constexpr int kMarkRole = Qt::UserRole + 1;

// The lists' items as the style draws them, but an item with a mark shows the
// part of its text around the mark that its row holds, and asks for no width
// of its own: its row is as wide as the list, which never scrolls sideways.
// In a list kept to its width (a keypad's, which has no way to scroll it
// sideways) every item is so, and one without a mark shows its text from the
// start as far as the row holds it, cut with "…".
class MarkedItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void KeepRowsInList() { rowsInList_ = true; }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (rowsInList_ || index.data(kMarkRole).isValid()) size.setWidth(1);
    return size;
  }

  // The text the item shows in a row laid out as `option` says.
  QString ShownText(QStyleOptionViewItem option, const QModelIndex& index) const {
    initStyleOption(&option, index);
    return option.text;
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant mark = index.data(kMarkRole);
    if ((!mark.isValid() && !rowsInList_) || option->rect.isEmpty()) return;
    const QWidget* widget = option->widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The row as far as the list shows it; the style draws the text inside
    // its text rectangle less a margin either side.
    QStyleOptionViewItem row = *option;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
      row.rect.setRight(std::min(row.rect.right(), view->viewport()->width() - 1));
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int width = style->subElementRect(QStyle::SE_ItemViewItemText, &row, widget).width() - 2 * margin - 1;
    const QFontMetrics metrics(option->font);
    if (!mark.isValid()) {
      option->text = metrics.elidedText(option->text, Qt::ElideRight, width);
      return;
    }
    option->text =
        ToQString(TextAroundMark(ToU16String(option->text), mark.toPoint().x(), mark.toPoint().y(), width,
                                 [&](std::u16string_view t) { return metrics.horizontalAdvance(ToQString(t)); }));
  }

 private:
  bool rowsInList_ = false;
};

// The options a list view gives its rows (a call Qt keeps protected).
struct ListViewOptions : QListWidget {
  static void Init(const QListWidget* list, QStyleOptionViewItem* option) {
    (list->*(&ListViewOptions::initViewItemOption))(option);
  }
};

// The dialogs' soft keys take the band the main window's soft keys take.
int SoftKeyStripHeight() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QStringLiteral("wyn_main")) return QtMenuBarHost::BandHeightOf(w);
  }
  return QtMenuBarHost::kDefaultBandHeight;
}

// The strip of soft keys at the bottom of a full-screen dialog or box, in the
// band the main window's soft keys take: the left key, room, the right key.
struct SoftKeyRow {
  QWidget* strip = nullptr;
  QPushButton* left = nullptr;
  QPushButton* right = nullptr;
};

SoftKeyRow MakeSoftKeyRow(QWidget* owner, int height, const QString& left, const QString& right) {
  SoftKeyRow k;
  k.strip = new QWidget(owner);
  k.strip->setObjectName(QStringLiteral("wyn_dialog_softkeys"));
  k.strip->setAutoFillBackground(true);
  QPalette pal = k.strip->palette();
  pal.setColor(QPalette::Window, QColor(0x20, 0x3A, 0x66));
  k.strip->setPalette(pal);
  k.strip->setFixedHeight(height);
  auto* layout = new QHBoxLayout(k.strip);
  const int margin = std::clamp(height / 8, 2, 6);
  layout->setContentsMargins(margin, margin, margin, margin);
  k.left = new QPushButton(left, k.strip);
  k.right = new QPushButton(right, k.strip);
  k.left->setObjectName(QStringLiteral("wyn_softkey_left"));
  k.right->setObjectName(QStringLiteral("wyn_softkey_right"));
  for (QPushButton* b : {k.left, k.right}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumWidth(owner->width() / 3);
  }
  layout->addWidget(k.left);
  layout->addStretch(1);
  layout->addWidget(k.right);
  return k;
}

// The smallest font a dialog shrinks its texts to where they would not fit.
constexpr int kMinFontPixels = 9;
// A closed drop-down list is 12 dialog units high in a template.
constexpr int kClosedChoiceUnits = 12;

class ProgrammaticChange {
 public:
  explicit ProgrammaticChange(int& counter) : counter_(counter) { ++counter_; }
  ~ProgrammaticChange() { --counter_; }

 private:
  int& counter_;
};

// Dialog units from a font: x quarters of the average width of the Latin
// letters (as the window system the templates were made for measures it; a
// font's own average is that of an ideograph when a Chinese face is in its
// list), y eighths of the line height.
struct Units {
  double x = 1;
  double y = 1;
  int X(int du) const { return static_cast<int>(du * x + 0.5); }
  int Y(int du) const { return static_cast<int>(du * y + 0.5); }
};

Units UnitsOf(const QFont& font) {
  QFontMetrics fm(font);
  const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const int cx = std::max(1, (letters / 26 + 1) / 2);
  const int cy = std::max(1, fm.height());
  return Units{cx / 4.0, cy / 8.0};
}

Qt::Alignment AlignmentOf(TextAlign a) {
  switch (a) {
    case TextAlign::kRight: return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::kCentre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlign::kLeft: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The size a dialog or box may take: the main window's (the handheld's
// screen, less the system's bars), else the desktop screen's free area.
QSize AvailableSize(const QWidget* dialog) {
  if (const QWidget* main = ProgramMainWindow()) return main->size();
  if (const QScreen* screen = dialog ? dialog->screen() : QGuiApplication::primaryScreen())
    return screen->availableGeometry().size();
  return QSize(640, 480);
}

// Over the main window: centred on it, inside its inside (the handheld's
// screen), and there with its frame too where the dialog is small enough
// (the frame taken as thick as the main window's).
void PlaceOverMainWindow(QWidget* dialog) {
  const QWidget* main = ProgramMainWindow();
  if (!main || !main->isVisible()) return;
  const QRect area = main->frameGeometry();
  const QRect client(main->mapToGlobal(QPoint(0, 0)), main->size());
  // One axis: the start, the length, and the frame before and after it.
  auto place = [](int centre, int start, int length, int size, int before, int after) {
    int at = centre - size / 2;
    int low = start + before;
    int high = start + length - after - size;
    if (low > high) {
      low = start;
      high = std::max(start, start + length - size);
    }
    return std::clamp(at, low, high);
  };
  const QPoint mid = client.center();
  // The inside's place (a move would place the frame, whose size the window
  // system may not have told yet).
  const QPoint at(place(mid.x(), client.left(), client.width(), dialog->width(), client.left() - area.left(),
                        area.right() - client.right()),
                  place(mid.y(), client.top(), client.height(), dialog->height(), client.top() - area.top(),
                        area.bottom() - client.bottom()));
  dialog->setGeometry(QRect(at, dialog->size()));
}

// A dialog of the main window: a title and a close button, no minimise or
// maximise, not resized by the learner (its size is fixed).
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A window manager that offers to minimise a dialog on its own (some draw
// the button whatever the window asks for) would leave the main window
// blocked by a dialog nobody sees: the main window is minimised with it, and
// the dialog comes back with the window.
void MinimiseWithMainWindow(QWidget* dialog, QEvent* e) {
  if (e->type() != QEvent::WindowStateChange || !dialog->isMinimized()) return;
  QWidget* main = ProgramMainWindow();
  if (main && main->isVisible() && !main->isMinimized()) main->showMinimized();
}

bool IsList(ControlKind k) { return k == ControlKind::kListBox || k == ControlKind::kListView; }
bool IsChoice(ControlKind k) { return k == ControlKind::kComboBox || k == ControlKind::kSpinList; }

}  // namespace

QString ShownListText(const QListWidget* list, int row) {
  const auto* delegate = list ? dynamic_cast<const MarkedItemDelegate*>(list->itemDelegate()) : nullptr;
  if (!delegate || row < 0 || row >= list->count()) return {};
  QStyleOptionViewItem option;
  ListViewOptions::Init(list, &option);
  option.rect = list->visualItemRect(list->item(row));
  return delegate->ShownText(option, list->model()->index(row, 0));
}

QWidget* ProgramMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("wyn_main")) return w;
  return nullptr;
}

QtDialogWindow::QtDialogWindow(const DialogTemplate& t, DialogProc procedure, QWidget* owner)
    : QDialog(owner, kDialogFlags), procedure_(procedure) {
  setWindowTitle(ToQString(t.caption));
  setModal(true);
  fontPixels_ = std::max(kMinFontPixels, QFontInfo(QApplication::font()).pixelSize());
  Build(t);
}

QtDialogWindow::~QtDialogWindow() = default;

void QtDialogWindow::Build(const DialogTemplate& t) {
  templateWidth_ = t.width;
  templateHeight_ = t.height;
  for (const DialogControl& c : t.controls) {
    QWidget* w = nullptr;
    Control control{c, nullptr, {}, false};
    const int id = c.id;
    switch (c.kind) {
      case ControlKind::kListView:
      case ControlKind::kListBox: {
        auto* list = new QListWidget(this);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setItemDelegate(new MarkedItemDelegate(list));
        if (c.kind == ControlKind::kListView) {
          list->setIconSize(QSize(16, 16));
          for (int icon : c.imageIcons) control.icons.push_back(LoadIcon(icon));
        }
        connect(list, &QListWidget::currentRowChanged, this, [this, id, kind = c.kind](int) {
          if (programmatic_) return;
          if (kind == ControlKind::kListView) Notify(id, LVN_ITEMCHANGED);
          else Command(id, LBN_SELCHANGE);
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, id, kind = c.kind](QListWidgetItem*) {
          if (kind == ControlKind::kListView) Notify(id, NM_DBLCLK);
          else Command(id, LBN_DBLCLK);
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
        auto* button = new QPushButton(ToQString(c.text), this);
        button->setAutoDefault(false);
        button->setDefault(c.defaultButton);
        connect(button, &QPushButton::clicked, this, [this, id] { Command(id, BN_CLICKED); });
        w = button;
        break;
      }
      case ControlKind::kCheckBox: {
        auto* box = new QCheckBox(ToQString(c.text), this);
        connect(box, &QCheckBox::clicked, this, [this, id] { Command(id, BN_CLICKED); });
        w = box;
        break;
      }
      case ControlKind::kStatic: {
        auto* label = new QLabel(ToQString(c.text), this);
        label->setAlignment(AlignmentOf(c.align));
        label->setFocusPolicy(Qt::NoFocus);
        w = label;
        break;
      }
      case ControlKind::kProgress: {
        auto* bar = new QProgressBar(this);
        bar->setRange(0, kProgressScale);
        bar->setValue(0);
        bar->setFocusPolicy(Qt::NoFocus);
        w = bar;
        break;
      }
      case ControlKind::kEdit: {
        auto* edit = new QLineEdit(ToQString(c.text), this);
        if (c.textLimit > 0) edit->setMaxLength(c.textLimit);
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString&) { Command(id, EN_CHANGE); });
        w = edit;
        break;
      }
    }
    w->setVisible(c.visible);
    if (id != kStaticControlId) w->setObjectName(QString::number(id));
    if (c.kind != ControlKind::kStatic) w->installEventFilter(this);
    control.widget = w;
    controls_.push_back(std::move(control));
  }
  LayOut();
}

void QtDialogWindow::UseFontPixels(int pixels) {
  QFont f = QApplication::font();
  f.setPixelSize(std::max(kMinFontPixels, pixels));
  setFont(f);
}

void QtDialogWindow::LayOut() {
  if (fullScreen_) {
    // The largest font, up to the interface font's, whose rows fit the inside.
    int pixels = fontPixels_;
    for (; pixels > kMinFontPixels; --pixels) {
      UseFontPixels(pixels);
      if (LayOutRows(false)) break;
    }
    UseFontPixels(pixels);
    LayOutRows(true);
  } else {
    LayOutFromTemplate();
  }
}

void QtDialogWindow::LayOutFromTemplate() {
  // The template's units from the interface font, made smaller with the font
  // where the dialog would be larger than the main window or a text would
  // not fit its box.
  const QSize area = AvailableSize(this);
  for (int pixels = fontPixels_;; --pixels) {
    UseFontPixels(pixels);
    const Units u = UnitsOf(font());
    const QFontMetrics fm(font());
    bool fits = u.X(templateWidth_) <= area.width() && u.Y(templateHeight_) <= area.height();
    for (Control& c : controls_) {
      QWidget* w = c.widget;
      if (!w || c.placed) continue;
      int y = u.Y(c.layout.y);
      int height = u.Y(c.layout.height);
      if (IsChoice(c.layout.kind)) {
        // A closed drop-down list: as high as its font needs, at most a row.
        height = std::min(w->sizeHint().height(), u.Y(kClosedChoiceUnits));
        fits = fits && w->sizeHint().height() <= height;
      } else if (c.layout.kind == ControlKind::kCheckBox && w->sizeHint().height() > height) {
        // A check box as high as its box and text need, about the same middle.
        y -= (w->sizeHint().height() - height) / 2;
        height = w->sizeHint().height();
      }
      w->setGeometry(u.X(c.layout.x), y, u.X(c.layout.width), height);
      if (c.layout.kind == ControlKind::kStatic || c.layout.kind == ControlKind::kCheckBox)
        fits = fits && w->sizeHint().width() <= w->width() && fm.height() <= w->height() + 2;
    }
    if (fits || pixels <= kMinFontPixels) {
      setFixedSize(u.X(templateWidth_), u.Y(templateHeight_));
      return;
    }
  }
}

bool QtDialogWindow::LayOutRows(bool apply) {
  // The fields in rows, in the template's order from the top: controls whose
  // boxes share height form a row; across, the template is stretched over
  // the width. Each row is as high as its font needs, a list takes what is
  // left. False when the rows do not fit the inside or a text its box.
  const Size inside = ClientSize();
  if (inside.width <= 0 || inside.height <= 0 || templateWidth_ <= 0) return false;
  const QFontMetrics fm(font());
  const double sx = static_cast<double>(inside.width) / templateWidth_;
  struct Row {
    int top = 0, bottom = 0;  // dialog units
    int height = 0;           // pixels
    bool flexible = false;
    std::vector<Control*> controls;
  };
  std::vector<Control*> shown;
  for (Control& c : controls_) {
    if (!c.widget || c.placed || c.layout.kind == ControlKind::kButton || !c.widget->isVisibleTo(this)) continue;
    shown.push_back(&c);
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Control* a, const Control* b) { return a->layout.y < b->layout.y; });
  std::vector<Row> rows;
  for (Control* c : shown) {
    const int top = c->layout.y;
    const int bottom = top + (IsChoice(c->layout.kind) ? kClosedChoiceUnits : c->layout.height);
    if (rows.empty() || top >= rows.back().bottom) rows.push_back(Row{top, bottom, 0, false, {}});
    Row& row = rows.back();
    row.bottom = std::max(row.bottom, bottom);
    row.controls.push_back(c);
  }
  const int gap = std::max(2, fm.height() / 4);
  int used = gap;
  int flexibleRows = 0;
  for (Row& row : rows) {
    for (Control* c : row.controls) {
      QWidget* w = c->widget;
      const int x = std::min(inside.width - 1, static_cast<int>(c->layout.x * sx + 0.5));
      const int width = std::min(inside.width - x, static_cast<int>(c->layout.width * sx + 0.5));
      int needed = w->sizeHint().height();
      if (c->layout.kind == ControlKind::kStatic) {
        needed = fm.height();
        if (fm.horizontalAdvance(qobject_cast<QLabel*>(w)->text()) > width) return false;
      } else if (c->layout.kind == ControlKind::kCheckBox) {
        if (w->sizeHint().width() > width) return false;
      } else if (IsList(c->layout.kind)) {
        // At least three rows of items.
        needed = 3 * (fm.height() + 2) + 2 * std::max(1, static_cast<QFrame*>(w)->frameWidth());
        row.flexible = true;
      }
      row.height = std::max(row.height, needed);
    }
    used += row.height + gap;
    if (row.flexible) ++flexibleRows;
  }
  if (used > inside.height) return false;
  if (!apply) return true;
  const int spare = inside.height - used;
  int y = gap;
  for (Row& row : rows) {
    const int height = row.height + (row.flexible ? spare / flexibleRows : 0);
    for (Control* c : row.controls) {
      QWidget* w = c->widget;
      const int x = std::min(inside.width - 1, static_cast<int>(c->layout.x * sx + 0.5));
      const int width = std::min(inside.width - x, static_cast<int>(c->layout.width * sx + 0.5));
      int h = height;
      if (!row.flexible || !IsList(c->layout.kind))
        h = std::min(height, c->layout.kind == ControlKind::kStatic ? fm.height() : w->sizeHint().height());
      w->setGeometry(x, y + (height - h) / 2, width, h);
    }
    y += height + gap;
  }
  return true;
}

std::intptr_t QtDialogWindow::Send(const Message& m) {
  if (ended_ && m.id != WM_DESTROY) return 0;
  return procedure_ ? procedure_(this, m) : 0;
}

void QtDialogWindow::Command(int id, int code) { Send({WM_COMMAND, MakeCommandParam(id, code), id}); }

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

std::vector<QWidget*> QtDialogWindow::Fields() const {
  // The controls that take the keypad, from the top, left to right.
  std::vector<QWidget*> fields;
  for (const Control& c : controls_) {
    QWidget* w = c.widget;
    if (w && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        c.layout.kind != ControlKind::kButton)
      fields.push_back(w);
  }
  std::stable_sort(fields.begin(), fields.end(), [](const QWidget* a, const QWidget* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  return fields;
}

void QtDialogWindow::FocusFirstFieldWhenNone() {
  const std::vector<QWidget*> fields = Fields();
  if (fields.empty()) return;
  if (std::find(fields.begin(), fields.end(), focusWidget()) == fields.end()) fields.front()->setFocus();
}

bool QtDialogWindow::KeypadKey(QWidget* field, QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Left || key == Qt::Key_Right) {
    // A check box changes with Left and Right as a spin list does.
    if (auto* box = qobject_cast<QCheckBox*>(field)) {
      box->click();
      return true;
    }
    return false;
  }
  if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
  const bool down = key == Qt::Key_Down;
  // A list moves its selection, and passes the key on from its first or last row.
  if (auto* list = qobject_cast<QListWidget*>(field)) {
    const int row = list->currentRow();
    if (list->count() > 0 && (down ? row < list->count() - 1 : row > 0)) return false;
  }
  const std::vector<QWidget*> fields = Fields();
  auto it = std::find(fields.begin(), fields.end(), field);
  if (it == fields.end() || fields.size() < 2) return fields.size() == 1;
  const std::size_t i = static_cast<std::size_t>(it - fields.begin());
  const std::size_t next = down ? (i + 1) % fields.size() : (i + fields.size() - 1) % fields.size();
  fields[next]->setFocus(down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool QtDialogWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason &&
      !testAttribute(Qt::WA_KeyboardFocusChange)) {
    // A field that gets the focus other than by the pen shows it: also the
    // one focused as the dialog opens, which the style would otherwise show
    // as focused only once a key has moved the focus.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (auto* w = qobject_cast<QWidget*>(watched)) w->update();
  }
  if (fullScreen_ && e->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && KeypadKey(w, static_cast<QKeyEvent*>(e))) return true;
  }
  return QDialog::eventFilter(watched, e);
}

void QtDialogWindow::changeEvent(QEvent* e) {
  MinimiseWithMainWindow(this, e);
  QDialog::changeEvent(e);
}

bool QtDialogWindow::SetFullScreen() {
  // The main window's area, soft keys included (also before the window is
  // first shown, when a dialog of the first start comes up).
  QWidget* main = ProgramMainWindow();
  if (!main) return false;
  stripHeight_ = SoftKeyStripHeight();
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
  fullScreen_ = true;
  // The keypad scrolls a list up and down only: its rows stay inside it.
  for (const Control& c : controls_) {
    auto* list = qobject_cast<QListWidget*>(c.widget);
    if (auto* delegate = list ? dynamic_cast<MarkedItemDelegate*>(list->itemDelegate()) : nullptr)
      delegate->KeepRowsInList();
  }
  LayOut();
  const Size inside = ClientSize();
  Send({WM_SIZE, 0, MakePointParam(inside.width, inside.height)});
  return true;
}

bool QtDialogWindow::ShowSoftKeys(const MenuBarTemplate& bar) {
  if (strip_) return false;
  if (stripHeight_ <= 0) stripHeight_ = SoftKeyStripHeight();
  const SoftKeyRow keys =
      MakeSoftKeyRow(this, stripHeight_, ToQString(bar.left.caption),
                     ToQString(bar.right.caption) + (bar.menu.empty() ? QString() : QStringLiteral(" ▲")));
  strip_ = keys.strip;
  left_ = keys.left;
  right_ = keys.right;
  strip_->setGeometry(0, height() - stripHeight_, width(), stripHeight_);
  // A key the bar leaves without a caption (and without a menu) is not there.
  if (bar.left.caption.empty()) {
    left_->hide();
    left_->setEnabled(false);
  }
  if (bar.right.caption.empty() && bar.menu.empty()) {
    right_->hide();
    right_->setEnabled(false);
  }
  leftCommand_ = bar.left.command;
  rightCommand_ = bar.right.command;
  connect(left_, &QPushButton::clicked, this, [this] { Command(leftCommand_, 0); });
  if (bar.menu.empty()) {
    connect(right_, &QPushButton::clicked, this, [this] { Command(rightCommand_, 0); });
  } else {
    menu_ = new QtSoftKeyMenu(this);
    menu_->setObjectName(QStringLiteral("wyn_dialog_menu"));
    for (const MenuItemTemplate& item : bar.menu) {
      if (item.IsSeparator()) {
        menu_->addSeparator();
      } else if (!item.IsPopup()) {
        menu_->addAction(ToQString(item.caption))->setData(static_cast<int>(item.id));
      }
    }
    connect(right_, &QPushButton::clicked, this, [this] {
      if (!menu_ || !right_) return;
      QAction* chosen = ExecSoftKeyMenu(menu_, right_);
      if (chosen) Command(chosen->data().toInt(), 0);
    });
  }
  strip_->show();
  // The dialog's inside is now above the keys.
  LayOut();
  const Size inside = ClientSize();
  Send({WM_SIZE, 0, MakePointParam(inside.width, inside.height)});
  return true;
}

bool QtDialogWindow::FocusIsEdit() const { return qobject_cast<QLineEdit*>(focusWidget()) != nullptr; }

void QtDialogWindow::BackspaceInFocusedEdit() {
  auto* edit = qobject_cast<QLineEdit*>(focusWidget());
  if (!edit) return;
  edit->backspace();
  for (const Control& c : controls_) {
    if (c.widget == edit && c.layout.id != kStaticControlId) Command(c.layout.id, EN_CHANGE);
  }
}

Size QtDialogWindow::ClientSize() const { return Size{width(), height() - (strip_ ? stripHeight_ : 0)}; }

void QtDialogWindow::MoveControl(int id, const Rect& r) {
  if (Control* c = FindMutable(id)) {
    c->placed = true;
    c->widget->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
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
    // On the keypad a field always has the focus: the arrows start from it.
    if (fullScreen_) FocusFirstFieldWhenNone();
    if (!fullScreen_) PlaceOverMainWindow(this);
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
  for (auto& [id, timer] : timers_)
    if (timer) timer->stop();
  if (running_) done(result);
}

bool QtDialogWindow::SetTimer(std::uint32_t id, std::uint32_t intervalMs) {
  if (ended_) return false;
  QPointer<QTimer>& timer = timers_[id];
  if (!timer) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] { Send({WM_TIMER, id, 0}); });
  }
  timer->start(static_cast<int>(std::min<std::uint32_t>(intervalMs, INT32_MAX)));
  return true;
}

void QtDialogWindow::KillTimer(std::uint32_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (it->second) it->second->stop();
}

void QtDialogWindow::SetProgress(int id, int value) {
  const Control* c = Find(id);
  if (auto* bar = c ? qobject_cast<QProgressBar*>(c->widget) : nullptr)
    bar->setValue(std::clamp(value, 0, kProgressScale));
}

int QtDialogWindow::Progress(int id) const {
  const Control* c = Find(id);
  auto* bar = c ? qobject_cast<QProgressBar*>(c->widget) : nullptr;
  return bar ? bar->value() : -1;
}

void QtDialogWindow::SetCaption(std::u16string_view caption) { setWindowTitle(ToQString(caption)); }
std::u16string QtDialogWindow::Caption() const { return ToU16String(windowTitle()); }

const QtDialogWindow::Control* QtDialogWindow::Find(int id) const {
  if (id == kStaticControlId) return nullptr;
  for (const Control& c : controls_)
    if (c.layout.id == id) return c.widget ? &c : nullptr;
  return nullptr;
}

QtDialogWindow::Control* QtDialogWindow::FindMutable(int id) {
  return const_cast<Control*>(static_cast<const QtDialogWindow*>(this)->Find(id));
}

QWidget* QtDialogWindow::ControlWidget(int id) const {
  const Control* c = Find(id);
  return c ? c->widget.data() : nullptr;
}

std::vector<QWidget*> QtDialogWindow::ControlWidgets() const {
  std::vector<QWidget*> widgets;
  for (const Control& c : controls_)
    if (c.widget) widgets.push_back(c.widget);
  return widgets;
}

bool QtDialogWindow::HasControl(int id) const { return Find(id) != nullptr; }

void QtDialogWindow::SetText(int id, std::u16string_view text) {
  const Control* c = Find(id);
  if (!c) return;
  ProgrammaticChange guard(programmatic_);
  if (auto* b = qobject_cast<QAbstractButton*>(c->widget)) b->setText(ToQString(text));
  else if (auto* l = qobject_cast<QLabel*>(c->widget)) l->setText(ToQString(text));
  else if (auto* e = qobject_cast<QLineEdit*>(c->widget)) e->setText(ToQString(text));
}

std::u16string QtDialogWindow::GetText(int id) const {
  const Control* c = Find(id);
  if (!c) return {};
  if (auto* b = qobject_cast<QAbstractButton*>(c->widget)) return ToU16String(b->text());
  if (auto* l = qobject_cast<QLabel*>(c->widget)) return ToU16String(l->text());
  if (auto* e = qobject_cast<QLineEdit*>(c->widget)) return ToU16String(e->text());
  if (auto* k = qobject_cast<QComboBox*>(c->widget))
    return k->currentIndex() >= 0 ? ToU16String(k->currentText()) : std::u16string();
  return {};
}

void QtDialogWindow::Show(int id, bool visible) {
  const Control* c = Find(id);
  if (!c || c->widget->isVisibleTo(this) == visible) return;
  c->widget->setVisible(visible);
  // The rows of a full-screen dialog are those of the fields shown.
  if (fullScreen_) LayOut();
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
  for (const Control& c : controls_)
    if (c.widget && c.widget == f && c.layout.id != kStaticControlId) return c.layout.id;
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
    auto* item = new QListWidgetItem(ToQString(text));
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    if (image >= 0 && image < static_cast<int>(c->icons.size())) item->setIcon(c->icons[image]);
    l->insertItem(index, item);
    return index;
  }
  if (auto* k = qobject_cast<QComboBox*>(c->widget)) {
    if (index < 0 || index > k->count()) index = k->count();
    int keep = k->currentIndex();
    k->insertItem(index, ToQString(text), QVariant::fromValue<qlonglong>(data));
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
    return index >= 0 && index < l->count() ? ToU16String(l->item(index)->text()) : std::u16string();
  if (auto* k = qobject_cast<QComboBox*>(c->widget))
    return index >= 0 && index < k->count() ? ToU16String(k->itemText(index)) : std::u16string();
  return {};
}

std::intptr_t QtDialogWindow::ItemData(int id, int index) const {
  const Control* c = Find(id);
  if (!c) return 0;
  if (auto* l = qobject_cast<QListWidget*>(c->widget))
    return index >= 0 && index < l->count()
               ? static_cast<std::intptr_t>(l->item(index)->data(Qt::UserRole).toLongLong())
               : 0;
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

void QtDialogWindow::MarkItemText(int id, int index, int start, int length) {
  const Control* c = Find(id);
  auto* l = c ? qobject_cast<QListWidget*>(c->widget) : nullptr;
  if (!l || index < 0 || index >= l->count()) return;
  l->item(index)->setData(kMarkRole, QPoint(start, length));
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
  // Else the main window, also before it is first shown (the first start's
  // dictionary settings): the dialog is one of its own.
  if (!parent) parent = ProgramMainWindow();
  QtDialogWindow window(dialog, procedure, parent);
  return window.RunModal(initParam);
}

// --- message boxes -------------------------------------------------------------

namespace {

// Beside its caption a title bar holds the window's icon and its buttons
// (openbox draws three whatever the window asks for, in about 105 pixels).
constexpr int kTitleBarRoom = 120;

bool IsLatin(QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; }
bool IsSeparator(QChar c) { return QStringLiteral("/.@-_?&=:").contains(c); }

// A run of Latin characters (an address, a number) kept whole when it fits
// on a line: a word joiner between every two of its characters, so the line
// breaks before it rather than after one of its separators. A run wider than
// the line may break after its separators ("/", ".", "@" ...), and between
// every two characters of a piece still wider. The other characters break
// as the text's own rules say (between ideographs).
QString WithBreaksInLongWords(const QString& line, const QFontMetrics& fm, int width) {
  constexpr QChar kBreak(0x200B);  // zero-width space
  constexpr QChar kJoin(0x2060);   // word joiner
  QString out;
  for (qsizetype i = 0; i < line.size();) {
    if (!IsLatin(line[i])) {
      out += line[i++];
      continue;
    }
    qsizetype end = i;
    while (end < line.size() && IsLatin(line[end])) ++end;
    const QString run = line.mid(i, end - i);
    i = end;
    if (fm.horizontalAdvance(run) <= width) {
      for (qsizetype c = 0; c < run.size(); ++c) {
        if (c > 0) out += kJoin;
        out += run[c];
      }
      continue;
    }
    qsizetype from = 0;
    for (qsizetype k = 0; k <= run.size(); ++k) {
      if (k < run.size() && !(IsSeparator(run[k]) && (k + 1 == run.size() || !IsSeparator(run[k + 1])))) continue;
      const QString piece = run.mid(from, k + 1 - from);
      if (fm.horizontalAdvance(piece) <= width) {
        out += piece;
      } else {
        for (qsizetype c = 0; c < piece.size(); ++c) {
          out += piece[c];
          if (c + 1 < piece.size()) out += kBreak;
        }
      }
      if (k + 1 < run.size()) out += kBreak;
      from = k + 1;
    }
  }
  return out;
}

}  // namespace

QtMessageBoxWindow::QtMessageBoxWindow(QWidget* owner, const QString& text, const QString& caption, std::uint32_t type)
    : QDialog(owner, (type & MB_SOFTKEYS) && ProgramMainWindow() ? Qt::Dialog | Qt::FramelessWindowHint : kDialogFlags),
      softKeys_((type & MB_SOFTKEYS) && ProgramMainWindow()) {
  setObjectName(QStringLiteral("wyn_message_box"));
  setWindowTitle(caption);
  setModal(true);
  const bool yesNo = (type & 0xF) == MB_YESNO;
  QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
  switch (type & 0xF0) {
    case MB_ICONINFORMATION: pixmap = QStyle::SP_MessageBoxInformation; break;
    case MB_ICONEXCLAMATION: pixmap = QStyle::SP_MessageBoxWarning; break;
    case MB_ICONQUESTION: pixmap = QStyle::SP_MessageBoxQuestion; break;
    default: break;
  }
  const QSize area = AvailableSize(this);
  // The keypad's box covers the main window, as its dialogs do.
  if (softKeys_) setFixedSize(area);
  text_ = text;
  auto* label = new QLabel(text);
  label->setObjectName(QStringLiteral("wyn_message_text"));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_ = label;
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(label);
  scroll->viewport()->setAutoFillBackground(false);
  label->setAutoFillBackground(false);
  scroll_ = scroll;
  auto* top = new QHBoxLayout;
  if (pixmap != QStyle::SP_CustomBase) {
    // An icon in proportion to the screen: a smaller one on the narrow screens.
    const int side = std::clamp(area.width() / 10, 16, style()->pixelMetric(QStyle::PM_MessageBoxIconSize));
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    icon_ = icon;
    top->addWidget(icon, 0, Qt::AlignTop);
  }
  top->addWidget(scroll, 1);
  const int yes = yesNo ? IDYES : IDOK;
  escapeAnswer_ = yesNo ? IDNO : IDOK;
  const auto answer = [this](QPushButton* b, int value) {
    connect(b, &QPushButton::clicked, this, [this, value] {
      answer_ = value;
      done(value);
    });
    buttons_.push_back(b);
  };
  auto* layout = new QVBoxLayout(this);
  if (softKeys_) {
    // The text above, the soft keys below: "确定", or "是" and "否".
    auto* inside = new QWidget(this);
    inside->setLayout(top);
    textRow_ = top;
    const SoftKeyRow keys = MakeSoftKeyRow(this, SoftKeyStripHeight(), QString::fromUtf16(yesNo ? u"是" : u"确定"),
                                           QString::fromUtf16(yesNo ? u"否" : u""));
    answer(keys.left, yes);
    if (yesNo) {
      answer(keys.right, IDNO);
    } else {
      keys.right->hide();
    }
    left_ = keys.left;
    right_ = yesNo ? keys.right : nullptr;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(inside, 1);
    layout->addWidget(keys.strip);
    // The arrows scroll a long text.
    scroll->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(scroll);
    // A window without a frame is not always given the keyboard by the window
    // manager: it takes it once it is shown.
    QTimer::singleShot(0, this, [this] {
      raise();
      activateWindow();
    });
    FitTo(area);
    return;
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto add = [&](const char16_t* caption, int value, bool isDefault) {
    auto* b = new QPushButton(QString::fromUtf16(caption));
    b->setAutoDefault(false);
    b->setDefault(isDefault);
    answer(b, value);
    buttons->addWidget(b);
  };
  if (yesNo) {
    add(u"是", IDYES, true);
    add(u"否", IDNO, false);
  } else {
    add(u"确定", IDOK, true);
  }
  buttons->addStretch(1);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  FitTo(area);
}

QString QtMessageBoxWindow::Text() const { return text_; }

void QtMessageBoxWindow::reject() {
  answer_ = escapeAnswer_;
  done(escapeAnswer_);
}

void QtMessageBoxWindow::keyPressEvent(QKeyEvent* e) {
  if (softKeys_ && !e->isAutoRepeat()) {
    // The soft keys answer; Enter is the left one's answer, as the action key.
    QPushButton* key = nullptr;
    if (e->key() == Qt::Key_F1 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) key = left_;
    if (e->key() == Qt::Key_F2) key = right_;
    if (key) {
      key->click();
      return;
    }
  }
  QDialog::keyPressEvent(e);
}

void QtMessageBoxWindow::changeEvent(QEvent* e) {
  MinimiseWithMainWindow(this, e);
  QDialog::changeEvent(e);
}

void QtMessageBoxWindow::FitTo(QSize area) {
  // As wide as the text on one line needs (and the caption beside the title
  // bar's buttons), at most the width of the main window; the text wrapped to
  // that width, and scrolled when it is higher than the main window. The
  // keypad's box has the main window's size.
  auto* label = static_cast<QLabel*>(label_);
  QLayout* layout = softKeys_ ? textRow_ : this->layout();
  const QMargins m = layout->contentsMargins();
  const int spacing = std::max(0, layout->spacing());
  const int iconWidth = icon_ ? icon_->sizeHint().width() + spacing : 0;
  const QFontMetrics fm(label->font());
  int textWidth = 0;
  for (const QString& line : text_.split(QLatin1Char('\n')))
    textWidth = std::max(textWidth, fm.horizontalAdvance(line));
  QFont bold = font();
  bold.setBold(true);
  const int captionWidth = QFontMetrics(bold).horizontalAdvance(windowTitle()) + kTitleBarRoom;
  int buttonsWidth = 0;
  for (QPushButton* b : buttons_) buttonsWidth += b->sizeHint().width() + spacing;
  const int chrome = m.left() + m.right() + iconWidth + 2;
  const int width =
      softKeys_
          ? area.width()
          : std::min(area.width(), std::max({textWidth + chrome, captionWidth, buttonsWidth + m.left() + m.right()}));
  const int labelWidth = std::max(1, width - chrome);
  QString wrapped;
  const QStringList lines = text_.split(QLatin1Char('\n'));
  for (qsizetype l = 0; l < lines.size(); ++l) {
    if (l > 0) wrapped += QLatin1Char('\n');
    wrapped += WithBreaksInLongWords(lines[l], fm, labelWidth);
  }
  label->setText(wrapped);
  if (softKeys_) return;
  const int textHeight = label->heightForWidth(labelWidth) + 2;
  const int buttonsHeight = buttons_.empty() ? 0 : buttons_.front()->sizeHint().height();
  const int iconHeight = icon_ ? icon_->sizeHint().height() : 0;
  const int wanted = m.top() + m.bottom() + std::max(textHeight, iconHeight) + spacing + buttonsHeight;
  setFixedSize(width, std::min(area.height(), wanted));
}

int RunQtMessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t type) {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = ProgramMainWindow();
  QtMessageBoxWindow box(owner, ToQString(text), ToQString(caption), type);
  PlaceOverMainWindow(&box);
  box.exec();
  if (box.Answer() != 0) return box.Answer();
  return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
}

}  // namespace lrx
