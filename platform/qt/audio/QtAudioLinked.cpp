// The devices for code that links them: notifications go through the
// platform of the run.
#include "platform/Platform.h"
#include "platform/qt/audio/QtAudio.h"

namespace lrx {

namespace {
void PostThroughPlatform(const Message& m) {
  if (HasPlatform()) Sys().PostMessage(m);
}
}  // namespace

QtAudioDevices* QtAudio() { return QtAudioWithPoster(&PostThroughPlatform); }

}  // namespace lrx
