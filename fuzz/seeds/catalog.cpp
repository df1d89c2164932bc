// File trees for the catalogue: a library folder with a courseware of every
// kind in sub-folders, hidden folders, names in other cases and with more
// after the extension, a courseware appended to MP3 audio, links, a FIFO
// and a folder named like a courseware; storage cards laid out each way the
// search knows; dictionaries and word voices for the dictionary set; paths
// too long for a reference and folders nested too deep.
#include <string>

#include "fuzz/seeds/Seeds.h"

namespace {

using lrx::fuzz::SeedBytes;

// Type byte of a tree entry: one of the four base types, or kHeader for a courseware, with
// kAppended, kReadOnly and kOnCard ORed on as flags; kOnCard | kAppended is 0x88.
enum : std::uint8_t {
  kFile = 0,
  kFolder = 1,
  kLink = 2,
  kFifo = 3,
  kHeader = 4,
  kAppended = 8,
  kReadOnly = 0x10,
  kOnCard = 0x80
};
// Choices: the first file is the courseware open now; the card holds the
// documents folder.
enum : std::uint8_t { kOpenFirst = 1, kCardHoldsDocuments = 2 };

// Serialises a file tree as input bytes: the four setting bytes given to the constructor, then one
// record per entry in the order added.
class Tree {
 public:
  // how: set, kind filter, MP3 files, mode, card (see the target).
  Tree(std::uint8_t how, std::uint8_t capacity, std::uint8_t deleteAt, std::uint8_t choices = 0)
      : bytes_{how, capacity, deleteAt, choices} {}
  // Record layout: type, name length (one byte), name, content length as 16 bits little-endian,
  // content. Example: Add(kFile, "a.lrx", {1, 2, 3}) gives 00 05 'a' '.' 'l' 'r' 'x' 03 00 01 02
  // 03.
  Tree& Add(std::uint8_t type, const std::string& name, const SeedBytes& content = {}) {
    bytes_.push_back(type);
    bytes_.push_back(static_cast<std::uint8_t>(name.size()));
    bytes_.insert(bytes_.end(), name.begin(), name.end());
    bytes_.push_back(static_cast<std::uint8_t>(content.size() & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(content.size() >> 8));
    bytes_.insert(bytes_.end(), content.begin(), content.end());
    return *this;
  }
  // A courseware of the kind: its header fields (the target builds the header).
  Tree& Courseware(const std::string& name, std::uint8_t kind, std::uint32_t number, std::uint8_t extra = 0) {
    // The kind and three fixed bytes come first, then the number as 4 little-endian bytes; the
    // 65536 that follows becomes 00 00 01 00, making 12 content bytes.
    SeedBytes h = {kind, 1, 3, 4};
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    for (const std::uint32_t context : {65536u}) {
      for (int i = 0; i < 4; ++i) h.push_back(static_cast<std::uint8_t>(context >> (8 * i)));
    }
    return Add(static_cast<std::uint8_t>(kHeader | extra), name, h);
  }
  // Returns a copy, so the tree stays usable.
  SeedBytes Take() { return bytes_; }

 private:
  SeedBytes bytes_;
};

}  // namespace

LRX_FUZZ_SEEDS(catalog) {
  // One courseware of each kind from 1 to 6, spread over sub-folders. Also hidden, upper-case,
  // ".bak" and appended-to-MP3 names, plus a link, a FIFO, a folder and a 3-byte file all named
  // like coursewares, and a courseware outside the library folder.
  seeds.Add("library", Tree(0x00, 200, 3)
                           .Courseware("Lexora/listening.lrx", 1, 11)
                           .Add(kFile, "Lexora/listening.mp3", {0xFF, 0xFB, 0x90, 0x00})
                           .Courseware("Lexora/reading.lrx", 2, 12)
                           .Courseware("Lexora/words/vocabulary.lrx", 4, 13)
                           .Courseware("Lexora/a/b/sentences.lrx", 5, 14)
                           .Courseware("Lexora/exam.lrx", 6, 15)
                           .Courseware("Lexora/dictionary.lrx", 3, 16)
                           .Courseware("Lexora/.hidden/hidden.lrx", 2, 17)
                           .Courseware("Lexora/UPPER.LRX", 2, 18)
                           .Courseware("Lexora/copy.lrx.bak", 2, 19)
                           .Courseware("Lexora/song.mp3", 1, 20, kAppended)
                           .Add(kLink, "Lexora/link.lrx", {0})
                           .Add(kFifo, "Lexora/pipe.lrx")
                           .Add(kFolder, "Lexora/folder.lrx")
                           .Add(kFile, "Lexora/short.lrx", {1, 2, 3})
                           .Courseware("outside-library.lrx", 2, 21)
                           .Take());
  // Five coursewares in a tree whose capacity byte is 3.
  seeds.Add("audio-mode", Tree(0x12 | 0x20, 3, 0)
                              .Courseware("Lexora/one.lrx", 1, 1)
                              .Courseware("Lexora/two.mp3", 1, 2, kAppended)
                              .Courseware("Lexora/three.lrx", 1, 3)
                              .Courseware("Lexora/four.lrx", 1, 4)
                              .Courseware("Lexora/reading.lrx", 2, 5)
                              .Take());
  seeds.Add("documents-only", Tree(0x00, 50, 1)
                                  .Courseware("top.lrx", 2, 1)
                                  .Courseware("TOP2.LRX", 4, 2)
                                  .Courseware("sub/deeper.lrx", 2, 3)
                                  .Take());
  // One courseware under "My Documents" on the card and one in main storage.
  seeds.Add("card-my-documents", Tree(0x40, 200, 0)
                                     .Courseware("My Documents/Lexora/card.lrx", 2, 1, kOnCard)
                                     .Courseware("Lexora/main.lrx", 5, 2)
                                     .Take());
  // The card has coursewares in its library folder, one of them appended to MP3, and an empty "My
  // Documents" folder.
  seeds.Add("card-library", Tree(0x40, 200, 1)
                                .Courseware("Lexora/x/card.lrx", 6, 1, kOnCard)
                                .Courseware("Lexora/card.mp3", 6, 2, kOnCard | kAppended)
                                .Add(kFolder | kOnCard, "My Documents")
                                .Take());
  // Card coursewares at the card's root, appended or not, and one a folder below it.
  seeds.Add("card-root", Tree(0x50, 200, 0)
                             .Courseware("root.lrx", 1, 1, kOnCard)
                             .Courseware("sub/not-searched.lrx", 1, 2, kOnCard)
                             .Courseware("root.mp3", 1, 3, kOnCard | kAppended)
                             .Take());
  // Four dictionaries (kind 3) and two word-voice libraries (kind 7), one beside its own MP3 file
  // and one appended to MP3 audio, with a kind 2 courseware among them.
  seeds.Add("dictionaries", Tree(0x01, 200, 2)
                                .Courseware("Lexora/d1.lrx", 3, 1)
                                .Courseware("Lexora/d2.lrx", 3, 2)
                                .Courseware("Lexora/v1.lrx", 7, 3)
                                .Add(kFile, "Lexora/v1.mp3", {0xFF, 0xFB, 0x90, 0x00})
                                .Courseware("Lexora/d3.lrx", 3, 4)
                                .Courseware("Lexora/v2.mp3", 7, 5, kAppended)
                                .Courseware("Lexora/d4.lrx", 3, 6)
                                .Courseware("Lexora/reading.lrx", 2, 7)
                                .Take());
  // "Lexora" followed by 18 "/d" segments, so deep.lrx sits 19 folders down, while fine.lrx is
  // only 4 folders down.
  std::string deep = "Lexora";
  for (int i = 0; i < 18; ++i) deep += "/d";
  // The long name is 80 characters plus ".lrx", 91 characters with its folder.
  seeds.Add("long-and-deep", Tree(0x00, 200, 0)
                                 .Courseware("Lexora/" + std::string(80, 'n') + ".lrx", 2, 1)
                                 .Courseware(deep + "/deep.lrx", 2, 2)
                                 .Courseware("Lexora/d/d/d/fine.lrx", 2, 3)
                                 .Courseware("Lexora/课件.lrx", 2, 4)
                                 .Take());
  // A library folder with nothing in it.
  seeds.Add("empty", Tree(0x00, 200, 0).Add(kFolder, "Lexora").Take());
  // With kOpenFirst, open.lrx is the courseware open now; same-number.lrx shares its number 7, and
  // two read-only entries follow.
  seeds.Add("read-only-and-open", Tree(0x00, 200, 1, kOpenFirst)
                                      .Courseware("Lexora/open.lrx", 2, 7)
                                      .Courseware("Lexora/same-number.lrx", 2, 7)
                                      .Courseware("Lexora/locked.lrx", 4, 8, kReadOnly)
                                      .Add(kFile | kReadOnly, "Lexora/locked-not-courseware.lrx", {1, 2})
                                      .Take());
  seeds.Add("card-holds-documents", Tree(0x40, 200, 0, kCardHoldsDocuments)
                                        .Courseware("Lexora/main.lrx", 2, 1)
                                        .Courseware("Lexora/card-only.lrx", 2, 2, kOnCard)
                                        .Take());
  // The two paths come to 7 + 100 + 1 + 100 + 6 = 214 and 7 + 100 + 1 + 100 + 1 + 38 = 247
  // characters, both still within a name's one-byte length.
  const std::string longFolder(100, 'f');
  seeds.Add("too-long-to-store",
            Tree(0x00, 200, 0)
                .Courseware("Lexora/" + longFolder + "/" + longFolder + "/x.lrx", 2, 1)
                .Courseware("Lexora/" + longFolder + "/" + longFolder + "/" + std::string(34, 'g') + ".lrx", 2, 2)
                .Take());
}
