#pragma once
// Reader of the two text courseware kinds: reading coursewares (kind 2) and
// sentence coursewares (kind 5). Text is divided into chapters: pair chapters
// (sentence pairs, optionally with audio ranges) and long-text chapters (one
// text read through a window). The reader keeps exactly one chapter in the
// open CoursewareFile's reader area, lays it out into the page LineLayout,
// converts between lines and TextPosition values, keeps the bookmarks, runs
// text searches and builds the contents tree, and writes the learner's
// position of each chapter and the state block back into the file.
//
// Every value read from the file is checked before use: a state block whose
// counts do not fit is never written back, a chapter whose sizes or sums do
// not agree is refused, bookmarks pointing past the last chapter are ignored,
// and saved positions past the end of a text are clamped.
#include <cstddef>
#include <cstdint>

#include "engine/CoursewareFile.h"
#include "engine/LineLayout.h"

namespace lrx {

class TextMeasurer;
struct AudioSegment;

// Bits 0-30: character offset in a stream; bit 31: stream B (translation).
using TextPosition = std::uint32_t;
constexpr TextPosition kStreamBBit = 0x80000000u;
constexpr TextPosition kPositionOffsetMask = 0x7FFFFFFFu;

constexpr std::uint8_t kNoChapter = 0xFF;
constexpr std::uint8_t kTopFolder = 0xFF;
constexpr int kMaxBookmarks = 100;

// The 508-byte state block, exactly as stored at data offset 0.
struct TextCoursewareState {
  std::uint8_t lastChapter;       // while open: the current chapter
  std::uint8_t bookmarkCount;     // at most 100
  std::uint8_t chapterCount;      // N
  std::uint8_t nameChars;         // T, total characters of the chapter names
  std::uint16_t folderCount;      // A
  std::uint16_t folderNameChars;  // B
  std::uint8_t bookmarkChapter[kMaxBookmarks];
  std::uint32_t bookmarkPosition[kMaxBookmarks];
};
static_assert(sizeof(TextCoursewareState) == 508);
static_assert(offsetof(TextCoursewareState, bookmarkPosition) == 108);

// One 24-byte chapter record, exactly as stored at data offset 508 + 24i.
struct ChapterEntry {
  std::uint32_t savedPosition;
  std::uint8_t sentencePerParagraph;
  std::uint8_t nameLength;
  std::uint8_t folder;
  std::uint8_t hasAudioTable;
  std::uint32_t pairCount;  // 0: long-text chapter
  std::uint32_t streamAChars;
  std::uint32_t streamBChars;
  std::uint32_t dataOffset;  // counted from the header, not from the data area
};
static_assert(sizeof(ChapterEntry) == 24);

// Window over the text of a long-text chapter; first record of the buffer.
struct TextWindow {
  std::uint8_t reachesEnd;
  std::uint8_t spare[3];
  std::uint32_t firstChar;
  std::uint32_t charCount;
  std::uint32_t charsAt;  // reader-area offset of the window's characters
};
static_assert(sizeof(TextWindow) == 16);

// The reader's fields at the start of the reader area. Positions inside the
// area are kept as offsets from its start, so that the record has the size
// and the capacities of the 32-bit memory image the format was sized for.
constexpr std::uint8_t kStatusOpened = 0x01;
constexpr std::uint8_t kStatusStateValid = 0x02;    // the state block passed its checks: it may be written back
constexpr std::uint8_t kStatusWindowLayout = 0x04;  // the page was last laid out from a long-text window

struct TextCoursewareFields {
  TextCoursewareState state;
  std::uint32_t chapterTableAt;
  std::uint8_t nameLength;
  char16_t name[14];
  std::uint8_t status;             // kStatus* bits
  std::uint8_t viewMode;           // view mode of the pair chapters while a long text is shown
  std::uint32_t audioTableOffset;  // header-relative; 0 none
  std::uint32_t windowCapacity;    // W
  std::uint32_t windowAt;          // 0: pair chapter
  std::uint32_t currentEntryAt;    // 0: no chapter opened yet
  std::uint32_t bufferAt;
  std::uint32_t streamAAt;
  std::uint32_t streamBAt;
};
static_assert(sizeof(TextCoursewareFields) == 572);

// A node of the contents tree: folders first (id 0xFF), then the chapters.
struct ChapterTreeNode {
  std::uint8_t id;
  std::uint8_t parent;
  std::uint8_t nameLength;
  char16_t* name;
};

// The contents tree: one block holding the nodes, the folder table and the
// names (each name has a spare character position before and after it).
struct ChapterTree {
  std::uint32_t folderCount = 0;
  std::uint32_t chapterCount = 0;
  std::uint32_t NodeCount() const { return folderCount + chapterCount; }
  ChapterTreeNode* nodes = nullptr;
};

// State of one text search, owned by the caller.
struct TextSearch {
  std::uint8_t startChapter = kNoChapter;
  std::uint8_t queryLength = 0;
  std::uint32_t thisChapterOnly = 0;
  const char16_t* query = nullptr;
  std::uint8_t chapter = kNoChapter;  // chapter being searched
  std::uint32_t pairsLeft = 0;
  const std::uint8_t* nextPair = nullptr;
  const char16_t* nextA = nullptr;
  const char16_t* nextB = nullptr;
  std::uint8_t hitStream = 0;  // 0 stream A, 1 stream B
  std::uint8_t hitSentenceLength = 0;
  std::uint8_t hitIndex = 0;
  std::uint32_t hitSentenceOffset = 0;
  const char16_t* hitSentence = nullptr;
  // What the search borrowed from the page, to be put back by EndSearch.
  std::uint8_t loadedOther = 0;
  std::uint32_t savedEntryAt = 0;
  TextWindow savedWindow{};
};

class TextCourseware {
 public:
  // Opening and closing.
  static std::uint8_t Open(CoursewareFile* cw);
  static void Close(CoursewareFile* cw, LineLayout* layout);
  static void SavePosition(CoursewareFile* cw, LineLayout* layout);

  // Chapters.
  static int OpenChapter(CoursewareFile* cw, int chapter, LineLayout* layout, TextMeasurer* font);
  static int LoadChapterText(CoursewareFile* cw, int chapter);
  static int ReadChapterName(CoursewareFile* cw, char16_t* out, int max, int chapter);
  static int CurrentChapter(const CoursewareFile* cw);
  static int ChapterCount(const CoursewareFile* cw);
  static const ChapterEntry* Chapter(const CoursewareFile* cw, int chapter);  // null when out of range
  static bool IsLongTextChapter(const CoursewareFile* cw, int chapter);
  static bool CurrentIsLongText(const CoursewareFile* cw);
  // The name of the current chapter (at most 14 characters).
  static int CurrentChapterName(const CoursewareFile* cw, const char16_t** name);
  static const TextWindow* Window(const CoursewareFile* cw);  // null for a pair chapter

  // Positions.
  static TextPosition GetPosition(CoursewareFile* cw, LineLayout* layout, int which);
  static int GoToPosition(CoursewareFile* cw, LineLayout* layout, TextPosition position, TextMeasurer* font);
  static int GoTo(CoursewareFile* cw, int chapter, int inStreamB, std::uint32_t offset, LineLayout* layout,
                  TextMeasurer* font);
  static void Relayout(CoursewareFile* cw, LineLayout* layout, TextMeasurer* font);
  static int SetViewMode(CoursewareFile* cw, LineLayout* layout, TextMeasurer* font, int mode);
  static void GetSentenceAudio(CoursewareFile* cw, LineLayout* layout, AudioSegment* out);
  static int ReloadWindow(CoursewareFile* cw, LineLayout* layout, TextMeasurer* font, int backwards);
  static void LoadWindow(CoursewareFile* cw, std::uint32_t start);
  static void LayoutPairs(CoursewareFile* cw, LineLayout* layout, TextMeasurer* font);
  static void LayoutWindow(CoursewareFile* cw, LineLayout* layout, TextMeasurer* font);

  // Bookmarks.
  static int BookmarkCount(const CoursewareFile* cw);
  // The chapter of a bookmark; kNoChapter when there is no such bookmark.
  static int BookmarkChapter(const CoursewareFile* cw, int index);
  static int AddBookmark(CoursewareFile* cw, LineLayout* layout);
  static void DeleteBookmark(CoursewareFile* cw, int index);
  static int GoToBookmark(CoursewareFile* cw, int index, LineLayout* layout, TextMeasurer* font);
  static int ReadBookmarkText(CoursewareFile* cw, int index, char16_t* out, int n);

  // Search.
  // The view mode (0 foreign, 1 translation, 2 both) of the pair chapters,
  // also while a long-text chapter, which has a layout of its own, is shown.
  static int ViewMode(const CoursewareFile* cw, const LineLayout* layout);

  static void BeginSearch(CoursewareFile* cw, TextSearch* search, const char16_t* query, int length,
                          int thisChapterOnly);
  static int SearchNext(CoursewareFile* cw, TextSearch* search);
  static void EndSearch(CoursewareFile* cw, TextSearch* search);
  static void LoadChapterForSearch(CoursewareFile* cw, TextSearch* search, int chapter);

  // Contents tree and names.
  static ChapterTree* BuildDirectoryTree(CoursewareFile* cw);
  static void FreeDirectoryTree(ChapterTree* tree);
  // Total characters of all chapter names (the sum of the entries' lengths).
  static std::uint32_t ChapterNameChars(const CoursewareFile* cw);
  // Reads ChapterNameChars characters; returns how many were read.
  static std::uint32_t ReadAllChapterNames(CoursewareFile* cw, char16_t* out);

  static TextCoursewareFields* Fields(CoursewareFile* cw);
  static const TextCoursewareFields* Fields(const CoursewareFile* cw);
};

// First U+000D among n characters, or null.
const char16_t* FindCarriageReturn(const char16_t* text, std::size_t n);
// Index of the first occurrence of the m query characters in the n text
// characters (exact comparison), or -1.
int FindCharSequence(const char16_t* text, std::size_t n, const char16_t* query, std::size_t m);

}  // namespace lrx
