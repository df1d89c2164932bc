// The desktop services of the real back-end: a desktop's empty serial number
// and device id, the help file found beside the program with a topic for
// every mode, and the file types the program registers when it starts: the
// desktop tools then name our type for a courseware and a package, name our
// entry as their default application and accept the entry; a second start
// changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/TempFiles.h"
#include "media/HelpTopic.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtPlatform.h"
#include "tests/qt/QtProgramRun.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A desktop computer has no serial number: the identity digits stay empty,
// and the "串号" box of the running program shows an empty text.
TEST(QtDesktopServices, WithoutASerialNumberTheSerialNumberBoxIsEmpty) {
  qttest::QtProgramRun run;
  ASSERT_TRUE(run.Start(PocketPcProfile()));
  EXPECT_EQ(run.platform->DeviceSerialNumber(), u"");
  const std::string_view appData = PocketPcProfile().deviceIdAppData;
  EXPECT_TRUE(run.platform->DeviceUniqueId(Bytes(appData)).empty());
  EXPECT_STREQ(App().deviceIdentity, "");
  std::optional<QString> text;
  QTimer::singleShot(50, [&] {
    auto* box = qobject_cast<QtMessageBoxWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->Text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  HandleCommand(&App(), 40091);
  ASSERT_TRUE(text.has_value()) << "no box came up";
  EXPECT_EQ(*text, QString());
}

TEST(QtDesktopServices, TheHelpFileBesideTheProgramHasATopicForEveryMode) {
  QtPlatform platform;
  const std::string folder = platform.InstalledDataFolder();
  ASSERT_FALSE(folder.empty());
  const std::string help = ReadText(folder + kHelpFileName);
  ASSERT_FALSE(help.empty());
  for (int topic = 0; topic <= 6; ++topic) {
    EXPECT_NE(help.find("id=\"" + std::to_string(topic) + "\""), std::string::npos) << topic;
  }
  EXPECT_NE(help.find("<meta charset=\"utf-8\">"), std::string::npos);
}

// Runs a program and gives its standard output, or nullopt when it failed.
std::optional<std::string> Output(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

// Every file under the folder with its contents and modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const std::string& root) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) files[e.path().string()] = {ReadText(e.path().string()), e.last_write_time()};
  }
  return files;
}

TEST(QtDesktopServices, AStartRegistersTheFileTypesWithTheDesktop) {
  const char* binary = std::getenv("LRX_BINARY_DIR");
  const QString program = QString::fromStdString(std::string(binary ? binary : "") + "/apps/lrxppc");
  const QString smartphone = QString::fromStdString(std::string(binary ? binary : "") + "/apps/lrxsp");
  if (!fs::exists(program.toStdString()) || !fs::exists(smartphone.toStdString()))
    GTEST_SKIP() << "the programs are not built";
  for (const char* tool : {"xdg-mime", "desktop-file-validate", "update-mime-database", "update-desktop-database"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " missing";
  }
  test::TempDir home;
  const std::string data = home.Path() + "data";
  fs::create_directories(home.Path() + "config/lrx");
  {
    std::vector<char> cfg(2521, 0);
    cfg[0] = 'T';
    std::ofstream(home.Path() + "config/lrx/lrx.cfg", std::ios::binary).write(cfg.data(), cfg.size());
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path()));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home.Path() + "config"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(data));
  env.insert(QStringLiteral("LRX_DOCUMENTS_DIR"), QString::fromStdString(home.Path()));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("LRX_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
  env.insert(QStringLiteral("LRX_AUTO_ANSWER"), QStringLiteral("ok"));
  env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));  // no session bus

  // A default the user chose in the older place stays there as it was.
  const std::string oldList = data + "/applications/mimeapps.list";
  fs::create_directories(data + "/applications");
  std::ofstream(oldList) << "[Default Applications]\napplication/lrx=other.desktop;\n";
  const std::string oldDefaults = ReadText(oldList);

  ASSERT_TRUE(Output(program, {}, env).has_value());
  const std::string entry = data + "/applications/lrxppc.desktop";
  ASSERT_TRUE(fs::exists(entry));
  EXPECT_NE(ReadText(entry).find("Exec=" + fs::canonical(program.toStdString()).string() + " %f"), std::string::npos);
  EXPECT_EQ(Output(QStringLiteral("desktop-file-validate"), {QString::fromStdString(entry)}, env), "");

  // A courseware and a package, with nothing but their names to go by.
  for (const char* name : {"lesson.lrx", "bundle.lrp"}) std::ofstream(home.Path() + name) << "x";
  EXPECT_EQ(Output(QStringLiteral("xdg-mime"),
                   {QStringLiteral("query"), QStringLiteral("filetype"),
                    QString::fromStdString(home.Path() + "lesson.lrx")},
                   env),
            "application/lrx");
  EXPECT_EQ(Output(QStringLiteral("xdg-mime"),
                   {QStringLiteral("query"), QStringLiteral("filetype"),
                    QString::fromStdString(home.Path() + "bundle.lrp")},
                   env),
            "application/lrp");
  for (const char* type : {"application/lrx", "application/lrp"}) {
    EXPECT_EQ(Output(QStringLiteral("xdg-mime"),
                     {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(type)}, env),
              "lrxppc.desktop")
        << type;
  }

  EXPECT_EQ(ReadText(oldList), oldDefaults);

  // The Smartphone program of the same package leaves the defaults to the
  // program that holds them; its own entry is there and valid.
  ASSERT_TRUE(Output(smartphone, {}, env).has_value());
  const std::string spEntry = data + "/applications/lrxsp.desktop";
  ASSERT_TRUE(fs::exists(spEntry));
  EXPECT_EQ(Output(QStringLiteral("desktop-file-validate"), {QString::fromStdString(spEntry)}, env), "");
  EXPECT_EQ(Output(QStringLiteral("xdg-mime"),
                   {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/lrx")}, env),
            "lrxppc.desktop");

  // Starting either again changes nothing.
  const std::string defaults = home.Path() + "config/mimeapps.list";
  const auto before = Snapshot(data);
  const auto defaultsBefore = fs::last_write_time(defaults);
  ASSERT_TRUE(Output(program, {}, env).has_value());
  ASSERT_TRUE(Output(smartphone, {}, env).has_value());
  EXPECT_EQ(Snapshot(data), before);
  EXPECT_EQ(fs::last_write_time(defaults), defaultsBefore);
}

}  // namespace
}  // namespace lrx
