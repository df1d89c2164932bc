// The file types' freedesktop form: the desktop entry's Exec escaping, the
// default application in mimeapps.list (kept by the package's other program),
// and what the installation writes and refreshes on a first start, a second
// start, after the program moved and when both programs start in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/TempFiles.h"
#include "platform/Resources.h"
#include "platform/XdgFileTypes.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes, so line endings come back exactly as written.
std::string ReadText(const std::string& path) {
  const test::Bytes b = test::ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

// The program's path in the Exec key: quoted where it holds a reserved
// character, with '"', '`', '$' and '\' escaped inside the quotes, '%'
// doubled, and then every backslash doubled by the string escapes.
TEST(FileTypes, ExecLineQuotesAndEscapesThePath) {
  // An empty optional means the path cannot stand in an Exec line at all; that holds for a
  // newline, a tab, bytes that are not UTF-8, and the empty path. A path with none of the reserved
  // characters stays unquoted; '%' is only doubled.
  struct Case {
    std::string path;
    std::optional<std::string> exec;
  } cases[] = {
      {"/usr/bin/lrxppc", "/usr/bin/lrxppc %f"},
      {"/opt/言川/lrxppc", "/opt/言川/lrxppc %f"},
      {"/home/a b/lrxppc", "\"/home/a b/lrxppc\" %f"},
      {"/x/it's/lrxppc", "\"/x/it's/lrxppc\" %f"},
      {"/x/\"q\"/lrxppc", "\"/x/\\\\\"q\\\\\"/lrxppc\" %f"},
      {"/x/$HOME`id`/lrxppc", "\"/x/\\\\$HOME\\\\`id\\\\`/lrxppc\" %f"},
      {"/x/back\\slash/lrxppc", "\"/x/back\\\\\\\\slash/lrxppc\" %f"},
      {"/x/100%/lrxppc", "/x/100%%/lrxppc %f"},
      {"/x/a;b|c&d/lrxppc", "\"/x/a;b|c&d/lrxppc\" %f"},
      {"/x/new\nline/lrxppc", std::nullopt},
      {"/x/tab\t/lrxppc", std::nullopt},
      {"/x/\xff\xfe/lrxppc", std::nullopt},
      {"", std::nullopt},
  };
  // Each path goes to the failure message, so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(DesktopExecLine(c.path), c.exec) << c.path;
}

TEST(FileTypes, DefaultApplicationsAreSetAndEverythingElseKept) {
  const std::vector<std::string> types = {"application/lrx", "application/lrp"};
  // before is the mimeapps.list text given, after the text expected back. An empty before stands
  // for no file.
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"no file", "", "[Default Applications]\napplication/lrx=lrxppc.desktop;\napplication/lrp=lrxppc.desktop;\n"},
      {"other groups and types",
       "[Added Associations]\napplication/lrx=other.desktop;\n\n[Default Applications]\ntext/plain=gedit.desktop\n",
       "[Added Associations]\napplication/lrx=other.desktop;\n\n[Default Applications]\ntext/plain=gedit.desktop\n"
       "application/lrx=lrxppc.desktop;\napplication/lrp=lrxppc.desktop;\n"},
      {"another program was the default",
       "[Default Applications]\napplication/lrp = lrxsp.desktop;\n\n[Removed Associations]\nimage/png=x.desktop\n",
       "[Default Applications]\napplication/lrp=lrxppc.desktop;\napplication/lrx=lrxppc.desktop;\n\n"
       "[Removed Associations]\nimage/png=x.desktop\n"},
      {"no group yet", "[Added Associations]\ntext/plain=a.desktop;",
       "[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\napplication/lrx=lrxppc.desktop;\n"
       "application/lrp=lrxppc.desktop;\n"},
  };
  for (const Case& c : cases) {
    // In "another program was the default" the lrp line, spaces and all, is replaced in its place
    // and lrx follows it inside the same group. In "no group yet" the missing final newline is
    // added before a blank line and the new group.
    const std::string once = WithDefaultApplications(c.before, "lrxppc.desktop", types);
    EXPECT_EQ(once, c.after) << c.name;
    // Applying it again to its own result gives the same text, so repeated starts leave the file
    // unchanged.
    EXPECT_EQ(WithDefaultApplications(once, "lrxppc.desktop", types), once) << c.name;
  }
}

// A type the other program of the package opens by default keeps it; a type
// where it is only a later choice, or a type of another program, does not.
TEST(FileTypes, TheOtherProgramOfThePackageKeepsItsDefault) {
  const std::vector<std::string> types = {"application/lrx", "application/lrp"};
  // A type whose first Default Applications entry is one of these names is left as it stands,
  // spacing and a missing ';' included.
  const std::vector<std::string> kept = {"lrxsp.desktop"};
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"both held", "[Default Applications]\napplication/lrx=lrxsp.desktop;\napplication/lrp = lrxsp.desktop\n",
       "[Default Applications]\napplication/lrx=lrxsp.desktop;\napplication/lrp = lrxsp.desktop\n"},
      {"one held, one a later choice",
       "[Default Applications]\napplication/lrx=lrxsp.desktop;x.desktop;\napplication/lrp=x.desktop;lrxsp.desktop;\n",
       "[Default Applications]\napplication/lrx=lrxsp.desktop;x.desktop;\napplication/lrp=lrxppc.desktop;\n"},
      {"held only outside the defaults", "[Added Associations]\napplication/lrx=lrxsp.desktop;\n",
       "[Added Associations]\napplication/lrx=lrxsp.desktop;\n\n[Default Applications]\n"
       "application/lrx=lrxppc.desktop;\napplication/lrp=lrxppc.desktop;\n"},
  };
  // A kept program that is only second in the list loses the type to lrxppc.desktop alone. Listed
  // only under Added Associations, it keeps nothing.
  for (const Case& c : cases)
    EXPECT_EQ(WithDefaultApplications(c.before, "lrxppc.desktop", types, kept), c.after) << c.name;
}

// The registration describes two file types and a sister program, lrxsp. Install points the data
// and configuration folders into a temporary folder and passes a runner that records each command
// instead of running it.
class XdgInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registration.programName = "lrxppc";
    registration.displayName = "墨岚移动言川 (Pocket PC)";
    registration.displayNameZhCn = "墨岚移动言川（掌上电脑版）";
    registration.comment = "Courseware player";
    registration.commentZhCn = "课件播放器";
    registration.keywords = "language;courseware;";
    registration.keywordsZhCn = "外语;课件;";
    registration.otherPrograms = {"lrxsp"};
    registration.records = {{".lrx", "Lrx.Courseware", "Lrx Courseware File", "application/lrx", "课件文件"},
                            {".lrp", "Lrx.Package", "Lrx Package File", "application/lrp", "课件包"}};
  }
  XdgInstallResult Install(const std::string& program, std::vector<std::string> systemDirs = {}) {
    return InstallXdgFileTypes(registration, program, home(), config(), systemDirs,
                               [this](const std::vector<std::string>& argv) {
                                 commands.push_back(argv);
                                 return true;
                               });
  }
  // Both folders sit directly under the temporary folder, named by appending to its path.
  std::string home() const { return dir.Path() + "data"; }
  std::string config() const { return dir.Path() + "config"; }
  // Every file under the data and the configuration folder with its contents.
  std::vector<std::pair<std::string, std::string>> Tree() const {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (const std::string& folder : {home(), config()}) {
      // A folder not yet created is skipped, so a Tree taken before any write is empty.
      if (!fs::exists(folder, ec)) continue;
      for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.emplace_back(e.path().string(), ReadText(e.path().string()));
    }
    // Sorting by path removes the directory iteration's order from the comparison of two
    // snapshots.
    std::sort(files.begin(), files.end());
    return files;
  }

  test::TempDir dir;
  FileTypeRegistration registration;
  std::vector<std::vector<std::string>> commands;
};

TEST_F(XdgInstallTest, AFirstStartInstallsAndRefreshesASecondChangesNothing) {
  const XdgInstallResult first = Install("/opt/lrx/bin/lrxppc");
  const std::string h = home();
  // The file count is the MIME package and the desktop entry, one icon for each size, and
  // mimeapps.list.
  EXPECT_TRUE(first.mimeDatabaseRefreshed);
  EXPECT_TRUE(first.desktopDatabaseRefreshed);
  EXPECT_EQ(commands, (std::vector<std::vector<std::string>>{{"update-mime-database", h + "/mime"},
                                                             {"update-desktop-database", "-q", h + "/applications"}}));
  // The MIME package, the entry, the icon at every size, the defaults.
  EXPECT_EQ(first.filesWritten, 2 + static_cast<int>(std::size(kXdgIconSizes)) + 1);
  const std::string xml = ReadText(h + "/mime/packages/lrx.xml");
  EXPECT_NE(xml.find("<mime-type type=\"application/lrx\">"), std::string::npos);
  EXPECT_NE(xml.find("<glob pattern=\"*.lrp\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<comment>Lrx Package File</comment>\n    <comment xml:lang=\"zh_CN\">课件包</comment>\n"),
            std::string::npos);
  const std::string entry = ReadText(h + "/applications/lrxppc.desktop");
  EXPECT_NE(entry.find("\nExec=/opt/lrx/bin/lrxppc %f\n"), std::string::npos);
  EXPECT_NE(entry.find("\nMimeType=application/lrx;application/lrp;\n"), std::string::npos);
  EXPECT_NE(entry.find("\nName=墨岚移动言川 (Pocket PC)\nName[zh_CN]=墨岚移动言川（掌上电脑版）\n"
                       "Comment=Courseware player\nComment[zh_CN]=课件播放器\n"
                       "Keywords=language;courseware;\nKeywords[zh_CN]=外语;课件;\n"),
            std::string::npos);
  // Only the size is compared against the 48-pixel icon resource.
  EXPECT_EQ(test::ReadFileBytes(h + "/icons/hicolor/48x48/apps/lrx.png").size(),
            FindResource(kXdgIconResourceType, 48).size());
  EXPECT_NE(ReadText(config() + "/mimeapps.list").find("application/lrx=lrxppc.desktop;"), std::string::npos);

  // The databases exist now (the runner stood in for the tools).
  ASSERT_TRUE(test::WriteFileBytes(h + "/mime/mime.cache", {1}));
  ASSERT_TRUE(test::WriteFileBytes(h + "/applications/mimeinfo.cache", {1}));
  const auto tree = Tree();
  commands.clear();
  // A second start with the same path finds every file as it would write it: nothing written, no
  // command run, the tree unchanged.
  const XdgInstallResult second = Install("/opt/lrx/bin/lrxppc");
  EXPECT_EQ(second.filesWritten, 0);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(Tree(), tree);
}

TEST_F(XdgInstallTest, AMovedProgramRewritesItsEntryAndRefreshesOnlyTheDesktopDatabase) {
  Install("/opt/lrx/bin/lrxppc");
  ASSERT_TRUE(test::WriteFileBytes(home() + "/mime/mime.cache", {1}));
  ASSERT_TRUE(test::WriteFileBytes(home() + "/applications/mimeinfo.cache", {1}));
  commands.clear();
  // Only the Exec line changes, quoted for the space, so just the entry is rewritten. The MIME
  // package is unchanged, so its database is not refreshed.
  const XdgInstallResult moved = Install("/home/me/new place/lrxppc");
  EXPECT_EQ(moved.filesWritten, 1);
  EXPECT_EQ(commands,
            (std::vector<std::vector<std::string>>{{"update-desktop-database", "-q", home() + "/applications"}}));
  EXPECT_NE(ReadText(home() + "/applications/lrxppc.desktop").find("\nExec=\"/home/me/new place/lrxppc\" %f\n"),
            std::string::npos);
}

TEST_F(XdgInstallTest, AMissingCacheIsRebuiltAndADamagedFileRewritten) {
  Install("/usr/bin/lrxppc");
  // Only the desktop cache is put back; mime.cache is still missing, and lrx.xml is overwritten
  // with a byte that is not its contents.
  ASSERT_TRUE(test::WriteFileBytes(home() + "/applications/mimeinfo.cache", {1}));
  ASSERT_TRUE(test::WriteFileBytes(home() + "/mime/packages/lrx.xml", {'x'}));
  commands.clear();
  // The damaged package is the single file rewritten. The missing mime.cache triggers the MIME
  // refresh, while the desktop database is left alone because its cache exists and the entry is
  // unchanged.
  const XdgInstallResult r = Install("/usr/bin/lrxppc");
  EXPECT_EQ(r.filesWritten, 1);
  EXPECT_EQ(commands, (std::vector<std::vector<std::string>>{{"update-mime-database", home() + "/mime"}}));
  EXPECT_EQ(ReadText(home() + "/mime/packages/lrx.xml"), MimePackageXml(registration.records));
}

// Installed with the system (the package), the same files are not copied for
// the user; only the default application is set.
TEST_F(XdgInstallTest, FilesTheSystemHoldsAlreadyAreNotCopied) {
  const std::string system = dir.Path() + "usr-share";
  for (const XdgFile& f : XdgFileTypeFiles(registration, "/usr/bin/lrxppc")) {
    fs::create_directories(fs::path(system + "/" + f.path).parent_path());
    ASSERT_TRUE(test::WriteFileBytes(system + "/" + f.path, test::Bytes(f.contents.begin(), f.contents.end())));
  }
  // A system folder that does not exist is passed first; the install still finds the files in the
  // second one. The only file written is mimeapps.list, and no refresh runs.
  const XdgInstallResult r = Install("/usr/bin/lrxppc", {dir.Path() + "elsewhere", system});
  EXPECT_EQ(r.filesWritten, 1);
  EXPECT_TRUE(commands.empty());
  const auto tree = Tree();
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].first, config() + "/mimeapps.list");
  // A program elsewhere differs from the system's entry: its own is written.
  const XdgInstallResult other = Install("/opt/lrxppc", {system});
  EXPECT_EQ(other.filesWritten, 1);
  EXPECT_TRUE(fs::exists(home() + "/applications/lrxppc.desktop"));
}

// The defaults go to the configuration folder's mimeapps.list; the older
// list in the data folder is the user's and stays as it was.
TEST_F(XdgInstallTest, TheDefaultsGoToTheConfigFolderAndTheOldListStays) {
  const std::string old = "[Default Applications]\napplication/lrx=other.desktop;\n";
  fs::create_directories(home() + "/applications");
  fs::create_directories(config());
  ASSERT_TRUE(test::WriteFileBytes(home() + "/applications/mimeapps.list", test::Bytes(old.begin(), old.end())));
  // An existing empty list is filled just as a missing one would be.
  ASSERT_TRUE(test::WriteFileBytes(config() + "/mimeapps.list", {}));
  Install("/usr/bin/lrxppc");
  EXPECT_EQ(ReadText(home() + "/applications/mimeapps.list"), old);
  EXPECT_EQ(ReadText(config() + "/mimeapps.list"),
            "[Default Applications]\napplication/lrx=lrxppc.desktop;\napplication/lrp=lrxppc.desktop;\n");
}

// The package's two programs started one after the other in the same home:
// the first to start holds the defaults, and neither start after it writes
// mimeapps.list again.
TEST_F(XdgInstallTest, TheTwoProgramsStartedInTurnLeaveEachOthersDefault) {
  Install("/usr/bin/lrxppc");
  const std::string defaults = ReadText(config() + "/mimeapps.list");
  // Kept so the first program's registration can be restored after lrxsp's start.
  FileTypeRegistration ppc = registration;
  registration.programName = "lrxsp";
  registration.otherPrograms = {"lrxppc"};
  // lrxsp shares the MIME package, so only its own desktop entry is new. lrxppc is its other
  // program and already holds the defaults, so mimeapps.list is not rewritten.
  const XdgInstallResult sp = Install("/usr/bin/lrxsp");
  EXPECT_EQ(sp.filesWritten, 1);  // its desktop entry
  EXPECT_TRUE(fs::exists(home() + "/applications/lrxsp.desktop"));
  EXPECT_EQ(ReadText(config() + "/mimeapps.list"), defaults);
  const auto tree = Tree();
  registration = ppc;
  // Restarting each program in turn writes nothing, and the tree matches the snapshot.
  EXPECT_EQ(Install("/usr/bin/lrxppc").filesWritten, 0);
  registration.programName = "lrxsp";
  registration.otherPrograms = {"lrxppc"};
  EXPECT_EQ(Install("/usr/bin/lrxsp").filesWritten, 0);
  EXPECT_EQ(Tree(), tree);
}

TEST_F(XdgInstallTest, APathThatCannotStandInAnEntryWritesNothing) {
  // No Exec line can be made from this path, so nothing at all is written, not even the MIME
  // package, and no command runs.
  const XdgInstallResult r = Install("/x/new\nline/lrxppc");
  EXPECT_EQ(r.filesWritten, 0);
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(Tree().empty());
  // A program name with a path part is refused as well, with no file written.
  registration.programName = "../lrxppc";
  EXPECT_EQ(Install("/usr/bin/lrxppc").filesWritten, 0);
}

}  // namespace
}  // namespace lrx
