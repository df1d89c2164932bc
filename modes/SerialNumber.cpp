/*
 * Reads the platform's device serial number and hands it to ParseDeviceIdentity; without an app, a
 * platform or a serial nothing happens.
 */
#include "modes/SerialNumber.h"

#include <string>

#include "modes/WebLinks.h"
#include "platform/Platform.h"

namespace lrx {

void ReadDeviceSerialNumber(AppContext* app) {
  if (!app || !HasPlatform()) return;
  const std::u16string serial = Sys().DeviceSerialNumber();
  if (serial.empty()) return;
  ParseDeviceIdentity(app, serial.c_str(), 1);
}

void GetDeviceSerialNumber(AppContext* app) { ReadDeviceSerialNumber(app); }

}  // namespace lrx
