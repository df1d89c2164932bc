/*
 * Finds the storage locations that hold coursewares and walks their folders for matching files.
 * ForEachStorageLocation picks each card's best folder and depth, then main memory's, and hands
 * them to a visitor; the private visitors turn that into a catalogue search, the library folder,
 * or a test whether a path lies outside the library. SearchFolder opens a location and SearchLevel
 * reads each folder level, sorts its entries by name, hands files to the handler and descends into
 * sub-folders through descriptors without following links.
 */
#include "modes/StorageSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "modes/CoursewareCatalog.h"
#include "platform/Platform.h"

namespace lrx {
namespace {

// A lone "/" is kept so the root never becomes empty: "/a//" gives "/a", "///" gives "/".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// UTF-16 length of a UTF-8 path (a 4-byte sequence is two UTF-16 units).
std::size_t Utf16Length(const std::string& s) {
  // Counts every byte that is not a continuation byte, plus one more for a four-byte lead; "a€"
  // (1+3 bytes) gives 2, a four-byte character alone also gives 2.
  std::size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;  // a lead byte or ASCII
    if (c >= 0xF0) ++n;
  }
  return n;
}

// One unit is kept for the terminator: a 259-unit path fits, a 260-unit one does not.
bool FitsStoragePath(const std::string& path) { return Utf16Length(path) + 1 <= kMaxStoragePath; }

// A real folder (a symbolic link to one does not count).
bool IsFolder(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFolderOrLinkToOne(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// a is b or a folder above b.
bool IsSameOrAncestor(const std::string& a, const std::string& b) {
  // The check at the matched length stops "/card" from counting above "/card2"; "/" needs its own
  // case because "/x" has no '/' after it.
  if (a.empty() || b.size() < a.size() || b.compare(0, a.size(), a) != 0) return false;
  return b.size() == a.size() || b[a.size()] == '/' || a == "/";
}

// Only ASCII letters are folded, so "SONG.MP3" matches ".mp3" but other characters must match
// exactly.
bool EndsWithIgnoringCase(const char* name, std::size_t n, const char* ext, std::size_t e) {
  if (n < e) return false;
  for (std::size_t i = 0; i < e; ++i) {
    char a = name[n - e + i], b = ext[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

struct Walk {
  // The pattern without its leading '*'; user is handed to the handler unchanged, 0 for ".lrx" and
  // 1 for ".mp3" in the catalogue search.
  const char* test;  // ".lrx" or ".mp3"
  std::size_t testLength;
  bool recursive;
  FoundFileHandler handler;
  CoursewareCatalog* catalog;
  int user;
};

// Searches one open folder; takes ownership of dirFd.
bool SearchLevel(const Walk& walk, int dirFd, const std::string& folder, int level) {
  // On success the stream owns dirFd and closedir releases it; on failure it is closed here.
  DIR* dir = fdopendir(dirFd);
  if (!dir) {
    close(dirFd);
    return false;
  }
  struct Found {
    std::string name;
    bool folder;
  };
  std::vector<Found> found;
  while (dirent* d = readdir(dir)) {
    const char* name = d->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    unsigned char type = d->d_type;
    // Some file systems leave the type unknown; lstat-style fstatat decides it, and anything
    // neither folder nor regular file is treated as a link and so dropped.
    if (type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
    }
    std::size_t n = std::strlen(name);
    if (type == DT_REG) {
      // A recursive walk matches the extension anywhere in the name, case-sensitively ("a.lrx.bak"
      // matches); a flat one needs it as a suffix in any case.
      bool match = walk.recursive ? std::strstr(name, walk.test) != nullptr
                                  : EndsWithIgnoringCase(name, n, walk.test, walk.testLength);
      if (match) found.push_back({name, false});
    } else if (type == DT_DIR && walk.recursive && name[0] != '.') {
      found.push_back({name, true});
    }
  }
  // Byte order of names makes the handler order repeatable; files and folders are interleaved in
  // this one order.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.name < b.name; });

  bool taken = false;
  for (const Found& f : found) {
    std::string path = folder + "/" + f.name;
    if (!FitsStoragePath(path)) continue;  // skipped, never cut to a wrong path
    if (!f.folder) {
      taken = true;
      // A non-zero handler result ends this folder only; the parent level goes on with its next
      // entry.
      if (walk.handler(path, walk.catalog, walk.user) != 0) break;
    } else if (level < kMaxSearchLevels) {
      // A link or anything that cannot be opened as a folder is skipped; on success the recursive
      // call owns sub.
      int sub = openat(dirfd(dir), f.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0 && SearchLevel(walk, sub, path, level + 1)) taken = true;
    }
  }
  closedir(dir);
  return taken;
}

int SearchLocationForCoursewares(const std::string& folder, int depth, void* user) {
  auto* args = static_cast<std::pair<CoursewareCatalog*, bool>*>(user);
  // Depths 2 and 3 search sub-folders, 0 and 1 only the folder itself.
  bool recursive = depth > 1;
  SearchFolder(folder, "*.lrx", recursive, &AddFoundFile, args->first, 0);
  if (args->second) SearchFolder(folder, "*.mp3", recursive, &AddFoundFile, args->first, 1);
  // Returning 0 keeps the walk going, so every card and then main memory are searched.
  return 0;
}

int StoreLocationPath(const std::string& folder, int, void* user) {
  *static_cast<std::string*>(user) = folder + "/";
  // Returning 1 lets later cards overwrite the string, so the last card wins, and main memory is
  // then skipped.
  return 1;
}

struct PrefixMatch {
  const std::string* path;
  bool outside;
};

int MatchLibraryFolderPrefix(const std::string& folder, int, void* user) {
  auto* m = static_cast<PrefixMatch*>(user);
  const std::string& path = *m->path;
  // The location must be a strict, case-insensitive prefix of the path; once outside is cleared it
  // stays cleared.
  if (folder.size() >= path.size()) return 0;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    char a = folder[i], b = path[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return 0;
  }
  m->outside = false;
  return 1;
}

}  // namespace

int ForEachStorageLocation(StorageLocationVisitor visitor, void* user) {
  if (!HasPlatform()) return 0;
  std::string documents = WithoutTrailingSlash(Sys().DocumentsFolder());
  const std::string lib = std::string("/") + kLibraryFolderName;
  const std::string docs = std::string("/") + kDocumentsFolderName;

  // Only the last card's result is kept; earlier results are overwritten.
  int remembered = 0;
  for (const std::string& name : Sys().StorageCards()) {
    std::string card = WithoutTrailingSlash(name);
    if (card.empty()) continue;
    if (card[0] != '/') card.insert(card.begin(), '/');
    // A card that holds main memory's documents folder is main memory.
    if (!documents.empty() && IsSameOrAncestor(card, documents)) continue;
    // The longest candidate is checked, so a card whose documents-library path is too long is
    // skipped entirely.
    if (!FitsStoragePath(card + docs + lib)) continue;
    std::string best;
    int depth;
    if (IsFolder(card + docs + lib)) {
      best = card + docs + lib, depth = 3;
    } else if (IsFolder(card + lib)) {
      best = card + lib, depth = 2;
    } else if (IsFolder(card + docs)) {
      best = card + docs, depth = 1;
    } else {
      best = card, depth = 0;
    }
    remembered = visitor(best, depth, user);
  }
  if (remembered != 0) return 1;

  // Main memory counts only when its documents folder exists, links allowed, and its library path
  // fits.
  if (documents.empty() || !FitsStoragePath(documents + lib) || !IsFolderOrLinkToOne(documents)) return 0;
  if (IsFolder(documents + lib)) return visitor(documents + lib, 3, user);
  return visitor(documents, 1, user);
}

bool SearchFolder(const std::string& folder, const char* pattern, bool recursive, FoundFileHandler handler,
                  CoursewareCatalog* catalog, int user) {
  if (!pattern || !handler || folder.empty()) return false;
  // "*.lrx" becomes ".lrx"; a pattern without '*' is used as given.
  const char* test = pattern[0] == '*' ? pattern + 1 : pattern;
  Walk walk{test, std::strlen(test), recursive, handler, catalog, user};
  // The location itself is a trusted platform path; only what lies below it
  // is opened without following links.
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  return SearchLevel(walk, fd, folder, 0);
}

int SearchStorage(CoursewareCatalog* catalog, bool withMp3) {
  std::pair<CoursewareCatalog*, bool> args{catalog, withMp3};
  return ForEachStorageLocation(&SearchLocationForCoursewares, &args);
}

int ScanStorageForCoursewares(CoursewareCatalog* catalog, bool withMp3) { return SearchStorage(catalog, withMp3); }

// found stays empty when no location exists, and the trailing '/' comes from StoreLocationPath.
int GetLibraryFolder(AppContext*, std::string* folder) {
  if (!folder) return 0;
  std::string found;
  ForEachStorageLocation(&StoreLocationPath, &found);
  *folder = found;
  return found.empty() ? 0 : 1;
}

bool IsOutsideLibraryFolder(AppContext*, const std::string& path) {
  PrefixMatch m{&path, true};
  ForEachStorageLocation(&MatchLibraryFolderPrefix, &m);
  return m.outside;
}

}  // namespace lrx
