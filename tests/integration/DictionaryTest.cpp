// The dictionary as the learner meets it on the fake platform: the
// dictionary mode with the look-up box, look-up in three dictionaries with
// word voices, the case variants of typed words, the look-up overlay over a
// reading page, the dictionary settings with the demo set, and the files of
// the dictionaries left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/FileIO.h"
#include "engine/TextCourseware.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/TempFiles.h"
#include "fixtures/WordIndexBuilder.h"
#include "media/WavePlayer.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/DictionaryView.h"
#include "modes/Glue.h"
#include "modes/LookupOverlay.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/fake/FakePlatform.h"
#include "shell/DictionarySettingsDialog.h"
#include "shell/MainWindow.h"
#include "shell/MenuBars.h"
#include "shell/Program.h"
#include "tests/media/AudioTestSupport.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/RunningProgram.h"

namespace lrx::test {
namespace {

HeadwordPlan Entry(const std::u16string& word, const std::u16string& meaning) {
  HeadwordPlan h;
  h.headword = word;
  h.entry.phonetic = ";Ap@l";
  h.entry.meanings = {meaning};
  h.entry.examples = {{u"I like " + word + u".", u"我喜欢。"}};
  h.entry.synonyms = {u"one", u"two", u"three", u"four"};
  return h;
}

WordIndexPlan Dictionary(const std::u16string& title, const std::vector<std::u16string>& words) {
  WordIndexPlan s;
  s.header.title = title;
  s.leafWords = 4;
  for (const auto& w : words) s.words.push_back(Entry(w, u"释义：" + w));
  return s;
}

WordIndexPlan Voices(const std::vector<std::u16string>& words) {
  WordIndexPlan s;
  s.header.kind = kKindWordVoice;
  s.header.title = u"Voices";
  s.header.encoding = 2;
  s.voice = true;
  std::uint32_t t = 0;
  for (const auto& w : words) {
    HeadwordPlan h;
    h.headword = w;
    h.startMs = t;
    t += 500;
    h.endMs = t;
    s.words.push_back(h);
  }
  return s;
}

class DictionaryTest : public ::testing::Test {
 protected:
  TempDir docs;
  TempDir data;
  std::unique_ptr<FakePlatform> fake;
  std::vector<std::string> files;

  void SetUp() override { SetCurrentProfile(PocketPcProfile()); }
  void TearDown() override { StopProgramOnFake(fake); }

  std::string Put(const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(docs.Path() + "Lexora");
    const std::string path = docs.Path() + "Lexora/" + name;
    WriteFileBytes(path, bytes);
    files.push_back(path);
    return path;
  }

  // Three dictionaries and a word-voice library (with its MP3) configured.
  void StartWithDictionaries() {
    Bytes cfg(2521, 0);
    cfg[0] = 'T';
    PutDictionarySlot(cfg, 0,
                      Put("first.lrx",
                          BuildWordIndex(Dictionary(u"第一词典", {u"apple", u"apply", u"apricot", u"banana", u"band",
                                                                  u"cherry", u"zebra"}))
                              .bytes));
    PutDictionarySlot(cfg, 1,
                      Put("second.lrx",
                          BuildWordIndex(Dictionary(u"第二词典", {u"applesauce", u"apples", u"banana"})).bytes));
    WordIndexPlan plain;
    plain.header.title = u"第三词典";
    plain.plain = true;
    HeadwordPlan h;
    h.headword = u"apple";
    h.words = {u"fruit", u"tree", u"pie"};
    plain.words = {h};
    PutDictionarySlot(cfg, 2, Put("third.lrx", BuildWordIndex(plain).bytes));
    PutDictionarySlot(cfg, 3, Put("voices.lrx", BuildWordIndex(Voices({u"apple", u"banana", u"cherry"})).bytes));
    Put("voices.mp3", SilentFrames(200));
    WriteFileBytes(data.Path() + "lrx.cfg", cfg);
    fake = StartProgramOnFake(docs.Path(), data.Path());
    ASSERT_NE(fake, nullptr);
  }

  DictionaryViewState& S() { return *App().dictionaryViewState; }
  std::u16string Selected() {
    WordCursor* c = S().cursor;
    if (!c || WordIndex::SeekWord(S().mainSlot->dictionary, c, S().selectedWord) != 1) return u"<none>";
    return std::u16string(c->headword, c->HeadwordLength());
  }
  std::u16string Headword(int slot) {
    const DictionarySlot& s = S().slots[slot];
    return s.lookup.entry ? std::u16string(S().headwords[slot]) : u"<nothing>";
  }
};

TEST_F(DictionaryTest, TypingNarrowsTheListEnterShowsTheEntriesAndTheVoicePlays) {
  StartWithDictionaries();
  AppContext& app = App();
  ASSERT_EQ(SwitchMode(&app, kModeDictionary, 1), 0);
  EXPECT_TRUE(fake->lookupEdit.exists);
  EXPECT_TRUE(fake->lookupEdit.focused);
  EXPECT_EQ(fake->menuBar.barId, 137);
  EXPECT_EQ(app.dictionaryState, 2);
  EXPECT_EQ(S().listShown, 1);
  EXPECT_EQ(Selected(), u"apple");

  // Each letter moves the list to the first headword that starts with the text.
  const std::vector<std::pair<char16_t, std::u16string>> steps = {{u'b', u"banana"},
                                                                  {u'a', u"banana"},
                                                                  {u'n', u"banana"},
                                                                  {u'd', u"band"}};
  for (const auto& [letter, expected] : steps) {
    fake->lookupEdit.Type(std::u16string(1, letter));
    EXPECT_EQ(Selected(), expected) << "after " << char(letter);
  }
  fake->lookupEdit.Press(VK_BACK);
  fake->lookupEdit.Press(VK_BACK);
  fake->lookupEdit.Press(VK_BACK);
  fake->lookupEdit.Press(VK_BACK);
  fake->lookupEdit.Type(u"appl");
  EXPECT_EQ(fake->lookupEdit.text, u"appl");
  EXPECT_EQ(Selected(), u"apple");
  fake->lookupEdit.Press(VK_DOWN);  // reaches the list as well
  EXPECT_EQ(Selected(), u"apply");
  fake->lookupEdit.Press(VK_UP);

  // Enter in the box is Enter in the view: the entry page of "apple".
  fake->lookupEdit.Press(VK_RETURN);
  ASSERT_EQ(S().listShown, 0);
  EXPECT_EQ(Headword(0), u"apple");
  EXPECT_EQ(Headword(1), u"apples");  // the other dictionaries search the typed text, any match
  EXPECT_EQ(Headword(2), u"apple");
  EXPECT_EQ(app.audioRanges.pronunciation.startMs, 0u);
  EXPECT_EQ(app.audioRanges.pronunciation.endMs, 500u);
  EXPECT_NE(app.pronunciationAudio, nullptr);
  const DictionarySlot& first = S().slots[0];
  EXPECT_EQ(first.sections[kBlockStart], 0u);
  EXPECT_EQ(first.sections[kHeadword], 1u);
  EXPECT_EQ(first.headwordLines, 1);
  EXPECT_EQ(S().slots[1].sections[kBlockStart], first.sections[kBlockEnd]);
  EXPECT_EQ(S().slots[2].sections[kPlainGrid] + 0, S().slots[2].grid1.firstLine);
  EXPECT_EQ(S().slots[2].grid1.rowCount, 1);
  EXPECT_GE(S().rowsUsed, 3);

  // The speaker shows in the header band; the pronounce command plays the voice.
  app.redrawMask = kRedrawAll;
  RenderToBackBuffer();
  const DictionaryGeometry& g = CurrentProfile().dictionary;
  EXPECT_NE(fake->backBuffer->Get(g.speakerAt.x + 20, g.speakerAt.y + 14),
            fake->backBuffer->Get(g.speakerAt.x - 30, g.speakerAt.y + 14));
  EXPECT_EQ(fake->Send({WM_COMMAND, CMD_PRONOUNCE, 0}), 0);
  EXPECT_EQ(app.playerSource, app.pronunciationAudio);
  EXPECT_EQ(GlobalPlayer().GetState(), WavePlayer::kPlaying);

  // Back: the list; back again: home, the box gone and the home bar back.
  fake->lookupEdit.Press(VK_ESCAPE);
  EXPECT_EQ(S().listShown, 1);
  EXPECT_EQ(app.learningMode, kModeDictionary);
  fake->lookupEdit.Press(VK_ESCAPE);
  EXPECT_EQ(app.learningMode, kModeHome);
  EXPECT_FALSE(fake->lookupEdit.exists);
  EXPECT_EQ(fake->menuBar.barId, 135);
  EXPECT_TRUE(fake->TakeBoxes().empty());
}

TEST_F(DictionaryTest, OnlyTheFirstDictionaryNeedsAnExactMatch) {
  StartWithDictionaries();
  AppContext& app = App();
  ASSERT_EQ(SwitchMode(&app, kModeDictionary, 1), 0);
  // "applesauce": the first dictionary has it only as "apple", a leading part.
  ASSERT_EQ(ShowWordInDictionary(&app, u"applesauce", 10, 0, 0), 0);
  EXPECT_EQ(Headword(0), u"<nothing>");
  EXPECT_EQ(Headword(1), u"applesauce");
  EXPECT_EQ(S().slots[0].sections[kBlockStart], kNoSectionLine);
  EXPECT_EQ(S().slots[1].sections[kBlockStart], 0u);
  // The others take any match: "bandage" shows the second dictionary's "banana".
  EXPECT_EQ(ShowWordInDictionary(&app, u"bandage", 7, 1, 0), 0);
  EXPECT_EQ(Headword(0), u"<nothing>");
  EXPECT_EQ(Headword(1), u"banana");
  // No dictionary takes the word: view 0 changes nothing, view 1 lists the nearest word.
  EXPECT_EQ(ShowWordInDictionary(&app, u"xylophone", 9, 0, 0), 100);
  EXPECT_EQ(S().listShown, 0);
  EXPECT_EQ(ShowWordInDictionary(&app, u"cherries", 8, 1, 0), 0);
  EXPECT_EQ(S().listShown, 1);
  EXPECT_EQ(Selected(), u"cherry");
}

TEST_F(DictionaryTest, KeysMoveTheListSelectionAndTheGridWord) {
  Bytes cfg(2521, 0);
  cfg[0] = 'T';
  std::vector<std::u16string> words;
  for (int i = 0; i < 25; ++i) words.push_back(std::u16string(u"w") + char16_t(u'a' + i));
  WordIndexPlan list = Dictionary(u"List", words);
  // One entry whose seven short synonyms make a grid of five columns: 5 + 2.
  list.words[0].entry.synonyms = {u"s1a", u"s2b", u"s3c", u"s4d", u"s5e", u"s6f", u"s7g"};
  PutDictionarySlot(cfg, 0, Put("list.lrx", BuildWordIndex(list).bytes));
  WriteFileBytes(data.Path() + "lrx.cfg", cfg);
  fake = StartProgramOnFake(docs.Path(), data.Path());
  ASSERT_NE(fake, nullptr);
  AppContext& app = App();
  ASSERT_EQ(SwitchMode(&app, kModeDictionary, 1), 0);
  const std::uint8_t linesPerPage = S().layout->linesPerPage;
  S().layout->linesPerPage = 10;
  struct Case {
    std::uint32_t top, selected;
    int key;
    int result;
    std::uint32_t topAfter, selectedAfter;
  } cases[] = {
      {10, 19, 3, 2, 20, 24},                      // page down: the selection stops at the last word
      {20, 24, 3, 0, 20, 24},                      // no page below
      {3, 5, 2, 2, 0, 0},                          // page up: neither goes below 0
      {0, 0, 2, 0, 0, 0},     {0, 0, 0, 0, 0, 0},  // up at the first word
      {0, 24, 1, 0, 0, 24},                        // down at the last word
      {0, 9, 1, 2, 1, 10},                         // down past the page scrolls a line
      {5, 5, 0, 2, 4, 4},                          // up above the page scrolls a line
  };
  for (const Case& c : cases) {
    S().topWord = c.top;
    S().selectedWord = c.selected;
    EXPECT_EQ(DictionaryView::Key(&app, c.key), c.result) << c.top << "/" << c.selected << " key " << c.key;
    EXPECT_EQ(S().topWord, c.topAfter);
    EXPECT_EQ(S().selectedWord, c.selectedAfter);
  }

  S().layout->linesPerPage = linesPerPage;
  S().topWord = 0;
  S().selectedWord = 0;
  ASSERT_EQ(DictionaryView::Key(&app, 4), 2);  // the entry of "wa"
  ASSERT_EQ(S().listShown, 0);
  const WordGrid& grid = S().slots[0].grid1;
  ASSERT_EQ(grid.columns, 5);
  ASSERT_EQ(grid.rowCount, 2);
  app.redrawMask = kRedrawAll;
  RenderToBackBuffer();
  auto at = [&] {
    return std::make_pair(static_cast<int>(S().currentRow), static_cast<int>(S().rows[S().currentRow].selected));
  };
  EXPECT_EQ(at(), std::make_pair(0, 0));
  for (const auto& [key, row, word] :
       std::vector<std::tuple<int, int, int>>{{3, 0, 1},
                                              {3, 0, 2},
                                              {3, 0, 3},
                                              {1, 1, 1},  // down from column 4 into a row of two: its second word
                                              {0, 0, 1},
                                              {3, 0, 2},
                                              {3, 0, 3},
                                              {3, 0, 4},
                                              {3, 1, 0},     // right from the end of a row: the next row
                                              {2, 0, 4}}) {  // left from its start: back
    DictionaryView::Key(&app, key);
    RenderToBackBuffer();
    EXPECT_EQ(at(), std::make_pair(row, word)) << "key " << key;
  }
  // Enter on a grid word looks it up; no dictionary has "s5e": the list at its nearest word.
  EXPECT_EQ(DictionaryView::Key(&app, 4), 2);
  EXPECT_EQ(std::u16string(S().keptText), u"s5e");
  EXPECT_EQ(S().listShown, 1);
}

// The word list's arrows say whether words lie above and below the list's
// page (as their taps do), whatever the entry page laid out last held, on
// every profile.
TEST_F(DictionaryTest, TheWordListArrowsShowWhetherWordsLieAboveAndBelow) {
  std::vector<std::u16string> words;
  for (int i = 0; i < 60; ++i)
    words.push_back(std::u16string(u"w") + char16_t(u'a' + i / 26) + char16_t(u'a' + i % 26));
  WordIndexPlan list = Dictionary(u"List", words);
  list.words[0].entry.meanings.assign(40, u"一个很长的释义");  // an entry page longer than the list
  for (const Profile* profile : AllProfiles()) {
    SCOPED_TRACE(std::string(profile->program) + " " + profile->name);
    Bytes cfg(2521, 0);
    cfg[0] = 'T';
    PutDictionarySlot(cfg, 0, Put("list.lrx", BuildWordIndex(list).bytes));
    WriteFileBytes(data.Path() + "lrx.cfg", cfg);
    fake = StartProgramOnFake(docs.Path(), data.Path(), *profile);
    ASSERT_NE(fake, nullptr);
    AppContext& app = App();
    ASSERT_EQ(SwitchMode(&app, kModeDictionary, 1), 0);
    ASSERT_EQ(S().listShown, 1);
    // Which of the two arrows the list's page shows: {up, down}.
    auto arrows = [&] {
      app.redrawMask = kRedrawAll;
      RenderToBackBuffer();
      const LineLayout* layout = S().layout;
      const int cell = app.scrollArrows.height;
      const Surface& strip = app.scrollArrows.picture->Bitmap();
      const Surface& s = *fake->backBuffer;
      const int x = ScrollArrowColumn(&app, layout, cell);
      auto drawn = [&](int y, int cellX) {
        for (int dy = 0; dy < cell; ++dy)
          for (int dx = 0; dx < cell; ++dx)
            if (s.Get(x + dx, y + dy) != strip.Get(cellX + dx, dy)) return false;
        return true;
      };
      return std::make_pair(drawn(layout->top, 0), drawn(ScrollArrowBottom(&app, layout) - cell, cell));
    };
    const std::uint32_t perPage = S().layout->linesPerPage;
    ASSERT_LT(2 * perPage, words.size());
    auto walk = [&](const char* when) {
      SCOPED_TRACE(when);
      S().topWord = 0;
      S().selectedWord = 0;
      EXPECT_EQ(arrows(), std::make_pair(false, true)) << "the first page";
      ASSERT_EQ(DictionaryView::Key(&app, 3), 2);
      EXPECT_EQ(arrows(), std::make_pair(true, true)) << "the second page";
      while (DictionaryView::Key(&app, 3) == 2) {
      }
      ASSERT_GE(S().topWord + perPage, words.size());
      EXPECT_EQ(arrows(), std::make_pair(true, false)) << "the last page";
    };
    walk("the list as the mode opens");
    S().topWord = 0;
    S().selectedWord = 0;
    ASSERT_EQ(DictionaryView::Key(&app, 4), 2);  // the long entry of "waa"
    ASSERT_EQ(S().listShown, 0);
    RenderToBackBuffer();
    ASSERT_GT(S().layout->lineCount, 2 * perPage);
    ASSERT_EQ(DictionaryView::Command(&app, CMD_WORD_LIST), 2);
    ASSERT_EQ(S().listShown, 1);
    walk("after the long entry");
    StopProgramOnFake(fake);
  }
}

TEST_F(DictionaryTest, TypedWordsAreLookedUpInTheirCaseVariant) {
  Bytes cfg(2521, 0);
  cfg[0] = 'T';
  PutDictionarySlot(cfg, 0,
                    Put("names.lrx",
                        BuildWordIndex(Dictionary(u"Names", {u"London", u"apple", u"lion", u"Zurich"})).bytes));
  WriteFileBytes(data.Path() + "lrx.cfg", cfg);
  fake = StartProgramOnFake(docs.Path(), data.Path());
  ASSERT_NE(fake, nullptr);
  AppContext& app = App();
  ASSERT_EQ(SwitchMode(&app, kModeDictionary, 1), 0);
  struct Case {
    const char16_t* typed;
    const char16_t* kept;
    const char16_t* selected;
  } cases[] = {
      {u"APPLE", u"apple", u"apple"},     // capitals: small letters
      {u"london", u"London", u"London"},  // small letters: a capital first letter
      {u"Lion", u"lion", u"lion"},        // a capital first letter: small letters
      {u"apple", u"apple", u"apple"},     // found as typed
      {u"a1", u"a1", u"apple"},           // not only letters: no variant
      {u"Q", u"Q", u"Zurich"},            // one letter: no variant; the nearest headword after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    LookupTypedText(&app, c.typed, static_cast<int>(std::char_traits<char16_t>::length(c.typed)));
    EXPECT_EQ(std::u16string(S().keptText), c.kept);
    EXPECT_EQ(Selected(), c.selected);
  }
}

TEST_F(DictionaryTest, OverlayOverAReadingPageReturnsToTheSamePlace) {
  StartWithDictionaries();
  AppContext& app = App();
  TextCoursewareBuilder book = DemoFablesCourseware();
  const std::string path = Put("fables.lrx", book.Build());
  CoursewareRef ref;
  ref.kind = 1;
  const std::u16string p = FromUtf8(path);
  std::copy(p.begin(), p.end(), ref.path);
  ref.pathLength = static_cast<std::uint8_t>(p.size());
  ASSERT_EQ(SwitchMode(&app, kModeReading, 0), 0);
  ASSERT_EQ(OpenCourseware(&app, &ref, 0), 0);
  // A page further on, a reading line below the top, and a word selected.
  fake->KeyDown(VK_RIGHT);
  fake->KeyDown(VK_DOWN);
  fake->KeyDown(VK_DOWN);
  fake->Send({WM_COMMAND, CMD_LOOKUP_TOGGLE, 0});
  fake->KeyDown(VK_RIGHT);
  const ModeHandlers before = app.handlers;
  const LineLayout page = app.mainPage;
  const WordSpans word = ReadingState(&app).selectedWord;
  app.audioRanges.current = AudioSegment{1234, 5678};
  app.audioRanges.lastPositionMs = 2000;
  const std::uint8_t drop = app.bitmapFont.dropTrailingControl;

  fake->KeyDown(VK_RETURN);  // the selected word is looked up
  ASSERT_EQ(app.lookupOverlayState, 2);
  EXPECT_EQ(app.handlers.Paint, &DictionaryView::Paint);
  EXPECT_EQ(app.handlers.Tick, before.Tick);
  EXPECT_EQ(app.handlers.AudioEvent, before.AudioEvent);
  EXPECT_TRUE(fake->lookupEdit.exists);
  EXPECT_FALSE(fake->lookupEdit.text.empty());
  EXPECT_EQ(app.bitmapFont.dropTrailingControl, 0);
  EXPECT_EQ(app.learningMode, kModeReading);

  fake->lookupEdit.Press(VK_RETURN);  // the entry page of the listed word
  EXPECT_EQ(S().listShown, 0);
  fake->lookupEdit.Press(VK_ESCAPE);  // back to the list
  EXPECT_EQ(app.lookupOverlayState, 2);
  EXPECT_EQ(S().listShown, 1);
  fake->lookupEdit.Press(VK_ESCAPE);  // and out
  EXPECT_EQ(app.lookupOverlayState, 0);
  EXPECT_FALSE(fake->lookupEdit.exists);
  EXPECT_EQ(fake->menuBar.barId, 133);

  // Every handler, the page, the word and the audio ranges as they were.
  EXPECT_EQ(app.handlers.Init, before.Init);
  EXPECT_EQ(app.handlers.Paint, before.Paint);
  EXPECT_EQ(app.handlers.Key, before.Key);
  EXPECT_EQ(app.handlers.Tick, before.Tick);
  EXPECT_EQ(app.handlers.AudioEvent, before.AudioEvent);
  EXPECT_EQ(app.handlers.CoursewareChanged, before.CoursewareChanged);
  EXPECT_EQ(app.handlers.Command, before.Command);
  EXPECT_EQ(app.handlers.MenuState, before.MenuState);
  EXPECT_EQ(app.handlers.Tap, before.Tap);
  EXPECT_EQ(app.mainPage.firstVisible, page.firstVisible);
  EXPECT_EQ(app.mainPage.cursorLine, page.cursorLine);
  EXPECT_EQ(app.mainPage.lineCount, page.lineCount);
  EXPECT_EQ(ReadingState(&app).selectedWord.line, word.line);
  EXPECT_EQ(ReadingState(&app).selectedWord.currentWord, word.currentWord);
  EXPECT_EQ(app.audioRanges.current.startMs, 1234u);
  EXPECT_EQ(app.audioRanges.current.endMs, 5678u);
  EXPECT_EQ(app.audioRanges.lastPositionMs, 2000u);
  EXPECT_EQ(app.audioRanges.pronunciation.endMs, 0u);
  EXPECT_EQ(app.bitmapFont.dropTrailingControl, drop);
  EXPECT_EQ(app.bitmapFont.rotation, 0);
}

TEST_F(DictionaryTest, DictionaryFilesAreOnlyReadAndKindsAreChecked) {
  StartWithDictionaries();
  std::vector<Bytes> before;
  for (const auto& f : files) before.push_back(ReadFileBytes(f));
  AppContext& app = App();
  ASSERT_EQ(SwitchMode(&app, kModeDictionary, 1), 0);
  fake->lookupEdit.Type(u"apple");
  fake->lookupEdit.Press(VK_RETURN);
  fake->Send({WM_COMMAND, CMD_PRONOUNCE, 0});
  fake->lookupEdit.Press(VK_DOWN);
  fake->lookupEdit.Press(VK_RETURN);
  // Another program may write the files meanwhile: nothing holds a write lock.
  for (const auto& f : files) {
    const FileHandle h = OpenFileForWriting(f);
    EXPECT_NE(h, kInvalidFile) << f;
    CloseFile(h);
  }
  SwitchMode(&app, kModeHome, 0);
  StopProgramOnFake(fake);
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(ReadFileBytes(files[i]), before[i]) << files[i];

  // A word-voice library is not taken as a dictionary, nor a dictionary as a library.
  CoursewareFile* slot = nullptr;
  CoursewareRef voices;
  voices.kind = 1;
  const std::u16string v = FromUtf8(files[3]);
  std::copy(v.begin(), v.end(), voices.path);
  voices.pathLength = static_cast<std::uint8_t>(v.size());
  EXPECT_EQ(OpenWordIndexCourseware(&slot, kDictionaryMode, &voices), 0);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(OpenWordIndexCourseware(&slot, kWordVoiceMode, &voices), 1);
  CoursewareRef dictionary = voices;
  const std::u16string d = FromUtf8(files[0]);
  std::fill(std::begin(dictionary.path), std::end(dictionary.path), 0);
  std::copy(d.begin(), d.end(), dictionary.path);
  dictionary.pathLength = static_cast<std::uint8_t>(d.size());
  EXPECT_EQ(OpenWordIndexCourseware(&slot, kWordVoiceMode, &dictionary), 0);
  EXPECT_EQ(slot, nullptr);
}

// A FIFO named in a dictionary slot, or in place of the word voices' audio,
// is refused without waiting for a writer: the dictionary mode opens with
// what can be read, and the speaker has nothing to play.
TEST_F(DictionaryTest, FifosInPlaceOfADictionaryOrTheVoicesAreRefusedWithoutWaiting) {
  Bytes cfg(2521, 0);
  cfg[0] = 'T';
  const std::string fifo = docs.Path() + "Lexora/fifo.lrx";
  std::filesystem::create_directories(docs.Path() + "Lexora");
  ASSERT_TRUE(MakeFifo(fifo));
  PutDictionarySlot(cfg, 0, fifo);
  PutDictionarySlot(cfg, 1, Put("second.lrx", BuildWordIndex(Dictionary(u"第二词典", {u"apple", u"banana"})).bytes));
  PutDictionarySlot(cfg, 3, Put("voices.lrx", BuildWordIndex(Voices({u"apple", u"banana"})).bytes));
  const std::string voicesAudio = docs.Path() + "Lexora/voices.mp3";
  ASSERT_TRUE(MakeFifo(voicesAudio));
  WriteFileBytes(data.Path() + "lrx.cfg", cfg);
  fake = StartProgramOnFake(docs.Path(), data.Path());
  ASSERT_NE(fake, nullptr);
  AppContext& app = App();

  int entered = -1;
  EXPECT_TRUE(ReturnsWithoutWaitingOn(fifo, [&] { entered = SwitchMode(&app, kModeDictionary, 1); }));
  ASSERT_EQ(entered, 0);
  EXPECT_EQ(app.learningMode, kModeDictionary);
  fake->lookupEdit.Type(u"apple");
  EXPECT_TRUE(ReturnsWithoutWaitingOn(voicesAudio, [&] { fake->lookupEdit.Press(VK_RETURN); }));
  EXPECT_EQ(S().listShown, 0);
  bool found = false;
  for (int slot = 0; slot < kDictionarySlots; ++slot) found |= Headword(slot) == u"apple";
  EXPECT_TRUE(found);
  EXPECT_EQ(app.pronunciationAudio, nullptr);
  EXPECT_TRUE(ReturnsWithoutWaitingOn(voicesAudio, [&] { fake->Send({WM_COMMAND, CMD_PRONOUNCE, 0}); }));
  EXPECT_NE(GlobalPlayer().GetState(), WavePlayer::kPlaying);
}

TEST_F(DictionaryTest, SettingsOfferTheDemoSetAndStoreTheLearnersOrder) {
  const char* built = std::getenv("LRX_BINARY_DIR");
  const std::string demo = std::string(built ? built : "") + "/demo-library/";
  for (const char* f : {"wordnet-english.lrx", "english-chinese.lrx", "word-voices.lrx"})
    if (!std::filesystem::exists(demo + f)) GTEST_SKIP() << "the demo dictionaries are not built";
  for (const char* f : {"wordnet-english.lrx", "english-chinese.lrx", "word-voices.lrx", "word-voices.mp3"})
    Put(f, ReadFileBytes(demo + f));
  Put("third.lrx", BuildWordIndex(Dictionary(u"第三词典", {u"apple"})).bytes);
  fake = std::make_unique<FakePlatform>();
  fake->documentsFolder = docs.Path();
  fake->dataFolder = data.Path();
  std::vector<std::u16string> dictionaries, voices;
  std::u16string moved;
  // The first start shows the settings: OK with the third dictionary selected
  // moves it to the top and the dialog stays; OK again stores the order.
  fake->dialogs.scripts.push_back([&](FakeDialogWindow& w) {
    dictionaries = w.Items(IDC_DICTIONARY_LIST);
    voices = w.Items(IDC_PRONUNCIATION_LIST);
    ASSERT_EQ(dictionaries.size(), 3u);
    moved = dictionaries[2];
    w.Choose(IDC_DICTIONARY_LIST, 2);
    w.PressEnter();
    EXPECT_FALSE(w.Ended());
    EXPECT_EQ(w.ItemText(IDC_DICTIONARY_LIST, 0), moved);
    EXPECT_EQ(w.SelectedItem(IDC_DICTIONARY_LIST), -1);
    w.PressEnter();
    EXPECT_TRUE(w.Ended());
  });
  char name[] = "lrxppc";
  char* argv[] = {name, nullptr};
  ASSERT_EQ(StartProgram(PocketPcProfile(), *fake, 1, argv), 0);
  EXPECT_NE(std::find(dictionaries.begin(), dictionaries.end(), u"WordNet 英英词典"), dictionaries.end());
  EXPECT_NE(std::find(dictionaries.begin(), dictionaries.end(), u"英汉小词典（示例）"), dictionaries.end());
  EXPECT_EQ(voices, std::vector<std::u16string>{u"英语单词发音库（示例）"});

  DictionarySettings* stored = LoadOrSaveDictionarySettings(&App(), nullptr, nullptr);
  ASSERT_NE(stored, nullptr);
  auto name16 = [](const CoursewareRef& r) {
    const std::u16string p(r.path, r.pathLength);
    return p.substr(p.rfind(u'/') + 1);
  };
  const std::map<std::u16string, std::u16string> fileOf = {{u"第三词典", u"third.lrx"},
                                                           {u"WordNet 英英词典", u"wordnet-english.lrx"},
                                                           {u"英汉小词典（示例）", u"english-chinese.lrx"}};
  ASSERT_TRUE(fileOf.count(moved));
  EXPECT_EQ(name16(stored->slots[0]), fileOf.at(moved));
  EXPECT_EQ(stored->slots[1].kind, 1);
  EXPECT_EQ(stored->slots[2].kind, 1);
  EXPECT_EQ(name16(stored->slots[3]), u"word-voices.lrx");
  LoadOrSaveDictionarySettings(&App(), stored, nullptr);

  // The demo set answers: "appl" lists "apple", whose voice is in the library.
  AppContext& app = App();
  fake->dialogs.scripts.push_back([&](FakeDialogWindow& w) {
    const auto items = w.Items(IDC_DICTIONARY_LIST);
    w.Choose(IDC_DICTIONARY_LIST,
             static_cast<int>(std::find(items.begin(), items.end(), u"英汉小词典（示例）") - items.begin()));
    w.PressEnter();
    w.PressEnter();
  });
  FreeDictionaryState(&app, 1);
  RunDictionarySettingsDialog(&app);
  ASSERT_EQ(SwitchMode(&app, kModeDictionary, 1), 0);
  fake->lookupEdit.Type(u"appl");
  EXPECT_EQ(Selected(), u"apple");
  fake->lookupEdit.Press(VK_RETURN);
  EXPECT_EQ(Headword(0), u"apple");
  EXPECT_NE(app.audioRanges.pronunciation.endMs, 0u);
}

// The demo English dictionary's definitions and examples are the foreign
// side of its entries, laid out at word boundaries: a line that goes on in
// the next one ends after a separator or before one, never inside a word.
TEST_F(DictionaryTest, TheDemoEnglishDictionaryWrapsItsDefinitionsAtWords) {
  const char* built = std::getenv("LRX_BINARY_DIR");
  const std::string demo = std::string(built ? built : "") + "/demo-library/wordnet-english.lrx";
  if (!std::filesystem::exists(demo)) GTEST_SKIP() << "the demo dictionaries are not built";
  Bytes cfg(2521, 0);
  cfg[0] = 'T';
  PutDictionarySlot(cfg, 0, Put("wordnet-english.lrx", ReadFileBytes(demo)));
  WriteFileBytes(data.Path() + "lrx.cfg", cfg);
  fake = StartProgramOnFake(docs.Path(), data.Path());
  ASSERT_NE(fake, nullptr);
  AppContext& app = App();
  ASSERT_EQ(SwitchMode(&app, kModeDictionary, 1), 0);
  auto separator = [](char16_t c) {
    return (c >= 0x20 && c <= 0x3F) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
  };
  int wrapped = 0;
  for (const std::u16string word : {u"radiant", u"attribute", u"anticipate", u"run"}) {
    SCOPED_TRACE(std::string(word.begin(), word.end()));
    ASSERT_EQ(ShowWordInDictionary(&app, word.data(), static_cast<int>(word.size()), 0, 0), 0);
    const DictionarySlot& slot = S().slots[0];
    ASSERT_NE(slot.lookup.entry, nullptr);
    EXPECT_EQ(slot.sections[kMeanings], kNoSectionLine);  // no text filled character by character
    const std::uint32_t first = slot.sections[kExamplesTab];
    ASSERT_NE(first, kNoSectionLine);
    std::uint32_t end = slot.sections[kBlockEnd];
    for (int s = kExamplesTab + 1; s < kBlockEnd; ++s) end = std::min(end, slot.sections[s]);
    // Where one example sentence ends and the next begins (they lie back to
    // back): a paragraph's end, not a wrap.
    const DictionaryEntry* e = slot.lookup.entry;
    std::vector<const char16_t*> ends;
    const char16_t* at = e->Text(e->sentences);
    for (int i = 0; i < e->counts[DictionaryEntry::kExamples]; ++i) ends.push_back(at += e->At(e->examplePairs)[2 * i]);
    const LineLayout* layout = S().layout;
    LineInfo line, next;
    for (std::uint32_t n = first + 1; n + 1 < end; ++n) {
      ASSERT_EQ(layout->GetLine(line, n), 1);
      ASSERT_EQ(layout->GetLine(next, n + 1), 1);
      if (line.count == 0 || next.count == 0 || line.streamB || next.text != line.text + line.count) continue;
      if (std::find(ends.begin(), ends.end(), next.text) != ends.end()) continue;
      ++wrapped;
      EXPECT_TRUE(separator(line.text[line.count - 1]) || separator(next.text[0]))
          << "line " << n << " ends in \"" << std::string(line.text, line.text + line.count) << "\"";
    }
  }
  EXPECT_GT(wrapped, 3);  // the definitions do take more than a line
}

}  // namespace
}  // namespace lrx::test
