// The yardstick for the program's start: a bare Qt 6 program that opens one
// 480x588 window and draws an image and a line of Chinese text in it, then
// reports the time from its start to that first frame on standard error (as
// the player does with LRX_EXIT_AFTER_FIRST_FRAME) and ends.
//   bare-qt-window <image file>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

const auto g_processStart = std::chrono::steady_clock::now();

class Window : public QWidget {
 public:
  explicit Window(const char* imagePath) : imagePath_(imagePath) {
    setFixedSize(480, 588);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QString::fromUtf16(u"墨岚移动言川"));
    image_ = QImage(QString::fromLocal8Bit(imagePath_)).convertToFormat(QImage::Format_RGB32);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, image_);
    QFont font(QStringLiteral("Noto Serif CJK SC"));
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 560, QString::fromUtf16(u"一只饥饿的狐狸看见高高的葡萄架"));
    if (reported_) return;
    reported_ = true;
    const double ms = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                            g_processStart)
                          .count() /
                      1000.0;
    std::fprintf(stderr, "bare: first frame shown %.1f ms after start\n", ms);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }

 private:
  const char* imagePath_;
  QImage image_;
  bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare-qt-window <image file>\n");
    return 2;
  }
  QApplication application(argc, argv);
  Window window(argv[1]);
  window.show();
  return QApplication::exec();
}
