#pragma once
// Watches the system for the moments playback must stop: the machine about
// to sleep, the session locked or gone idle. The watch runs on a thread of
// its own and only posts the message it was started with to the main window;
// it touches nothing else of the program.
#include "platform/Messages.h"

namespace lrx {

class PowerWatch {
 public:
  virtual ~PowerWatch() = default;
  // Starts watching; every sleep, lock or idle event from then on posts
  // `onSleepOrLock`. False (and nothing started) when the system offers
  // nothing to watch. Starting a running watch changes nothing.
  virtual bool Start(const Message& onSleepOrLock) = 0;
  // Stops the watch and waits for its thread to end; nothing when it is not
  // running.
  virtual void Stop() = 0;
};

}  // namespace lrx
