#pragma once
// The program's help window: the help file, an HTML page, in a text browser
// of its own, shown at a topic's anchor. It is made the first time help is
// asked for and kept (hidden when closed) until the main window goes.
#include <QTextBrowser>
#include <cstdint>
#include <string>

class QKeyEvent;
class QResizeEvent;

namespace lrx {

class QtHelpWindow : public QTextBrowser {
 public:
  // A window of its own that belongs to the main window (kept above it and
  // gone with it).
  explicit QtHelpWindow(QWidget* mainWindow);

  // Loads the file unless it is the one shown, scrolls to the anchor named by
  // the topic's number and brings the window to the front; false when the
  // file gives no page.
  bool ShowTopic(const std::string& file, std::uint32_t topic);

 protected:
  // Escape closes the window, as it closes a dialog.
  void keyPressEvent(QKeyEvent* e) override;
  // The page's side margins follow the window's width.
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Links go to the topics of the page itself; any other link is not followed.
  void FollowLink(const QUrl& link);
  // As large as the main window, which has the size of the program's screen
  // (kept inside the desktop's screen).
  void FitToScreen();
  // The first time it is shown: beside the main window, inside the screen.
  void PlaceBesideMainWindow();
  // The page's left and right margins, a fixed share of the window's width,
  // so that the text takes the same share of a small screen as of a large
  // one. Set again whenever a page is loaded (loading makes a new frame).
  void SetPageMargins();

  bool placed_ = false;
};

}  // namespace lrx
