// Courseware packages: opened and unpacked into a scratch library folder as
// the program unpacks them. Nothing may land outside that folder or replace
// what is already in it, and every entry unpacked holds the bytes its
// record points at. When the first reserved byte is odd the package is
// unpacked a piece at a time instead (pieces and their number from the next
// two reserved bytes) and stopped where it got to, as the learner stops it:
// then the library holds only what it held before.
// Covers: engine/CoursewarePackage.cpp
// Max input: 32768
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/CoursewarePackage.h"
#include "engine/FileIO.h"
#include "fuzz/FuzzSupport.h"

using namespace lrx;
namespace fs = std::filesystem;

namespace {

fuzz::Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return fuzz::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::uint32_t U32(const fuzz::Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input("lrx-fuzz-package");
  const std::string root = fuzz::ScratchFolder();
  const std::string library = root + "library/";
  const std::string outside = root + "outside.txt";
  fuzz::EmptyFolder(root);
  fs::create_directory(library);
  WriteAll(outside, "outside");
  // What the library already holds: a file, a link out of it and a folder.
  WriteAll(library + "kept.lrx", "kept");
  if (symlink("../outside.txt", (library + "link.lrx").c_str()) != 0) fuzz::Fail(__FILE__, __LINE__, "symlink");
  fs::create_directory(library + "folder.lrx");
  const std::set<std::string> existing = {"kept.lrx", "link.lrx", "folder.lrx"};

  // The stored package size matches the input, unless its top byte says
  // otherwise (so that the size check itself is also reached).
  fuzz::Bytes bytes(data, data + size);
  if (bytes.size() >= 60 && bytes[59] != 0xFF) {
    const auto n = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[56 + i] = static_cast<std::uint8_t>(n >> (8 * i));
  }
  const std::string& path = input.Write(bytes);

  CoursewarePackage* package = OpenCoursewarePackage(path);
  int extracted = 0;
  std::string opened;
  bool stopped = false;
  if (package && (bytes[4] & 1)) {
    PackageUnpacking unpacking;
    if (unpacking.Begin(package, library, true)) {
      const std::uint64_t piece = (bytes[5] + 1u) * 16u;
      for (int i = 0; i < bytes[6] && unpacking.state() == PackageUnpacking::State::kRunning; ++i)
        unpacking.Continue(piece);
      FUZZ_CHECK(unpacking.BytesWritten() <= unpacking.BytesToWrite());
      if (unpacking.state() == PackageUnpacking::State::kRunning) {
        unpacking.Stop();
        stopped = true;
      } else if (unpacking.state() == PackageUnpacking::State::kDone) {
        extracted = 1;
        opened = package->path;
      }
    }
    CloseCoursewarePackage(package);
  } else if (package) {
    extracted = CoursewarePackage::ExtractAll(package, library, true);
    // The caller opens the courseware's path only after a whole extraction.
    if (extracted) opened = package->path;
    CloseCoursewarePackage(package);
  }

  // Nothing outside the library changed.
  std::set<std::string> top;
  for (const auto& e : fs::directory_iterator(root)) top.insert(e.path().filename().string());
  FUZZ_CHECK((top == std::set<std::string>{"library", "outside.txt"}));
  FUZZ_CHECK(ReadAll(outside) == fuzz::Bytes({'o', 'u', 't', 's', 'i', 'd', 'e'}));
  FUZZ_CHECK(ReadAll(library + "kept.lrx") == fuzz::Bytes({'k', 'e', 'p', 't'}));
  FUZZ_CHECK(fs::is_symlink(library + "link.lrx"));
  FUZZ_CHECK(fs::is_directory(library + "folder.lrx") && fs::is_empty(library + "folder.lrx"));

  // Every new entry of the library is a plain file that the package named.
  std::map<std::string, int> firstEntry;  // name -> first table index
  const int count = size >= 60 ? bytes[0] : 0;
  for (int i = 0; i < count && 60 + 28 * (i + 1) <= static_cast<int>(bytes.size()); ++i) {
    // The name as it lands on disk: each byte widened with sign extension.
    const char* name = reinterpret_cast<const char*>(bytes.data() + 60 + 28 * i + 8);
    std::u16string wide;
    for (std::size_t k = 0; k < strnlen(name, 20); ++k)
      wide.push_back(static_cast<char16_t>(static_cast<signed char>(name[k])));
    const std::string n = ToUtf8(wide);
    if (!firstEntry.count(n)) firstEntry[n] = i;
  }
  for (const auto& e : fs::directory_iterator(library)) {
    const std::string name = e.path().filename().string();
    if (existing.count(name)) continue;
    FUZZ_CHECK(!stopped);  // a stopped unpacking leaves nothing of its own
    FUZZ_CHECK(e.is_regular_file() && !e.is_symlink());
    FUZZ_CHECK(firstEntry.count(name) == 1);
    FUZZ_CHECK(name.find('/') == std::string::npos && name != "." && name != "..");
    // Its bytes are those its first record points at.
    const std::size_t at = 60 + 28 * static_cast<std::size_t>(firstEntry[name]);
    const std::uint64_t n = U32(bytes, at), offset = U32(bytes, at + 4);
    FUZZ_CHECK(n == 0 || offset + n <= bytes.size());
    const fuzz::Bytes got = ReadAll(e.path().string());
    FUZZ_CHECK(got.size() == n);
    FUZZ_CHECK(n == 0 || std::equal(got.begin(), got.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset)));
  }
  // The courseware to open lies in the library and exists.
  if (!opened.empty()) {
    FUZZ_CHECK(opened.compare(0, library.size(), library) == 0);
    FUZZ_CHECK(opened.find('/', library.size()) == std::string::npos);
    struct stat st;
    FUZZ_CHECK(lstat(opened.c_str(), &st) == 0);
  }
  return 0;
}
