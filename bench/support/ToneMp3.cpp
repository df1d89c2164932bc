/*
 * Makes a new folder under the system temporary directory with mkdtemp, adds it to a process-wide
 * list, and runs sox then lame through the shell to leave t.mp3 in it. Adding the first folder
 * also installs an atexit handler that removes every listed folder and ignores errors.
 */
#include "bench/support/ToneMp3.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace lrx::bench {

namespace {
std::vector<std::string>& Folders() {
  static std::vector<std::string> folders;
  return folders;
}
}  // namespace

std::string MakeToneMp3(int seconds) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lrx-bench-XXXXXX").string();
  const char* dir = mkdtemp(tmpl.data());
  if (!dir) return std::string();
  const std::string d = dir;
  if (Folders().empty()) {
    std::atexit([] {
      std::error_code ec;
      for (const std::string& f : Folders()) std::filesystem::remove_all(f, ec);
    });
  }
  Folders().push_back(d);
  const std::string cmd = "cd '" + d + "' && sox -n -r 44100 -c 2 -b 16 t.wav synth " + std::to_string(seconds) +
                          " sine 220-880 pinknoise vol 0.4 2>/dev/null && lame --quiet -b 128 --cbr t.wav t.mp3"
                          " && rm -f t.wav";
  // The folder is already in the list, so a failed command's folder is still removed at exit.
  if (std::system(cmd.c_str()) != 0) return std::string();
  return d + "/t.mp3";
}

}  // namespace lrx::bench
