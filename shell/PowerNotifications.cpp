/*
 * Starts and stops the platform's power watch, which posts a WM_COMMAND carrying
 * kCommandPauseAudio; neither does anything without a platform or a watch.
 */
#include "shell/PowerNotifications.h"

#include "platform/Platform.h"
#include "platform/PowerWatch.h"
#include "shell/MainWindow.h"

namespace lrx {

void StartPowerNotifications() {
  if (!HasPlatform()) return;
  if (PowerWatch* watch = Sys().Power()) watch->Start(Message{WM_COMMAND, kCommandPauseAudio, 0});
}

void StopPowerNotifications() {
  if (!HasPlatform()) return;
  if (PowerWatch* watch = Sys().Power()) watch->Stop();
}

}  // namespace lrx
