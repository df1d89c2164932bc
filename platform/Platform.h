#pragma once
// The services the program takes from the system it runs on, as one object
// per run, chosen by the program's main (the Qt back-end) or by a test (the
// fake back-end). Each group of services is an interface of its own:
//   platform/WindowHost.h      the main window, its message loop and timers
//   platform/ChildControls.h   the scroll bar and the look-up box
//   platform/InstanceChannel.h one program per data folder
//   platform/Folders.h         the data, documents and installed folders
//   platform/SystemServices.h  message boxes, fonts, images, the clock, the
//                              browser, the device, file types, and the
//                              services of their own modules
#include "platform/ChildControls.h"
#include "platform/Folders.h"
#include "platform/InstanceChannel.h"
#include "platform/SystemServices.h"
#include "platform/WindowHost.h"

namespace lrx {

class Platform : public WindowHost,
                 public ChildControls,
                 public InstanceChannel,
                 public Folders,
                 public SystemServices {
 public:
  ~Platform() override = default;
};

// The platform of this run. Set once by main or by a test fixture; setting it
// also makes its clock the one of engine/FileIO.h.
Platform& Sys();
void SetPlatform(Platform* platform);
bool HasPlatform();

}  // namespace lrx
