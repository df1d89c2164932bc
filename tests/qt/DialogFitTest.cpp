// Every dialog and message box of every build profile in the real program on
// the real back-end (offscreen): each must lie inside the main window (the
// handheld's screen), no larger than the profile's screen, with every control
// inside the dialog, whole (its text, its check box, a row of its list) and
// clear of the others, and be a dialog of the main window (a title and a close
// button only, a fixed size, owned by the window it stands over). A picture of
// each, over the main window, is saved to artifacts/dialogs/ in the build
// folder (LRX_BINARY_DIR), one per profile and dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fixtures/PackageBuilder.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/GlobalCommands.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtPlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/ShellState.h"
#include "tests/qt/QtProgramRun.h"
#include "tests/support/ProfileTestName.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

fs::path ArtifactsFolder() {
  const char* dir = std::getenv("LRX_BINARY_DIR");
  fs::path p = fs::path(dir ? dir : ".") / "artifacts" / "dialogs";
  fs::create_directories(p);
  return p;
}

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// A listening courseware of two chapters, so that its chapter list is shown.
test::Bytes TwoChapterListening() {
  test::ListeningCoursewarePlan s;
  for (int i = 0; i < 4; ++i) {
    test::ListeningUnitPlan u;
    u.start = static_cast<std::uint16_t>(20 * i);
    u.sentence = u"The fox jumps over the lazy dog.";
    u.translation = u"狐狸跳过了懒狗。";
    s.units.push_back(u);
  }
  s.chapters = {{u"第一单元", 0}, {u"第二单元", 2}};
  return test::BuildListeningCourseware(s);
}

// Chooses the item of a full-screen dialog's soft-key menu as the learner
// does: the right soft key opens the menu, the item is made current and Enter
// chooses it.
void ChooseSoftKeyItem(QtDialogWindow* dialog, int id) {
  QTimer::singleShot(20, [id] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (a->data().toInt() == id) menu->setActiveAction(a);
    ASSERT_NE(menu->activeAction(), nullptr);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  ASSERT_NE(dialog->RightSoftKey(), nullptr);
  dialog->RightSoftKey()->click();
}

// The words of Latin letters (a number, an address) that the label's text
// breaks across two lines although the word fits on one, as "before|after".
std::vector<QString> BrokenWords(const QLabel* label, int width) {
  // The zero-width space and word joiner the box puts between characters.
  const auto invisible = [](QChar c) { return c == QChar(0x200B) || c == QChar(0x2060); };
  const auto latin = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
  std::vector<QString> broken;
  const QFontMetrics fm(label->font());
  for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      starts.push_back(line.textStart());
    }
    layout.endLayout();
    QString plain = paragraph;
    for (std::size_t n = 1; n < starts.size(); ++n) {
      const qsizetype at = starts[n];
      qsizetype before = at - 1, after = at;
      while (before >= 0 && invisible(plain[before])) --before;
      while (after < plain.size() && invisible(plain[after])) ++after;
      if (before < 0 || after >= plain.size() || !latin(plain[before]) || !latin(plain[after])) continue;
      qsizetype from = before, to = after;
      while (from > 0 && (latin(plain[from - 1]) || invisible(plain[from - 1]))) --from;
      while (to + 1 < plain.size() && (latin(plain[to + 1]) || invisible(plain[to + 1]))) ++to;
      QString word = plain.mid(from, to + 1 - from);
      word.remove(QChar(0x200B)).remove(QChar(0x2060));
      if (fm.horizontalAdvance(word) > width) continue;  // wider than a line: broken where it must be
      broken.push_back(plain.mid(from, at - from).remove(QChar(0x200B)).remove(QChar(0x2060)) + QLatin1Char('|') +
                       plain.mid(at, to + 1 - at).remove(QChar(0x200B)).remove(QChar(0x2060)));
    }
  }
  return broken;
}

class DialogFit : public ::testing::TestWithParam<const Profile*> {
 protected:
  // Runs open (which shows a dialog or box and waits in it), and for each
  // dialog or box that comes up checks it, keeps its picture and then acts on
  // it (by default cancels it as Escape does). Returns how many came up.
  int Visit(const std::string& name, const std::function<void()>& open, std::function<void(QWidget*)> act = nullptr) {
    int seen = 0;
    QWidget* under = QApplication::activeModalWidget();
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&, under, poll] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == under || !w->isVisible() || w->property("lrx_visited").toBool()) return;
      w->setProperty("lrx_visited", true);
      poll->stop();
      qttest::SettleEvents();
      ++seen;
      const std::string tag = name + (seen > 1 ? "-" + std::to_string(seen) : "");
      Check(w, tag);
      if (name.ends_with("-settings") && name != "dictionary-settings")
        CheckColonsLineUp(dynamic_cast<QtDialogWindow*>(w), tag);
      Save(w, tag);
      QPointer<QWidget> still(w);
      if (act) {
        act(w);
      } else if (auto* d = qobject_cast<QDialog*>(w)) {
        d->reject();
      }
      // Whatever comes up next (a box after the dialog) is checked too.
      if (!still || !still->isVisible()) poll->start();
      QTimer::singleShot(3000, [still] {
        if (still && still->isVisible()) static_cast<QDialog*>(still.data())->done(-2);
      });
    });
    poll->start();
    open();
    qttest::SettleEvents();
    delete poll;
    return seen;
  }

  void Check(QWidget* dialog, const std::string& name) {
    const Profile& profile = *GetParam();
    const std::string where = tag_ + " " + name;
    QWidget* main = platform_->MainWidget();
    const QRect screen = GlobalRect(main);
    const QRect box = GlobalRect(dialog);
    EXPECT_TRUE(screen.contains(box)) << where << ": the dialog at " << box.x() << "," << box.y() << " " << box.width()
                                      << "x" << box.height() << " is not inside the window at " << screen.x() << ","
                                      << screen.y() << " " << screen.width() << "x" << screen.height();
    if (dialog->windowFlags() & Qt::FramelessWindowHint) {
      // A full-screen dialog of the keypad programs covers the main window.
      EXPECT_EQ(box, screen) << where;
    } else {
      EXPECT_LE(box.width(), profile.screenWidth) << where;
      EXPECT_LE(box.height(), profile.screenHeight) << where;
    }

    // A dialog of the main window.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << where << ": not of a fixed size";
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << where;
    if (!(flags & Qt::FramelessWindowHint)) {
      EXPECT_TRUE(flags & Qt::WindowTitleHint) << where;
      EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << where;
    }
    ASSERT_NE(dialog->parentWidget(), nullptr) << where << ": owned by no window";
    EXPECT_TRUE(dialog->parentWidget()->window() == main || qobject_cast<QDialog*>(dialog->parentWidget()->window()))
        << where;

    // The controls shown: inside the dialog (above its soft keys), whole and apart.
    struct Shown {
      QWidget* widget;
      QRect rect;
    };
    std::vector<Shown> shown;
    QRect inside = dialog->rect();
    if (auto* d = dynamic_cast<QtDialogWindow*>(dialog)) {
      const Size client = d->ClientSize();
      inside = QRect(0, 0, client.width, client.height);
      for (QWidget* w : d->ControlWidgets())
        if (w->isVisibleTo(dialog)) shown.push_back({w, w->geometry()});
      if (QWidget* strip = d->SoftKeyStrip()) {
        EXPECT_EQ(strip->geometry(), QRect(0, client.height, dialog->width(), dialog->height() - client.height))
            << where << ": the soft keys are not along the bottom";
        for (QPushButton* key : {d->LeftSoftKey(), d->RightSoftKey()}) {
          if (!key->isVisibleTo(strip)) continue;  // a bar of one key
          EXPECT_LE(key->fontMetrics().horizontalAdvance(key->text()), key->width()) << where << " soft key";
          EXPECT_TRUE(strip->rect().contains(key->geometry())) << where << " soft key";
        }
      }
    } else if (auto* b = qobject_cast<QtMessageBoxWindow*>(dialog)) {
      for (QWidget* w : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(dialog)) shown.push_back({w, w->geometry()});
      // The text whole, unless the box had to stop at the window's height.
      auto* text = dialog->findChild<QLabel*>(QStringLiteral("wyn_message_text"));
      ASSERT_NE(text, nullptr) << where;
      auto* scroll = dialog->findChild<QScrollArea*>();
      ASSERT_NE(scroll, nullptr) << where;
      const int lineWidth = scroll->viewport()->width();
      EXPECT_LE(
          text->fontMetrics().boundingRect(QRect(0, 0, lineWidth, 100000), Qt::TextWordWrap, text->text()).width(),
          lineWidth)
          << where << ": a line of the text is cut";
      if (dialog->height() < main->height()) {
        EXPECT_LE(text->heightForWidth(lineWidth), scroll->viewport()->height()) << where;
      }
      for (const QString& broken : BrokenWords(text, lineWidth))
        ADD_FAILURE() << where << ": a word that fits a line is broken: " << broken.toStdString();
      EXPECT_FALSE(b->Buttons().empty()) << where;
    }
    EXPECT_FALSE(shown.empty()) << where;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      QWidget* w = shown[i].widget;
      const QRect r = shown[i].rect;
      const std::string what =
          where + " control " + w->objectName().toStdString() + " (" + w->metaObject()->className() + ")";
      EXPECT_TRUE(inside.contains(r)) << what << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                      << r.height() << " is outside the inside " << inside.width() << "x"
                                      << inside.height();
      const QFontMetrics fm = w->fontMetrics();
      if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty() && !label->wordWrap()) {
        EXPECT_LE(fm.horizontalAdvance(label->text()), r.width()) << what << ": its text is cut";
        EXPECT_LE(fm.height(), r.height() + 2) << what << ": its text is cut";
      } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        EXPECT_LE(check->sizeHint().width(), r.width()) << what << ": cut";
        EXPECT_LE(check->sizeHint().height(), r.height()) << what << ": cut";
      } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        EXPECT_LE(combo->sizeHint().height(), r.height()) << what << ": cut";
        EXPECT_GE(r.width(), 3 * fm.height()) << what << ": too narrow for its items";
      } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        const int row = list->count() > 0 ? list->sizeHintForRow(0) : fm.height();
        EXPECT_GE(r.height(), row + 2 * list->frameWidth()) << what << ": no row shows whole";
      } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        EXPECT_LE(edit->sizeHint().height(), r.height()) << what << ": cut";
      } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        EXPECT_LE(fm.horizontalAdvance(button->text()), r.width()) << what << ": its text is cut";
      }
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        EXPECT_FALSE(r.intersects(shown[j].rect)) << what << " overlaps " << shown[j].widget->objectName().toStdString()
                                                  << " (" << shown[j].widget->metaObject()->className() << ")";
      }
    }
  }

  // The labels of a column of fields end where their colons line up.
  void CheckColonsLineUp(QtDialogWindow* dialog, const std::string& name) {
    const QImage picture = dialog->grab().toImage();
    const QRgb background = dialog->palette().color(QPalette::Window).rgb();
    std::vector<int> ends;
    for (QWidget* w : dialog->ControlWidgets()) {
      auto* label = qobject_cast<QLabel*>(w);
      if (!label || !label->isVisibleTo(dialog)) continue;
      if (!label->text().endsWith(QChar(u'：')) && !label->text().endsWith(u':')) continue;
      const QRect r = label->geometry();
      int end = -1;
      for (int x = r.right(); x >= r.left() && end < 0; --x)
        for (int y = r.top(); y <= r.bottom(); ++y)
          if (qGray(picture.pixel(x, y)) + 64 < qGray(background)) {
            end = x;
            break;
          }
      ends.push_back(end);
    }
    ASSERT_GE(ends.size(), 4u) << tag_ << " " << name;
    const auto [low, high] = std::minmax_element(ends.begin(), ends.end());
    EXPECT_LE(*high - *low, 1) << tag_ << " " << name << ": the colons end between x " << *low << " and " << *high;
  }

  // The dialog over the main window (and over the dialog it came from), as
  // the learner sees it.
  void Save(QWidget* dialog, const std::string& name) {
    QWidget* main = platform_->MainWidget();
    QImage picture = main->grab().toImage();
    QPainter p(&picture);
    std::vector<QWidget*> stack;
    for (QWidget* w = dialog; w && w != main; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
      stack.insert(stack.begin(), w);
    for (QWidget* w : stack) p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - main->mapToGlobal(QPoint(0, 0)), w->grab());
    p.end();
    const fs::path file = ArtifactsFolder() / (tag_ + "-" + name + ".png");
    EXPECT_TRUE(picture.save(QString::fromStdString(file.string()))) << file;
  }

  QtPlatform* platform_ = nullptr;
  std::string tag_;
};

TEST_P(DialogFit, EveryDialogAndBoxLiesInsideTheScreenWithEveryControlWhole) {
  const Profile& profile = *GetParam();
  tag_ = std::string(profile.program) + "-" + profile.name;
  qttest::QtProgramRun run;
  ASSERT_TRUE(test::WriteAllViewsLibrary(run.library));
  ASSERT_TRUE(test::WriteFileBytes(run.library + "listening.lrx", TwoChapterListening()));
  ASSERT_TRUE(run.Start(profile));
  platform_ = run.platform.get();
  AppContext& app = App();
  auto command = [&](int id) { return [&app, id] { HandleCommand(&app, id); }; };
  auto open = [&](const char* name, int mode) {
    EXPECT_TRUE(run.Open(name)) << tag_ << " " << name;
    EXPECT_EQ(app.learningMode, mode) << tag_ << " " << name;
  };

  // The home screen's dialogs and boxes; the courseware list asks before it
  // deletes (a box over the dialog, answered No).
  EXPECT_EQ(Visit("dictionary-settings", command(32773)), 1);
  EXPECT_EQ(Visit("about", command(40032)), 1);
  EXPECT_EQ(Visit("serial-number", command(40091)), 1);
  EXPECT_EQ(Visit("courseware-list", command(32772),
                  [&](QWidget* w) {
                    auto* list = dynamic_cast<QtDialogWindow*>(w);
                    ASSERT_NE(list, nullptr);
                    // The delete command: a button, or on the keypad an item of the soft keys' menu.
                    EXPECT_EQ(Visit("delete-question",
                                    [list] {
                                      if (QWidget* button = list->ControlWidget(1008)) {
                                        qobject_cast<QPushButton*>(button)->click();
                                      } else {
                                        ChooseSoftKeyItem(list, 1011);
                                      }
                                    }),
                              1);
                    list->reject();
                  }),
            1);

  // The progress box of a package's unpacking (zeros that take seconds to
  // write), closed as the close button closes it: nothing of it is left.
  const std::string package = run.home.Path() + "lesson-with-a-long-name-of-many-words.lrp";
  ASSERT_TRUE(test::WriteSparsePackage(package, {{"unpacked.lrx", DemoFablesCourseware().Build()}},
                                       {{"unpacked.mp3", 1u << 30}}));
  EXPECT_EQ(Visit("unpacking", [&] { OpenPathOrReport(&app, package); }), 1);
  EXPECT_FALSE(fs::exists(run.library + "unpacked.mp3")) << tag_;

  open("fables.lrx", kModeReading);
  EXPECT_EQ(Visit("reading-settings", command(CMD_READING_SETTINGS)), 1);
  EXPECT_EQ(Visit("chapters", command(CMD_CHAPTERS)), 1);
  EXPECT_EQ(Visit("bookmark-added", command(CMD_ADD_BOOKMARK)), 1);
  EXPECT_EQ(Visit("bookmarks", command(CMD_BOOKMARKS)), 1);
  EXPECT_EQ(Visit("search", command(CMD_SEARCH)), 1);
  open("sentences.lrx", kModeSentences);
  EXPECT_EQ(Visit("sentence-settings", command(CMD_READING_SETTINGS)), 1);
  open("listening.lrx", kModeListening);
  EXPECT_EQ(Visit("listening-settings", command(32797)), 1);
  EXPECT_EQ(Visit("listening-chapters", command(32794)), 1);
  open("exam.lrx", kModeExam);
  EXPECT_EQ(Visit("test-papers", command(32795)), 1);
  HandleCommand(&app, 32776);
  qttest::SettleEvents();
  SwitchMode(&app, kModeDictionary, 1);
  qttest::SettleEvents();
  ASSERT_EQ(app.learningMode, kModeDictionary) << tag_;
  EXPECT_EQ(Visit("why-not-found", command(40234)), 1);
  run.Stop();
  platform_ = nullptr;
}

// The look-up box shows a typed word whole in the page font of the profile
// (letters above and below the line included), inside the window.
TEST_P(DialogFit, TheLookUpBoxShowsTheTypedWordWhole) {
  const Profile& profile = *GetParam();
  tag_ = std::string(profile.program) + "-" + profile.name;
  qttest::QtProgramRun run;
  ASSERT_TRUE(test::WriteAllViewsLibrary(run.library));
  ASSERT_TRUE(run.Start(profile));
  AppContext& app = App();
  SwitchMode(&app, kModeDictionary, 1);
  qttest::SettleEvents();
  QWidget* main = run.platform->MainWidget();
  // The window's one edit box.
  std::vector<QLineEdit*> edits;
  for (QLineEdit* e : main->findChildren<QLineEdit*>())
    if (e->isVisible()) edits.push_back(e);
  ASSERT_EQ(edits.size(), 1u) << tag_;
  QLineEdit* box = edits.front();
  QTest::keyClicks(box, QStringLiteral("Jpg"));
  qttest::SettleEvents();
  EXPECT_EQ(box->text(), QStringLiteral("Jpg")) << tag_;
  EXPECT_EQ(QFontInfo(box->font()).pixelSize(), profile.headerFontPx ? profile.headerFontPx : profile.smallFontPx)
      << tag_;
  EXPECT_GE(box->height(), box->sizeHint().height()) << tag_ << ": the box is lower than its font needs";
  // The text's own area (inside the frame and margins) holds a line of the font.
  QStyleOptionFrame option;
  option.initFrom(box);
  option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  const QRect text = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
  EXPECT_GE(text.height(), box->fontMetrics().height()) << tag_ << ": the typed word is cut";
  EXPECT_TRUE(main->rect().contains(box->geometry())) << tag_;
  QImage picture = main->grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromStdString((ArtifactsFolder() / (tag_ + "-lookup-box.png")).string())));
  run.Stop();
}

INSTANTIATE_TEST_SUITE_P(Profiles, DialogFit, ::testing::ValuesIn(AllProfiles().begin(), AllProfiles().end()),
                         test::NameOfProfile());

}  // namespace
}  // namespace lrx
