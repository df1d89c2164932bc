#pragma once
// The device's serial number (IMEI), read once at start-up.
namespace lrx {
struct AppContext;
// Reads the serial number and hands it to ParseDeviceIdentity; nothing is
// handed on when any step fails.
void GetDeviceSerialNumber(AppContext* app);
}  // namespace lrx
