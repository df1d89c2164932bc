#pragma once
// Device identity and the web pages of the courseware service.
namespace lrx {
struct AppContext;
// Stores the digits of the serial-number text in the context's device identity.
void ParseDeviceIdentity(AppContext* app, const void* serial, int wide);
// Builds the link of a page of the courseware service (with the device's
// identity) and opens it in the browser.
void OpenWebPage(AppContext* app, const char16_t* baseUrl);
}  // namespace lrx
