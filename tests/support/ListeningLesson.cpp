/*
 * Puts an AppContext into listening mode on a courseware and an optional WAV file, and builds a
 * three-sentence lesson for it. The steps run in this order: switch mode, set the mode settings,
 * lay out, open the courseware, attach audio, then tell the mode that the courseware changed.
 */
#include "tests/support/ListeningLesson.h"

#include "engine/CoursewareFile.h"
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fixtures/TempFiles.h"
#include "media/WaveFileSource.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/ListeningView.h"
#include "modes/ModeFramework.h"

namespace lrx::test {

bool OpenListeningCourseware(AppContext& a, const std::string& path, const std::string& wav,
                             const std::vector<std::uint8_t>& settings) {
  if (SwitchMode(&a, kModeListening, 0) != 0) return false;
  a.modeSettings = ModeSettings{};
  a.modeSettings.bytes[kSetMarker] = 1;
  a.modeSettings.bytes[kSetSpeed] = 2;  // normal speed
  // Extra settings go into bytes from kSetExtraPlays on; the copy stops at the array's end, so a
  // longer vector is cut.
  for (std::size_t i = 0; i < settings.size() && kSetExtraPlays + i < sizeof a.modeSettings.bytes; ++i)
    a.modeSettings.bytes[kSetExtraPlays + i] = settings[i];
  ListeningView::Layout(&a);
  if (OpenCoursewareFile(path, false, &a.coursewareFile) != 0) return false;
  // An empty wav leaves the lesson without audio. On an open failure the source is deleted here,
  // because it has not yet been handed to the context.
  if (!wav.empty()) {
    auto* source = new WaveFileSource;
    if (source->OpenFileUtf8(wav) != 1) {
      delete source;
      return false;
    }
    a.coursewareAudio = source;
    a.playerSource = PreparePlayer(source, a.speed);
    a.playbackState = kPlaybackPaused;
  }
  a.handlers.CoursewareChanged(&a, 1);
  return true;
}

bool OpenThreeSentenceLesson(AppContext& app, const TempDir& dir) {
  constexpr std::uint32_t kRate = 8000;
  ListeningCoursewarePlan plan;
  for (int i = 0; i < 3; ++i) {
    ListeningUnitPlan u;
    u.start = static_cast<std::uint16_t>(10 * i);
    u.sentence = u"sentence";
    u.translation = u"句子";
    plan.units.push_back(u);
  }
  const std::string path = dir.Write("lesson.lrx", BuildListeningCourseware(plan));
  ByteWriter w;
  const std::uint32_t n = 3 * kRate;
  // Header for 8 kHz mono 8-bit PCM: the byte rate equals kRate, so n = 3 × 8000 bytes is three
  // seconds, and the RIFF size is 36 header bytes plus n.
  w.Ascii("RIFF").U32(36 + n).Ascii("WAVEfmt ").U32(16).U16(1).U16(1).U32(kRate).U32(kRate).U16(1).U16(8);
  w.Ascii("data").U32(n).Raw(Bytes(n, 0x90));
  dir.Write("lesson.wav", w.Take());
  return OpenListeningCourseware(app, path, dir.File("lesson.wav"));
}

}  // namespace lrx::test
