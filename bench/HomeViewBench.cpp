// Paint cost of the home view: a full paint and a selection change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "platform/Canvas.h"
#include "platform/fake/FakePlatform.h"
#include "shell/ProgramShell.h"

namespace {

using namespace lrx;

struct HomeFixture {
  FakePlatform fake;
  std::unique_ptr<AppContext> app = std::make_unique<AppContext>();
  // The back surface is 480x536, the size passed to StartUpApp.
  Surface back{480, 536};
  std::unique_ptr<Canvas> canvas;
  HomeFixture() {
    SetPlatform(&fake);
    InstallProgramShell();
    std::string folder = fake.DataFolder();
    // The program's own skin, decoded by the fake platform.
    StartUpApp(app.get(), folder.c_str(), nullptr, 480, 536);
    // Both paints draw into back, the surface that DoNotOptimize keeps alive.
    canvas = std::make_unique<Canvas>(back, &fake.fonts);
  }
  ~HomeFixture() {
    StartUpApp(app.get(), nullptr, nullptr, 0, 0);
    SetPlatform(nullptr);
  }
};

void BM_HomeFullPaint(benchmark::State& state) {
  HomeFixture f;
  for (auto _ : state) {
    // Each iteration asks for a full paint. The selection benchmark asks only for the changed
    // parts.
    f.app->redrawMask = kRedrawAll;
    PaintView(f.app.get(), f.canvas.get());
    benchmark::DoNotOptimize(f.back.pixels.data());
  }
}
BENCHMARK(BM_HomeFullPaint);

void BM_HomeSelectionChange(benchmark::State& state) {
  HomeFixture f;
  // One untimed full paint first, so the loop measures only the repaint after each move.
  PaintView(f.app.get(), f.canvas.get());
  for (auto _ : state) {
    // Each iteration moves the selection by one before the partial paint.
    HandleNavKey(f.app.get(), 1);
    f.app->redrawMask = kRedrawChanged;
    PaintView(f.app.get(), f.canvas.get());
    benchmark::DoNotOptimize(f.back.pixels.data());
  }
}
BENCHMARK(BM_HomeSelectionChange);

}  // namespace

BENCHMARK_MAIN();
