// The program's start against a bare Qt 6 program (bench/bare): the time from
// the start of the process to its first frame on screen, as each reports it,
// and the peak resident memory, both measured in the same run. Run it on the
// display to measure (Xvfb with a window manager, or QT_QPA_PLATFORM):
//   StartUpBench --benchmark_repetitions=1
// The player starts on its home screen from a fresh data folder whose
// settings were made before; the bare program draws the home screen's
// picture (resources/embed/JPG_151.png), decoded from its file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double firstFrameMs = 0;
  double peakRssMb = 0;
  bool ok = false;
};

// Runs the program to its first frame and its end; its standard error goes
// through a file, read afterwards for the time it reports.
Run RunOnce(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  Run run;
  const std::string log = std::filesystem::temp_directory_path() / ("lrx-startup-" + std::to_string(::getpid()));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.peakRssMb = usage.ru_maxrss / 1024.0;  // kilobytes
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    const auto at = line.find("first frame shown ");
    if (at != std::string::npos) {
      run.firstFrameMs = std::atof(line.c_str() + at + 18);
      run.ok = true;
    }
  }
  std::filesystem::remove(log);
  return run;
}

void BM_StartUpAgainstBareQt(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("lrx-startup-home-" + std::to_string(::getpid()));
  fs::create_directories(home / "config/lrx");
  fs::create_directories(home / "Documents");
  {
    std::string cfg(2521, '\0');
    cfg[0] = 'T';
    std::ofstream(home / "config/lrx/lrx.cfg", std::ios::binary) << cfg;
  }
  const std::vector<std::string> programEnv = {
      "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
      "LRX_DOCUMENTS_DIR=" + (home / "Documents").string(), "LRX_EXIT_AFTER_FIRST_FRAME=1"};
  double programMs = 0, bareMs = 0, programRss = 0, bareRss = 0;
  int n = 0;
  for (auto _ : state) {
    const Run bare = RunOnce({LRX_BENCH_BARE, LRX_BENCH_IMAGE}, {});
    const Run program = RunOnce({LRX_BENCH_PROGRAM}, programEnv);
    if (!bare.ok || !program.ok) {
      state.SkipWithError("a program did not report its first frame (is there a display?)");
      break;
    }
    state.SetIterationTime(program.firstFrameMs / 1000.0);
    programMs += program.firstFrameMs;
    bareMs += bare.firstFrameMs;
    programRss += program.peakRssMb;
    bareRss += bare.peakRssMb;
    ++n;
  }
  if (n > 0) {
    state.counters["program_ms"] = programMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["time_ratio"] = programMs / bareMs;
    state.counters["program_rss_MB"] = programRss / n;
    state.counters["bare_rss_MB"] = bareRss / n;
    state.counters["rss_ratio"] = programRss / bareRss;
  }
  std::error_code ec;
  fs::remove_all(home, ec);
}
BENCHMARK(BM_StartUpAgainstBareQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
