// Text coursewares: the demo library's two, and small ones for every shape
// the reader distinguishes: pair chapters with and without audio and empty
// pairs, long texts in either stream and across several windows, 8-bit
// text, character fill, folders, bookmarks, saved positions in either stream
// and past the end, and a courseware appended to MP3 bytes.
#include "fixtures/CoursewareBuilder.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/TextCoursewareBuilder.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx;

namespace {

std::u16string Paragraphs(int n) {
  std::u16string t;
  for (int i = 0; i < n; ++i) {
    t += u"The fox saw the grapes hanging high on the vine and jumped for them again.";
    t += (i % 5 == 4) ? u"\r\r" : u"\r";
  }
  return t;
}

TextChapterData Pairs(const std::u16string& name, bool audio) {
  TextChapterData c;
  c.name = name;
  c.pairs = {{u"A crow was very thirsty.", u"一只乌鸦很渴。"},
             {u"", u""},
             {u"She found a pitcher with a little water in it.", u"她找到一个水罐。"},
             {u"Little by little does the trick.", u"积少成多。"}};
  if (audio) c.audio = {{0, 1200}, {0, 0}, {1200, 3400}, {3400, 5000}};
  return c;
}

}  // namespace

LRX_FUZZ_SEEDS(text_courseware) {
  seeds.Add("demo-fables", DemoFablesCourseware().Build());
  seeds.Add("demo-sentences", DemoSentencesCourseware().Build());

  TextCoursewareBuilder mixed;
  mixed.Chapter(Pairs(u"Crow", true)).Chapter(Pairs(u"Plain", false));
  TextChapterData longA;
  longA.name = u"Long A";
  longA.text = Paragraphs(12);
  longA.savedPosition = 400;
  mixed.Chapter(longA);
  TextChapterData longB;
  longB.name = u"Long B";
  longB.text = u"长文本。\r第二段。\r";
  longB.textInStreamB = true;
  mixed.Chapter(longB);
  mixed.bookmarks = {{0, 0}, {0, 0x80000003}, {2, 200}, {9, 1}};
  mixed.lastChapter = 2;
  mixed.contextSize = 2000;  // less than the program's record: the record stays
  seeds.Add("mixed", mixed.Build());

  TextCoursewareBuilder eightBit = mixed;
  eightBit.encoding = 2;
  eightBit.chapters.pop_back();
  seeds.Add("eight-bit", eightBit.Build());

  TextCoursewareBuilder fill = mixed;
  fill.encoding = 0x83;
  fill.chapters[0].savedPosition = 0x80000005;
  fill.chapters[1].savedPosition = 0x7FFFFFFF;
  fill.chapters[1].sentencePerParagraph = 1;
  seeds.Add("char-fill-positions", fill.Build());

  TextCoursewareBuilder sentences;
  sentences.kind = 5;
  sentences.folders = {{u"Daily", 0xFF}, {u"Travel", 0}, {u"Work", 0xFF}};
  TextChapterData a = Pairs(u"Greetings", true);
  a.folder = 0;
  TextChapterData b = Pairs(u"Airport", false);
  b.folder = 1;
  TextChapterData c = Pairs(u"Office", false);
  c.folder = 7;
  sentences.Chapter(a).Chapter(b).Chapter(c);
  seeds.Add("sentences-folders", sentences.Build());

  // A long text beyond one window of the program's record (about 32000
  // characters), in 8-bit characters, with a bookmark far into it.
  TextCoursewareBuilder window;
  window.encoding = 2;
  TextChapterData big;
  big.name = u"Beyond a window";
  for (int i = 0; big.text.size() < 40000; ++i) {
    big.text += u"Line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u" of a long text\xe9.";
    big.text += (i % 7 == 6) ? u"\r\r" : (i % 3 == 2 ? u"\r" : u" ");
  }
  window.Chapter(big).Chapter(Pairs(u"After", false));
  window.bookmarks = {{0, 36000}, {1, 0}};
  seeds.Add("long-window", window.Build());

  const test::Bytes mp3 = {0xFF, 0xFB, 0x90, 0x00, 0, 0, 0, 0};
  seeds.Add("appended", test::AppendCourseware(mp3, mixed.Build()));
}
