// The desktop services of the real back-end: the device id derived from the
// machine id, the help file found beside the program with a topic for every
// mode, and the file types the program registers when it starts: the desktop
// tools then name our type for a courseware and a package, name our entry as
// their default application and accept the entry; a second start changes
// nothing.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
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
#include "platform/qt/QtPlatform.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::string Hex(const std::vector<std::uint8_t>& b) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t v : b) s += {kHex[v >> 4], kHex[v & 0xF]};
  return s;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(QtDesktopServices, DeviceIdIsAKeyedHashOfTheMachineIdNeverTheIdItself) {
  const auto app = Bytes("#~%QmvKit%~#");
  struct Case {
    std::string machineId;
    std::string id;  // empty: no id
  } cases[] = {
      {"0123456789abcdef0123456789abcdef\n", "54B208D10D2B50045313A51659A29AF0"},
      {"0123456789ABCDEF0123456789ABCDEF", "54B208D10D2B50045313A51659A29AF0"},
      {"3d1219c7c4c5404aaa1f6d2a48adfda4\n", "35AED0D53FDFA3B8E4F9A8FD762D7DC7"},
      {"uninitialized\n", ""},
      {"0123456789abcdef0123456789abcde\n", ""},
      {"0123456789abcdef0123456789abcdefa\n", ""},
      {"0123456789abcdeg0123456789abcdef\n", ""},
      {"00000000000000000000000000000000\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(QtPlatform::AppSpecificDeviceId(c.machineId, app)), c.id) << c.machineId;
  }
  // Another program's data gives an unrelated id.
  EXPECT_EQ(Hex(QtPlatform::AppSpecificDeviceId("0123456789abcdef0123456789abcdef", Bytes("other-app"))),
            "4237808662D1979E5336E306DA64DFA4");

  // This machine: the id is the hash of its machine id, which does not show.
  QtPlatform platform;
  const std::vector<std::uint8_t> id = platform.DeviceUniqueId(app);
  const std::string machine = ReadText("/etc/machine-id");
  if (machine.empty()) GTEST_SKIP() << "no /etc/machine-id";
  ASSERT_EQ(id, QtPlatform::AppSpecificDeviceId(machine, app));
  std::string lower = Hex(id);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_EQ(machine.find(lower.substr(0, 8)), std::string::npos);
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
  if (!fs::exists(program.toStdString())) GTEST_SKIP() << "the program is not built";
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

  // Starting again changes nothing.
  const auto before = Snapshot(data);
  ASSERT_TRUE(Output(program, {}, env).has_value());
  EXPECT_EQ(Snapshot(data), before);
}

}  // namespace
}  // namespace lrx
