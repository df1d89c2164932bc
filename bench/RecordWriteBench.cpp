// What writing a learner's record costs now that every record reaches the
// disk before the write counts as done: WriteRecord (one positioned write and
// fdatasync) for the sizes the readers and "lrx.cfg" write, against the same
// write without the sync and against a record the file holds already. The
// file lies in the current folder (run it from a folder on the disk the
// learner's files are on).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/FileIO.h"

namespace lrx {
namespace {

class ScratchFile {
 public:
  ScratchFile() {
    char name[] = "lrx-record-bench-XXXXXX";
    fd_ = mkstemp(name);
    path_ = name;
    std::vector<std::uint8_t> zeros(8192, 0);
    if (fd_ >= 0 && ::write(fd_, zeros.data(), zeros.size()) != static_cast<ssize_t>(zeros.size())) fd_ = -1;
    ::fsync(fd_);
  }
  ~ScratchFile() {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// A chapter's position (4), a listening unit (2), the state block (508),
// a fresh "lrx.cfg" (2521).
void BM_WriteRecord(benchmark::State& state) {
  ScratchFile file;
  std::vector<std::uint8_t> record(static_cast<std::size_t>(state.range(0)), 1);
  for (auto _ : state) {
    record[0] ^= 1;
    benchmark::DoNotOptimize(WriteRecord(file.fd(), 292, record.data(), record.size()));
  }
}
BENCHMARK(BM_WriteRecord)->Arg(2)->Arg(4)->Arg(508)->Arg(2521)->UseRealTime();

// The same record again: the file holds it already, so WriteRecord reads it
// back and writes nothing (what leaving a mode that changed nothing costs).
void BM_WriteRecordHeldAlready(benchmark::State& state) {
  ScratchFile file;
  std::vector<std::uint8_t> record(static_cast<std::size_t>(state.range(0)), 1);
  WriteRecord(file.fd(), 292, record.data(), record.size());
  for (auto _ : state) benchmark::DoNotOptimize(WriteRecord(file.fd(), 292, record.data(), record.size()));
}
BENCHMARK(BM_WriteRecordHeldAlready)->Arg(4)->Arg(508)->Arg(2521)->UseRealTime();

void BM_WriteWithoutSync(benchmark::State& state) {
  ScratchFile file;
  std::vector<std::uint8_t> record(static_cast<std::size_t>(state.range(0)), 1);
  for (auto _ : state) {
    record[0] ^= 1;
    benchmark::DoNotOptimize(::pwrite(file.fd(), record.data(), record.size(), 292));
  }
}
BENCHMARK(BM_WriteWithoutSync)->Arg(4)->Arg(508)->UseRealTime();

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
