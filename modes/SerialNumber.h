#pragma once
// The device's serial number (on a phone, its IMEI), read once at start-up.
namespace lrx {
struct AppContext;
// Reads the serial number and hands it to ParseDeviceIdentity; nothing is
// handed on when the device has none.
void GetDeviceSerialNumber(AppContext* app);
void ReadDeviceSerialNumber(AppContext* app);
}  // namespace lrx
