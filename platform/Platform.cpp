#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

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

void SetPlatform(Platform* platform) { g_platform = platform; }

bool HasPlatform() { return g_platform != nullptr; }

}  // namespace lrx
