// Several starts of the real programs at the same moment, as a file manager
// makes them for several selected coursewares: the processes are released
// together from a barrier; exactly one runs the program, every other hands
// its file to it and ends, and no start fails on "lrx.cfg".
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lrx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Start {
  std::vector<std::string> args;  // the program's name first
  pid_t pid = -1;
  std::string log;  // its standard error
  int status = -1;
  bool ended = false;
};

class SimultaneousStarts : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* binary = std::getenv("LRX_BINARY_DIR");
    apps = std::string(binary ? binary : "") + "/apps/";
    if (!fs::exists(apps + "lrxppc") || !fs::exists(apps + "lrxsp")) GTEST_SKIP() << "programs not built";
    root = (fs::temp_directory_path() / "lrx-starts-XXXXXX").string();
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    root += "/";
    fs::create_directories(root + "config/lrx");
    fs::create_directories(root + "Documents/Lexora");
    fs::create_directories(root + "data");
    // Not a first start: a settings file set up before.
    std::string cfg(2521, '\0');
    cfg[0] = 'T';
    std::ofstream(root + "config/lrx/lrx.cfg", std::ios::binary) << cfg;
  }
  void TearDown() override {
    for (Start& s : starts)
      if (s.pid > 0 && !s.ended) {
        kill(s.pid, SIGKILL);
        waitpid(s.pid, nullptr, 0);
      }
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }

  // Starts every program at once: each child waits at the barrier (a pipe)
  // until the parent closes its end, then runs its program.
  void StartTogether() {
    std::vector<std::string> env;
    const std::vector<std::string> replaced = {"XDG_CONFIG_HOME=",       "XDG_DATA_HOME=",
                                               "LRX_DOCUMENTS_DIR=",     "LRX_STORAGE_CARDS=",
                                               "LRX_AUTO_ANSWER=",       "LRX_EXIT_AFTER_FIRST_FRAME=",
                                               "LRX_REPORT_FIRST_FRAME="};
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (std::none_of(replaced.begin(), replaced.end(), [&](const std::string& r) { return v.rfind(r, 0) == 0; }))
        env.push_back(v);
    }
    env.push_back("XDG_CONFIG_HOME=" + root + "config");
    env.push_back("XDG_DATA_HOME=" + root + "data");
    env.push_back("LRX_DOCUMENTS_DIR=" + root + "Documents");
    env.push_back("LRX_STORAGE_CARDS=");
    // Boxes are answered at once and written to standard error.
    env.push_back("LRX_AUTO_ANSWER=yes");
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    int barrier[2];
    ASSERT_EQ(pipe2(barrier, O_CLOEXEC), 0);
    for (std::size_t i = 0; i < starts.size(); ++i) {
      Start& s = starts[i];
      s.log = root + "start-" + std::to_string(i) + ".log";
      const std::string program = apps + s.args[0];
      std::vector<char*> argv;
      for (std::string& a : s.args) argv.push_back(a.data());
      argv.push_back(nullptr);
      const int log = open(s.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      ASSERT_GE(log, 0);
      s.pid = fork();
      ASSERT_GE(s.pid, 0);
      if (s.pid == 0) {
        close(barrier[1]);
        char c;
        while (read(barrier[0], &c, 1) < 0 && errno == EINTR) {
        }
        dup2(log, 2);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
      }
      close(log);
    }
    close(barrier[0]);
    close(barrier[1]);  // every start goes now
  }

  // Collects the starts that end until only the given number still run, or
  // the time is up.
  void WaitUntilRunning(std::size_t running, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
      std::size_t left = 0;
      for (Start& s : starts) {
        if (!s.ended && waitpid(s.pid, &s.status, WNOHANG) == s.pid) s.ended = true;
        left += !s.ended;
      }
      if (left <= running) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::string apps, root;
  std::vector<Start> starts;
};

TEST_F(SimultaneousStarts, OneProgramRunsAndTakesEveryFile) {
  const std::vector<std::vector<std::string>> runs = {
      {"lrxppc", "lrxppc", "lrxppc", "lrxppc", "lrxppc"},
      {"lrxsp", "lrxsp", "lrxsp", "lrxsp", "lrxsp"},
      // The programs and their starts share the data folder.
      {"lrxppc", "lrxsp", "lrxsp --profile 176x220", "lrxppc --profile 240x320", "lrxsp --profile 320x240-older"},
  };
  for (std::size_t r = 0; r < runs.size(); ++r) {
    SCOPED_TRACE(runs[r][0] + " ...");
    starts.clear();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < runs[r].size(); ++i) {
      Start s;
      std::string word;
      for (char c : runs[r][i] + " ") {
        if (c != ' ') {
          word += c;
        } else if (!word.empty()) {
          s.args.push_back(word);
          word.clear();
        }
      }
      // Files that are not there: the program reports each one it is given.
      names.push_back("missing-" + std::to_string(r) + "-" + std::to_string(i) + ".lrx");
      s.args.push_back(root + names.back());
      starts.push_back(s);
    }
    StartTogether();
    if (HasFatalFailure()) return;

    WaitUntilRunning(1, 60);
    std::vector<Start*> running;
    for (Start& s : starts) {
      if (!s.ended) {
        running.push_back(&s);
        continue;
      }
      // A later start hands its file over and ends well.
      EXPECT_TRUE(WIFEXITED(s.status) && WEXITSTATUS(s.status) == 0) << s.args[0] << " " << s.status;
    }
    ASSERT_EQ(running.size(), 1u);
    Start& program = *running[0];
    // The program reports every file: its own and each one handed over.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    auto reportedAll = [&] {
      const std::string log = ReadText(program.log);
      for (const std::string& n : names)
        if (log.find(n + "\n\n操作失败！") == std::string::npos) return false;
      return true;
    };
    while (!reportedAll() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(reportedAll()) << ReadText(program.log);
    for (const Start& s : starts) EXPECT_EQ(ReadText(s.log).find("打开配置文件失败"), std::string::npos) << s.log;

    // It ends as the close box ends it.
    kill(program.pid, SIGTERM);
    WaitUntilRunning(0, 30);
    ASSERT_TRUE(program.ended);
    EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0) << program.status;
    // The socket went with it; the lock file stays (it locks nothing).
    EXPECT_FALSE(fs::exists(root + "config/lrx/lrx.instance"));
  }
}

}  // namespace
}  // namespace lrx
