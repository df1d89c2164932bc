#pragma once
// The folders the program reads and writes: its data folder, the learner's
// documents, the storage cards and the files installed with the program.
#include <string>
#include <vector>

namespace lrx {

class Folders {
 public:
  virtual ~Folders() = default;
  // The data folder ("lrx.cfg", "lrx_rec.wav"), ending in '/', created when
  // missing; empty when it cannot be created.
  virtual std::string DataFolder() = 0;
  // The documents folder ("main memory"), ending in '/'.
  virtual std::string DocumentsFolder() = 0;
  // Mounted removable volumes ("storage cards"), sorted by name, each ending in '/'.
  virtual std::vector<std::string> StorageCards() = 0;
  // The folder of the files installed with the program (the help file),
  // ending in '/'; empty when it cannot be found.
  virtual std::string InstalledDataFolder() { return {}; }
};

}  // namespace lrx
