// The yardstick for the program's start: a bare Qt 6 program, as lean as a
// good one is, that opens one 480x640 window (the size of the program's) and
// draws a picture and a line of Chinese text in it. Once that first frame is
// on the screen it reports when, on the machine's monotonic clock (as the
// player does with LRX_EXIT_AFTER_FIRST_FRAME), and ends.
//   bare-qt-window <PNG file>
// The picture is read by Qt's own PNG reader, named (so that no image plugin
// is loaded to guess the format), straight into an image of the screen's
// format.
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

const auto g_processStart = std::chrono::steady_clock::now();

class Window : public QWidget {
 public:
  explicit Window(const char* imagePath) : font_(QStringLiteral("Noto Serif CJK SC")) {
    setFixedSize(480, 640);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QString::fromUtf16(u"墨岚移动言川"));
    QFile file(QString::fromLocal8Bit(imagePath));
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    image_ = reader.read();
    if (image_.format() != QImage::Format_RGB32) image_ = image_.convertToFormat(QImage::Format_RGB32);
    font_.setPixelSize(24);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);  // it covers the window (625x928)
    painter.setFont(font_);
    painter.setPen(Qt::black);
    painter.drawText(10, 610, QString::fromUtf16(u"一只饥饿的狐狸看见高高的葡萄架"));
    if (reported_) return;
    reported_ = true;
    // Once the window system has sent the frame: a round trip to the display
    // server behind it returns when the server has taken it.
    QTimer::singleShot(0, qApp, [] {
      QGuiApplication::sync();
      const auto now = std::chrono::steady_clock::now();
      const double ms = std::chrono::duration<double, std::milli>(now - g_processStart).count();
      const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
      std::fprintf(stderr, "bare: first frame shown %.1f ms after start, on screen at %lld ns\n", ms, ns);
      std::fflush(stderr);
      QCoreApplication::quit();
    });
  }

 private:
  QFont font_;
  QImage image_;
  bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare-qt-window <PNG file>\n");
    return 2;
  }
  QApplication application(argc, argv);
  Window window(argv[1]);
  window.show();
  return QApplication::exec();
}
