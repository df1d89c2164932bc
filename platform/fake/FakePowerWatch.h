#pragma once
// The power watch of the fake platform: the test plays the system's part and
// reports sleep and lock events, which the watch posts from a thread of its
// own while it runs, as the real watch does.
#include <functional>

#include "platform/PowerWatch.h"

namespace lrx {

class Platform;

class FakePowerWatch : public PowerWatch {
 public:
  explicit FakePowerWatch(Platform* platform) : platform_(platform) {}

  bool Start(const Message& onSleepOrLock) override;
  void Stop() override;

  // The system's events. True: the machine is about to sleep / the session
  // locked or went idle; false: it woke / was unlocked.
  void PrepareForSleep(bool start);
  void ScreenSaverActive(bool active);

  bool busAvailable = true;  // false: no system bus, nothing to watch
  bool running = false;
  Message message;
  int starts = 0;  // Start calls, also those that found nothing to watch
  int stops = 0;   // Stop calls that ended a running watch
  int posted = 0;
  std::function<void()> onStop;  // called as a running watch stops

 private:
  void Post();
  Platform* platform_;
};

}  // namespace lrx
