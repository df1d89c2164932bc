#include "platform/qt/QtChildControls.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "platform/qt/QtKeys.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

namespace lrx {

namespace {

// A vertical QScrollBar whose wheel steps line by line: each notch is one
// line up or down, as the bar's arrows give, rather than a drag of the thumb.
class LineStepScrollBar : public QScrollBar {
 public:
  LineStepScrollBar(QWidget* parent, std::function<void(std::uint32_t)> step)
      : QScrollBar(Qt::Vertical, parent), step_(std::move(step)) {}

 protected:
  void wheelEvent(QWheelEvent* e) override {
    e->accept();
    if (!isEnabled()) return;
    pending_ += e->angleDelta().y();
    while (pending_ >= 120) {
      pending_ -= 120;
      step_(SB_LINEUP);
    }
    while (pending_ <= -120) {
      pending_ += 120;
      step_(SB_LINEDOWN);
    }
  }

 private:
  std::function<void(std::uint32_t)> step_;
  int pending_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// The scroll bar.

QtScrollBar::QtScrollBar(QtPlatform* platform, QWidget* parent, int height) : platform_(platform) {
  bar_ = new LineStepScrollBar(parent, [this](std::uint32_t code) { Send(code, 0); });
  bar_->setObjectName(QStringLiteral("wyn_scrollbar"));
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setGeometry(0, 0, 25, height);
  bar_->setRange(0, 0);
  bar_->hide();
  QObject::connect(bar_, &QAbstractSlider::actionTriggered, bar_, [this](int action) {
    std::uint32_t code;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      default: return;
    }
    Send(code, code == SB_THUMBTRACK ? bar_->sliderPosition() : 0);
  });
  QObject::connect(bar_, &QAbstractSlider::sliderReleased, bar_, [this] {
    Send(SB_THUMBPOSITION, bar_->sliderPosition());
    Send(SB_ENDSCROLL, 0);
  });
}

void QtScrollBar::SetVisible(bool visible) {
  if (bar_) bar_->setVisible(visible);
}

void QtScrollBar::Move(int x, int y, int width, int height) {
  if (bar_) bar_->setGeometry(x, y, width, height);
}

bool QtScrollBar::GetInfo(ScrollInfo& info) {
  if (!bar_) return false;
  info.minimum = bar_->minimum();
  info.maximum = bar_->maximum();
  info.position = bar_->value();
  return true;
}

void QtScrollBar::SetInfo(const ScrollInfo& info) {
  if (!bar_) return;
  bar_->setRange(info.minimum, std::max(info.minimum, info.maximum));
  bar_->setValue(info.position);
}

void QtScrollBar::Send(std::uint32_t code, int position) {
  const std::uint32_t pos = static_cast<std::uint32_t>(std::clamp(position, 0, 0xFFFF));
  platform_->Deliver(Message{WM_VSCROLL, code | (pos << 16), 0});
}

// ---------------------------------------------------------------------------
// The look-up box.

QtLookupLine::QtLookupLine(QtLookupEdit* owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
  setObjectName(QStringLiteral("wyn_lookup"));
}

void QtLookupLine::keyPressEvent(QKeyEvent* e) {
  if (!owner_->KeyPressed(e)) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  // Handled here and passed on as a message: the parent must not see it again.
  e->accept();
}

void QtLookupEdit::TextChanged() {
  platform_->Deliver(Message{WM_COMMAND, static_cast<std::uintptr_t>(0x300u << 16), 0});
}

QLineEdit* QtLookupEdit::Line() const { return line_.data(); }

bool QtLookupEdit::Create(int x, int y, int width, int height, FontHandle font, int limit) {
  Destroy();
  QWidget* window = platform_->MainWidget();
  if (!window) return false;
  line_ = new QtLookupLine(this, window);
  line_->setFont(platform_->QtFonts().FontOf(font));
  // As high as the font it shows needs (a larger page font than the layout's
  // box was drawn for would be cut), centred on the layout's box and kept
  // inside the window.
  const int needed = std::max(height, line_->sizeHint().height());
  const int top = std::clamp(y - (needed - height) / 2, 0, std::max(0, window->height() - needed));
  line_->setGeometry(x, top, width, needed);
  if (limit > 0) line_->setMaxLength(limit);
  QObject::connect(line_.data(), &QLineEdit::textChanged, line_.data(), [this] { TextChanged(); });
  line_->show();
  return true;
}

void QtLookupEdit::Destroy() {
  if (!line_) return;
  QtLookupLine* line = line_.data();
  line_.clear();
  line->disconnect();
  line->hide();
  line->deleteLater();
}

std::intptr_t QtLookupEdit::DefaultProc(const Message& m) {
  if (!line_ || m.id != WM_KEYDOWN) return 0;
  // Back stands for the backspace key whatever key carried it.
  if (m.wParam == VK_BACK) {
    line_->backspace();
  } else if (current_) {
    line_->BaseKeyPress(current_);
  }
  return 0;
}

bool QtLookupEdit::KeyPressed(QKeyEvent* e) {
  const std::uint32_t vk = VirtualKeyOf(e);
  // Other keys are the line edit's alone; the soft keys belong to the window.
  if (vk == 0 || vk == VK_F1 || vk == VK_F2) {
    if (vk != 0) e->ignore();
    return vk != 0;
  }
  current_ = e;
  const Message m{WM_KEYDOWN, vk, e->isAutoRepeat() ? (1 << 30) : 0};
  if (proc_) {
    proc_(this, m);
  } else {
    DefaultProc(m);
  }
  current_ = nullptr;
  return true;
}

void QtLookupEdit::SetText(std::u16string_view text) {
  if (line_) line_->setText(ToQString(text));
}

std::u16string QtLookupEdit::Text() const {
  if (!line_) return {};
  return ToU16String(line_->text());
}

int QtLookupEdit::SelectionStart() const {
  if (!line_) return 0;
  return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
}

void QtLookupEdit::Focus() {
  if (line_) line_->setFocus(Qt::OtherFocusReason);
}

}  // namespace lrx
