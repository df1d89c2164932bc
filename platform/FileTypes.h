#pragma once
// The program's file types, as handed to the desktop it runs on so that
// opening such a file there starts the program with the file's path. Texts
// are UTF-8, as everything that crosses to the platform.
#include <string>
#include <vector>

namespace lrx {

struct FileTypeRecord {
  std::string extension;        // ".lrx"
  std::string progId;           // "Lrx.Courseware"
  std::string description;      // "Lrx Courseware File"
  std::string contentType;      // "application/lrx"
  std::string descriptionZhCn;  // the description in Simplified Chinese, "课件文件"; empty: none
};

struct FileTypeRegistration {
  std::string programName;      // the program's file name, "lrxppc"; names its desktop entry
  std::string displayName;      // the name the desktop shows for the program
  std::string displayNameZhCn;  // the name in Simplified Chinese where it differs; empty: none
  std::string comment;          // what the program is, for the desktop's menus
  std::string commentZhCn;      // the same in Simplified Chinese; empty: none
  std::string keywords;         // words the desktop's search finds the program by, each ended by ';'
  std::string keywordsZhCn;     // the same in Simplified Chinese; empty: none
  // The other programs of the package ("lrxsp" for "lrxppc"): a file type
  // whose default application one of them is already keeps it.
  std::vector<std::string> otherPrograms;
  std::vector<FileTypeRecord> records;
};

}  // namespace lrx
