// What registering the file types costs a start: the usual start, where
// everything is in place and only compared, and a first start, which writes
// the files and runs update-mime-database and update-desktop-database.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "modes/Profile.h"
#include "platform/XdgFileTypes.h"
#include "shell/ProgramFileTypes.h"

namespace {

using namespace lrx;
namespace fs = std::filesystem;

std::string TempFolder() {
  // mkdtemp replaces the XXXXXX in place, which works because std::string::data() is writable from
  // C++17 on.
  std::string t = (fs::temp_directory_path() / "lrx-bench-XXXXXX").string();
  // On failure the result is an empty string, and the benchmarks then write under the root folder.
  return mkdtemp(t.data()) ? t : std::string();
}

void BM_RegisterFileTypesUnchanged(benchmark::State& state) {
  const std::string home = TempFolder();
  const FileTypeRegistration r = FileTypeRegistrationFor(PocketPcProfile());
  // An untimed first install puts every file in place, so the timed calls only compare them.
  InstallXdgFileTypes(r, "/usr/bin/lrxppc", home + "/data", home + "/config", {}, RunCommand);
  for (auto _ : state) {
    const XdgInstallResult result =
        InstallXdgFileTypes(r, "/usr/bin/lrxppc", home + "/data", home + "/config", {}, RunCommand);
    // Any file rewritten in the loop means the files were not found in place, and the run is
    // reported as an error.
    if (result.filesWritten != 0) state.SkipWithError("files were written again");
  }
  fs::remove_all(home);
}
BENCHMARK(BM_RegisterFileTypesUnchanged)->Unit(benchmark::kMicrosecond);

void BM_RegisterFileTypesFirstStart(benchmark::State& state) {
  const std::string root = TempFolder();
  const FileTypeRegistration r = FileTypeRegistrationFor(PocketPcProfile());
  int n = 0;
  for (auto _ : state) {
    // Each iteration gets a new empty folder, numbered 0, 1, 2 and so on, so every call is a first
    // start.
    const std::string home = root + "/" + std::to_string(n++);
    const XdgInstallResult result =
        InstallXdgFileTypes(r, "/usr/bin/lrxppc", home + "/data", home + "/config", {}, RunCommand);
    if (!result.mimeDatabaseRefreshed || !result.desktopDatabaseRefreshed) state.SkipWithError("no refresh");
  }
  // Removes every numbered folder in one call.
  fs::remove_all(root);
}
// Fixed at 20 iterations because each one runs the two external database commands.
BENCHMARK(BM_RegisterFileTypesFirstStart)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
