#pragma once
// The storage locations where coursewares live, searched in a fixed order:
// every storage card (sorted by name), then main memory's documents folder.
// For each location the best folder and how deep to search it:
//   3  <card>/My Documents/Lexora or <documents>/Lexora   with sub-folders
//   2  <card>/Lexora                                        with sub-folders
//   1  <card>/My Documents or <documents>                  this folder only
//   0  the card's root                                      this folder only
#include <string>

namespace lrx {

struct AppContext;
struct CoursewareCatalog;

inline constexpr char kLibraryFolderName[] = "Lexora";
inline constexpr char kDocumentsFolderName[] = "My Documents";
// Every folder and file path is at most this many UTF-16 characters with its
// terminator; longer ones are skipped.
constexpr std::size_t kMaxStoragePath = 260;
// Sub-folders searched below a depth-2 or depth-3 folder.
constexpr int kMaxSearchLevels = 16;

// folder without a trailing '/', its depth, user data -> result.
using StorageLocationVisitor = int (*)(const std::string& folder, int depth, void* user);
// full file path, catalogue, user value -> non-zero stops the current folder.
using FoundFileHandler = int (*)(const std::string& path, CoursewareCatalog* catalog, int user);

// 1 when a card's visitor result was non-zero (main memory is then not
// visited), else the main-memory visitor's result (0 without a documents folder).
int ForEachStorageLocation(StorageLocationVisitor visitor, void* user);
// pattern is "*.lrx" or "*.mp3". Without recursion the files of the folder
// whose names end in the extension, in any case; with recursion every file
// whose name contains the extension as written (case-sensitive) in the
// folder and its sub-folders, except those whose names begin with '.'.
// Symbolic links are never followed. True when a file was handed over.
bool SearchFolder(const std::string& folder, const char* pattern, bool recursive, FoundFileHandler handler,
                  CoursewareCatalog* catalog, int user);
// Searches every location for "*.lrx" files and, with withMp3, "*.mp3" files.
int SearchStorage(CoursewareCatalog* catalog, bool withMp3);
int ScanStorageForCoursewares(CoursewareCatalog* catalog, bool withMp3);
// The library folder with a trailing '/': the best folder of the last card,
// else main memory's. 1 when there is one; 0 and an empty folder when not.
int GetLibraryFolder(AppContext* app, std::string* folder);
// True when the path lies under no location's best folder.
bool IsOutsideLibraryFolder(AppContext* app, const std::string& path);

}  // namespace lrx
