// Building the courseware catalogue over a storage tree of 10,000 files: a
// card and main memory, 100 folders up to three levels deep, 150 valid
// coursewares, 50 broken ones, 2,000 MP3 files without a courseware and
// 7,800 other files. Goal: under 100 ms per catalogue.
// And over a music folder in the library: 10,000 MP3 files, none carrying a
// courseware (each ends in an ID3v1 tag, as most music does), 10 coursewares
// beside them; every MP3 file is opened and its end read once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "fixtures/CoursewareBuilder.h"
#include "fixtures/StorageTree.h"
#include "modes/AppContext.h"
#include "modes/CoursewareCatalog.h"
#include "platform/fake/FakePlatform.h"
#include "shell/ProgramShell.h"

namespace lrx {
namespace {

struct Tree {
  FakePlatform fake;
  std::unique_ptr<test::StorageTree> tree;
  int files = 0;

  Tree() {
    SetPlatform(&fake);
    InstallProgramShell();
    tree = std::make_unique<test::StorageTree>(fake, std::vector<std::string>{"CARD"});
    std::string roots[2] = {tree->Folder(tree->Card(0) + "/Lexora"), tree->Folder(tree->Documents() + "/Lexora")};
    const test::Bytes mp3(2048, 0xFF);
    const test::Bytes other(64, 'x');
    for (int folder = 0; folder < 100; ++folder) {
      char sub[64];
      std::snprintf(sub, sizeof sub, "/unit%02d/part%d/%s", folder / 4, folder % 4, folder % 3 ? "deep" : "");
      std::string dir = tree->Folder(roots[folder % 2] + sub);
      for (int i = 0; i < 100; ++i, ++files) {
        char name[64];
        int n = folder * 100 + i;
        if (i < 2 && folder % 4 != 3) {
          std::snprintf(name, sizeof name, "/lesson%05d.lrx", n);
          test::HeaderFields f;
          f.kind = static_cast<std::uint8_t>(n % 2 ? 1 : 2);
          f.number = static_cast<std::uint32_t>(n + 1);
          tree->File(dir + name, test::BuildCourseware(f, test::Bytes(256, 0)));
        } else if (i < 2) {
          std::snprintf(name, sizeof name, "/broken%05d.lrx", n);
          tree->File(dir + name, other);
        } else if (i < 22) {
          std::snprintf(name, sizeof name, "/track%05d.mp3", n);
          tree->File(dir + name, mp3);
        } else {
          std::snprintf(name, sizeof name, "/note%05d.txt", n);
          tree->File(dir + name, other);
        }
      }
    }
  }
  ~Tree() { SetPlatform(nullptr); }
};

struct MusicFolder {
  FakePlatform fake;
  std::unique_ptr<test::StorageTree> tree;
  int files = 0;

  MusicFolder() {
    SetPlatform(&fake);
    InstallProgramShell();
    tree = std::make_unique<test::StorageTree>(fake, std::vector<std::string>{});
    const std::string library = tree->Folder(tree->Documents() + "/Lexora");
    const std::string music = tree->Folder(library + "/Music");
    for (int i = 0; i < 10; ++i, ++files) {
      test::HeaderFields f;
      f.kind = static_cast<std::uint8_t>(i % 2 ? kKindListening : kKindReading);
      f.number = static_cast<std::uint32_t>(i + 1);
      tree->File(library + "/lesson" + std::to_string(i) + ".lrx", test::BuildCourseware(f, test::Bytes(256, 0)));
    }
    for (int i = 0; i < 10000; ++i, ++files) {
      // Audio frames, then the 128-byte ID3v1 tag: "TAG", title, artist,
      // album, year, comment, track and genre.
      test::Bytes mp3(4096, 0xFF);
      test::Bytes tag(128, 0);
      const std::string title = "Track " + std::to_string(i);
      std::copy_n("TAG", 3, tag.begin());
      std::copy(title.begin(), title.end(), tag.begin() + 3);
      tag[126] = static_cast<std::uint8_t>(1 + i % 20);  // track
      tag[127] = static_cast<std::uint8_t>(i % 80);      // genre
      mp3.insert(mp3.end(), tag.begin(), tag.end());
      char name[32];
      std::snprintf(name, sizeof name, "/track%05d.mp3", i);
      tree->File(music + name, mp3);
    }
  }
  ~MusicFolder() { SetPlatform(nullptr); }
};

template <typename Storage>
void BuildCatalogue(benchmark::State& state, int mode, bool audio, int kindFilter) {
  static Storage storage;
  SetPlatform(&storage.fake);
  auto app = std::make_unique<AppContext>();
  app->learningMode = static_cast<std::uint8_t>(mode);
  app->modeUsesAudio = audio ? 1 : 0;
  int found = 0;
  for (auto _ : state) {
    CoursewareCatalog* c = CoursewareCatalog::Create(app.get(), kCatalogCapacity, kLearningSet, kindFilter);
    found = c ? c->count : 0;
    if (c) CoursewareCatalog::Act(c, 0, 0, nullptr);
  }
  state.counters["files"] = storage.files;
  state.counters["entries"] = found;
}

void BuildCatalogue(benchmark::State& state, int mode, bool audio) { BuildCatalogue<Tree>(state, mode, audio, 0); }

// Home, every kind: the ".mp3" files are checked for a courseware too
// (listening, sentences and exam coursewares are carried in them); sorted by kind.
void BM_CatalogueHome10kFiles(benchmark::State& state) { BuildCatalogue(state, kModeHome, false); }
BENCHMARK(BM_CatalogueHome10kFiles)->Unit(benchmark::kMillisecond);

// A mode that plays audio: every ".mp3" file is checked for a courseware too.
void BM_CatalogueListening10kFiles(benchmark::State& state) { BuildCatalogue(state, kModeListening, true); }
BENCHMARK(BM_CatalogueListening10kFiles)->Unit(benchmark::kMillisecond);

// The music folder. Home -> reading: ".lrx" files only (the walk alone).
void BM_MusicFolderHomeReading(benchmark::State& state) {
  BuildCatalogue<MusicFolder>(state, kModeHome, false, kKindReading);
}
BENCHMARK(BM_MusicFolderHomeReading)->Unit(benchmark::kMillisecond);

// Home -> listening, and the home menu's list of every kind: each MP3 file's
// end is read once.
void BM_MusicFolderHomeListening(benchmark::State& state) {
  BuildCatalogue<MusicFolder>(state, kModeHome, false, kKindListening);
}
BENCHMARK(BM_MusicFolderHomeListening)->Unit(benchmark::kMillisecond);

void BM_MusicFolderHomeEveryKind(benchmark::State& state) { BuildCatalogue<MusicFolder>(state, kModeHome, false, 0); }
BENCHMARK(BM_MusicFolderHomeEveryKind)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
