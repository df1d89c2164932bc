// Learner's records and "lrx.cfg" survive a program that is killed. A
// scripted session runs the whole program on the fake platform in a child
// process: first start, a reading courseware paged, its chapters changed, a
// bookmark added, its view mode changed, a listening courseware moved on by
// a few units, test papers of an exam answered and scrolled, words of a
// vocabulary courseware learnt (its records reset at the first opening, its
// status bytes, schedule words and list positions saved when it is left),
// the reading courseware opened again and the program closed in the reading
// mode. An
// uninterrupted run logs every record it writes (each courseware's records
// and each record of "lrx.cfg"); then the session is run again and killed
// with SIGKILL right before and right after each of those writes, and at
// moments spread over the whole session. Afterwards every courseware and
// "lrx.cfg" must be, byte for byte, what the uninterrupted run had written
// up to one of its record writes: never a record written in part, never two
// records out of their order, nothing else changed.
//
// More kinds of records join by putting their courseware into the library
// (Library::Reset), the steps that write them into RunSession, and their
// record shapes into KnownRecord.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "engine/TextCourseware.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/ExamDemo.h"
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/ExamView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "modes/VocabularyView.h"
#include "platform/Messages.h"
#include "platform/fake/FakePlatform.h"
#include "shell/CoursewareListDialog.h"
#include "shell/ListChooserDialog.h"
#include "tests/media/AudioTestSupport.h"
#include "tests/support/RunningProgram.h"

namespace lrx::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReading = "docs/Lexora/fables.lrx";
constexpr const char* kListening = "docs/Lexora/lesson.lrx";
constexpr const char* kExam = "docs/Lexora/exam.lrx";
constexpr const char* kVocabulary = "docs/Lexora/words.lrx";
constexpr const char* kConfig = "data/lrx.cfg";
const std::vector<std::string> kWatched = {kReading, kListening, kExam, kVocabulary, kConfig};
constexpr std::size_t kVocabularyWords = 12;

ExamCoursewarePlan ExamPlan() { return ExamDemoCourseware(Bytes{1, 2, 3}, 100, {0, 50, 100, 150}); }

const BuiltVocabulary& Vocabulary() {
  static const BuiltVocabulary built = [] {
    VocabularyCoursewarePlan plan;
    plan.words = NumberedWords(kVocabularyWords);
    return BuildVocabularyCourseware(plan);
  }();
  return built;
}

// The documents folder with its library, and the data folder, as a first
// start finds them.
class Library {
 public:
  explicit Library(std::string root) : root_(std::move(root)) {}
  const std::string& Root() const { return root_; }
  std::string Docs() const { return root_ + "docs/"; }
  std::string Data() const { return root_ + "data/"; }

  void Reset() const {
    std::error_code ec;
    fs::remove_all(Docs(), ec);
    fs::remove_all(Data(), ec);
    fs::create_directories(Docs() + "Lexora");
    fs::create_directories(Data());
    ASSERT_TRUE(DemoFablesCourseware().WriteTo(root_ + kReading));
    ListeningCoursewarePlan lesson;
    for (int i = 0; i < 6; ++i) {
      ListeningUnitPlan u;
      u.start = static_cast<std::uint16_t>(3 * i);
      u.sentence = u"Sentence number " + std::u16string(1, static_cast<char16_t>(u'a' + i));
      u.translation = u"句子";
      lesson.units.push_back(u);
    }
    lesson.chapters = {{u"Only", 0}};
    ASSERT_TRUE(WriteFileBytes(root_ + kListening, BuildListeningCourseware(lesson)));
    ASSERT_TRUE(WriteFileBytes(Docs() + "Lexora/lesson.mp3", SilentFrames(120)));
    ASSERT_TRUE(WriteFileBytes(root_ + kExam, BuildExamCourseware(ExamPlan())));
    ASSERT_TRUE(WriteFileBytes(root_ + kVocabulary, Vocabulary().bytes));
  }

  // The watched files; a missing "lrx.cfg" reads as empty, which is what a
  // start killed before its first write leaves and what the next start
  // treats as new.
  std::map<std::string, Bytes> Snapshot() const {
    std::map<std::string, Bytes> out;
    for (const std::string& f : kWatched) out[f] = ReadFileBytes(root_ + f);
    return out;
  }

 private:
  std::string root_;
};

// Whether a write is one whole record of its file.
bool KnownRecord(const std::string& file, std::int64_t offset, std::size_t n) {
  if (file == kConfig) {
    if (offset == 0 && n == 2521) return true;  // a fresh file
    for (int mode = 1; mode <= 6; ++mode) {
      if (offset == 25 + 12 * mode && n == 12) return true;                 // mode settings
      if (offset == 121 + 200 * mode && (n == 188 || n == 4)) return true;  // last courseware
    }
    return offset == 1721 && n == 800;  // dictionaries
  }
  if (file == kReading) {
    if (offset == 292 && n == 508) return true;                  // state block
    return n == 4 && offset >= 800 && (offset - 800) % 24 == 0;  // a chapter's saved position
  }
  if (file == kListening) return offset == 292 && n == 2;  // the saved unit
  if (file == kExam) {
    if (offset == 292 && n == 2) return true;  // the current paper
    const ExamCoursewarePlan plan = ExamPlan();
    for (int i = 0; i < static_cast<int>(plan.papers.size()); ++i) {
      const std::int64_t paper = ExamPaperOffset(plan, i);
      const std::size_t questions = plan.papers[static_cast<std::size_t>(i)].questions.size();
      if (offset == paper && n == 2) return true;               // its first visible line
      if (offset == paper + 20 && n == questions) return true;  // its answers
    }
  }
  if (file == kVocabulary) {
    const std::int64_t r = Vocabulary().records;
    const std::int64_t words = kVocabularyWords;
    if (offset == 292 && n == 8) return true;                   // the list positions
    if (offset == 292 + 8 && n == 2) return true;               // the flags word
    if (offset == r && n == 4 + 5 * words) return true;         // records reset: base time, status, schedule
    if (offset == r + 4 && n == kVocabularyWords) return true;  // the status bytes
    // A run of schedule words.
    const std::int64_t schedule = r + 4 + words;
    return offset >= schedule && (offset - schedule) % 4 == 0 && n % 4 == 0 && n > 0 &&
           offset + static_cast<std::int64_t>(n) <= schedule + 4 * words;
  }
  return false;
}

// --- the child process --------------------------------------------------------

struct KillPoint {
  int write = 0;  // 1-based; 0: never
  RecordWriteStage stage = kRecordWriting;
};

int g_logFd = -1;
KillPoint g_kill;
int g_writes = 0;
std::string g_root;

// Log entry: stage, offset, byte count, path length, path, and the bytes
// once they are written.
void Observe(FileHandle h, std::int64_t offset, const void* data, std::size_t n, RecordWriteStage stage) {
  if (stage == kRecordWriting) ++g_writes;
  if (g_logFd >= 0 && stage != kRecordWriting) {
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(h);
    const ssize_t len = readlink(link.c_str(), path, sizeof path);
    std::string p = len > 0 ? std::string(path, static_cast<std::size_t>(len)) : std::string();
    if (p.compare(0, g_root.size(), g_root) == 0) p = p.substr(g_root.size());
    Bytes entry;
    ByteWriter w;
    w.U32(stage).U32(static_cast<std::uint32_t>(offset)).U32(static_cast<std::uint32_t>(n));
    w.U32(static_cast<std::uint32_t>(p.size())).Ascii(p);
    if (stage == kRecordWritten) w.Raw(data, n);
    entry = w.Take();
    if (write(g_logFd, entry.data(), entry.size()) != static_cast<ssize_t>(entry.size())) _exit(5);
  }
  if (g_writes == g_kill.write && stage == g_kill.stage) raise(SIGKILL);
}

void Require(bool condition) {
  if (!condition) _exit(4);
}

void Command(FakePlatform& fake, int id) {
  HandleCommand(&App(), id);
  fake.DispatchAll();
}

void ChooseHomeItem(FakePlatform& fake, int item) {
  while (App().selectedHomeItem != item) fake.KeyDown(VK_DOWN);
  fake.KeyDown(VK_RETURN);
  fake.DispatchAll();
}

void PickFromList(FakePlatform& fake, int control, int index) {
  fake.dialogs.scripts.push_back([control, index](FakeDialogWindow& w) { w.DoubleClick(control, index); });
}

// The learner's session, from the first start to the exit.
void RunSession(const Library& library) {
  SetCurrentProfile(PocketPcProfile());
  std::unique_ptr<FakePlatform> fake = StartProgramOnFake(library.Docs(), library.Data());
  Require(fake != nullptr);
  FakePlatform& f = *fake;

  // Reading: page on, change chapters, add a bookmark, show the foreign text only.
  PickFromList(f, IDC_COURSEWARE_LIST, 0);
  ChooseHomeItem(f, 1);
  Require(App().learningMode == kModeReading);
  for (int i = 0; i < 30; ++i) f.KeyDown(VK_DOWN);
  PickFromList(f, IDC_CHOOSER_LIST, 2);
  Command(f, CMD_CHAPTERS);
  Require(TextCourseware::CurrentChapter(App().coursewareFile) == 2);
  for (int i = 0; i < 40; ++i) f.KeyDown(VK_DOWN);
  Command(f, CMD_ADD_BOOKMARK);
  PickFromList(f, IDC_CHOOSER_LIST, 5);
  Command(f, CMD_CHAPTERS);
  Require(TextCourseware::CurrentChapter(App().coursewareFile) == 5);
  Command(f, CMD_CONTENT_FOREIGN);
  for (int i = 0; i < 30; ++i) f.KeyDown(VK_DOWN);
  f.KeyDown(VK_ESCAPE);
  Require(App().learningMode == kModeHome);

  // Listening: three units on.
  PickFromList(f, IDC_COURSEWARE_LIST, 0);
  ChooseHomeItem(f, 0);
  Require(App().learningMode == kModeListening);
  for (int i = 0; i < 3; ++i) f.KeyDown('6');
  f.KeyDown(VK_ESCAPE);

  // Exam: an answer on each paper, the first one scrolled, then home.
  PickFromList(f, IDC_COURSEWARE_LIST, 0);
  ChooseHomeItem(f, 4);
  Require(App().learningMode == kModeExam);
  f.KeyDown('2');
  for (int i = 0; i < 3; ++i) f.KeyDown(VK_DOWN);
  PickFromList(f, IDC_CHOOSER_LIST, 1);
  Require(f.ChooseMenuItem(kCommandTestPapers));
  f.DispatchAll();
  f.KeyDown('4');
  Require(f.PressLeftSoftKey());
  f.DispatchAll();
  Require(App().learningMode == kModeHome);

  // Vocabulary: words presented and answered as remembered, then home.
  PickFromList(f, IDC_COURSEWARE_LIST, 0);
  ChooseHomeItem(f, 2);
  Require(App().learningMode == kModeVocabulary);
  for (int i = 0; i < 20 && VocabularyView::State(&App()).word.record; ++i) {
    const bool presentation = VocabularyView::State(&App()).word.level == 0;
    f.KeyDown(VK_RETURN);
    if (!presentation) f.KeyDown('3');
  }
  Require(f.PressLeftSoftKey());
  f.DispatchAll();
  Require(App().learningMode == kModeHome);

  // Reading again, at its last courseware, paged back (further on it stays at
  // the chapter's end, which it reached before, and a record the file holds
  // already is not written again); the window is closed right there.
  ChooseHomeItem(f, 1);
  Require(App().learningMode == kModeReading);
  for (int i = 0; i < 40; ++i) f.KeyDown(VK_UP);
  StopProgramOnFake(fake);
}

// Runs the session in a child process; its exit status as waitpid gives it.
int RunChild(const Library& library, KillPoint point, int logFd, std::optional<std::chrono::microseconds> killAfter) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    g_logFd = logFd;
    g_kill = point;
    g_writes = 0;
    g_root = library.Root();
    SetRecordWriteObserver(Observe);
    RunSession(library);
    _exit(0);
  }
  if (killAfter) {
    const auto us = killAfter->count();
    timespec t{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    nanosleep(&t, nullptr);
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// --- the parent ---------------------------------------------------------------

struct RecordWrite {
  std::string file;
  std::int64_t offset = 0;
  Bytes bytes;
  bool synced = false;
};

std::vector<RecordWrite> ParseLog(const Bytes& log) {
  std::vector<RecordWrite> writes;
  std::size_t at = 0;
  while (at + 16 <= log.size()) {
    const std::uint32_t stage = GetU32(log, at), offset = GetU32(log, at + 4), n = GetU32(log, at + 8);
    const std::uint32_t pathBytes = GetU32(log, at + 12);
    at += 16;
    const std::string file(log.begin() + static_cast<std::ptrdiff_t>(at),
                           log.begin() + static_cast<std::ptrdiff_t>(at + pathBytes));
    at += pathBytes;
    if (stage == kRecordWritten) {
      writes.push_back(
          {file, offset,
           Bytes(log.begin() + static_cast<std::ptrdiff_t>(at), log.begin() + static_cast<std::ptrdiff_t>(at + n))});
      at += n;
    } else if (!writes.empty() && writes.back().file == file && writes.back().offset == offset) {
      writes.back().synced = true;
    }
  }
  return writes;
}

using Files = std::map<std::string, Bytes>;

void Apply(Files& files, const RecordWrite& w) {
  Bytes& b = files[w.file];
  const std::size_t end = static_cast<std::size_t>(w.offset) + w.bytes.size();
  if (b.size() < end) b.resize(end, 0);
  std::copy(w.bytes.begin(), w.bytes.end(), b.begin() + w.offset);
}

std::string Describe(const Files& got, const Files& want) {
  for (const auto& [file, bytes] : want) {
    const Bytes& g = got.at(file);
    if (g == bytes) continue;
    std::size_t i = 0;
    while (i < g.size() && i < bytes.size() && g[i] == bytes[i]) ++i;
    return file + " differs from byte " + std::to_string(i) + " (" + std::to_string(g.size()) + " bytes, expected " +
           std::to_string(bytes.size()) + ")";
  }
  return "the same";
}

class KilledProgramTest : public ::testing::Test {
 protected:
  TempDir dir;
  Library library{dir.Path()};
};

TEST_F(KilledProgramTest, EveryRecordIsWholeOrUntouchedWhereverTheProgramIsKilled) {
  // The uninterrupted session and the writes it makes.
  library.Reset();
  Files state = library.Snapshot();
  const std::string logPath = dir.File("writes.log");
  const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  ASSERT_GE(logFd, 0);
  const auto started = std::chrono::steady_clock::now();
  const int status = RunChild(library, KillPoint{}, logFd, std::nullopt);
  const auto duration = std::chrono::steady_clock::now() - started;
  close(logFd);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "session status " << status;
  const std::vector<RecordWrite> writes = ParseLog(ReadFileBytes(logPath));

  // Each write is one whole record of a watched file and reached the disk;
  // the courseware records of both kinds and "lrx.cfg" are all written.
  // A record is never written twice in a row (first with something else).
  std::map<std::string, int> perFile;
  for (std::size_t k = 0; k < writes.size(); ++k) {
    const RecordWrite& w = writes[k];
    SCOPED_TRACE(w.file + " at " + std::to_string(w.offset));
    EXPECT_TRUE(KnownRecord(w.file, w.offset, w.bytes.size())) << w.bytes.size() << " bytes";
    EXPECT_TRUE(w.synced);
    if (k > 0) {
      EXPECT_FALSE(writes[k - 1].file == w.file && writes[k - 1].offset == w.offset);
    }
    ++perFile[w.file];
  }
  EXPECT_GE(perFile[kReading], 5);
  EXPECT_GE(perFile[kListening], 1);
  EXPECT_GE(perFile[kExam], 4);
  // Reset, flags word, status bytes (the list positions stay as they were and
  // so are not written again).
  EXPECT_GE(perFile[kVocabulary], 3);
  EXPECT_GE(perFile[kConfig], 4);

  // The states the files pass through, one record at a time; the last one is
  // what the session left (no write went around the records).
  std::vector<Files> states = {state};
  for (const RecordWrite& w : writes) {
    Apply(state, w);
    states.push_back(state);
  }
  ASSERT_EQ(library.Snapshot(), states.back()) << Describe(library.Snapshot(), states.back());

  // Killed right before and right after each write.
  for (std::size_t k = 1; k <= writes.size(); ++k) {
    for (const RecordWriteStage stage : {kRecordWriting, kRecordWritten}) {
      SCOPED_TRACE("killed " + std::string(stage == kRecordWriting ? "before" : "after") + " write " +
                   std::to_string(k) + " (" + writes[k - 1].file + " at " + std::to_string(writes[k - 1].offset) + ")");
      library.Reset();
      const int killed = RunChild(library, KillPoint{static_cast<int>(k), stage}, -1, std::nullopt);
      ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << "status " << killed;
      const Files& want = states[stage == kRecordWriting ? k - 1 : k];
      EXPECT_EQ(library.Snapshot(), want) << Describe(library.Snapshot(), want);
      // The next start takes what was left (the state after a write is the
      // one before the next, so one start per write is enough).
      if (stage == kRecordWriting) {
        std::unique_ptr<FakePlatform> restarted = StartProgramOnFake(library.Docs(), library.Data());
        EXPECT_NE(restarted, nullptr);
        StopProgramOnFake(restarted);
      }
    }
  }

  // Killed at moments spread over the session: always one of those states.
  std::mt19937 random(16);
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
  for (int i = 0; i < 16; ++i) {
    const auto at = std::chrono::microseconds(std::uniform_int_distribution<long long>(0, us)(random));
    SCOPED_TRACE("killed after " + std::to_string(at.count()) + " us");
    library.Reset();
    RunChild(library, KillPoint{}, -1, at);
    const Files got = library.Snapshot();
    EXPECT_NE(std::find(states.begin(), states.end(), got), states.end()) << Describe(got, states.front());
  }
}

}  // namespace
}  // namespace lrx::test
