/*
 * Holds the one Platform of the run in a file-local pointer. Sys aborts with a message when none
 * is set, and SetPlatform also points the file clock at the platform's clock.
 */
#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

#include "engine/FileIO.h"

namespace lrx {

namespace {
Platform* g_platform = nullptr;
}

Platform& Sys() {
  if (!g_platform) {
    std::fputs("lrx: no platform installed\n", stderr);
    std::abort();
  }
  return *g_platform;
}

void SetPlatform(Platform* platform) {
  g_platform = platform;
  // The learning records' times follow the platform's clock.
  SetFileClock(platform ? [] { return g_platform->FileTimeNow(); } : FileClock{});
}

bool HasPlatform() { return g_platform != nullptr; }

}  // namespace lrx
