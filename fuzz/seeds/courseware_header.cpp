// Headers of every kind and at every limit the checks draw, plain and
// appended to MP3 bytes, and trailers that miss in each way.
#include "fixtures/CoursewareBuilder.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

LRX_FUZZ_SEEDS(courseware_header) {
  const Bytes data(64, 0x41);
  // Odd kinds get encoding 3 and even kinds get 0x82, so all seven kinds appear with both
  // encodings.
  for (std::uint8_t kind = 1; kind <= 7; ++kind) {
    HeaderFields h;
    h.kind = kind;
    h.encoding = kind % 2 ? 3 : 0x82;
    seeds.Add("kind-" + std::to_string(kind), BuildCourseware(h, data));
  }
  HeaderFields tagged;
  tagged.title = std::u16string(38, u'T');
  tagged.scriptTag = 3;
  seeds.Add("script-tag", BuildCourseware(tagged, data));
  HeaderFields limits;
  limits.title = std::u16string(40, u'L');
  limits.version = 16;
  limits.number = 100000;
  limits.contextSize = 0x100000;
  seeds.Add("limits", BuildCourseware(limits, data));
  // Starts from the limits and moves version and title length one step past them: 17, and 41
  // against a 40-unit title.
  HeaderFields beyond = limits;
  beyond.version = 17;
  beyond.titleLength = 41;
  seeds.Add("beyond", BuildCourseware(beyond, data));
  HeaderFields small;
  small.contextSize = 200;
  seeds.Add("small-context", BuildCourseware(small, {}));

  const Bytes mp3 = {0xFF, 0xFB, 0x90, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes appended = AppendCourseware(mp3, BuildCourseware(tagged, data));
  seeds.Add("appended", appended);
  Bytes badMagic = appended;
  // The MP3 prefix is 12 bytes, so this flips the low bit of byte 15, the fourth byte of the
  // appended courseware.
  badMagic[mp3.size() + 3] ^= 1;
  seeds.Add("appended-bad-magic", badMagic);
  Bytes badOffset = appended;
  // The last four bytes become 10, 0, 0, 0.
  badOffset[badOffset.size() - 4] = 10;
  badOffset[badOffset.size() - 3] = badOffset[badOffset.size() - 2] = badOffset[badOffset.size() - 1] = 0;
  seeds.Add("appended-bad-offset", badOffset);
  seeds.Add("tiny", Bytes{'W', 'Y', 'N', '_', 'L', 'R', 'X', '_', 'K', 'J', 0, 0, 0, 0, 0});
}
