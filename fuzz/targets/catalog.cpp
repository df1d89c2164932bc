// The catalogue behind the courseware list and the dictionary settings, over
// a tree of files the input lays out in main memory's documents folder and
// on a storage card: regular files (any bytes, or a courseware header made
// from a few of them, plain or appended to MP3 bytes), folders, links and
// FIFOs, with any names. The catalogue is made for either set, any kind
// filter and capacity, with or without MP3 files; entries are then moved
// and the dictionary choice applied, and one entry is deleted.
// Input: set and filter byte, capacity, entry to delete, a byte of choices
// (the courseware open now, a card that holds the documents folder), then
// records {type, name length, name, content length (u16), content}.
// Properties: every entry is a regular file of the tree named by its
// reference exactly, found under its extension, of a kind of the set and
// filter, with the kind, number and title of its header, writable by its
// owner (a read-only courseware is made writable; no other file changes its
// mode); the courseware open now is not an entry; no entry twice;
// no more than the capacity; the kinds in order when sorted; the
// dictionary counts add up; a file of the library folder with a good
// header is listed unless the catalogue is full; each entry is found by
// its reference; deleting an entry removes its file (and its audio where
// that goes with it) and nothing else.
// Covers: modes/CoursewareCatalog.cpp shell/StorageSearch.cpp
// Besides: GetLibraryFolder IsOutsideLibraryFolder StoreLocationPath MatchLibraryFolderPrefix
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fuzz/FuzzSupport.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/CoursewareCatalog.h"

using namespace lrx;

namespace {

constexpr std::size_t kMaxRecords = 48;
// The limits of a good header.
constexpr std::uint8_t kHeaderMaxVersion = 16, kHeaderMaxTitle = 40;
constexpr std::uint32_t kHeaderMaxNumber = 100000, kHeaderMaxContext = 0x100000;

struct Reader {
  const std::uint8_t* p;
  const std::uint8_t* end;
  bool Has(std::size_t n) const { return static_cast<std::size_t>(end - p) >= n; }
  std::uint8_t U8() { return Has(1) ? *p++ : 0; }
  std::uint16_t U16() {
    const std::uint16_t lo = U8();
    return static_cast<std::uint16_t>(lo | (U8() << 8));
  }
  std::vector<std::uint8_t> Take(std::size_t n) {
    n = std::min(n, static_cast<std::size_t>(end - p));
    std::vector<std::uint8_t> out(p, p + n);
    p += n;
    return out;
  }
};

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A courseware header from the first 12 content bytes (kind, version,
// encoding, title length, number, context size), its title of letters,
// then the rest of the content.
std::vector<std::uint8_t> WithHeader(const std::vector<std::uint8_t>& content) {
  std::vector<std::uint8_t> b(kCoursewareHeaderSize, 0);
  for (std::size_t i = 0; i < 12 && i < content.size(); ++i) b[i] = content[i];
  for (int i = 0; i < 40; ++i) b[212 + 2 * i] = static_cast<std::uint8_t>('A' + i % 26);
  if (content.size() > 12) b.insert(b.end(), content.begin() + 12, content.end());
  return b;
}

// MP3 bytes, the trailer's magic, the courseware, and the courseware's offset.
std::vector<std::uint8_t> AppendedToMp3(const std::vector<std::uint8_t>& courseware) {
  std::vector<std::uint8_t> b = {0xFF, 0xFB, 0x90, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
  b.insert(b.end(), kTrailerMagic, kTrailerMagic + sizeof kTrailerMagic);
  const auto base = static_cast<std::uint32_t>(b.size());
  b.insert(b.end(), courseware.begin(), courseware.end());
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(base >> (8 * i)));
  return b;
}

// A relative path made of the name's bytes: '/' separates folders; empty,
// "." and ".." parts and NULs are replaced, so nothing lands outside.
std::string SafeRelative(const std::vector<std::uint8_t>& name) {
  std::string out, part;
  auto flush = [&](bool last) {
    if (part.empty() || part == "." || part == "..") part = "_" + part;
    out += part;
    if (!last) out += '/';
    part.clear();
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = static_cast<char>(name[i]);
    if (c == '/') {
      flush(false);
    } else {
      part += c == 0 ? '_' : c;
    }
  }
  flush(true);
  return out;
}

void MakeParents(const std::string& root, const std::string& relative) {
  for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
    mkdir((root + relative.substr(0, slash)).c_str(), 0755);
  }
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  return ok;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

struct File {
  std::vector<std::uint8_t> bytes;
};

// Where the header of a courseware appended to MP3 bytes lies: the offset
// the file ends with, behind the trailer's magic; 0 when there is none.
std::uint32_t AppendedBase(const std::vector<std::uint8_t>& b) {
  if (b.size() <= 15) return 0;
  const std::uint32_t c = U32(b, b.size() - 4);
  if (c < sizeof kTrailerMagic || c >= b.size() - 15) return 0;
  return std::memcmp(b.data() + c - sizeof kTrailerMagic, kTrailerMagic, sizeof kTrailerMagic) == 0 ? c : 0;
}

std::string RefPath(const CoursewareRef* ref) {
  return ToUtf8(std::u16string_view(ref->path, std::min<std::size_t>(ref->pathLength, kCoursewareRefMaxPath)));
}

bool IsLearningKind(int kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6; }

bool HeaderGoodAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  if (b.size() < at + kCoursewareHeaderSize) return false;
  const std::uint8_t* h = b.data() + at;
  const std::uint32_t number = h[4] | (h[5] << 8) | (h[6] << 16) | (static_cast<std::uint32_t>(h[7]) << 24);
  const std::uint32_t context = h[8] | (h[9] << 8) | (h[10] << 16) | (static_cast<std::uint32_t>(h[11]) << 24);
  return h[0] >= 1 && h[0] <= 7 && h[1] >= 1 && h[1] <= kHeaderMaxVersion &&
         ((h[2] & 0x0F) == 2 || (h[2] & 0x0F) == 3) && h[3] >= 1 && h[3] <= kHeaderMaxTitle && number >= 1 &&
         number <= kHeaderMaxNumber && context >= 1 && context <= kHeaderMaxContext;
}

// A good header where the catalogue may look for one: at the start, or
// behind the trailer of MP3 bytes.
bool ValidHeaderSomewhere(const File& f) {
  const std::uint32_t base = AppendedBase(f.bytes);
  return HeaderGoodAt(f.bytes, 0) || (base != 0 && HeaderGoodAt(f.bytes, base));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  FakePlatform& platform = fuzz::Platform();
  static AppContext* app = new AppContext();
  std::destroy_at(app);
  std::construct_at(app);

  const std::string root = fuzz::ScratchFolder();
  fuzz::EmptyFolder(root);
  const std::string docs = root + "docs/", card = root + "card/", outside = root + "outside.lrx";
  mkdir(docs.c_str(), 0755);
  mkdir(card.c_str(), 0755);
  WriteFile(outside, {'o'});

  Reader in{data, data + size};
  const std::uint8_t how = in.U8();
  const int set = how & 1;
  const int kindFilter = (how >> 1) & 7;
  const bool withMp3 = how & 0x10;
  const bool home = !(how & 0x20);
  const bool cardPresent = how & 0x40;
  const int capacity = in.U8();
  const int deleteAt = in.U8();
  const std::uint8_t choices = in.U8();
  const bool openFirst = choices & 1;
  const bool cardHoldsDocuments = choices & 2;

  // The tree.
  std::map<std::string, File> files;  // regular files by full path
  std::vector<std::string> named;     // every path laid out, in order
  for (std::size_t r = 0; r < kMaxRecords && in.Has(1); ++r) {
    const std::uint8_t type = in.U8();
    const std::string base = (type & 0x80) ? card : docs;
    const std::string relative = SafeRelative(in.Take(in.U8()));
    std::vector<std::uint8_t> content = in.Take(in.U16());
    const std::string path = base + relative;
    MakeParents(base, relative);
    switch (type & 3) {
      case 0: {
        File f;
        f.bytes = (type & 4) ? WithHeader(content) : content;
        if (type & 8) f.bytes = AppendedToMp3(f.bytes);
        if (!WriteFile(path, f.bytes)) break;
        if (type & 0x10) chmod(path.c_str(), 0444);
        files[path] = std::move(f);
        break;
      }
      case 1: mkdir(path.c_str(), 0755); break;
      case 2: {
        // A link to an earlier path, or out of the tree.
        const std::string target = named.empty() || (type & 4) ? outside : named[content.size() % named.size()];
        if (symlink(target.c_str(), path.c_str()) != 0) continue;
        break;
      }
      case 3:
        if (mkfifo(path.c_str(), 0644) != 0) continue;
        break;
    }
    named.push_back(path);
  }

  platform.documentsFolder = docs;
  // A card that holds the documents folder is main memory, not a card.
  platform.storageCards =
      cardPresent ? std::vector<std::string>{cardHoldsDocuments ? root : card} : std::vector<std::string>{};
  std::map<std::string, mode_t> modes;
  for (const std::string& p : named) {
    struct stat st;
    if (lstat(p.c_str(), &st) == 0) modes[p] = st.st_mode;
  }

  // The settings file, for the dictionary set.
  static fuzz::InputFile config("lrx.cfg");
  app->configFile = OpenOrCreateFileForWriting(config.Write(nullptr, 0));
  FUZZ_CHECK(app->configFile != kInvalidFile && CheckOrInitialiseConfigFile(app->configFile) == 1);
  app->learningMode = home ? kModeHome : static_cast<std::uint8_t>(kindFilter == 0 ? kModeReading : kindFilter);
  app->modeUsesAudio = withMp3;
  // The courseware open now: the first file of the tree, with the number of
  // its header.
  std::string openPath;
  if (openFirst && !files.empty() && !named.empty() && files.count(named[0]) && files[named[0]].bytes.size() >= 8) {
    openPath = named[0];
    const std::u16string wide = FromUtf8(openPath);
    if (wide.size() <= static_cast<std::size_t>(kCoursewareRefMaxPath)) {
      app->openCourseware.kind = 1;
      app->openCourseware.pathLength = static_cast<std::uint8_t>(wide.size());
      for (std::size_t i = 0; i < wide.size(); ++i) app->openCourseware.path[i] = wide[i];
      app->coursewareNumber = U32(files[openPath].bytes, 4);
    } else {
      openPath.clear();
    }
  }

  const std::size_t boxes = platform.boxes.size();
  CoursewareCatalog* catalog = CoursewareCatalog::Create(app, capacity, set, kindFilter);
  if (!catalog) {
    FUZZ_CHECK(platform.boxes.size() == boxes + 1);  // the empty-list message
  } else {
    FUZZ_CHECK(catalog->count >= 1 && catalog->count <= std::min(capacity, kCatalogCapacity));
    std::set<std::pair<int, std::string>> seen;
    int dictionaries = 0;
    for (int i = 0; i < catalog->count; ++i) {
      const CatalogEntry* e = catalog->entries[i];
      FUZZ_CHECK(e != nullptr && e->ref == &e->body);
      const std::string path = RefPath(e->ref);
      FUZZ_CHECK(e->ref->kind == 1 || e->ref->kind == 2);
      FUZZ_CHECK(seen.insert({e->ref->kind, path}).second);
      FUZZ_CHECK(!(e->ref->kind == 1 && path == openPath));
      // A regular file of the tree, named exactly, with its header.
      const auto f = files.find(path);
      FUZZ_CHECK(f != files.end());
      const std::vector<std::uint8_t>& b = f->second.bytes;
      const std::size_t at = e->ref->kind == 2 ? AppendedBase(b) : 0;
      if (e->ref->kind == 2) FUZZ_CHECK(at != 0);
      FUZZ_CHECK(b.size() >= at + kCoursewareHeaderSize);
      FUZZ_CHECK(e->kind == b[at] && e->number == U32(b, at + 4));
      FUZZ_CHECK(e->titleLength == std::min<int>(b[at + 3], kCatalogTitleChars));
      for (int k = 0; k < e->titleLength; ++k) {
        FUZZ_CHECK(e->title[k] == (b[at + 212 + 2 * k] | (b[at + 213 + 2 * k] << 8)));
      }
      FUZZ_CHECK(e->title[e->titleLength] == 0);
      if (set == kLearningSet) {
        FUZZ_CHECK(IsLearningKind(e->kind) && (kindFilter == 0 || e->kind == kindFilter));
      } else {
        FUZZ_CHECK(e->kind == kKindDictionary || e->kind == kKindWordVoice);
      }
      if (e->kind == kKindDictionary) ++dictionaries;
      if (i > 0 && (set == kDictionarySet || home)) FUZZ_CHECK(catalog->entries[i - 1]->kind <= e->kind);
      FUZZ_CHECK(CoursewareCatalog::Find(catalog, e->ref) <= i);
      FUZZ_CHECK(CoursewareRef::Equals(catalog->entries[CoursewareCatalog::Find(catalog, e->ref)]->ref, e->ref));
    }
    if (set == kDictionarySet) {
      FUZZ_CHECK(catalog->dictionaryCount == dictionaries &&
                 catalog->dictionaryCount + catalog->pronunciationCount == catalog->count);
    }
  }

  // Listed coursewares are writable by their owner; nothing else changed its mode.
  std::set<std::string> listed;
  for (int i = 0; catalog && i < catalog->count; ++i) listed.insert(RefPath(catalog->entries[i]->ref));
  for (const auto& [p, mode] : modes) {
    struct stat st;
    FUZZ_CHECK(lstat(p.c_str(), &st) == 0);
    if (listed.count(p)) {
      FUZZ_CHECK((st.st_mode & S_IWUSR) && (st.st_mode & ~S_IWUSR) == (mode & ~S_IWUSR));
    } else if (files.count(p) && ValidHeaderSomewhere(files[p])) {
      continue;  // a good courseware the catalogue left out may have been made writable
    } else {
      FUZZ_CHECK(st.st_mode == mode);
    }
  }

  // A courseware with a good header right in the library folder is listed
  // unless the catalogue is full.
  if ((!cardPresent || cardHoldsDocuments) && openPath.empty() &&
      (!catalog || catalog->count < std::min(capacity, kCatalogCapacity)) && capacity > 0) {
    const std::string library = docs + "Lexora/";
    struct stat st;
    if (lstat(library.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      for (const auto& [path, f] : files) {
        if (path.compare(0, library.size(), library) != 0) continue;
        const std::string name = path.substr(library.size());
        if (name.find('/') != std::string::npos || name.size() < 5 || name.compare(name.size() - 4, 4, ".lrx") != 0)
          continue;
        bool plain = true;
        for (const char c : path) plain = plain && c > ' ' && c < 0x7F;
        if (!plain || path.size() > kCoursewareRefMaxPath || !HeaderGoodAt(f.bytes, 0)) continue;
        const int kind = f.bytes[0];
        if (set == kLearningSet ? !(IsLearningKind(kind) && (kindFilter == 0 || kind == kindFilter))
                                : !(kind == kKindDictionary || kind == kKindWordVoice))
          continue;
        FUZZ_CHECK(catalog != nullptr);
        bool listed = false;
        for (int i = 0; i < catalog->count; ++i)
          listed = listed || (catalog->entries[i]->ref->kind == 1 && RefPath(catalog->entries[i]->ref) == path);
        FUZZ_CHECK(listed);
      }
    }
  }

  if (catalog && set == kDictionarySet) {
    // The learner moves entries to the front of their group, then applies.
    for (int i = catalog->count - 1; i > 0; i -= 2) {
      CatalogEntry* moved = CoursewareCatalog::Act(catalog, i, 1, nullptr);
      if (moved) FUZZ_CHECK(catalog->entries[moved->groupPosition] == moved);
    }
    FUZZ_CHECK(CoursewareCatalog::Act(catalog, 0, 1, nullptr) == catalog->entries[0]);
  }
  if (catalog) {
    // Deleting one entry removes its file (and the audio that goes with it).
    const int index = deleteAt % catalog->count;
    const CatalogEntry* e = catalog->entries[index];
    const std::string path = RefPath(e->ref);
    // The audio of a plain courseware: its name with the last three
    // characters "mp3", as the audio is opened.
    std::string audio;
    if (e->ref->kind == 1 && (e->kind == kKindListening || e->kind == kKindExam || e->kind == kKindWordVoice)) {
      std::u16string wide(e->ref->path, e->ref->pathLength);
      if (wide.size() >= 3) audio = ToUtf8(wide.replace(wide.size() - 3, 3, u"mp3"));
    }
    std::vector<std::string> there;
    for (const std::string& p : named)
      if (Exists(p)) there.push_back(p);
    const int count = catalog->count;
    CoursewareCatalog::RemoveEntry(catalog, index);
    FUZZ_CHECK(catalog->count == count - 1 && !Exists(path));
    for (const std::string& p : there) FUZZ_CHECK(p == path || p == audio || Exists(p));
    FUZZ_CHECK(Exists(outside));
    CoursewareCatalog::Act(catalog, 0, 0, nullptr);
  }
  CloseFile(app->configFile);
  app->configFile = kInvalidFile;
  return 0;
}
