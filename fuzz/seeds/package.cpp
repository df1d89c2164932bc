// Packages as the format allows them and as they should not come: several
// entries with a courseware among them (first, later, upper-case), names
// that would leave the folder or are not terminated, existing names, and
// entries that point past the end; packages that need more room: the most
// entries a package holds, and a courseware of several kilobytes; and
// packages unpacked a piece at a time and stopped half way (their first
// reserved byte odd), beside new and existing names.
#include <string>
#include <vector>

#include "fixtures/CoursewareBuilder.h"
#include "fixtures/PackageBuilder.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

LRX_FUZZ_SEEDS(package) {
  const Bytes courseware = BuildCourseware(HeaderFields{}, Bytes(32, 7));
  const Bytes audio = {0xFF, 0xFB, 0x90, 0x00, 0, 0, 0, 0};
  seeds.Add("courseware-and-audio", BuildPackage({{"book.lrx", courseware}, {"book.mp3", audio}}));
  seeds.Add("upper-case-later", BuildPackage({{"a.txt", {'a'}}, {"B.LRX", courseware}, {"c.lrx", courseware}}));
  seeds.Add("no-courseware", BuildPackage({{"a.txt.lrx", {'a'}}, {"notes", {}}}));
  seeds.Add("leaving-names", BuildPackage({{"../up.lrx", {'u'}}, {"/abs.lrx", {'a'}}, {"a/b.lrx", {'b'}}}));
  seeds.Add("dots", BuildPackage({{".", {'d'}}, {"..", {'d'}}, {".hidden", {'h'}}}));
  seeds.Add("unterminated", BuildPackage({{"twenty-characters.lr", {'x'}}}));
  seeds.Add("existing", BuildPackage({{"kept.lrx", {'n'}}, {"link.lrx", {'l'}}, {"folder.lrx", {'f'}}}));
  seeds.Add("high-bytes", BuildPackage({{"\xe4\xb9\xa6.lrx", {'h'}}, {"ctl\x01.lrx", {'c'}}}));
  Bytes past = BuildPackage({{"past.lrx", Bytes(16, 1)}, {"after.lrx", {'z'}}});
  past[60] = 0xF0;  // the first entry's size runs past the end
  seeds.Add("past-the-end", past);
  seeds.Add("size-off-by-one", BuildPackage({{"x.lrx", {'x'}}}, 1));
  std::vector<PackageFile> many;
  for (int i = 0; i < 255; ++i) {
    many.push_back(
        {"f" + std::to_string(i) + (i == 200 ? ".lrx" : ".txt"), Bytes(1 + i % 7, static_cast<std::uint8_t>(i))});
  }
  many[200].data = courseware;
  seeds.Add("most-entries", BuildPackage(many));
  // Stopped half way: pieces of (byte 5 + 1) * 16 bytes, byte 6 of them.
  auto stopped = [](Bytes b, std::uint8_t pieceSixteenths, std::uint8_t pieces) {
    b[4] = 1;
    b[5] = pieceSixteenths;
    b[6] = pieces;
    return b;
  };
  seeds.Add("stopped-half-way",
            stopped(BuildPackage({{"book.lrx", courseware}, {"book.mp3", Bytes(3000, 0xFF)}}), 3, 20));
  seeds.Add("stopped-beside-existing", stopped(BuildPackage({{"kept.lrx", {'n'}},
                                                             {"new.mp3", Bytes(500, 1)},
                                                             {"link.lrx", {'l'}},
                                                             {"folder.lrx", {'f'}},
                                                             {"late.lrx", courseware}}),
                                               0, 10));
  seeds.Add("large-courseware", BuildPackage({{"large.lrx", BuildCourseware(HeaderFields{}, Bytes(9000, 3))},
                                              {"large.mp3", Bytes(3000, 0xFF)}}));
}
