// A courseware opened end to end as the program opens a file it is handed:
// the whole program started on the fake platform (a profile of the
// program's), the input saved as a courseware of the library, as one
// outside it (the move asked about), as a package, or as the dictionary and
// the word-voice library that "lrx.cfg" names; then OpenCoursewareOrPackage
// (for the dictionary: the dictionary mode entered, a word typed and its
// entry shown, a pronunciation played), the first page of the view painted,
// a few keys pressed and the page painted again, and the program ended.
// Input: a selector byte (route, companion MP3 audio, keys, profile, the
// answer to questions), then the file.
// Properties: an opening that succeeds leaves the courseware open in the
// mode of its kind; one that fails leaves the learner home with nothing
// open; the courseware keeps its size; "lrx.cfg" keeps its size.
// Covers: modes/OpenCourseware.cpp modes/ListeningView.cpp modes/ReadingView.cpp modes/ReadingLists.cpp modes/VocabularyView.cpp modes/VocabularyPage.cpp modes/ExamView.cpp modes/DictionaryView.cpp modes/DictionaryPaint.cpp modes/PageDrawing.cpp engine/CoursewarePackage.cpp engine/TextCourseware.cpp engine/TextCoursewareLayout.cpp engine/ListeningCourseware.cpp engine/VocabularyCourseware.cpp engine/ExamCourseware.cpp engine/WordIndex.cpp
// Max input: 65536
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fuzz/FuzzSupport.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "platform/Resources.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/ShellState.h"

using namespace lrx;

namespace {

enum Route { kLibrary = 0, kPackage = 1, kDictionaries = 2, kOutside = 3 };

// The fake platform, except that the program's own pictures (its skins,
// decoded at every start and every change of view) are decoded once per run;
// a courseware's pictures are decoded every time.
class ProgramPlatform : public FakePlatform {
 public:
  bool DecodeImage(std::span<const std::uint8_t> bytes, Surface& out) override {
    const std::uint8_t* resource = ProgramResource(bytes);
    if (!resource) return FakePlatform::DecodeImage(bytes, out);
    auto [it, fresh] = decoded().try_emplace(resource);
    if (fresh) it->second.ok = FakePlatform::DecodeImage(bytes, it->second.surface);
    out = it->second.surface;
    return it->second.ok;
  }

 private:
  struct Decoded {
    bool ok = false;
    Surface surface;
  };
  static std::map<const std::uint8_t*, Decoded>& decoded() {
    static std::map<const std::uint8_t*, Decoded> pictures;
    return pictures;
  }
  // The embedded resource whose bytes these are, or null.
  static const std::uint8_t* ProgramResource(std::span<const std::uint8_t> bytes) {
    static const std::multimap<std::size_t, const std::uint8_t*> bySize = [] {
      std::multimap<std::size_t, const std::uint8_t*> m;
      for (const EmbeddedResource* table : {kEmbeddedResources, kSmartphoneResources, kPocketPcSmallResources,
                                            kSmartphoneTallResources, kSmartphoneSmallResources}) {
        for (const EmbeddedResource* r = table; r->type; ++r) m.emplace(r->size, r->data);
      }
      return m;
    }();
    const auto [begin, end] = bySize.equal_range(bytes.size());
    for (auto it = begin; it != end; ++it) {
      if (std::memcmp(it->second, bytes.data(), bytes.size()) == 0) return it->second;
    }
    return nullptr;
  }
};

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::int64_t SizeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, 26 ms each).
std::vector<std::uint8_t> SilentMp3(int frames) {
  std::vector<std::uint8_t> b;
  for (int i = 0; i < frames; ++i) {
    const std::size_t start = b.size();
    b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x00});
    b.resize(start + 417, 0);
  }
  return b;
}

// "lrx.cfg" of a start after the first that names the dictionary and the
// word-voice library.
std::vector<std::uint8_t> Settings(const std::string& dictionary, const std::string& voices) {
  std::vector<std::uint8_t> cfg(kConfigFileSize, 0);
  cfg[0] = kConfigMarker;
  test::PutDictionarySlot(cfg, 0, dictionary);
  test::PutDictionarySlot(cfg, kPronunciationSlot, voices);
  return cfg;
}

const Profile& ProfileFor(int n) {
  switch (n) {
    case 1: return PocketPcSmallProfile();
    case 2: return SmartphoneProfile();
    case 3: return SmartphoneOlderProfile();
    case 4: return SmartphoneTallProfile();
    case 5: return SmartphoneSmallProfile();
    default: return PocketPcProfile();
  }
}

void Paint() {
  App().redrawMask = kRedrawAll;
  RenderToBackBuffer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t selector = data[0];
  const Route route = static_cast<Route>(selector & 3);
  const bool audio = selector & 4;
  const bool keys = selector & 8;
  const Profile& profile = ProfileFor((selector >> 4) & 7);
  const bool answerNo = selector & 0x80;
  const std::uint8_t* file = data + 1;
  const std::size_t fileSize = size - 1;

  const std::string root = fuzz::ScratchFolder();
  fuzz::EmptyFolder(root);
  const std::string docs = root + "docs/", dataFolder = root + "data/", library = docs + "Lexora/";
  mkdir(docs.c_str(), 0755);
  mkdir(dataFolder.c_str(), 0700);
  mkdir(library.c_str(), 0755);
  const std::string dictionary = library + "dictionary.lrx", voices = library + "voices.lrx";
  const std::vector<std::uint8_t> cfg = Settings(dictionary, voices);
  WriteBytes(dataFolder + "lrx.cfg", cfg.data(), cfg.size());

  std::string path;
  switch (route) {
    case kLibrary: path = library + "input.lrx"; break;
    case kPackage: path = root + "input.lrp"; break;
    case kDictionaries: path = dictionary; break;
    case kOutside: path = docs + "input.lrx"; break;
  }
  WriteBytes(path, file, fileSize);
  if (route == kDictionaries) WriteBytes(voices, file, fileSize);
  if (audio) {
    const std::vector<std::uint8_t> mp3 = SilentMp3(40);
    const std::string mp3Path =
        route == kDictionaries ? library + "voices.mp3" : path.substr(0, path.size() - 3) + "mp3";
    WriteBytes(mp3Path, mp3.data(), mp3.size());
  }

  SetCurrentProfile(profile);
  std::unique_ptr<FakePlatform> fake = std::make_unique<ProgramPlatform>();
  fake->documentsFolder = docs;
  fake->dataFolder = dataFolder;
  char name[] = "lrx";
  char* argv[] = {name, nullptr};
  FUZZ_CHECK(StartProgram(profile, *fake, 1, argv) == 0);
  fake->DispatchAll();
  fake->TakeBoxes();
  if (answerNo) fake->boxAnswers.assign(8, IDNO);
  AppContext& app = App();

  std::string opened = path;
  if (route == kDictionaries) {
    SwitchMode(&app, kModeDictionary, 1);
    fake->DispatchAll();
    Paint();
    if (app.learningMode == kModeDictionary) {
      // A word typed from the end of the input, then its entry page.
      std::u16string word;
      for (std::size_t i = size >= 9 ? size - 8 : 1; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (c >= 0x20) word.push_back(c);
      }
      fake->lookupEdit.Type(word.empty() ? u"a" : word);
      Paint();
      fake->lookupEdit.Press(VK_RETURN);
      fake->DispatchAll();
      Paint();
    }
    PronounceWord(&app, u"a", 1, 1);
    fake->DispatchAll();
  } else {
    const int result = OpenCoursewareOrPackage(&app, path);
    fake->DispatchAll();
    FUZZ_CHECK(result == 0 || result == 1);
    if (route == kOutside && result == 1 && !answerNo) opened = library + "input.lrx";
    if (result == 1 && route != kPackage) {
      FUZZ_CHECK(CoursewareFile::IsOpen(app.coursewareFile));
      FUZZ_CHECK(app.learningMode == file[0] && app.learningMode != kModeHome);
      const CoursewareRef& r = app.openCourseware;
      FUZZ_CHECK(ToUtf8(std::u16string_view(r.path, r.pathLength)) == opened);
    } else if (result == 0) {
      FUZZ_CHECK(app.learningMode == kModeHome && !CoursewareFile::IsOpen(app.coursewareFile));
      FUZZ_CHECK(app.openCourseware.kind == 0);
    }
    Paint();
  }
  if (keys) {
    for (const std::uint32_t key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP, VK_LEFT}) fake->KeyDown(key);
    Paint();
  }

  fake->DestroyMainWindow();
  fake->DispatchAll();
  SetPlatform(nullptr);
  fake.reset();
  SetCurrentProfile(PocketPcProfile());

  if (route != kPackage && SizeOf(opened) >= 0) FUZZ_CHECK(SizeOf(opened) == static_cast<std::int64_t>(fileSize));
  FUZZ_CHECK(SizeOf(dataFolder + "lrx.cfg") == kConfigFileSize);
  return 0;
}
