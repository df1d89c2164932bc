// Building the courseware catalogue over a storage tree of 10,000 files: a
// card and main memory, 100 folders up to three levels deep, 150 valid
// coursewares, 50 broken ones, 2,000 MP3 files without a courseware and
// 7,800 other files. Goal: under 100 ms per catalogue.
#include <benchmark/benchmark.h>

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

void BuildCatalogue(benchmark::State& state, int mode, bool audio) {
  static Tree tree;
  auto app = std::make_unique<AppContext>();
  app->learningMode = static_cast<std::uint8_t>(mode);
  app->modeUsesAudio = audio ? 1 : 0;
  int found = 0;
  for (auto _ : state) {
    CoursewareCatalog* c = CoursewareCatalog::Create(app.get(), kCatalogCapacity, kLearningSet, 0);
    found = c ? c->count : 0;
    if (c) CoursewareCatalog::Act(c, 0, 0, nullptr);
  }
  state.counters["files"] = tree.files;
  state.counters["entries"] = found;
}

// Home: ".lrx" files only, sorted by kind.
void BM_CatalogueHome10kFiles(benchmark::State& state) { BuildCatalogue(state, kModeHome, false); }
BENCHMARK(BM_CatalogueHome10kFiles)->Unit(benchmark::kMillisecond);

// A mode that plays audio: every ".mp3" file is checked for a courseware too.
void BM_CatalogueListening10kFiles(benchmark::State& state) { BuildCatalogue(state, kModeListening, true); }
BENCHMARK(BM_CatalogueListening10kFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
