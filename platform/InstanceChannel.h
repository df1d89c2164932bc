#pragma once
// One program per data folder: a later start hands what it was asked to open
// to the program already running, and the dialog start keeps to one instance.
#include <string_view>

namespace lrx {

class InstanceChannel {
 public:
  virtual ~InstanceChannel() = default;
  // Hands the text to the program already running on this data folder, which
  // gets it as WM_COPYDATA tagged COPYDATA_TAG_OPEN_PATH and comes to the
  // front; true when one took it (this start then ends).
  virtual bool ForwardToRunningInstance(std::u16string_view) { return false; }
  // From now on this program answers later starts.
  virtual void AcceptForwardedStarts() {}
  // The per-user lock that keeps the programs of the dialog start to one
  // instance, held until the process ends: 1 taken, 0 held by a running
  // program, -1 when it cannot be made.
  virtual int TakeInstanceLock() { return 1; }
};

}  // namespace lrx
