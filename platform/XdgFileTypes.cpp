/*
 * Builds and installs the freedesktop files that make the desktop open the program's file types
 * with it: a shared-mime-info package, a desktop entry, icons, and default-application lines in
 * mimeapps.list. XdgFileTypeFiles produces the files as paths relative to a data folder.
 * InstallXdgFileTypes writes those that differ under the user's data home and skips those a system
 * data folder already holds unchanged. It then updates the defaults and runs the database refresh
 * commands through the given runner. The Xdg*Home and XdgDataDirs helpers read the folders from
 * the environment, and RunCommand runs a command within a time limit.
 */
#include "platform/XdgFileTypes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Resources.h"

// The process environment, passed on unchanged to spawned commands.
extern char** environ;

namespace lrx {

namespace {

namespace fs = std::filesystem;

// How long RunCommand waits for a command before killing it.
constexpr auto kCommandTimeLimit = std::chrono::seconds(10);

// Escapes all five XML special characters, so the text can stand in element content and in double-
// or single-quoted attributes.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// A string value of a desktop entry: backslashes doubled, line breaks and
// tabs written as escapes.
std::string DesktopStringEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len;
    std::uint32_t c;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2, c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, c = b & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the string is malformed.
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    // The smallest code point each length may encode. For example, C0 80 decodes to 0, which is
    // below 0x80, so it is rejected as overlong.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

std::optional<std::string> ReadWhole(const std::string& path) {
  std::error_code ec;
  // A missing path, a folder or any other non-regular file reads as absent.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  // A read error gives nothing rather than partial contents.
  if (in.bad()) return std::nullopt;
  return s.str();
}

// Writes the file through a temporary file in its folder and a rename, so a
// reader never sees half of it; the folders are made when missing.
bool WriteWhole(const std::string& path, const std::string& contents) {
  std::error_code ec;
  const fs::path target(path);
  // A failure here is not checked; mkstemp then fails in the missing folder.
  fs::create_directories(target.parent_path(), ec);
  // mkstemp replaces the six X's in place with a unique suffix, so the temporary file sits next to
  // the target and the rename stays within one file system.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp creates the file readable only by its owner; 0644 makes it readable by everyone.
  bool ok = ::fchmod(fd, 0644) == 0;
  for (std::size_t done = 0; ok && done < contents.size();) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    // A zero or negative write result ends the loop as a failure; a short write continues from
    // where it stopped.
    if (n <= 0) {
      ok = false;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  // The file is closed even after a failed write, and a failed close also counts as a failure.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  // On any failure the temporary file is removed and the target is left as it was.
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// Strips spaces and tabs at the start, and spaces, tabs and carriage returns at the end, so CRLF
// lines compare like LF ones.
std::string Trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

// Splits at '\n' without keeping it. A final line break adds no empty line and empty text gives no
// lines, e.g. "a\n\nb" gives "a", "" and "b".
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The key of a "key=value" line; empty for other lines.
std::string KeyOf(const std::string& line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return {};
  return Trimmed(std::string_view(line).substr(0, eq));
}

// Any line whose trimmed form starts with '[' begins a new group.
bool IsGroupHeader(const std::string& line) {
  const std::string t = Trimmed(line);
  return !t.empty() && t.front() == '[';
}

// The first desktop id of a "type=a.desktop;b.desktop;" line.
std::string FirstValueOf(const std::string& line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return {};
  const std::string_view value = std::string_view(line).substr(eq + 1);
  // For example, "x = one.desktop;two.desktop;" gives "one.desktop"; a value without ';' is taken
  // whole.
  return Trimmed(value.substr(0, value.find(';')));
}

}  // namespace

// Each record becomes one mime-type element with an English comment, a zh_CN comment when one is
// given, the shared icon name, and a glob of '*' followed by the extension as stored, e.g. ".abc"
// gives "*.abc".
std::string MimePackageXml(const std::vector<FileTypeRecord>& records) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const FileTypeRecord& r : records) {
    xml += "  <mime-type type=\"" + XmlEscaped(r.contentType) + "\">\n";
    xml += "    <comment>" + XmlEscaped(r.description) + "</comment>\n";
    if (!r.descriptionZhCn.empty())
      xml += "    <comment xml:lang=\"zh_CN\">" + XmlEscaped(r.descriptionZhCn) + "</comment>\n";
    xml += "    <icon name=\"" + std::string(kXdgIconName) + "\"/>\n";
    xml += "    <glob pattern=\"*" + XmlEscaped(r.extension) + "\"/>\n";
    xml += "  </mime-type>\n";
  }
  xml += "</mime-info>\n";
  return xml;
}

// Gives the Exec value for the program path, or nothing when the path is empty, is not UTF-8 or
// holds a control character.
std::optional<std::string> DesktopExecLine(std::string_view program) {
  if (program.empty() || !IsUtf8(program)) return std::nullopt;
  static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  bool quote = false;
  for (char c : program) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return std::nullopt;
    // Any reserved character makes the whole argument quoted.
    if (kReserved.find(c) != std::string_view::npos) quote = true;
  }
  // The argument, quoted where it holds a reserved character; inside the
  // quotes '"', '`', '$' and '\' take a backslash. '%' is doubled, as the
  // field codes ask.
  std::string arg;
  if (quote) arg += '"';
  for (char c : program) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) arg += '\\';
    arg += c;
    if (c == '%') arg += '%';
  }
  // For example, /opt/a b gives "/opt/a b" and a%b gives a%%b unquoted. a\b becomes "a\\b" here
  // and "a\\\\b" after the escapes below; " %f" then follows.
  if (quote) arg += '"';
  // Then the escapes of every string value, so each backslash is doubled.
  return DesktopStringEscaped(arg) + " %f";
}

// MimeType lists every record's content type, each followed by ';'.
std::string DesktopEntryText(const FileTypeRegistration& registration, std::string_view exec) {
  std::string types;
  for (const FileTypeRecord& r : registration.records) types += r.contentType + ";";
  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Name=" + DesktopStringEscaped(registration.displayName) + "\n";
  // The texts a Simplified Chinese desktop shows instead, after each key.
  const auto add = [&text](std::string_view key, const std::string& value, const std::string& zhCn) {
    // A key whose value or translation is empty gets no line for it.
    if (!value.empty()) text += std::string(key) + "=" + DesktopStringEscaped(value) + "\n";
    if (!zhCn.empty()) text += std::string(key) + "[zh_CN]=" + DesktopStringEscaped(zhCn) + "\n";
  };
  // The empty value adds only a Name[zh_CN] line; the plain Name is written above even when it is
  // empty.
  add("Name", {}, registration.displayNameZhCn);
  add("Comment", registration.comment, registration.commentZhCn);
  add("Keywords", registration.keywords, registration.keywordsZhCn);
  text += "Exec=" + std::string(exec) + "\n";
  text += "Icon=" + std::string(kXdgIconName) + "\n";
  text += "Terminal=false\n";
  text += "Categories=Education;Languages;\n";
  text += "MimeType=" + types + "\n";
  return text;
}

// Returns mimeapps text in which each type maps to desktopId inside [Default Applications]; the
// group is added at the end when it is absent.
std::string WithDefaultApplications(std::string_view mimeapps, std::string_view desktopId,
                                    const std::vector<std::string>& types, const std::vector<std::string>& keptIds) {
  std::vector<std::string> lines = Lines(mimeapps);
  static constexpr char kGroup[] = "[Default Applications]";
  std::size_t group = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Trimmed(lines[i]) == kGroup) {
      group = i;
      break;
    }
  }
  if (group == lines.size()) {
    // A blank line separates a new group from non-blank text before it.
    if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.emplace_back();
    lines.emplace_back(kGroup);
    group = lines.size() - 1;
  }
  // The group runs to the next header.
  std::size_t end = group + 1;
  while (end < lines.size() && !IsGroupHeader(lines[end])) ++end;
  // An existing line for the type is replaced unless its first desktop id is in keptIds, and only
  // the first matching line counts. With keptIds {b.desktop}, "x=b.desktop;" stays while
  // "x=c.desktop;" becomes "x=" + desktopId + ";".
  for (const std::string& type : types) {
    const std::string line = type + "=" + std::string(desktopId) + ";";
    bool found = false;
    for (std::size_t i = group + 1; i < end; ++i) {
      if (KeyOf(lines[i]) == type) {
        const std::string holder = FirstValueOf(lines[i]);
        if (std::find(keptIds.begin(), keptIds.end(), holder) == keptIds.end()) lines[i] = line;
        found = true;
        break;
      }
    }
    if (!found) {
      // After the group's last entry, before any blank lines that close it.
      std::size_t at = end;
      while (at > group + 1 && Trimmed(lines[at - 1]).empty()) --at;
      // The group's end moves down with the inserted line, so later types also search it.
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
      ++end;
    }
  }
  // Every line, including the last, ends with '\n'.
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::vector<XdgFile> XdgFileTypeFiles(const FileTypeRegistration& registration, std::string_view program) {
  const std::optional<std::string> exec = DesktopExecLine(program);
  // An empty program name, or one holding '/', would not name a file directly inside
  // applications/, so it gives no files.
  if (!exec || registration.programName.empty() || registration.programName.find('/') != std::string::npos) return {};
  std::vector<XdgFile> files;
  files.push_back({std::string("mime/packages/") + kMimePackageFile, MimePackageXml(registration.records)});
  files.push_back({"applications/" + registration.programName + ".desktop", DesktopEntryText(registration, *exec)});
  // Only icon sizes that have an embedded image get a file.
  for (int size : kXdgIconSizes) {
    const auto png = FindResource(kXdgIconResourceType, size);
    if (png.empty()) continue;
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    files.push_back({"icons/hicolor/" + dim + "/apps/" + kXdgIconName + ".png",
                     std::string(reinterpret_cast<const char*>(png.data()), png.size())});
  }
  return files;
}

// Runs argv[0], looked up on PATH, with standard input, output and error on /dev/null. Returns
// true only for an exit status of 0 within the time limit.
bool RunCommand(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + kCommandTimeLimit;
  int status = 0;
  for (;;) {
    // Polls every 5 ms instead of blocking so the deadline can be checked; EINTR just retries.
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      // After SIGKILL the child is reaped so it does not stay a zombie, retrying on EINTR.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Does nothing unless dataHome is absolute. The result counts the files written and records
// whether each refresh command reported success.
XdgInstallResult InstallXdgFileTypes(const FileTypeRegistration& registration, std::string_view program,
                                     const std::string& dataHome, const std::string& configHome,
                                     const std::vector<std::string>& systemDataDirs, const CommandRunner& run) {
  XdgInstallResult result;
  if (dataHome.empty() || dataHome.front() != '/') return result;
  const std::vector<XdgFile> files = XdgFileTypeFiles(registration, program);
  if (files.empty()) return result;

  bool mimeChanged = false, appsChanged = false;
  bool userMime = false, userApps = false;
  for (const XdgFile& f : files) {
    const std::string target = dataHome + "/" + f.path;
    const bool isMime = f.path.starts_with("mime/");
    const bool isApps = f.path.starts_with("applications/");
    const std::optional<std::string> existing = ReadWhole(target);
    // A file the user does not have yet is skipped when any system data folder already holds the
    // same contents.
    if (!existing) {
      bool systemHasIt = false;
      for (const std::string& dir : systemDataDirs) {
        const std::optional<std::string> sys = ReadWhole(dir + "/" + f.path);
        if (sys && *sys == f.contents) {
          systemHasIt = true;
          break;
        }
      }
      if (systemHasIt) continue;
    }
    // A user-level copy now exists or is about to be written, so the database under dataHome needs
    // its cache.
    if (isMime) userMime = true;
    if (isApps) userApps = true;
    if (existing && *existing == f.contents) continue;
    // A failed write is skipped without a report; the remaining files are still written.
    if (!WriteWhole(target, f.contents)) continue;
    ++result.filesWritten;
    if (isMime) mimeChanged = true;
    if (isApps) appsChanged = true;
  }

  // The program's entry opens the types by default, where the other program
  // of the package does not already: the two programs started in turn leave
  // the file alone.
  if (!configHome.empty() && configHome.front() == '/') {
    // Runs only with an absolute config home.
    std::vector<std::string> types;
    for (const FileTypeRecord& r : registration.records) types.push_back(r.contentType);
    std::vector<std::string> others;
    for (const std::string& name : registration.otherPrograms) others.push_back(name + ".desktop");
    const std::string defaultsPath = configHome + "/mimeapps.list";
    const std::optional<std::string> defaults = ReadWhole(defaultsPath);
    const std::string wanted =
        WithDefaultApplications(defaults.value_or(std::string()), registration.programName + ".desktop", types, others);
    // The defaults file is written only when its text would change. A missing file reads as empty,
    // and the wanted text always holds the group header, so a missing file is always written.
    if ((!defaults || *defaults != wanted) && WriteWhole(defaultsPath, wanted)) ++result.filesWritten;
  }

  std::error_code ec;
  // A refresh also runs when a user-level copy exists but its cache file does not, even if nothing
  // was written this time.
  if (mimeChanged || (userMime && !fs::exists(dataHome + "/mime/mime.cache", ec))) {
    result.mimeDatabaseRefreshed = run({"update-mime-database", dataHome + "/mime"});
  }
  if (appsChanged || (userApps && !fs::exists(dataHome + "/applications/mimeinfo.cache", ec))) {
    result.desktopDatabaseRefreshed = run({"update-desktop-database", "-q", dataHome + "/applications"});
  }
  return result;
}

std::string XdgDataHome() {
  // Only absolute values count: a relative or empty variable falls back to HOME, and the result is
  // empty without an absolute HOME.
  if (const char* d = std::getenv("XDG_DATA_HOME"); d && d[0] == '/') return d;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return std::string(h) + "/.local/share";
  return {};
}

std::string XdgConfigHome() {
  // Same rules as XdgDataHome, with .config as the fallback.
  if (const char* d = std::getenv("XDG_CONFIG_HOME"); d && d[0] == '/') return d;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return std::string(h) + "/.config";
  return {};
}

std::vector<std::string> XdgDataDirs() {
  std::vector<std::string> dirs;
  const char* list = std::getenv("XDG_DATA_DIRS");
  // An unset or empty variable gives the two standard default folders.
  std::string_view rest = (list && *list) ? std::string_view(list) : std::string_view("/usr/local/share:/usr/share");
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Trailing slashes are stripped except from "/" itself, and empty or relative entries are
    // dropped, e.g. "/usr/share/::rel" gives only "/usr/share".
    if (!dir.empty() && dir.front() == '/') dirs.push_back(dir);
  }
  return dirs;
}

}  // namespace lrx
