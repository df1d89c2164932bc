// The folders: the data folder under the desktop's configuration folder, the
// documents folder, the mounted removable volumes as storage cards, and the
// files installed beside the program.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/qt/QtPlatform.h"

namespace lrx {

namespace {

// Adds a trailing slash unless the path is empty or already ends in one, so an empty path stays
// empty and still reads as "none" to callers.
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// A missing path, a failed check and an empty string all give false; the error_code overload keeps
// the check from throwing.
bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// USER wins when it is set and non-empty, then the password entry of the real user id; empty when
// both fail.
std::string UserName() {
  if (const char* u = std::getenv("USER"); u && *u) return u;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
  return {};
}

}  // namespace

// XDG_CONFIG_HOME counts only when absolute, else HOME when absolute, else Qt's home path:
// HOME=/home/a gives /home/a/.config/lrx/. Empty when the folder cannot be made or lacks read,
// write and search access.
std::string QtPlatform::DataFolder() {
  std::string base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') {
    base = x;
  } else {
    const char* home = std::getenv("HOME");
    std::string h = (home && home[0] == '/') ? std::string(home) : QDir::homePath().toStdString();
    if (h.empty()) return {};
    base = h + "/.config";
  }
  const std::string folder = WithSlash(base) + "lrx";
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) {
    // The parents are made first so that mkdir makes only the last part with mode 0700; EEXIST
    // means it appeared meanwhile.
    std::filesystem::create_directories(base, ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  }
  if (!IsDirectory(folder) || ::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) return {};
  return folder + "/";
}

std::string QtPlatform::DocumentsFolder() {
  if (const char* d = std::getenv("LRX_DOCUMENTS_DIR"); d && *d) return WithSlash(d);
  return WithSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
}

std::vector<std::string> QtPlatform::StorageCards() {
  std::vector<std::string> cards;
  // A set LRX_STORAGE_CARDS, even an empty one, replaces the scan: "/a::/b" gives /a/ and /b/ when
  // both are directories, since an empty entry fails IsDirectory.
  if (const char* list = std::getenv("LRX_STORAGE_CARDS")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string entry(rest.substr(0, colon));
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      if (IsDirectory(entry)) cards.push_back(WithSlash(entry));
    }
    return cards;
  }
  const std::string user = UserName();
  // A name with a slash, or "." or "..", would lead outside the user's folder under /media, so no
  // cards are given.
  if (user.empty() || user.find('/') != std::string::npos || user == "." || user == "..") return cards;
  std::vector<std::filesystem::path> found;
  for (const std::string& root : {"/media/" + user, "/run/media/" + user}) {
    std::error_code ec;
    // A missing root sets ec, which ends the loop for that root only.
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_directory(ec)) found.push_back(it->path());
    }
  }
  // The full path breaks ties so that a volume name under both roots keeps a fixed order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.filename() != b.filename()) return a.filename() < b.filename();
    return a < b;
  });
  for (const auto& p : found) cards.push_back(WithSlash(p.string()));
  return cards;
}

std::string QtPlatform::InstalledDataFolder() {
  // Taken relative to the executable's folder: /usr/bin gives /usr/share/lrx/. canonical fails
  // when the folder does not exist.
  const std::filesystem::path folder =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "share" / "lrx";
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::canonical(folder, ec);
  if (ec || !std::filesystem::is_directory(canonical, ec)) return {};
  return WithSlash(canonical.string());
}

}  // namespace lrx
