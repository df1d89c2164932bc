// The entry of the module liblrx-qtaudio.so: the programs load it when sound
// is first wanted and hand it the function that posts to their main window.
// The module uses nothing of the program but that function.
#include "platform/qt/audio/QtAudio.h"

extern "C" __attribute__((visibility("default"))) const lrx::QtAudioModule* lrx_qt_audio_devices(
    lrx::AudioPoster post) {
  static lrx::QtAudioDevices* devices = nullptr;
  devices = lrx::QtAudioWithPoster(post);
  static const lrx::QtAudioModule module{devices, [] { devices->CloseAllDevices(); }};
  return &module;
}
