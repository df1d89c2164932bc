// The program's start against a bare Qt 6 program (bench/bare), and the
// program's end from each mode against its end from the home screen.
//
// Both programs are measured the same way, from outside: the clock starts
// right before the process is spawned (it runs exec at once) and stops at the
// moment the program reports, after its first frame has reached the X server
// (it draws the frame, lets the window system flush it and waits for the
// server's answer to a request sent behind it), the time of that moment on
// the machine's monotonic clock. Peak resident memory comes from the kernel
// when the process has ended. The two programs run alternately, each pair in
// the other order than the one before, and each pair gives one ratio; the
// median and the minimum of the ratios are reported with the median and the
// minimum of each side, and the machine's load before and after.
//
// The end: the program is started with a demo courseware of a mode on its
// command line (or none: home), and once its first frame is on screen, and a
// moment later, it is sent SIGTERM; the time until the process has ended is
// compared with the same from home, alternately, pair by pair.
//
// Run it on the display to measure (Xvfb with a window manager):
//   StartUpBench
// LRX_BENCH_PROGRAM, LRX_BENCH_BARE and LRX_BENCH_LIBRARY name other builds of
// the program, of the bare program and of the demo library (to measure one
// build against another).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::int64_t MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double LoadAverage() {
  double load = -1;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

struct Run {
  double frameMs = 0;  // spawn to the first frame on screen
  double exitMs = 0;   // SIGTERM to the end of the process (when asked)
  double peakRssMb = 0;
  bool ok = false;
};

// Reads the child's standard error until the line that reports the frame on
// screen ("... on screen at <ns> ns"); the time it carries, or 0.
std::int64_t WaitForFrame(int fd, std::string* seen) {
  const std::int64_t deadline = MonotonicNs() + 20'000'000'000;
  std::string text;
  for (;;) {
    const auto at = text.find(" on screen at ");
    if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
      *seen = text;
      return std::atoll(text.c_str() + at + 14);
    }
    const std::int64_t left = (deadline - MonotonicNs()) / 1000000;
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char chunk[512];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  *seen = text;
  return 0;
}

// Spawns the program, waits for its first frame on screen; then either lets
// it end by itself or, with `terminate`, sends it SIGTERM a moment later and
// times its end.
Run RunOnce(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, bool terminate) {
  Run run;
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const std::int64_t start = MonotonicNs();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(err[1]);
  if (spawned != 0) {
    ::close(err[0]);
    return run;
  }
  std::string seen;
  const std::int64_t frame = WaitForFrame(err[0], &seen);
  std::int64_t signalled = 0;
  if (frame > 0 && terminate) {
    // Whatever the program does right after its first frame is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    signalled = MonotonicNs();
    ::kill(pid, SIGTERM);
  } else if (frame <= 0) {
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  rusage usage{};
  const bool waited = ::wait4(pid, &status, 0, &usage) == pid;
  const std::int64_t ended = MonotonicNs();
  ::close(err[0]);
  if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || frame <= 0) {
    std::fprintf(stderr, "StartUpBench: %s did not end cleanly (status %d):\n%s\n", args[0].c_str(), status,
                 seen.c_str());
    return run;
  }
  run.frameMs = (frame - start) / 1e6;
  run.exitMs = signalled ? (ended - signalled) / 1e6 : 0;
  run.peakRssMb = usage.ru_maxrss / 1024.0;  // kilobytes
  run.ok = true;
  return run;
}

// A path given at build time, or the one the environment names instead.
std::string Path(const char* variable, const char* built) {
  const char* v = std::getenv(variable);
  return v && *v ? v : built;
}
std::string Program() { return Path("LRX_BENCH_PROGRAM", LRX_BENCH_PROGRAM); }
std::string Bare() { return Path("LRX_BENCH_BARE", LRX_BENCH_BARE); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// A fresh HOME with the settings made before, and the demo coursewares in
// the library folder of its documents.
struct Home {
  fs::path root;
  std::vector<std::string> env;
  Home() {
    root = fs::temp_directory_path() / ("lrx-startup-home-" + std::to_string(::getpid()));
    fs::create_directories(root / "config/lrx");
    fs::create_directories(root / "data");
    fs::create_directories(root / "Documents/Lexora");
    std::string cfg(2521, '\0');
    cfg[0] = 'T';
    std::ofstream(root / "config/lrx/lrx.cfg", std::ios::binary) << cfg;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Path("LRX_BENCH_LIBRARY", LRX_BENCH_LIBRARY), ec)) {
      const std::string name = e.path().filename().string();
      if (name.find("wordnet") == std::string::npos && name.find("word-voices") == std::string::npos)
        fs::copy_file(e.path(), root / "Documents/Lexora" / name, fs::copy_options::overwrite_existing, ec);
    }
    env = {"HOME=" + root.string(), "XDG_CONFIG_HOME=" + (root / "config").string(),
           "XDG_DATA_HOME=" + (root / "data").string(), "LRX_DOCUMENTS_DIR=" + (root / "Documents").string(),
           "LRX_AUTO_ANSWER=ok"};
  }
  ~Home() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string Courseware(const char* name) const { return (root / "Documents/Lexora" / name).string(); }
};

void BM_StartUpAgainstBareQt(benchmark::State& state) {
  const Home home;
  std::vector<std::string> programEnv = home.env;
  programEnv.push_back("LRX_EXIT_AFTER_FIRST_FRAME=1");
  const std::vector<std::string> bareArgs = {Bare(), LRX_BENCH_IMAGE};
  const std::vector<std::string> programArgs = {Program()};
  // Once each, not counted: the first start registers the file types and
  // fills the caches of the disk and the fonts.
  RunOnce(bareArgs, {}, false);
  RunOnce(programArgs, programEnv, false);
  std::vector<double> program, bare, ratio, programRss, bareRss, rssRatio;
  const double loadBefore = LoadAverage();
  int pair = 0;
  for (auto _ : state) {
    Run b, p;
    if (pair++ % 2 == 0) {
      b = RunOnce(bareArgs, {}, false);
      p = RunOnce(programArgs, programEnv, false);
    } else {
      p = RunOnce(programArgs, programEnv, false);
      b = RunOnce(bareArgs, {}, false);
    }
    if (!b.ok || !p.ok) {
      state.SkipWithError("a program did not report its first frame on screen (is there a display?)");
      break;
    }
    state.SetIterationTime(p.frameMs / 1000.0);
    program.push_back(p.frameMs);
    bare.push_back(b.frameMs);
    ratio.push_back(p.frameMs / b.frameMs);
    programRss.push_back(p.peakRssMb);
    bareRss.push_back(b.peakRssMb);
    rssRatio.push_back(p.peakRssMb / b.peakRssMb);
  }
  state.counters["ratio_median"] = Median(ratio);
  state.counters["ratio_min"] = Min(ratio);
  state.counters["program_ms_median"] = Median(program);
  state.counters["program_ms_min"] = Min(program);
  state.counters["bare_ms_median"] = Median(bare);
  state.counters["bare_ms_min"] = Min(bare);
  state.counters["rss_ratio_median"] = Median(rssRatio);
  state.counters["program_rss_MB"] = Median(programRss);
  state.counters["bare_rss_MB"] = Median(bareRss);
  state.counters["load_before"] = loadBefore;
  state.counters["load_after"] = LoadAverage();
}
BENCHMARK(BM_StartUpAgainstBareQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The end of the program from a mode, against its end from home: the demo
// courseware of the mode named on the command line (home: none).
void BM_ExitFromModeAgainstHome(benchmark::State& state, const char* courseware) {
  const Home home;
  std::vector<std::string> programEnv = home.env;
  programEnv.push_back("LRX_REPORT_FIRST_FRAME=1");
  const std::vector<std::string> homeArgs = {Program()};
  const std::vector<std::string> modeArgs = {Program(), home.Courseware(courseware)};
  RunOnce(homeArgs, programEnv, true);
  RunOnce(modeArgs, programEnv, true);
  std::vector<double> fromMode, fromHome, ratio;
  const double loadBefore = LoadAverage();
  int pair = 0;
  for (auto _ : state) {
    Run h, m;
    if (pair++ % 2 == 0) {
      h = RunOnce(homeArgs, programEnv, true);
      m = RunOnce(modeArgs, programEnv, true);
    } else {
      m = RunOnce(modeArgs, programEnv, true);
      h = RunOnce(homeArgs, programEnv, true);
    }
    if (!h.ok || !m.ok) {
      state.SkipWithError("the program did not start or end cleanly (is there a display?)");
      break;
    }
    state.SetIterationTime(m.exitMs / 1000.0);
    fromMode.push_back(m.exitMs);
    fromHome.push_back(h.exitMs);
    ratio.push_back(m.exitMs / h.exitMs);
  }
  state.counters["ratio_median"] = Median(ratio);
  state.counters["ratio_min"] = Min(ratio);
  state.counters["mode_ms_median"] = Median(fromMode);
  state.counters["mode_ms_min"] = Min(fromMode);
  state.counters["home_ms_median"] = Median(fromHome);
  state.counters["home_ms_min"] = Min(fromHome);
  state.counters["load_before"] = loadBefore;
  state.counters["load_after"] = LoadAverage();
}
BENCHMARK_CAPTURE(BM_ExitFromModeAgainstHome, listening, "listening-demo.lrx")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_ExitFromModeAgainstHome, reading, "aesop-fables.lrx")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_ExitFromModeAgainstHome, vocabulary, "vocabulary-demo.lrx")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_ExitFromModeAgainstHome, sentences, "everyday-sentences.lrx")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(BM_ExitFromModeAgainstHome, exam, "exam-demo.lrx")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
