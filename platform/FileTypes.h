#pragma once
// The program's file types, as handed to the desktop it runs on so that
// opening such a file there starts the program with the file's path. Texts
// are UTF-8, as everything that crosses to the platform.
#include <string>
#include <vector>

namespace lrx {

struct FileTypeRecord {
  std::string extension;    // ".lrx"
  std::string progId;       // "Lrx.Courseware"
  std::string description;  // "Lrx Courseware File"
  std::string contentType;  // "application/lrx"
};

struct FileTypeRegistration {
  std::string programName;  // the program's file name, "lrxppc"; names its desktop entry
  std::string displayName;  // the name the desktop shows for the program
  std::vector<FileTypeRecord> records;
};

}  // namespace lrx
