// The desktop's "mimeapps.list" as every start reads it: the file types are
// installed for the user once, then the input is the user's mimeapps.list
// and the registration runs again, as at the next start.
// Properties: only mimeapps.list is written, and no database refreshed;
// a second start writes nothing; in the file written, the first
// "[Default Applications]" group gives the program's entry as the first
// value of each of its types, but for a type the package's other program
// held there, whose line stays; every other line stays, in its order (the
// group is added at the end when there was none).
// Covers: platform/XdgFileTypes.cpp
// Besides: XmlEscaped DesktopStringEscaped IsUtf8 MimePackageXml DesktopExecLine DesktopEntryText XdgFileTypeFiles RunCommand XdgDataHome XdgConfigHome XdgDataDirs
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "modes/Profile.h"
#include "platform/XdgFileTypes.h"
#include "shell/ProgramFileTypes.h"

using namespace lrx;

namespace {

constexpr char kGroup[] = "[Default Applications]";

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

std::string Key(const std::string& line) {
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : Trim(line.substr(0, eq));
}

std::string FirstValue(const std::string& line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return {};
  const std::string value = line.substr(eq + 1);
  return Trim(value.substr(0, value.find(';')));
}

// The first "[Default Applications]" group: its header line and the line
// after its last; npos when there is none.
std::pair<std::size_t, std::size_t> Group(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Trim(lines[i]) != kGroup) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !(Trim(lines[end]).size() && Trim(lines[end])[0] == '[')) ++end;
    return {i, end};
  }
  return {std::string::npos, std::string::npos};
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct Setup {
  FileTypeRegistration registration = FileTypeRegistrationFor(PocketPcProfile());
  std::string home = fuzz::ScratchFolder() + "data";
  std::string config = fuzz::ScratchFolder() + "config";
  std::string list = config + "/mimeapps.list";
  std::string entry = registration.programName + ".desktop";
  std::string other = registration.otherPrograms.at(0) + ".desktop";
  std::vector<std::string> types;
  int commands = 0;
  CommandRunner run = [this](const std::vector<std::string>&) {
    ++commands;
    return true;
  };
  Setup() {
    for (const FileTypeRecord& r : registration.records) types.push_back(r.contentType);
    // The first start: everything installed and the databases made.
    FUZZ_CHECK(InstallXdgFileTypes(registration, "/usr/bin/lrxppc", home, config, {}, run).filesWritten > 0);
    WriteText(home + "/mime/mime.cache", "");
    WriteText(home + "/applications/mimeinfo.cache", "");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup* setup = new Setup();
  const std::string before(reinterpret_cast<const char*>(data), size);
  WriteText(setup->list, before);

  setup->commands = 0;
  const XdgInstallResult first =
      InstallXdgFileTypes(setup->registration, "/usr/bin/lrxppc", setup->home, setup->config, {}, setup->run);
  FUZZ_CHECK(first.filesWritten <= 1 && setup->commands == 0);
  const std::string after = ReadText(setup->list);
  FUZZ_CHECK((first.filesWritten == 1) == (after != before));
  const XdgInstallResult second =
      InstallXdgFileTypes(setup->registration, "/usr/bin/lrxppc", setup->home, setup->config, {}, setup->run);
  FUZZ_CHECK(second.filesWritten == 0 && setup->commands == 0);
  FUZZ_CHECK(ReadText(setup->list) == after);

  // The program is the default of each type the other program did not hold.
  const std::vector<std::string> in = SplitLines(before), out = SplitLines(after);
  const auto [inGroup, inEnd] = Group(in);
  const auto [group, end] = Group(out);
  FUZZ_CHECK(group != std::string::npos);
  std::vector<std::string> ours;
  std::vector<bool> replaced(in.size(), false);
  for (const std::string& type : setup->types) {
    std::size_t held = std::string::npos;  // the input's line of the type
    if (inGroup != std::string::npos) {
      for (std::size_t i = inGroup + 1; i < inEnd && held == std::string::npos; ++i)
        if (Key(in[i]) == type) held = i;
    }
    std::size_t i = group + 1;
    while (i < end && Key(out[i]) != type) ++i;
    FUZZ_CHECK(i < end);
    if (held != std::string::npos && FirstValue(in[held]) == setup->other) {
      FUZZ_CHECK(out[i] == in[held]);
      continue;
    }
    if (held != std::string::npos) replaced[held] = true;
    ours.push_back(type + "=" + setup->entry + ";");
    FUZZ_CHECK(out[i] == ours.back());
  }

  // Every other line stays in its order: the input without the replaced
  // line of each type in its group, the output without the program's lines.
  auto isOurs = [&](const std::string& line) { return std::find(ours.begin(), ours.end(), line) != ours.end(); };
  std::vector<std::string> kept, left;
  for (std::size_t i = 0; i < in.size(); ++i)
    if (!replaced[i] && !isOurs(in[i])) kept.push_back(in[i]);
  for (const std::string& line : out)
    if (!isOurs(line)) left.push_back(line);
  if (inGroup == std::string::npos) {
    if (!in.empty() && !Trim(in.back()).empty()) kept.emplace_back();
    kept.emplace_back(kGroup);
  }
  FUZZ_CHECK(left == kept);
  return 0;
}
