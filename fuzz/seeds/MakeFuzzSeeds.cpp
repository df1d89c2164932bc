// make-fuzz-seeds CORPUS-FOLDER [TARGET...]: writes the seeds of every
// registered builder (or of the targets named) into CORPUS-FOLDER/TARGET/.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "fuzz/seeds/Seeds.h"

namespace lrx::fuzz {

// A function-local static is constructed on first use, so registrations made by other files'
// static initialisers find it ready whatever their order.
std::vector<SeedBuilder>& SeedBuilders() {
  static std::vector<SeedBuilder> builders;
  return builders;
}

SeedBytes MadeByTool(const std::string& command, const std::string& outputName) {
  // A fresh folder per call; the tool runs inside it, and its output is read from there.
  char folder[] = "/tmp/lrx-seeds-XXXXXX";
  if (!mkdtemp(folder)) return {};
  const std::string out = std::string(folder) + "/" + outputName;
  // The command runs through the shell with all output discarded; the folder name is
  // single-quoted.
  const std::string full = "cd '" + std::string(folder) + "' && " + command + " >/dev/null 2>&1";
  SeedBytes bytes;
  // The output is read only when the command exits with status 0; a missing output file also gives
  // empty bytes.
  if (std::system(full.c_str()) == 0) {
    std::ifstream in(out, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code ec;
  // The folder is removed whether or not the tool succeeded.
  std::filesystem::remove_all(folder, ec);
  return bytes;
}

}  // namespace lrx::fuzz

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make-fuzz-seeds CORPUS-FOLDER [TARGET...]\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  // Any further arguments name the only targets to build; with none, every builder runs.
  const std::set<std::string> only(argv + 2, argv + argc);
  int failed = 0;
  for (const lrx::fuzz::SeedBuilder& b : lrx::fuzz::SeedBuilders()) {
    if (!only.empty() && !only.count(b.target)) continue;
    lrx::fuzz::SeedList list;
    b.build(list);
    const std::filesystem::path folder = root / b.target;
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : list.seeds) {
      // An empty seed is reported and not written, and makes the program exit with 1.
      if (bytes.empty()) {
        std::fprintf(stderr, "make-fuzz-seeds: %s/%s could not be made\n", b.target, name.c_str());
        ++failed;
        continue;
      }
      // A seed overwrites any file of the same name in the target's folder.
      std::ofstream(folder / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::printf("%s: %zu seeds\n", b.target, list.seeds.size());
  }
  return failed ? 1 : 0;
}
