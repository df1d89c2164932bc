// Writes the desktop files installed with the programs: each program's
// desktop entry and the MIME package of the file types, the same files the
// programs install for the user when they start.
//   make-desktop-files <destination share folder> <installed program folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "modes/Profile.h"
#include "platform/XdgFileTypes.h"
#include "shell/ProgramFileTypes.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-desktop-files SHARE-FOLDER PROGRAM-FOLDER\n");
    return 2;
  }
  const std::filesystem::path share(argv[1]);
  const std::string programs = argv[2];
  for (const lrx::Profile* profile : {&lrx::PocketPcProfile(), &lrx::SmartphoneProfile()}) {
    const lrx::FileTypeRegistration r = lrx::FileTypeRegistrationFor(*profile);
    for (const lrx::XdgFile& f : lrx::XdgFileTypeFiles(r, programs + "/" + r.programName)) {
      // The icons are installed from resources/embed.
      if (f.path.starts_with("icons/")) continue;
      if (!Write(share / f.path, f.contents)) {
        std::fprintf(stderr, "make-desktop-files: cannot write %s\n", (share / f.path).c_str());
        return 1;
      }
    }
  }
  return 0;
}
