// Every view of every build profile in the real program on the real
// back-end (offscreen): the window as shown, soft-key strip included, is
// saved to artifacts/ in the build folder (LRX_BINARY_DIR), one picture per
// profile and view, and the turned reading displays of the 176x220 screen.
// Each picture must show the view's skin, not an empty window.
#include <gtest/gtest.h>

// Before Qt, whose "slots" it would meet as a macro.
#include "modes/ConfigFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <string>

#include "engine/FileIO.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/qt/QtPlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/ShellState.h"
#include "tests/fixtures/DemoLibrary.h"
#include "tests/fixtures/ExamCoursewareBuilder.h"
#include "tests/fixtures/ExamDemo.h"
#include "tests/fixtures/ListeningCoursewareBuilder.h"
#include "tests/fixtures/TempFiles.h"
#include "tests/fixtures/VocabularyCoursewareBuilder.h"
#include "tests/fixtures/WordIndexBuilder.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

fs::path ArtifactsFolder() {
  const char* dir = std::getenv("LRX_BINARY_DIR");
  fs::path p = fs::path(dir ? dir : ".") / "artifacts";
  fs::create_directories(p);
  return p;
}

void WriteLibrary(const std::string& library) {
  fs::create_directories(library);
  ASSERT_TRUE(DemoFablesCourseware().WriteTo(library + "fables.lrx"));
  ASSERT_TRUE(DemoSentencesCourseware().WriteTo(library + "sentences.lrx"));
  test::ListeningCoursewareSpec listening;
  for (int i = 0; i < 4; ++i) {
    test::ListeningUnitSpec u;
    u.start = static_cast<std::uint16_t>(20 * i);
    u.sentence = u"The fox jumps over the lazy dog, sentence " + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u".";
    u.translation = u"狐狸跳过了懒狗。";
    listening.units.push_back(u);
  }
  listening.chapters = {{u"Unit one", 0}};
  ASSERT_TRUE(test::WriteFileBytes(library + "listening.lrx", test::BuildListeningCourseware(listening)));
  ASSERT_TRUE(test::WriteFileBytes(
      library + "exam.lrx",
      test::BuildExamCourseware(test::ExamDemoCourseware(test::Bytes{1, 2, 3}, 100, {0, 50, 100, 150}))));
  test::VocabularyCoursewareSpec words;
  words.words = test::NumberedWords(8);
  ASSERT_TRUE(test::WriteFileBytes(library + "words.lrx", test::BuildVocabularyCourseware(words).bytes));
  test::WordIndexSpec dictionary;
  dictionary.header.title = u"词典";
  dictionary.leafWords = 4;
  for (const char16_t* w : {u"apple", u"banana", u"cherry"}) {
    test::HeadwordSpec h;
    h.headword = w;
    h.entry.meanings = {u"释义"};
    dictionary.words.push_back(h);
  }
  ASSERT_TRUE(test::WriteFileBytes(library + "dictionary.lrx", test::BuildWordIndex(dictionary).bytes));
}

// Not a first start: a settings file naming the dictionary.
void WriteSettings(const std::string& data, const std::string& dictionary) {
  fs::create_directories(data);
  test::Bytes cfg(2521, 0);
  cfg[0] = 'T';
  const std::u16string p = FromUtf8(dictionary);
  cfg[kDictionarySettingsOffset] = 1;
  cfg[kDictionarySettingsOffset + 1] = static_cast<std::uint8_t>(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    cfg[kDictionarySettingsOffset + 4 + 2 * i] = static_cast<std::uint8_t>(p[i] & 0xFF);
    cfg[kDictionarySettingsOffset + 5 + 2 * i] = static_cast<std::uint8_t>(p[i] >> 8);
  }
  ASSERT_TRUE(test::WriteFileBytes(data + "lrx.cfg", cfg));
}

void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ViewScreenshots : public ::testing::TestWithParam<const Profile*> {};

TEST_P(ViewScreenshots, EveryViewIsShownAndSaved) {
  const Profile& profile = *GetParam();
  const std::string tag = std::string(profile.program) + "-" + profile.name;
  test::TempDir home;
  const std::string library = home.Path() + "Documents/Lexora/";
  const std::string data = home.Path() + "config/lrx/";
  WriteLibrary(library);
  WriteSettings(data, library + "dictionary.lrx");
  setenv("XDG_CONFIG_HOME", (home.Path() + "config").c_str(), 1);
  setenv("LRX_DOCUMENTS_DIR", (home.Path() + "Documents").c_str(), 1);
  setenv("LRX_AUTO_ANSWER", "no", 1);

  SetCurrentProfile(profile);
  {
    QtPlatform platform;
    std::string program = profile.program;
    char* argv[] = {program.data(), nullptr};
    ASSERT_EQ(StartProgram(profile, platform, 1, argv), 0);
    QWidget* window = platform.MainWidget();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    AppContext& app = App();
    const fs::path out = ArtifactsFolder();

    auto shoot = [&](const std::string& view) {
      app.redrawMask = kRedrawAll;
      RenderToBackBuffer();
      platform.Invalidate();
      Settle();
      const QImage shot = window->grab().toImage();
      // Drawn: a good part of the window differs from its commonest colour.
      std::map<QRgb, int> colours;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ++colours[shot.pixel(x, y)];
      int commonest = 0;
      for (const auto& [colour, n] : colours) commonest = std::max(commonest, n);
      const int area = shot.width() * shot.height();
      EXPECT_GT(area - commonest, area / 20) << tag << " " << view << ": an empty window";
      const fs::path file = out / (tag + "-" + view + ".png");
      EXPECT_TRUE(shot.save(QString::fromStdString(file.string()))) << file;
    };
    auto open = [&](const char* name, int mode) {
      EXPECT_EQ(OpenPathOrReport(&app, FromUtf8(library + name).c_str(), 0), 1) << tag << " " << name;
      Settle();
      EXPECT_EQ(app.learningMode, mode) << tag << " " << name;
    };

    shoot("home");
    open("fables.lrx", kModeReading);
    shoot("reading");
    if (profile.rotation) {
      for (int id : {CMD_DISPLAY_FULL_SCREEN, CMD_DISPLAY_TURNED_LEFT, CMD_DISPLAY_TURNED_RIGHT}) {
        HandleCommand(&app, id);
        shoot(id == CMD_DISPLAY_FULL_SCREEN ? "reading-full-screen"
                                            : (id == CMD_DISPLAY_TURNED_LEFT ? "reading-turned-left" : "reading-turned-right"));
      }
      HandleCommand(&app, CMD_DISPLAY_NORMAL);
    }
    open("sentences.lrx", kModeSentences);
    shoot("sentences");
    open("listening.lrx", kModeListening);
    shoot("listening");
    open("words.lrx", kModeVocabulary);
    shoot("vocabulary");
    open("exam.lrx", kModeExam);
    shoot("exam");
    HandleCommand(&app, 32776);
    Settle();
    SwitchMode(&app, kModeDictionary, 1);
    Settle();
    EXPECT_EQ(app.learningMode, kModeDictionary) << tag;
    shoot("dictionary");

    window->close();
    QElapsedTimer t;
    t.start();
    while (Shell().started && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(Shell().started);
    SetPlatform(nullptr);
  }
  SetCurrentProfile(PocketPcProfile());
  unsetenv("LRX_AUTO_ANSWER");
  unsetenv("LRX_DOCUMENTS_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

INSTANTIATE_TEST_SUITE_P(Profiles, ViewScreenshots, ::testing::ValuesIn(AllProfiles().begin(), AllProfiles().end()),
                         [](const auto& info) {
                           std::string n = std::string(info.param->program) + "_" + info.param->name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace lrx
