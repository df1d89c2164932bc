/*
 * Posts the watch's message from a thread of its own, joined before returning, when the test
 * reports sleep or lock while the watch runs; Start arms it once.
 */
#include "platform/fake/FakePowerWatch.h"

#include <thread>

#include "platform/Platform.h"

namespace lrx {

bool FakePowerWatch::Start(const Message& onSleepOrLock) {
  ++starts;
  if (!busAvailable) return false;
  // A second Start while running keeps the first message.
  if (running) return true;
  running = true;
  message = onSleepOrLock;
  return true;
}

void FakePowerWatch::Stop() {
  if (!running) return;
  if (onStop) onStop();
  running = false;
  ++stops;
}

void FakePowerWatch::PrepareForSleep(bool start) {
  if (start) Post();
}

void FakePowerWatch::ScreenSaverActive(bool active) {
  if (active) Post();
}

void FakePowerWatch::Post() {
  if (!running) return;
  ++posted;
  std::thread([this, m = message] { platform_->PostMessage(m); }).join();
}

}  // namespace lrx
