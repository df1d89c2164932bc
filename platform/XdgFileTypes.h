#pragma once
// The program's file types on a freedesktop desktop: a shared-mime-info
// package that names the types, a desktop entry that opens them with the
// program, the program's icon in the hicolor theme, and the program as the
// types' default application. They are installed for the user under
// $XDG_DATA_HOME when missing or different, the default application in
// $XDG_CONFIG_HOME/mimeapps.list, and the desktop's MIME and application
// databases are refreshed after a change. No Qt here: the build writes the
// same files to install with the program.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileTypes.h"

namespace lrx {

// The icon of the program and of its file types, and the sizes it is drawn
// at; each size is the resource kXdgIconResourceType / size.
inline constexpr char kXdgIconName[] = "lrx";
inline constexpr int kXdgIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
inline constexpr char kXdgIconResourceType[] = "APPICON";
// The MIME package's file name under mime/packages/.
inline constexpr char kMimePackageFile[] = "lrx.xml";

// The shared-mime-info package: one type per record, found by its extension.
std::string MimePackageXml(const std::vector<FileTypeRecord>& records);

// The Exec value that opens one file with the program: the program's path,
// quoted and escaped as the Desktop Entry format asks where it has to be,
// then " %f". nullopt when the path cannot stand in a desktop entry (empty,
// not UTF-8, or holding a control character).
std::optional<std::string> DesktopExecLine(std::string_view program);

// The program's desktop entry, with `exec` as its Exec value.
std::string DesktopEntryText(const FileTypeRegistration& registration, std::string_view exec);

// mimeapps.list text with `desktopId` as the default application of each
// type, but for a type whose default (the first entry of its value) is one
// of `keptIds` already; every other line stays as it was.
std::string WithDefaultApplications(std::string_view mimeapps, std::string_view desktopId,
                                    const std::vector<std::string>& types,
                                    const std::vector<std::string>& keptIds = {});

struct XdgFile {
  std::string path;  // below the data folder: "applications/lrxppc.desktop"
  std::string contents;
};

// The files of the registration for the program at `program` (an absolute
// path, or a bare name looked up on PATH): the MIME package, the desktop
// entry and the icons. Empty when the path cannot stand in a desktop entry.
std::vector<XdgFile> XdgFileTypeFiles(const FileTypeRegistration& registration, std::string_view program);

// Runs a program with its arguments, found on PATH, without a shell; its
// output is discarded. True when it ran and exited with 0 within 10 s.
bool RunCommand(const std::vector<std::string>& argv);
using CommandRunner = std::function<bool(const std::vector<std::string>& argv)>;

struct XdgInstallResult {
  int filesWritten = 0;  // including mimeapps.list
  bool mimeDatabaseRefreshed = false;
  bool desktopDatabaseRefreshed = false;
};

// Installs the registration for the user under dataHome: a file that is
// there is rewritten only when it differs; a missing one is left out when
// one of systemDataDirs holds it with the same contents. Then the program's
// entry becomes the types' default application in configHome/mimeapps.list
// (rewritten only when that changes it), unless another program of the
// package holds it there already; the older dataHome/applications/mimeapps.list
// is left as it is. The MIME and application databases are refreshed where
// something changed (or where their cache is missing). Nothing is written
// for a program path that cannot stand in a desktop entry.
XdgInstallResult InstallXdgFileTypes(const FileTypeRegistration& registration, std::string_view program,
                                     const std::string& dataHome, const std::string& configHome,
                                     const std::vector<std::string>& systemDataDirs, const CommandRunner& run);

// $XDG_DATA_HOME (absolute), else ~/.local/share; empty without a home.
std::string XdgDataHome();
// $XDG_CONFIG_HOME (absolute), else ~/.config; empty without a home.
std::string XdgConfigHome();
// $XDG_DATA_DIRS (its absolute entries), else /usr/local/share and /usr/share.
std::vector<std::string> XdgDataDirs();

}  // namespace lrx
