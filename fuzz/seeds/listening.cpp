// Listening coursewares: units with explanations of several paragraphs,
// pictures, chapters, reserved runs and sub-blocks, a saved unit in range
// and past the end, and units whose sizes disagree with their records.
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

namespace {

ListeningUnitPlan Unit(std::uint16_t start, std::u16string sentence, std::u16string translation,
                       std::vector<std::u16string> paragraphs, std::uint16_t picture) {
  ListeningUnitPlan u;
  u.start = start;
  u.sentence = std::move(sentence);
  u.translation = std::move(translation);
  u.paragraphs = std::move(paragraphs);
  u.picture = picture;
  return u;
}

ListeningCoursewarePlan Plan() {
  ListeningCoursewarePlan s;
  s.units = {
      Unit(0, u"Good morning, how are you today?", u"早上好，你今天好吗？", {u"A greeting.", u"Used before noon."}, 0),
      Unit(35, u"I am fine, thank you.", u"我很好，谢谢。", {}, 0xFFFF),
      Unit(60, u"Where is the station?", u"车站在哪里？", {u"Asking the way."}, 1),
      Unit(92, u"Go straight on and turn left at the lights.", u"直走，在红绿灯处左转。", {}, 5),
  };
  s.units[1].reserved1 = 1;
  s.units[1].reserved2 = 2;
  s.chapters = {{u"Greetings", 0}, {u"Directions", 2}};
  s.pictures = {Bytes{0x89, 'P', 'N', 'G', 1, 2, 3}, Bytes{9, 9, 9}};
  s.reservedCount = 2;
  return s;
}

}  // namespace

LRX_FUZZ_SEEDS(listening) {
  seeds.Add("plain", BuildListeningCourseware(Plan()));
  ListeningCoursewarePlan sub = Plan();
  sub.subBlocks = true;
  sub.savedUnit = 2;
  seeds.Add("sub-blocks-saved", BuildListeningCourseware(sub));
  ListeningCoursewarePlan past = Plan();
  past.savedUnit = 0xFFFF;
  past.header.encoding = 0x83;
  seeds.Add("saved-past-end", BuildListeningCourseware(past));
  ListeningCoursewarePlan bad = Plan();
  bad.units[2].sizeOverride = 12;
  bad.units[3].sizeOverride = 4000;
  seeds.Add("bad-unit-sizes", BuildListeningCourseware(bad));
  ListeningCoursewarePlan empty;
  seeds.Add("no-units", BuildListeningCourseware(empty));
  ListeningCoursewarePlan appendedPlan = Plan();
  const Bytes mp3 = {0xFF, 0xFB, 0x90, 0x00, 0, 0, 0, 0};
  // Picture offsets count from the start of the whole file.
  const Bytes data = BuildListeningData(appendedPlan, AppendedBase(mp3) + 292);
  seeds.Add("appended", AppendCourseware(mp3, BuildCourseware(appendedPlan.header, data)));
}
