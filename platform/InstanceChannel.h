#pragma once
// One program per data folder: exactly one start runs the program, and every
// other start hands what it was asked to open to that program.
#include <string_view>

namespace lrx {

enum class StartClaim {
  kFirst,       // this start runs the program
  kHandedOver,  // the program already running took the text; this start ends
  kNotTaken,    // a program holds the start but did not take the text in time
  kNoLock,      // the per-user start lock cannot be made
};

class InstanceChannel {
 public:
  virtual ~InstanceChannel() = default;
  // Decides which program a start belongs to, before anything else of the
  // start: the start that takes the per-user lock of the data folder (held
  // until the process ends) runs the program, and the later starts that
  // arrive while it starts wait for it; any other start hands the text to
  // the program holding the lock, waiting briefly while that program starts.
  // When the holder ends without taking the text, the lock is tried again.
  virtual StartClaim ClaimStart(std::u16string_view) { return StartClaim::kFirst; }
  // Hands the text to the program already running on this data folder, which
  // gets it as WM_COPYDATA tagged COPYDATA_TAG_OPEN_PATH and comes to the
  // front; true when one took it (this start then ends). One attempt, for a
  // start without the lock.
  virtual bool ForwardToRunningInstance(std::u16string_view) { return false; }
  // From now on this program takes the texts of later starts (those that
  // waited since ClaimStart first).
  virtual void AcceptForwardedStarts() {}
};

}  // namespace lrx
