// The settings dialogs of the keypad programs driven by the keypad alone, in
// the real program on the real back-end (offscreen), on every Smartphone
// profile: Up and Down reach every field in turn (a list passes them on at its
// ends), Left and Right change a spin list's value and a check box, and the
// soft key (or the action key) stores what was changed, in the program and in
// "lrx.cfg".
// The program's headers come before Qt's: Qt defines "slots" as a macro.
#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/TempFiles.h"
#include "fixtures/WordIndexBuilder.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/CoursewareRef.h"
#include "modes/Glue.h"
#include "modes/ListeningView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <string>
#include <vector>

#include "platform/qt/QtMenuBarHost.h"
#include "tests/qt/QtDialogTestSupport.h"
#include "tests/qt/QtProgramRun.h"
#include "tests/support/ProfileTestName.h"

namespace lrx {
namespace {

using namespace qttest;

// A key of the keypad, to the field that has the focus (the dialog when none),
// as the window system delivers it.
void Key(QtDialogWindow* dialog, int key) {
  QWidget* to = dialog->focusWidget();
  QTest::keyClick(to ? to : dialog, static_cast<Qt::Key>(key));
}

std::vector<std::uint8_t> StoredModeSettings(const std::string& cfg, int mode) {
  const test::Bytes bytes = test::ReadFileBytes(cfg);
  const std::size_t at = kModeSettingsOffset + 12 * static_cast<std::size_t>(mode);
  if (bytes.size() < at + 12) return {};
  return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(at + 12));
}

std::string StoredDictionarySlot(const std::string& cfg, int slot) {
  const test::Bytes bytes = test::ReadFileBytes(cfg);
  const std::size_t at = kDictionarySettingsOffset + kDictionarySlotBytes * static_cast<std::size_t>(slot);
  if (bytes.size() < at + kCoursewareRefBytes) return {};
  CoursewareRef ref;
  ReadStoredCoursewareRef(bytes.data() + at, &ref);
  return ToUtf8(std::u16string_view(ref.path, ref.pathLength));
}

test::Bytes Dictionary(const std::u16string& title) {
  test::WordIndexPlan s;
  s.header.title = title;
  s.leafWords = 4;
  for (const char16_t* w : {u"apple", u"banana"}) {
    test::HeadwordPlan h;
    h.headword = w;
    h.entry.meanings = {u"释义"};
    s.words.push_back(h);
  }
  return test::BuildWordIndex(s).bytes;
}

test::Bytes Voices(const std::u16string& title) {
  test::WordIndexPlan s;
  s.header.kind = kKindWordVoice;
  s.header.title = title;
  s.header.encoding = 2;
  s.voice = true;
  for (const char16_t* w : {u"apple", u"banana"}) {
    test::HeadwordPlan h;
    h.headword = w;
    h.startMs = s.words.empty() ? 0 : 500;
    h.endMs = h.startMs + 500;
    s.words.push_back(h);
  }
  return test::BuildWordIndex(s).bytes;
}

class KeypadDialogs : public ::testing::TestWithParam<const Profile*> {
 protected:
  void SetUp() override {
    EnsureApplication();
    tag = std::string(GetParam()->program) + "-" + GetParam()->name;
    ASSERT_TRUE(test::WriteAllViewsLibrary(run.library));
  }
  QtProgramRun run;
  std::string tag;
};

TEST_P(KeypadDialogs, ReadingSettingsAreReachedAndChangedWithTheArrowsAndStored) {
  ASSERT_TRUE(run.Start(*GetParam()));
  ASSERT_TRUE(run.Open("fables.lrx"));
  AppContext& app = App();
  const ModeSettings before = app.modeSettings;
  bool shown = false;
  WhenShown([&](QtDialogWindow* w) {
    shown = true;
    // From the top: line spacing, background, foreign text, Chinese text,
    // reading line, large font; each one step on, then the next.
    for (int id : {1003, 1000, 1001, 1002, 1005, 1004}) {
      EXPECT_EQ(w->FocusedControl(), id) << tag;
      Key(w, Qt::Key_Right);
      Key(w, Qt::Key_Down);
    }
    EXPECT_EQ(w->FocusedControl(), 1003) << tag << ": Down from the last field goes round to the first";
    Key(w, Qt::Key_Up);
    EXPECT_EQ(w->FocusedControl(), 1004) << tag;
    Key(w, Qt::Key_Down);
    Key(w, Qt::Key_Left);  // the line spacing back two steps
    Key(w, Qt::Key_Left);
    Key(w, Qt::Key_F1);  // "确认"
  });
  HandleCommand(&app, CMD_READING_SETTINGS);
  ASSERT_TRUE(shown) << tag;
  const std::uint8_t* b = before.bytes;
  const std::vector<std::uint8_t> expected = {static_cast<std::uint8_t>((b[2] + 5) % 6),
                                              static_cast<std::uint8_t>(b[4] ? 0 : 1),
                                              static_cast<std::uint8_t>((b[6] + 1) % 7),
                                              static_cast<std::uint8_t>((b[7] + 1) % 7),
                                              static_cast<std::uint8_t>((b[8] + 1) % 7),
                                              static_cast<std::uint8_t>((b[9] + 1) % 7)};
  for (const auto& [bytes, where] :
       {std::pair{std::vector<std::uint8_t>(app.modeSettings.bytes, app.modeSettings.bytes + 12), "in the program"},
        std::pair{StoredModeSettings(run.data + "lrx.cfg", kModeReading), "in lrx.cfg"}}) {
    ASSERT_EQ(bytes.size(), 12u) << tag << " " << where;
    EXPECT_EQ((std::vector<std::uint8_t>{bytes[2], bytes[4], bytes[6], bytes[7], bytes[8], bytes[9]}), expected)
        << tag << " " << where;
  }
}

TEST_P(KeypadDialogs, ListeningSettingsAreReachedAndChangedWithTheArrowsAndStored) {
  ASSERT_TRUE(run.Start(*GetParam()));
  ASSERT_TRUE(run.Open("listening.lrx"));
  AppContext& app = App();
  const ModeSettings before = app.modeSettings;
  bool shown = false;
  WhenShown([&](QtDialogWindow* w) {
    shown = true;
    // From the top: large font, plays, pause, speed, hidden words.
    for (int id : {1004, 1016, 1017, 1018, 1015}) {
      EXPECT_EQ(w->FocusedControl(), id) << tag;
      Key(w, Qt::Key_Right);
      Key(w, Qt::Key_Down);
    }
    EXPECT_EQ(w->FocusedControl(), 1004) << tag;
    Key(w, Qt::Key_Up);
    Key(w, Qt::Key_Left);  // the hidden words back one step: as they were
    Key(w, Qt::Key_F1);
  });
  HandleCommand(&app, 32797);
  ASSERT_TRUE(shown) << tag;
  const std::uint8_t* b = before.bytes;
  std::vector<std::uint8_t> expected(b, b + 12);
  expected[kSetLargeFont] = b[kSetLargeFont] ? 0 : 1;
  expected[kSetExtraPlays] = static_cast<std::uint8_t>((b[kSetExtraPlays] + 1) % 10);
  expected[kSetPause] = static_cast<std::uint8_t>((b[kSetPause] + 1) % 20);
  expected[kSetSpeed] = static_cast<std::uint8_t>((b[kSetSpeed] + 1) % 5);
  for (const auto& [bytes, where] :
       {std::pair{std::vector<std::uint8_t>(app.modeSettings.bytes, app.modeSettings.bytes + 12), "in the program"},
        std::pair{StoredModeSettings(run.data + "lrx.cfg", kModeListening), "in lrx.cfg"}}) {
    ASSERT_EQ(bytes.size(), 12u) << tag << " " << where;
    for (int i : {kSetLargeFont, kSetExtraPlays, kSetPause, kSetSpeed, kSetHiddenTenths})
      EXPECT_EQ(bytes[i], expected[i]) << tag << " " << where << " byte " << i;
  }
}

TEST_P(KeypadDialogs, DictionarySettingsReachThePronunciationListAndStoreTheChoices) {
  ASSERT_TRUE(test::WriteFileBytes(run.library + "second.lrx", Dictionary(u"第二词典")));
  ASSERT_TRUE(test::WriteFileBytes(run.library + "voices-a.lrx", Voices(u"发音甲")));
  ASSERT_TRUE(test::WriteFileBytes(run.library + "voices-b.lrx", Voices(u"发音乙")));
  ASSERT_TRUE(run.Start(*GetParam()));
  AppContext& app = App();
  std::u16string dictionary, voices;
  int runs = 0;
  WhenShown([&](QtDialogWindow* w) {
    ++runs;
    ASSERT_EQ(w->ItemCount(1010), 2) << tag;
    ASSERT_EQ(w->ItemCount(1011), 2) << tag;
    EXPECT_EQ(w->FocusedControl(), 1010) << tag;
    Key(w, Qt::Key_Up);  // from the list's first row up to the pronunciation list
    EXPECT_EQ(w->FocusedControl(), 1011) << tag << ": Up from the list's first row";
    Key(w, Qt::Key_Right);
    EXPECT_EQ(w->SelectedItem(1011), 1) << tag;
    voices = w->ItemText(1011, 1);
    Key(w, Qt::Key_Down);
    EXPECT_EQ(w->FocusedControl(), 1010) << tag;
    Key(w, Qt::Key_Down);  // the list's second row
    EXPECT_EQ(w->FocusedControl(), 1010) << tag;
    EXPECT_EQ(w->SelectedItem(1010), 1) << tag;
    dictionary = w->ItemText(1010, 1);
    Key(w, Qt::Key_Return);  // the dictionary to the top; the dialog stays
    EXPECT_EQ(w->ItemText(1010, 0), dictionary) << tag;
    EXPECT_FALSE(w->Ended()) << tag;
    Key(w, Qt::Key_Return);  // stored
    EXPECT_TRUE(w->Ended()) << tag;
  });
  HandleCommand(&app, 32773);
  ASSERT_EQ(runs, 1) << tag;
  EXPECT_EQ(dictionary, u"第二词典") << tag;
  const std::string voicesFile = voices == u"发音甲" ? "voices-a.lrx" : "voices-b.lrx";
  EXPECT_EQ(StoredDictionarySlot(run.data + "lrx.cfg", 0), run.library + "second.lrx") << tag;
  EXPECT_EQ(StoredDictionarySlot(run.data + "lrx.cfg", 1), run.library + "dictionary.lrx") << tag;
  EXPECT_EQ(StoredDictionarySlot(run.data + "lrx.cfg", kPronunciationSlot), run.library + voicesFile) << tag;
}

// The field with the focus shows it from the start: the dialog looks the
// same at open as after Down and Up have moved the focus away and back.
TEST_P(KeypadDialogs, TheFocusedFieldShowsItsFocusAtOpen) {
  ASSERT_TRUE(run.Start(*GetParam()));
  ASSERT_TRUE(run.Open("fables.lrx"));
  bool shown = false;
  WhenShown([&](QtDialogWindow* w) {
    shown = true;
    SettleEvents();
    QWidget* field = w->focusWidget();
    ASSERT_NE(field, nullptr) << tag;
    const QImage atOpen = field->grab().toImage();
    Key(w, Qt::Key_Down);
    Key(w, Qt::Key_Up);
    SettleEvents();
    EXPECT_EQ(w->focusWidget(), field) << tag;
    const QImage afterKeys = field->grab().toImage();
    EXPECT_EQ(afterKeys, atOpen) << tag << ": the focus shows only after a key";
    Key(w, Qt::Key_Escape);
  });
  HandleCommand(&App(), CMD_READING_SETTINGS);
  EXPECT_TRUE(shown) << tag;
}

// A message box covers the window as the dialogs do and is answered from the
// soft keys below it: "确定" (F1 or Enter), or "是" (F1, Enter) and "否" (F2,
// Back).
TEST_P(KeypadDialogs, MessageBoxesAreAnsweredFromTheSoftKeys) {
  ASSERT_TRUE(run.Start(*GetParam()));
  ASSERT_TRUE(run.Open("fables.lrx"));
  struct Case {
    int type;  // of ShowMessageBox
    Qt::Key key;
    bool yes;
  } cases[] = {{0, Qt::Key_F1, false},    {0, Qt::Key_Return, false}, {0, Qt::Key_Escape, false}, {2, Qt::Key_F1, true},
               {2, Qt::Key_Return, true}, {2, Qt::Key_F2, false},     {2, Qt::Key_Escape, false}};
  for (const Case& c : cases) {
    const std::string what = tag + " type " + std::to_string(c.type) + " key " + std::to_string(c.key);
    int seen = 0;
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      auto* box = qobject_cast<QtMessageBoxWindow*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      poll->stop();
      ++seen;
      SettleEvents();
      QWidget* main = run.window;
      EXPECT_EQ(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()),
                QRect(main->mapToGlobal(QPoint(0, 0)), main->size()))
          << what << ": not over the whole window";
      QPushButton* left = box->LeftSoftKey();
      ASSERT_NE(left, nullptr) << what;
      EXPECT_EQ(left->text(), QString::fromUtf8(c.type == 2 ? "是" : "确定")) << what;
      if (c.type == 2) {
        ASSERT_NE(box->RightSoftKey(), nullptr) << what;
        EXPECT_EQ(box->RightSoftKey()->text(), QString::fromUtf8("否")) << what;
      } else {
        EXPECT_EQ(box->RightSoftKey(), nullptr) << what;
      }
      // The keys lie along the bottom, in the band of the window's own.
      const QRect key(left->mapTo(box, QPoint(0, 0)), left->size());
      EXPECT_GE(key.top(), box->height() - QtMenuBarHost::BandHeightOf(main)) << what;
      EXPECT_LE(key.bottom(), box->height()) << what;
      QWidget* to = QApplication::focusWidget();
      QPointer<QtMessageBoxWindow> still(box);
      QTest::keyClick(to ? to : box, c.key);
      EXPECT_FALSE(still && still->isVisible()) << what << ": the key did not answer the box";
      QTimer::singleShot(3000, [still] {
        if (still && still->isVisible()) still->done(-2);
      });
    });
    poll->start();
    const bool answer = ShowMessageBox(u"书签添加成功!", c.type);
    delete poll;
    EXPECT_EQ(seen, 1) << what;
    EXPECT_EQ(answer, c.yes) << what;
  }
}

std::vector<const Profile*> KeypadProfiles() {
  std::vector<const Profile*> keypad;
  for (const Profile* p : AllProfiles())
    if (p->smartphone) keypad.push_back(p);
  return keypad;
}

INSTANTIATE_TEST_SUITE_P(Profiles, KeypadDialogs, ::testing::ValuesIn(KeypadProfiles()), test::NameOfProfile());

}  // namespace
}  // namespace lrx
