#pragma once
// Device identity and the web pages of the courseware service.
namespace lrx {
struct AppContext;
// Stores the digits of the serial-number text in the context's device identity.
void ParseDeviceIdentity(AppContext* app, const void* serial, int wide);
}  // namespace lrx
