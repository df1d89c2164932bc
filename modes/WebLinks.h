#pragma once
// Device identity and the web pages of the courseware service.
#include <string>

namespace lrx {
struct AppContext;
// Stores the digits of the serial-number text in the context's device
// identity (at most 31; ' ' and '-' are skipped; any other character ends
// the walk once a digit has been stored). `wide`: the text is UTF-16, else
// 8-bit.
void ParseDeviceIdentity(AppContext* app, const void* serial, int wide);
// This program's id of the device in upper-case hexadecimal (two digits a
// byte); the number of characters, 0 when the device gives no usable id.
int GetAppDeviceId(std::u16string& out);
// Builds the link of a page of the courseware service (with the device's
// identity) and opens it in the browser.
void OpenWebPage(AppContext* app, const char16_t* baseUrl);
}  // namespace lrx
